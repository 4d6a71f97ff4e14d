#pragma once
// The about dialog: the program's version below the texts of the resource dialog "dlgAbout",
// then four link lines built here: the licence page, a feedback mail, the program's home page
// and the toolkit's web site.

#include "controls/TQMHilfeDlg.h"

class TQMAboutDlg : public TQMHilfeDlg {
public:
    // The window id is the dialog's help topic.
    static constexpr int HelpTopic = 3016;

    bool Create(wxWindow* parent, int id, const wxString& title);

    // The feedback mail; the dialog ends afterwards, whether the mail program started or not.
    void OnSendItem(wxCommandEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
