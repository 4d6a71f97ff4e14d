#pragma once
// Undo and redo of a diagram window's data. Before a command changes the data it pushes a state
// holding the parts it may change; undo and redo exchange those parts between the window and
// the state, so one state serves both directions. The depth is the UndoCount setting, read at
// every push.

#include "diagram/DiagUndoArr.h"

#include <functional>

// Pushes a state of source's parts in kind onto list, whose states below index can be undone:
// the redo states go, the oldest go beyond the UndoCount depth, and index ends past the new one.
// Returns whether a state was stored (none at depth 0).
bool PushUndoState(DiagUndoArr& list, int& index, int kind, TQMGraphControlData& source);

class DiagramUndo {
public:
    explicit DiagramUndo(TQMGraphControlData& window) : window_(window) {}
    DiagramUndo(const DiagramUndo&) = delete;
    DiagramUndo& operator=(const DiagramUndo&) = delete;

    // kind: UndoPartFunctions, UndoPartData and UndoPartSettings bits.
    bool PushDiagramUndo(int kind);
    void UndoRedo(bool redo);
    bool CanUndo() const { return UndoIndex > 0; }
    bool CanRedo() const { return UndoIndex < UndoList.Count(); }
    // PushDiagramUndo(UndoPartData) followed by deleting every graph, with the graphs moved into
    // the state instead of copied. False, and nothing changed, when no state is kept (depth 0).
    bool PushTakingGraphs();
    // Forgets the state pushed last, for a command that changed nothing after all.
    void DropLatest();

    // The window's last step of every undo and redo: forget the selected label, select the
    // first diagram, adjust the automatic ranges and redraw.
    std::function<void()> AfterUndoRedo;
    // The window's place on its page now, and the move that gives it a stored place; a window
    // without them keeps its place through undo and redo.
    std::function<WindowPlace()> CurrentPlace;
    std::function<void(const WindowPlace&)> MoveToPlace;

    DiagUndoArr UndoList;
    // States below UndoIndex can be undone (the latest first), the others redone.
    int UndoIndex = 0;

private:
    TQMGraphControlData& window_;
};
