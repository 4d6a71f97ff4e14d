#pragma once
// One stored undo state of a diagram window, and the copy that both stores and restores it.

#include "diagram/TQMGraphControlData.h"

// Which parts of a state are meaningful. Commands push UndoPartData before changing graphs,
// UndoPartSettings before changing settings, labels or the legend, and both UndoPartFunctions
// and UndoPartSettings before changing the post processor.
enum DiagUndoPart : int {
    UndoPartFunctions = 0x1,  // the function list with its current position
    UndoPartData = 0x2,       // the settings and every graph
    UndoPartSettings = 0x4,   // the settings without the graphs
};

// Where a window stood on its page (scrolling left out) and at which zoom; set is false where
// the window's place is not known.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float zoom = 1.0f;
    bool set = false;

    bool operator==(const WindowPlace& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height && zoom == o.zoom && set == o.set;
    }
    bool operator!=(const WindowPlace& o) const { return !(*this == o); }
};

struct DiagUndoItem {
    int Kind = 0;
    // Parts not named in Kind hold the defaults of a new diagram.
    TQMGraphControlData Data;
    // The window's place when the state was stored, so that undo also takes back moves and
    // resizes in their turn.
    WindowPlace Place;
};

// Gives destination the source's parts named in kind and the defaults of a new diagram
// elsewhere. With swap the source gets the destination's former parts in exchange, so that one
// stored state serves undo and redo in turn.
void CopyData(TQMGraphControlData& destination, int kind, TQMGraphControlData& source,
              bool swap);
