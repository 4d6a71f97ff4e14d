#pragma once
// What the approximation dialog keeps between its uses.

#include "expr/FastString.h"

#include <cstdint>

struct NaeherungDataType {
    ZTPStr ErgStr;    // name of the function to generate
    ZTPStr ParamStr;  // its parameter list
    ZTPStr XStr[3];
    ZTPStr YStr[3];
    uint16_t Mode = 0;
    bool CurGraph = false;  // take the points from the active diagram's current graph
    int32_t NumPts = 10;
};
