#pragma once
// An editor's page settings (paper size and margins in mm, as stored in the document) and the
// page they give in pixels at zoom 1. Settings come from documents, the page setup and the
// printer, so any value is possible: the page in pixels is always one the walk over the pages
// can use (a printable width and height of at least one pixel, no overflow).

struct PageSettings {
    int width = 0;  // 0: no paper size set yet
    int height = 0;
    int left = 15;
    int top = 15;
    int right = 15;
    int bottom = 15;
    bool landscape = false;
    bool colour = false;

    bool operator==(const PageSettings& o) const
    {
        return width == o.width && height == o.height && left == o.left && top == o.top &&
               right == o.right && bottom == o.bottom && landscape == o.landscape &&
               colour == o.colour;
    }
    bool operator!=(const PageSettings& o) const { return !(*this == o); }
};

struct PageGeometry {
    // Pixels at zoom 1; all of them lie in [0, Limit].
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int printableWidth = 1;   // at least 1
    int printableHeight = 1;  // at least 1
    // The paper was taken as A4 because the set page leaves nothing to print on.
    bool substituted = false;

    // Far beyond any paper, small enough that sums of a few values stay in an int.
    static constexpr int Limit = 1 << 27;

    // n mm at the resolution in pixels per inch: n x ppi x 10 / 254, multiplied first, in
    // 64 bits, truncated, clamped to [-Limit, Limit].
    static int Pixels(long long mm, int ppi);

    // The page of the settings at the window's resolutions. A page whose printable width or
    // height is not positive (no paper size set, margins as large as the paper) is printed on
    // A4, turned for landscape, and when its margins leave nothing even there, with 15 mm
    // margins. Negative margins count as none.
    static PageGeometry From(const PageSettings& settings, int ppiX, int ppiY);

    bool operator==(const PageGeometry& o) const
    {
        return width == o.width && height == o.height && left == o.left && top == o.top &&
               right == o.right && bottom == o.bottom && printableWidth == o.printableWidth &&
               printableHeight == o.printableHeight && substituted == o.substituted;
    }
    bool operator!=(const PageGeometry& o) const { return !(*this == o); }
};

// Whether a rectangle in page pixels (x and y of its top-left corner) shows in the printable
// area of a page whose lines end above linesBottom.
bool RectOnPage(const PageGeometry& page, long long x, long long y, long long width,
                long long height, long long linesBottom);
