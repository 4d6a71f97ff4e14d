#pragma once
// Lists of strings.

#include "expr/FastString.h"
#include "expr/KettObj.h"

using ZTStrObj = KettObj<ZTPStr>;
using ZTStrListObj = ListObj<ZTPStr>;
