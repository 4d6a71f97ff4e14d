// The diagram menu's commands of a diagram window, their update-UI rules and the playback of
// recorded diagram commands (part of TQMGraphControl).
//
// Every enabling rule asks whether the window itself holds the keyboard focus: the view hands
// update-UI requests to the active diagram first, and a diagram that has lost the focus to the
// editor must not keep its commands enabled.

#include "controls/MyMacroRecorder.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/DiagramXml.h"
#include "document/GraphXml.h"
#include "document/LabelsXml.h"
#include "document/PlotScales.h"
#include "expr/FunctionArrObj.h"

#include <wx/xrc/xmlres.h>

namespace {

// Turns menu events and recorded macro elements into changes of DiagData. A settings command first
// pushes an undo entry, then changes DiagData, then has the ranges adjusted or the layout redone,
// and last reports the modification. The update-UI rules read the same fields the commands write,
// so the check marks need no state of their own. Playback takes an XML element from the event's
// client data and reads it over the present settings or over a copy of a graph, and its selection
// handlers drop an element whose index is missing or out of range.
constexpr int32_t LegendOnTop = 0x2;
// TrackedHandle while a label is moved.
constexpr int DragLabelMode = DiagramDrag::DragLabel;

// The cast is unchecked: an event sent to the playback handlers must carry a QMXmlNode or null,
// and null makes them do nothing.
QMXmlNode* RecordedElement(wxCommandEvent& event) {
    return static_cast<QMXmlNode*>(event.GetClientData());
}

// The element's "index", when it has a usable one.
bool RecordedIndex(QMXmlNode& element, int& index, int min, int max) {
    return MyMacroRecorder::GetIntAttribute(element.GetProperties(), L"index", index, min, max);
}

}  // namespace

// ---- update-UI ----

void TQMGraphControl::OnUpdateCopy(wxUpdateUIEvent& event) { event.Enable(true); }
// Disabled whatever the focus, in step with OnCut, which does nothing.
void TQMGraphControl::OnUpdateCut(wxUpdateUIEvent& event) { event.Enable(false); }
void TQMGraphControl::OnUpdateFocused(wxUpdateUIEvent& event) { event.Enable(HasFocusNow()); }

void TQMGraphControl::OnUpdateWithGraphs(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow() && DiagData.Graphs.HasGraphs());
}

void TQMGraphControl::OnUpdateLabels(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow() && DiagData.Labels.Count() > 0);
}

void TQMGraphControl::OnUpdateSecondDiagram(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow());
    event.Check(SecondDiagramOn());
}

void TQMGraphControl::OnUpdatePostProc(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow());
    event.Check(DiagData.PostProc != 0);
}

void TQMGraphControl::OnUpdateAutoX(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow());
    event.Check((DiagData.AutoMode & AutoFitX) != 0);
}

void TQMGraphControl::OnUpdateAutoY(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow());
    event.Check((DiagData.AutoMode & AutoFitY) != 0);
}

void TQMGraphControl::OnUpdateFourier(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow());
    event.Check(DiagData.Hi.Mode == HiParamRec::FourierCounter);
}

void TQMGraphControl::OnUpdateMark(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow() && DiagData.Graphs.HasGraphs());
    // The mark belongs to a diagram, so the check follows the selected one and can change when the
    // selection moves.
    event.Check(SelectedDiag().RefMarker.IsVisible());
}

void TQMGraphControl::OnUpdateLegendOnTop(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow());
    event.Check((DiagData.AutoMode & LegendOnTop) != 0);
}

void TQMGraphControl::OnUpdateMoveLabel(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow() && DiagData.Labels.Count() > 0);
    // TrackedHandle itself is the state of the move mode; the check goes away as soon as another
    // handle is tracked.
    event.Check(TrackedHandle == DragLabelMode);
}

void TQMGraphControl::OnUpdateMoveLegend(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow() && DiagData.Graphs.HasGraphs());
    event.Check(TrackedHandle == DragLegend);
}

// ---- commands ----

// The base class destroys a window on Cut; a diagram window is never cut (a stale accelerator
// or a played "wxID_CUT" must not destroy it), so the command ends here.
void TQMGraphControl::OnCut(wxCommandEvent&) {}

void TQMGraphControl::OnSecondDiagram(wxCommandEvent& event) { SetSecondDiagram(event.IsChecked()); }

// The two directions differ. Switching on selects the second diagram and leaves its display to the
// properties dialog, or to the next recorded command during playback; switching off changes the
// plot right here and so pushes its own undo entry.
void TQMGraphControl::SetSecondDiagram(bool on) {
    if (on) {
        SetSelectedDiagram(1, true);
        // A macro carries the display change in its own recorded settings command.
        if (!CurrentMacroRecorder().Playing()) EditDiagramProperties(false, 0);
        InvalidateLayout();
        return;
    }
    PushDiagramUndo(UndoPartSettings);
    // The selection goes back to the first diagram before the second one is switched off, so it
    // does not stay on a diagram that is no longer shown.
    SetSelectedDiagram(0, true);
    PlotRec& second = DiagData.Plot[1];
    // Mode, title and number of digits are passed back in as they stand; the change lies in the
    // other two arguments.
    SetPlotDisplay(second, 8, 1, second.Mode, second.Title.c_str(), second.NumDigits);
    AutoAdjustRanges();
    NotifyModified();
}

void TQMGraphControl::OnPostProc(wxCommandEvent& event) { SetPostProcessor(event.IsChecked()); }

void TQMGraphControl::SetPostProcessor(bool on) {
    PushDiagramUndo(UndoPartSettings);
    DiagData.PostProc = on ? 1 : 0;
    // The graph manager holds its own copy of the mode. Both must agree before the ranges are
    // adjusted, and PlayDiagramCommand repeats this copy after reading settings.
    DiagData.Graphs.PostProcMode = static_cast<uint32_t>(DiagData.PostProc);
    AutoAdjustRanges();
    NotifyModified();
}

void TQMGraphControl::OnAutoX(wxCommandEvent& event) { SetAutoRange(AutoFitX, event.IsChecked()); }
void TQMGraphControl::OnAutoY(wxCommandEvent& event) { SetAutoRange(AutoFitY, event.IsChecked()); }

void TQMGraphControl::SetAutoRange(int32_t bit, bool on) {
    PushDiagramUndo(UndoPartSettings);
    if (on) {
        DiagData.AutoMode |= bit;
        AutoAdjustRanges();
    } else {
        // Clears the one bit, so the other fit direction and LegendOnTop keep their state. The
        // ranges stay where the fit left them, which is why a new layout is enough.
        DiagData.AutoMode &= ~bit;
        InvalidateLayout();
    }
    NotifyModified();
}

void TQMGraphControl::OnIncrease(wxCommandEvent&) { ZoomRanges(ZoomInFactor); }
void TQMGraphControl::OnDecrease(wxCommandEvent&) { ZoomRanges(ZoomOutFactor); }

void TQMGraphControl::ZoomRanges(double factor) {
    PushDiagramUndo(UndoPartSettings);
    // Both fits go off before zooming: with a bit still set, the AutoAdjustRanges call below could
    // fit the zoomed range to the data again.
    DiagData.AutoMode &= ~(AutoFitX | AutoFitY);
    PlotRec& plot = DiagData.Plot[SelectedDiagram == 1 ? 1 : 0];
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        // Current moves along even for scales that are not shown, so after the loop it stands on
        // the last scale, not on the one that was current before.
        plot.YAxis.Current = i;
        SkalRec& scale = plot.YAxis.Skal[i];
        if (scale.Options & SkalRec::Shown) ZoomScale(plot, scale, factor);
    }
    // Of the X scales just the first is zoomed, without asking whether it is shown.
    plot.XAxis.Current = 0;
    ZoomScale(plot, plot.XAxis.Skal[0], factor);
    AutoAdjustRanges();
    NotifyModified();
}

void TQMGraphControl::OnTracePeak(wxCommandEvent&) { MoveTraceCursor(QMDiagObj::StepNextExtremum); }
void TQMGraphControl::OnTraceMin(wxCommandEvent&) { MoveTraceCursor(QMDiagObj::StepMinimum); }
void TQMGraphControl::OnTraceMax(wxCommandEvent&) { MoveTraceCursor(QMDiagObj::StepMaximum); }
void TQMGraphControl::OnTraceFirst(wxCommandEvent&) { MoveTraceCursor(QMDiagObj::StepFirst); }
void TQMGraphControl::OnTraceLast(wxCommandEvent&) { MoveTraceCursor(QMDiagObj::StepLast); }
void TQMGraphControl::OnMark(wxCommandEvent& event) { SetReferenceMark(event.IsChecked()); }

void TQMGraphControl::OnDeleteGraph(wxCommandEvent&) { DeleteGraphsWithUndo(false); }
void TQMGraphControl::OnDeleteAllGraphs(wxCommandEvent&) { DeleteGraphsWithUndo(true); }

void TQMGraphControl::OnDiagramOptions(wxCommandEvent&) { EditDiagramProperties(false, 0); }
void TQMGraphControl::OnGraphOptionsCommand(wxCommandEvent&) { OnGraphOptions(); }
void TQMGraphControl::OnGraphValueTable(wxCommandEvent&) { EditGraphProperties(false, true); }
void TQMGraphControl::OnGraphFromValues(wxCommandEvent&) { EditGraphProperties(true, false); }
void TQMGraphControl::OnFourierCommand(wxCommandEvent&) { OnFourierDialog(); }
void TQMGraphControl::OnLoadGraphCommand(wxCommandEvent&) { OnLoadGraph(); }
void TQMGraphControl::OnSaveGraphCommand(wxCommandEvent&) { OnSaveGraph(); }

// ---- playback ----

void TQMGraphControl::OnPlayDiagramCommand(wxCommandEvent& event) {
    // One handler serves several recorded commands; the event id tells whether the element also
    // brings a new label.
    if (QMXmlNode* element = RecordedElement(event))
        PlayDiagramCommand(*element, event.GetId() == XRCID("CMD_ADDLABEL"));
}

void TQMGraphControl::OnPlayGraphCommand(wxCommandEvent& event) {
    // EditGraphProperties records CMD_ADDGRAPH or CMD_MODIFYGRAPH; an id other than the latter
    // appends a graph.
    if (QMXmlNode* element = RecordedElement(event))
        PlayGraphCommand(*element, event.GetId() == XRCID("CMD_MODIFYGRAPH"));
}

void TQMGraphControl::OnPlaySelectLabel(wxCommandEvent& event) {
    if (QMXmlNode* element = RecordedElement(event)) PlaySelectLabel(*element);
}

void TQMGraphControl::OnPlaySelectDiagram(wxCommandEvent& event) {
    if (QMXmlNode* element = RecordedElement(event)) PlaySelectDiagram(*element);
}

void TQMGraphControl::OnPlaySelectGraph(wxCommandEvent& event) {
    if (QMXmlNode* element = RecordedElement(event)) PlaySelectGraph(*element);
}

void TQMGraphControl::PlayDiagramCommand(QMXmlNode& element, bool addLabel) {
    // A label move still under way is ended first, before the undo entry is taken and the label
    // list is read anew.
    EndLabelMoveFirst();
    PushDiagramUndo(UndoPartSettings);
    // Kept to tell whether reading really added a label: with 3 before and 4 after, the new one is
    // selected at index 3. With no growth, no label is touched.
    const int labelsBefore = DiagData.Labels.Count();
    ReadDiagramXml(DiagData, element);
    // The recorded settings come from a file: their ranges are brought back into order.
    DiagData.ValidateAxisScales();
    // The first function carries the post-processing term, so a newly read term has to be copied
    // there; without functions there is nothing to update.
    if (Functions.Count() > 0 && Functions.Select(0)) Functions.Current().Term = DiagData.PostProcTerm;
    DiagData.Graphs.PostProcMode = static_cast<uint32_t>(DiagData.PostProc);
    // The label list may have been rebuilt under the selected label.
    SelectedLabel = nullptr;
    if (addLabel && DiagData.Labels.Count() > labelsBefore && DiagData.Labels.Select(DiagData.Labels.Count() - 1)) {
        LabelObj& label = DiagData.Labels.Current();
        // Measured first, because keeping a label inside depends on its size.
        MeasureLabel(label);
        KeepLabelInside(label);
    }
    AutoAdjustRanges();
    InvalidateContent();
}

void TQMGraphControl::PlayGraphCommand(QMXmlNode& element, bool modify) {
    PushDiagramUndo(UndoPartData);
    GraphManagerObj& graphs = DiagData.Graphs;
    GraphDataObj g;
    if (graphs.HasGraphs())
        std::as_const(graphs).Graphs().Current().CopyTo(g, true);
    else
        graphs.WorkingGraph().CopyTo(g, true);
    // The element is read over a copy of the current graph, or of the working graph in an empty
    // window, so the stored graph stays unchanged until StoreCurrent or AppendGraph below.
    ReadGraphXml(g, element, false);
    int all = 0;
    MyMacroRecorder::GetIntAttribute(element.GetProperties(), L"allgraphs", all);
    // A modification played on a window without graphs has nothing to change.
    if (modify)
        graphs.StoreCurrent(g, all != 0, true);
    else
        graphs.AppendGraph(g, false);
    // AkGraph counts from 1 while Index counts from 0: the graph at index 2 is number 3. In an
    // empty window AkGraph keeps its value.
    if (graphs.HasGraphs()) DiagData.AkGraph = graphs.Graphs().Index() + 1;
    ReadLegendXml(DiagData, element);
    AutoAdjustRanges();
}

void TQMGraphControl::PlaySelectLabel(QMXmlNode& element) {
    int n = 0;
    // Recorded labels count from 1. An unusable index leaves the present selection alone.
    if (!RecordedIndex(element, n, 1, MaxMacroIndex)) return;
    if (SelectLabel(n)) InvalidateGraphs();
}

void TQMGraphControl::PlaySelectDiagram(QMXmlNode& element) {
    int n = 0;
    if (!RecordedIndex(element, n, 0, 1)) return;
    const uint8_t index = static_cast<uint8_t>(n);
    WithOverlayPainter([&](DCPainter& dc) {
        ComputeLayoutMetrics(dc, 0, 0);
        // Playback has no mouse position, so a fixed point goes along with the recorded index,
        // which names the diagram. The metrics are computed beforehand with the same painter.
        SelectDiagramAt(wxPoint(0, 0), dc, true, &index);
    });
    InvalidateGraphs();
}

void TQMGraphControl::PlaySelectGraph(QMXmlNode& element) {
    int n = 0;
    // With no graphs the count is 0, and max keeps the upper limit from falling below the lower
    // one; the next line then stops an index of 1.
    if (!RecordedIndex(element, n, 1, std::max(1, DiagData.Graphs.Graphs().Count()))) return;
    if (!DiagData.Graphs.HasGraphs()) return;
    WithOverlayPainter([&](DCPainter& dc) {
        ComputeLayoutMetrics(dc, 0, 0);
        dc.SetFont(LegendFont);
        // The markers are taken away while the old graph is still selected and shown again once
        // the new one is. Selecting in between keeps the two calls from working on the wrong
        // graph.
        ShowMarkers(false, dc);
        // Directly: playing a selection records nothing.
        workingGraph_.valid = false;
        SelectedDiag().SelectGraph(n, DiagData.FontLegend.Color, dc);
        ShowMarkers(true, dc);
        DiagData.AkGraph = DiagData.Graphs.Graphs().Index() + 1;
        // Undoes the SetFont above before the painter is given up.
        dc.SetNullFont();
    });
    ShowTraceReadout();
    InvalidateGraphs();
}
