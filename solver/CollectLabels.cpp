/*
 * Walks the text once, flipping a flag at each double quote, and adds the bracket pairs it meets
 * outside strings to whatever the caller's set already holds.
 */
#include "solver/CollectLabels.h"

#include <cwchar>

void CollectLabels(const wchar_t* text, LabelSet& labels, bool keepBrackets) {
    if (!text) return;
    bool inString = false;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'"') {
            inString = !inString;
            continue;
        }
        if (*p != L'[' || inString) continue;
        const wchar_t* close = std::wcschr(p + 1, L']');
        if (!close || close == p + 1) continue;
        ZTPStr label;
        if (keepBrackets)
            label.Append(p, static_cast<unsigned>(close - p + 1));
        else
            label.Append(p + 1, static_cast<unsigned>(close - p - 1));
        labels.insert(label);
        // Jumping to the ']' keeps a quote inside a label from flipping the flag.
        p = close;
    }
}
