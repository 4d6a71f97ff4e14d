#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace WindowPlacement;

TEST(WindowPlacement, ConvertsByTheResolutionRoundingToTheNearestUnit)
{
    struct Case {
        int32_t units;
        int ppi;
        int32_t pixels;
    } cases[] = {
        {96, 96, 96},   {96, 120, 120}, {96, 72, 72},  {1, 120, 1},   {3, 72, 2},
        {2, 72, 2},     {-40, 120, -50}, {-3, 72, -2}, {100, 144, 150}, {0, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " at " << c.ppi);
        EXPECT_EQ(c.pixels, ToPixels(c.units, c.ppi));
    }
    EXPECT_EQ(1, ToUnits(1, 120));  // 0.8 would truncate to 0: a one-pixel edge would vanish
    EXPECT_EQ(133, ToUnits(100, 72));
    EXPECT_EQ(std::numeric_limits<int32_t>::max(),
              ToPixels(std::numeric_limits<int32_t>::max(), 192));  // clamped, not wrapped
    EXPECT_EQ(10, ToPixels(10, 0));  // a missing resolution counts as 96
}

// A stored document opened on one screen (the editor scrolled to its stored line, the windows
// placed on the scrolled page), saved and opened again: every window comes back at the same
// pixels, and the second save writes the same numbers as the first. Where a pixel is at most
// 1/96 inch even the first save writes the numbers the file had.
TEST(WindowPlacement, SaveAndReopenKeepEveryWindow)
{
    const PixelDensity screens[] = {{96, 96}, {120, 72}, {72, 144}, {144, 120}, {150, 101}};
    const PlaceRect stored[] = {{10, 20, 300, 200}, {0, 0, 1, 1},    {7, 333, 421, 97},
                                {-15, -40, 250, 3}, {95, 1, 2, 1001}, {3, -347, 5, 7}};
    for (const PixelDensity screen : screens) {
        for (const PlaceRect& rect : stored) {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " dpi, y " << rect.y);
            const PlaceRect onScreen = ToScreen(rect, 0, true, screen);
            const PlaceRect saved = ToStored(onScreen, screen);
            const PlaceRect reopened = ToScreen(saved, 0, true, screen);
            EXPECT_EQ(onScreen, reopened);
            EXPECT_EQ(saved, ToStored(reopened, screen));
            if (screen.x >= 96 && screen.y >= 96) EXPECT_EQ(rect, saved);
        }
    }
}

TEST(WindowPlacement, PlacesWithoutTheScrollOffsetWhenAsked)
{
    const PlaceRect stored{96, 96, 192, 48};
    EXPECT_EQ((PlaceRect{120, 72, 240, 36}), ToScreen(stored, 500, false, {120, 72}));
    EXPECT_EQ((PlaceRect{120, 447, 240, 36}), ToScreen(stored, 500, true, {120, 72}));
}

}  // namespace
