/*
 * Checks two ways of noticing floating-point trouble and the guards around them. The checked
 * functions put the kind of an error into LastMathError and must leave no fault pending, while
 * plain arithmetic raises status flags that FpeFaultPending and CheckFpeFaults look at. The error
 * variables, the flags and the rounding mode outlive a test, so the tests set what they depend on
 * and put back what would disturb later ones.
 */
#include "platform/CheckedMath.h"
#include "platform/FpGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Operands the compiler cannot fold.
volatile double zero = 0.0;
volatile double huge = 1e308;
volatile double tiny = 1e-308;
volatile double one = 1.0;

struct MathCase {
    const char* name;
    std::function<double()> call;
    int kind;
};

TEST(CheckedMath, LibraryErrorsAreClassifiedAndLeaveNoArithmeticFault) {
    // pow(-8,1/3) is a domain error although -8 has the cube root -2: the exponent is a fraction,
    // for which pow has no real result with a negative base.
    const MathCase cases[] = {
        {"log(0)", [] { return CheckedLog(zero); }, MathErrorSingularity},
        {"log10(0)", [] { return CheckedLog10(zero); }, MathErrorSingularity},
        {"pow(0,-1)", [] { return CheckedPow(zero, -1.0); }, MathErrorSingularity},
        {"log(-1)", [] { return CheckedLog(-1.0); }, MathErrorDomain},
        {"asin(2)", [] { return CheckedAsin(2.0); }, MathErrorDomain},
        {"acos(-2)", [] { return CheckedAcos(-2.0); }, MathErrorDomain},
        {"sqrt(-4)", [] { return CheckedSqrt(-4.0); }, MathErrorDomain},
        {"pow(-8,1/3)", [] { return CheckedPow(-8.0, 1.0 / 3.0); }, MathErrorDomain},
        {"sin(inf)", [] { return CheckedSin(HUGE_VAL); }, MathErrorDomain},
        {"exp(1000)", [] { return CheckedExp(1000.0); }, MathErrorOverflow},
        {"cosh(1000)", [] { return CheckedCosh(1000.0); }, MathErrorOverflow},
        {"pow(10,400)", [] { return CheckedPow(10.0, 400.0); }, MathErrorOverflow},
        {"atanh(1)", [] { return CheckedAtanh(1.0); }, MathErrorSingularity},
        {"log1p(-1)", [] { return CheckedLog1p(-1.0); }, MathErrorSingularity},
        {"acosh(0.5)", [] { return CheckedAcosh(0.5); }, MathErrorDomain},
        {"sin(1)", [] { return CheckedSin(1.0); }, MathErrorNone},
    };
    for (const MathCase& c : cases) {
        FpeGuard guard;
        // Without the reset, sin(1) at the end would still show the domain error of acosh(0.5).
        LastMathError = 0;
        c.call();
        EXPECT_EQ(c.kind, LastMathError) << c.name;
        EXPECT_FALSE(FpeFaultPending()) << c.name;
    }
    LastMathError = 0;
}

TEST(CheckedMath, UnderflowGivesZeroSilently) {
    FpeGuard guard;
    LastMathError = 0;
    // The true value, about 5e-435, is below the smallest double, about 5e-324.
    EXPECT_EQ(0.0, CheckedExp(-1000.0));
    EXPECT_EQ(0, LastMathError);
    EXPECT_FALSE(FpeFaultPending());
}

TEST(FpGuard, ArithmeticFaultsAreSeenButUnderflowAndInexactAreNot) {
    const std::pair<const char*, std::function<double()>> faults[] = {
        {"overflow", [] { return huge * 10.0; }},
        {"division by zero", [] { return 1.0 / zero; }},
        {"invalid", [] { return zero / zero; }},
        {"inf - inf", [] { return (huge * 10.0) - (huge * 10.0); }},
    };
    for (const auto& fault : faults) {
        FpeGuard guard;
        EXPECT_FALSE(FpeFaultPending());
        fault.second();
        EXPECT_TRUE(FpeFaultPending()) << fault.first;
        // The fault must still be there after FpeFaultPending, which may look but not clear.
        EXPECT_THROW(CheckFpeFaults(), FloatingPointFault) << fault.first;
    }
    FpeGuard guard;
    // The product, 1e-318, lies below the normal range and raises underflow; the sum is inexact.
    volatile double r = tiny * 1e-10 + 1.0 / 3.0;
    (void)r;
    EXPECT_NO_THROW(CheckFpeFaults());
}

TEST(FpGuard, GuardsNestAndRestoreWhatTheyFound) {
    int rounding = std::fegetround();
    // An unusual mode, so that both the guard's change to nearest and the later return can be
    // seen.
    std::fesetround(FE_UPWARD);
    volatile double outside = huge * huge;  // an overflow flag the guards must give back
    (void)outside;
    {
        FpeHandler outer = InstallFpeHandler();
        EXPECT_FALSE(FpeFaultPending());
        // Doubles just above 1 are about 2.2e-16 apart, so 1e-30 vanishes when rounding to
        // nearest, while rounding upward gives the next double.
        EXPECT_EQ(1.0, one + 1e-30);  // rounds to nearest
        // Each level raises its own flag, division by zero here and overflow in the inner guard,
        // so a mix-up shows in the checks below.
        volatile double r = 1.0 / zero;
        (void)r;
        try {
            FpeGuard inner;
            EXPECT_FALSE(FpeFaultPending());
            volatile double q = huge * huge;
            (void)q;
            // The throw leaves the block, so the inner guard has to restore the state during
            // unwinding.
            CheckFpeFaults();
            ADD_FAILURE() << "no fault seen";
        } catch (const FloatingPointFault&) {
        }
        // The inner guard gave back the outer computation's state.
        EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
        EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
        RestoreFpeHandler(outer);
    }
    EXPECT_GT(one + 1e-30, 1.0);  // rounds upward again
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(rounding);
}

// Only round-to-nearest lets a computation run without a guard; every other mode must be
// seen by the check itself, before any guard has noticed it.
TEST(FpGuard, OnlyRoundingToNearestMaySkipTheGuard) {
    const int rounding = std::fegetround();
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ForeignFpControlSeen = false;
        std::fesetround(mode);
        const bool skipped = FpeGuardMayBeSkipped();
        // The mode is put back before the check, so only the call under test runs in the foreign
        // one.
        std::fesetround(rounding);
        EXPECT_EQ(mode == FE_TONEAREST, skipped) << mode;
    }
    ForeignFpControlSeen = true;
    EXPECT_FALSE(FpeGuardMayBeSkipped());  // once foreign control bits were seen
    // Left set, the flag would forbid skipping the guard for the tests that follow.
    ForeignFpControlSeen = false;
}

}  // namespace
