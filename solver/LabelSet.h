#pragma once
// An ordered set of label texts without duplicates, ordered code unit by code unit.

#include "expr/ZTStrListObj.h"

#include <set>

using LabelSet = std::set<ZTPStr, lessZTPStr>;
