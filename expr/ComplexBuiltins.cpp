/*
 * Evaluates the built-in functions on complex numbers. Unary and Binary choose a helper by table
 * index, after Unary has split its argument into a real part a and an imaginary part b. Most
 * helpers treat b == 0 apart, so that real arguments give the results of the real functions. A
 * helper that can reject its arguments returns a Result carrying an error code, the others a plain
 * Value that converts to an accepted one. Errors inside the checked math calls are not turned into
 * refusals here.
 */
#include "expr/ComplexBuiltins.h"

#include "expr/BuiltinMath.h"
#include "platform/CheckedMath.h"

#include <cmath>

namespace {

using Value = ComplexBuiltins::Value;
using Result = ComplexBuiltins::Result;

constexpr double Log10OfE = 0.43429448190325182765;
constexpr double DegreesPerRadian = 180.0 / BuiltinPi;

Result Refuse(int code) { return Result::Refuse(code); }

Value Real(double p) { return Value(p, 0.0); }

// Natural logarithm of the magnitude: near 1 through log1p, which keeps the digits that
// ln(hypot) loses there; elsewhere from the larger part, so that no square overflows.
double LogMagnitude(double a, double b) {
    // Zero also leaves here, so big is above 0 in the division below.
    if (b == 0) return CheckedLog(std::fabs(a));
    double big = std::fmax(std::fabs(a), std::fabs(b));
    double small = std::fmin(std::fabs(a), std::fabs(b));
    if (big < 2.0 && big > 0.5) {
        double m = CheckedHypot(a, b);
        // Since (a - 1)(a + 1) + b² is m² - 1, this is ln m. For a = 1 and b = 1e-9 it gives
        // 5e-19, where hypot would round to 1 and its logarithm to 0.
        if (m > 0.5 && m < 2.0) return 0.5 * CheckedLog1p((a - 1.0) * (a + 1.0) + b * b);
    }
    double ratio = small / big;
    return CheckedLog(big) + 0.5 * CheckedLog1p(ratio * ratio);
}

Value Logarithm(double a, double b) {
    return Value(LogMagnitude(a, b), CheckedAtan2(b, a));
}

Value Log10(double a, double b) {
    // A negative real number keeps the angle pi, scaled to base 10: -100 gives 2 + 1.364i.
    if (b == 0) return Value(CheckedLog10(std::fabs(a)), a < 0 ? Log10OfE * BuiltinPi : 0.0);
    return Value(Log10OfE * LogMagnitude(a, b), Log10OfE * CheckedAtan2(b, a));
}

Value Exp(double a, double b) {
    double e = CheckedExp(a);
    if (b == 0) return Real(e);
    return Value(e * CheckedCos(b), e * CheckedSin(b));
}

Value Sin(double a, double b) {
    if (b == 0) return Real(CheckedSin(a));
    return Value(CheckedSin(a) * CheckedCosh(b), CheckedCos(a) * CheckedSinh(b));
}

Value Cos(double a, double b) {
    if (b == 0) return Real(CheckedCos(a));
    return Value(CheckedCos(a) * CheckedCosh(b), -CheckedSin(a) * CheckedSinh(b));
}

Value Sinh(double a, double b) {
    if (b == 0) return Real(CheckedSinh(a));
    return Value(CheckedSinh(a) * CheckedCos(b), CheckedCosh(a) * CheckedSin(b));
}

Value Cosh(double a, double b) {
    if (b == 0) return Real(CheckedCosh(a));
    return Value(CheckedCosh(a) * CheckedCos(b), CheckedSinh(a) * CheckedSin(b));
}

// tanh(u + iv) as sinh(u)cosh(u) / d + i sin(v)cos(v) / d with d = sinh²u + cos²v, which has
// no cancellation and no overflow below |u| = 20; beyond, tanh u is ±1 to the last digit.
Value Tanh(double u, double v) {
    double sv = CheckedSin(v);
    double cv = CheckedCos(v);
    if (std::fabs(u) > 20.0) {
        // For large |u|, d is close to exp(2|u|) / 4, which turns the division into this product
        // and avoids squaring a huge sinh.
        return Value(std::copysign(1.0, u), 4.0 * sv * cv * CheckedExp(-2.0 * std::fabs(u)));
    }
    double su = CheckedSinh(u);
    double cu = CheckedCosh(u);
    double d = su * su + cv * cv;
    return Value(su * cu / d, sv * cv / d);
}

// tan z = -i tanh(iz).
Value Tan(double a, double b) {
    if (b == 0) return Real(CheckedTan(a));
    // The argument is iz = i(a + ib) = -b + ia; multiplying the result by -i then swaps its parts
    // and negates the new imaginary one.
    Value t = Tanh(-b, a);
    return Value(t.imag(), -t.real());
}

// The factored real part avoids subtracting two squares: for a = b = 1e200 it is 0, where a² - b²
// would be infinity minus infinity.
Value Square(double a, double b) { return Value((a - b) * (a + b), 2.0 * a * b); }

// The principal root from t = sqrt((|a| + m) / 2), which is exact on both axes.
Value SquareRoot(double a, double b) {
    // Without this, t would be 0 and the divisions below 0 / 0.
    if (a == 0 && b == 0) return Value(0.0, 0.0);
    // Halving before hypot keeps the sum finite near the top of the range; below it, halving
    // afterwards keeps the digits of subnormal parts.
    double half = std::fmax(std::fabs(a), std::fabs(b)) > 1e300 ? CheckedHypot(0.5 * a, 0.5 * b)
                                                                : 0.5 * CheckedHypot(a, b);
    // For 3 + 4i, half is 2.5 and t = sqrt(1.5 + 2.5) = 2, giving 2 + i. For -3 + 4i the same t
    // becomes the imaginary part, giving 1 + 2i.
    double t = CheckedSqrt(0.5 * std::fabs(a) + half);
    if (a >= 0) return Value(t, b / (2.0 * t));
    return Value(std::fabs(b) / (2.0 * t), std::copysign(t, b));
}

// The inverse functions give real results for real arguments; of the others they take only
// purely imaginary ones.
Result Asin(double a, double b) {
    if (b == 0) return Real(CheckedAsin(a));
    if (a != 0) return Refuse(BuiltinValueInvalid);
    return Value(0.0, CheckedAsinh(b));
}

Result Acos(double a, double b) {
    if (b == 0) return Real(CheckedAcos(a));
    if (a != 0) return Refuse(BuiltinValueInvalid);
    return Value(BuiltinPi / 2, -CheckedAsinh(b));
}

Result Atan(double a, double b) {
    if (b == 0) return Real(CheckedAtan(a));
    // Truncation is nonzero from |b| = 1 on, so only |b| < 1 reaches atanh, which is infinite at
    // 1.
    if (a != 0 || std::trunc(b) != 0) return Refuse(BuiltinValueInvalid);
    return Value(0.0, CheckedAtanh(b));
}

Result Arsinh(double a, double b) {
    if (b == 0) return Real(CheckedAsinh(a));
    if (a != 0 || std::fabs(b) > 1.0) return Refuse(BuiltinValueInvalid);
    return Value(0.0, CheckedAsin(b));
}

Result Arcosh(double a, double b) {
    if (b == 0) {
        if (a >= 1.0) return Real(CheckedAcosh(a));
        return Refuse(BuiltinValueInvalid);
    }
    if (a != 0) return Refuse(BuiltinValueInvalid);
    // cosh(u ± i pi/2) is ±i sinh u, so the sign of b moves into the angle and the real part stays
    // positive.
    return Value(CheckedAsinh(std::fabs(b)), std::copysign(BuiltinPi / 2, b));
}

Result Artanh(double a, double b) {
    if (b == 0) {
        if (a > -1.0 && a < 1.0) return Real(CheckedAtanh(a));
        return Refuse(BuiltinValueInvalid);
    }
    if (a != 0) return Refuse(BuiltinValueInvalid);
    return Value(0.0, CheckedAtan(b));
}

Result DelayTime(double a, double b, double x) {
    if (x == 0) return Refuse(BuiltinOverflow);
    // Phase over angular frequency: an angle of -pi/2 at x = 50 gives 0.25 / 50 = 0.005.
    return Real(-PhaseAngle(a, b) / (2.0 * BuiltinPi * x));
}

Value Polar(double a, double b, double angleUnit) {
    return Value(CheckedHypot(a, b), PolarAngle(a, b) * angleUnit);
}

Value Cartesian(double a, double angle) {
    return Value(a * CheckedCos(angle), a * CheckedSin(angle));
}

Value Decibel(double a, double b) {
    double m = CheckedHypot(a, b);
    // The floor joins the curve without a step, as 20 * log10(1e-30) is -600, and keeps zero away
    // from the logarithm.
    return Real(m > 1e-30 ? 20.0 * CheckedLog10(m) : -600.0);
}

// Lifts a function of real numbers to complex arguments: an imaginary part is refused, and the
// function's own error code is passed on unchanged.
Result RealOnly(double b, BuiltinResult<double> (*function)(double), double a) {
    if (b != 0) return Refuse(BuiltinValueInvalid);
    BuiltinResult<double> r = function(a);
    if (r.Refused()) return Refuse(r.Error);
    return Real(r.Value);
}

Result Sign(double a, double b) {
    if (b != 0) return Refuse(BuiltinValueInvalid);
    return Real(SignOf(a));
}

// Reactance of a capacitor C = a at frequency f.
Result CapacitorReactance(double a, double b, double f) {
    if (b != 0) return Refuse(BuiltinValueInvalid);
    if (a == 0 || f == 0) return Refuse(BuiltinDivisionByZero);
    // This is 1 / (i 2 pi f C): 1e-6 at 1000 gives about -159.2i.
    return Value(0.0, -1.0 / (2.0 * BuiltinPi * f * a));
}

// Reactance of an inductor L = a at frequency f.
Result InductorReactance(double a, double b, double f) {
    if (b != 0) return Refuse(BuiltinValueInvalid);
    return Value(0.0, 2.0 * BuiltinPi * f * a);
}

Value PartMax(Value p, Value q) {
    // The parts are compared separately, so the result may equal neither argument: 1 + 5i and 3 +
    // 2i give 3 + 5i.
    return Value(p.real() > q.real() ? p.real() : q.real(), p.imag() > q.imag() ? p.imag() : q.imag());
}

Value PartMin(Value p, Value q) {
    return Value(p.real() < q.real() ? p.real() : q.real(), p.imag() < q.imag() ? p.imag() : q.imag());
}

Result Divider(Value p, Value q) {
    Value sum = p + q;
    if (sum == Value(0.0, 0.0)) return Refuse(BuiltinDivisionByZero);
    return p / sum;
}

}  // namespace

ComplexBuiltins::Result ComplexBuiltins::Unary(BuiltinIndex index, Value arg, double x) {
    // Adding +0 turns -0 into +0: the branch choices never see the sign of a zero.
    double a = arg.real() + 0.0;
    double b = arg.imag() + 0.0;
    switch (index) {
    case BiIM: return Real(b);
    case BiRE: return Real(a);
    case BiABS:
    case BiCAB: return Real(CheckedHypot(a, b));
    case BiDB: return Decibel(a, b);
    case BiEXP:
    case BiCEX: return Exp(a, b);
    case BiLN: return Logarithm(a, b);
    case BiLOG: return Log10(a, b);
    case BiSIN: return Sin(a, b);
    case BiCOS: return Cos(a, b);
    case BiTAN: return Tan(a, b);
    case BiSINH: return Sinh(a, b);
    case BiCOSH: return Cosh(a, b);
    // Tanh has no real shortcut of its own, so the test stands here; Tan calls it only with b
    // nonzero.
    case BiTANH: return b == 0 ? Real(CheckedTanh(a)) : Tanh(a, b);
    case BiSQR: return Square(a, b);
    case BiSQT:
    case BiSQRT: return SquareRoot(a, b);
    case BiASIN: return Asin(a, b);
    case BiACOS: return Acos(a, b);
    case BiATAN: return Atan(a, b);
    case BiARSINH: return Arsinh(a, b);
    case BiARCOSH: return Arcosh(a, b);
    case BiARTANH: return Artanh(a, b);
    case BiANG:
    case BiCAN: return Real(PhaseAngle(a, b) * DegreesPerRadian);
    // A case that uses x must also be listed in BuiltinReadsX, or its entry would not count as
    // varying from point to point.
    case BiCTI: return DelayTime(a, b, x);
    case BiPOLRAD: return Polar(a, b, 1.0);
    case BiPOLDEG: return Polar(a, b, DegreesPerRadian);
    case BiKRTRAD: return Cartesian(a, b);
    case BiKRTDEG: return Cartesian(a, b * BuiltinPi / 180.0);
    case BiRAD: return Real(a * BuiltinPi / 180.0);
    case BiDEG: return Real(a * 180.0 / BuiltinPi);
    case BiINT: return Value(std::trunc(a), std::trunc(b));
    case BiODD: return RealOnly(b, OddSign, a);
    case BiFAC: return RealOnly(b, Factorial, a);
    case BiSGN: return Sign(a, b);
    case BiXC:
    case BiCXC: return CapacitorReactance(a, b, x);
    case BiXL:
    case BiCXL: return InductorReactance(a, b, x);
    default: return Refuse(BuiltinUnknownFunction);
    }
}

ComplexBuiltins::Result ComplexBuiltins::Binary(BuiltinIndex index, Value arg1, Value arg2) {
    switch (index) {
    // Only the real parts are used; imaginary parts of either argument are dropped without a
    // refusal.
    case BiCPX: return Value(arg1.real(), arg2.real());
    case BiMAX: return PartMax(arg1, arg2);
    case BiMIN: return PartMin(arg1, arg2);
    case BiCDV: return Divider(arg1, arg2);
    case BiXCF: return CapacitorReactance(arg1.real(), arg1.imag(), arg2.real());
    case BiXLF: return InductorReactance(arg1.real(), arg1.imag(), arg2.real());
    default: return Refuse(BuiltinUnknownFunction);
    }
}

ComplexBuiltins::Result ComplexBuiltins::Parallel(Value p, Value q) {
    Value sum = p + q;
    // A zero sum is refused with 101 here, while Divider answers the same case with 103.
    if (sum == Value(0.0, 0.0)) return Refuse(BuiltinOverflow);
    return p * q / sum;
}

BuiltinResult<bool> ComplexBuiltins::Condition(Value arg) {
    if (arg.imag() != 0) return BuiltinResult<bool>::Refuse(BuiltinValueInvalid);
    // Only values above zero count as true; zero, negative numbers and NaN select the other
    // branch.
    return arg.real() > 0;
}
