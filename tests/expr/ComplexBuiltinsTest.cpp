/*
 * Calls the complex built-ins directly, without a parser, and checks their values and the two ways
 * in which they report trouble. A call either refuses, with a code in its Result, or goes through
 * and may leave a library error in the shared LastMathError; arithmetic fault flags are a third
 * thing to watch. Most value tests go through Accept, which clears the flags, makes the call and
 * demands that none of the three reports anything. The tests of refusals and library errors make
 * the calls themselves, so they must reset this shared state on their own.
 */
#include "expr/ComplexBuiltins.h"
#include "platform/FpGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Value = ComplexBuiltins::Value;
using Wide = std::complex<long double>;

constexpr double Pi = 3.141592653589793;

// With 17 digits two different doubles never print alike. A complex value prints as (re,im), so a
// message with the function name in front reads like a call, as in SQRT(-4,0).
std::string Show(Value z) {
    std::ostringstream text;
    text.precision(17);
    text << z;
    return text.str();
}

// Every call runs as the evaluator runs it: inside a guard, with no library error pending.
class ComplexBuiltinsTest : public ::testing::Test {
protected:
    // LastMathError outlives a test, so an error left by one would otherwise count against the
    // next.
    void SetUp() override { LastMathError = 0; }
    void TearDown() override { LastMathError = 0; }

    // A call that must succeed without a library error or an arithmetic fault.
    Value Accept(BuiltinIndex index, Value arg, double x = 1.0) {
        // The fault flags are sticky: once raised they stay until cleared, so one left by an
        // earlier call would be blamed on this one.
        std::feclearexcept(FE_ALL_EXCEPT);
        ComplexBuiltins::Result r = ComplexBuiltins::Unary(index, arg, x);
        EXPECT_FALSE(r.Refused()) << BuiltinFunctionTable[index].Name << Show(arg);
        EXPECT_EQ(0, LastMathError) << BuiltinFunctionTable[index].Name << Show(arg);
        EXPECT_FALSE(FpeFaultPending()) << BuiltinFunctionTable[index].Name << Show(arg);
        // Clears the state even after a failed check, so one bad point in a table does not make
        // the following ones fail as well.
        LastMathError = 0;
        std::feclearexcept(FE_ALL_EXCEPT);
        return r.Value;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the whole test body
    // runs inside the guard.
    FpeGuard guard_;
};

// The reference works in long double, so where that type is wider than double its own rounding
// hardly counts against the result under test.
struct PrincipalCase {
    BuiltinIndex index;
    std::function<Wide(Wide)> reference;
    std::vector<Value> points;
};

// Points on both axes and off them, near the unit circle, tiny and large.
const std::vector<Value> Everywhere = {
    {0.5, 0},       {-0.5, 0},     {2, 0},          {-2, 0},       {1e-300, 0},
    {-1e-300, 0},   {1e300, 0},    {-1e300, 0},     {0, 0.5},      {0, -2},
    {0, 1e-300},    {0, -1e300},   {1, 1},          {-3, 0.25},    {-3, -0.25},
    {0.6, 0.8},     {1, 1e-10},    {1 + 1e-12, 0},  {1e-10, 1},    {-2, -3},
    {1e150, 1e150}, {1e-200, -1e-200}, {-1e300, 1e-300}, {5e-310, -3e-310},
};

// Points where exponentials stay in range.
// Points whose squared magnitude leaves the double range.
const std::vector<Value> Huge = {{1e308, 1e308}, {-1.5e308, 1e308}, {-1e308, -1e-300}, {1e200, 1e-200}};

// Takes the first list by value and appends to that copy, so the shared lists stay as they are.
std::vector<Value> Joined(std::vector<Value> a, const std::vector<Value>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The largest exponent is 700: e^700 is about 1e304, while the double range ends near e^709.8.
// Imaginary parts are held to the same limit because SIN and COS grow exponentially along that
// axis.
const std::vector<Value> Moderate = {
    {0.5, 0},  {-0.5, 0}, {3, 0},   {1e-300, 0}, {700, 0},  {-700, 0}, {0, 0.5},
    {0, -3},   {0, 1e-300}, {0, 700}, {1, 1},     {-3, 0.25}, {2, -30}, {30, 2},
    {-400, 1}, {1e-10, 1e-10}, {1.5707963267948966, 1e-20},
};

// For TAN and TANH, which stay bounded where their exponentials do not: tan(-1e300i) is -i,
// although e^1e300 is far out of range. A plain quotient of sine and cosine would overflow at such
// points and fail in Accept.
const std::vector<Value> Unbounded = {
    {0.5, 0}, {-3, 0}, {1e300, 0}, {0, 0.5}, {0, -1e300}, {1, 1}, {-3, 0.25},
    {1e-10, 1e-10}, {1e5, 1e-5}, {1.5707963267948966, 1e-20}, {2, -30}, {30, 2},
};

TEST_F(ComplexBuiltinsTest, FunctionsGivePrincipalValuesEverywhereTheyAccept) {
    // SQR needs its own list, since the square of 1e300 from the general list would overflow. At
    // 1e150 the result is about 2e300 and at 1e-150 about 2e-300, both still normal doubles.
    const std::vector<Value> squarable = {
        {0.5, 0}, {-2, 0}, {0, 3}, {1, 1}, {1, -1}, {1 + 1e-9, 1}, {-3, 0.25},
        {1e150, -1e150}, {1e-150, 1e-150}, {1e-100, 0},
    };
    // The borders 1 and -1 belong to the accepted range of ASIN and ACOS. A real argument beyond
    // them, such as 2, ends in a library domain error, which another test covers.
    const std::vector<Value> realInside = {{0.5, 0}, {-0.999, 0}, {1, 0}, {-1, 0}, {1e-300, 0}};
    const std::vector<Value> imaginary = {{0, 0.5}, {0, -2}, {0, 1e-300}, {0, 1e300}, {0, -1e-10}};
    // ARSINH accepts i and -i themselves, while ATAN refuses -i; that is why ATAN gets a shorter
    // list in the cases below. Beyond the unit, 1.5i is refused by both.
    const std::vector<Value> imaginaryInside = {{0, 0.5}, {0, -0.999}, {0, 1e-300}, {0, 1}, {0, -1}};
    const std::vector<Value> realAny = {{0.5, 0}, {-3, 0}, {1e300, 0}, {-1e-300, 0}, {40, 0}};
    // Real arguments of ARCOSH start at 1 inclusive; 0.5 and -2 are expected to be refused.
    const std::vector<Value> realAbove1 = {{1, 0}, {1 + 1e-12, 0}, {2, 0}, {1e300, 0}};

    // The lambdas are needed because the std functions are overloaded templates, which cannot be
    // stored in a std::function by name alone. Functions with two names, such as SQT and SQRT, are
    // held to the same reference, and some functions appear twice, once for each axis they accept.
    const PrincipalCase cases[] = {
        {BiEXP, [](Wide z) { return std::exp(z); }, Moderate},
        {BiCEX, [](Wide z) { return std::exp(z); }, Moderate},
        {BiLN, [](Wide z) { return std::log(z); }, Joined(Everywhere, Huge)},
        {BiLOG, [](Wide z) { return std::log10(z); }, Joined(Everywhere, Huge)},
        {BiSIN, [](Wide z) { return std::sin(z); }, Moderate},
        {BiCOS, [](Wide z) { return std::cos(z); }, Moderate},
        {BiTAN, [](Wide z) { return std::tan(z); }, Unbounded},
        {BiSINH, [](Wide z) { return std::sinh(z); }, Moderate},
        {BiCOSH, [](Wide z) { return std::cosh(z); }, Moderate},
        {BiTANH, [](Wide z) { return std::tanh(z); }, Unbounded},
        {BiSQR, [](Wide z) { return z * z; }, squarable},
        {BiSQT, [](Wide z) { return std::sqrt(z); }, Joined(Everywhere, Huge)},
        {BiSQRT, [](Wide z) { return std::sqrt(z); }, Joined(Everywhere, Huge)},
        {BiABS, [](Wide z) { return Wide(std::abs(z)); }, Everywhere},
        {BiCAB, [](Wide z) { return Wide(std::abs(z)); }, Everywhere},
        {BiASIN, [](Wide z) { return std::asin(z); }, realInside},
        {BiASIN, [](Wide z) { return std::asin(z); }, imaginary},
        {BiACOS, [](Wide z) { return std::acos(z); }, realInside},
        {BiACOS, [](Wide z) { return std::acos(z); }, imaginary},
        {BiATAN, [](Wide z) { return std::atan(z); }, realAny},
        {BiATAN, [](Wide z) { return std::atan(z); }, {{0, 0.5}, {0, -0.999}, {0, 1e-300}}},
        {BiARSINH, [](Wide z) { return std::asinh(z); }, realAny},
        {BiARSINH, [](Wide z) { return std::asinh(z); }, imaginaryInside},
        {BiARCOSH, [](Wide z) { return std::acosh(z); }, realAbove1},
        {BiARCOSH, [](Wide z) { return std::acosh(z); }, imaginary},
        {BiARTANH, [](Wide z) { return std::atanh(z); }, {{0.5, 0}, {-0.999, 0}, {1e-300, 0}}},
        {BiARTANH, [](Wide z) { return std::atanh(z); }, imaginary},
    };
    for (const PrincipalCase& c : cases) {
        for (Value z : c.points) {
            Value got = Accept(c.index, z);
            Wide want = c.reference(Wide(z.real(), z.imag()));
            long double error = std::abs(Wide(got.real(), got.imag()) - want);
            // The error is the distance in the complex plane, measured against the size of the
            // whole value. A small real or imaginary part beside a large one may therefore be
            // quite wrong without failing here. If the wanted value is 0, the result must be
            // exactly 0.
            EXPECT_LE(error, 1e-12L * std::abs(want))
                << BuiltinFunctionTable[c.index].Name << Show(z) << " gave " << Show(got);
        }
    }
}

TEST_F(ComplexBuiltinsTest, NegativeZeroPartsTakeTheUpperSideOfBranchCuts) {
    // The standard library reads -0.0 as the lower side of the cut and would give -2i here, and
    // -Pi for the logarithm below. The built-ins must treat both zeros alike. The comparison is
    // exact, but == does not see the sign of a zero in the result.
    EXPECT_EQ(Value(0, 2), Accept(BiSQRT, Value(-4, -0.0)));
    EXPECT_EQ(Value(0, Pi), Accept(BiLN, Value(-1, -0.0)));
    EXPECT_EQ(Value(-90, 0), Accept(BiANG, Value(-0.0, -1)));
}

struct ValueCase {
    BuiltinIndex index;
    Value arg;
    Value want;
    // Handed to the call as its third argument. Only some functions depend on it: XC of 1e-6 at x
    // = 1000 is -i/(2*Pi*1000*1e-6), about -159.15i.
    double x;
};

// Values that the functions' own definitions fix exactly (up to a few units of rounding).
TEST_F(ComplexBuiltinsTest, DefinedValues) {
    // Several angles here are conventions to keep: ANG of -1 is -180 and not 180, ANG of 0 is 0,
    // but POLRAD of 0 has the angle Pi/2. ANG of 1+2000i is exactly 90, although the arc tangent
    // gives about 89.97 degrees.
    const double pi2 = Pi / 2;
    // DB is 20*log10 of the magnitude with a floor of -600: 1e-31 would give -620 but yields -600,
    // as 0 does. INT cuts both parts toward zero, so -2.5 becomes -2 and 2.7-1.2i becomes 2-i. ODD
    // gives -1 for odd and 1 for even numbers, down to -2147483648, the lowest 32-bit integer. RAD
    // and DEG drop the imaginary part.
    const ValueCase cases[] = {
        {BiIM, {3, -4}, {-4, 0}, 1},
        {BiRE, {3, -4}, {3, 0}, 1},
        {BiDB, {10, 0}, {20, 0}, 1},
        {BiDB, {0, -0.1}, {-20, 0}, 1},
        {BiDB, {0, 0}, {-600, 0}, 1},
        {BiDB, {1e-31, 0}, {-600, 0}, 1},
        {BiLN, {-1, 0}, {0, Pi}, 1},
        {BiLOG, {100, 0}, {2, 0}, 1},
        {BiSQRT, {-4, 0}, {0, 2}, 1},
        {BiSQR, {1, 1}, {0, 2}, 1},
        {BiSQT, {0, 0}, {0, 0}, 1},
        {BiASIN, {0, 2}, {0, std::asinh(2.0)}, 1},
        // The principal values, not those of the plain imaginary formulas.
        {BiACOS, {0, 2}, {pi2, -1.4436354751788103}, 1},
        {BiACOS, {0, 0.5}, {pi2, -0.48121182505960347}, 1},
        {BiARCOSH, {0, 0.5}, {0.48121182505960347, pi2}, 1},
        {BiARCOSH, {0, -3}, {std::asinh(3.0), -pi2}, 1},
        {BiATAN, {0, 0.5}, {0, 0.5493061443340549}, 1},
        {BiARTANH, {0, 2}, {0, std::atan(2.0)}, 1},
        {BiARSINH, {0, 1}, {0, pi2}, 1},
        {BiARSINH, {0, -1}, {0, -pi2}, 1},
        {BiANG, {-1, 0}, {-180, 0}, 1},
        {BiANG, {0, -1}, {-90, 0}, 1},
        {BiANG, {0, 0}, {0, 0}, 1},
        {BiANG, {1, 2000}, {90, 0}, 1},
        {BiANG, {-1, 1}, {135, 0}, 1},
        {BiANG, {-1, -1}, {-135, 0}, 1},
        {BiANG, {1e-31, 1e-31}, {0, 0}, 1},
        {BiCAN, {0, 1e-40}, {90, 0}, 1},
        {BiCTI, {-1, 0}, {0.25, 0}, 2},
        {BiCTI, {0, 1}, {-0.125, 0}, 2},
        {BiPOLDEG, {0, -3}, {3, -90}, 1},
        {BiPOLDEG, {-2, 0}, {2, -180}, 1},
        {BiPOLDEG, {-1, 1}, {std::sqrt(2.0), 135}, 1},
        {BiPOLRAD, {0, 0}, {0, pi2}, 1},
        {BiPOLRAD, {1e-300, 1e300}, {1e300, pi2}, 1},
        {BiKRTDEG, {3, -90}, {0, -3}, 1},
        {BiKRTRAD, {2, pi2}, {0, 2}, 1},
        {BiRAD, {180, 0}, {Pi, 0}, 1},
        {BiRAD, {1, 1}, {Pi / 180, 0}, 1},
        {BiDEG, {Pi, 5}, {180, 0}, 1},
        {BiINT, {-2.5, 0}, {-2, 0}, 1},
        {BiINT, {-3, 0}, {-3, 0}, 1},
        {BiINT, {2.7, -1.2}, {2, -1}, 1},
        {BiODD, {3, 0}, {-1, 0}, 1},
        {BiODD, {4, 0}, {1, 0}, 1},
        {BiODD, {-2147483647, 0}, {-1, 0}, 1},
        {BiODD, {-2147483648.0, 0}, {1, 0}, 1},
        {BiFAC, {0, 0}, {1, 0}, 1},
        {BiFAC, {5, 0}, {120, 0}, 1},
        {BiFAC, {170, 0}, {7.257415615307994e306, 0}, 1},
        {BiSGN, {-0.1, 0}, {-1, 0}, 1},
        {BiSGN, {0, 0}, {0, 0}, 1},
        {BiSGN, {1e-300, 0}, {1, 0}, 1},
        {BiXC, {1e-6, 0}, {0, -159.15494309189535}, 1000},
        {BiCXC, {1e-6, 0}, {0, -159.15494309189535}, 1000},
        {BiXL, {1e-3, 0}, {0, 2 * Pi}, 1000},
        {BiCXL, {0, 0}, {0, 0}, 0},
    };
    for (const ValueCase& c : cases) {
        Value got = Accept(c.index, c.arg, c.x);
        // The bound is just under two machine epsilons relative to the wanted value, much tighter
        // than in the test against long double. A wanted 0 must be met exactly.
        EXPECT_LE(std::abs(got - c.want), 4e-16 * std::abs(c.want))
            << BuiltinFunctionTable[c.index].Name << Show(c.arg) << " gave " << Show(got);
    }
}

TEST_F(ComplexBuiltinsTest, FunctionsOfTwoArguments) {
    struct Case {
        BuiltinIndex index;
        Value arg1, arg2, want;
    };
    // CPX takes the real parts of both arguments, and MAX and MIN choose separately for each part:
    // MAX of 1+5i and 2+3i is 2+5i, which is neither argument. CDV is Arg1/(Arg1+Arg2); with 1e300
    // and 1e300i the squared size of the divisor would overflow, yet the result must be 0.5-0.5i.
    // XCF and XLF use only the real part of Arg2.
    const Case cases[] = {
        {BiCPX, {1, 7}, {2, 9}, {1, 2}},
        {BiMAX, {1, 5}, {2, 3}, {2, 5}},
        {BiMIN, {1, 5}, {2, 3}, {1, 3}},
        {BiMAX, {-0.0, 1}, {0, 1}, {0, 1}},
        {BiCDV, {0, 0}, {5, 0}, {0, 0}},
        {BiCDV, {1, 1}, {1, -1}, {0.5, 0.5}},
        {BiCDV, {1e300, 0}, {0, 1e300}, {0.5, -0.5}},
        {BiXCF, {1e-6, 0}, {1000, 7}, {0, -159.15494309189535}},
        {BiXLF, {1e-3, 0}, {1000, 0}, {0, 2 * Pi}},
    };
    for (const Case& c : cases) {
        ComplexBuiltins::Result r = ComplexBuiltins::Binary(c.index, c.arg1, c.arg2);
        ASSERT_FALSE(r.Refused()) << BuiltinFunctionTable[c.index].Name;
        EXPECT_LE(std::abs(r.Value - c.want), 4e-16 * std::abs(c.want))
            << BuiltinFunctionTable[c.index].Name << " gave " << Show(r.Value);
        // The flags are not cleared between the cases, so a fault raised by one may be reported
        // again for those after it. The first message is the one to look at.
        EXPECT_FALSE(FpeFaultPending()) << BuiltinFunctionTable[c.index].Name;
    }
    // EXPECT_LE above cannot tell 0.0 from -0.0, so the sign bit is read directly. It shows which
    // argument a tie returns.
    EXPECT_TRUE(std::signbit(ComplexBuiltins::Binary(BiMAX, {0, 0}, {-0.0, 0}).Value.real()))
        << "equal parts come from Arg2";
}

TEST_F(ComplexBuiltinsTest, ParallelChainAndCondition) {
    // Each result is fed into the next call, as in the chain 2|2|1: 2|2 is 4/4 = 1, then 1|1 is
    // 1/2. These values are exact in binary, so EXPECT_EQ is enough.
    Value p = 2;
    for (Value q : {Value(2), Value(1)}) {
        ComplexBuiltins::Result r = ComplexBuiltins::Parallel(p, q);
        ASSERT_FALSE(r.Refused());
        p = r.Value;
    }
    EXPECT_EQ(Value(0.5), p);
    EXPECT_EQ(Value(0, 1), ComplexBuiltins::Parallel({0, 2}, {0, 2}).Value);
    // Opposite arguments have the sum 0 as divisor, which is reported as an overflow. CDV reports
    // the same situation as a division by zero, so the two codes must not be merged.
    EXPECT_EQ(BuiltinOverflow, ComplexBuiltins::Parallel(1, -1).Error);
    EXPECT_EQ(BuiltinOverflow, ComplexBuiltins::Parallel({1, 2}, {-1, -2}).Error);

    // A condition holds only for a real value above 0, however small; 0 and negative values are
    // false. A value with an imaginary part is refused and does not count as false.
    EXPECT_TRUE(ComplexBuiltins::Condition(1e-300).Value);
    EXPECT_FALSE(ComplexBuiltins::Condition(0).Value);
    EXPECT_FALSE(ComplexBuiltins::Condition(-1).Value);
    EXPECT_EQ(BuiltinValueInvalid, ComplexBuiltins::Condition({1, 1}).Error);
    EXPECT_FALSE(FpeFaultPending());
}

TEST_F(ComplexBuiltinsTest, RefusalsAndTheirCodes) {
    // Every ordered comparison with a NaN is false, so a range check must be written to refuse it.
    // Converting a NaN or a number out of range to an integer is undefined in C++, so the refusal
    // has to come before the conversion.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        BuiltinIndex index;
        Value arg;
        double x;
        int code;
    };
    // The order of checks shows in the codes for FAC: 171 and 2147483647 are valid integers whose
    // factorial is too large, hence an overflow, while 2147483648 no longer fits a 32-bit integer
    // and is invalid. 170 is the last argument that works. CTI at x = 0 is an overflow even for
    // the argument 0, but XC at x = 0 is a division by zero. CPX is unknown here because it takes
    // two arguments.
    const Case cases[] = {
        {BiFAC, {171, 0}, 1, BuiltinOverflow},
        {BiFAC, {2147483647, 0}, 1, BuiltinOverflow},
        {BiCTI, {1, 1}, 0, BuiltinOverflow},
        {BiCTI, {0, 0}, 0, BuiltinOverflow},
        {BiSGN, {0, 1}, 1, BuiltinValueInvalid},
        {BiODD, {3, 1}, 1, BuiltinValueInvalid},
        {BiODD, {2.5, 0}, 1, BuiltinValueInvalid},
        {BiODD, {2147483648.0, 0}, 1, BuiltinValueInvalid},
        {BiODD, {-2147483649.0, 0}, 1, BuiltinValueInvalid},
        {BiODD, {1e300, 0}, 1, BuiltinValueInvalid},
        {BiODD, {nan, 0}, 1, BuiltinValueInvalid},
        {BiFAC, {-1, 0}, 1, BuiltinValueInvalid},
        {BiFAC, {2.5, 0}, 1, BuiltinValueInvalid},
        {BiFAC, {3, 1}, 1, BuiltinValueInvalid},
        {BiFAC, {1e300, 0}, 1, BuiltinValueInvalid},
        {BiFAC, {2147483648.0, 0}, 1, BuiltinValueInvalid},
        {BiFAC, {nan, 0}, 1, BuiltinValueInvalid},
        {BiXC, {1, 1}, 1, BuiltinValueInvalid},
        {BiCXC, {1, 1}, 1, BuiltinValueInvalid},
        {BiXL, {1, 1}, 1, BuiltinValueInvalid},
        {BiCXL, {1, 1}, 1, BuiltinValueInvalid},
        {BiASIN, {1, 1}, 1, BuiltinValueInvalid},
        {BiACOS, {1, 1}, 1, BuiltinValueInvalid},
        {BiATAN, {1, 1}, 1, BuiltinValueInvalid},
        {BiATAN, {0, 1.5}, 1, BuiltinValueInvalid},
        {BiATAN, {0, -1}, 1, BuiltinValueInvalid},
        {BiARSINH, {1, 1}, 1, BuiltinValueInvalid},
        {BiARSINH, {0, 1.5}, 1, BuiltinValueInvalid},
        {BiARCOSH, {1, 1}, 1, BuiltinValueInvalid},
        {BiARCOSH, {0.5, 0}, 1, BuiltinValueInvalid},
        {BiARCOSH, {-2, 0}, 1, BuiltinValueInvalid},
        {BiARTANH, {1, 1}, 1, BuiltinValueInvalid},
        {BiARTANH, {1, 0}, 1, BuiltinValueInvalid},
        {BiARTANH, {-1.5, 0}, 1, BuiltinValueInvalid},
        {BiXC, {0, 0}, 1, BuiltinDivisionByZero},
        {BiXC, {1e-6, 0}, 0, BuiltinDivisionByZero},
        {BiCXC, {1e-6, 0}, 0, BuiltinDivisionByZero},
        {BiVAL, {1, 0}, 1, BuiltinUnknownFunction},
        {BiCPX, {1, 0}, 1, BuiltinUnknownFunction},
        {BiPlus, {1, 0}, 1, BuiltinUnknownFunction},
    };
    for (const Case& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        ComplexBuiltins::Result r = ComplexBuiltins::Unary(c.index, c.arg, c.x);
        EXPECT_EQ(c.code, r.Error) << BuiltinFunctionTable[c.index].Name << Show(c.arg);
        // A refusal must be decided without leaving a fault flag: XC of 0 has to report its zero
        // divisor by code alone. Hence the flags are cleared before each call.
        EXPECT_FALSE(FpeFaultPending()) << BuiltinFunctionTable[c.index].Name << Show(c.arg);
    }

    struct BinaryCase {
        BuiltinIndex index;
        Value arg1, arg2;
        int code;
    };
    // The divisor of CDV is the sum of its arguments, so opposite values give zero. For XCF a
    // second argument of 5i counts as 0, since only its real part is used.
    const BinaryCase binaries[] = {
        {BiCDV, {1, 0}, {-1, 0}, BuiltinDivisionByZero},
        {BiCDV, {1, 2}, {-1, -2}, BuiltinDivisionByZero},
        {BiXCF, {1, 1}, {5, 0}, BuiltinValueInvalid},
        {BiXLF, {1, 1}, {5, 0}, BuiltinValueInvalid},
        {BiXCF, {0, 0}, {5, 0}, BuiltinDivisionByZero},
        {BiXCF, {1, 0}, {0, 5}, BuiltinDivisionByZero},
        {BiSIN, {1, 0}, {1, 0}, BuiltinUnknownFunction},
    };
    for (const BinaryCase& c : binaries) {
        EXPECT_EQ(c.code, ComplexBuiltins::Binary(c.index, c.arg1, c.arg2).Error)
            << BuiltinFunctionTable[c.index].Name;
    }
}

TEST_F(ComplexBuiltinsTest, LibraryErrorsAreLeftForTheEvaluatorsCheck) {
    struct Case {
        BuiltinIndex index;
        Value arg;
        int kind;
    };
    const Case cases[] = {
        {BiASIN, {2, 0}, MathErrorDomain},
        {BiACOS, {-2, 0}, MathErrorDomain},
        {BiLN, {0, 0}, MathErrorSingularity},
        {BiLOG, {0, 0}, MathErrorSingularity},
        {BiEXP, {1000, 0}, MathErrorOverflow},
        {BiEXP, {1000, 1}, MathErrorOverflow},
        {BiSIN, {1, 1000}, MathErrorOverflow},
        {BiCOSH, {1000, 0}, MathErrorOverflow},
    };
    for (const Case& c : cases) {
        // Without this a call that reports nothing could pass on the error of the case before it,
        // as ASIN and ACOS expect the same kind.
        LastMathError = 0;
        ComplexBuiltins::Result r = ComplexBuiltins::Unary(c.index, c.arg, 1);
        // These calls are not refused: the Result carries no code and the error is found only in
        // LastMathError, so a caller that checks Refused alone would miss it. The returned value
        // is not checked.
        EXPECT_FALSE(r.Refused()) << BuiltinFunctionTable[c.index].Name << Show(c.arg);
        EXPECT_EQ(c.kind, LastMathError) << BuiltinFunctionTable[c.index].Name << Show(c.arg);
    }
    // The last case has left its overflow behind, and Accept demands that no error is pending.
    LastMathError = 0;
    // e^-1000 is about 5e-435, below the smallest subnormal double of about 5e-324. The result
    // must be exactly 0, and Accept also checks that no fault is left pending.
    EXPECT_EQ(Value(0), Accept(BiEXP, -1000)) << "an underflow is 0 without an error";
}

}  // namespace
