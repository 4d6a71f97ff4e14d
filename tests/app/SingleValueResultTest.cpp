/*
 * Checks the texts the program shows for a single computed value, and the editing of the
 * expression it comes from. Format runs FormatSingleValueResult and gathers its three texts, which
 * are compared with literal texts or with what FormatValue gives for a known mode. The later tests
 * cover the hover text, keypad input and appended texts; there the insertion point and the
 * selection are passed by reference and updated by the calls.
 */
#include "app/SingleValueResult.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Texts {
    std::wstring real, imag, line;
};

// The two fields start as "stale", so a call that leaves the imaginary field untouched for a real
// value fails the comparison with the empty text.
Texts Format(const ZahlFormatObj& notation, int numberFormat, double re, double im, double x, bool table,
             const wchar_t* name, const wchar_t* term) {
    ZTPStr realText(L"stale");
    ZTPStr imagText(L"stale");
    ZTPStr line;
    FormatSingleValueResult(notation, numberFormat, re, im, x, table, ZTPStr(name), ZTPStr(term), realText, imagText,
                            line);
    return {realText.c_str(), imagText.c_str(), line.c_str()};
}

}  // namespace

TEST(SingleValueResult, RealImaginaryAndSignsInFieldsAndLine) {
    const ZahlFormatObj notation(DefaultNumListFormat);
    // With an imaginary part of 0 the first field holds the bare number; otherwise both fields get
    // a label. In the line a negative imaginary part brings its own sign, so -1.5 and -3 give
    // "-1.5-3*j" without a plus.
    const struct {
        double re, im, x;
        const wchar_t* name;
        const wchar_t* term;
        Texts expected;
    } cases[] = {
        {4, 0, 2, L"[f]", L"X^2", {L"4", L"", L"[f](x = 2) = 4"}},
        {2.5, 2, 1, L"[g]", L"", {L"Real: 2.5", L"Imag: 2", L"[g](x = 1) = 2.5+2*j"}},
        // The compact form writes small values with a prefix letter.
        {0.5, 0, 0, L"[m]", L"", {L"500m", L"", L"[m](x = 0) = 500m"}},
        {-1.5, -3, 0, L"[h](a)", L"", {L"Real: -1.5", L"Imag: -3", L"[h](a)(x = 0) = -1.5-3*j"}},
        // An unnamed definition shows its term.
        {-2, 0, 0, L"", L"1-3", {L"-2", L"", L"1-3(x = 0) = -2"}},
        {0, 1, 0, L"", L"J", {L"Real: 0", L"Imag: 1", L"J(x = 0) = 0+1*j"}},
    };
    for (const auto& c : cases) {
        const Texts texts = Format(notation, 0, c.re, c.im, c.x, false, c.name, c.term);
        EXPECT_EQ(c.expected.real, texts.real) << c.expected.line;
        EXPECT_EQ(c.expected.imag, texts.imag) << c.expected.line;
        EXPECT_EQ(c.expected.line, texts.line);
    }
}

TEST(SingleValueResult, DisplayModeFollowsTheNumberFormatChoice) {
    const ZahlFormatObj notation(ZahlFormatObj::NumListFormat(L";", L",", 2));
    // The expected texts come from FormatValue itself: mode 1 is the exponent form, 3 the compact
    // one and 0 the one a table uses for choice 0.
    ZTPStr exponent;
    notation.FormatValue(exponent, 1234.5, 1);
    ZTPStr compact;
    notation.FormatValue(compact, 1234.5, 3);
    ZTPStr engineering;
    notation.FormatValue(engineering, 1234.5, 0);
    // The fields: exponent form with exponents chosen, else compact; a table takes the choice.
    EXPECT_EQ(std::wstring(compact.c_str()), Format(notation, 0, 1234.5, 0, 0, false, L"[f]", L"").real);
    EXPECT_EQ(std::wstring(exponent.c_str()), Format(notation, 1, 1234.5, 0, 0, false, L"[f]", L"").real);
    ZTPStr zero;
    notation.FormatValue(zero, 0, 0);
    // In a table the x value follows the choice as well, not just the result.
    EXPECT_EQ(L"[f](x = " + std::wstring(zero.c_str()) + L") = " + std::wstring(engineering.c_str()),
              Format(notation, 0, 1234.5, 0, 0, true, L"[f]", L"").line);
    // If both forms were equal, the checks above could not tell the modes apart.
    EXPECT_NE(compact.c_str(), std::wstring(exponent.c_str()));
}

TEST(SingleValueResult, HoverTextShowsPartsOnlyForComplexValues) {
    const ZahlFormatObj notation(ZahlFormatObj::NumListFormat(L";", L".", 2));
    EXPECT_EQ(L"v: 2.5", std::wstring(HoverValueText(notation, 0, {2.5, 0}, L"v: ", L"R ", L" I ").c_str()));
    // The blank after the semicolon belongs to the third text, " I ".
    EXPECT_EQ(L"v: R 1; I -2", std::wstring(HoverValueText(notation, 0, {1, -2}, L"v: ", L"R ", L" I ").c_str()));
}

TEST(SingleValueResult, KeypadTypesAtTheInsertionPointAndMovesIt) {
    const struct {
        const wchar_t* expression;
        int point;
        const wchar_t* label;
        const wchar_t* expected;
        int expectedPoint;
    } cases[] = {
        {L"", 0, L"7", L"7", 1},
        {L"12", 1, L"SIN", L"1SIN2", 4},
        {L"12", 2, L"+", L"12+", 3},
        // A point left over from a longer expression is clamped to its end; a negative one to 0.
        {L"12", 9, L"PI", L"12PI", 4},
        {L"12", -3, L"(", L"(12", 1},
    };
    for (const auto& c : cases) {
        int point = c.point;
        EXPECT_EQ(c.expected, KeypadInsert(c.expression, point, c.label));
        EXPECT_EQ(c.expectedPoint, point) << c.expected;
    }
    // The next key follows the one before.
    int point = 1;
    // Gives "a1b" with the point at 2, where the next key goes in.
    std::wstring text = KeypadInsert(L"ab", point, L"1");
    text = KeypadInsert(text, point, L"2");
    EXPECT_EQ(L"a12b", text);
}

TEST(SingleValueResult, TextsHandedInAreAppendedBelowTheLengthLimit) {
    std::wstring expression = L"2*";
    long from = -1;
    long to = -1;
    // Positions 4 and 13 enclose "Arg1,Arg2" in the added text; the two characters already there
    // shift them to 6 and 15.
    ASSERT_TRUE(AppendToExpression(expression, L"MAX(Arg1,Arg2)", 4, 13, from, to));
    EXPECT_EQ(L"2*MAX(Arg1,Arg2)", expression);
    EXPECT_EQ(6, from);
    EXPECT_EQ(15, to);

    std::wstring full(250, L'1');
    // 250 + 4 = 254 characters still fit. One more is refused and leaves the expression as it was.
    EXPECT_TRUE(AppendToExpression(full, L"1234", 4, 4, from, to));
    EXPECT_EQ(254u, full.size());
    EXPECT_FALSE(AppendToExpression(full, L"1", 1, 1, from, to));
    EXPECT_EQ(254u, full.size());
}
