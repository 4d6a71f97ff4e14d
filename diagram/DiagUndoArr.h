#pragma once
// The undo states of a diagram window, oldest first.

#include "diagram/DiagUndoItem.h"
#include "expr/KettObj.h"

class DiagUndoArr : public ListObj<DiagUndoItem> {
public:
    ~DiagUndoArr() override = default;
    DiagUndoItem* NewItem() override { return new DiagUndoItem(); }
};
