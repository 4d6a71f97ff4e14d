/*
 * Rewrites characters or substrings of a string, in place for one-to-one changes and through a
 * second string where the length may change; a zero character argument leaves the text as it was.
 */
#include "expr/TextReplace.h"

#include <cwchar>

void ReplaceChar(ZTPStr& text, wchar_t c, wchar_t replacement) {
    if (c == 0 || replacement == 0) return;
    for (unsigned i = 0; i < text.Length(); ++i)
        if (text[i] == c) text.SetAt(i, replacement);
}

void ReplaceCharByText(ZTPStr& text, wchar_t c, const wchar_t* replacement) {
    if (c == 0 || !replacement) return;
    ZTPStr out;
    for (unsigned i = 0; i < text.Length(); ++i) {
        if (text[i] == c)
            out.Append(replacement);
        else
            out.AppendChar(text[i]);
    }
    text = out;
}

void ReplaceTextByChar(ZTPStr& text, const wchar_t* search, wchar_t replacement) {
    const unsigned n = ZTPStr::StringLength(search);
    if (n == 0 || replacement == 0) return;
    ZTPStr out;
    const wchar_t* p = text.c_str();
    while (*p) {
        // Matches are taken left to right without overlap: replacing "aa" in "aaa" gives the
        // replacement followed by one "a".
        if (std::wcsncmp(p, search, n) == 0) {
            out.AppendChar(replacement);
            p += n;
        } else {
            out.AppendChar(*p++);
        }
    }
    text = out;
}
