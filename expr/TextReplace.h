#pragma once
// Replacing characters and texts inside a string.

#include "expr/FastString.h"

void ReplaceChar(ZTPStr& text, wchar_t c, wchar_t replacement);
// The scan continues behind each inserted text, so a replacement holding c is not replaced again.
void ReplaceCharByText(ZTPStr& text, wchar_t c, const wchar_t* replacement);
// An empty search text changes nothing.
void ReplaceTextByChar(ZTPStr& text, const wchar_t* search, wchar_t replacement);
