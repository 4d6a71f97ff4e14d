#pragma once
// A modal dialog holding a dialog editor above the buttons OK, Print, Copy, Paste, Cancel and
// Help: the base of the dialogs that show results as editable text.

#include "controls/TQMHilfeDlg.h"

class wxButton;
class TQMEdit;

class TQMEditDlg : public TQMHilfeDlg {
public:
    TQMEditDlg();
    ~TQMEditDlg() override;

    // Loads the layout with the given parent, takes id as the help topic and builds the editor.
    bool Create(wxWindow* parent, int id, const wxString& title);
    // Busy work switches the buttons that would start something new off and on again.
    void EnableButtons(bool enable);

    TQMEdit* Editor() const { return editor_; }
    bool ButtonsEnabled() const { return buttonsEnabled_; }

    void OnIdle(wxIdleEvent& event) override;
    void OnCopyButton(wxCommandEvent& event);
    void OnPasteButton(wxCommandEvent& event);
    void OnPrintButton(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);

private:
    void OnCancelButton(wxCommandEvent& event);
    wxButton* FindButton(int id);
    void SelectAll();

    wxButton* okButton_ = nullptr;
    wxButton* cancelButton_ = nullptr;
    wxButton* copyButton_ = nullptr;
    wxButton* pasteButton_ = nullptr;
    wxButton* printButton_ = nullptr;
    bool buttonsEnabled_ = false;
    TQMEdit* editor_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
