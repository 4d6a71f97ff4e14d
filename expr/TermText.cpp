#include "expr/TermText.h"

#include "expr/BuiltinFunctionTable.h"

namespace {

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; }

// Whether the name's n characters stand at text; names are upper case.
bool MatchesName(const wchar_t* name, const wchar_t* text, unsigned n) {
    for (unsigned i = 0; i < n; ++i)
        if (AsciiUpper(text[i]) != name[i]) return false;  // stops at the NUL of text too
    return true;
}

unsigned char FindNameOfLength(const wchar_t* text, unsigned length) {
    unsigned first = BuiltinNameStart[length] + 1u;
    unsigned last = BuiltinNameStart[length] + BuiltinNamesPerLength[length];
    for (unsigned i = first; i <= last; ++i)
        if (MatchesName(BuiltinFunctionTable[i].Name, text, length)) return static_cast<unsigned char>(i);
    return BuiltinNone;
}

}  // namespace

unsigned char LookupBuiltinName(unsigned& pos, const wchar_t* text) {
    const wchar_t* start = text + pos;
    unsigned char result = BuiltinNone;
    unsigned found = 0;
    for (unsigned length = 1; length <= BuiltinMaxNameLength; ++length) {
        unsigned char index = FindNameOfLength(start, length);
        if (index != BuiltinNone) {
            result = index;
            found = length;
        }
        if (length == BuiltinMaxNameLength || !start[length - 1] || !IsAsciiLetter(start[length])) break;
    }
    pos += found;
    return result;
}

unsigned SkipBlanksAndStrings(const wchar_t* text, unsigned& pos) {
    unsigned unclosed = 0;
    while (text[pos] == L' ') ++pos;
    while (text[pos] == L'"') {
        unsigned open = pos++;
        while (text[pos] && text[pos] != L'"') ++pos;
        if (text[pos]) {
            ++pos;
            unclosed = 0;
        } else {
            unclosed = open;
        }
        while (text[pos] == L' ') ++pos;
    }
    return unclosed;
}

void SkipStringOrLabel(const wchar_t* text, unsigned& pos) {
    wchar_t c = text[pos];
    if (!c) return;
    ++pos;
    wchar_t close = c == L'"' ? L'"' : c == L'[' ? L']' : 0;
    if (!close) return;
    while (text[pos] && text[pos] != close) ++pos;
    if (text[pos]) ++pos;
}

bool SkipToTopLevelChar(const wchar_t* text, unsigned& pos, wchar_t c, const unsigned char* tokenMarks) {
    int depth = 0;
    while (text[pos]) {
        if (tokenMarks && tokenMarks[pos]) {
            pos += 2;  // a token is one unit; its index character is never NUL
            continue;
        }
        wchar_t here = text[pos];
        if (depth == 0 && here == c) break;
        if (here == L'(') {
            ++depth;
        } else if (here == L')' && --depth < 0) {
            ++pos;
            return true;
        }
        if (here == L'"' || here == L'[')
            SkipStringOrLabel(text, pos);
        else
            ++pos;
    }
    return depth != 0;
}

int FindLastTopLevelEquals(const wchar_t* text, bool* unbalanced) {
    // One walk: an '=' at depth 0 leaves the depth at 0, so the text behind it is scanned on
    // as if anew.
    int result = -1;
    int depth = 0;
    for (unsigned pos = 0; const wchar_t c = text[pos]; ++pos) {
        if (c == FormatCodeMark) {
            // A format code is invisible; its flag and size characters are no term characters.
            const wchar_t flag = text[pos + 1];
            if (!flag) break;
            ++pos;
            if ((flag & 0x40) != 0 && flag != L'P') {
                if (!text[pos + 1]) break;
                ++pos;
            }
        } else if (c == L'=') {
            if (depth == 0) result = static_cast<int>(pos);
        } else if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            if (--depth < 0) {
                // The scan stops behind an unmatched ')', and an '=' right there still counts.
                if (text[pos + 1] == L'=') result = static_cast<int>(pos + 1);
                break;
            }
        } else if (c == L'"' || c == L'[') {
            const wchar_t close = c == L'"' ? L'"' : L']';
            while (text[pos + 1] && text[pos + 1] != close) ++pos;
            if (!text[pos + 1]) break;
            ++pos;
        }
    }
    if (unbalanced) *unbalanced = depth != 0;
    return result;
}
