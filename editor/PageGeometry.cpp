/*
 * Turns page settings in millimetres into a pixel page and tests rectangles against its printable
 * area. The paper and margins are settled in millimetres first, with a trial conversion to see
 * whether anything printable remains, and only then converted for the result.
 */
#include "editor/PageGeometry.h"

#include <algorithm>

namespace {

constexpr int A4Width = 210;
constexpr int A4Height = 297;
constexpr int DefaultMargin = 15;

struct Millimetres {
    long long width, height, left, top, right, bottom;
    long long PrintableWidth() const { return width - left - right; }
    long long PrintableHeight() const { return height - top - bottom; }
};

} // namespace

int PageGeometry::Pixels(long long mm, int ppi)
{
    // |mm| <= 2^32 and ppi <= 2^20 keep mm x ppi x 10 below 2^56.
    mm = std::clamp<long long>(mm, -(1LL << 32), 1LL << 32);
    ppi = std::clamp(ppi, 0, 1 << 20);
    const long long pixels = mm * ppi * 10 / 254;
    return static_cast<int>(std::clamp<long long>(pixels, -Limit, Limit));
}

PageGeometry PageGeometry::From(const PageSettings& s, int ppiX, int ppiY)
{
    ppiX = std::max(ppiX, 1);
    ppiY = std::max(ppiY, 1);
    Millimetres mm{s.width,
                   s.height,
                   std::max(s.left, 0),
                   std::max(s.top, 0),
                   std::max(s.right, 0),
                   std::max(s.bottom, 0)};
    // Tested in pixels because a positive size can still truncate to 0, as 1 mm at 10 ppi does
    // (100 / 254).
    const auto fits = [&](const Millimetres& m) {
        return Pixels(m.PrintableWidth(), ppiX) > 0 && Pixels(m.PrintableHeight(), ppiY) > 0;
    };
    PageGeometry page;
    if (!fits(mm)) {
        page.substituted = true;
        mm.width = s.landscape ? A4Height : A4Width;
        mm.height = s.landscape ? A4Width : A4Height;
        // Side margins of 120 leave -30 of 210 mm; all four margins are then replaced, not only
        // those two.
        if (!fits(mm)) mm.left = mm.top = mm.right = mm.bottom = DefaultMargin;
    }
    page.width = Pixels(mm.width, ppiX);
    page.height = Pixels(mm.height, ppiY);
    page.left = Pixels(mm.left, ppiX);
    page.top = Pixels(mm.top, ppiY);
    page.right = Pixels(mm.right, ppiX);
    page.bottom = Pixels(mm.bottom, ppiY);
    // Converted from the millimetre difference, so it can be a pixel off width - left - right: at
    // 96 ppi, 210 mm with margins of 15 gives 680, but 793 - 56 - 56 is 681.
    page.printableWidth = std::max(Pixels(mm.PrintableWidth(), ppiX), 1);
    page.printableHeight = std::max(Pixels(mm.PrintableHeight(), ppiY), 1);
    return page;
}

bool RectOnPage(const PageGeometry& page, long long x, long long y, long long width,
                long long height, long long linesBottom)
{
    // The last row covered is y + height - 1: with top at 100, a rectangle at 90 needs a height of
    // 11 to show.
    return y <= static_cast<long long>(page.height) - page.bottom && y + height - 1 >= page.top &&
           y < linesBottom && x <= static_cast<long long>(page.width) - page.right &&
           x + width - 1 >= page.left;
}
