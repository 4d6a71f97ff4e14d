#pragma once
// The drop target of a diagram window: it accepts data of the graph clipboard format. What a
// drop does comes with the graph clipboard commands; until then a drop is refused.

#include <wx/dataobj.h>
#include <wx/dnd.h>

class TQMGraphControl;

// The application's graph clipboard format.
wxDataFormat GraphClipboardFormat();

class QMGraphDropTarget : public wxDropTarget {
public:
    explicit QMGraphDropTarget(TQMGraphControl* owner);

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

    TQMGraphControl* Owner;
};
