#pragma once
// Text-level helpers for terms: built-in names, blanks and "..." comments, characters at
// bracket depth 0. They keep no state and never read past the terminating NUL. Positions are
// character indexes, moved in place.
//
// Where a term holds compiled tokens, callers pass its token marks so that a token is stepped
// over as one unit whatever its index character looks like.

// Index of the longest built-in name at pos, compared without regard to ASCII case; pos moves
// behind it. 255 and pos unchanged when none.
unsigned char LookupBuiltinName(unsigned& pos, const wchar_t* text);

// Steps over blanks and complete "..." comments. Returns the index of the opening quote of a
// comment that is not closed (pos then at the end), else 0.
unsigned SkipBlanksAndStrings(const wchar_t* text, unsigned& pos);

// Steps over one character, or over a whole "..." comment or [...] label.
void SkipStringOrLabel(const wchar_t* text, unsigned& pos);

// Moves pos to the first c at round-bracket depth 0 outside comments and labels, or to the end.
// An unmatched ")" stops the scan behind it with the result true; otherwise the result is
// whether the text ended inside round brackets.
bool SkipToTopLevelChar(const wchar_t* text, unsigned& pos, wchar_t c,
                        const unsigned char* tokenMarks = nullptr);

// An editor line's inline format code: this mark, a flag character and, for a flag with bit
// 0x40 other than 'P', a size character.
constexpr wchar_t FormatCodeMark = 0x000C;

// Position of the last "=" at depth 0 outside comments, labels and format codes, -1 when none.
int FindLastTopLevelEquals(const wchar_t* text, bool* unbalanced = nullptr);

constexpr bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
constexpr bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
