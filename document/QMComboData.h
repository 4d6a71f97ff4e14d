#pragma once
// The stored history of an entry field: up to nine entries in the file notation, the most
// recent last. Only entries 0 to Count - 1 mean anything; clearing sets Count and leaves the
// texts.

#include "expr/FastString.h"

#include <cstdint>

struct QMComboData {
    static constexpr int MaxItems = 9;
    ZTPStr Items[MaxItems];
    int32_t Count = 0;
};
