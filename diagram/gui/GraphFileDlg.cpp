/*
 * Moves a file name and flag bits between a record and a dialog's controls. The record is held by
 * reference and must outlive the dialog. CreateFromLayout has to succeed before the handlers run,
 * because they find the controls by the names in the layout.
 */
#include "diagram/gui/GraphFileDlg.h"

#include "diagram/gui/GraphFileChooser.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <utility>

// clang-format off
wxBEGIN_EVENT_TABLE(GraphFileDlg, TQMHilfeDlg)
    EVT_BUTTON(wxID_YES, GraphFileDlg::OnBrowse)
    EVT_BUTTON(wxID_OK, GraphFileDlg::OnOKButton)
    EVT_BUTTON(wxID_CANCEL, TQMHilfeDlg::OnCancelClick)
wxEND_EVENT_TABLE()
// clang-format on

GraphFileDlg::GraphFileDlg(ZTPStr& fileName, uint16_t& flags, std::vector<FlagBox> boxes, bool saving)
    : fileName_(fileName), flags_(flags), boxes_(std::move(boxes)), saving_(saving) {}

bool GraphFileDlg::CreateFromLayout(wxWindow* parent, const char* layout, int helpId, const wxString& title) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, layout)) return false;
    RememberDefaultButton();
    SetId(helpId);
    SetTitle(title);
    Centre(wxBOTH);
    auto* file = XRCCTRL(*this, "ID_GRAPHFILE", wxTextCtrl);
    // ChangeValue, unlike SetValue, sends no text event.
    file->ChangeValue(fileName_.c_str());
    for (const FlagBox& box : boxes_) XRCCTRL(*this, box.name, wxCheckBox)->SetValue((flags_ & box.flag) != 0);
    file->SetFocus();
    return true;
}

void GraphFileDlg::OnBrowse(wxCommandEvent&) {
    wxString path;
    if (!ChooseGraphFile(this, saving_ ? _("Save graph") : _("Load graph"), saving_, path)) return;
    fileName_ = path.wc_str();
    XRCCTRL(*this, "ID_GRAPHFILE", wxTextCtrl)->ChangeValue(path);
}

void GraphFileDlg::OnOKButton(wxCommandEvent&) {
    fileName_ = XRCCTRL(*this, "ID_GRAPHFILE", wxTextCtrl)->GetValue().wc_str();
    // The flags are rebuilt from the boxes alone, so a bit without a box is dropped: with boxes
    // for 1 and 4 and only the second ticked, the result is 4 whatever was there before.
    flags_ = 0;
    for (const FlagBox& box : boxes_)
        if (XRCCTRL(*this, box.name, wxCheckBox)->GetValue()) flags_ |= box.flag;
    EndModal(wxID_OK);
}
