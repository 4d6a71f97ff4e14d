#pragma once
// The main function editor of a document: the editor that also tells where its caret stands in
// the main frame's status bar. Finding and replacing text are to join it here.

#include "editor/gui/TQMEdit.h"

class TQMEditSearch : public TQMEdit {
public:
    TQMEditSearch() = default;
    TQMEditSearch(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style, const wxString& name, const ZahlFormatObj::NumListFormat* format,
                  EditMode mode);

    // Writes the selection start's line and column into the status bar's second field.
    void ShowCaretPosition();
    void SelectAndShowPosition(unsigned start, unsigned end, bool scroll, bool toTextEnd = false);

    // "line<separator>column", the line counted from 1 and the column from 0.
    static wxString CaretPositionText(int line, unsigned column, const wchar_t* listSeparator);

private:
    wxDECLARE_DYNAMIC_CLASS(TQMEditSearch);
};
