#pragma once
// Absolute positions over the whole text of an editor: every visible character counts one,
// every line end two (CR LF), format codes nothing. Lines are counted from 0 (element k + 1
// of the list); the hidden head line takes no position.

#include "editor/BruchArrObj.h"

// The absolute position of column 0 of line k; k past the last line gives the text length.
long long LineStart(const BruchArrObj& lines, int line);
// The line a position belongs to; a line end belongs to the line it ends. Positions before the
// text give line 0, positions past it the last line.
int LineOfPosition(const BruchArrObj& lines, long long position);
// Visible characters of all lines plus two for each line end between them.
long long TextLength(const BruchArrObj& lines);

// A position with its line (as LineOfPosition gives it) and that line's start.
struct PositionPlace {
    long long position = 0;
    int line = 0;
    long long lineStart = 0;
};
// Finds the line and line start of every place's position and returns the text length, in one
// walk over the lines instead of one for each answer.
long long PlacePositions(const BruchArrObj& lines, PositionPlace* places, int count);

// Half-line units that a text line with sized format codes needs above its row, at the
// editor's base font size in points.
int TextLineExtraLevels(const FormatStrObj& text, int baseSize);
// The same for one format code's size character.
int SizeExtraLevels(wchar_t sizeCharacter, int baseSize);
