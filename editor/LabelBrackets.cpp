/*
 * Finds the segment around a selection end by walking from the line's start, since a bracket
 * inside a comment begins no label.
 */
#include "editor/LabelBrackets.h"

namespace LabelBrackets {

int SelectionColumn(const wchar_t* text, unsigned length, int column) {
    if (column <= 0 || static_cast<unsigned>(column) >= length) return column;
    const unsigned at = static_cast<unsigned>(column);
    for (unsigned i = 0; i < length && i < at; ++i) {
        if (text[i] != L'[' && text[i] != L'"') continue;
        const wchar_t close = text[i] == L'[' ? L']' : L'"';
        unsigned end = i + 1;
        while (end < length && text[end] != close) ++end;
        // In [ab], column 1 goes to 0 and column 3 to 4; in an empty [] this test comes first, so
        // column 1 goes to 0.
        if (close == L']' && at == i + 1) return static_cast<int>(i);
        if (close == L']' && end < length && at == end) return static_cast<int>(end + 1);
        // A segment left open reaches to the line's end.
        i = end;
    }
    return column;
}

}  // namespace LabelBrackets
