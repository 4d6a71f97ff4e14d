/*
 * Carries element numbers through the display string as three-character units, which
 * AppendElementMarker writes and ElementAt reads back. The walks step over such a unit whole.
 * HideBracketPair overwrites in place and keeps the length, so indexes taken earlier still fit,
 * while ColumnText builds a separate string.
 */
#include "editor/DisplayString.h"

namespace DisplayString {

namespace {

// Index of the first c at or behind i, markers stepped over; the length when there is none.
unsigned FindSkippingMarkers(const wchar_t* display, unsigned length, unsigned i, wchar_t c) {
    while (i < length && display[i] != c) i += display[i] == ElementMark ? MarkerLength : 1;
    return i < length ? i : length;
}

}  // namespace

void AppendElementMarker(FastString<wchar_t>& display, int element) {
    // The number is split into base-128 digits, each raised by 1 so that no index character is 0,
    // which would end the string: 300 gives 45 and 3, and ElementAt returns 44 + 128 * 2.
    const wchar_t marker[] = {ElementMark, static_cast<wchar_t>(element % 128 + 1),
                              static_cast<wchar_t>(element / 128 + 1), 0};
    display.Append(marker, MarkerLength);
}

int ElementAt(const FastString<wchar_t>& display, unsigned i) {
    if (display[i] != ElementMark || i + MarkerLength > display.Length()) return -1;
    return ((display[i + 1] & 0xFF) - 1) + 128 * ((display[i + 2] & 0xFF) - 1);
}

void SkipMarkersAndBlanks(const wchar_t* display, unsigned length, unsigned& i) {
    while (i < length && (display[i] == ElementMark || display[i] == L' '))
        i += display[i] == ElementMark ? MarkerLength : 1;
    if (i > length) i = length;
}

void SkipMarkersAndBlanks(const FastString<wchar_t>& display, unsigned& i) {
    SkipMarkersAndBlanks(display.c_str(), display.Length(), i);
}

void HideBracketPair(wchar_t* display, unsigned length, unsigned i) {
    if (i >= length || display[i] != L'(') return;
    const unsigned open = i;
    int depth = 0;
    while (i < length) {
        const wchar_t c = display[i];
        if (c == ElementMark) {
            i += MarkerLength;
            continue;
        }
        if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            // In (a(b)c) the inner ')' is met at depth 2 and just lowers it; the outer one is met
            // at depth 1 and closes the first '('.
            if (depth == 1) {
                display[open] = L' ';
                display[i] = L' ';
                return;
            }
            --depth;
        } else if (c == L'"' || c == L'[') {
            // Lands on the closing character, which the step below passes; an unclosed segment
            // runs to the end, so nothing is blanked.
            i = FindSkippingMarkers(display, length, i + 1, c == L'"' ? L'"' : L']');
        }
        ++i;
    }
}

void HideBracketPair(FastString<wchar_t>& display, unsigned i) {
    if (i < display.Length() && display[i] == L'(') HideBracketPair(display.Buffer(), display.Length(), i);
}

FastString<wchar_t> ColumnText(const FastString<wchar_t>& display) {
    FastString<wchar_t> visible;
    const unsigned length = display.Length();
    for (unsigned i = 0; i < length;) {
        if (display[i] == ElementMark) {
            i += MarkerLength;
        } else {
            visible.AppendChar(display[i] == BarMark ? L'\\' : display[i]);
            ++i;
        }
    }
    return visible;
}

}  // namespace DisplayString
