#pragma once
// One calculation request: what the view asks the progress dialog to compute and where the
// result goes. The calling command owns it for the length of one calculation.

#include "expr/FastString.h"
#include "expr/ParserObj.h"

#include <cstdint>
#include <vector>

class GraphDataObj;
class TQMGraphControl;
class TQMView;

struct BerechnenData {
    // 1: the result replaces the graph of the same name (or, when there is none, the user is
    // asked whether to create it); 0: it always becomes a new graph.
    std::uint8_t Replace = 0;
    TQMView* View = nullptr;
    TQMGraphControl* Diagram = nullptr;  // receives the result
    ZTPStr Name;                         // the function name without brackets
    GraphDataObj* TargetGraph = nullptr;  // supplies the x values when set
    // One bit per function-list entry, set for every entry the first evaluation used; null in
    // a batch.
    std::vector<bool>* Used = nullptr;
    ParserObj::FehlerRec Status;  // the outcome: error code, position, entry and last x
};
