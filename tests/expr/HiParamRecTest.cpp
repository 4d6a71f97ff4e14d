/*
 * Checks how a HiParamRec leads a helper variable through its values, taken from a start, end and
 * step or from a list in text form, and which texts it appends to a graph label. Range and List
 * build the records, and Walk collects a whole sequence through FirstValue and repeated NextValue
 * calls. NextValue advances the value passed to it, or returns false and leaves it alone.
 */
#include "expr/HiParamRec.h"
#include "expr/ZahlFormatObj.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

HiParamRec Range(int mode, double start, double end, double step) {
    HiParamRec hi;
    hi.Mode = mode;
    hi.Start = start;
    hi.End = end;
    hi.Step = step;
    return hi;
}

HiParamRec List(const wchar_t* values) {
    HiParamRec hi;
    hi.Mode = HiParamRec::ParameterList;
    hi.ParList = values;
    return hi;
}

// Every value the helper variable runs through, the way a calculation walks them.
std::vector<double> Walk(HiParamRec hi) {
    // The record is a copy because walking a list changes its state. The cap of 100 values turns a
    // sequence that never ends into a failed comparison instead of a hanging test.
    std::vector<double> values;
    double v = hi.FirstValue();
    values.push_back(v);
    while (values.size() < 100 && hi.NextValue(v)) values.push_back(v);
    return values;
}

// Expected texts come from the same formatter, so the table below tests how texts are put together
// and not the number notation.
std::wstring Formatted(double value) {
    ZahlFormatObj notation(DefaultNumListFormat);
    ZTPStr text;
    notation.FormatValue(text, value, 2, 0);
    return text.c_str();
}

}  // namespace

TEST(HiParamRec, ValueSequences) {
    // The start value is delivered without a comparison to End, so 5 to 3 with step 1 still gives
    // {5}. Modes 2 and 4 stop after it as well.
    struct Case {
        const char* what;
        HiParamRec hi;
        std::vector<double> values;
    } cases[] = {
        {"parameter 1..3", Range(1, 1, 3, 1), {1, 2, 3}},
        {"sum counter", Range(0, 0, 2, 0.5), {0, 0.5, 1, 1.5, 2}},
        {"end below start", Range(1, 5, 3, 1), {5}},
        {"variable", Range(2, 7, 10, 1), {7}},
        {"disabled", Range(4, 7, 10, 1), {7}},
        {"zero step does not repeat for ever", Range(1, 1, 3, 0), {1}},
        {"negative step does not run away", Range(3, 1, 3, -1), {1}},
        {"list with commas and blanks", List(L"1, 2.5  4"), {1, 2.5, 4}},
        {"list ends at an entry that is no number", List(L"1, x, 3"), {1}},
        {"list with trailing separators", List(L"2,3, ,"), {2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.values, Walk(c.hi)) << c.what;
}

TEST(HiParamRec, HasNextValueFollowsTheSequence) {
    HiParamRec hi = Range(1, 1, 3, 1);
    double v = 3;
    EXPECT_FALSE(hi.HasNextValue(3));
    EXPECT_FALSE(hi.NextValue(v));
    EXPECT_EQ(3, v);
    EXPECT_TRUE(hi.HasNextValue(2));

    HiParamRec list = List(L"1, x, 3");
    v = list.FirstValue();
    // For a list a true result is no promise: text remains after the 1, but NextValue fails at x
    // and keeps v at 1. From then on the answer is false for the same v.
    EXPECT_TRUE(list.HasNextValue(v));
    EXPECT_FALSE(list.NextValue(v));
    EXPECT_EQ(1, v);
    EXPECT_FALSE(list.HasNextValue(v));

    HiParamRec variable = Range(2, 1, 3, 1);
    EXPECT_FALSE(variable.HasNextValue(1));
}

TEST(HiParamRec, ListWithoutNumbersStartsAtTheStartValue) {
    HiParamRec list = List(L"abc");
    list.Start = 4;
    double v = list.FirstValue();
    EXPECT_EQ(4, v);
    EXPECT_FALSE(list.HasNextValue(v));
}

TEST(HiParamRec, Texts) {
    ZahlFormatObj notation(DefaultNumListFormat);
    // Each record fills at most one of the two texts. An empty label becomes Hi in the value text,
    // while a label on a sum replaces its whole range, so only " n" is appended.
    struct Case {
        const char* what;
        HiParamRec hi;
        const wchar_t* label;
        const wchar_t* unit;
        std::wstring value;  // AppendValueText at 2
        std::wstring range;  // AppendRangeText
    } cases[] = {
        {"parameter", Range(1, 1, 3, 1), L"", L"V", L" Hi=" + Formatted(2) + L"V", L""},
        {"parameter with label", Range(1, 1, 3, 1), L"U", L"", L" U=" + Formatted(2), L""},
        {"variable", Range(2, 1, 3, 1), L"", L"", L" Hi=" + Formatted(2), L""},
        {"list", List(L"2"), L"", L"", L" Hi=" + Formatted(2), L""},
        {"sum", Range(0, 1, 10, 1), L"", L"",
         L"", L" S " + Formatted(1) + L"-" + Formatted(10) + L" d" + Formatted(1)},
        {"fourier with unit", Range(3, 1, 5, 2), L"", L"Hz",
         L"", L" F Hi=" + Formatted(1) + L"-" + Formatted(5) + L" d" + Formatted(2) + L" Hz"},
        {"sum with label", Range(0, 1, 10, 1), L"n", L"V", L"", L" n"},
        {"disabled", Range(4, 1, 3, 1), L"", L"", L"", L""},
    };
    for (Case& c : cases) {
        c.hi.Label = c.label;
        c.hi.Unit = c.unit;
        // Starting from "f" shows that the text is extended and not overwritten.
        ZTPStr value(L"f");
        c.hi.AppendValueText(value, 2, notation);
        EXPECT_EQ(L"f" + c.value, value.c_str()) << c.what;
        ZTPStr range(L"f");
        c.hi.AppendRangeText(range, notation);
        EXPECT_EQ(L"f" + c.range, range.c_str()) << c.what;
    }
}
