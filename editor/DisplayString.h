#pragma once
// The display string of a formula line laid out in two dimensions: element markers (U+0001
// and two index characters 1..128), fraction-bar markers (U+0002) and the visible text. An
// index character can look like any character from U+0001 to U+0080 - a bracket, a quote, a
// blank - so every walk over a display string steps over a marker as one unit.

#include "expr/FastString.h"

namespace DisplayString {

constexpr wchar_t ElementMark = 0x0001;
constexpr wchar_t BarMark = 0x0002;
constexpr unsigned MarkerLength = 3;

void AppendElementMarker(FastString<wchar_t>& display, int element);
// The element number of the marker at i, -1 when no whole marker stands there.
int ElementAt(const FastString<wchar_t>& display, unsigned i);
// Advances i over element markers and blanks.
void SkipMarkersAndBlanks(const FastString<wchar_t>& display, unsigned& i);
void SkipMarkersAndBlanks(const wchar_t* display, unsigned length, unsigned& i);
// When a '(' stands at i, blanks it and the ')' that closes it; "..." and [...] are skipped
// whole. Nothing changes when there is no closing ')'.
void HideBracketPair(FastString<wchar_t>& display, unsigned i);
void HideBracketPair(wchar_t* display, unsigned length, unsigned i);
// The display string as columns of the line: element markers taken out, and each fraction-bar
// marker standing for the '\\' it replaces.
FastString<wchar_t> ColumnText(const FastString<wchar_t>& display);

}  // namespace DisplayString
