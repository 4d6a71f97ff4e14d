#include "diagram/DiagramUndo.h"

#include "expr/QMSettings.h"

void DiagramUndo::PushDiagramUndo(int kind) {
    const int depth = Settings().UndoCount;
    if (depth <= 0) return;
    while (UndoList.Count() > UndoIndex && UndoList.Select(UndoList.Count() - 1))
        UndoList.DeleteCurrent();
    while (UndoList.Count() >= depth && UndoList.Select(0)) UndoList.DeleteCurrent();
    UndoList.AppendNew();
    DiagUndoItem& state = UndoList.Current();
    state.Kind = kind;
    CopyData(state.Data, kind, window_, false);
    UndoIndex = UndoList.Count();
}

void DiagramUndo::UndoRedo(bool redo) {
    if (redo ? !CanRedo() : !CanUndo()) return;
    if (redo) ++UndoIndex;
    DiagUndoItem& state = UndoList[UndoIndex - 1];
    CopyData(state.Data, state.Kind, window_, true);
    if (!redo) --UndoIndex;
    if (AfterUndoRedo) AfterUndoRedo();
}
