#include "editor/FormatStrObj.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Str(const FastString<wchar_t>& s) { return std::wstring(s.c_str(), s.Length()); }

FormatStrObj Text(const std::wstring& s) { return FormatStrObj(s.c_str()); }

const std::wstring Bold = L"\f1";
const std::wstring Big = L"\fq\x18";  // bold, 24 points
const std::wstring Page = L"\fP";

TEST(FormatStrObj, WalksStepOverWholeCodes) {
    struct Case {
        std::wstring text;
        unsigned visible;
    } cases[] = {
        {L"", 0},
        {L"ab", 2},
        {Bold + L"ab", 2},
        {Big + L"ab", 2},
        {L"a" + Big + Bold + L"b", 2},
        {Page, 0},
        {L"\fPx", 1},        // 'P' has bit 0x40 yet carries no size character
        {L"\fqq", 0},        // the size character may look like anything
        {L"ab\f", 2},        // a code cut off at the end
        {L"ab\fq", 2},       // a sized code without its size
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.text).VisibleLength(), c.visible) << Str(Text(c.text));
}

TEST(FormatStrObj, RawIndexesAroundCodes) {
    const FormatStrObj text = Text(Bold + L"ab");
    EXPECT_EQ(text.RawIndex(0), 0u);
    EXPECT_EQ(text.RawCharIndex(0), 2u);
    EXPECT_EQ(text.RawIndex(1), 3u);
    EXPECT_EQ(text.RawIndex(9), 4u);  // stops at the end

    const FormatStrObj mid = Text(L"a" + Big + L"b" + Bold);
    EXPECT_EQ(mid.RawIndex(1), 1u);      // codes before the next character stay ahead
    EXPECT_EQ(mid.RawCharIndex(1), 4u);
    EXPECT_EQ(mid.RawIndex(2), 5u);
    EXPECT_EQ(mid.RawCharIndex(2), 7u);  // the trailing code is skipped to the end
    EXPECT_EQ(mid.RawSpan(0, 2), 5u);    // the code between is covered, the one after is not
    EXPECT_EQ(mid.RawSpan(1, 1), 4u);
    EXPECT_EQ(mid.RawSpan(0, 0), 0u);
    EXPECT_EQ(mid.RawSpan(40, 3), 0u);
}

TEST(FormatStrObj, StripCodesKeepsVisibleTextAndReportsTheLastCode) {
    struct Case {
        std::wstring text;
        std::wstring visible;
        int last;
    } cases[] = {
        {Bold + L"ab", L"ab", L'1'},
        {L"x" + Bold + L"y" + Big + L"z", L"xyz", L'q' | (24 << 8)},
        {L"plain", L"plain", 0},
        {Page, L"", L'P'},
        {L"ab\f", L"ab", 0},
    };
    for (const Case& c : cases) {
        ZTPStr out(L"old");
        EXPECT_EQ(Text(c.text).StripCodes(out), c.last) << Str(Text(c.text));
        EXPECT_EQ(Str(out), c.visible);
    }
}

TEST(FormatStrObj, InsertCodeReplacesTheCodesStandingThere) {
    FormatStrObj text = Text(L"ab" + Bold + Big + L"c");
    EXPECT_TRUE(text.InsertCode(2, L'2', 0));
    EXPECT_EQ(Str(text), L"ab\f2c");

    FormatStrObj page = Text(L"ab");
    page.InsertCode(0, L'P', 77);
    EXPECT_EQ(Str(page), L"\fPab");  // no size character after 'P'

    FormatStrObj sized = Text(L"ab");
    sized.InsertCode(1, L'q', 300);
    EXPECT_EQ(Str(sized), L"a\fq\x2C" L"b");  // the low 8 bits of the size
    EXPECT_EQ(sized.VisibleLength(), 2u);
}

TEST(FormatStrObj, InsertCodeRefusesASizeCharacterOfZero) {
    // A NUL cannot stand in the text: the code would take the next letter as its size.
    FormatStrObj text = Text(L"ab" + Bold);
    EXPECT_FALSE(text.InsertCode(2, L'q', 256));
    EXPECT_EQ(Str(text), L"ab" + Bold);
    EXPECT_EQ(text.VisibleLength(), 2u);
}

TEST(FormatStrObj, RemoveCodesRemovesAllAtThePlace) {
    FormatStrObj text = Text(Bold + L"a" + Big + Bold + L"b" + Bold);
    EXPECT_EQ(text.RemoveCodes(1), 3u);
    EXPECT_EQ(Str(text), Bold + L"ab" + Bold);
    EXPECT_EQ(text.RemoveCodes(0), 0u);
    EXPECT_EQ(Str(text), L"ab" + Bold);
    text.RemoveCodes(2);
    EXPECT_EQ(Str(text), L"ab");
}

}  // namespace
