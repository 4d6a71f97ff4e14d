#pragma once
// Solve templates: what the solver dialog was asked to solve for, keep and keep together.

#include "expr/FastString.h"
#include "expr/KettObj.h"
#include "expr/ZTStrListObj.h"

#include <cstdint>

struct AuflRec {
    ZTPStr ErgStr;           // labels to solve for
    ZTPStr KeepStr;          // labels to keep
    ZTPStr KeeptogetherStr;  // labels to keep together
    ZTStrListObj ParamList;
    // Set and read by the solver dialog only.
    uint16_t Mode = 0;
    uint16_t Range = 0;
    uint16_t Append = 0;
};

struct AuflVorlageStruct : AuflRec {
    ZTPStr Name;
};

using AuflVorlageObj = ListObj<AuflVorlageStruct>;
