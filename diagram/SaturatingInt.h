#pragma once
// The one way the diagram turns a computed double into a pixel. C++ leaves the conversion of
// an out-of-range double undefined, and user ranges, logarithms and divisions by tiny spans
// produce such values; this truncates toward zero like a cast, maps NaN to 0 and saturates at
// +-PixelLimit. The limit lies far beyond any device yet leaves room for sums of a few
// saturated values in int without overflow.

#include <cmath>

constexpr int PixelLimit = 1 << 28;

inline int SaturateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= PixelLimit) return PixelLimit;
    if (value <= -PixelLimit) return -PixelLimit;
    return static_cast<int>(value);
}

// An int coordinate from outside kept within the same bounds.
inline int ClampPixel(int value) {
    return value > PixelLimit ? PixelLimit : value < -PixelLimit ? -PixelLimit : value;
}
