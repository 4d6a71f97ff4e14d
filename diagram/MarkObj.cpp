#include "diagram/MarkObj.h"

#include <algorithm>

void MarkObj::Init(int left, int right, int top, int bottom, AxisRec& xScales,
                   AxisRec& yScales, uint32_t colour) {
    SetScales(left, right, top, bottom, xScales, yScales);
    Colour = colour;
    LineX = false;
    LineY = false;
    Shown = true;
}

void MarkObj::SetRect(int left, int right, int top, int bottom) {
    SkalObj::SetRect(left, right, top, bottom);
    LineX = false;
    LineY = false;
}

namespace {

// No window shows a pixel beyond the 16-bit coordinates of the display; dashes are drawn only
// there, so that a rectangle made absurd by a zoom or a damaged file costs no more than a
// window-high line.
constexpr long long FirstShown = -32768;
constexpr long long LastShown = 32767;

}  // namespace

// From the lower end upwards: a dash every DashPeriod, the last cut at the end.
void MarkObj::DrawVerticalDashes(Painter& dc, long long from, long long to) const {
    if (DashPeriod <= 0 || X < FirstShown || X > LastShown) return;
    // Whole periods below the shown rows are stepped over, so the dashes keep their places.
    long long y = from;
    if (y - DashLength > LastShown)
        y -= (y - DashLength - LastShown + DashPeriod - 1) / DashPeriod * DashPeriod;
    to = std::max(to, FirstShown);
    for (; y > to; y -= DashPeriod) {
        const long long end = std::max(to, y - DashLength);
        dc.DrawLine(X, static_cast<int>(std::min(y, LastShown)), X, static_cast<int>(end));
    }
}

void MarkObj::DrawHorizontalDashes(Painter& dc, long long from, long long to) const {
    if (DashPeriod <= 0 || Y < FirstShown || Y > LastShown) return;
    long long x = from;
    if (x + DashLength < FirstShown)
        x += (FirstShown - x - DashLength + DashPeriod - 1) / DashPeriod * DashPeriod;
    to = std::min(to, LastShown);
    for (; x < to; x += DashPeriod) {
        const long long end = std::min(to, x + DashLength);
        dc.DrawLine(static_cast<int>(std::max(x, FirstShown)), Y, static_cast<int>(end), Y);
    }
}

void MarkObj::Draw(Painter& dc, bool force) const {
    if (!Shown && !force) return;
    dc.SetPen({Colour, MarkerWidth, PenStyle::Solid});
    dc.SetLogicalFunction(LogicalFunction::Equiv);
    // The lines stay inside the plot area: beyond it they would run into the tick labels.
    if (LineX) DrawVerticalDashes(dc, Bottom, Top);
    if (LineY) DrawHorizontalDashes(dc, Left, Right);
    dc.SetLogicalFunction(LogicalFunction::Copy);
    dc.SetNullPen();
}

void MarkObj::SetShown(bool shown, Painter& dc) {
    if (shown == Shown) return;
    Draw(dc, true);
    Shown = shown;
}

void MarkObj::MoveTo(int x, int y, Painter& dc) {
    Draw(dc, false);
    X = x;
    Y = y;
    LineX = Left <= x && x <= Right;
    LineY = Top <= y && y <= Bottom;
    Draw(dc, false);
}

void MarkObj::Hide(Painter& dc) {
    Draw(dc, false);
    LineX = false;
    LineY = false;
}
