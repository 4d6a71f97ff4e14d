#pragma once
// The function editor's text as built from a document's function list when its windows are made.

#include "expr/FunctionArrObj.h"

#include <string>
#include <vector>

namespace FunctionEditorText {

// One line per entry from entry 1 on (entry 0 is a placeholder): label, parameter part, " = "
// only when both label and term are there, term, and a "\r\n" line end. The list's current
// entry is left where it was.
std::wstring Build(const FunctionArrObj& functions);

// The absolute position (each line end counting 2) where each line of text starts.
std::vector<unsigned> LineStarts(const std::wstring& text);

}  // namespace FunctionEditorText
