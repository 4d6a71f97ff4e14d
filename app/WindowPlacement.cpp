/*
 * Converts window rectangles and scroll offsets between 1/96 inch and pixels, with x and width
 * scaled by the horizontal resolution and y and height by the vertical one.
 */
#include "app/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace WindowPlacement {

namespace {

// Clamped: a stored place read from a file may be anything.
int32_t Scale(double value, double factor)
{
    // Halves round away from zero: 3 units at 144 pixels per inch give 4.5, so 5 pixels, and 5
    // pixels give 3.33, so 3 units again.
    const double scaled = std::round(value * factor);
    const double low = std::numeric_limits<int32_t>::min();
    const double high = std::numeric_limits<int32_t>::max();
    // Clamping comes before the cast because converting a double outside the int32_t range is
    // undefined.
    return static_cast<int32_t>(std::clamp(scaled, low, high));
}

// A resolution of zero or less counts as 96, which makes the factor 1 and keeps ToUnits from
// dividing by zero.
int Valid(int pixelsPerInch)
{
    return pixelsPerInch > 0 ? pixelsPerInch : 96;
}

}  // namespace

int32_t ToPixels(int32_t units, int pixelsPerInch)
{
    return Scale(units, Valid(pixelsPerInch) / 96.0);
}

int32_t ToUnits(int32_t pixels, int pixelsPerInch)
{
    return Scale(pixels, 96.0 / Valid(pixelsPerInch));
}

PlaceRect ToScreen(const PlaceRect& stored, int32_t scrollPosY, bool addScrollOffset,
                   PixelDensity resolution)
{
    // Added as double, since two large int32_t values could overflow, and rounded once after the
    // sum: 1 + 1 units at 144 give 3 pixels, whereas rounding each part would give 4.
    const double y = static_cast<double>(stored.y) + (addScrollOffset ? scrollPosY : 0);
    return {ToPixels(stored.x, resolution.x), Scale(y, Valid(resolution.y) / 96.0),
            ToPixels(stored.width, resolution.x), ToPixels(stored.height, resolution.y)};
}

PlaceRect ToStored(const PlaceRect& onScreen, PixelDensity resolution)
{
    return {ToUnits(onScreen.x, resolution.x), ToUnits(onScreen.y, resolution.y),
            ToUnits(onScreen.width, resolution.x), ToUnits(onScreen.height, resolution.y)};
}

int32_t StoredScrollPosY(int32_t lineTopPixels, PixelDensity resolution)
{
    return ToUnits(lineTopPixels, resolution.y);
}

}  // namespace WindowPlacement
