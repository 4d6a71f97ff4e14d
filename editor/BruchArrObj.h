#pragma once
// The lines of one editor. Element 0 is a hidden head line that is never shown or counted;
// the text's lines are elements 1 to Count() - 1. Lines are reached through the list's cursor,
// which moves by the distance from its current index.

#include "editor/BruchType.h"
#include "expr/KettObj.h"

#include <cstdint>
#include <vector>

class BruchArrObj : public ListObj<BruchType> {
public:
    // A cleared editor: the head line and one empty line.
    BruchArrObj();

    // The changed mark of element n (line + 1); the cursor moves there when n is a valid index.
    bool IsLineChanged(int element);
    // Sets the changed mark to value on every element k >= 1 whose bit k is set.
    void SetChangedMarks(std::uint8_t value, const std::vector<bool>& bits);
    // Back to the head line and one empty line.
    void Reset();
    // Appends empty lines until line `line` exists (the head line for 0) and moves the cursor
    // there.
    void EnsureLine(int line);

protected:
    // A line is made where the list keeps it: a line made apart and copied in would cost its
    // arrays and strings again, for every line of a long text.
    bool MakesNewItemsInPlace() const override { return true; }
};
