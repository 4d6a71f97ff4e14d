/*
 * Runs each math-library call as a lambda through Checked, which clears errno, makes the call and
 * turns an error left in errno into a kind in LastMathError. A range error needs a second call, in
 * IsPole, to tell a pole from an overflow. The result is returned even after an error, so callers
 * learn of the failure from LastMathError.
 */
#include "platform/CheckedMath.h"

#include "platform/FpGuard.h"

#include <cerrno>
#include <cfloat>
#include <cmath>

namespace {

// Replaces a kind still pending and clears just the one flag given; other flags stay as they are.
void Record(int kind, int raisedFlag) {
    LastMathError = kind;
    std::feclearexcept(raisedFlag);
}

// A range error with an infinite result is a pole when the library raised divide-by-zero for
// it; calling again with clean flags tells, and the flags found are put back afterwards.
template <typename Call>
bool IsPole(Call call) {
    // The call runs a second time here, so it must have no effect beyond its result, errno and
    // flags. log(0) raises divide-by-zero and is a pole; exp(1000) raises overflow and is not.
    std::fexcept_t found;
    std::fegetexceptflag(&found, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    call();
    bool pole = std::fetestexcept(FE_DIVBYZERO) != 0;
    std::fesetexceptflag(&found, FE_ALL_EXCEPT);
    return pole;
}

// glibc reports every error of these functions through errno; the common case costs one store
// and one load.
template <typename Call>
double Checked(Call call) {
    errno = 0;
    double result = call();
    // Success leaves LastMathError alone, so an earlier error stays pending through later good
    // calls.
    if (errno == 0) return result;
    int error = errno;
    errno = 0;
    if (error == EDOM) {
        // For example sqrt(-1): the NaN is still returned, and the invalid flag is cleared so that
        // a guard does not take it for an arithmetic fault.
        Record(MathErrorDomain, FE_INVALID);
    } else if (error == ERANGE) {
        // ERANGE also reports underflow. A result below the smallest normal double, as from
        // exp(-1000), becomes plain 0.0, even when it was negative.
        if (std::fabs(result) < DBL_MIN) return 0.0;
        if (IsPole(call))
            Record(MathErrorSingularity, FE_DIVBYZERO);
        else
            Record(MathErrorOverflow, FE_OVERFLOW);
    }
    return result;
}

}  // namespace

double CheckedSin(double x) { return Checked([x] { return std::sin(x); }); }
double CheckedCos(double x) { return Checked([x] { return std::cos(x); }); }
double CheckedTan(double x) { return Checked([x] { return std::tan(x); }); }
double CheckedAsin(double x) { return Checked([x] { return std::asin(x); }); }
double CheckedAcos(double x) { return Checked([x] { return std::acos(x); }); }
double CheckedAtan(double x) { return Checked([x] { return std::atan(x); }); }
double CheckedAtan2(double y, double x) { return Checked([y, x] { return std::atan2(y, x); }); }
double CheckedSinh(double x) { return Checked([x] { return std::sinh(x); }); }
double CheckedCosh(double x) { return Checked([x] { return std::cosh(x); }); }
double CheckedTanh(double x) { return Checked([x] { return std::tanh(x); }); }
double CheckedAsinh(double x) { return Checked([x] { return std::asinh(x); }); }
double CheckedAcosh(double x) { return Checked([x] { return std::acosh(x); }); }
double CheckedAtanh(double x) { return Checked([x] { return std::atanh(x); }); }
double CheckedExp(double x) { return Checked([x] { return std::exp(x); }); }
double CheckedLog(double x) { return Checked([x] { return std::log(x); }); }
double CheckedLog10(double x) { return Checked([x] { return std::log10(x); }); }
double CheckedLog1p(double x) { return Checked([x] { return std::log1p(x); }); }
double CheckedSqrt(double x) { return Checked([x] { return std::sqrt(x); }); }
double CheckedPow(double x, double y) { return Checked([x, y] { return std::pow(x, y); }); }
// fabs, trunc and floor have no error to report, so they skip the errno check.
double CheckedFabs(double x) { return std::fabs(x); }
double CheckedTrunc(double x) { return std::trunc(x); }
double CheckedFloor(double x) { return std::floor(x); }
// Can overflow with finite arguments: 1.5e308 and 1.5e308 would give about 2.1e308.
double CheckedHypot(double x, double y) { return Checked([x, y] { return std::hypot(x, y); }); }
