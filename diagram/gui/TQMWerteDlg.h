#pragma once
// The value table: the points of a graph as editable text in a dialog editor. OK hands the
// edited text back to the caller's record; Cancel leaves the record as it was.

#include "editor/gui/TQMEditDlg.h"
#include "expr/FastString.h"

#include <cstddef>
#include <functional>

class TQMWerteDlg : public TQMEditDlg {
public:
    // Told the characters of the record put into the editor so far; false stops the filling.
    using FillProgress = std::function<bool(std::size_t characters)>;

    explicit TQMWerteDlg(ZTPStr* text);

    // Builds the editor dialog and puts the record's text into the editor, caret at the start.
    // False when the dialog could not be built or the filling was stopped.
    bool Create(wxWindow* parent, int helpId, const wxString& title, const FillProgress& filled = nullptr);
    void OnHelp() override;
    // The editor's text without format codes, lines joined with CR LF, into the record.
    void OnOKButton(wxCommandEvent& event);

private:
    ZTPStr* text_;

    bool Fill(const FillProgress& filled);

    wxDECLARE_EVENT_TABLE();
};
