/*
 * Converts between values and pixels for a rectangle with one set of scales per axis. SetScale
 * derives line widths and gaps from the size factor, and ToUnits re-expresses them for a drawing
 * in other units. SetScales attaches the axes and calls SetRect, which precomputes the factors
 * that the conversions then read. A change to a scale's range therefore needs another SetRect
 * before pixels match it.
 */
#include "diagram/SkalObj.h"

#include "diagram/SaturatingInt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// What a transform reads before any scales are attached: a harmless empty range.
SkalRec& NoScale() {
    static SkalRec none;
    // Reset on each call, because the non-const CurrentX and CurrentY hand out this shared object
    // and a caller may have written to it.
    none = SkalRec{};
    return none;
}

bool IsTooSmallForLog(double v) {
    return !(v > 1e-150);  // NaN counts as too small
}

}  // namespace

// Factor 30 at Scale 0.05 gives 1.5, truncated to 1 and raised to a minimum of 2.
int SkalObj::Distance(double factor, int minimum) const {
    return std::max(minimum, SaturateToInt(factor * Scale));
}

void SkalObj::SetScale(double scale) {
    Scale = scale;
    PixelsPerUnit = 1.0;
    FontScale = static_cast<float>(13.0 * scale);
    LineWidth = Distance(30, 2);
    FrameWidth = LineWidth;
    TextGap = Distance(100, 2);
    DashLength = Distance(150, 2);
    DashPeriod = Distance(250, 6);
    MarkerWidth = Distance(38, 2);
    ThinWidth = Distance(15, 1);
}

// At 2 pixels per unit, 3 pixels become 2 units (1.5 rounded up) and 4 pixels stay exactly 2.
int SkalObj::InUnits(int pixels, double pixelsPerUnit) {
    // (A hair below the quotient, so that an exact multiple is not raised by a rounding error.)
    return SaturateToInt(std::ceil(pixels / pixelsPerUnit - 1e-9));
}

void SkalObj::ToUnits(double pixelsPerUnit) {
    Scale /= pixelsPerUnit;
    PixelsPerUnit = pixelsPerUnit;
    for (int* d : {&LineWidth, &FrameWidth, &TextGap, &DashLength, &DashPeriod, &MarkerWidth, &ThinWidth})
        *d = InUnits(*d, pixelsPerUnit);
}

void SkalObj::SetScales(int left, int right, int top, int bottom, AxisRec& xScales,
                        AxisRec& yScales) {
    XScales = &xScales;
    YScales = &yScales;
    SetRect(left, right, top, bottom);
}

void SkalObj::ComputeFactors(AxisRec& axis, double pixels) {
    // The axis's own index is the loop counter. It leaves the loop one past the last scale, so it
    // is set back below; a caller that needs another current scale must select it again.
    for (axis.Current = 0; axis.Current < AxisRec::ScaleCount; ++axis.Current) {
        SkalRec& s = axis.Skal[axis.Current];
        if (s.IsLogarithmic()) {
            // Log(v) * Factor - LogOffset is 0 at Min and the full pixel length at Max: for 1 to
            // 100 over 200 pixels, the value 10 lands at 100.
            s.Factor = pixels / (std::log(s.Max) - std::log(s.Min));
            s.LogOffset = std::log(s.Min) * s.Factor;
            if (std::fabs(s.LogOffset) < 1e-30) s.LogOffset = 0.0;
        } else {
            s.Factor = pixels / (s.Max - s.Min);
        }
    }
    axis.Current = AxisRec::ScaleCount - 1;
}

void SkalObj::SetRect(int left, int right, int top, int bottom) {
    // Rectangles from outside are kept where int arithmetic on them cannot overflow.
    Left = ClampPixel(left);
    Right = ClampPixel(right);
    Top = ClampPixel(top);
    Bottom = ClampPixel(bottom);
    // Before SetScales the pointers are null and only the rectangle is stored.
    if (XScales) ComputeFactors(*XScales, static_cast<double>(Right) - Left);
    if (YScales) ComputeFactors(*YScales, static_cast<double>(Bottom) - Top);
}

const SkalRec& SkalObj::CurrentX() const { return XScales ? XScales->CurrentScale() : NoScale(); }
const SkalRec& SkalObj::CurrentY() const { return YScales ? YScales->CurrentScale() : NoScale(); }
SkalRec& SkalObj::CurrentX() { return XScales ? XScales->CurrentScale() : NoScale(); }
SkalRec& SkalObj::CurrentY() { return YScales ? YScales->CurrentScale() : NoScale(); }

// Values more than three spans outside the range go to a fixed place three plot sizes beyond
// the edge, so that far-away points still draw as steep lines without huge coordinates.
int SkalObj::XToPixel(double v, const SkalRec& s) const {
    if (s.IsLogarithmic()) {
        if (IsTooSmallForLog(v)) return Left - 10;
        return Left + SaturateToInt(std::log(v) * s.Factor - s.LogOffset + 0.5);
    }
    const double span = s.Max - s.Min;
    const double width = static_cast<double>(Right) - Left;
    // For 0 to 10 over columns 0 to 200, values above 40 all go to column 800, where 40 itself
    // lands, so the curve does not jump there. NaN goes to the same place.
    if (std::isnan(v) || v > s.Max + 3 * span) return SaturateToInt(Right + 3 * width);
    if (v < s.Min - 3 * span) return SaturateToInt(Left - 3 * width);
    // Adding 0.5 before the truncation rounds to the nearest column: an offset of 50.6 gives 51.
    return Left + SaturateToInt((v - s.Min) * s.Factor + 0.5);
}

// Rows grow downward while values grow upward, so offsets are subtracted from Bottom and the far
// places swap sides.
int SkalObj::YToPixel(double v, const SkalRec& s) const {
    if (s.IsLogarithmic()) {
        if (IsTooSmallForLog(v)) return Bottom + 10;
        return Bottom - SaturateToInt(std::log(v) * s.Factor - s.LogOffset + 0.5);
    }
    const double span = s.Max - s.Min;
    const double height = static_cast<double>(Bottom) - Top;
    if (std::isnan(v) || v > s.Max + 3 * span) return SaturateToInt(Top - 3 * height);
    if (v < s.Min - 3 * span) return SaturateToInt(Bottom + 3 * height);
    return Bottom - SaturateToInt((v - s.Min) * s.Factor + 0.5);
}

double SkalObj::PixelToX(int column) const {
    const SkalRec& s = CurrentX();
    const double d = static_cast<double>(column) - Left;
    // Inverts the logarithmic map: for 1 to 100 over 200 pixels, 100 columns from Left give 10
    // again.
    if (s.IsLogarithmic()) return std::exp((d + s.LogOffset) / s.Factor);
    return d / s.Factor + s.Min;
}

double SkalObj::PixelToY(int row) const {
    const SkalRec& s = CurrentY();
    const double d = static_cast<double>(Bottom) - row;
    if (s.IsLogarithmic()) return std::exp((d + s.LogOffset) / s.Factor);
    return d / s.Factor + s.Min;
}
