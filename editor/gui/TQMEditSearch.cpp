#include "editor/gui/TQMEditSearch.h"

#include <wx/frame.h>
#include <wx/toplevel.h>

wxIMPLEMENT_DYNAMIC_CLASS(TQMEditSearch, TQMEdit);

TQMEditSearch::TQMEditSearch(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name,
                             const ZahlFormatObj::NumListFormat* format, EditMode mode)
    : TQMEdit(parent, id, pos, size, style, name, format, mode) {}

wxString TQMEditSearch::CaretPositionText(int line, unsigned column,
                                          const wchar_t* listSeparator) {
    return wxString::Format("%d%ls%u", line + 1, listSeparator ? listSeparator : L",", column);
}

void TQMEditSearch::ShowCaretPosition() {
    // The selection knows its ordered start by line and column already: no walk over the lines.
    SelectionRec& selection = Selection();
    selection.Order();
    const TextPos& start = selection.orderedStart;
    const wxString text = CaretPositionText(start.line - 1, static_cast<unsigned>(start.column),
                                            NumberFormat().ListSeparator.c_str());
    // The main frame owns the status bar; a frame without one ignores the text.
    if (auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame))
        if (frame->GetStatusBar()) frame->SetStatusText(text, 1);
}

void TQMEditSearch::SelectAndShowPosition(unsigned start, unsigned end, bool scroll,
                                          bool toTextEnd) {
    SetSelection(start, end, scroll, toTextEnd);
    ShowCaretPosition();
}
