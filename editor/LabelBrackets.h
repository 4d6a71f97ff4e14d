#pragma once
// While labels are marked, a label's brackets are drawn as blanks: the user sees the name
// alone. A selection made with the mouse that ended between a bracket and the name would take
// or leave a bracket the user cannot see, and a moved or cut label would break the definition
// it came from. So such an end moves to the outside of the bracket.

namespace LabelBrackets {

// The column a selection end at column takes in a formula line whose labels are marked: from
// just behind a label's '[' to in front of it, from just in front of its ']' to behind it.
// Labels run from '[' to the next ']' outside comments ("..."); other columns stay.
int SelectionColumn(const wchar_t* text, unsigned length, int column);

}  // namespace LabelBrackets
