#pragma once
// Function lines of legacy documents and function files: plain texts of function definitions,
// a comment when the first character is a blank or a control character, else label '=' term
// split at the last top-level '='.

#include "expr/FastString.h"
#include "expr/FunctionArrObj.h"

class LegacyInput;
class QMDaten;

// Replaces the list by its placeholder entry and one entry per line of the next count lines
// (fewer when the file ends first). Unless raw, a label's parameter list is split off and the
// label bracketed; a line labelled PostProc hands its term to postProcTerm when one is given.
void ReadLegacyFunctionLines(FunctionArrObj& list, long long count, LegacyInput& input, bool raw,
                             ZTPStr* postProcTerm);

// "(a,b)" becomes "([a],[b])"; a text that does not parse as a parameter list stays.
void NormalizeParameterText(ZTPStr& text);

// Replaces the document's function list by the lines of the file. The file is opened only
// when it is a regular file; false when it cannot be opened or reading fails.
bool ReadFunctionFile(QMDaten& data, const wchar_t* path);
