#pragma once
// A font as documents and dialogs hold it.

#include "expr/FixedText.h"

#include <cstdint>

struct FontRec {
    FixedText FaceName;
    int32_t Size = 0;
    int32_t Style = 0;   // bold 1, italic 2, underline 4
    uint32_t Color = 0;  // 0x00BBGGRR

    FontRec() = default;
    FontRec(const wchar_t* faceName, int32_t size, int32_t style = 0, uint32_t color = 0)
        : FaceName(faceName), Size(size), Style(style), Color(color) {}
};

// The largest font size, in points or (negative) pixels, that a file or macro can ask for.
// They may hold any number; the toolkit refuses or overflows on the extremes, and far below
// those a single character no longer fits any page.
constexpr int32_t MaxFontSize = 1000;

// A size as read, within what fonts are made with.
constexpr int32_t ClampFontSize(long long size) {
    return size < -MaxFontSize ? -MaxFontSize : size > MaxFontSize ? MaxFontSize : static_cast<int32_t>(size);
}
