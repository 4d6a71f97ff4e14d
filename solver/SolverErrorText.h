#pragma once
// The messages of the solver error codes 200 to 211.

#include "expr/FastString.h"

// The English message, or null for a code without one (0 included). The messages of 210 and
// 211 name the searched label where "%s" stands.
const wchar_t* SolverErrorMessage(int code);
// The message as the user reads it: translated, "Unknown error ! Index:<code>" for codes
// without one, empty for 0; "%s" becomes the label, or the words "the searched label" when none
// is given. Uses the translation catalogue, so only on the GUI thread.
ZTPStr SolverErrorText(int code, const wchar_t* label = nullptr);
// The same without translation, for logs and tools.
ZTPStr SolverErrorTextEnglish(int code, const wchar_t* label = nullptr);
// Whether the code tells what holds of the equations (for every value of the searched label, or
// for none) rather than that the solver failed.
bool SolverCodeIsOutcome(int code);
