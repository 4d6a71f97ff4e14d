// The polyline of DiagObj: graphs drawn point by point, clipped to the plot area.

#include "diagram/ClipSegmentEnd.h"
#include "diagram/DiagObj.h"
#include "diagram/SaturatingInt.h"

namespace {

PaintPoint Pixel(double x, double y) {
    return {SaturateToInt(x), SaturateToInt(y)};
}

}  // namespace

void DiagObj::FreePoints() {
    Points.reset();
}

void DiagObj::BeginLine(double x, double y, bool spline) {
    PrevX = XToPixel(x);
    PrevY = YToPixel(y);
    PrevInside = false;  // also for a point inside: the first LineTo enters there
    run_.clear();
    FreePoints();
    Spline = spline;
    if (spline) Points = std::make_unique<std::vector<PaintPoint>>();
}

void DiagObj::AppendSplinePoint(double x, double y) {
    if (!Points) Points = std::make_unique<std::vector<PaintPoint>>();
    const PaintPoint p = Pixel(x, y);
    // An entering point follows its own border crossing; a repeated pixel bends nothing.
    if (Points->empty() || Points->back() != p) Points->push_back(p);
}

// Consecutive segments of one inside run join into one painter call; a segment that ends on
// the pixel where it starts adds nothing.
void DiagObj::AddSegment(Painter& dc, double x1, double y1, double x2, double y2) {
    const PaintPoint from = Pixel(x1, y1);
    const PaintPoint to = Pixel(x2, y2);
    if (run_.empty() || run_.back() != from) {
        FlushRun(dc);
        run_.push_back(from);
    }
    if (run_.back() != to) run_.push_back(to);
}

void DiagObj::FlushRun(Painter& dc) {
    if (run_.size() >= 2) dc.DrawLines(run_);
    run_.clear();
}

void DiagObj::LineTo(Painter& dc, double x, double y) {
    const double px = XToPixel(x);
    const double py = YToPixel(y);
    if (PrevInside && px == PrevX && py == PrevY) return;
    const bool inside = Left <= px && px <= Right && Top <= py && py <= Bottom;
    if (Spline && inside && !PrevInside) {
        FlushSpline(dc);
        Points = std::make_unique<std::vector<PaintPoint>>();
    }
    double cx = 0.0;
    double cy = 0.0;
    if (PrevInside && inside) {
        if (Spline)
            AppendSplinePoint(px, py);
        else
            AddSegment(dc, PrevX, PrevY, px, py);
    } else if (PrevInside) {  // leaving
        ClipSegmentEnd(cx, cy, px, py, PrevX, PrevY, Left, Right, Top, Bottom, true);
        if (Spline) {
            AppendSplinePoint(cx, cy);
        } else {
            AddSegment(dc, PrevX, PrevY, cx, cy);
            FlushRun(dc);
        }
    } else if (inside) {  // entering
        ClipSegmentEnd(cx, cy, px, py, PrevX, PrevY, Left, Right, Top, Bottom, false);
        if (Spline) {
            AppendSplinePoint(cx, cy);
            AppendSplinePoint(px, py);
        } else {
            AddSegment(dc, cx, cy, px, py);
        }
    }
    // Both outside: nothing is drawn, even when the segment crosses the plot area.
    PrevX = px;
    PrevY = py;
    PrevInside = inside;
    if (Spline && Points && Points->size() > SplinePieceLimit) {
        // The next piece starts where this one ends, so the curve stays joined.
        const PaintPoint last = Points->back();
        FlushSpline(dc);
        Points = std::make_unique<std::vector<PaintPoint>>(1, last);
    }
}

void DiagObj::FlushSpline(Painter& dc) {
    if (!Spline || !Points) return;
    if (Points->size() >= 3)
        dc.DrawSpline(*Points);
    else if (Points->size() == 2)
        dc.DrawLines(*Points);
    FreePoints();
}

void DiagObj::EndLine(Painter& dc) {
    FlushRun(dc);
    if (Spline) FlushSpline(dc);
}
