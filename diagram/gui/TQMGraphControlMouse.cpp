// Mouse drags of a diagram window (part of TQMGraphControl): moving and resizing the window,
// the trace cursor, the zoom rectangle, legend and label moves (also with the keyboard),
// dragging a graph out of the window, and the mouse readout.
//
// Feedback inside the window (zoom rectangle, legend and label bands) is toggled in the base's
// invert layer; moving and resizing the window shows the base's rubber band above the page.
// The base's drag fields mirror drag_ after every transition.

#include "controls/MyMacroRecorder.h"
#include "diagram/DiagramMoves.h"
#include "diagram/GraphClipboardPayload.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/QMGraphDropTarget.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/DiagramXml.h"
#include "document/LabelsXml.h"
#include "document/PlotScales.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/intl.h>
#include <wx/xrc/xmlres.h>

#include <memory>

namespace {

constexpr int MouseReadoutField = 1;

PaintPoint ToPaint(const wxPoint& p) { return {p.x, p.y}; }
wxPoint ToWx(PaintPoint p) { return {p.x, p.y}; }

}  // namespace

// Copies one way, from drag_ into the base's fields. ComputeTrackRect measures from DragStart, so
// a change of drag_ that is not followed by this call would leave it measuring from an old point.
void TQMGraphControl::MirrorDrag() {
    Tracking = drag_.Tracking();
    TrackedHandle = drag_.Mode();
    DragStart = ToWx(drag_.Start());
    DragLast = ToWx(drag_.Last());
    DragMoved = drag_.Moved();
}

// ProcessEvent runs the parent's handler before it returns, so callers must have their own state
// consistent before they notify. Without a parent the command is dropped.
void TQMGraphControl::Notify(const char* name) {
    wxWindow* parent = GetParent();
    if (!parent) return;
    wxCommandEvent event(wxEVT_MENU, wxXmlResource::GetXRCID(name));
    event.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(event);
}

void TQMGraphControl::NotifyActiveDiagram() { Notify("ICM_SETAKDIAG"); }
void TQMGraphControl::NotifyDiagramModified() { Notify("ICM_SETDIAGMODIFIED"); }
void TQMGraphControl::NotifyModified() { Notify("ICM_SETMODIFIED"); }
void TQMGraphControl::RequestFunctions() { Notify("ICM_GETFUNKTIONS"); }

// A press on an unselected window only selects it and starts a Body drag without any hit test.
// Once the window is selected, the probes decide what the press takes hold of.
void TQMGraphControl::OnLeftDown(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    // A running drag (a keyboard move, say) ends first.
    if (drag_.Tracking()) HandleLeftUp(p);
    int mode = DiagramDrag::Body;
    if (!Selected) {
        SetFocus();
        // The focus event normally selects; this keeps Selected and the handles in step when it
        // does not come (an inactive top-level window).
        ShowHandles(true);
    } else {
        WithOverlayPainter([&](DCPainter& dc) {
            ComputeLayoutMetrics(dc, 0, 0);
            // The probes are callables, not values, because asking can change state: the label
            // probe goes through SelectLabel and the diagram probe can change the selected
            // diagram.
            const DiagramDrag::Probes probes{
                [&] { return HitTestHandle(p.x, p.y); },
                [&] { return FunctionMenu.HitTest(p.x, p.y); },
                [&] { return SelectLabel(HitTestLabel(p.x, p.y)); },
                [&] {
                    if (SelectDiagramAt(p, dc, true, nullptr) == 0) return false;
                    // A point outside the selected diagram ends the probe here, before the second
                    // SelectDiagramAt call, which is the same call the trace drag makes on each
                    // motion.
                    if (!SelectedDiag().Contains(p.x, p.y)) return false;
                    SelectDiagramAt(p, dc, false, nullptr);
                    return true;
                },
                [] { return GetDiagramServices().IsZoomInToolChecked(); }};
            mode = DiagramDrag::ChooseMode(true, probes);
            if (mode == DiagramDrag::DragGraph) SelectGraphAtPoint(dc, p.x, p.y);
        });
    }
    drag_.Begin(mode, ToPaint(p));
    MirrorDrag();
    // The capture keeps motion and button-up events coming while the pointer is outside the
    // window. The test keeps it to one capture, matched by one ReleaseMouse when the drag ends.
    if (!HasCapture()) CaptureMouse();
    if (mode == DiagramDrag::DragLegend || mode == DiagramDrag::DragLabel) InvalidateGraphs();
}

void TQMGraphControl::OnMotion(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    // A motion event that repeats the last point is ignored. SetLast below records points without
    // a drag too, so this also spares the readout.
    if (ToPaint(p) == drag_.Last()) return;
    if (drag_.Tracking()) {
        const PaintPoint s = drag_.Start();
        switch (drag_.Mode()) {
        case DiagramDrag::DragLabel: TrackLabelMove(p, false, false); break;
        case DiagramDrag::DragLegend: TrackLegendMove(p, false, false); break;
        case DiagramDrag::DragGraph:
            drag_.Move(ToPaint(p));
            if (drag_.Moved()) {
                // DoDragDrop runs its own loop until the drop and takes the button-up itself.
                // Capture and tracking must therefore end first, or this window would still be
                // dragging when the call returns.
                if (HasCapture()) ReleaseMouse();
                drag_.Abort();
                MirrorDrag();
                // wxDropSource does not own the data object, so this pointer has to outlive the
                // drop.
                std::unique_ptr<wxDataObject> data(MakeGraphDataObject());
                if (data) {
                    wxDropSource source(*data, this);
                    source.DoDragDrop(wxDrag_AllowMove);
                }
                return;
            }
            break;
        case DiagramDrag::DragZoom: {
            const DiagramDrag::Step step = drag_.Move(ToPaint(p));
            // The rectangle is toggled, so drawing the old one again removes it. With the start at
            // (100,100), the previous point at (150,140) and the mouse now at (160,130), a 50 by
            // 40 rectangle goes and a 60 by 30 one appears. Dragging left or up gives negative
            // sizes.
            if (step.erase) DrawTrackRect(s.x, s.y, step.previous.x - s.x, step.previous.y - s.y);
            if (step.draw) DrawTrackRect(s.x, s.y, p.x - s.x, p.y - s.y);
            break;
        }
        case DiagramDrag::DragTrace:
            // The trace cursor follows through SelectDiagramAt on each motion. There is no band to
            // remove afterwards, which is why HandleLeftUp and EraseDragFeedback do nothing for
            // this mode.
            WithOverlayPainter([&](DCPainter& dc) {
                ComputeLayoutMetrics(dc, 0, 0);
                SelectDiagramAt(p, dc, false, nullptr);
            });
            drag_.Move(ToPaint(p));
            break;
        // Modes without a case of their own move or resize the window itself. One ratio serves
        // both the erasing and the drawing in a step.
        default: {
            MirrorDrag();
            const double ratio = GetAspectRatio();
            const DiagramDrag::Step step = drag_.Move(ToPaint(p));
            if (step.erase)
                DrawTrackFeedback(step.previous.x, step.previous.y, drag_.Mode(), ratio);
            if (step.draw) DrawTrackFeedback(p.x, p.y, drag_.Mode(), ratio);
            break;
        }
        }
    }
    drag_.SetLast(ToPaint(p));
    MirrorDrag();
    if (HasFocusNow()) ShowMouseReadout(p);
}

void TQMGraphControl::OnLeftUp(wxMouseEvent& event) { HandleLeftUp(event.GetPosition()); }

void TQMGraphControl::HandleLeftUp(const wxPoint& p) {
    // Start and last point are read before End, because the feedback still on the screen has to be
    // erased with them afterwards.
    const PaintPoint s = drag_.Start();
    const PaintPoint last = drag_.Last();
    const DiagramDrag::Result r = drag_.End();
    MirrorDrag();
    if (!r.wasTracking) return;
    if (HasCapture()) ReleaseMouse();
    switch (r.mode) {
    case DiagramDrag::DragGraph:
    case DiagramDrag::DragTrace: break;
    case DiagramDrag::DragZoom:
        if (r.moved) {
            // The rectangle on the screen ends at the last motion point, which may differ from the
            // release point p, so it is erased with last while the zoom uses p. A click without
            // movement does not zoom.
            DrawTrackRect(s.x, s.y, last.x - s.x, last.y - s.y);
            ZoomToRect(ToWx(s), p);
        }
        break;
    case DiagramDrag::DragLegend:
        if (r.moved) TrackLegendMove(p, true, true);
        InvalidateGraphs();
        break;
    case DiagramDrag::DragLabel:
        if (r.moved) TrackLabelMove(p, true, true);
        InvalidateGraphs();
        break;
    default:
        if (r.moved) {
            const double ratio = GetAspectRatio();
            DrawTrackFeedback(last.x, last.y, r.mode, ratio);
            // ComputeTrackRect measures from DragStart, which End left in place.
            const wxRect rect = ComputeTrackRect(p.x, p.y, r.mode, ratio);
            // The tracked rectangle is in screen coordinates, but a child window is placed in its
            // parent's client area. With that area's origin at screen (200,150), a rectangle at
            // (260,190) becomes position (60,40).
            const wxPoint topLeft =
                GetParent() ? GetParent()->ScreenToClient(rect.GetPosition()) : rect.GetPosition();
            PushDiagramUndo(UndoPartSettings);
            // wxSIZE_ALLOW_MINUS_ONE makes a coordinate of -1 a real position; without it
            // wxWidgets would take it as "keep the current one".
            SetSize(topLeft.x, topLeft.y, rect.width, rect.height, wxSIZE_AUTO | wxSIZE_ALLOW_MINUS_ONE);
            Refresh();
            NotifyModified();
        }
        break;
    }
}

// Toggles away what the last motion drew, so it must run while drag_ still holds the mode, start
// and last point. If nothing has moved, nothing was drawn, and toggling would leave a stray band.
void TQMGraphControl::EraseDragFeedback() {
    if (!drag_.Moved()) return;
    const PaintPoint s = drag_.Start();
    const PaintPoint last = drag_.Last();
    switch (drag_.Mode()) {
    case DiagramDrag::DragZoom: DrawTrackRect(s.x, s.y, last.x - s.x, last.y - s.y); break;
    case DiagramDrag::DragLegend: ToggleBand(LegendBandRect(), drag_.Offset()); break;
    case DiagramDrag::DragLabel:
        if (SelectedLabel) ToggleBand(LabelBandRect(), drag_.Offset());
        break;
    case DiagramDrag::DragTrace:
    case DiagramDrag::DragGraph: break;
    default: DrawTrackFeedback(last.x, last.y, drag_.Mode(), GetAspectRatio()); break;
    }
}

// Ends a drag without applying it: first the feedback goes, then drag_ is reset by Abort or
// Cancel. The mode is read before the reset because the last step still needs it.
void TQMGraphControl::StopDrag(bool keepMode) {
    if (!drag_.Tracking()) return;
    EraseDragFeedback();
    const int mode = drag_.Mode();
    if (keepMode)
        drag_.Abort();
    else
        drag_.Cancel();
    MirrorDrag();
    if (HasCapture()) ReleaseMouse();
    if (mode == DiagramDrag::DragLegend || mode == DiagramDrag::DragLabel) InvalidateGraphs();
}

void TQMGraphControl::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Like a right button up: the drag ends without a change, its feedback goes.
    StopDrag(false);
}

// Draws the band at its resting place plus the shift; a second call with the same arguments
// removes it. A legend at (400,20) shifted by (-30,15) shows its band at (370,35).
void TQMGraphControl::ToggleBand(const wxRect& r, PaintPoint shift) {
    DrawTrackRect(r.x + shift.x, r.y + shift.y, r.width, r.height);
}

// SelectedLabel must not be null; the callers test it first.
wxRect TQMGraphControl::LabelBandRect() {
    const wxPoint p = GetLabelPosition(*SelectedLabel, true);
    return {p.x, p.y, SelectedLabel->Width, SelectedLabel->Height};
}

wxRect TQMGraphControl::LegendBandRect() const {
    return {FunctionMenu.Left, FunctionMenu.Top, FunctionMenu.Right - FunctionMenu.Left,
            FunctionMenu.Bottom - FunctionMenu.Top};
}

// Follows the mouse with a moved band; true when the move finishes and its result is due.
bool TQMGraphControl::MoveBand(const wxRect& r, const wxPoint& q, bool finish) {
    // A finishing call does not use q: the caller takes the result from drag_.Offset().
    if (finish) return true;
    const DiagramDrag::Step step = drag_.Move(ToPaint(q));
    // With the start at (100,100), the previous point at (110,105) and q at (120,108), the band
    // shifted by (10,5) is removed and the one shifted by (20,8) is drawn.
    if (step.erase)
        ToggleBand(r, {step.previous.x - drag_.Start().x, step.previous.y - drag_.Start().y});
    if (step.draw) ToggleBand(r, {q.x - drag_.Start().x, q.y - drag_.Start().y});
    return false;
}

void TQMGraphControl::TrackLabelMove(const wxPoint& q, bool finish, bool commit) {
    if (!SelectedLabel) return;
    const wxRect r = LabelBandRect();
    if (!MoveBand(r, q, finish)) return;
    PushDiagramUndo(UndoPartSettings);
    const PaintPoint d = drag_.Offset();
    // The band goes before the offsets change, since r was worked out from the label's old
    // position.
    if (drag_.Moved()) ToggleBand(r, d);
    if (!commit) return;
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    std::unique_ptr<LabelArrObj> reference;
    // The labels are copied before the change, and only while recording, so that the macro command
    // can be written against the old state.
    if (recorder.Recording()) reference = std::make_unique<LabelArrObj>(DiagData.Labels);
    LabelObj& label = *SelectedLabel;
    // A label's offsets are scaled by the width and height of the diagram it belongs to, so its
    // flag picks the diagram.
    const QMDiagObj& diag = (label.Flags & DiagramLabels::LabelDiagram2) ? Diagram2 : Diagram1;
    label.XOffs = MovedLabelOffset(label.XOffs, d.x, diag.Right - diag.Left);
    label.YOffs = MovedLabelOffset(label.YOffs, d.y, diag.Bottom - diag.Top);
    if (reference) {
        if (QMXmlNode* command = recorder.AddCommand(L"CMD_MODIFYLABEL", GetId()))
            WriteLabelsXml(DiagData.Labels, *command, reference.get());
    }
    InvalidateLayout();
    NotifyModified();
}

void TQMGraphControl::TrackLegendMove(const wxPoint& q, bool finish, bool commit) {
    const wxRect r = LegendBandRect();
    if (!MoveBand(r, q, finish)) return;
    PushDiagramUndo(UndoPartSettings);
    const PaintPoint d = drag_.Offset();
    if (drag_.Moved()) ToggleBand(r, d);
    if (!commit) return;
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    std::unique_ptr<DiagDataBaseObj> reference;
    if (recorder.Recording()) reference = std::make_unique<DiagDataBaseObj>(DiagData);
    const wxSize client = GetClientSize();
    // Unlike a label, the legend is placed relative to the whole client area, not to one diagram.
    MoveLegendPosition(DiagData.LegX, DiagData.LegY, d, {client.x, client.y}, SecondDiagramOn());
    if (reference) {
        if (QMXmlNode* command = recorder.AddCommand(L"CMD_MODIFYLEGEND", GetId()))
            WriteLegendXml(DiagData, *command, reference.get());
    }
    InvalidateLayout();
    NotifyModified();
}

void TQMGraphControl::SelectGraphAtPoint(Painter& dc, int x, int y) {
    const int n = FunctionMenu.HitTest(x, y);
    if (n >= 0) {
        dc.SetFont(LegendFont);
        // The markers are hidden while the old graph is still current and shown again once the new
        // one is selected.
        ShowMarkers(false, dc);
        SelectGraph(n, dc);
        ShowMarkers(true, dc);
        // AkGraph counts from one and Index() from zero: index 2 is stored as 3.
        DiagData.AkGraph = DiagData.Graphs.Graphs().Index() + 1;
        ShowTraceReadout();
        dc.SetNullFont();
        // The legend's colours are part of the kept rendering: it shows the new current graph
        // only once it is rendered again.
        InvalidateGraphs();
    }
    dc.SetUserScale(1.0, 1.0);
}

void TQMGraphControl::ZoomToRect(const wxPoint& start, const wxPoint& end) {
    PushDiagramUndo(UndoPartSettings);
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    std::unique_ptr<DiagDataBaseObj> reference;
    if (recorder.Recording()) reference = std::make_unique<DiagDataBaseObj>(DiagData);
    bool valid = false;
    bool fault = false;
    WithOverlayPainter([&](DCPainter& dc) {
        ComputeLayoutMetrics(dc, 0, 0);
        valid = ZoomPlotToRect(DiagData.Plot[SelectedDiagram], SelectedDiag(), ToPaint(start),
                               ToPaint(end), fault);
    });
    if (fault)
        GetDiagramServices().ShowMessage(_("Value range invalid !"), "Quarvelmatix",
                                         wxOK | wxICON_EXCLAMATION);
    if (!valid) return;
    // Both auto-fit bits are cleared before AutoAdjustRanges, so that the zoomed range is not
    // fitted again. The other mode bits stay.
    DiagData.AutoMode &= ~(AutoFitX | AutoFitY);
    AutoAdjustRanges();
    NotifyModified();
    NotifyDiagramModified();
    if (reference) {
        if (QMXmlNode* command = recorder.AddCommand(L"CMD_MODIFYDIAGRAM", GetId()))
            WriteDiagramSettingsXml(DiagData, *command, reference.get());
    }
}

// Diagram 1 is tested first and wins where both contain the point; diagram 2 counts only while it
// is switched on. Outside both, the empty text clears the field.
void TQMGraphControl::ShowMouseReadout(const wxPoint& p) {
    const QMDiagObj* d = nullptr;
    if (Diagram1.Contains(p.x, p.y))
        d = &Diagram1;
    else if (SecondDiagramOn() && Diagram2.Contains(p.x, p.y))
        d = &Diagram2;
    wxString text;
    if (d) {
        // The conversions read the scales the diagram was laid out with.
        ZTPStr x, y;
        const int mode = GetDiagramServices().NumberFormat();
        Parser.FormatValue(x, d->PixelToX(p.x), mode, 0);
        Parser.FormatValue(y, d->PixelToY(p.y), mode, 0);
        text = wxString(L" X:") + x.c_str() + Parser.ListSeparator.c_str() + L" Y:" + y.c_str();
    }
    ShowStatus(text, MouseReadoutField);
}

// The caller owns the result, which is null when there are no graphs. SetData copies the bytes, so
// the local vector may go.
wxCustomDataObject* TQMGraphControl::MakeGraphDataObject() {
    GraphManagerObj& graphs = DiagData.Graphs;
    if (!graphs.HasGraphs()) return nullptr;
    const std::vector<unsigned char> bytes = GraphClipboardPayload::Build(graphs.WorkingGraph());
    auto* data = new wxCustomDataObject(GraphClipboardFormat());
    data->SetData(bytes.size(), bytes.data());
    return data;
}

void TQMGraphControl::OnMoveLegend(wxCommandEvent&) { StartKeyboardMove(DiagramDrag::DragLegend); }

void TQMGraphControl::OnMoveLabel(wxCommandEvent&) {
    // Without a selected label there is nothing to move: the command does nothing (also when
    // a macro plays it).
    if (!SelectedLabel && !drag_.Tracking()) return;
    StartKeyboardMove(DiagramDrag::DragLabel);
}

// Starts a move with no button held: OnMotion carries the band along, and the next left press
// finishes it through OnLeftDown.
void TQMGraphControl::StartKeyboardMove(int mode) {
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    // The old feedback has to go before BeginKeyboardMove, which is given a new mode and start
    // point.
    if (drag_.Tracking()) EraseDragFeedback();
    const bool started = drag_.BeginKeyboardMove(mode, ToPaint(p));
    MirrorDrag();
    if (started) {
        if (!HasCapture()) CaptureMouse();
    } else if (HasCapture()) {
        ReleaseMouse();
    }
    InvalidateLayout();
}
