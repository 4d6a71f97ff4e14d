/*
 * Calls the real built-in functions directly, without a parser, and checks their three kinds of
 * outcome: a value, a refusal code in the result, or a library error left in LastMathError. Tables
 * of cases cover each kind, and the last test compares the real functions with the complex ones
 * over a grid of arguments. LastMathError is shared by all calls and keeps its value until it is
 * reset, so it has to be cleared before a call whose error is to be read. Several tests also check
 * that no floating-point fault is left pending.
 */
#include "expr/ComplexBuiltins.h"
#include "expr/RealBuiltins.h"
#include "platform/FpGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

// Clears LastMathError on both sides of a test, so that an error provoked on purpose neither comes
// from an earlier test nor reaches a later one.
class RealBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override { LastMathError = 0; }
    void TearDown() override { LastMathError = 0; }

    FpeGuard guard_;
};

const char* NameOf(BuiltinIndex index) {
    // One buffer for each function, so several names can be used in one message. Static storage
    // starts as zeros and at most 7 of the 8 characters are written, which leaves the terminator
    // in place.
    static char names[BuiltinCount][8];
    const wchar_t* wide = BuiltinFunctionTable[index].Name;
    char* name = names[index];
    for (int i = 0; wide[i] != 0 && i < 7; ++i) name[i] = static_cast<char>(wide[i]);
    return name;
}

TEST_F(RealBuiltinsTest, ElementaryFunctionsAreTheLibrarysOwn) {
    struct Case {
        BuiltinIndex index;
        // The pointer type also picks the double overload of std::exp and the others, which have
        // several.
        double (*library)(double);
        std::vector<double> points;
    };
    const std::vector<double> any = {0, 0.5, -0.5, 3, -3, 1e-300, 1e300, -1e300, 100};
    // Stops at 700 because exp(700), about 1e304, still fits a double, while the 1e300 of the list
    // above would overflow and set an error.
    const std::vector<double> bounded = {0, 0.5, -0.5, 3, -3, 1e-300, 700, -700};
    const std::vector<double> positive = {0.5, 1, 1 + 1e-12, 3, 1e-300, 1e300, 100};
    const std::vector<double> unit = {0, 0.5, -0.5, 1, -1, 1e-300, -0.999999};
    const Case cases[] = {
        {BiEXP, std::exp, bounded},    {BiCEX, std::exp, bounded},
        {BiLN, std::log, positive},    {BiLOG, std::log10, positive},
        {BiSIN, std::sin, any},        {BiCOS, std::cos, any},
        {BiTAN, std::tan, any},        {BiSINH, std::sinh, bounded},
        {BiCOSH, std::cosh, bounded},  {BiTANH, std::tanh, any},
        {BiSQT, std::sqrt, positive},  {BiSQRT, std::sqrt, positive},
        {BiASIN, std::asin, unit},     {BiACOS, std::acos, unit},
        {BiATAN, std::atan, any},      {BiARSINH, std::asinh, any},
        {BiARCOSH, std::acosh, {1, 1 + 1e-12, 2, 1e300}},
        {BiARTANH, std::atanh, {0, 0.5, -0.999999, 1e-300}},
        {BiABS, std::fabs, any},       {BiINT, std::trunc, {2.7, -2.7, -3, 1e300}},
    };
    for (const Case& c : cases) {
        for (double a : c.points) {
            RealBuiltins::Result r = RealBuiltins::Unary(c.index, a, 1);
            ASSERT_FALSE(r.Refused()) << NameOf(c.index) << "(" << a << ")";
            // Exact equality: even a difference in the last bit counts as a failure.
            EXPECT_EQ(c.library(a), r.Value) << NameOf(c.index) << "(" << a << ")";
            EXPECT_EQ(0, LastMathError) << NameOf(c.index) << "(" << a << ")";
            EXPECT_FALSE(FpeFaultPending()) << NameOf(c.index) << "(" << a << ")";
        }
    }
}

TEST_F(RealBuiltinsTest, NonRealResultsAndRefusals) {
    struct Case {
        BuiltinIndex index;
        double a, x;
        int code;
    };
    // XC divides by the product of its argument and x, so a zero in either gives the division
    // code. FAC(171) exceeds the largest double, about 1.8e308, and counts as overflow, whereas an
    // argument that is negative or as large as 2147483648 is refused as invalid.
    const Case cases[] = {
        {BiPOLDEG, -1, 1, BuiltinNotReal},
        {BiPOLRAD, 0, 1, BuiltinNotReal},
        {BiXC, 1e-6, 1000, BuiltinNotReal},
        {BiCXC, 1e-6, 1000, BuiltinNotReal},
        {BiXL, 1, 1, BuiltinNotReal},
        {BiCXL, 1, 1, BuiltinNotReal},
        {BiXC, 0, 1, BuiltinDivisionByZero},
        {BiXC, 1, 0, BuiltinDivisionByZero},
        {BiARCOSH, 0.5, 1, BuiltinValueInvalid},
        {BiARTANH, 1, 1, BuiltinValueInvalid},
        {BiARTANH, -2, 1, BuiltinValueInvalid},
        {BiODD, 2.5, 1, BuiltinValueInvalid},
        {BiODD, 1e300, 1, BuiltinValueInvalid},
        {BiODD, std::numeric_limits<double>::quiet_NaN(), 1, BuiltinValueInvalid},
        {BiFAC, 2147483648.0, 1, BuiltinValueInvalid},
        {BiFAC, -1, 1, BuiltinValueInvalid},
        {BiFAC, 171, 1, BuiltinOverflow},
        {BiCTI, 1, 0, BuiltinOverflow},
        {BiD, 1, 1, BuiltinUnknownFunction},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, RealBuiltins::Unary(c.index, c.a, c.x).Error)
            << NameOf(c.index) << "(" << c.a << ") at x = " << c.x;
        EXPECT_FALSE(FpeFaultPending()) << NameOf(c.index) << "(" << c.a << ")";
    }
    EXPECT_EQ(BuiltinNotReal, RealBuiltins::Binary(BiCPX, 1, 2).Error);
    EXPECT_EQ(BuiltinNotReal, RealBuiltins::Binary(BiXCF, 1, 5).Error);
    EXPECT_EQ(BuiltinNotReal, RealBuiltins::Binary(BiXLF, 1, 5).Error);
    EXPECT_EQ(BuiltinDivisionByZero, RealBuiltins::Binary(BiXCF, 1, 0).Error);
    EXPECT_EQ(BuiltinDivisionByZero, RealBuiltins::Binary(BiCDV, 1, -1).Error);
    // 1/1 + 1/(-1) is 0, so the parallel value would be infinite.
    EXPECT_EQ(BuiltinOverflow, RealBuiltins::Parallel(1, -1).Error);
    EXPECT_FALSE(FpeFaultPending());
}

TEST_F(RealBuiltinsTest, DefinedValues) {
    struct Case {
        BuiltinIndex index;
        double a, x, want;
    };
    // DB ignores the sign: -0.1 gives 20*log10(0.1) = -20. For 0 it gives the finite floor -600,
    // where the logarithm alone would be minus infinity.
    const Case cases[] = {
        {BiIM, 5, 1, 0},       {BiRE, -5, 1, -5},       {BiABS, -2.5, 1, 2.5},
        {BiDB, 10, 1, 20},     {BiDB, -0.1, 1, -20},     {BiDB, 0, 1, -600},
        {BiSQR, -3, 1, 9},     {BiANG, -1, 1, -180},     {BiANG, 3, 1, 0},
        {BiCAN, -1e-31, 1, 0}, {BiCTI, -1, 2, 0.25},     {BiCTI, 5, 2, 0},
        {BiPOLDEG, 2, 1, 2},   {BiPOLRAD, 2, 1, 2},      {BiKRTDEG, -2, 1, -2},
        {BiKRTRAD, -2, 1, -2}, {BiRAD, 180, 1, Pi},      {BiDEG, Pi, 1, 180},
        {BiODD, -3, 1, -1},    {BiFAC, 5, 1, 120},       {BiSGN, -0.1, 1, -1},
        {BiXL, 0, 5, 0},       {BiCXL, 5, 0, 0},
    };
    for (const Case& c : cases) {
        RealBuiltins::Result r = RealBuiltins::Unary(c.index, c.a, c.x);
        ASSERT_FALSE(r.Refused()) << NameOf(c.index) << "(" << c.a << ")";
        EXPECT_DOUBLE_EQ(c.want, r.Value) << NameOf(c.index) << "(" << c.a << ")";
    }
    EXPECT_NEAR(-6.0206, RealBuiltins::Unary(BiDB, 0.5, 1).Value, 1e-4);
    EXPECT_EQ(1, RealBuiltins::Binary(BiCPX, 1, 0).Value);
    EXPECT_EQ(2, RealBuiltins::Binary(BiMAX, 1, 2).Value);
    EXPECT_EQ(1, RealBuiltins::Binary(BiMIN, 1, 2).Value);
    EXPECT_EQ(0, RealBuiltins::Binary(BiCDV, 0, 5).Value);
    EXPECT_EQ(0, RealBuiltins::Binary(BiXLF, 0, 5).Value);
    // 1/(1/2 + 1/2) = 1.
    EXPECT_EQ(1, RealBuiltins::Parallel(2, 2).Value);
    EXPECT_TRUE(RealBuiltins::Condition(0.5).Value);
    EXPECT_FALSE(RealBuiltins::Condition(0).Value);
}

// These calls are not refused: the result looks like an ordinary one, and only LastMathError tells
// of the failure. A caller that checks Refused() alone would miss it.
TEST_F(RealBuiltinsTest, LibraryErrorsAreLeftForTheEvaluatorsCheck) {
    struct Case {
        BuiltinIndex index;
        double a;
        int kind;
    };
    const Case cases[] = {
        {BiSQRT, -4, MathErrorDomain}, {BiLN, -1, MathErrorDomain},
        {BiASIN, 2, MathErrorDomain},  {BiACOS, 2, MathErrorDomain},
        {BiLN, 0, MathErrorSingularity}, {BiLOG, 0, MathErrorSingularity},
        {BiEXP, 1000, MathErrorOverflow},
    };
    for (const Case& c : cases) {
        LastMathError = 0;
        EXPECT_FALSE(RealBuiltins::Unary(c.index, c.a, 1).Refused()) << NameOf(c.index);
        EXPECT_EQ(c.kind, LastMathError) << NameOf(c.index) << "(" << c.a << ")";
    }
    LastMathError = 0;
    // Underflow is no error: exp(-1000) is too small for a double and becomes a plain 0.
    EXPECT_EQ(0.0, RealBuiltins::Unary(BiEXP, -1000, 1).Value);
    EXPECT_EQ(0, LastMathError);
}

// On a real argument the real function gives what the complex one gives when that result is
// real, and refuses or reports a library error when it is not.
TEST_F(RealBuiltinsTest, AgreesWithComplexArithmeticOnTheRealAxis) {
    const double points[] = {-1e300, -3, -1, -0.7, -1e-31, 0, 1e-300, 0.7, 1, 1.5, 2.5, 1e300};
    const double xs[] = {0, 2};
    for (int i = 1; i <= BuiltinLastName; ++i) {
        auto index = static_cast<BuiltinIndex>(i);
        // The grid covers functions of one argument; BiD and BiVAL are left out.
        if (BuiltinFunctionTable[index].ArgCount != 1 || index == BiD || index == BiVAL) continue;
        for (double a : points) {
            for (double x : xs) {
                LastMathError = 0;
                ComplexBuiltins::Result c = ComplexBuiltins::Unary(index, a, x);
                // Saved before the reset, because the real call reports through the same variable.
                int complexKind = LastMathError;
                LastMathError = 0;
                RealBuiltins::Result r = RealBuiltins::Unary(index, a, x);
                int realKind = LastMathError;
                // Three cases follow. If the complex function fails, the real one must fail with
                // the same code and kind. If the complex value is real, both values must be equal.
                // Otherwise the real function must fail in one way or the other: the square root
                // of -1 is J in complex arithmetic, so the real one has to report a domain error.
                if (c.Refused() || complexKind != 0) {
                    EXPECT_EQ(c.Error, r.Error) << NameOf(index) << "(" << a << ") x=" << x;
                    EXPECT_EQ(complexKind, realKind) << NameOf(index) << "(" << a << ")";
                } else if (c.Value.imag() == 0) {
                    ASSERT_FALSE(r.Refused()) << NameOf(index) << "(" << a << ") x=" << x;
                    EXPECT_EQ(c.Value.real(), r.Value) << NameOf(index) << "(" << a << ")";
                    EXPECT_EQ(0, realKind) << NameOf(index) << "(" << a << ")";
                } else {
                    EXPECT_TRUE(r.Refused() || realKind != 0)
                        << NameOf(index) << "(" << a << ") x=" << x << " is not real";
                }
            }
        }
    }
    LastMathError = 0;
}

}  // namespace
