#pragma once

// The toolkit's progress dialog, in front of the program's main window and centred over it,
// whatever started the task. A window manager that guards the focus (openbox) puts a new window
// in front only when it carries the time of a user action; one that appears before the user
// touched anything (a document named on the command line) went below the main window, and
// centred on the document's tab it stood in a corner. The main window may still take its own
// size then (maximised), so the dialog follows it. A splash screen, which stays on top of
// every window, is hidden meanwhile.

#include <wx/progdlg.h>

class FrontProgressDialog : public wxGenericProgressDialog {
public:
    // The dialog belongs to the main window that holds the given window.
    FrontProgressDialog(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style);

    bool Show(bool show = true) override;
    // Centres the dialog over the main window again when that moved or changed its size.
    void FollowMainWindow();
    // The same, letting the main window settle first (briefly), for a dialog that then stays
    // as it is through work that gives it no turn.
    void SettleOverMainWindow();

    // The top-level window that holds the window, past a document's tab.
    static wxWindow* MainWindowOf(wxWindow* window);

private:
    wxRect followed_;

    void Centre();
};
