#include "document/PlotScales.h"

#include "expr/GraphManagerObj.h"
#include "expr/ParserObj.h"
#include "expr/ZahlFormatObj.h"
#include "platform/CheckedMath.h"
#include "platform/FpGuard.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double InvPi = 0.3183098861837907;
constexpr double Pi = 3.141592653589793;

void ResetAxis(AxisRec& axis) {
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        SkalRec& s = axis.Skal[i];
        SetFixedText(s.Unit, L"");
        s.Min = 1.0;
        s.Max = 10.0;
        if (i == 0)
            s.Options |= SkalRec::Shown;
        else
            s.Options &= ~SkalRec::Shown;
        axis.Current = i;
    }
}

// 10^(digits - 1), kept finite so that absurd digit counts cannot raise an overflow.
double DigitPrecision(int32_t digits) {
    if (digits <= 1) return 1.0;
    if (digits > 301) return 1e300;
    return std::pow(10.0, digits - 1);
}

double Phase(double re, double im) {
    if (std::fabs(im) > 1000.0 * std::fabs(re)) return im > 0 ? Pi / 2 : -Pi / 2;
    if (std::fabs(re) < 1e-30 && std::fabs(im) < 1e-30) return 0.0;
    double phi = CheckedAtan(im / re);
    if (re < 0 && im <= 0) phi -= Pi;
    if (re < 0 && im > 0) phi += Pi;
    return phi;
}

// Math-library errors count as faults here: a dB value of nothing is no more drawable than
// an overflow.
class ConversionGuard {
public:
    ConversionGuard() : pendingBefore_(LastMathError) { LastMathError = 0; }
    ~ConversionGuard() { LastMathError = pendingBefore_; }
    ConversionGuard(const ConversionGuard&) = delete;
    ConversionGuard& operator=(const ConversionGuard&) = delete;
    bool Failed() const { return FpeFaultPending() || LastMathError != 0; }

private:
    FpeGuard guard_;
    int pendingBefore_;
};

double Convert(uint8_t conversion, std::complex<double> y, double& x) {
    double re = y.real();
    double im = y.imag();
    switch (conversion) {
    case 1: return im;
    case 2:
    case 3: return CheckedSqrt(re * re + im * im);
    case 4: return 20.0 * CheckedLog10(CheckedSqrt(re * re + im * im));
    case 5: return Phase(re, im) * 180.0 * InvPi;
    case 6: return InvPi * (Phase(re, im) / x) * 0.5;
    case 7: x = re; return im;
    default: return re;
    }
}

}  // namespace

void ResetAxisScales(PlotRec& plot) {
    ResetAxis(plot.XAxis);
    ResetAxis(plot.YAxis);
}

void SetPlotDisplay(PlotRec& plot, uint8_t conversion, uint8_t plotNumber, int32_t mode,
                    const wchar_t* title, int32_t digits) {
    plot.Conversion = conversion;
    plot.PlotNumber = plotNumber;
    plot.Mode = mode;
    SetFixedText(plot.Title, title);
    plot.NumDigits = digits;
}

bool IsValidScaleRange(const PlotRec& plot, const SkalRec& scale) {
    double p = DigitPrecision(plot.NumDigits);
    if (scale.IsLogarithmic() && (scale.Min <= 1e-50 || 2 * scale.Min > scale.Max)) return false;
    if (!(scale.Min < scale.Max) || !(std::fabs(scale.Max) < 1e50)) return false;
    return scale.Max - scale.Min > std::fabs(scale.Max + scale.Min) / p;
}

void OrderScaleLimits(PlotRec&, SkalRec& scale) {
    if (scale.Max < scale.Min) std::swap(scale.Min, scale.Max);
}

bool ZoomScale(const PlotRec& plot, SkalRec& scale, double factor) {
    FpeGuard guard;
    if (!(std::fabs(scale.Max) < 1e100) || !(std::fabs(scale.Min) < 1e100)) return false;
    SkalRec zoomed = scale;
    double span = zoomed.Max - zoomed.Min;
    if (span < 1e-12) span = 1.0;
    if (!zoomed.IsLogarithmic()) {
        zoomed.Min -= (1.0 - factor) * span;
        zoomed.Max += (1.0 - factor) * span;
    } else {
        if (!(std::fabs(zoomed.Min) > 1e-100 && std::fabs(zoomed.Max) > 1e-100)) return false;
        double d = factor > 1.0 ? 2.0 : 0.5;
        zoomed.Min = d * zoomed.Min;
        zoomed.Max = zoomed.Max / d;
    }
    if (FpeFaultPending() || !IsValidScaleRange(plot, zoomed)) return false;
    scale.Min = zoomed.Min;
    scale.Max = zoomed.Max;
    return true;
}

double ConvertToPlotValue(const PlotRec& plot, std::complex<double> y, double& x) {
    ConversionGuard guard;
    double shownX = x;
    double value = Convert(plot.Conversion, y, shownX);
    if (!guard.Failed()) {
        x = shownX;
        return value;
    }
    bool logarithmic = plot.Conversion == 3 || plot.Conversion == 4 ||
                       plot.YAxis.CurrentScale().IsLogarithmic();
    return logarithmic ? 1e-30 : 0.0;
}

int CountActiveYAxes(PlotRec& plot) {
    int count = 1;
    for (int i = 1; i < AxisRec::ScaleCount; ++i) {
        plot.YAxis.Current = i;
        if (plot.YAxis.Skal[i].Options & SkalRec::Shown) ++count;
    }
    return count;
}

namespace {

// Working copies of one axis's scales while a plot is fitted.
struct FittedAxis {
    SkalRec copies[AxisRec::ScaleCount];
    bool found[AxisRec::ScaleCount] = {};

    explicit FittedAxis(const AxisRec& axis) {
        std::copy(axis.Skal, axis.Skal + AxisRec::ScaleCount, copies);
    }

    void Include(int index, double v, bool& foundMark) {
        SkalRec& s = copies[index];
        if (!foundMark) {
            s.Min = s.Max = v;
            foundMark = true;
            return;
        }
        if (v < s.Min) s.Min = v;
        if (v > s.Max) s.Max = v;
    }
};

bool IsShownIn(const GraphDataObj& graph, const PlotRec& plot) {
    int16_t bit = plot.PlotNumber == 0 ? GraphDataObj::OptPlot1 : GraphDataObj::OptPlot2;
    return (graph.Options & bit) != 0;
}

// Scale limits are kept to six significant digits, as the number notation writes them.
double RoundLimit(const ZahlFormatObj& notation, double value) {
    ZTPStr text;
    notation.FormatValue(text, value, 0);
    unsigned pos = 0;
    int error = 0;
    double rounded = notation.ReadNumber(text.c_str(), pos, error);
    return error == 0 ? rounded : value;
}

void RoundScale(const ZahlFormatObj& notation, SkalRec& scale) {
    scale.Min = RoundLimit(notation, scale.Min);
    scale.Max = RoundLimit(notation, scale.Max);
}

// Makes the graph's scales the plot's current ones; the x-y plane has no logarithmic x.
void SelectGraphScales(PlotRec& plot, const GraphDataObj& graph) {
    const uint8_t p = plot.PlotNumber < 2 ? plot.PlotNumber : 0;
    if (graph.XAxisIndex[p] < AxisRec::ScaleCount) plot.XAxis.Current = graph.XAxisIndex[p];
    if (graph.YAxisIndex[p] < AxisRec::ScaleCount) plot.YAxis.Current = graph.YAxisIndex[p];
    if (plot.Conversion == 7) plot.XAxis.CurrentScale().Options &= ~SkalRec::Logarithmic;
}

// Takes in the points of a graph shown in the plot.
void ScanPoints(PlotRec& plot, bool fitX, const GraphDataObj& graph, FittedAxis& x, FittedAxis& y,
                bool& xFound) {
    const bool xyPlane = plot.Conversion == 7;
    const int xi = plot.XAxis.Current;
    const int yi = plot.YAxis.Current;
    const SkalRec& xScale = plot.XAxis.CurrentScale();
    const unsigned n = std::min<size_t>(graph.PointCount, graph.X.size());
    for (unsigned i = 0; i < n; ++i) {
        double px = graph.X[i];
        if (!fitX && !xyPlane && !(px >= xScale.Min && px <= xScale.Max)) continue;
        double v = ConvertToPlotValue(plot, graph.Y[i], px);
        y.Include(yi, v, y.found[yi]);
        if (fitX) x.Include(xi, px, xFound);
    }
}

// Whether the manager's post processor may change the graph's values (it needs a working copy
// then); without it the stored points are what the plot shows.
bool MayBePostProcessed(const GraphManagerObj& graphs, const GraphDataObj& graph) {
    return graphs.PostProcMode == 1 && !(graph.Options & GraphDataObj::OptNoPostProcessor);
}

// Walks the graphs shown in the plot. A graph of millions of points is read where it is stored
// unless the post processor may change it, and read not at all when no range is fitted. The
// manager ends as a walk through working copies leaves it: the last graph visited is current
// and its working copy loaded (post-processed when it is shown) or due. False at a floating-point
// fault, which ends the walk.
bool ScanGraphs(PlotRec& plot, bool fitX, bool fitY, ParserObj& parser, GraphManagerObj& graphs,
                FittedAxis& x, FittedAxis& y, bool& xFound) {
    const DatFeldObj& list = std::as_const(graphs).Graphs();
    int n = 0;
    int loaded = 0;  // the graph whose working copy is loaded
    bool ok = true;
    for (const GraphDataObj& graph : list) {
        ++n;
        SelectGraphScales(plot, graph);
        if (IsShownIn(graph, plot)) {
            if (MayBePostProcessed(graphs, graph)) {
                graphs.SelectGraph(n);
                loaded = n;
                graphs.ApplyPostProcessor(parser);
                if (fitX || fitY) ScanPoints(plot, fitX, graphs.WorkingGraph(), x, y, xFound);
            } else if (fitX || fitY) {
                ScanPoints(plot, fitX, graph, x, y, xFound);
            }
        }
        if (FpeFaultPending()) {
            ok = false;
            break;
        }
    }
    // Whoever reads the last graph's working copy next makes it (drawing makes its own anyway).
    if (loaded != n) graphs.SelectGraphLazily(n);
    return ok;
}

}  // namespace

bool AutoScalePlot(PlotRec& plot, int32_t flags, ParserObj& parser, GraphManagerObj& graphs) {
    const bool fitX = (flags & AutoFitX) != 0;
    const bool fitY = (flags & AutoFitY) != 0;
    FittedAxis x(plot.XAxis);
    FittedAxis y(plot.YAxis);
    bool xFound = false;
    ZahlFormatObj notation(DefaultNumListFormat);
    bool result = true;
    FpeGuard guard;

    if (graphs.HasGraphs() && !ScanGraphs(plot, fitX, fitY, parser, graphs, x, y, xFound)) return false;

    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        plot.YAxis.Current = i;
        SkalRec& scale = plot.YAxis.Skal[i];
        if (y.found[i]) {
            bool widened = ZoomScale(plot, y.copies[i], 0.98);
            if (fitY && !widened) result = false;
            if (fitY && widened) {
                scale.Min = y.copies[i].Min;
                scale.Max = y.copies[i].Max;
            }
        }
        RoundScale(notation, scale);
    }
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        plot.XAxis.Current = i;
        SkalRec& scale = plot.XAxis.Skal[i];
        if (fitX) {
            if (!IsValidScaleRange(plot, x.copies[i])) {
                result = false;
            } else {
                scale.Min = x.copies[i].Min;
                scale.Max = x.copies[i].Max;
            }
        }
        RoundScale(notation, scale);
    }
    return result && !FpeFaultPending();
}
