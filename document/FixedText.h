#pragma once
// Texts of fixed size in the data model: 100 wide characters, the last always NUL, so that a
// record stays a plain value that copies with assignment.

#include <cstddef>
#include <cwchar>

constexpr std::size_t FixedTextSize = 100;
using FixedText = wchar_t[FixedTextSize];

// Copies at most 99 characters of source (null counts as empty) and ends the text there.
inline void SetFixedText(FixedText& target, const wchar_t* source) {
    std::size_t n = 0;
    if (source) {
        while (n + 1 < FixedTextSize && source[n] != 0) {
            target[n] = source[n];
            ++n;
        }
    }
    for (std::size_t i = n; i < FixedTextSize; ++i) target[i] = 0;
}
