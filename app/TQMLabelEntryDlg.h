#pragma once
// The modeless label entry: the user picks one of the labels of the current editor, or types
// one, and inserts it in brackets at the editor's caret. The dialog stays open for the next
// label; Cancel only hides it. Its view owns it.

#include "controls/TQMHilfeDlg.h"

class TQMView;

class TQMLabelEntryDlg : public TQMHilfeDlg {
public:
    explicit TQMLabelEntryDlg(TQMView* view);

    // Loads the layout below parent with the given window id (also its help topic) and title.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title);

    // The view is going: from now on the dialog reads and writes nothing.
    void ForgetView() { view_ = nullptr; }

private:
    void OnActivate(wxActivateEvent& event);
    void OnInsert(wxCommandEvent& event);

    TQMView* view_;

    wxDECLARE_EVENT_TABLE();
};
