/*
 * Converts between lines and absolute positions by walking the list from the top and adding each
 * line's visible length plus two for its line end. No result is kept between calls, so each answer
 * costs a walk, which stops early where the visitor returns false. The remaining functions work
 * out how much extra height sized format codes need.
 */
#include "editor/TextPositions.h"

#include <algorithm>
#include <cwchar>

namespace {

// Calls visit(line, visible length) for every shown line until it returns false.
template <typename Visit>
void ForEachLine(const BruchArrObj& lines, Visit visit) {
    // Starting at -1 passes over the hidden head line, so the first shown line is visited as 0.
    int k = -1;
    for (const BruchType& record : lines) {
        if (k >= 0 && !visit(k, static_cast<long long>(record.text.VisibleLength()))) return;
        ++k;
    }
}

}  // namespace

long long LineStart(const BruchArrObj& lines, int line) {
    // The walk would count a line end behind the last line too, so lines past the end are answered
    // by the text length.
    if (line >= lines.Count() - 1) return TextLength(lines);
    long long start = 0;
    ForEachLine(lines, [&](int k, long long length) {
        if (k >= line) return false;
        start += length + 2;
        return true;
    });
    return start;
}

int LineOfPosition(const BruchArrObj& lines, long long position) {
    long long start = 0;
    int found = 0;
    ForEachLine(lines, [&](int k, long long length) {
        found = k;
        if (position < start + length + 2) return false;
        start += length + 2;
        return true;
    });
    return found;
}

long long TextLength(const BruchArrObj& lines) {
    long long total = 0;
    int shown = 0;
    ForEachLine(lines, [&](int, long long length) {
        total += length;
        ++shown;
        return true;
    });
    return total + 2ll * std::max(0, shown - 1);
}

long long PlacePositions(const BruchArrObj& lines, PositionPlace* places, int count) {
    long long start = 0;
    int last = 0;
    long long lastStart = 0;
    // Counts the places still without a line, marked by line -1. Once it reaches 0 the inner loop
    // is skipped, but the walk goes on because the length is still needed.
    int open = count;
    for (int i = 0; i < count; ++i) places[i].line = -1;
    ForEachLine(lines, [&](int k, long long length) {
        last = k;
        lastStart = start;
        for (int i = 0; i < count && open > 0; ++i) {
            PositionPlace& p = places[i];
            if (p.line < 0 && p.position < start + length + 2) {
                p.line = k;
                p.lineStart = start;
                --open;
            }
        }
        start += length + 2;
        return true;
    });
    // Positions past the text belong to the last line.
    for (int i = 0; i < count; ++i) {
        if (places[i].line >= 0) continue;
        places[i].line = last;
        places[i].lineStart = lastStart;
    }
    // The last line has no line end behind it.
    return lines.Count() > 1 ? start - 2 : 0;
}

// Rounds the size up to half lines of the base size and takes off the two that a normal row has.
// At base 10, size 10 gives 0, 12 gives 3 - 2 = 1, and 16 gives 4 - 2 = 2.
int SizeExtraLevels(wchar_t sizeCharacter, int baseSize) {
    if (baseSize < 1) return 0;
    const int s = sizeCharacter & 0xFF;
    const int q = s / baseSize;
    const int r = s % baseSize;
    const int units = r > baseSize / 2 ? 2 * q + 2 : 2 * q + (r > 0 ? 1 : 0);
    return units >= 3 ? units - 2 : 0;
}

int TextLineExtraLevels(const FormatStrObj& text, int baseSize) {
    if (baseSize < 1) return 0;
    const wchar_t* raw = text.c_str();
    const unsigned length = text.Length();
    // Most text lines, comments and empty lines, hold no format code at all.
    if (!std::wmemchr(raw, FormatStrObj::CodeMark, length)) return 0;
    int largest = 0;
    for (unsigned i = 0; i < length;) {
        const unsigned code = FormatStrObj::CodeLengthAt(raw, length, i);
        if (!code) {
            ++i;
            continue;
        }
        // Only a code of three characters carries a size, in its last one. Stepping over the whole
        // code keeps that character from being read as the start of another.
        if (code == 3) largest = std::max(largest, SizeExtraLevels(raw[i + 2], baseSize));
        i += code;
    }
    return largest;
}
