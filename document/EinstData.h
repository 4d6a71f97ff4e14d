#pragma once
// The calculation settings of a diagram.

#include "expr/HiParamRec.h"

#include <cstdint>

struct EinstData {
    int32_t Points = 0;  // points computed per graph
    HiParamRec Hi;
    int32_t Debug = 0;  // 1: evaluate in plain mode so that error positions match the editor
    int32_t AutoUpdate = 0;
    double CXMin = 0.0;  // the calculation's own x range, used when XMode is 1
    double CXMax = 0.0;
    int32_t XMode = 0;
    int32_t XLog = 0;  // with XMode 1: logarithmic x spacing
};
