#pragma once
// B4 of the solver benchmark: the common-factor elimination beside SymPy's cancel.

#include "expr/ParserObj.h"

#include <string>

void RunB4(ParserObj& parser, const std::string& folder);
