// The label commands of a diagram window and "Legend on top" (part of TQMGraphControl).

#include "controls/MyMacroRecorder.h"
#include "diagram/DiagramMoves.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/TQMGraphControl.h"
#include "diagram/gui/TQMLabelDlg.h"
#include "document/LabelsXml.h"
#include "document/PlotScales.h"

#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <memory>

namespace {

constexpr int LabelHelpId = 3017;
// A bit within DiagData.AutoMode. As AfterGraphsDeleted tests AutoMode > 0, this bit alone is
// enough to have the ranges renewed there.
constexpr int32_t LegendOnTop = 0x2;
// Starting flags of a new label; AddLabel adds LabelDiagram2 when the second diagram is selected.
constexpr int32_t NewLabelFlags = DiagramLabels::LabelShowText | DiagramLabels::LabelShowX |
                                  DiagramLabels::LabelShowY | DiagramLabels::LabelFrame |
                                  DiagramLabels::LabelArrow;

// Position of the label in the list; -1 when it is not there.
int IndexOf(const LabelArrObj& list, const LabelObj* label) {
    // Compares addresses, not contents, so two labels with the same text and position are still
    // told apart.
    int i = 0;
    for (const LabelObj& l : list) {
        if (&l == label) return i;
        ++i;
    }
    return -1;
}

}  // namespace

int TQMGraphControl::HitTestLabel(int x, int y) {
    // The label helper is prepared before each query. The result counts from 1, with 0 for no hit,
    // and fits SelectLabel directly.
    PrepareLabels();
    return labels_.HitTestLabel(x, y);
}

wxPoint TQMGraphControl::GetLabelPosition(const LabelObj& label, bool withOffset) {
    PrepareLabels();
    bool fault = false;
    const PaintPoint p = labels_.GetLabelPosition(label, withOffset, &fault);
    // A position found without fault releases the latch, so that a later fault is reported anew.
    if (fault)
        ReportLabelFault();
    else
        labelFaultLatched_ = false;
    return {p.x, p.y};
}

// Shown once while the fault lasts, and posted: painting may find it again and again, and a
// paint must not open a message box.
void TQMGraphControl::ReportLabelFault() {
    if (labelFaultLatched_) return;
    labelFaultLatched_ = true;
    CallAfter([] {
        GetDiagramServices().ShowMessage(_("Value range invalid !"), "Quarvelmatix",
                                         wxOK | wxICON_EXCLAMATION);
    });
}

// Collects the faults of all shown labels before it touches the latch; decided label by label, a
// good one would release it and the message would return. It uses labels_ as last prepared.
void TQMGraphControl::CheckLabelPositions() {
    bool fault = false;
    for (const LabelObj& label : DiagData.Labels) {
        if (!labels_.IsShown(label)) continue;
        bool f = false;
        labels_.GetLabelPosition(label, true, &f);
        fault = fault || f;
    }
    if (fault)
        ReportLabelFault();
    else
        labelFaultLatched_ = false;
}

bool TQMGraphControl::SelectLabel(int n) {
    LabelArrObj& list = DiagData.Labels;
    // A number from a macro file may lie anywhere: outside the list it selects nothing.
    if (n <= 0 || n > list.Count()) return false;
    list.Select(n - 1);
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    // Recorded only when the selection really changes, so the comparison has to come before
    // SelectedLabel is set below. The macro stores n, counted from 1 as this method expects it.
    if (recorder.Recording() && &list.Current() != SelectedLabel) {
        if (QMXmlNode* command = recorder.AddCommand(L"CMD_SELECTLABEL", GetId()))
            command->AddProperty(L"index", std::to_wstring(n).c_str());
    }
    SelectedLabel = &list.Current();
    return true;
}

void TQMGraphControl::EnsureLayout(DCPainter& dc) {
    ComputeLayoutMetrics(dc, 0, 0);
    // Metrics are computed each time, the full layout only when it has become invalid.
    if (!LayoutValid) RecalculateLayout(dc, false);
}

// AddLabel runs this right before KeepLabelInside, which reads the label's width and height.
void TQMGraphControl::MeasureLabel(LabelObj& label) {
    WithOverlayPainter([&](DCPainter& dc) {
        EnsureLayout(dc);
        PrepareLabels();
        labels_.DrawLabelText(dc, label, 0, 0, false);
    });
}

// Returns true only after OK. A `reference` list marks the label as newly added by AddLabel; null
// means that an existing label is being changed.
bool TQMGraphControl::EditLabel(LabelObj* label, const LabelArrObj* reference) {
    if (!label) return false;
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    std::unique_ptr<LabelArrObj> own;
    // The copy serves the macro recorder alone, so it is made only while recording, and before the
    // dialog can alter the label.
    if (!reference && recorder.Recording()) own = std::make_unique<LabelArrObj>(DiagData.Labels);
    // The undo state holds the label as it was before the dialog. It is stored only on OK, so
    // a cancelled dialog leaves the undo list exactly as it was (redo states included).
    const LabelObj before = *label;
    TQMLabelDlg dialog(label, GetDiagramServices().NumberFormat());
    if (!dialog.Create(GetDiagramServices().GetTopWindow(), LabelHelpId, _("Label options")))
        return false;
    if (dialog.ShowModal() != wxID_OK) return false;
    // The edited label is set aside and the old one put back while the undo state is stored;
    // without this exchange undo would restore the edited label.
    const LabelObj after = *label;
    *label = before;
    PushDiagramUndo(UndoPartSettings);
    *label = after;
    MeasureLabel(*label);
    if (recorder.Recording()) {
        const LabelArrObj* previous = reference ? reference : own.get();
        if (QMXmlNode* command =
                recorder.AddCommand(reference ? L"CMD_ADDLABEL" : L"CMD_MODIFYLABEL", GetId()))
            WriteLabelsXml(DiagData.Labels, *command, previous);
    }
    NotifyModified();
    InvalidateLayout();
    return true;
}

// Moves the label by changing its offsets, not the point it marks, and returns whether it had to.
// The plot area of the label's own diagram is the limit, whichever diagram is selected.
bool TQMGraphControl::KeepLabelInside(LabelObj& label) {
    const wxPoint p = GetLabelPosition(label, true);
    const QMDiagObj& d = (label.Flags & DiagramLabels::LabelDiagram2) ? Diagram2 : Diagram1;
    const PaintPoint shift =
        ShiftInside(p.x, p.y, label.Width, label.Height, d.Left, d.Right, d.Top, d.Bottom);
    if (shift.x == 0 && shift.y == 0) return false;
    label.XOffs = ShiftedLabelOffset(label.XOffs, shift.x, d.Right - d.Left);
    label.YOffs = ShiftedLabelOffset(label.YOffs, shift.y, d.Bottom - d.Top);
    return true;
}

void TQMGraphControl::AddLabel() {
    PushDiagramUndo(UndoPartSettings);
    LabelArrObj& list = DiagData.Labels;
    list.AppendNew();
    LabelObj* label = &list.Current();
    QMDiagObj& d = SelectedDiag();
    GraphManagerObj& graphs = DiagData.Graphs;
    double x = 0, y = 0;
    // The label starts at the trace cursor's point. With no graphs, or a trace point beyond the
    // end of the working graph, it starts at 0, 0.
    if (graphs.HasGraphs() && d.TracePoint < graphs.WorkingGraph().PointCount) {
        const GraphDataObj& g = graphs.WorkingGraph();
        x = g.X[d.TracePoint];
        // The conversion gets a copy, so that XPos keeps the x value as stored in the graph.
        double shownX = x;
        y = ConvertToPlotValue(DiagData.Plot[SelectedDiagram], g.Y[d.TracePoint], shownX);
    }
    // Taken after the append but before the label is filled in, so the list handed to the macro
    // already has an entry for the new label.
    const LabelArrObj reference(list);
    label->Flags = NewLabelFlags | (SelectedDiagram == 1 ? DiagramLabels::LabelDiagram2 : 0);
    label->Text.Clear();
    label->XPos = x;
    label->YPos = y;
    label->XOffs = label->YOffs = 0;
    if (EditLabel(label, &reference)) {
        MeasureLabel(*label);
        KeepLabelInside(*label);
    } else {
        // After a cancelled dialog the appended label is taken out again, found by its address.
        list.DeleteRange(IndexOf(list, label), 1);
        list.Select(0);
    }
    NotifyModified();
    InvalidateLayout();
}

void TQMGraphControl::DeleteSelectedLabel() {
    if (!SelectedLabel) return;
    // Comes before the list is changed, as a move still running refers to the selected label.
    EndLabelMoveFirst();
    PushDiagramUndo(UndoPartSettings);
    LabelArrObj& list = DiagData.Labels;
    const int index = IndexOf(list, SelectedLabel);
    if (index < 0) return;
    list.DeleteRange(index, 1);
    list.Select(0);
    NotifyModified();
    InvalidateLayout();
    // The label it pointed to is gone from the list.
    SelectedLabel = nullptr;
}

void TQMGraphControl::DeleteAllLabels() {
    EndLabelMoveFirst();
    PushDiagramUndo(UndoPartSettings);
    LabelArrObj& list = DiagData.Labels;
    // Only labels of the selected diagram are removed; those of the other one stay.
    const bool second = SelectedDiagram == 1;
    for (int i = 0; i < list.Count();) {
        list.Select(i);
        // After a deletion the next label slides into place i, so i advances only past labels that
        // stay. With two labels to delete followed by one to keep, i is 0 for all three and ends
        // at 1.
        if (((list.Current().Flags & DiagramLabels::LabelDiagram2) != 0) == second)
            list.DeleteRange(i, 1);
        else
            ++i;
    }
    list.Select(0);
    NotifyModified();
    InvalidateLayout();
    SelectedLabel = nullptr;
}

void TQMGraphControl::ShowLabels() {
    PushDiagramUndo(UndoPartSettings);
    bool changed = false;
    // The plot areas that KeepLabelInside measures against must be valid before the loop starts.
    WithOverlayPainter([&](DCPainter& dc) { EnsureLayout(dc); });
    PrepareLabels();
    for (LabelObj& label : DiagData.Labels) {
        // A label of a diagram that is not shown has no plot area to be kept in.
        if (!labels_.IsShown(label)) continue;
        if (KeepLabelInside(label)) changed = true;
    }
    // If all labels were already inside, the document is not marked as modified.
    if (!changed) return;
    NotifyModified();
    InvalidateLayout();
}

void TQMGraphControl::SetLegendOnTop(bool onTop) {
    PushDiagramUndo(UndoPartSettings);
    if (onTop) {
        // The bit is set first because AutoAdjustRanges hands AutoMode on to the scaling.
        // Switching off only clears the bit and leaves the ranges as they are.
        DiagData.AutoMode |= LegendOnTop;
        AutoAdjustRanges();
    } else {
        DiagData.AutoMode &= ~LegendOnTop;
    }
    // In both directions the legend's stored position goes back to 0, 0.
    DiagData.LegX = DiagData.LegY = 0;
    InvalidateLayout();
    NotifyModified();
}

void TQMGraphControl::OnAddLabel(wxCommandEvent&) { AddLabel(); }

void TQMGraphControl::OnLabelOptions(wxCommandEvent&) {
    if (SelectedLabel) EditLabel(SelectedLabel, nullptr);
}

void TQMGraphControl::OnSelectLabel(wxCommandEvent&) {
    wxArrayString texts;
    // The texts are added in list order, so the chosen row plus 1 is the label number that
    // SelectLabel takes.
    for (const LabelObj& label : DiagData.Labels) texts.Add(label.Text.c_str());
    // With no label there is nothing to choose.
    if (texts.IsEmpty()) return;
    wxSingleChoiceDialog dialog(GetDiagramServices().GetTopWindow(), _("Chose label:"),
                                "Quarvelmatix", texts, static_cast<void**>(nullptr),
                                wxCHOICEDLG_STYLE);
    if (dialog.ShowModal() != wxID_OK) return;
    SelectLabel(dialog.GetSelection() + 1);
    InvalidateGraphs();
    // The menu opens at the mouse pointer, whose screen position is converted to the window
    // coordinates a popup needs.
    PopupAndDelete(wxXmlResource::Get()->LoadMenu("menuLabel"),
                   ScreenToClient(wxGetMousePosition()));
}

void TQMGraphControl::OnDeleteLabel(wxCommandEvent&) { DeleteSelectedLabel(); }
void TQMGraphControl::OnDeleteAllLabels(wxCommandEvent&) { DeleteAllLabels(); }
void TQMGraphControl::OnShowLabels(wxCommandEvent&) { ShowLabels(); }
void TQMGraphControl::OnLegendOnTop(wxCommandEvent& event) { SetLegendOnTop(event.IsChecked()); }
