#pragma once
// The function editor's selection when a document's windows are built from its stored values.

#include <cstdint>
#include <vector>

struct TextSelection {
    unsigned start = 0;
    unsigned end = 0;
    bool operator==(const TextSelection& o) const { return start == o.start && end == o.end; }
};

namespace SelectionRestore {

// The stored start and end are absolute positions (each line end counting 2) and compared as
// unsigned numbers: a start behind the end puts the caret at the start of the line of the
// function list's current entry (entry k is line k - 1, counted from 0). Positions behind the
// text end at the text end. lineStarts: where each line of the editor's text starts, the first
// being 0; textLength: the text's length in the same count.
TextSelection Restore(int32_t selStart, int32_t selEnd, int currentEntry,
                      const std::vector<unsigned>& lineStarts, unsigned textLength);
// Whether Restore reads the line starts for these stored values (the caret goes to the current
// entry's line); otherwise they may be left empty.
bool UsesLineStarts(int32_t selStart, int32_t selEnd);

}  // namespace SelectionRestore
