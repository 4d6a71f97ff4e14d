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
