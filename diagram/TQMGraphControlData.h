#pragma once
// The part of a diagram window that undo copies: the function list that the window's parser
// evaluates (entry 0 carries the post-processor term) and the window's working copy of the
// stored diagram with its graphs.

#include "document/DiagDataObj.h"
#include "expr/FunctionArrObj.h"

struct TQMGraphControlData {
    // The placeholder entry 0 and the settings of a new diagram.
    TQMGraphControlData();

    FunctionArrObj Functions;
    DiagDataObj DiagData;
};
