// Diagram selection and the trace readout of a diagram window (part of TQMGraphControl).

#include "controls/MyMacroRecorder.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/TQMGraphControl.h"

namespace {

constexpr int ReadoutField = 2;

}  // namespace

// An empty point text clears the field. The delta text replaces the point text only if it is not
// empty and the trace marker is visible.
void TQMGraphControl::ShowTraceReadout() {
    QMDiagObj& d = SelectedDiag();
    wxString text;
    if (!d.PointText.IsEmpty()) {
        const bool delta = !d.DeltaText.IsEmpty() && d.TraceMarker.IsVisible();
        text = wxString(delta ? d.DeltaText.c_str() : d.PointText.c_str());
    }
    ShowStatus(text, ReadoutField);
}

// The text is remembered per field as well as sent to the status bar, so statusShown_ matches what
// this window last showed.
void TQMGraphControl::ShowStatus(const wxString& text, int field) {
    statusShown_[field] = text;
    GetDiagramServices().SetStatusText(text, field);
}

// Only a real change is recorded, so selecting the current diagram again adds no macro command.
// The index is stored in either case.
void TQMGraphControl::SetSelectedDiagram(uint8_t index, bool record) {
    if (index != SelectedDiagram && record) {
        if (QMXmlNode* command = CurrentMacroRecorder().AddCommand(L"CMD_SELECTDIAGRAM", GetId()))
            command->AddProperty(L"index", index == 1 ? L"1" : L"0");
    }
    SelectedDiagram = index;
}

// Returns 0 if nothing matches, otherwise the diagram's number, 1 or 2. If index is given, the
// point is not tested against the rectangles. The first match ends the search, and the second
// diagram is a candidate only while it is switched on.
int TQMGraphControl::SelectDiagramAt(const wxPoint& point, Painter& dc, bool select,
                                     const uint8_t* index) {
    const int candidates = SecondDiagramOn() ? 2 : 1;
    int found = -1;
    for (int i = 0; i < candidates && found < 0; ++i) {
        const QMDiagObj& d = i == 0 ? Diagram1 : Diagram2;
        const OuterRectRec& r = d.OuterRect;
        // All four edges count as inside, so a point on an edge common to both diagrams goes to
        // the first.
        const bool inside = r.Left <= point.x && point.x <= r.Right && r.Top <= point.y &&
                            point.y <= r.Bottom;
        if ((!select && i == SelectedDiagram) || (index && i == *index) || (!index && inside))
            found = i;
    }
    if (found < 0) return 0;
    if (select) {
        // The frame is drawn once while the old diagram is still selected and once after the
        // change, so the selection has to be set between the two calls.
        if (Selected) DrawDiagramFocusFrame(dc);
        if (found != SelectedDiagram) ShowTraceReadout();
        SetSelectedDiagram(static_cast<uint8_t>(found), true);
        if (Selected) DrawDiagramFocusFrame(dc);
    } else if (DiagData.Graphs.HasGraphs() && !GetDiagramServices().IsZoomInToolChecked()) {
        SelectedDiag().MoveTraceCursor(QMDiagObj::StepToColumn, point.x, dc);
        ShowTraceReadout();
    }
    return found + 1;
}

// The layout metrics are computed with the same painter before the cursor moves. The readout
// follows last because it shows the texts as they are after the move.
void TQMGraphControl::MoveTraceCursor(unsigned step, int x) {
    WithOverlayPainter([&](DCPainter& dc) {
        ComputeLayoutMetrics(dc, 0, 0);
        SelectedDiag().MoveTraceCursor(step, x, dc);
    });
    ShowTraceReadout();
}

// Follows the same order as MoveTraceCursor: metrics, change, then readout, so a delta text that
// appears or goes with the mark is shown at once.
void TQMGraphControl::SetReferenceMark(bool on) {
    WithOverlayPainter([&](DCPainter& dc) {
        ComputeLayoutMetrics(dc, 0, 0);
        SelectedDiag().SetReferenceMark(dc, on);
    });
    ShowTraceReadout();
}
