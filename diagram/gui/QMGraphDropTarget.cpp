#include "diagram/gui/QMGraphDropTarget.h"

wxDataFormat GraphClipboardFormat() { return wxDataFormat("Quarvelmatix Graph 1.1"); }

QMGraphDropTarget::QMGraphDropTarget(TQMGraphControl* owner)
    : wxDropTarget(new wxCustomDataObject(GraphClipboardFormat())), Owner(owner) {}

wxDragResult QMGraphDropTarget::OnData(wxCoord, wxCoord, wxDragResult) { return wxDragNone; }
