/*
 * Turns pixel movements into stored plot data. ZoomPlotToRect converts a drawn rectangle into new
 * scale limits on copies and commits them after the validity tests; the other functions turn pixel
 * distances into legend and label positions relative to the window or plot, or find the shift that
 * brings a box into view. Stored positions saturate at the int32_t range instead of wrapping.
 */
#include "diagram/DiagramMoves.h"

#include "diagram/SaturatingInt.h"
#include "diagram/SkalObj.h"
#include "document/PlotScales.h"
#include "platform/FpGuard.h"

#include <cmath>
#include <limits>

void CopyScaleRec(SkalRec& destination, const SkalRec& source) {
    destination.Options = source.Options;
    SetFixedText(destination.Unit, source.Unit.c_str());
    destination.Min = source.Min;
    destination.Max = source.Max;
    destination.LabelWidth = source.LabelWidth;
    destination.LabelHeight = source.LabelHeight;
    destination.Factor = source.Factor;
    destination.LogOffset = source.LogOffset;
}

bool IsScaleActive(const AxisRec& axis, int index) {
    return index == 0 || (axis.Skal[index].Options & SkalRec::Shown) != 0;
}

bool ZoomPlotToRect(PlotRec& plot, SkalObj& diagram, PaintPoint start, PaintPoint end,
                    bool& fault) {
    SkalRec x[AxisRec::ScaleCount];
    SkalRec y[AxisRec::ScaleCount];
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        CopyScaleRec(x[i], plot.XAxis.Skal[i]);
        CopyScaleRec(y[i], plot.YAxis.Skal[i]);
    }
    fault = false;
    {
        FpeGuard guard;
        plot.XAxis.Current = 0;
        // Which corner gives the larger value depends on the drag direction; OrderScaleLimits is
        // applied below, before the ranges are tested.
        x[0].Min = diagram.PixelToX(end.x);
        x[0].Max = diagram.PixelToX(start.x);
        fault = FpeFaultPending();
        for (int i = 0; i < AxisRec::ScaleCount && !fault; ++i) {
            // PixelToY converts through the axis's current scale, so the index is set before each
            // conversion.
            plot.YAxis.Current = i;
            if (!IsScaleActive(plot.YAxis, i)) continue;
            y[i].Min = diagram.PixelToY(end.y);
            y[i].Max = diagram.PixelToY(start.y);
            fault = FpeFaultPending();
        }
    }
    // A fault can end the loop early; the index lands on the last scale either way.
    plot.YAxis.Current = AxisRec::ScaleCount - 1;
    OrderScaleLimits(plot, x[0]);
    for (SkalRec& s : y) OrderScaleLimits(plot, s);
    bool valid = IsValidScaleRange(plot, x[0]);
    for (int i = 0; i < AxisRec::ScaleCount && valid; ++i)
        if (IsScaleActive(plot.YAxis, i)) valid = IsValidScaleRange(plot, y[i]);
    if (!valid) return false;
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        CopyScaleRec(plot.XAxis.Skal[i], x[i]);
        CopyScaleRec(plot.YAxis.Skal[i], y[i]);
    }
    return true;
}

namespace {

int32_t Clamp32(long long v) {
    constexpr long long lo = std::numeric_limits<int32_t>::min();
    constexpr long long hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

int32_t AddChange(int32_t offset, double change) {
    if (!std::isfinite(change)) return offset;
    return Clamp32(static_cast<long long>(offset) + SaturateToInt(change));
}

}  // namespace

void MoveLegendPosition(int32_t& legX, int32_t& legY, PaintPoint delta, PaintSize client,
                        bool secondDiagram) {
    if (client.width > 0) {
        // At a width of 1000, 50 pixels to the left change legX by -500; a move that would make it
        // positive stops at 0.
        const long long x = legX + static_cast<long long>(delta.x) * 10000 / client.width;
        legX = x > 0 ? 0 : Clamp32(x);
    }
    if (client.height > 0) {
        const long long k = secondDiagram ? 14140 : 7070;
        legY = Clamp32(legY + k * delta.y / client.height);
    }
}

int32_t MovedLabelOffset(int32_t offset, int pixels, int extent) {
    if (extent <= 0) return offset;
    // One pixel in an extent of 300 is 3.33 thousandths: truncated to 3 here, but rounded to 4 by
    // ShiftedLabelOffset, because 3 would give back 0.9 pixel and 4 gives 1.2.
    return AddChange(offset, std::trunc(static_cast<double>(pixels) / extent * 1000));
}

int32_t ShiftedLabelOffset(int32_t offset, int pixels, int extent) {
    if (extent <= 0) return offset;
    const double change = static_cast<double>(pixels) / extent * 1000;
    return AddChange(offset, change < 0 ? std::floor(change) : std::ceil(change));
}

PaintPoint ShiftInside(int x, int y, int w, int h, int left, int right, int top, int bottom) {
    auto shift = [](long long pos, long long size, long long low, long long high) {
        long long d = pos < low ? low - pos : 0;
        // Tested last so that it wins for a box too large: at -10 with size 120 in an area of 0 to
        // 100 the shift is -10, and the box ends at 100.
        if (high < pos + size) d = high - pos - size;
        return SaturateToInt(static_cast<double>(d));
    };
    return {shift(x, w, left, right), shift(y, h, top, bottom)};
}
