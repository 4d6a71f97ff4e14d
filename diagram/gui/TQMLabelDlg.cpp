/*
 * Edits a label through text fields and check boxes. Create fills the controls from the label, the
 * show boxes switch their fields on and off while the dialog is open, and OnOK reads everything
 * back. Both directions use the same flag table and the same number format source, so they have to
 * stay in step. The label is not owned and must outlive the dialog.
 */
#include "diagram/gui/TQMLabelDlg.h"

#include "controls/FontPicker.h"
#include "diagram/DiagramLabels.h"
#include "expr/ZahlFormatObj.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace {

struct FlagBox {
    const char* name;
    int32_t bit;
};

// Create and OnOK both walk this table, so a new entry is loaded and stored without further code,
// provided the layout has a check box of that name.
constexpr FlagBox FlagBoxes[] = {
    {"ID_SHOWLABEL", DiagramLabels::LabelShowText}, {"ID_SHOWX", DiagramLabels::LabelShowX},
    {"ID_SHOWY", DiagramLabels::LabelShowY},        {"ID_FRAME", DiagramLabels::LabelFrame},
    {"ID_TRANSPARENT", DiagramLabels::LabelTransparent}, {"ID_ARROW", DiagramLabels::LabelArrow},
};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TQMLabelDlg, TQMHilfeDlg)
    EVT_BUTTON(wxID_OK, TQMLabelDlg::OnOKButton)
    EVT_BUTTON(wxID_CANCEL, TQMHilfeDlg::OnCancelClick)
    EVT_BUTTON(XRCID("ID_FONT"), TQMLabelDlg::OnFont)
    EVT_CHECKBOX(XRCID("ID_SHOWLABEL"), TQMLabelDlg::OnShowToggle)
    EVT_CHECKBOX(XRCID("ID_SHOWX"), TQMLabelDlg::OnShowToggle)
    EVT_CHECKBOX(XRCID("ID_SHOWY"), TQMLabelDlg::OnShowToggle)
wxEND_EVENT_TABLE()
// clang-format on

TQMLabelDlg::TQMLabelDlg(LabelObj* label, int numberMode) : label_(label), numberMode_(numberMode) {}

bool TQMLabelDlg::Create(wxWindow* parent, int helpId, const wxString& title) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgLabel")) return false;
    SetId(helpId);
    SetTitle(title);
    Centre();
    for (const FlagBox& box : FlagBoxes)
        XRCCTRL(*this, box.name, wxCheckBox)->SetValue((label_->Flags & box.bit) != 0);
    XRCCTRL(*this, "ID_LABEL", wxTextCtrl)->SetValue(label_->Text.c_str());
    const ZahlFormatObj format(GetNumListFormat());
    ZTPStr x, y;
    // The number mode affects only how the anchor values are displayed; OnOK reads them back
    // without it.
    format.FormatValue(x, label_->XPos, numberMode_, 0);
    format.FormatValue(y, label_->YPos, numberMode_, 0);
    XRCCTRL(*this, "ID_XPOS", wxTextCtrl)->SetValue(x.c_str());
    XRCCTRL(*this, "ID_YPOS", wxTextCtrl)->SetValue(y.c_str());
    // Setting a check box from code sends no event, so the fields' first state has to be set here.
    UpdateEnabling();
    XRCCTRL(*this, "ID_LABEL", wxTextCtrl)->SetFocus();
    RememberDefaultButton();
    return true;
}

// Disabling a field does not clear it: its text returns unchanged when the box is ticked again,
// and OnOK stores it even while it is disabled.
void TQMLabelDlg::UpdateEnabling() {
    const std::pair<const char*, const char*> pairs[] = {
        {"ID_SHOWLABEL", "ID_LABEL"}, {"ID_SHOWX", "ID_XPOS"}, {"ID_SHOWY", "ID_YPOS"}};
    for (const auto& [box, field] : pairs)
        XRCCTRL(*this, field, wxTextCtrl)->Enable(XRCCTRL(*this, box, wxCheckBox)->GetValue());
}

void TQMLabelDlg::OnOK() {
    for (const FlagBox& box : FlagBoxes) {
        // Label flags that are not in the table keep their values.
        if (XRCCTRL(*this, box.name, wxCheckBox)->GetValue())
            label_->Flags |= box.bit;
        else
            label_->Flags &= ~box.bit;
    }
    label_->Text = XRCCTRL(*this, "ID_LABEL", wxTextCtrl)->GetValue().wc_str();
    const ZahlFormatObj format(GetNumListFormat());
    // Even an untouched position is read back from its text, so it returns only as exactly as the
    // format displayed it.
    label_->XPos = format.TextToValue(XRCCTRL(*this, "ID_XPOS", wxTextCtrl)->GetValue().wc_str());
    label_->YPos = format.TextToValue(XRCCTRL(*this, "ID_YPOS", wxTextCtrl)->GetValue().wc_str());
    EndDialog(wxID_OK);
}

void TQMLabelDlg::OnOKButton(wxCommandEvent&) { OnOK(); }

void TQMLabelDlg::OnFont(wxCommandEvent&) { ChooseFont(this, label_->Font, _("Label font")); }

void TQMLabelDlg::OnShowToggle(wxCommandEvent&) { UpdateEnabling(); }
