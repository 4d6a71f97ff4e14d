#pragma once
// The editor's drop target: the caret follows a text dragged over the editor, which scrolls
// near its edges; a drop inserts the text there, except inside the range the drag started
// from when it entered. Dropped text is read as leniently as pasted text (damaged UTF-8 and
// NULs become replacement characters).

#include <wx/dnd.h>

class TQMEdit;

class QMTextDropTarget : public wxDropTarget {
public:
    explicit QMTextDropTarget(TQMEdit& editor);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text);

    unsigned RefusedStart() const { return refusedStart_; }
    unsigned RefusedEnd() const { return refusedEnd_; }

private:
    TQMEdit& editor_;
    unsigned refusedStart_ = 0;
    unsigned refusedEnd_ = 0;
};
