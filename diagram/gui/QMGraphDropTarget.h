#pragma once
// The drop target of a diagram window: it accepts data of the graph clipboard format and adds
// the dropped graphs to its window (the source keeps its graphs).

#include <wx/dataobj.h>
#include <wx/dnd.h>

class TQMGraphControl;

// The application's graph clipboard format.
wxDataFormat GraphClipboardFormat();
// The application's diagram clipboard format (display settings without graphs).
wxDataFormat DiagramClipboardFormat();

class QMGraphDropTarget : public wxDropTarget {
public:
    explicit QMGraphDropTarget(TQMGraphControl* owner);

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

    TQMGraphControl* Owner;
};
