/*
 * Checks a generator that reads x and y pairs from text and writes a formula for them, either the
 * polynomial through the points or a least-squares fit. ReadPoints comes first, since the formulas
 * are built from the points it stores. An empty formula means that no such curve exists, while "0"
 * is a real result. Expected regression numbers pass through the same formatter as the product's,
 * so the tests do not depend on the digits printed.
 */
#include "expr/FuGenObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

ZahlFormatObj Semicolon() {
    ZahlFormatObj n(DefaultNumListFormat);
    n.ListSeparator = L";";
    return n;
}

std::wstring Formatted(double v) {
    ZahlFormatObj n(DefaultNumListFormat);
    ZTPStr t;
    n.FormatValue(t, v, 3, 0);
    return t.c_str();
}

}  // namespace

TEST(FuGenObj, ReadPoints) {
    struct Case {
        const wchar_t* text;
        bool ok;
        int count;
    } cases[] = {
        {L"0;1 1;3 2;7", true, 3},
        {L"  0 1   1 ; 3 ", true, 2},
        {L"1 2 3", false, 1},
        {L"1;2 x;3 4;5", false, 1},
        {L"", false, 0},
    };
    for (const Case& c : cases) {
        FuGenObj gen(Semicolon());
        EXPECT_EQ(c.ok, gen.ReadPoints(c.text)) << static_cast<const void*>(c.text);
        // A failed read keeps the pairs completed before the bad part: "1 2 3" stores (1, 2) and
        // then lacks a y for 3.
        EXPECT_EQ(c.count, gen.Points.Count());
    }
}

TEST(FuGenObj, Polynomial) {
    FuGenObj gen(Semicolon());
    ASSERT_TRUE(gen.ReadPoints(L"0;1 1;3 2;7"));
    EXPECT_STREQ(L"1+x+x^2", gen.PolynomialText().c_str());

    FuGenObj line(Semicolon());
    ASSERT_TRUE(line.ReadPoints(L"0;0 2;-2"));
    // The slope is -2 / 2 = -1 and the constant is 0, so the factor 1 and the zero term both
    // vanish from the text.
    EXPECT_STREQ(L"-x", line.PolynomialText().c_str());

    FuGenObj sameX(Semicolon());
    ASSERT_TRUE(sameX.ReadPoints(L"1;2 1;3"));
    EXPECT_STREQ(L"", sameX.PolynomialText().c_str());

    FuGenObj zero(Semicolon());
    ASSERT_TRUE(zero.ReadPoints(L"1;0 2;0 3;0"));
    EXPECT_STREQ(L"0", zero.PolynomialText().c_str());
}

TEST(FuGenObj, ManyPointsAreEliminated) {
    FuGenObj gen{ZahlFormatObj(DefaultNumListFormat)};
    std::wstring text;
    // Only seven x values occur, and they clash: point 0 is (0, 0) and point 7 is (0, 7).
    for (int i = 0; i < 300; ++i) text += std::to_wstring(i % 7) + L" " + std::to_wstring(i) + L" ";
    ASSERT_TRUE(gen.ReadPoints(text.c_str()));
    EXPECT_EQ(300, gen.Points.Count());
    EXPECT_STREQ(L"", gen.PolynomialText().c_str());  // repeated x values: no polynomial
}

TEST(FuGenObj, LinearFit) {
    FuGenObj gen(Semicolon());
    ASSERT_TRUE(gen.ReadPoints(L"0;1 1;3 2;7"));
    double a2, a1, a0;
    // The means are 1 and 11/3, so the slope is 6 / 2 = 3 and the constant is 11/3 - 3 = 2/3.
    ASSERT_TRUE(gen.LeastSquares(a2, a1, a0, false));
    EXPECT_EQ(0, a2);
    EXPECT_DOUBLE_EQ(3, a1);
    EXPECT_DOUBLE_EQ(2.0 / 3, a0);
    EXPECT_EQ(L"+" + Formatted(3) + L"*x+" + Formatted(2.0 / 3),
              std::wstring(gen.RegressionText(FuGenObj::Linear).c_str()));

    FuGenObj sameX(Semicolon());
    ASSERT_TRUE(sameX.ReadPoints(L"1;2 1;3"));
    EXPECT_STREQ(L"", sameX.RegressionText(FuGenObj::Linear).c_str());
}

TEST(FuGenObj, SquareFitWithSymmetricX) {
    // Sums of odd powers vanish here; the fit must still find y = 2x^2 - x + 1.
    FuGenObj gen(Semicolon());
    ASSERT_TRUE(gen.ReadPoints(L"-1;4 0;1 1;2"));
    double a2, a1, a0;
    ASSERT_TRUE(gen.LeastSquares(a2, a1, a0, true));
    EXPECT_NEAR(2, a2, 1e-12);
    EXPECT_NEAR(-1, a1, 1e-12);
    EXPECT_NEAR(1, a0, 1e-12);
    // Unlike the linear text, this one has no plus before a positive first coefficient. The
    // negative a1 brings its own sign.
    EXPECT_EQ(Formatted(a2) + L"*x^2" + Formatted(a1) + L"*x+" + Formatted(a0),
              std::wstring(gen.RegressionText(FuGenObj::Square).c_str()));

    FuGenObj zero(Semicolon());
    ASSERT_TRUE(zero.ReadPoints(L"-1;0 0;0 1;0 2;0"));
    EXPECT_STREQ(L"0", zero.RegressionText(FuGenObj::Square).c_str());

    FuGenObj twoX(Semicolon());  // only two distinct x values: no parabola
    ASSERT_TRUE(twoX.ReadPoints(L"1;1 1;2 3;3"));
    EXPECT_STREQ(L"", twoX.RegressionText(FuGenObj::Square).c_str());
}

TEST(FuGenObj, ExponentialAndPower) {
    FuGenObj gen(Semicolon());
    ASSERT_TRUE(gen.ReadPoints(L"0;1 1;2 2;4"));
    const std::wstring text = gen.RegressionText(FuGenObj::Exponential).c_str();
    // The logarithms are 0, ln 2 and 2 ln 2, so the slope is ln 2. The constant may be a rounding
    // residue, so only the start and the closing bracket are checked.
    EXPECT_EQ(0u, text.find(L"e^(+" + Formatted(std::log(2.0)) + L"*x"));
    EXPECT_EQ(L')', text.back());

    FuGenObj shifted(Semicolon());
    ASSERT_TRUE(shifted.ReadPoints(L"0;-2 1;1 2;5"));
    const std::wstring s = shifted.RegressionText(FuGenObj::Exponential).c_str();
    EXPECT_EQ(0u, s.find(L"e^("));
    // The lowest y is -2, so 2.02 is added before the logarithm and must be subtracted again after
    // the bracket.
    EXPECT_EQ(L")-" + Formatted(2.02), s.substr(s.rfind(L')')));

    FuGenObj power(Semicolon());
    ASSERT_TRUE(power.ReadPoints(L"1;1 2;4 4;16"));
    const std::wstring p = power.RegressionText(FuGenObj::Power).c_str();
    EXPECT_EQ(0u, p.find(L"e^(+" + Formatted(2) + L"*lnx"));

    FuGenObj constant(Semicolon());  // ln 1 = 0 everywhere
    ASSERT_TRUE(constant.ReadPoints(L"1;1 2;1 3;1"));
    EXPECT_STREQ(L"e^(0)", constant.RegressionText(FuGenObj::Exponential).c_str());
}

TEST(FuGenObj, LogShift) {
    std::vector<double> positive = {1, 2};
    // LogShift replaces the values by their logarithms in place and returns what it added first:
    // nothing for positive values, a tiny amount when the lowest is 0.
    EXPECT_EQ(0, FuGenObj::LogShift(positive));
    EXPECT_DOUBLE_EQ(std::log(2.0), positive[1]);
    std::vector<double> withZero = {0, 2};
    EXPECT_EQ(1e-12, FuGenObj::LogShift(withZero));
    std::vector<double> negative = {-2, 1};
    EXPECT_DOUBLE_EQ(2.02, FuGenObj::LogShift(negative));
    EXPECT_DOUBLE_EQ(std::log(0.02), negative[0]);
}
