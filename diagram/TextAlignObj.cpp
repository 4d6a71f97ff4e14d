/*
 * Measures and draws a text character by character around an anchor. Measure stores the character
 * widths and the total size; Draw and GetAlignedOrigin only read them, so Measure must run again
 * after the text or font changes.
 */
#include "diagram/TextAlignObj.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int16_t ToShort(int v) {
    return static_cast<int16_t>(std::clamp<int>(v, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

}  // namespace

PaintSize TextAlignObj::Measure(Painter& dc) {
    const unsigned n = Text.Length();
    // The vector only grows; widths beyond the current text are left over and not read.
    if (CharWidths.size() < n) CharWidths.resize(n);
    long long width = 0;
    wchar_t one[2] = {0, 0};
    for (unsigned i = 0; i < n; ++i) {
        one[0] = Text[i];
        const PaintSize extent = dc.GetTextExtent(one);
        CharWidths[i] = ToShort(extent.width);
        width += CharWidths[i];
        Height = extent.height;
    }
    // Half the int range leaves room to add the width to a coordinate.
    Width = static_cast<int>(std::clamp<long long>(width, std::numeric_limits<int>::min() / 2,
                                                   std::numeric_limits<int>::max() / 2));
    return {Width, Height};
}

void TextAlignObj::Draw(Painter& dc, int x, int y) const {
    const unsigned n = Text.Length();
    if (n == 0) return;
    if (HAlign == AlignRight)
        x -= BoxWidth();
    else if (HAlign == AlignCentre)
        x -= BoxWidth() / 2;
    if (!Vertical) {
        if (VAlign == AlignMiddle)
            y -= Height / 2;
        else if (VAlign == AlignBottom)
            y -= Height;
    } else {
        // The anchor of rotated text is its lower end.
        if (VAlign == AlignMiddle)
            y += Width / 2;
        else if (VAlign == AlignTop)
            y += Width;
    }
    wchar_t one[2] = {0, 0};
    for (unsigned i = 0; i < n; ++i) {
        one[0] = Text[i];
        // A character without a measured width is drawn but does not advance the position.
        const int w = i < CharWidths.size() ? CharWidths[i] : 0;
        if (Vertical) {
            dc.DrawRotatedText(one, x, y, 90.0);
            y -= w;
        } else {
            dc.DrawText(one, x, y);
            x += w;
        }
    }
}

PaintPoint TextAlignObj::GetAlignedOrigin(int x, int y) const {
    if (HAlign == AlignRight)
        x -= BoxWidth();
    else if (HAlign == AlignCentre)
        x -= BoxWidth() / 2;
    if (VAlign == AlignMiddle)
        y -= BoxHeight() / 2;
    else if (VAlign == AlignBottom)
        y -= BoxHeight();
    return {x, y};
}
