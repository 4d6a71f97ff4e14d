/*
 * Turns a font record into a toolkit font at the diagram's scale, never below one point, and finds
 * the y axis whose label column lies under a point.
 */
#include "diagram/DiagObj.h"

#include "diagram/SaturatingInt.h"

#include <algorithm>
#include <cmath>

DiagObj::DiagObj() : ZahlFormatObj(DefaultNumListFormat) {
    BlankBeforeUnit = false;
}

DiagObj::~DiagObj() = default;

FontDesc DiagObj::MakeFont(const FontRec& font) const {
    FontDesc d;
    d.FaceName = font.FaceName.c_str();
    d.PointSize = std::max(1, SaturateToInt(static_cast<double>(font.Size) * FontScale));
    // In a drawing of other units the text keeps the size it has in pixels.
    if (PixelsPerUnit != 1.0) d.PointSize = std::max(1, SaturateToInt(std::round(d.PointSize / PixelsPerUnit)));
    d.Bold = (font.Style & 1) != 0;
    d.Italic = (font.Style & 2) != 0;
    d.Underlined = (font.Style & 4) != 0;
    return d;
}

int DiagObj::HitTestYAxis(int x, int y) const {
    if (!YScales) return 0;
    long long left = 0;
    long long right = 0;
    const bool inRows = Top <= y && y <= static_cast<long long>(Bottom) - 1;
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        const SkalRec& s = YScales->Skal[i];
        if (!(s.Options & SkalRec::Shown)) continue;
        const long long width = AxisWidths[i];
        long long first;
        if (s.Options & SkalRec::RightSide) {
            first = Right + right;
            right += width;
        } else {
            // Columns stack outwards from the plot: with Left = 100 and shown left axes 30 and 40
            // wide, the first covers x = 70 to 99 and the second 30 to 69. Hidden axes take no
            // room.
            left += width;
            first = Left - left;
        }
        if (inRows && first <= x && x <= first + width - 1) return i;
    }
    return 0;
}
