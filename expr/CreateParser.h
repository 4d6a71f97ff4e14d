#pragma once
// The evaluator of a new document or value panel: real arithmetic when the option "Allow only
// real number results" is set, else complex. The parser keeps its arithmetic for its lifetime.

#include "expr/ParserObj.h"
#include "expr/QMSettings.h"

#include <memory>

std::unique_ptr<ParserObj> CreateParser(const QMSettings& settings = Settings());
