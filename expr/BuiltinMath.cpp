#include "expr/BuiltinMath.h"

#include "platform/CheckedMath.h"

#include <cmath>

double PhaseAngle(double a, double b) {
    if (std::fabs(b) > 1000.0 * std::fabs(a)) return b > 0 ? BuiltinPi / 2 : -BuiltinPi / 2;
    if (std::fabs(a) < 1e-30 && std::fabs(b) < 1e-30) return 0.0;
    // b = 0 counts as below the axis, so the negative real axis gives -pi, not pi.
    if (b == 0 && a < 0) return -BuiltinPi;
    return CheckedAtan2(b, a);
}

double PolarAngle(double a, double b) {
    if (a == 0) return b >= 0 ? BuiltinPi / 2 : -BuiltinPi / 2;
    if (b == 0 && a < 0) return -BuiltinPi;
    return CheckedAtan2(b, a);
}

// The test never converts: an optimiser may hoist a conversion above the range check, and
// the conversion of an out-of-range value raises the invalid-operation flag.
bool IsWholeNumber(double v) {
    if (!std::isfinite(v) || v < -2147483648.0 || v >= 2147483648.0) return false;
    return v == std::trunc(v);
}

BuiltinResult<double> OddSign(double a) {
    if (!IsWholeNumber(a)) return BuiltinResult<double>::Refuse(BuiltinValueInvalid);
    return std::fmod(a, 2.0) != 0 ? -1.0 : 1.0;
}

BuiltinResult<double> Factorial(double a) {
    if (!IsWholeNumber(a) || a < 0) return BuiltinResult<double>::Refuse(BuiltinValueInvalid);
    if (a >= 171) return BuiltinResult<double>::Refuse(BuiltinOverflow);
    double product = 1.0;
    for (double k = 2; k <= a; ++k) product *= k;
    return product;
}

double SignOf(double a) {
    if (a > 0) return 1.0;
    if (a < 0) return -1.0;
    return 0.0;
}

bool BuiltinReadsX(BuiltinIndex index) {
    switch (index) {
    case BiXC:
    case BiXL:
    case BiCXC:
    case BiCXL:
    case BiCTI:
        return true;
    default:
        return false;
    }
}
