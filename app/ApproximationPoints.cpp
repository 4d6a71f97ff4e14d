/*
 * Reads typed or stored point texts with the number reader of the given notation. ReadPair does
 * the reading and moves a position through the text; the public methods differ in what they do
 * around it. ReadEntry wants one pair and nothing behind it, Entries collects pairs and keeps an
 * unreadable rest, AllPoints only checks.
 */
#include "app/ApproximationPoints.h"

#include "expr/FastString.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

void SkipBlanks(const std::wstring& text, unsigned& pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
}

std::wstring Trimmed(const std::wstring& text, unsigned start, unsigned end) {
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

}  // namespace

ApproximationPoints::ApproximationPoints(const ZahlFormatObj::NumListFormat& notation) : notation_(notation) {}

bool ApproximationPoints::ReadPair(const std::wstring& text, unsigned& pos, std::wstring& entry) const {
    SkipBlanks(text, pos);
    const unsigned xStart = pos;
    int error = 0;
    notation_.ReadNumber(text.c_str(), pos, error);
    // An unmoved position means that no number was there, even without an error code.
    if (error != 0 || pos == xStart) return false;
    const unsigned xEnd = pos;
    // Between x and y: blanks and list separators, as the command reads them.
    const std::wstring separator(notation_.ListSeparator.c_str());
    // Takes a run of blanks and separators of whatever length. An empty separator would match
    // everywhere without moving pos and loop forever, hence the test.
    for (;;) {
        if (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        else if (!separator.empty() && text.compare(pos, separator.size(), separator) == 0)
            pos += static_cast<unsigned>(separator.size());
        else
            break;
    }
    const unsigned yStart = pos;
    notation_.ReadNumber(text.c_str(), pos, error);
    if (error != 0 || pos == yStart) return false;
    // With ";" as the list separator, "0  1" becomes the entry "0;1".
    entry = Trimmed(text, xStart, xEnd) + separator + Trimmed(text, yStart, pos);
    return true;
}

bool ApproximationPoints::ReadEntry(const std::wstring& text, std::wstring& entry) const {
    unsigned pos = 0;
    // A third number is noticed only after the pair was read, so entry may be filled although the
    // result is false.
    if (!ReadPair(text, pos, entry)) return false;
    SkipBlanks(text, pos);
    return pos == text.size();
}

std::vector<std::wstring> ApproximationPoints::Entries(const std::wstring& text) const {
    std::vector<std::wstring> entries;
    unsigned pos = 0;
    for (;;) {
        SkipBlanks(text, pos);
        if (pos >= text.size()) return entries;
        // ReadPair may move its position past x before it fails. Working on a copy leaves pos at
        // the start of the unread rest, where the splitting below begins.
        unsigned behind = pos;
        std::wstring entry;
        if (!ReadPair(text, behind, entry)) break;
        entries.push_back(entry);
        pos = behind;
    }
    // A rest of "abc  5" gives the entries "abc" and "5".
    while (pos < text.size()) {
        unsigned end = pos;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        entries.push_back(text.substr(pos, end - pos));
        pos = end;
        SkipBlanks(text, pos);
    }
    return entries;
}

bool ApproximationPoints::AllPoints(const std::wstring& text) const {
    unsigned pos = 0;
    for (;;) {
        SkipBlanks(text, pos);
        // Empty or blank text counts as all points.
        if (pos >= text.size()) return true;
        std::wstring entry;
        if (!ReadPair(text, pos, entry)) return false;
    }
}
