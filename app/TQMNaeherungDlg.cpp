/*
 * Moves an approximation record into the dialog's controls and back. Create fills the controls
 * from data_; the handlers then keep dependent controls in step (X3 with X1 and X2, the enabled
 * state with the graph check box, the point limit with the kind), and OnOKButton collects the
 * result into the record. Typed points pass through ReadEntry first, so that they are compared
 * with the list in the form the list holds. The handlers use controls of the loaded layout, so
 * Create must have succeeded before them.
 */
#include "app/TQMNaeherungDlg.h"

#include "app/ApproximationPoints.h"
#include "app/MyApp.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

namespace {

// The radio buttons and the kinds they stand for.
const struct {
    const char* name;
    int kind;
} KindButtons[] = {{"ID_SW10", 0}, {"ID_SW12", 2}, {"ID_SW13", 3}, {"ID_SW14", 4}, {"ID_SW15", 5}};

const char* const XNames[] = {"ID_X1", "ID_X2", "ID_X3"};
const char* const YNames[] = {"ID_Y1", "ID_Y2", "ID_Y3"};
// Longer coordinate texts are cut to this many characters when OK stores them.
constexpr size_t MaxCoordinateLength = 80;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TQMNaeherungDlg, TQMHilfeDlg)
    EVT_TEXT_ENTER(XRCID("ID_NEWLINE"), TQMNaeherungDlg::OnAddPoint)
    EVT_TEXT(XRCID("ID_NEWLINE"), TQMNaeherungDlg::OnNewPointChanged)
    EVT_LISTBOX(XRCID("ID_PARAMETER"), TQMNaeherungDlg::OnPointSelected)
    EVT_CHECKBOX(XRCID("ID_CURGRAPH"), TQMNaeherungDlg::OnCurrentGraph)
    EVT_TEXT(XRCID("ID_X1"), TQMNaeherungDlg::OnXChanged)
    EVT_TEXT(XRCID("ID_X2"), TQMNaeherungDlg::OnXChanged)
    EVT_BUTTON(wxID_OK, TQMNaeherungDlg::OnOKButton)
    EVT_BUTTON(wxID_CANCEL, TQMHilfeDlg::OnCancelClick)
    EVT_BUTTON(wxID_YES, TQMNaeherungDlg::OnAddPoint)
    EVT_BUTTON(wxID_NO, TQMNaeherungDlg::OnDeletePoint)
    EVT_BUTTON(XRCID("IDIGNORE"), TQMNaeherungDlg::OnDeleteAllPoints)
    EVT_RADIOBUTTON(XRCID("ID_SW10"), TQMNaeherungDlg::OnKindSelected)
    EVT_RADIOBUTTON(XRCID("ID_SW12"), TQMNaeherungDlg::OnKindSelected)
    EVT_RADIOBUTTON(XRCID("ID_SW13"), TQMNaeherungDlg::OnKindSelected)
    EVT_RADIOBUTTON(XRCID("ID_SW14"), TQMNaeherungDlg::OnKindSelected)
    EVT_RADIOBUTTON(XRCID("ID_SW15"), TQMNaeherungDlg::OnKindSelected)
wxEND_EVENT_TABLE()
// clang-format on

TQMNaeherungDlg::TQMNaeherungDlg(NaeherungDataType* data) : data_(data) {}

bool TQMNaeherungDlg::Create(wxWindow* parent, wxWindowID id, const wxString& title) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgNaeherung")) return false;
    RememberDefaultButton();
    SetId(id);
    SetTitle(title);
    CentreOnParent(wxBOTH);
    points_ = XRCCTRL(*this, "ID_PARAMETER", wxListBox);

    // Kind 1 has no radio button, as the second notebook page stands for it; for Mode 1 this loop
    // checks none.
    for (const auto& button : KindButtons)
        if (button.kind == data_->Mode) XRCCTRL(*this, button.name, wxRadioButton)->SetValue(true);
    XRCCTRL(*this, "ID_PARAMBK", wxNotebook)->SetSelection(data_->Mode == 1 ? 1 : 0);
    XRCCTRL(*this, "ID_CURGRAPH", wxCheckBox)->SetValue(data_->CurGraph);
    SetText("ID_ERGEBNIS", data_->ErgStr.c_str());

    for (const std::wstring& entry : Points().Entries(data_->ParamStr.c_str())) points_->Append(entry);
    for (int n = 0; n < 3; ++n) {
        SetText(XNames[n], data_->XStr[n].c_str());
        SetText(YNames[n], data_->YStr[n].c_str());
    }
    // Has to follow the loop above: it replaces the X3 text loaded from the record by the computed
    // one. SetText sends no event, so OnXChanged has not done this already.
    UpdateX3();
    UpdateGraphControls();
    Refresh();

    auto* count = XRCCTRL(*this, "ID_NUMPTS", wxSpinCtrl);
    // The range comes first, since the control confines a value to the range in force.
    count->SetRange(2, MaxPoints(data_->Mode));
    count->SetValue(data_->NumPts);
    XRCCTRL(*this, "ID_ERGEBNIS", wxTextCtrl)->SetFocus();
    return true;
}

// Cancel and OK both end with EndModal, so the dialog has to be run with ShowModal.
void TQMNaeherungDlg::OnCancel() {
    EndModal(wxID_CANCEL);
}

wxString TQMNaeherungDlg::Text(const char* name) const {
    return XRCCTRL(*this, name, wxTextCtrl)->GetValue();
}

void TQMNaeherungDlg::SetText(const char* name, const wxString& text) {
    // ChangeValue: filling the fields is no edit of X1 or X2.
    XRCCTRL(*this, name, wxTextCtrl)->ChangeValue(text);
}

int TQMNaeherungDlg::CheckedKind() const {
    for (const auto& button : KindButtons)
        if (XRCCTRL(*this, button.name, wxRadioButton)->GetValue()) return button.kind;
    // Callers take -1 as a reason to change nothing: neither the point limit nor the stored Mode.
    return -1;
}

// Keeps the three x values equidistant by repeating the step from X1 to X2: with 1 and 3 it shows
// 3 + (3 - 1) = 5. The result is written with the application's Numberformat.
void TQMNaeherungDlg::UpdateX3() {
    const ZahlFormatObj notation(GetNumListFormat());
    const double x1 = notation.TextToValue(Text("ID_X1").wc_str());
    const double x2 = notation.TextToValue(Text("ID_X2").wc_str());
    ZTPStr x3;
    notation.FormatValue(x3, x2 + (x2 - x1), wxGetApp().Numberformat);
    SetText("ID_X3", x3.c_str());
}

ApproximationPoints TQMNaeherungDlg::Points() {
    return ApproximationPoints(GetNumListFormat());
}

bool TQMNaeherungDlg::FromGraph() const {
    return XRCCTRL(*this, "ID_CURGRAPH", wxCheckBox)->GetValue();
}

void TQMNaeherungDlg::UpdateGraphControls() {
    const bool fromGraph = FromGraph();
    data_->CurGraph = fromGraph;
    // X3 stays disabled in either state because it is computed, not typed.
    XRCCTRL(*this, "ID_X3", wxTextCtrl)->Enable(false);
    points_->Enable(!fromGraph);
    XRCCTRL(*this, "ID_NEWLINE", wxTextCtrl)->Enable(!fromGraph);
    // wxID_NO deletes the selected point, IDIGNORE all of them; both make sense only for listed
    // points.
    for (const int id : {static_cast<int>(wxID_NO), XRCID("IDIGNORE")}) FindWindow(id)->Enable(!fromGraph);
    UpdateAddButton();
    XRCCTRL(*this, "ID_NUMPTSTEXT", wxWindow)->Enable(fromGraph);
    XRCCTRL(*this, "ID_NUMPTS", wxSpinCtrl)->Enable(fromGraph);
}

// Add has nothing to add while the field is empty.
void TQMNaeherungDlg::UpdateAddButton() {
    FindWindow(wxID_YES)->Enable(!FromGraph() && !Text("ID_NEWLINE").empty());
}

void TQMNaeherungDlg::OnNewPointChanged(wxCommandEvent&) {
    UpdateAddButton();
}

void TQMNaeherungDlg::ShowNoPoint(const wxString& text) {
    wxMessageBox(wxString::Format(_("\"%s\" is not one point: type its x and y value with a blank or \"%s\" "
                                    "between them."),
                                  text, wxString(GetNumListFormat().ListSeparator.c_str())),
                 "Quarvelmatix", wxOK | wxICON_EXCLAMATION | wxCENTRE, this);
    auto* field = XRCCTRL(*this, "ID_NEWLINE", wxTextCtrl);
    field->SetFocus();
    // With the whole text selected, the next typing replaces it.
    field->SelectAll();
}

// This cannot call itself again: UpdateX3 writes only ID_X3, and without a text event.
void TQMNaeherungDlg::OnXChanged(wxCommandEvent&) {
    UpdateX3();
}

void TQMNaeherungDlg::OnCurrentGraph(wxCommandEvent&) {
    UpdateGraphControls();
}

void TQMNaeherungDlg::OnKindSelected(wxCommandEvent&) {
    const int kind = CheckedKind();
    if (kind < 0) return;
    auto* count = XRCCTRL(*this, "ID_NUMPTS", wxSpinCtrl);
    const int max = MaxPoints(kind);
    count->SetRange(2, max);
    // A count above the new limit is brought down to it: going from kind 0 with 50 points to kind
    // 3 gives 20, while 12 stays 12.
    if (count->GetValue() > max) count->SetValue(max);
}

// Runs for Enter in the field as well as for the button. The button is disabled while the field is
// empty, but Enter can still arrive then, hence the test for empty text.
void TQMNaeherungDlg::OnAddPoint(wxCommandEvent&) {
    const wxString typed = Text("ID_NEWLINE");
    std::wstring entry;
    if (typed.empty()) {
        wxBell();
        return;
    }
    if (!Points().ReadEntry(typed.ToStdWstring(), entry)) {
        ShowNoPoint(typed);
        return;
    }
    // The entry is compared, not the typed text, since entries are what the list holds. On a
    // duplicate the typed text stays in the field.
    if (points_->FindString(entry, true) != wxNOT_FOUND) {
        wxBell();
        return;
    }
    points_->Append(entry);
    SetText("ID_NEWLINE", wxEmptyString);
    // SetText sends no text event, so OnNewPointChanged does not run and the button needs this
    // call.
    UpdateAddButton();
}

void TQMNaeherungDlg::OnPointSelected(wxCommandEvent&) {
    const int selected = points_->GetSelection();
    if (selected != wxNOT_FOUND) SetText("ID_NEWLINE", points_->GetString(selected));
    UpdateAddButton();
}

// Selecting a point copies it into the field; a point deleted from the list must not come back
// from there at Insert.
void TQMNaeherungDlg::ForgetTypedPoint(const wxArrayString& removed) {
    const wxString typed = Text("ID_NEWLINE");
    std::wstring entry;
    // Text that cannot be read as a point is compared just as it was typed.
    if (!Points().ReadEntry(typed.ToStdWstring(), entry)) entry = typed.ToStdWstring();
    if (removed.Index(entry, true) == wxNOT_FOUND) return;
    SetText("ID_NEWLINE", wxEmptyString);
    UpdateAddButton();
}

void TQMNaeherungDlg::OnDeletePoint(wxCommandEvent&) {
    const int selected = points_->GetSelection();
    if (selected == wxNOT_FOUND) {
        wxBell();
        return;
    }
    wxArrayString removed;
    // Read before Delete, after which the index means another entry or none.
    removed.Add(points_->GetString(selected));
    points_->Delete(selected);
    ForgetTypedPoint(removed);
}

void TQMNaeherungDlg::OnDeleteAllPoints(wxCommandEvent&) {
    const wxArrayString removed = points_->GetStrings();
    points_->Clear();
    ForgetTypedPoint(removed);
}

// The listed points are what Insert fits: neither taken from the graph nor the second page.
bool TQMNaeherungDlg::ListInUse() const {
    return !FromGraph() && XRCCTRL(*this, "ID_PARAMBK", wxNotebook)->GetSelection() == 0;
}

// Tests before it stores: the one refusal comes ahead of the writes to data_ below, so it leaves
// the dialog open with nothing stored from this attempt.
void TQMNaeherungDlg::OnOKButton(wxCommandEvent&) {
    wxString all;
    // Entries A and B become "A B", the text that Create later hands to Entries to fill the list
    // again.
    for (unsigned n = 0; n < points_->GetCount(); ++n) {
        if (n > 0) all += ' ';
        all += points_->GetString(n);
    }
    // A point typed but not added counts too, once.
    const wxString typed = Text("ID_NEWLINE");
    std::wstring entry;
    // Unreadable text stops OK only while the list is in use; with the graph or the second page it
    // is dropped.
    if (!typed.empty() && Points().ReadEntry(typed.ToStdWstring(), entry)) {
        if (points_->FindString(entry, true) == wxNOT_FOUND) {
            if (!all.empty()) all += ' ';
            all += entry;
        }
    } else if (!typed.empty() && ListInUse()) {
        ShowNoPoint(typed);
        return;
    }
    data_->ErgStr = Text("ID_ERGEBNIS").wc_str();
    data_->ParamStr = all.wc_str();
    for (int n = 0; n < 3; ++n) {
        data_->XStr[n] = Text(XNames[n]).Left(MaxCoordinateLength).wc_str();
        data_->YStr[n] = Text(YNames[n]).Left(MaxCoordinateLength).wc_str();
    }
    // The notebook page decides last: with the second page in front Mode becomes 1 whatever button
    // is checked. On the first page without a checked button Mode keeps its value.
    const int kind = CheckedKind();
    if (kind >= 0) data_->Mode = static_cast<uint16_t>(kind);
    if (XRCCTRL(*this, "ID_PARAMBK", wxNotebook)->GetSelection() == 1) data_->Mode = 1;
    data_->CurGraph = XRCCTRL(*this, "ID_CURGRAPH", wxCheckBox)->GetValue();
    data_->NumPts = XRCCTRL(*this, "ID_NUMPTS", wxSpinCtrl)->GetValue();
    EndModal(wxID_OK);
}
