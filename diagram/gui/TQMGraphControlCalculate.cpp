// The layout and drawing pass of a diagram window (part of TQMGraphControl).

#include "diagram/DiagramLayout.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/PlotScales.h"
#include "platform/FpGuard.h"

#include <wx/intl.h>

#include <cfenv>
#include <exception>
#include <utility>

namespace {

// Computes where the legend, the diagrams and the labels go, or draws them at the places already
// computed. CalculateDiagrams is the guarded entry: it turns exceptions and floating-point faults
// into a failed result, while CalculatePass chooses between layout and drawing. A layout sizes the
// legend first, because the space left for the diagrams depends on it, and then sets up the
// diagrams and measures the labels. Drawing relies on what that layout left in LegendFont,
// FunctionMenu and the diagram objects, so a layout has to come first.
constexpr int32_t LegendOnTop = 0x2;
constexpr uint32_t LightGrey = 0xC0C0C0;
constexpr int LegendRightGap = 40;

}  // namespace

bool TQMGraphControl::CalculateDiagrams(Painter& dc, bool layout, bool referenceSize) {
    if (layout) LegendFont = Diagram1.MakeFont(DiagData.FontLegend);
    const FpeHandler guard = InstallFpeHandler();
    bool ok = false;
    try {
        ok = CalculatePass(dc, layout, referenceSize);
        // The status flags stay set until cleared, so a division by zero or an overflow fails the
        // pass even when nothing was thrown.
        if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) ok = false;
    } catch (const std::exception&) {
        ok = false;
    }
    // Reached after a caught exception as well, so the handler installed above does not outlive
    // the pass.
    RestoreFpeHandler(guard);
    // A deferred result is just kept; the message latch is not touched until ReportCalculation
    // runs.
    if (deferReport_)
        lastPassOk_ = ok;
    else
        ReportCalculation(ok);
    return ok;
}

// The message is shown once per run of failing passes and never from inside a paint: it is
// posted, and a pass that succeeds opens the latch again.
void TQMGraphControl::ReportCalculation(bool ok) {
    // Of four passes that fail, fail, succeed and fail, the first and the last post a message.
    if (ok) {
        errorLatched_ = false;
        return;
    }
    if (errorLatched_) return;
    errorLatched_ = true;
    CallAfter([] {
        GetDiagramServices().ShowMessage(_("Error during diagram calculation !"), "Quarvelmatix",
                                         wxOK);
    });
}

bool TQMGraphControl::CalculatePass(Painter& dc, bool layout, bool referenceSize) {
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SetFont(LegendFont);
    const PaintSize page = GetPageSize(referenceSize);
    bool ok = true;
    if (layout) {
        LayoutLegend(dc, page);
        ok = LayoutDiagrams(dc, page);
    } else {
        ok = DrawPass(dc, referenceSize);
    }
    return ok;
}

void TQMGraphControl::LayoutLegend(Painter& dc, PaintSize page) {
    const bool second = SecondDiagramOn();
    const int y1 = CountActiveYAxes(DiagData.Plot[0]);
    const int y2 = CountActiveYAxes(DiagData.Plot[1]);
    // A page 640 wide gives the legend 600 to lay itself out in.
    FunctionMenu.BeginLayout(page.width - LegendRightGap, DiagData.LegendFrame != 0, &Diagram1,
                             dc);
    const bool onTop = (DiagData.AutoMode & LegendOnTop) != 0;
    const ZTPStr& separator = GetNumListFormat().ListSeparator;
    // The stored graphs are read directly, so the current graph stays as it is.
    int number = 1;
    for (const GraphDataObj& g : std::as_const(DiagData.Graphs).Graphs()) {
        const ZTPStr text = LegendItemText(g.Name, g.YAxisIndex[0], g.YAxisIndex[1], y1, y2,
                                           second, separator);
        FunctionMenu.AddItem(number++, text, g.Color, g.Options, g.Symbol, onTop, dc);
    }
}

bool TQMGraphControl::LayoutDiagrams(Painter& dc, PaintSize page) {
    const bool second = SecondDiagramOn();
    // The rectangle LayoutLegend leaves behind counts for its size here; its position is replaced
    // below.
    const PaintSize legend{FunctionMenu.Right - FunctionMenu.Left,
                           FunctionMenu.Bottom - FunctionMenu.Top};
    const LegendPlacement place =
        PlaceLegend(page, legend, DiagData.LegX, DiagData.LegY,
                    (DiagData.AutoMode & LegendOnTop) != 0, second);
    FunctionMenu.Left = place.LegendLeft;
    FunctionMenu.Top = place.LegendTop;
    // The saved size is added to the new corner: a legend 120 wide placed at 500 ends at 620.
    FunctionMenu.Right = place.LegendLeft + legend.width;
    FunctionMenu.Bottom = place.LegendTop + legend.height;
    DiagramRects rects = SplitPage(page, place.DiagramsTop, place.ReservedRight, second);
    bool ok = true;
    for (int i = 0; i < (second ? 2 : 1); ++i) {
        QMDiagObj& d = i == 0 ? Diagram1 : Diagram2;
        ZTPStr caption;
        GetPlotCaption(DiagData.Plot[i], caption);
        OuterRectRec& rect = i == 0 ? rects.First : rects.Second;
        // Setup stands before "&& ok", so the second diagram is set up even when the first one
        // failed.
        ok = d.Setup(rect, &DiagData.Graphs, &FunctionMenu, &DiagData.Plot[i], DiagData.FontAxis,
                     DiagData.FontTitle, DiagData.FontAxisLabels, DiagData.Colour,
                     Parser.NumFormat(), dc, caption, i) && ok;
    }
    if (second) AlignPlotAreas(Diagram1, Diagram2);
    PrepareLabels();
    labels_.MeasureLabels(dc);
    return ok;
}

// Copies the window's state into labels_. It runs in the layout and again before drawing, since
// the selection or a drag can change between the two.
void TQMGraphControl::PrepareLabels() {
    labels_.SecondDiagramOn = SecondDiagramOn();
    labels_.SelectedDiagram = SelectedDiagram;
    labels_.NumberMode = GetDiagramServices().NumberFormat();
    labels_.Background = DiagData.Colour;
    labels_.SelectedLabel = SelectedLabel;
    labels_.DraggingLabel = drag_.Tracking() && drag_.Mode() == DiagramDrag::DragLabel;
    SelectLabelScales();
}

// The labels stand on the scales that drawing the graphs leaves current (the last graph's of
// each diagram), also where a layout or the trace cursor left other scales current since: a
// label is kept inside, hit and dragged where it is drawn.
void TQMGraphControl::SelectLabelScales() {
    // A scale stays at -1 when no graph supplies one.
    for (int i = 0; i < 2; ++i) labels_.XScale[i] = labels_.YScale[i] = -1;
    const GraphManagerObj& graphs = DiagData.Graphs;
    if (!graphs.HasGraphs()) return;
    const bool second = SecondDiagramOn();
    for (const GraphDataObj& g : graphs.Graphs()) {
        for (int i = 0; i < (second ? 2 : 1); ++i) {
            if (i == 1 && !(g.Options & GraphDataObj::OptPlot2)) continue;
            // Later graphs overwrite earlier ones and an index above 4 is passed over: Y indices
            // 0, 2 and 9 leave scale 2.
            if (g.XAxisIndex[i] <= 4) labels_.XScale[i] = g.XAxisIndex[i];
            if (g.YAxisIndex[i] <= 4) labels_.YScale[i] = g.YAxisIndex[i];
        }
    }
}

bool TQMGraphControl::DrawPass(Painter& dc, bool referenceSize) {
    bool ok = true;
    // The Background stage ends after the frames and OverBackground starts behind them, so the two
    // together make up one full drawing.
    if (stage_ != Stage::OverBackground) {
        ok = Diagram1.DrawFrame(dc, true);
        if (SecondDiagramOn()) ok = Diagram2.DrawFrame(dc, true) && ok;
        if (stage_ == Stage::Background) return ok;
    }
    // The result comes from the frames alone; numeric trouble from here on reaches
    // CalculateDiagrams through an exception or the floating-point flags.
    DrawGraphs(dc);
    dc.SetFont(LegendFont);
    const bool legendDragged = drag_.Tracking() && drag_.Mode() == DiagramDrag::DragLegend;
    const uint32_t background = legendDragged ? LightGrey : DiagData.Colour;
    FunctionMenu.Draw(DiagData.FontLegend.Color, background, referenceSize, dc);
    DrawMarkers(dc);
    PrepareLabels();
    labels_.DrawLabels(dc);
    if (!referenceSize) CheckLabelPositions();
    dc.SetNullFont();
    return ok;
}
