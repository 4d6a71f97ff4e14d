#pragma once
// The graphs of one diagram in their order; the list's cursor is the current graph.

#include "expr/GraphDataObj.h"
#include "expr/KettObj.h"

class DatFeldObj : public ListObj<GraphDataObj> {
public:
    ~DatFeldObj() override = default;
    GraphDataObj* NewItem() override { return new GraphDataObj(); }
};
