#include "diagram/gui/TQMWerteDlg.h"

#include "editor/gui/TQMEdit.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TQMWerteDlg, TQMEditDlg)
    EVT_BUTTON(wxID_OK, TQMWerteDlg::OnOKButton)
wxEND_EVENT_TABLE()
// clang-format on

TQMWerteDlg::TQMWerteDlg(ZTPStr* text) : text_(text) {}

bool TQMWerteDlg::Create(wxWindow* parent, int helpId, const wxString& title) {
    if (!TQMEditDlg::Create(parent, helpId, title)) return false;
    TQMEdit* editor = Editor();
    // A dialog editor records neither undo steps nor macro commands, whatever the flags say.
    editor->InsertText(text_->c_str(), true, true, true);
    editor->SetSelection(0, 0, true);
    return true;
}

void TQMWerteDlg::OnHelp() { TQMEditDlg::OnHelp(); }

void TQMWerteDlg::OnOKButton(wxCommandEvent&) {
    *text_ = Editor()->GetPlainText();
    EndModal(wxID_OK);
}
