#include "document/CalcXRange.h"

#include "document/DiagDataObj.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsShownInFirstPlot(const GraphDataObj& graph) {
    return (graph.Options & GraphDataObj::OptPlot1) != 0;
}

// Whether the points step by a constant factor rather than by a constant difference.
bool LooksLogarithmic(const GraphDataObj& graph, unsigned n) {
    if (n < 3) return false;
    const double a = graph.X[0];
    const double b = graph.X[1];
    const double y = graph.X[n - 2];
    const double z = graph.X[n - 1];
    if (!(a > 0 && b > 0 && y > 0)) return false;
    const double tolerance = 1e-6;
    const bool sameFactor = std::fabs(b / a - z / y) <= tolerance * (b / a);
    const bool sameStep = std::fabs((b - a) - (z - y)) <= tolerance * std::fabs(z - y);
    return sameFactor && !sameStep;
}

// The x values the first plot's graphs hold: what an older file's locus diagram was computed
// over, as far as its graphs tell. False when no graph holds two points.
bool GraphsXExtent(const GraphManagerObj& graphs, CalcXRange& range) {
    bool found = false;
    for (const GraphDataObj& graph : graphs.Graphs()) {
        const unsigned n = static_cast<unsigned>(std::min<size_t>(graph.PointCount, graph.X.size()));
        if (n < 2 || !IsShownInFirstPlot(graph)) continue;
        const auto [low, high] = std::minmax_element(graph.X.begin(), graph.X.begin() + n);
        if (!found) range = {*low, *high, LooksLogarithmic(graph, n)};
        range.Min = std::min(range.Min, *low);
        range.Max = std::max(range.Max, *high);
        found = true;
    }
    return found && range.Min < range.Max;
}

}  // namespace

CalcXRange ChooseCalcXRange(const DiagDataObj& diagram) {
    if (diagram.XMode == 1) return {diagram.CXMin, diagram.CXMax, diagram.XLog != 0};
    const PlotRec& plot = diagram.Plot[0];
    const SkalRec& scale = plot.XAxis.Skal[0];
    const CalcXRange shown{scale.Min, scale.Max, scale.IsLogarithmic()};
    if (plot.Conversion != PlotRec::XYPlane) return shown;
    if (diagram.ComputedXMin != diagram.ComputedXMax)
        return {diagram.ComputedXMin, diagram.ComputedXMax, diagram.ComputedXLog != 0};
    CalcXRange held;
    if (GraphsXExtent(diagram.Graphs, held)) return held;
    return shown;  // no graph computed yet: the scale is all there is
}

void RememberCalcXRange(DiagDataBaseObj& diagram, const CalcXRange& range) {
    diagram.ComputedXMin = range.Min;
    diagram.ComputedXMax = range.Max;
    diagram.ComputedXLog = range.Logarithmic ? 1 : 0;
}
