#pragma once
// Where embedded windows stand: the document keeps rectangles and scroll distances in 1/96
// inch, the screen in pixels, with horizontal and vertical resolutions that may differ.
//
// Each conversion rounds to the nearest unit. Truncating would let a window shrink and creep
// a little with every save and reopen; rounding makes pixels -> 1/96 inch -> pixels exact
// wherever a pixel is at least 1/96 inch, and 1/96 inch -> pixels -> 1/96 inch exact wherever
// it is at most, so a reopened document shows every window where it was saved.

#include <cstdint>

struct PixelDensity {
    int x = 96;  // pixels per inch
    int y = 96;
};

// A window rectangle; in the document the unit is 1/96 inch, on screen a pixel.
struct PlaceRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PlaceRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

namespace WindowPlacement {

int32_t ToPixels(int32_t units, int pixelsPerInch);
int32_t ToUnits(int32_t pixels, int pixelsPerInch);

// The pixel rectangle of a stored window. With addScrollOffset the stored vertical offset of
// the first visible line (scrollPosY) is added: the window is then placed while the editor
// shows the top of its text, and moves with the text when the editor scrolls back down.
PlaceRect ToScreen(const PlaceRect& stored, int32_t scrollPosY, bool addScrollOffset,
                   PixelDensity resolution);

// The stored rectangle of a window at the given pixel place inside the scrolled editor. It is
// relative to the editor's first visible line: a document file brings back the line the editor
// showed but not the offset of that line, so a reopened document scrolls first and then places
// its windows.
PlaceRect ToStored(const PlaceRect& onScreen, PixelDensity resolution);
// The vertical offset of the first visible line, as the document stores it.
int32_t StoredScrollPosY(int32_t lineTopPixels, PixelDensity resolution);

}  // namespace WindowPlacement
