/*
 * Draws the working graph of a diagram in the current scales. DrawCurrentGraph sets the pen, lets
 * DrawPointsAndLine put down marks and the connecting line, then has DrawSymbols spread symbols
 * over the result, and leaves the null pen behind. Both helpers convert points with
 * ConvertToPlotValue, which may also replace x, and skip those far outside the x range before
 * turning them into pixels.
 */
#include "diagram/QMDiagObj.h"

#include "diagram/DrawSymbol.h"
#include "diagram/SaturatingInt.h"
#include "document/PlotScales.h"
#include "expr/GraphManagerObj.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t XYPlane = 7;
constexpr uint16_t GraphSplines = 0x4;

// Symbols go on about every twentieth of a graph.
constexpr int SymbolSpacing = 20;

}  // namespace

void QMDiagObj::SetScale(double scale) {
    // The base goes first: Distance is given no scale, so it needs the new one already stored.
    DiagObj::SetScale(scale);
    GraphPenWidth = Distance(20, 1);
    GraphMargin = Distance(70, 1);
}

void QMDiagObj::ToUnits(double pixelsPerUnit) {
    DiagObj::ToUnits(pixelsPerUnit);
    GraphPenWidth = InUnits(GraphPenWidth, pixelsPerUnit);
    GraphMargin = InUnits(GraphMargin, pixelsPerUnit);
}

bool QMDiagObj::InsideSymbolArea(int px, int py) const {
    // The margin is held in 64 bits so that adding it to extreme rectangle edges cannot overflow.
    const long long m = GraphMargin;
    return Left + m <= px && px <= Right - m && Top + m <= py && py <= Bottom - m;
}

void QMDiagObj::DrawPointsAndLine(const GraphDataObj& g, unsigned count, Painter& dc) {
    // The spline bit is separate from the style proper: Style 6 means style 2, marks and line,
    // drawn as a spline.
    const int style = g.Style & ~GraphSplines;
    const bool marked = style == 0 || style == 2;
    const bool joined = style == 1 || style == 2;
    const SkalRec& xs = CurrentX();
    const double span = xs.Max - xs.Min;
    const int side = SaturateToInt(80 * Scale + 1);
    bool started = false;
    for (unsigned i = 0; i < count; ++i) {
        double x = g.X[i];
        const double v = ConvertToPlotValue(*Plot, g.Y[i], x);
        // With an axis from 0 to 10, x must lie between -30 and 40. A NaN fails the comparison and
        // is skipped too. A skipped point does not end the line; the next accepted one simply
        // continues it.
        if (!(xs.Min - 3 * span < x && x < xs.Max + 3 * span)) continue;
        if (!started) {
            BeginLine(x, v, (g.Style & GraphSplines) != 0);
            started = true;
        }
        if (marked) {
            // A joined graph finds its pixels in LineTo; only the marks need them here.
            const int px = XToPixel(x);
            const int py = YToPixel(v);
            if (Left + 2LL <= px && px <= Right - 2LL && Top + 2LL <= py && py <= Bottom - 2LL)
                dc.DrawRectangle(SaturateToInt(px - 40 * Scale), SaturateToInt(py - 40 * Scale),
                                 side, side);
        }
        if (joined) LineTo(dc, x, v);
    }
    if (started) EndLine(dc);
}

// Symbols are spread evenly over the graph: by x distance on a linear axis, by step ratio on
// a logarithmic axis and in the x-y plane.
void QMDiagObj::DrawSymbols(const GraphDataObj& g, unsigned count, Painter& dc,
                            uint32_t clearColour) {
    if (count < 2) return;
    const int shape = Graphs->Graphs().Index() + 1;
    const SkalRec& xs = CurrentX();
    const double span = xs.Max - xs.Min;
    const double first = g.X[0];
    const double last = g.X[count - 1];
    const bool byDistance = !xs.IsLogarithmic() && Plot->Conversion != XYPlane;
    double lnq = 0.0;
    if (!byDistance) {
        if (!(first > 0 && last > 0)) return;
        // Mean logarithmic step between neighbouring points. It is negative for falling x, but so
        // is the logarithm it later divides, so the step count stays positive.
        lnq = std::log(std::exp(std::log(last / first) / (count - 1)));
        if (!std::isfinite(lnq) || lnq == 0.0) return;
    }
    const double minDistance = (last - first) / SymbolSpacing;
    // Integer division: 301 points give 15 steps between symbols, fewer than 20 points give 0.
    const double minSteps = static_cast<double>(count / SymbolSpacing);
    double symbolX = first;
    for (unsigned i = 0; i < count; ++i) {
        double x = g.X[i];
        // Only the plane view moves x: otherwise the value is converted only where a symbol goes.
        double v = byDistance ? 0.0 : ConvertToPlotValue(*Plot, g.Y[i], x);
        if (!(xs.Min - span < x && x < xs.Max + span)) continue;
        // For x from 0 to 100 a symbol needs a distance of more than 5 from the last one. On a
        // logarithmic axis from 1 to 1000 with 301 points it needs more than 15 mean steps.
        if (byDistance ? !(x - symbolX > minDistance)
                       : !(x > 0 && std::log(x / symbolX) / lnq > minSteps))
            continue;
        if (byDistance) v = ConvertToPlotValue(*Plot, g.Y[i], x);
        // The position advances even if the symbol is then left out for lying too near the border.
        symbolX = x;
        const int px = XToPixel(x);
        const int py = YToPixel(v);
        if (InsideSymbolArea(px, py)) DrawSymbol(px, py, shape, dc, GraphMargin, clearColour);
    }
}

void QMDiagObj::DrawCurrentGraph(uint32_t colour, Painter& dc, uint32_t clearColour) {
    if (!Plot || !Graphs) return;
    const GraphDataObj& g = Graphs->WorkingGraph();
    // The smallest of the three sizes keeps every index below count valid in both arrays.
    const unsigned count = static_cast<unsigned>(
        std::min<std::size_t>({g.PointCount, g.X.size(), g.Y.size()}));
    if (count == 0) return;
    const bool bold = (g.Options & GraphDataObj::OptBold) != 0;
    dc.SetPen({colour, bold ? LineWidth : GraphPenWidth, PenStyle::Solid});
    DrawPointsAndLine(g, count, dc);
    if (!(g.Symbol & GraphDataObj::SymbolNone)) DrawSymbols(g, count, dc, clearColour);
    dc.SetNullPen();
}
