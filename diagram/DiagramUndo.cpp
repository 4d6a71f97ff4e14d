/*
 * Keeps undo and redo states in one list, with UndoIndex as the border between them. A push cuts
 * off the redo side and appends, while UndoRedo exchanges data with the state beside the border
 * and moves the border by one.
 */
#include "diagram/DiagramUndo.h"

#include "expr/QMSettings.h"

bool PushUndoState(DiagUndoArr& list, int& index, int kind, TQMGraphControlData& source) {
    const int depth = Settings().UndoCount;
    if (depth <= 0) return false;
    while (list.Count() > index && list.Select(list.Count() - 1)) list.DeleteCurrent();
    while (list.Count() >= depth && list.Select(0)) list.DeleteCurrent();
    list.AppendNew();
    DiagUndoItem& state = list.Current();
    state.Kind = kind;
    CopyData(state.Data, kind, source, false);
    // Dropped old states make the count differ from index + 1: a full list of depth 3 shrinks to
    // 2, grows to 3, and index stays 3.
    index = list.Count();
    return true;
}

bool DiagramUndo::PushDiagramUndo(int kind) {
    if (!PushUndoState(UndoList, UndoIndex, kind, window_)) return false;
    if (CurrentPlace) UndoList[UndoIndex - 1].Place = CurrentPlace();
    return true;
}

bool DiagramUndo::PushTakingGraphs() {
    if (Settings().UndoCount <= 0) return false;
    GraphManagerObj graphs;
    window_.DiagData.Graphs.MoveGraphsTo(graphs);
    // The state copies the settings and the graph manager left without graphs, then takes the
    // graphs in exchange for that copy.
    PushDiagramUndo(UndoPartData);
    UndoList[UndoIndex - 1].Data.DiagData.Graphs.Swap(graphs);
    return true;
}

void DiagramUndo::UndoRedo(bool redo) {
    if (redo ? !CanRedo() : !CanUndo()) return;
    // Redo moves first and undo last, so undoing from index 2 and redoing from 1 both use state 1.
    if (redo) ++UndoIndex;
    DiagUndoItem& state = UndoList[UndoIndex - 1];
    CopyData(state.Data, state.Kind, window_, true);
    // Saved before state.Place is overwritten for the opposite step.
    const WindowPlace stored = state.Place;
    if (CurrentPlace) state.Place = CurrentPlace();
    if (MoveToPlace && stored.set && stored != state.Place) MoveToPlace(stored);
    if (!redo) --UndoIndex;
    if (AfterUndoRedo) AfterUndoRedo();
}

void DiagramUndo::DropLatest() {
    if (UndoIndex <= 0 || UndoIndex != UndoList.Count() || !UndoList.Select(UndoIndex - 1)) return;
    UndoList.DeleteCurrent();
    --UndoIndex;
}
