#pragma once
// The data model's short texts live with the helper variable's record in expr/.
#include "expr/FixedText.h"
