// The editor's plain text and the find engine over it.

#include "editor/gui/TQMEdit.h"
#include "expr/WideText.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {

// Joins the document's lines into one plain string, stripped of codes, and searches it by
// comparing the wanted text at one position after another. FindText settles the start and builds
// the string; FindTextIn scans it and selects the hit. Positions are character offsets in which a
// line break counts as two characters, and SetSelection receives the same offsets.
bool MatchesAt(const wchar_t* plain, unsigned at, const wchar_t* text, unsigned length,
               bool matchCase)
{
    if (matchCase) return std::wmemcmp(plain + at, text, length) == 0;
    return CompareNoCaseN(plain + at, text, length) == 0;
}

bool IsWordCharacter(wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) != 0; }

// Either end of the text counts as a word boundary. Only letters and digits join words, so "cat"
// stands alone in "cat_1" but not in "cats".
bool StandsAlone(const wchar_t* plain, unsigned plainLength, unsigned at, unsigned length)
{
    if (at > 0 && IsWordCharacter(plain[at - 1])) return false;
    return at + length >= plainLength || !IsWordCharacter(plain[at + length]);
}

} // namespace

const wchar_t* TQMEdit::GetPlainText()
{
    plainText_.Clear();
    FastString<wchar_t> line;
    const int count = LineCount();
    for (int l = 1; l <= count; ++l) {
        lines_.Select(l);
        lines_.Current().text.StripCodes(line);
        plainText_.Append(line);
        if (l < count) plainText_.Append(L"\r\n", 2);
    }
    // The loop leaves the shared current line on the last one; this puts it back on the caret's
    // line.
    if (count >= 1) lines_.Select(std::min(selection_.end.line, count));
    return plainText_.c_str();
}

int TQMEdit::FindText(int start, const wchar_t* text, bool matchCase, bool wholeWord, bool up)
{
    if (!text || !*text) return -1;
    if (start < 0) {
        unsigned selStart = 0, selEnd = 0;
        GetSelection(selStart, selEnd);
        // Starting past the selection, on the side being searched, keeps a repeated search from
        // finding the same hit again.
        start = static_cast<int>(up ? selStart : selEnd);
    }
    GetPlainText();
    const int found = FindTextIn(plainText_.c_str(), plainText_.Length(), static_cast<unsigned>(start),
                                 text, matchCase, wholeWord, up);
    plainText_.Clear();
    return found;
}

int TQMEdit::FindTextIn(const wchar_t* plain, unsigned plainLength, unsigned start, const wchar_t* text,
                        bool matchCase, bool wholeWord, bool up)
{
    if (!text || !*text) return -1;
    const unsigned length = static_cast<unsigned>(std::wcslen(text));
    const unsigned from = std::min(start, plainLength);
    long long found = -1;
    if (length <= plainLength) {
        auto accept = [&](unsigned at) {
            return MatchesAt(plain, at, text, length, matchCase) &&
                   (!wholeWord || StandsAlone(plain, plainLength, at, length));
        };
        if (up) {
            // The match ends at or before the start.
            for (long long at = static_cast<long long>(from) - length; at >= 0; --at)
                if (accept(static_cast<unsigned>(at))) {
                    found = at;
                    break;
                }
        } else {
            for (unsigned at = from; at + length <= plainLength; ++at)
                if (accept(at)) {
                    found = at;
                    break;
                }
        }
    }
    if (found < 0) return -1;
    const unsigned at = static_cast<unsigned>(found);
    SetSelection(at, at + length, true);
    return static_cast<int>(at);
}
