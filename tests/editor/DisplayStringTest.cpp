#include "editor/DisplayString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace DisplayString;

FastString<wchar_t> Marked(std::initializer_list<std::pair<int, const wchar_t*>> parts) {
    FastString<wchar_t> display;
    for (const auto& [element, text] : parts) {
        if (element > 0) AppendElementMarker(display, element);
        display.Append(text);
    }
    return display;
}

std::wstring Str(const FastString<wchar_t>& s) { return std::wstring(s.c_str(), s.Length()); }

TEST(DisplayString, MarkersEncodeEveryElementWithoutZero) {
    for (int n : {1, 33, 40, 127, 128, 129, 255, 256, 16383}) {
        FastString<wchar_t> display;
        AppendElementMarker(display, n);
        ASSERT_EQ(display.Length(), MarkerLength) << n;
        EXPECT_GE(display[1], 1);
        EXPECT_LE(display[1], 128);
        EXPECT_GE(display[2], 1);
        EXPECT_LE(display[2], 128);
        EXPECT_EQ(ElementAt(display, 0), n);
    }
    FastString<wchar_t> cut(L"\x0001\x0005");
    EXPECT_EQ(ElementAt(cut, 0), -1);  // a marker cut off by the end
}

TEST(DisplayString, SkipMarkersAndBlanksTreatsIndexCharactersAsPartOfTheMarker) {
    // Element 31 has the index character ' ' (32): it must not count as a blank of its own.
    const FastString<wchar_t> display = Marked({{31, L"  "}, {40, L"x"}});
    unsigned i = 0;
    SkipMarkersAndBlanks(display, i);
    EXPECT_EQ(display[i], L'x');
    unsigned end = display.Length();
    SkipMarkersAndBlanks(display, end);
    EXPECT_EQ(end, display.Length());
}

TEST(DisplayString, HideBracketPairStepsOverMarkersThatLookLikeBrackets) {
    struct Case {
        FastString<wchar_t> display;
        std::wstring expected;
    } cases[] = {
        // Element 40's first index character is ')': the walk must go on to the real one.
        {Marked({{0, L"(a"}, {40, L"b)c"}}), L" a\x0001)\x0001" L"b c"},
        // Element 33's index is '"', element 90's '[': neither opens a segment.
        {Marked({{0, L"("}, {33, L"a"}, {90, L")"}}), L" \x0001\"\x0001" L"a\x0001[\x0001 "},
        {Marked({{0, L"((a)+b)"}}), L" (a)+b "},
        {Marked({{0, L"(a\")\"b)"}}), L" a\")\"b "},   // a ')' inside a comment does not close
        {Marked({{0, L"(a[)]b)"}}), L" a[)]b "},       // nor inside a label
        {Marked({{0, L"(a+b"}}), L"(a+b"},             // no closing bracket: nothing changes
        {Marked({{0, L"a+(b)"}}), L"a+(b)"},           // no '(' at the index
        {Marked({{0, L"(\"a"}}), L"(\"a"},             // an open comment runs to the end
    };
    for (Case& c : cases) {
        HideBracketPair(c.display, 0);
        EXPECT_EQ(Str(c.display), c.expected);
    }
}

TEST(DisplayString, ColumnTextCountsABarAsOneColumn) {
    FastString<wchar_t> display = Marked({{0, L"f="}, {1, L""}, {2, L"a"}, {3, L"\x0002"}, {4, L""}, {5, L"b"}});
    EXPECT_EQ(Str(ColumnText(display)), L"f=a\\b");
}

}  // namespace
