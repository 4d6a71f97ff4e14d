#include "expr/FractionRec.h"

#include <cmath>

namespace {

bool IsInteger(double x) { return std::isfinite(x) && std::trunc(x) == x; }

// Euclid on integer-valued doubles; fmod is exact, so this holds beyond 2^53 as well.
double GreatestCommonDivisor(double a, double b) {
    a = std::fabs(a);
    b = std::fabs(b);
    while (b != 0.0) {
        double r = std::fmod(a, b);
        a = b;
        b = r;
    }
    return a;
}

}  // namespace

void ReduceFraction(FractionRec& fraction) {
    double& n = fraction.Numerator;
    double& d = fraction.Denominator;
    // The largest common divisor q >= 2 of both, searched as the smallest d' with n = d'q;
    // a denominator of 0 is a multiple of anything, so n then becomes its sign.
    if (IsInteger(n) && IsInteger(d) && std::fabs(n) >= 2.0) {
        double q = GreatestCommonDivisor(n, d);
        if (q >= 2.0) {
            n /= q;
            d /= q;
        }
    }
    if (n == 0.0 || d == 0.0) d = 1.0;
}
