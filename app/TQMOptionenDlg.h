#pragma once
// The options dialog: shows the user's general, editor and diagram settings and writes them
// back on OK. The colour buttons change their colour at once, whatever ends the dialog.

#include "app/OptionsChoices.h"
#include "controls/TQMHilfeDlg.h"

class TQMOptionenDlg : public TQMHilfeDlg {
public:
    TQMOptionenDlg();

    // Loads the layout with the given parent, id and title and fills it from the settings.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title);

    // The controls' state, and setting it (as Create does from the settings).
    OptionsChoices Choices() const;
    void ShowChoices(const OptionsChoices& choices);

    // Writes the controls into the settings and ends with wxID_OK. A default path that names
    // no existing folder is reported instead, and nothing is written.
    void OnOK() override;

private:
    void OnOKButton(wxCommandEvent& event);
    void OnDiagColour(wxCommandEvent& event);
    void OnLabelColour(wxCommandEvent& event);
    void OnCommentColour(wxCommandEvent& event);
    void OnSelectPath(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

// The application's settings that the dialog edits, and writing them back.
OptionsSettings CurrentOptionsSettings();
void ApplyOptionsSettings(const OptionsSettings& settings);
