/*
 * Rewrites line ends in one left-to-right scan, taking CR LF as a single break and any other CR or
 * LF as a break of its own. Both functions return an empty string for a null pointer and otherwise
 * go by length alone, so embedded zeros pass through.
 */
#include "editor/LineEnds.h"

namespace LineEnds {

std::wstring ToCrLf(const wchar_t* text, std::size_t length)
{
    std::wstring out;
    if (!text) return out;
    // Most pasted text has few line ends: one pass to size the result, then runs copied whole.
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] == L'\n' || text[i] == L'\r') ++breaks;
    // An upper bound, as a CR LF counts twice here but doesn't grow.
    out.reserve(length + breaks);
    std::size_t run = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (c != L'\r' && c != L'\n') continue;
        out.append(text + run, i - run);
        out.append(L"\r\n", 2);
        // Skipping the LF keeps a CR LF from giving two breaks.
        if (c == L'\r' && i + 1 < length && text[i + 1] == L'\n') ++i;
        run = i + 1;
    }
    out.append(text + run, length - run);
    return out;
}

std::wstring ToLf(const wchar_t* text, std::size_t length)
{
    std::wstring out;
    if (!text) return out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') {
            out.push_back(L'\n');
            if (i + 1 < length && text[i + 1] == L'\n') ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace LineEnds
