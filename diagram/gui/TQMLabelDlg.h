#pragma once
// The label options dialog: which parts of a label show (text, x and y value), its frame,
// background and arrow, its font, text and anchor values. It edits the label it was given;
// only the font changes at once (when the font dialog ends with OK), everything else on OK.

#include "controls/TQMHilfeDlg.h"
#include "document/LabelObj.h"

class TQMLabelDlg : public TQMHilfeDlg {
public:
    // numberMode: the display mode of the anchor values.
    explicit TQMLabelDlg(LabelObj* label, int numberMode = 0);

    // Loads the layout "dlgLabel" and fills it from the label; false without the layout.
    bool Create(wxWindow* parent, int helpId, const wxString& title);
    // Each text field is enabled while its check box is ticked.
    void UpdateEnabling();
    // Writes the fields into the label and ends the dialog with wxID_OK. Nothing is validated.
    void OnOK() override;

private:
    void OnOKButton(wxCommandEvent& event);
    void OnFont(wxCommandEvent& event);
    void OnShowToggle(wxCommandEvent& event);

    LabelObj* label_;
    int numberMode_;

    wxDECLARE_EVENT_TABLE();
};
