#pragma once
// One undoable text change, stored as the edit that reverses it: remove the range From..To,
// then insert Text at At. Applying it and turning it around gives the edit that redoes the
// change, so the same record serves undo and redo.

#include "expr/FastString.h"

struct UndoItem {
    // A caret position: Column counts visible characters, Line counts from 1.
    struct Pos {
        int Column = 0;
        int Line = 0;
        bool operator==(const Pos& other) const { return Column == other.Column && Line == other.Line; }
        bool operator!=(const Pos& other) const { return !(*this == other); }
    };

    // Format codes and "\r\n" line breaks included.
    ZTPStr Text;
    Pos From;
    Pos To;  // equal to From when nothing is to be removed
    Pos At;

    bool RangeEmpty() const { return From == To; }

    // After the record was applied (its range removed as `removed`, its text inserted so that
    // the caret ended at `end`): the record becomes the edit that takes the change back.
    void TurnAround(Pos end, const ZTPStr& removed) {
        const Pos oldFrom = From;
        From = At;
        To = end;
        At = oldFrom;
        Text = removed;
    }
};
