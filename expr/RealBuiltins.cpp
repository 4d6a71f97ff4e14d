/*
 * Computes the built-in functions on plain doubles and keeps no state between calls. Unary and
 * Binary choose the computation by the function's index, and the small helpers hold the cases that
 * need a range check or a floor. A failed check comes back as a Result made by Refuse, carrying an
 * error code instead of a number.
 */
#include "expr/RealBuiltins.h"

#include "expr/BuiltinMath.h"
#include "platform/CheckedMath.h"

#include <cmath>

namespace {

using Result = RealBuiltins::Result;

constexpr double DegreesPerRadian = 180.0 / BuiltinPi;

Result Refuse(int code) { return Result::Refuse(code); }

// The floor joins the curve without a step, as 20 * log10(1e-30) is -600. It keeps 0 away from the
// logarithm, and a NaN fails the comparison and gives -600 too.
Result Decibel(double a) {
    double m = std::fabs(a);
    return m > 1e-30 ? 20.0 * CheckedLog10(m) : -600.0;
}

Result Arcosh(double a) {
    if (a >= 1.0) return CheckedAcosh(a);
    return Refuse(BuiltinValueInvalid);
}

Result Artanh(double a) {
    // Both ends are excluded because the function is infinite there; a NaN fails the test and is
    // refused as well.
    if (a > -1.0 && a < 1.0) return CheckedAtanh(a);
    return Refuse(BuiltinValueInvalid);
}

Result DelayTime(double a, double x) {
    if (x == 0) return Refuse(BuiltinOverflow);
    return -PhaseAngle(a, 0.0) / (2.0 * BuiltinPi * x);
}

// The polar form of a real value is real only for a positive value (angle 0).
Result Polar(double a) {
    if (a > 0) return a;
    return Refuse(BuiltinNotReal);
}

// The value would be purely imaginary, so non-zero arguments are refused too; the zero test comes
// first so that a zero reports the division.
Result CapacitorReactance(double a, double f) {
    if (a == 0 || f == 0) return Refuse(BuiltinDivisionByZero);
    return Refuse(BuiltinNotReal);
}

Result InductorReactance(double a, double f) {
    // The product is tested, not the factors, so 1e-200 and 1e-200, whose product underflows to 0,
    // also give 0.
    if (a * f == 0) return 0.0;
    return Refuse(BuiltinNotReal);
}

Result Divider(double p, double q) {
    double sum = p + q;
    if (sum == 0) return Refuse(BuiltinDivisionByZero);
    return p / sum;
}

}  // namespace

RealBuiltins::Result RealBuiltins::Unary(BuiltinIndex index, Value a, double x) {
    switch (index) {
    case BiIM: return 0.0;
    case BiRE: return a;
    case BiABS:
    case BiCAB: return std::fabs(a);
    case BiDB: return Decibel(a);
    case BiEXP:
    case BiCEX: return CheckedExp(a);
    case BiLN: return CheckedLog(a);
    case BiLOG: return CheckedLog10(a);
    case BiSIN: return CheckedSin(a);
    case BiCOS: return CheckedCos(a);
    case BiTAN: return CheckedTan(a);
    case BiSINH: return CheckedSinh(a);
    case BiCOSH: return CheckedCosh(a);
    case BiTANH: return CheckedTanh(a);
    case BiSQR: return a * a;
    case BiSQT:
    case BiSQRT: return CheckedSqrt(a);
    case BiASIN: return CheckedAsin(a);
    case BiACOS: return CheckedAcos(a);
    case BiATAN: return CheckedAtan(a);
    case BiARSINH: return CheckedAsinh(a);
    case BiARCOSH: return Arcosh(a);
    case BiARTANH: return Artanh(a);
    case BiANG:
    case BiCAN: return PhaseAngle(a, 0.0) * DegreesPerRadian;
    case BiCTI: return DelayTime(a, x);
    case BiPOLRAD:
    case BiPOLDEG: return Polar(a);
    case BiKRTRAD:
    case BiKRTDEG: return a;
    case BiRAD: return a * BuiltinPi / 180.0;
    case BiDEG: return a * 180.0 / BuiltinPi;
    case BiINT: return std::trunc(a);
    case BiODD: return OddSign(a);
    case BiFAC: return Factorial(a);
    case BiSGN: return SignOf(a);
    case BiXC:
    case BiCXC: return CapacitorReactance(a, x);
    case BiXL:
    case BiCXL: return InductorReactance(a, x);
    default: return Refuse(BuiltinUnknownFunction);
    }
}

RealBuiltins::Result RealBuiltins::Binary(BuiltinIndex index, Value arg1, Value arg2) {
    switch (index) {
    case BiCPX: return arg2 == 0 ? Result(arg1) : Refuse(BuiltinNotReal);
    // When the comparison is false the second argument is returned, so MAX(NaN, 1) is 1 but MAX(1,
    // NaN) is NaN.
    case BiMAX: return arg1 > arg2 ? arg1 : arg2;
    case BiMIN: return arg1 < arg2 ? arg1 : arg2;
    case BiCDV: return Divider(arg1, arg2);
    case BiXCF: return CapacitorReactance(arg1, arg2);
    case BiXLF: return InductorReactance(arg1, arg2);
    default: return Refuse(BuiltinUnknownFunction);
    }
}

// 3 and 6 give 18 / 9 = 2; 5 and -5 are refused just as 0 and 0 are.
RealBuiltins::Result RealBuiltins::Parallel(Value p, Value q) {
    double sum = p + q;
    if (sum == 0) return Refuse(BuiltinOverflow);
    return p * q / sum;
}

BuiltinResult<bool> RealBuiltins::Condition(Value arg) { return arg > 0; }
