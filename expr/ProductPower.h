#pragma once
// x^2 and x^3 by multiplication where that gives exactly what pow gives, so that a power can
// skip the library call without changing a bit.
//
// pow(x, 2) is not always x*x: the library's pow is not correctly rounded (its error is a
// little above half an ULP), so where the exact square lies close to halfway between two
// doubles it may return the other one. What it cannot do is return a double farther than
// 0.6 ULP from the exact value. So: compute the exact power as a rounded product plus its
// exact error (Dekker's product, no fused multiply-add needed); when that error is at most 0.4
// ULP of the rounded product, every other double is at least 0.6 ULP from the exact value and
// pow returns the rounded product. Otherwise, or where a product could overflow, underflow or
// lose its exact error, or where the rounded product is a power of two (whose lower neighbour
// is nearer), the caller calls pow.
//
// This needs round to nearest and no contraction into fused multiply-add of this arithmetic.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace product_power {

inline std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The product a*b as high + low exactly (Veltkamp's split, Dekker's product). Exact while no
// part overflows or underflows, which the callers' range ensures.
inline void ExactProduct(double a, double b, double& high, double& low) {
    const double splitter = 134217729.0;  // 2^27 + 1
    high = a * b;
    double ca = splitter * a;
    double aHigh = ca - (ca - a);
    double aLow = a - aHigh;
    double cb = splitter * b;
    double bHigh = cb - (cb - b);
    double bLow = b - bHigh;
    low = ((aHigh * bHigh - high) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
}

// Whether x lies where both powers and their exact errors stay far from overflow and from
// denormal numbers: 2^-250 <= |x| <= 2^250.
inline bool InRange(double x) {
    std::uint64_t exponent = (Bits(x) >> 52) & 0x7FF;
    return exponent >= 1023 - 250 && exponent <= 1023 + 249;
}

// Whether the exact value rounded + error (|error| far below rounded's ULP) is within 0.4 ULP
// of rounded, a double that is not a power of two.
inline bool CloseEnough(double rounded, double error) {
    std::uint64_t bits = Bits(rounded);
    double scale = FromBits(bits & 0x7FF0000000000000ULL);  // 2^exponent: ULP is scale * 2^-52
    bool powerOfTwo = (bits & 0x000FFFFFFFFFFFFFULL) == 0;
    double magnitude = error < 0 ? -error : error;
    return !powerOfTwo && magnitude <= scale * (0.4 * 0x1p-52);
}

// result = x*x; true when that is pow(x, 2).
inline bool Square(double x, double& result) {
    double high, low;
    ExactProduct(x, x, high, low);
    result = high;
    return InRange(x) && CloseEnough(high, low);
}

// result = the double nearest x^3; true when that is pow(x, 3). The exact cube is
// high*x + low*x with x*x = high + low; high*x = cube + cubeLow exactly, while low*x and the
// sum of the two small parts are off by less than 2^-100 of the cube, far inside the margin.
// cube may be a neighbour of the nearest double, which the small parts tell.
inline bool Cube(double x, double& result) {
    double high, low;
    ExactProduct(x, x, high, low);
    double cube, cubeLow;
    ExactProduct(high, x, cube, cubeLow);
    double rest = cubeLow + low * x;  // the exact cube is cube + rest, less than 2^-100 of it off
    std::uint64_t bits = Bits(cube);
    double ulp = FromBits(bits & 0x7FF0000000000000ULL) * 0x1p-52;
    // One ULP up or down where the rest is more than half of one; both stay in cube's binade
    // unless they reach a power of two, which CloseEnough refuses.
    double step = rest > 0.5 * ulp ? ulp : rest < -0.5 * ulp ? -ulp : 0.0;
    double nearest = cube + step;
    result = nearest;
    return InRange(x) && (bits & 0x000FFFFFFFFFFFFFULL) != 0 && CloseEnough(nearest, rest - step);
}

// Writes bases^power (power 2 or 3; the bases step doubles apart) to results where Square or
// Cube vouches for it and lists the other points, in order, in byPow; their number. The
// points listed are left to pow.
std::size_t PowersByProducts(int power, const double* bases, std::size_t step, std::size_t count,
                             double* results, unsigned* byPow);

}  // namespace product_power
