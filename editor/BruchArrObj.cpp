/*
 * Resets and grows an editor's list of lines behind its hidden head entry, and reads or sets their
 * changed marks.
 */
#include "editor/BruchArrObj.h"

BruchArrObj::BruchArrObj() { Reset(); }

void BruchArrObj::Reset() {
    DeleteAll();
    AppendNew();
    AppendNew();
    Select(0);
}

bool BruchArrObj::IsLineChanged(int element) {
    if (element >= 0 && element < Count()) Select(element);
    // With an index out of range the cursor stays, and the answer is for the line it stands on.
    return Count() > 0 && Current().changed != 0;
}

void BruchArrObj::SetChangedMarks(std::uint8_t value, const std::vector<bool>& bits) {
    int k = 0;
    for (BruchType& line : *this) {
        // The head line is left out, and lines beyond the end of bits keep their marks.
        if (k > 0 && static_cast<std::size_t>(k) < bits.size() && bits[k]) line.changed = value;
        ++k;
    }
}

void BruchArrObj::EnsureLine(int line) {
    if (line < 0) line = 0;
    while (Count() - 1 < line) AppendNew();
    Select(line);
}
