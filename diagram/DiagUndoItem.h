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

struct DiagUndoItem {
    int Kind = 0;
    // Parts not named in Kind hold the defaults of a new diagram.
    TQMGraphControlData Data;
};

// Gives destination the source's parts named in kind and the defaults of a new diagram
// elsewhere. With swap the source gets the destination's former parts in exchange, so that one
// stored state serves undo and redo in turn.
void CopyData(TQMGraphControlData& destination, int kind, TQMGraphControlData& source,
              bool swap);
