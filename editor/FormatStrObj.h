#pragma once
// A line's text with its inline format codes. A code is U+000C, a flag character and, for a
// flag that carries a size, one size character; codes are invisible, so every position the
// user sees counts visible characters only and every walk steps over a code as one unit.

#include "expr/FastString.h"

class FormatStrObj : public FastString<wchar_t> {
public:
    static constexpr wchar_t CodeMark = 0x000C;
    static constexpr wchar_t PageBreakFlag = L'P';

    using FastString<wchar_t>::FastString;
    using FastString<wchar_t>::operator=;

    // Whether a code with this flag is followed by a size character.
    static bool FlagHasSize(wchar_t flag) { return (flag & 0x40) != 0 && flag != PageBreakFlag; }
    // Raw characters taken by the code at raw index i, 0 when no code starts there. A code cut
    // off by the end of the text takes what is left.
    static unsigned CodeLengthAt(const wchar_t* text, unsigned length, unsigned i);
    unsigned CodeLengthAt(unsigned i) const { return CodeLengthAt(c_str(), Length(), i); }

    // Removes the codes at visible position p and inserts one code there. The size character
    // is the low 8 bits of size; a code whose size character would be 0 is refused (false),
    // since it would swallow the next visible character.
    int InsertCode(unsigned visiblePos, wchar_t flag, int size);
    // Removes every code between visible characters p - 1 and p; the raw index of that place.
    unsigned RemoveCodes(unsigned visiblePos);
    unsigned VisibleLength() const;
    // Raw index just behind the n-th visible character; codes before the next one stay ahead.
    unsigned RawIndex(unsigned visibleCount) const;
    // Raw index of visible character n itself (the codes before it skipped).
    unsigned RawCharIndex(unsigned visiblePos) const;
    // Raw characters from rawStart that cover n visible characters and the codes among them.
    unsigned RawSpan(unsigned rawStart, unsigned visibleCount) const;
    // Sets out to the visible text. Returns the last code met: its flag in the low 8 bits and
    // its size character times 256, 0 when there is no code.
    int StripCodes(FastString<wchar_t>& out) const;
    bool HasCodes() const { return VisibleLength() != Length(); }
};
