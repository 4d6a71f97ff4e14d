/*
 * Checks ZahlFormatObj in both directions, writing doubles in several display modes and reading
 * numbers with prefixes, units, exponents and mixed fractions. Most of it is table-driven and runs
 * once per locale, because the decimal separator must come from the notation passed to the object
 * and not from the C locale. Readers take the position and the error by reference and return the
 * value, so all three are compared. A round trip joins both halves, and the closing tests cover
 * the fraction arithmetic, which needs no locale.
 */
#include "expr/ZahlFormatObj.h"

#include "NumberLocale.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

const ZahlFormatObj::NumListFormat German(L";", L",", 1);

// Returning std::wstring copies the characters before the local ZTPStr is destroyed.
std::wstring Format(const ZahlFormatObj& format, double value, int mode, int digits = 0) {
    ZTPStr text;
    format.FormatValue(text, value, mode, digits);
    return text.c_str();
}

struct FormatCase {
    double value;
    int mode;
    int digits;
    const wchar_t* expected;
};

// Modes 0, 2, 3 and 7 cut digits off here: 12345.678 becomes 12.3456K, where rounding would give
// 12.3457K. Mode 1 rounds, so 1234.5678 becomes 1.235E3. In modes 0, 2 and 7 a blank stands in for
// a missing minus or prefix. Values beyond the prefixes, such as 1e15 or 1e-13, switch to an
// exponent.
const FormatCase FormatCases[] = {
    // compact
    {1.5, 3, 0, L"1.5"},
    {1, 3, 0, L"1"},
    {1000, 3, 0, L"1K"},
    {0.5, 3, 0, L"500m"},
    {12345.678, 3, 0, L"12.3456K"},
    {-2.5, 3, 0, L"-2.5"},
    {2e-6, 3, 0, L"2µ"},
    {0.995, 3, 0, L"0.995"},
    {0.0099, 3, 0, L"9.9m"},
    {1e15, 3, 0, L"1.000E+15"},
    {0, 3, 0, L"0"},
    {1, 4, 0, L"1.00"},
    {12.5, 4, 0, L"12.5"},
    {0.5, 4, 0, L"500m"},
    {0, 4, 0, L"0.00"},
    // engineering with six or three digits, truncated
    {1234.5678, 0, 0, L" 1.23456K"},
    {-1234.5678, 0, 0, L"-1.23456K"},
    {999999, 0, 0, L" 999.999K"},
    {5, 0, 0, L" 5.00000 "},
    {0, 0, 0, L" 0.00000 "},
    {3e-10, 0, 0, L" 300.000p"},
    {1e-13, 0, 0, L"1.000E-13"},
    {1234.5678, 2, 0, L" 1.23K"},
    {999999, 2, 0, L" 999K"},
    {0, 2, 0, L" 0.00 "},
    {3.14159, 7, 4, L" 3.141 "},
    {0, 7, 1, L" 0 "},
    {42, 7, 0, L" 42 "},
    // exponent forms
    {1234.5678, 1, 0, L"1.235E3"},
    {12.5, 1, 0, L"12.5"},
    {0.00025, 1, 0, L"250E-6"},
    {0, 1, 0, L" 0.0"},
    {1234.5678, 6, 0, L"1.2345678E3"},
    {1e15, 6, 0, L"1E+15"},
    {1234.5678, 5, 0, L" 1.2345678K"},
    {-1e20, 5, 0, L"-1E+20"},
    {0, 5, 0, L" 0.0"},
};

class FormatValueTest : public NumberLocaleTest {};

// If the locale were not really set, the other tests would pass without proving that the separator
// is independent of it.
TEST_P(FormatValueTest, TheLocaleIsInEffect) {
    const char* expected = std::strcmp(GetParam(), "C") == 0 ? "." : ",";
    EXPECT_STREQ(expected, std::localeconv()->decimal_point);
}

TEST_P(FormatValueTest, DisplayModes) {
    ZahlFormatObj format(DefaultNumListFormat);
    for (const FormatCase& c : FormatCases)
        EXPECT_EQ(c.expected, Format(format, c.value, c.mode, c.digits))
            << "value " << c.value << " mode " << c.mode;
}

TEST_P(FormatValueTest, WritesTheNotationsDecimalSeparator) {
    ZahlFormatObj format(German);
    for (const FormatCase& c : FormatCases) {
        // Points occur in the expected texts only as decimal separators, so swapping each for a
        // comma gives the other notation: 12.3456K becomes 12,3456K.
        std::wstring expected = c.expected;
        for (wchar_t& ch : expected)
            if (ch == L'.') ch = L',';
        EXPECT_EQ(expected, Format(format, c.value, c.mode, c.digits))
            << "value " << c.value << " mode " << c.mode;
    }
}

// These texts carry no padding blank, not even in mode 0, which puts one before positive numbers.
TEST_P(FormatValueTest, NotANumberAndInfinitiesHaveFixedTexts) {
    ZahlFormatObj format(DefaultNumListFormat);
    for (int mode = 0; mode <= 7; ++mode) {
        EXPECT_EQ(L"NaN", Format(format, std::nan(""), mode, 3));
        EXPECT_EQ(L"INF", Format(format, std::numeric_limits<double>::infinity(), mode, 3));
        EXPECT_EQ(L"-INF", Format(format, -std::numeric_limits<double>::infinity(), mode, 3));
    }
}

// The largest and smallest magnitudes, values that round up to the next prefix, digit counts
// far outside the sensible range and modes that do not exist.
TEST_P(FormatValueTest, ExtremeValuesAndCounts) {
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    // The prefix is chosen before rounding, so 999999.9999 in mode 0 becomes 1000.00K and not
    // 1.00000M, while mode 5 has digits enough to show 999.9999999K. The smallest prefix starts at
    // 1e-12; just below it an exponent appears. Digit counts matter in mode 7 alone here, where -5
    // leaves no decimals and 15 or 1000000 gives six. Modes -1 and 8 write the same text as mode
    // 4.
    const FormatCase cases[] = {
        {max, 0, 0, L"1.798E+308"},
        {max, 5, 0, L"1.79769313486232E+308"},
        {-max, 6, 0, L"-1.79769313486232E+308"},
        {-max, 7, 1000000, L"-1.798E+308"},
        {tiny, 3, 0, L"4.941E-324"},
        {tiny, 5, 0, L"4.94065645841247E-324"},
        {999.9999999e12, 0, 0, L" 1000.00T"},
        {999.9999999e12, 1, 0, L"1000E12"},
        {999.9999999e12, 5, 0, L" 999.9999999T"},
        {999.9999999e12, 6, 0, L"999.9999999E12"},
        {999.9999999e12, 7, -5, L" 1000T"},
        {999.9999999e12, 7, 1000000, L" 1000.000000T"},
        {-0.98999999e-12, 0, 0, L"-9.900E-13"},
        {-0.98999999e-12, 5, 0, L"-9.8999999E-13"},
        {1e-12, 0, 1000000, L" 1.00000p"},
        {1e-12, 1, 0, L"1E-12"},
        {1e-12, 3, 0, L"1p"},
        {1e-12, 4, 0, L"1.00p"},
        {1e-12, 7, 15, L" 1.000000p"},
        {999999.9999, 0, 0, L" 1000.00K"},
        {999999.9999, 2, 0, L" 1000K"},
        {999999.9999, 4, 0, L"1000K"},
        {999999.9999, 5, 0, L" 999.9999999K"},
        {999999.9999, -1, 0, L"1000K"},
        {999999.9999, 8, 0, L"1000K"},
    };
    ZahlFormatObj format(DefaultNumListFormat);
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.expected, Format(format, c.value, c.mode, c.digits))
            << "value " << c.value << " mode " << c.mode << " digits " << c.digits;
}

// --- reading ---

struct ReadCase {
    const wchar_t* text;
    // Decides whether a prefix still scales behind a blank: "5 mA" reads as 0.005 if set and as 5
    // if not, though the unit is consumed either way.
    bool blankBeforeUnit;
    double value;
    int error;
    int end;  // position behind what was read; -1: the whole text
};

// Nine digits are taken on each side of the separator; a tenth stops the scan with error 102 and
// keeps the value so far. The range check looks at the whole number, not just the exponent:
// 0.5E299 passes as 5e298, but 1E299 gives error 101 and returns the 1 before the exponent. The
// slash in "3kA/m" belongs to the unit, whereas "3kV/m" ends at 3.
const ReadCase ReadCases[] = {
    {L"2.5k", false, 2500, 0, -1},
    {L"5%", false, 0.05, 0, -1},
    {L"90°", false, 1.5707963267948966, 0, -1},
    {L"5m", false, 0.005, 0, -1},
    {L"5 mA", false, 5, 0, -1},
    {L"5 mA", true, 0.005, 0, -1},
    {L"1.5E3 V", false, 1500, 0, -1},
    {L"1.5e-3", false, 0.0015, 0, -1},
    {L"2E 3", false, 2000, 0, -1},
    {L"3kA/m", false, 3000, 0, -1},
    {L"3kV/m", false, 3000, 0, 3},
    {L"  +-2.5 Hz", false, -2.5, 0, -1},
    {L".25", false, 0.25, 0, -1},
    {L"7µ", false, 7e-6, 0, -1},
    {L"7u", false, 7e-6, 0, -1},
    {L"4+1", false, 4, 0, 1},
    {L"123456789", false, 123456789, 0, -1},
    {L"1234567890", false, 123456789, 102, 9},
    {L"1.1234567890", false, 1.123456789, 102, 11},
    {L"1E299", false, 1, 101, -1},
    {L"1E298", false, 1e298, 0, -1},
    {L"0.5E299", false, 5e298, 0, -1},
    {L"0.001E-298", false, 0.001, 101, -1},
    {L"2E", false, 0, 102, -1},
    {L"2e+x", false, 0, 102, 3},
    {L"x", false, 0, 102, 0},
    {L"-", false, 0, 102, 1},
    {L"", false, 0, 102, 0},
};

TEST_P(FormatValueTest, ReadsNumbersWithUnitsAndExponents) {
    for (const ReadCase& c : ReadCases) {
        ZahlFormatObj format(DefaultNumListFormat);
        format.BlankBeforeUnit = c.blankBeforeUnit;
        unsigned pos = 0;
        // Starts at a value that no case expects, so a successful read must store 0 itself.
        int error = -1;
        const double value = format.ReadDecimal(c.text, pos, error);
        const unsigned end = c.end < 0 ? std::wcslen(c.text) : unsigned(c.end);
        EXPECT_DOUBLE_EQ(c.value, value) << "text " << testing::PrintToString(c.text);
        EXPECT_EQ(c.error, error) << "text " << testing::PrintToString(c.text);
        EXPECT_EQ(end, pos) << "text " << testing::PrintToString(c.text);
    }
}

TEST_P(FormatValueTest, ReadsTheNotationsDecimalSeparatorOnly) {
    ZahlFormatObj german(German);
    EXPECT_DOUBLE_EQ(1.5, german.TextToValue(L"1,5"));
    EXPECT_DOUBLE_EQ(1, german.TextToValue(L"1.5"));
    EXPECT_DOUBLE_EQ(-0.25, german.TextToValue(L"-,25"));
    ZahlFormatObj plain(DefaultNumListFormat);
    EXPECT_DOUBLE_EQ(1, plain.TextToValue(L"1,5"));
}

// ReadDecimal returns 1 for "1E299" with error 101, and TextToValue turns that into 0. With error
// 102 the value read so far is kept, so eleven digits give the first nine.
TEST_P(FormatValueTest, TextToValueGivesZeroOnOverflowOnly) {
    ZahlFormatObj format(DefaultNumListFormat);
    EXPECT_EQ(0, format.TextToValue(L"1E299"));
    EXPECT_EQ(123456789, format.TextToValue(L"12345678901"));
    EXPECT_EQ(0, format.TextToValue(L"abc"));
}

TEST_P(FormatValueTest, FormattedValuesReadBack) {
    for (const ZahlFormatObj::NumListFormat& notation : {DefaultNumListFormat, German}) {
        ZahlFormatObj format(notation);
        for (double value : {1234.5678, -0.000321, 7e-11, 5e14, 2.5, 0.0})
            for (int mode : {0, 1, 2, 3, 4}) {
                ZTPStr text;
                format.FormatValue(text, value, mode, 0);
                // The tolerance is relative. Mode 2 writes 1234.5678 as 1.23K, which reads back as
                // 1230, about 0.4 percent off and within 5e-3. For 0.0 it shrinks to zero, so that
                // value must return exactly.
                const double tolerance = mode == 2 || mode == 1 ? 5e-3 : 1e-5;
                EXPECT_NEAR(value, format.TextToValue(text), std::fabs(value) * tolerance)
                    << "mode " << mode << " text " << testing::PrintToString(text.c_str());
            }
    }
}

// --- fractions ---

struct FractionCase {
    const wchar_t* text;
    bool result;
    double numerator, denominator;
    bool mixed;
    int error;
    unsigned end;
};

// The whole number is merged into the numerator, 1*4+3 = 7, and a minus covers all of it, giving
// -7. Without a whole number in front, "3/4" reads only the 3. If no valid fraction follows, the
// whole number stays over 1 and the position returns to behind the blank, at 2.
const FractionCase FractionCases[] = {
    {L"1 3/4", true, 7, 4, true, 0, 5},
    {L"-1 3/4", true, -7, 4, true, 0, 6},
    {L"0 3\\4", true, 3, 4, true, 0, 5},
    {L"2  1 / 2+x", true, 5, 2, true, 0, 8},
    {L"3/4", true, 3, 1, false, 0, 1},
    {L"1 2", true, 1, 1, false, 0, 2},
    {L"1 3/0", false, 1, 1, false, 102, 2},
    {L"1 3/x", false, 1, 1, false, 102, 2},
    {L"1 12345678901/2", true, 1, 1, false, 102, 2},
    {L"x", false, 0, 1, false, 102, 0},
};

TEST_P(FormatValueTest, ReadsMixedFractions) {
    ZahlFormatObj format(DefaultNumListFormat);
    for (const FractionCase& c : FractionCases) {
        FractionRec fraction;
        unsigned pos = 0;
        int error = -1;
        const std::string text = testing::PrintToString(c.text);
        // Result and error are checked apart, since the numerator with too many digits returns
        // true together with error 102.
        EXPECT_EQ(c.result, format.ReadFraction(c.text, pos, error, fraction)) << text;
        EXPECT_EQ(c.numerator, fraction.Numerator) << text;
        EXPECT_EQ(c.denominator, fraction.Denominator) << text;
        EXPECT_EQ(c.mixed, fraction.Mixed) << text;
        EXPECT_EQ(c.error, error) << text;
        EXPECT_EQ(c.end, pos) << text;
    }
    unsigned pos = 0;
    int error = 0;
    EXPECT_DOUBLE_EQ(-1.75, format.ReadNumber(L"-1 3/4", pos, error));
    ZahlFormatObj german(German);
    // The numerator may have decimals: 2 + 1.5/2 = 2.75.
    EXPECT_DOUBLE_EQ(2.75, german.TextToValue(L"2 1,5/2"));
}

// Runs each TEST_P above once for every locale in the list, whose name GetParam returns.
INSTANTIATE_TEST_SUITE_P(Locales, FormatValueTest, QM_NUMBER_LOCALES);

TEST(FractionRec, ReduceFraction) {
    const double cases[][4] = {
        {6, 4, 3, 2},   {-6, 4, -3, 2}, {3, 8, 3, 8},     {0, 5, 0, 1},       {5, 0, 1, 1},
        {1, 0, 1, 1},   {4, 2, 2, 1},   {2, 2, 1, 1},     {6, -4, 3, -2},     {2.5, 5, 2.5, 5},
        {4, 0.5, 4, 0.5}, {1e18, 3e17, 10, 3}, {999999937, 1, 999999937, 1},
    };
    // Signs stay on the side where they stood, so 6/-4 becomes 3/-2. Parts that are not whole
    // numbers, as in 2.5/5, are left as they are, and Mixed is untouched.
    for (const auto& c : cases) {
        FractionRec f{c[0], c[1], true};
        ReduceFraction(f);
        EXPECT_EQ(c[2], f.Numerator) << c[0] << "/" << c[1];
        EXPECT_EQ(c[3], f.Denominator) << c[0] << "/" << c[1];
        EXPECT_TRUE(f.Mixed);
    }
    const double inf = std::numeric_limits<double>::infinity();
    FractionRec unbounded{inf, 2, false};
    ReduceFraction(unbounded);  // must end
    EXPECT_EQ(inf, unbounded.Numerator);
    FractionRec invalid{std::nan(""), 4, false};
    ReduceFraction(invalid);
    // The denominator is compared because NaN never equals itself.
    EXPECT_EQ(4, invalid.Denominator);
}

TEST(FractionRec, CombineFractions) {
    FractionRec result;
    // Mixed follows the first operand: true here, false in the next call although the second is
    // mixed. Results are reduced, so 1/2 divided by 3/4 gives 4/6 and then 2/3.
    EXPECT_TRUE(ZahlFormatObj::CombineFractions({1, 2, true}, {3, 4, false}, result, L'*'));
    EXPECT_EQ(3, result.Numerator);
    EXPECT_EQ(8, result.Denominator);
    EXPECT_TRUE(result.Mixed);
    ZahlFormatObj::CombineFractions({1, 2, false}, {3, 4, true}, result, L'/');
    EXPECT_EQ(2, result.Numerator);
    EXPECT_EQ(3, result.Denominator);
    EXPECT_FALSE(result.Mixed);
    // The part of b that moves into the denominator enters by its magnitude.
    ZahlFormatObj::CombineFractions({1, 2, false}, {-3, 4, false}, result, L'/');
    EXPECT_EQ(2, result.Numerator);
    EXPECT_EQ(3, result.Denominator);
    ZahlFormatObj::CombineFractions({1, 2, false}, {3, -4, false}, result, L'*');
    EXPECT_EQ(3, result.Numerator);
    EXPECT_EQ(8, result.Denominator);
}

}  // namespace
