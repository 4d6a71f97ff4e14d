#pragma once
// The function list that a calculation works on. Its current entry is the one evaluated; entry 0
// is a placeholder and entry n holds the n-th collected editor line.

#include "expr/CpxObj.h"
#include "expr/KettObj.h"

class FunctionArrObj : public KettObj<CpxObj> {
public:
    // Whether the current entry's term has balanced round brackets and balanced, unnested
    // square brackets outside "..." comments. Keeps no state: safe on any thread.
    bool CheckBrackets() const;
    static bool CheckBrackets(const wchar_t* term);

protected:
    bool MakesNewItemsInPlace() const override { return true; }
};
