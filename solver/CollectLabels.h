#pragma once
// The labels written in a text: non-empty bracket pairs outside double-quoted strings. Label
// lists (the label entry, the interactive solver's expression field, the function catalogue)
// offer what this finds in the current editor.

#include "solver/LabelSet.h"

// Adds every label of `text` to `labels`: "[name]" with brackets when `keepBrackets`, else
// "name". A '[' inside a label does not end the search for its ']': "[a[b]" is one label.
void CollectLabels(const wchar_t* text, LabelSet& labels, bool keepBrackets);
