#include "expr/FileNotation.h"

#include <initializer_list>
#include <vector>

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsControl(wchar_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// A text starting with a blank or a control character is a comment line and stays as it is.
bool IsCommentLine(const wchar_t* text) { return text[0] == L' ' || IsControl(text[0]); }

bool IsUsableSeparator(const wchar_t* s) {
    if (!s || s[0] == 0 || s[1] != 0) return false;
    wchar_t c = s[0];
    return c > L' ' && !IsControl(c) && !IsDigit(c) && !IsAsciiLetter(c) && c != L'_' &&
           c != L'[' && c != L']' && c != L'"';
}

}  // namespace

FileNotation::FileNotation(const wchar_t* listSeparator, const wchar_t* decimalSeparator,
                           short leadingZero)
    : leadingZero_(leadingZero) {
    if (!IsUsableSeparator(listSeparator) || !IsUsableSeparator(decimalSeparator)) return;
    const wchar_t list = listSeparator[0], decimal = decimalSeparator[0];
    if (list == decimal) return;

    // List separator to ",", decimal separator to "."; the file characters the user notation
    // does not use as separators fill the places its separators leave free.
    wchar_t from[4] = {list, decimal}, to[4] = {L',', L'.'};
    int n = 2;
    wchar_t freed[2];
    int nFreed = 0;
    for (wchar_t c : {list, decimal})
        if (c != L',' && c != L'.') freed[nFreed++] = c;
    for (wchar_t c : {L',', L'.'}) {
        if (c == list || c == decimal) continue;
        from[n] = c;
        to[n] = freed[n - 2];
        ++n;
    }
    for (int i = 0; i < n; ++i) {
        if (from[i] == to[i]) continue;
        user_[pairs_] = from[i];
        file_[pairs_] = to[i];
        ++pairs_;
    }
}

wchar_t FileNotation::Map(wchar_t c, Direction direction) const {
    const wchar_t* from = direction == IntoFile ? user_ : file_;
    const wchar_t* to = direction == IntoFile ? file_ : user_;
    for (int i = 0; i < pairs_; ++i)
        if (c == from[i]) return to[i];
    return c;
}

// Letters and digits of names: a "." behind one is not the start of a number. The characters
// the conversion exchanges never count, so a text and its conversion agree on every position.
bool FileNotation::IsWordChar(wchar_t c) const {
    for (int i = 0; i < pairs_; ++i)
        if (c == user_[i]) return false;
    return IsDigit(c) || IsAsciiLetter(c) || c == L'_' || c == 0xB5 ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

void FileNotation::ToFile(ZTPStr& text) const { Convert(text, IntoFile); }
void FileNotation::FromFile(ZTPStr& text) const { Convert(text, OutOfFile); }

void FileNotation::Convert(ZTPStr& text, Direction direction) const {
    const wchar_t* source = text.c_str();
    const unsigned length = text.Length();
    if (length == 0 || IsCommentLine(source)) return;

    ZTPStr out;
    unsigned pos = 0;
    while (pos < length) {
        // A segment runs to the next label ("[...]") or comment ("..."), which stay as they are.
        unsigned end = pos;
        while (end < length && source[end] != L'[' && source[end] != L'"') ++end;
        ConvertSegment(source, pos, end, direction, out);
        if (end == length) break;
        const wchar_t close = source[end] == L'[' ? L']' : L'"';
        unsigned after = end + 1;
        while (after < length && source[after] != close) ++after;
        if (after < length) ++after;
        out.Append(source + end, after - end);
        pos = after;
    }
    text = out;
}

void FileNotation::ConvertSegment(const wchar_t* text, unsigned begin, unsigned end,
                                  Direction direction, ZTPStr& out) const {
    // Zeros go in before each "." that starts a number. A zero put before a "." also follows
    // the character in front, so the decisions run from the right; the text this gives has no
    // further place for a zero, and the next round trip leaves it alone.
    std::vector<bool> zeroBefore(end - begin, false);
    if (direction == IntoFile && leadingZero_ == 1) {
        for (unsigned i = end; i-- > begin;) {
            const bool digitFollows =
                i + 1 < end && (IsDigit(text[i + 1]) || zeroBefore[i + 1 - begin]);
            zeroBefore[i - begin] = digitFollows && Map(text[i], direction) == L'.' &&
                                    !(i > begin && IsWordChar(text[i - 1]));
        }
    }
    for (unsigned i = begin; i < end; ++i) {
        const wchar_t c = text[i];
        if (direction == OutOfFile && leadingZero_ == 0 && c == L'0' &&
            !(i > begin && IsWordChar(text[i - 1])) && i + 2 < end && text[i + 1] == L'.' &&
            IsDigit(text[i + 2]))
            continue;  // the user notation writes .5 for 0.5
        if (zeroBefore[i - begin]) out.AppendChar(L'0');
        out.AppendChar(Map(c, direction));
    }
}
