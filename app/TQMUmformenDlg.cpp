/*
 * Passes a solve's settings back and forth between the shared record and the controls. Create
 * loads the layout, fills the lists and shows template 0; choosing or deleting a template goes
 * through ShowTemplate, which overwrites the record before the controls are set from it. OnOK
 * reads the controls back into the record alone, not into the template list. The template box
 * leaves out the working template, so its positions run one behind the list's indexes, and shown_
 * holds the list index.
 */
#include "app/TQMUmformenDlg.h"

#include "app/UmformenData.h"
#include "controls/ComboHistory.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/xrc/xmlres.h>

namespace {

// The option check boxes and their flag bits.
const struct {
    const char* name;
    std::uint16_t bit;
} FlagBoxes[] = {{"ID_GLANH", UmformenAppend},  {"ID_GLDEBUG", UmformenSingleStep},
                 {"ID_SW25", UmformenShorting}, {"ID_COMMENT", UmformenComment},
                 {"ID_RULES", UmformenRules}};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TQMUmformenDlg, TQMHilfeDlg)
    EVT_BUTTON(wxID_OK, TQMUmformenDlg::OnOKButton)
    EVT_BUTTON(wxID_CANCEL, TQMHilfeDlg::OnCancelClick)
    EVT_BUTTON(XRCID("ID_DELTEMPLATE"), TQMUmformenDlg::OnDeleteTemplate)
    EVT_COMBOBOX(XRCID("ID_TEMPLATE"), TQMUmformenDlg::OnTemplateSelected)
wxEND_EVENT_TABLE()
// clang-format on

TQMUmformenDlg::TQMUmformenDlg(UmformenData* data) : data_(data) {}

TQMUmformenDlg::~TQMUmformenDlg() = default;

// Must succeed before any other method runs, since the control pointers stay null until the layout
// is loaded.
bool TQMUmformenDlg::Create(wxWindow* parent, int id, const wxString& title) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgUmformen")) return false;
    RememberDefaultButton();
    SetId(id);
    SetTitle(title);
    Centre(wxBOTH);
    result_ = XRCCTRL(*this, "ID_ERGEBNIS", wxComboBox);
    keep_ = XRCCTRL(*this, "ID_PARAMETER", wxComboBox);
    keepTogether_ = XRCCTRL(*this, "ID_ERGEBNIS1", wxComboBox);
    template_ = XRCCTRL(*this, "ID_TEMPLATE", wxComboBox);
    if (data_->ResultHistory) FillComboHistory(*result_, *data_->ResultHistory);
    if (data_->KeepHistory) FillComboHistory(*keep_, *data_->KeepHistory);
    if (data_->KeeptogetherHistory) FillComboHistory(*keepTogether_, *data_->KeeptogetherHistory);
    template_->Clear();
    if (data_->Templates) {
        int index = 0;
        // Entry 0, the working template, gets no line in the box; list entry 1 becomes box
        // position 0.
        for (const AuflVorlageStruct& entry : *data_->Templates)
            if (index++ > 0) template_->Append(wxString(entry.Name.c_str()));
    }
    shown_ = 0;
    // Has to follow the Clear above, which would also wipe the name shown in the template box.
    ShowTemplate(0);
    template_->SetFocus();
    return true;
}

void TQMUmformenDlg::ShowTemplate(int index) {
    AuflVorlageObj* templates = data_->Templates;
    // Without a template list, or when the index cannot be selected, the record stays as it is and
    // is shown unchanged.
    if (templates && templates->Select(index)) data_->Settings = templates->Current();
    const AuflVorlageStruct& shown = data_->Settings;
    result_->SetValue(wxString(shown.ErgStr.c_str()));
    keep_->SetValue(wxString(shown.KeepStr.c_str()));
    keepTogether_->SetValue(wxString(shown.KeeptogetherStr.c_str()));
    template_->SetValue(wxString(shown.Name.c_str()));
    XRCCTRL(*this, data_->Selection ? "ID_SW21" : "ID_SW20", wxRadioButton)->SetValue(true);
    XRCCTRL(*this, "ID_SW10", wxCheckBox)->SetValue(shown.Mode != 0);
    for (const auto& box : FlagBoxes)
        XRCCTRL(*this, box.name, wxCheckBox)->SetValue((shown.Append & box.bit) != 0);
    wxTextCtrl* definitions = XRCCTRL(*this, "ID_DEFINITIONS", wxTextCtrl);
    definitions->Clear();
    for (const ZTPStr& line : shown.ParamList) definitions->AppendText(wxString(line.c_str()) + "\n");
    XRCCTRL(*this, "ID_DELTEMPLATE", wxButton)->Enable(index > 0);
}

void TQMUmformenDlg::OnTemplateSelected(wxCommandEvent&) {
    const int selected = template_->GetSelection();
    // The first line of the box has selection 0 and gives index 1; no selection falls back to the
    // working template.
    shown_ = selected == wxNOT_FOUND ? 0 : selected + 1;
    ShowTemplate(shown_);
}

// Deleting is not undone by Cancel and does not mark the document modified.
void TQMUmformenDlg::OnDeleteTemplate(wxCommandEvent&) {
    // Protects the working template, and keeps the unsigned position below from wrapping around.
    if (shown_ <= 0) return;
    // With shown_ at 3, box position 2 and list entry 3 go, which keeps both in step.
    template_->Delete(static_cast<unsigned>(shown_ - 1));
    if (data_->Templates && data_->Templates->Select(shown_)) data_->Templates->DeleteCurrent();
    shown_ = 0;
    ShowTemplate(0);
}

void TQMUmformenDlg::OnOKButton(wxCommandEvent&) { OnOK(); }

// A solve without a label to solve for could only fail, naming nothing: ask for it first.
bool TQMUmformenDlg::HasResultLabel() {
    // Trimming changes only this copy; OnOK stores the text as typed.
    wxString label = result_->GetValue();
    if (!label.Trim(true).Trim(false).empty()) return true;
    wxMessageBox(_("Please enter the label to solve for under \"Solve for\"."), "Quarvelmatix",
                 wxOK | wxICON_EXCLAMATION | wxCENTRE, this);
    result_->SetFocus();
    return false;
}

void TQMUmformenDlg::OnOK() {
    // Checked before anything is written, so a refused OK leaves record and histories untouched.
    if (!HasResultLabel()) return;
    AuflVorlageStruct& settings = data_->Settings;
    settings.ErgStr = result_->GetValue().wc_str();
    settings.KeepStr = keep_->GetValue().wc_str();
    settings.KeeptogetherStr = keepTogether_->GetValue().wc_str();
    settings.Name = template_->GetValue().wc_str();
    StoreHistories();
    if (XRCCTRL(*this, "ID_SW20", wxRadioButton)->GetValue()) data_->Selection = 0;
    else if (XRCCTRL(*this, "ID_SW21", wxRadioButton)->GetValue()) data_->Selection = 1;
    settings.Mode = XRCCTRL(*this, "ID_SW10", wxCheckBox)->GetValue() ? 1 : 0;
    // Built from zero, so a cleared box clears its bit and bits without a box are not carried
    // over.
    std::uint16_t flags = 0;
    for (const auto& box : FlagBoxes)
        if (XRCCTRL(*this, box.name, wxCheckBox)->GetValue()) flags |= box.bit;
    settings.Append = flags;
    settings.ParamList.DeleteAll();
    // This mode skips empty tokens: "a=1", a blank line and "b=2" give two entries, and the line
    // break ShowTemplate puts after the last definition adds none.
    wxStringTokenizer lines(XRCCTRL(*this, "ID_DEFINITIONS", wxTextCtrl)->GetValue(), "\r\n",
                            wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        settings.ParamList.AppendNew();
        settings.ParamList.Current() = lines.GetNextToken().wc_str();
    }
    EndDialog(wxID_OK);
}

// Typed entries still reach the histories, but the other controls are not read; the record keeps
// the template last shown.
void TQMUmformenDlg::OnCancel() {
    StoreHistories();
    EndDialog(wxID_CANCEL);
}

void TQMUmformenDlg::StoreHistories() {
    if (data_->ResultHistory) StoreComboHistory(*result_, *data_->ResultHistory);
    if (data_->KeepHistory) StoreComboHistory(*keep_, *data_->KeepHistory);
    if (data_->KeeptogetherHistory) StoreComboHistory(*keepTogether_, *data_->KeeptogetherHistory);
}
