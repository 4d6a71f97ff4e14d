#pragma once
// The messages of the solver error codes 200 to 209.

#include "expr/FastString.h"

// The English message, or null for a code without one (0 included).
const wchar_t* SolverErrorMessage(int code);
// The message as the user reads it: translated, "Unknown error ! Index:<code>" for codes
// without one, empty for 0. Uses the translation catalogue, so only on the GUI thread.
ZTPStr SolverErrorText(int code);
// The same without translation, for logs and tools.
ZTPStr SolverErrorTextEnglish(int code);
