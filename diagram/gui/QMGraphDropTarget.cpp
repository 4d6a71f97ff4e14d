/*
 * Hands the bytes of a dropped graph to the owning window's paste routine and reports a refused
 * paste as no drop.
 */
#include "diagram/gui/QMGraphDropTarget.h"

#include "diagram/gui/TQMGraphControl.h"

wxDataFormat GraphClipboardFormat() { return wxDataFormat("Quarvelmatix Graph 1.1"); }
wxDataFormat DiagramClipboardFormat() { return wxDataFormat("Quarvelmatix Diagramm 1.2"); }

QMGraphDropTarget::QMGraphDropTarget(TQMGraphControl* owner)
    : wxDropTarget(new wxCustomDataObject(GraphClipboardFormat())), Owner(owner) {}

wxDragResult QMGraphDropTarget::OnData(wxCoord, wxCoord, wxDragResult def) {
    // GetData fills the data object the base class owns, so it must succeed before the bytes are
    // read.
    if (!Owner || !GetData()) return wxDragNone;
    const auto* data = static_cast<const wxCustomDataObject*>(GetDataObject());
    // A drop can be undone like a paste.
    Owner->PushDiagramUndo(UndoPartData);
    return Owner->PasteGraphData(data->GetData(), data->GetSize()) ? def : wxDragNone;
}
