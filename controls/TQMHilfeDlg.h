#pragma once
// Base of the program's dialogs: Help shows the help section numbered by the dialog's window id,
// OK and Cancel can be overridden, and the default button survives tabbing through buttons.

#include <wx/dialog.h>
#include <wx/weakref.h>

class TQMHilfeDlg : public wxDialog {
public:
    TQMHilfeDlg();
    ~TQMHilfeDlg() override;

    virtual void OnHelp();
    virtual void OnCancel();
    virtual void OnOK();
    virtual void OnIdle(wxIdleEvent& event);

    // For derived dialogs' event tables (wxID_CANCEL and wxID_OK clicks).
    void OnCancelClick(wxCommandEvent& event);
    void OnOKClick(wxCommandEvent& event);

protected:
    // Called by a derived dialog once its layout is loaded: the current default item is the
    // button that Enter in an entry field should press.
    void RememberDefaultButton();
    wxWindow* RememberedDefaultButton() const { return defaultButton_; }

private:
    void OnHelpClick(wxCommandEvent& event);
    void OnIdleEvent(wxIdleEvent& event);

    wxWeakRef<wxWindow> defaultButton_;

    wxDECLARE_EVENT_TABLE();
};
