/*
 * Fits stored positions to the text as it is now: UsesLineStarts picks between a clamped selection
 * and an empty one at a line start.
 */
#include "app/SelectionRestore.h"

#include <algorithm>

namespace SelectionRestore {

namespace {

unsigned StartOfLine(int line, const std::vector<unsigned>& lineStarts, unsigned textLength)
{
    if (lineStarts.empty() || line <= 0) return 0;
    const size_t last = lineStarts.size() - 1;
    return std::min(lineStarts[std::min(static_cast<size_t>(line), last)], textLength);
}

}  // namespace

TextSelection Restore(int32_t selStart, int32_t selEnd, int currentEntry,
                      const std::vector<unsigned>& lineStarts, unsigned textLength)
{
    // A stored -1 becomes 4294967295, which ends at textLength.
    const auto start = static_cast<uint32_t>(selStart);
    const auto end = static_cast<uint32_t>(selEnd);
    if (UsesLineStarts(selStart, selEnd)) {
        const unsigned caret = StartOfLine(currentEntry - 1, lineStarts, textLength);
        return {caret, caret};
    }
    return {std::min<unsigned>(start, textLength), std::min<unsigned>(end, textLength)};
}

bool UsesLineStarts(int32_t selStart, int32_t selEnd)
{
    return static_cast<uint32_t>(selStart) > static_cast<uint32_t>(selEnd);
}

}  // namespace SelectionRestore
