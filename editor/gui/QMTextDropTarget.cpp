/*
 * Turns drag events into caret moves and an insertion: OnEnter notes the selection, OnDragOver
 * tracks the pointer, and OnData passes the fetched text to OnDropText.
 */
#include "editor/gui/QMTextDropTarget.h"

#include "editor/gui/TQMEdit.h"
#include "platform/gui/LenientTextDataObject.h"

QMTextDropTarget::QMTextDropTarget(TQMEdit& editor) : wxDropTarget(new LenientTextDataObject), editor_(editor) {}

wxDragResult QMTextDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult suggested)
{
    // Noted before OnDragOver moves the caret, as OnDropText compares against it.
    editor_.GetSelection(refusedStart_, refusedEnd_);
    return OnDragOver(x, y, suggested);
}

wxDragResult QMTextDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested)
{
    editor_.PositionAtPoint(x, y, true);
    return suggested;
}

wxDragResult QMTextDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult suggested)
{
    if (!GetData()) return wxDragNone;
    const auto* data = static_cast<LenientTextDataObject*>(GetDataObject());
    return OnDropText(x, y, data->GetText()) ? suggested : wxDragNone;
}

bool QMTextDropTarget::OnDropText(wxCoord x, wxCoord y, const wxString& text)
{
    const unsigned c = editor_.PositionAtPoint(x, y, true);
    editor_.SetSelection(c, c, true);
    // Half-open: with 3 to 7 noted, a drop at 3 is refused and one at 7 inserts; an empty range
    // refuses nothing.
    if (refusedStart_ <= c && c < refusedEnd_) return false;
    editor_.InsertOutsideText(text, true);
    unsigned start = 0, end = 0;
    editor_.GetSelection(start, end);
    editor_.SetSelection(c, end, false);
    return true;
}
