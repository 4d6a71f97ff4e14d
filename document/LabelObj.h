#pragma once
// A text label placed in a plot, anchored at plot values.

#include "document/FontRec.h"
#include "expr/FastString.h"
#include "expr/KettObj.h"

#include <cstdint>

struct LabelObj {
    static constexpr int32_t SecondPlot = 8;

    ZTPStr Text;
    FontRec Font{L"Arial", 12};
    int32_t Flags = 0;
    double XPos = 0.0;
    double YPos = 0.0;
    int32_t XOffs = 0;  // offset of the text from the anchor, thousandths of the plot area
    int32_t YOffs = 0;
    int32_t Width = 0;  // size as last drawn, pixels
    int32_t Height = 0;
};

using LabelArrObj = ListObj<LabelObj>;
