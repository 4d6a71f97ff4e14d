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

// From the lower end upwards: a dash every DashPeriod, the last cut at the end.
void MarkObj::DrawVerticalDashes(Painter& dc, long long from, long long to) const {
    for (long long y = from; y > to; y -= DashPeriod) {
        const long long end = std::max(to, y - DashLength);
        dc.DrawLine(X, static_cast<int>(y), X, static_cast<int>(end));
    }
}

void MarkObj::DrawHorizontalDashes(Painter& dc, long long from, long long to) const {
    for (long long x = from; x < to; x += DashPeriod) {
        const long long end = std::min(to, x + DashLength);
        dc.DrawLine(static_cast<int>(x), Y, static_cast<int>(end), Y);
    }
}

void MarkObj::Draw(Painter& dc, bool force) const {
    if (!Shown && !force) return;
    dc.SetPen({Colour, MarkerWidth, PenStyle::Solid});
    dc.SetLogicalFunction(LogicalFunction::Equiv);
    if (LineX) DrawVerticalDashes(dc, Bottom + 2LL * TextGap, Top);
    if (LineY) DrawHorizontalDashes(dc, Left - 2LL * TextGap, Right);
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
