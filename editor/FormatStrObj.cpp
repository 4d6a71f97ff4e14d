/*
 * Translates between visible positions and raw indexes, and edits codes through that translation.
 * CodeLengthAt decides where a code ends, and the walks rest on it. RawIndex stops in front of the
 * codes at a place and RawCharIndex behind them: with a two-character code between a and b, place
 * 1 is raw 1 for the first and raw 3 for the second.
 */
#include "editor/FormatStrObj.h"

#include <cwchar>

unsigned FormatStrObj::CodeLengthAt(const wchar_t* text, unsigned length, unsigned i) {
    if (i >= length || text[i] != CodeMark) return 0;
    const unsigned wanted = (i + 1 < length && FlagHasSize(text[i + 1])) ? 3 : 2;
    // Flag B has bit 0x40 set and wants 3 characters; with 2 left it takes those, so a walk cannot
    // step past the end.
    return wanted < length - i ? wanted : length - i;
}

int FormatStrObj::InsertCode(unsigned visiblePos, wchar_t flag, int size) {
    const bool sized = FlagHasSize(flag);
    const wchar_t sizeChar = static_cast<wchar_t>(size & 0xFF);
    // Refused before RemoveCodes runs, so the text keeps its codes; a size of 256 has low bits 0
    // and ends here.
    if (flag == 0 || (sized && sizeChar == 0)) return 0;
    const unsigned at = RemoveCodes(visiblePos);
    wchar_t code[4] = {CodeMark, flag, sized ? sizeChar : wchar_t(0), 0};
    return Insert(at, code);
}

unsigned FormatStrObj::RemoveCodes(unsigned visiblePos) {
    const unsigned at = RawIndex(visiblePos);
    while (unsigned n = CodeLengthAt(at)) Remove(at, n);
    return at;
}

unsigned FormatStrObj::VisibleLength() const {
    const wchar_t* text = c_str();
    const unsigned length = Length();
    if (!std::wmemchr(text, CodeMark, length)) return length;
    unsigned visible = 0;
    for (unsigned i = 0; i < length;) {
        const unsigned code = CodeLengthAt(text, length, i);
        if (code) {
            i += code;
        } else {
            ++i;
            ++visible;
        }
    }
    return visible;
}

unsigned FormatStrObj::RawIndex(unsigned visibleCount) const {
    return RawSpan(0, visibleCount);
}

unsigned FormatStrObj::RawCharIndex(unsigned visiblePos) const {
    unsigned i = RawIndex(visiblePos);
    while (unsigned code = CodeLengthAt(i)) i += code;
    return i;
}

unsigned FormatStrObj::RawSpan(unsigned rawStart, unsigned visibleCount) const {
    const wchar_t* text = c_str();
    const unsigned length = Length();
    unsigned i = rawStart;
    for (unsigned seen = 0; seen < visibleCount && i < length;) {
        const unsigned code = CodeLengthAt(text, length, i);
        if (code) {
            i += code;
        } else {
            ++i;
            ++seen;
        }
    }
    // A start behind the text gives 0; a count past the last visible character takes the rest,
    // trailing codes included.
    return i > rawStart ? i - rawStart : 0;
}

int FormatStrObj::StripCodes(FastString<wchar_t>& out) const {
    const wchar_t* text = c_str();
    const unsigned length = Length();
    // out must be another string than this one, whose characters are still read below.
    out.Clear();
    int last = 0;
    unsigned runStart = 0;
    for (unsigned i = 0; i < length;) {
        const unsigned code = CodeLengthAt(text, length, i);
        if (!code) {
            ++i;
            continue;
        }
        out.Append(text + runStart, i - runStart);
        last = i + 1 < length ? (text[i + 1] & 0xFF) : 0;
        // Flag B with size 12 gives 66 + 12 * 256 = 3138.
        if (code == 3) last |= (text[i + 2] & 0xFF) << 8;
        i += code;
        runStart = i;
    }
    out.Append(text + runStart, length - runStart);
    return last;
}
