#pragma once
// The value table: the points of a graph as editable text in a dialog editor. OK hands the
// edited text back to the caller's record; Cancel leaves the record as it was.

#include "editor/gui/TQMEditDlg.h"
#include "expr/FastString.h"

class TQMWerteDlg : public TQMEditDlg {
public:
    explicit TQMWerteDlg(ZTPStr* text);

    // Builds the editor dialog and puts the record's text into the editor, caret at the start.
    bool Create(wxWindow* parent, int helpId, const wxString& title);
    void OnHelp() override;
    // The editor's text without format codes, lines joined with CR LF, into the record.
    void OnOKButton(wxCommandEvent& event);

private:
    ZTPStr* text_;

    wxDECLARE_EVENT_TABLE();
};
