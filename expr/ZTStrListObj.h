#pragma once
// Lists of strings.

#include "expr/FastString.h"
#include "expr/KettObj.h"

using ZTStrObj = KettObj<ZTPStr>;
using ZTStrListObj = ListObj<ZTPStr>;

// Orders texts code unit by code unit (a shorter text before its longer continuations), for
// ordered sets of labels.
struct lessZTPStr {
    bool operator()(const ZTPStr& a, const ZTPStr& b) const {
        const wchar_t* x = a.c_str();
        const wchar_t* y = b.c_str();
        while (*x && *x == *y) { ++x; ++y; }
        return static_cast<std::uint32_t>(*x) < static_cast<std::uint32_t>(*y);
    }
};
