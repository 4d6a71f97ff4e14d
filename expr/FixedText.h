#pragma once
// The short text of the data model's records: at most 99 characters.

#include "expr/BoundedText.h"

using FixedText = BoundedText<99>;

// The form the data model's writers use: target keeps at most 99 characters of source.
inline void SetFixedText(FixedText& target, const wchar_t* source) { target = source; }
