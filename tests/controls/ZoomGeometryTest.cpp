/*
 * Checks how ZoomGeometry keeps an unzoomed rectangle beside the one last applied. Apply derives
 * the zoomed rectangle from the stored one, and SetPosition and SetSize take in what the window
 * reports. A report equal to the last applied values is ignored, while a different one is divided
 * by the zoom and stored.
 */
#include "controls/ZoomGeometry.h"

#include <gtest/gtest.h>

namespace {

ZoomGeometry Placed(int x, int y, int width, int height)
{
    ZoomGeometry g;
    g.SetPosition(x, y);
    g.SetSize(width, height);
    return g;
}

TEST(ZoomGeometry, ZoomingThereAndBackReturnsTheExactGeometry)
{
    ZoomGeometry g = Placed(33, 47, 101, 67);
    // Taking each truncated report as a new original would let the rounding losses add up over the
    // steps.
    for (float z : {1.5f, 0.7f, 1.1f, 3.0f, 0.33f}) {
        const wxRect zoomed = g.Apply(z, 0, 0, 0, 0);
        // What the window reports back after being set changes nothing.
        g.SetPosition(zoomed.x, zoomed.y);
        g.SetSize(zoomed.width, zoomed.height);
    }
    EXPECT_EQ(wxRect(33, 47, 101, 67), g.Apply(1.0f, 0, 0, 0, 0));
}

TEST(ZoomGeometry, ZoomedValuesTruncate)
{
    ZoomGeometry g = Placed(33, 47, 101, 67);
    // 33 * 1.5 = 49.5 gives 49, and 101 * 1.5 = 151.5 gives 151.
    EXPECT_EQ(wxRect(49, 70, 151, 100), g.Apply(1.5f, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(1.5f, g.Zoom);
    EXPECT_EQ(151, g.LastWidth);
}

TEST(ZoomGeometry, UserChangeRecomputesTheUnzoomedGeometry)
{
    ZoomGeometry g = Placed(10, 10, 100, 100);
    g.Apply(2.0f, 0, 0, 0, 0);
    // Same x, different y: both unzoomed coordinates are taken anew.
    g.SetPosition(20, 31);
    EXPECT_EQ(10, g.UnzoomedX);
    // 31 / 2 = 15.5 is cut to 15.
    EXPECT_EQ(15, g.UnzoomedY);
    g.SetSize(99, 200);
    EXPECT_EQ(49, g.UnzoomedWidth);
    EXPECT_EQ(100, g.UnzoomedHeight);
}

TEST(ZoomGeometry, OriginShiftMovesWithoutChangingTheStoredPosition)
{
    ZoomGeometry g = Placed(100, 50, 40, 30);
    // The first pair is added and the second subtracted: 100 - 40 = 60 and 50 + 20 = 70.
    EXPECT_EQ(wxRect(60, 70, 40, 30), g.Apply(1.0f, -40, 0, 0, -20));
    EXPECT_EQ(100, g.UnzoomedX);
}

TEST(ZoomGeometry, NonPositiveZoomIsRefused)
{
    ZoomGeometry g = Placed(10, 20, 30, 40);
    g.Apply(2.0f, 0, 0, 0, 0);
    // A zoom of 0 keeps the previous factor 2.
    EXPECT_EQ(wxRect(20, 40, 60, 80), g.Apply(0.0f, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(2.0f, g.Zoom);
    // An extreme zoom stops at the integer range instead of overflowing.
    g.Apply(1e30f, 0, 0, 0, 0);
    EXPECT_EQ(2147483647, g.LastWidth);
}

} // namespace
