// The trace cursor of a diagram: which point of the current graph it stands on, its marker,
// the reference mark and the readout texts. Part of QMDiagObj (QMDiagObj.h).

#include "diagram/FunkMenueObj.h"
#include "diagram/QMDiagObj.h"
#include "document/PlotScales.h"
#include "expr/GraphManagerObj.h"
#include "expr/ParserObj.h"

#include <algorithm>
#include <complex>

namespace {

constexpr uint8_t XYPlane = 7;
// A graph with a higher axis index leaves the current y scale as it is.
constexpr int MaxScaleIndex = 4;

}  // namespace

bool QMDiagObj::Setup(OuterRectRec& rect, GraphManagerObj* graphs, FunkMenueObj* menu,
                      PlotRec* plot, const FontRec& numbersFont, const FontRec& titleFont,
                      const FontRec& axisFont, uint32_t background, const NumListFormat& format,
                      Painter& dc, const wchar_t* title, int diagramIndex) {
    // plot is dereferenced here and must not be null. The pointers are stored as they are, so the
    // objects have to outlive their use by the diagram.
    DiagramIndex = diagramIndex;
    Plot = plot;
    Graphs = graphs;
    Menu = menu;
    TracePoint = 0;
    if (title) TitleText = title;
    const bool ok = DiagObj::Setup(rect, plot->XAxis, plot->YAxis, numbersFont, titleFont,
                                   axisFont, background, format, plot->Mode, plot->NumDigits, dc);
    // The markers come after the base's Setup, because only then does rect hold the plot
    // rectangle.
    TraceMarker.Init(rect.Left, rect.Right, rect.Top, rect.Bottom, plot->XAxis, plot->YAxis, 0);
    RefMarker.Init(rect.Left, rect.Right, rect.Top, rect.Bottom, plot->XAxis, plot->YAxis, 0);
    return ok;
}

unsigned QMDiagObj::TraceCount() const {
    // The readers of the working graph below rely on a count above 0 as proof that Graphs and Plot
    // are set.
    if (!Graphs || !Plot || !Graphs->HasGraphs()) return 0;
    const GraphDataObj& g = Graphs->WorkingGraph();
    return static_cast<unsigned>(std::min<std::size_t>({g.PointCount, g.X.size(), g.Y.size()}));
}

// x returns the displayed x: the real part of y in the x-y plane, else the stored x.
double QMDiagObj::DisplayedValue(unsigned i, double& x) const {
    const GraphDataObj& g = Graphs->WorkingGraph();
    x = g.X[i];
    return ConvertToPlotValue(*Plot, g.Y[i], x);
}

unsigned QMDiagObj::NextExtremum(unsigned n) const {
    // An extremum needs a neighbour on both sides; this also keeps n - 2 below from wrapping
    // around.
    if (n < 3) return TracePoint;
    std::vector<double> v(n);
    double x;
    for (unsigned i = 0; i < n; ++i) v[i] = DisplayedValue(i, x);
    auto search = [&](unsigned from) -> long long {
        // Tests the point after i, so a search from the cursor never finds the cursor's own point.
        // Comparisons are strict, so flat tops are passed over. For the values 0, 3, 1, 4, 2 a
        // cursor on 1 moves to the dip at 2.
        for (unsigned i = from; i + 2 < n; ++i) {
            const bool peak = v[i] < v[i + 1] && v[i + 1] > v[i + 2];
            const bool dip = v[i] > v[i + 1] && v[i + 1] < v[i + 2];
            if (peak || dip) return i + 1;
        }
        return -1;
    };
    // Past the last extremum the search starts over: in a graph of five points, a cursor on 3
    // searches from 0. Without any extremum the result is point 0.
    long long found = search(TracePoint >= n - 2 ? 0 : TracePoint);
    if (found < 0) found = search(0);
    return found < 0 ? 0 : static_cast<unsigned>(found);
}

unsigned QMDiagObj::StepTarget(unsigned step, int column, unsigned n) const {
    const unsigned p = TracePoint;
    double x;
    switch (step) {
    // On the last point this yields n, which MoveTraceCursor brings back to n - 1.
    case StepNext: return p < n ? p + 1 : p;
    case StepPrevious: return p > 0 ? p - 1 : p;
    case StepFirst: return 0;
    case StepLast: return n - 1;
    case StepMinimum:
    case StepMaximum: {
        unsigned best = 0;
        double bestValue = DisplayedValue(0, x);
        for (unsigned i = 1; i < n; ++i) {
            const double v = DisplayedValue(i, x);
            // Strict comparison, so the first of several equal extremes wins.
            if (step == StepMinimum ? v < bestValue : v > bestValue) {
                best = i;
                bestValue = v;
            }
        }
        return best;
    }
    // With 25 points, ten on from 17 stops at 24.
    case StepTenOn: return p + 10 < n ? p + 10 : n - 1;
    case StepTenBack: return p > 10 ? p - 10 : 0;
    case StepToColumn: {
        const SkalRec& xs = CurrentX();
        // A column outside the plot rectangle counts as the axis limit on that side.
        const double t = column > Right ? xs.Max : column < Left ? xs.Min : PixelToX(column);
        const GraphDataObj& g = Graphs->WorkingGraph();
        for (unsigned i = 0; i < n; ++i) {
            // Takes the first match in stored order: in the plane the first real part at or below
            // t, otherwise the first x at or above it.
            if (Plot->Conversion == XYPlane ? g.Y[i].real() <= t : g.X[i] >= t) return i;
        }
        return n - 1;
    }
    case StepNextExtremum: return NextExtremum(n);
    default: return p;
    }
}

void QMDiagObj::PlaceTraceMarker(Painter& dc) {
    double x;
    const double v = DisplayedValue(TracePoint, x);
    // The old lines must be erased before the colour changes: Equiv restores the picture only if
    // the second drawing uses the same pen.
    TraceMarker.Hide(dc);
    TraceMarker.Colour = Graphs->WorkingGraph().Color;
    TraceMarker.MoveTo(XToPixel(x), YToPixel(v), dc);
}

void QMDiagObj::MoveTraceCursor(unsigned step, int x, Painter& dc) {
    const unsigned n = TraceCount();
    if (n == 0) return;
    const unsigned char yIndex = Graphs->WorkingGraph().YAxisIndex[DiagramIndex == 0 ? 0 : 1];
    // The graph's y scale becomes current before the marker is placed, as its pixel row depends on
    // it.
    if (yIndex <= MaxScaleIndex) Plot->YAxis.Current = yIndex;
    const unsigned target = StepTarget(step, x, n);
    const bool moved = target != TracePoint;
    TracePoint = target;
    // An unmoved cursor needs work only for a redraw, or when a column is picked while the marker
    // is hidden.
    if (!moved && step != StepRedraw && !(step == StepToColumn && !TraceMarker.IsVisible()))
        return;
    // TracePoint can be too large after StepNext, or after a change to a graph with fewer points.
    if (TracePoint >= n) TracePoint = n - 1;
    PlaceTraceMarker(dc);
    UpdateReadout(false);
}

void QMDiagObj::SetReferenceMark(Painter& dc, bool on) {
    const unsigned n = TraceCount();
    if (n == 0) return;
    if (TracePoint >= n) TracePoint = n - 1;
    TraceMarker.Hide(dc);
    if (RefMarker.IsVisible()) RefMarker.Hide(dc);
    double x;
    const double v = DisplayedValue(TracePoint, x);
    if (on) {
        // The reference keeps the stored x, as the readout does, while the marker goes to the
        // displayed x; the two differ in the x-y plane.
        RefX = Graphs->WorkingGraph().X[TracePoint];
        RefY = v;
        RefMarker.MoveTo(XToPixel(x), YToPixel(v), dc);
    }
    TraceMarker.MoveTo(XToPixel(x), YToPixel(v), dc);
    UpdateReadout(false);
}

bool QMDiagObj::SelectGraph(int n, uint32_t textColour, Painter& dc, bool loaded) {
    if (!Graphs || !Graphs->HasGraphs()) return false;
    DatFeldObj& list = Graphs->Graphs();
    const auto select = [&](int k) {
        if (!loaded) return Graphs->SelectGraph(k);
        // Graph numbers start at 1, the list's positions at 0.
        return k == -1 ? list.Next() : k >= 1 && list.Select(k - 1);
    };
    bool result = true;
    if (n == -1) {
        // Stepping past the last graph wraps to the first and returns false, which lets a caller
        // notice the end of a round.
        if (!select(-1)) {
            if (loaded)
                list.Select(0);
            else
                Graphs->SelectFirst();
            result = false;
        }
        if (Menu) Menu->ShowCurrentItem(list.Index() + 1, textColour, dc);
    } else {
        n = std::max(n, 1);
        if (select(n) && Menu) Menu->ShowCurrentItem(n, textColour, dc);
    }
    // This has to precede the marker redraw, which reads the working graph's values.
    if (WindowParser && !loaded) Graphs->ApplyPostProcessor(*WindowParser);
    if (TraceMarker.IsVisible()) MoveTraceCursor(StepRedraw, 0, dc);
    return result;
}

bool QMDiagObj::DeleteCurrentGraph() {
    if (Graphs) Graphs->DeleteCurrent();
    return true;
}

void QMDiagObj::UpdateReadout(bool clear) {
    const unsigned n = TraceCount();
    if (n == 0 || !WindowParser) {
        PointText.Clear();
        DeltaText.Clear();
        return;
    }
    const unsigned i = std::min(TracePoint, n - 1);
    double shownX;
    const double v = DisplayedValue(i, shownX);
    const double x = Graphs->WorkingGraph().X[i];
    const ZahlFormatObj& notation = *WindowParser;
    auto append = [&](ZTPStr& text, double value) {
        ZTPStr number;
        notation.FormatValue(number, value, NumberMode, 0);
        text.Append(number);
    };
    // A visible reference mark switches the readout to differences and leaves PointText untouched.
    // With the reference at (2, 5) and the cursor at (4, 9) it shows dX 2, dY 4 and dY/dX 2.
    if (RefMarker.IsVisible()) {
        DeltaText.Clear();
        if (clear) return;
        DeltaText.Append(L"dX:");
        append(DeltaText, x - RefX);
        DeltaText.Append(notation.ListSeparator);
        DeltaText.Append(L" dY:");
        append(DeltaText, v - RefY);
        // On the reference's own x the slope is left out, as it would divide by zero.
        if (x != RefX) {
            DeltaText.Append(notation.ListSeparator);
            DeltaText.Append(L" dY/dX:");
            append(DeltaText, (v - RefY) / (x - RefX));
        }
        return;
    }
    PointText.Clear();
    DeltaText.Clear();
    if (clear) return;
    PointText.Append(L" X:");
    append(PointText, x);
    PointText.Append(notation.ListSeparator);
    PointText.Append(L" Y:");
    append(PointText, v);
}
