/*
 * Forwards button clicks and idle events to virtual methods that derived dialogs can override, and
 * restores the remembered default button in idle time. Until RememberDefaultButton has run, there
 * is nothing to restore.
 */
#include "controls/TQMHilfeDlg.h"

#include "controls/HelpSectionDisplay.h"

#include <wx/button.h>

wxBEGIN_EVENT_TABLE(TQMHilfeDlg, wxDialog)
    EVT_BUTTON(wxID_HELP, TQMHilfeDlg::OnHelpClick)
    EVT_IDLE(TQMHilfeDlg::OnIdleEvent)
wxEND_EVENT_TABLE()

TQMHilfeDlg::TQMHilfeDlg() = default;

TQMHilfeDlg::~TQMHilfeDlg() = default;

void TQMHilfeDlg::OnHelp() {
    // Dialogs without a help topic keep an automatic id, which is never positive.
    if (GetId() > 0) DisplayHelpSection(GetId());
}

void TQMHilfeDlg::OnCancel() {
    EndDialog(wxID_CANCEL);
}

void TQMHilfeDlg::OnOK() {
    EndDialog(wxID_OK);
}

void TQMHilfeDlg::OnIdle(wxIdleEvent& event) {
    wxWindow* focus = FindFocus();
    // While a button has the focus, the default item is left alone. The weak reference reads as
    // null once the remembered button is destroyed, and comparing with the current default item
    // avoids setting it again on each idle event.
    if (focus && !focus->IsKindOf(wxCLASSINFO(wxButton)) && defaultButton_ &&
        GetDefaultItem() != defaultButton_ && defaultButton_->IsKindOf(wxCLASSINFO(wxButton)))
        static_cast<wxButton*>(defaultButton_.get())->SetDefault();
    event.Skip();
}

void TQMHilfeDlg::OnCancelClick(wxCommandEvent&) {
    OnCancel();
}

void TQMHilfeDlg::OnOKClick(wxCommandEvent&) {
    OnOK();
}

void TQMHilfeDlg::RememberDefaultButton() {
    defaultButton_ = GetDefaultItem();
}

void TQMHilfeDlg::OnHelpClick(wxCommandEvent&) {
    OnHelp();
}

void TQMHilfeDlg::OnIdleEvent(wxIdleEvent& event) {
    OnIdle(event);
}
