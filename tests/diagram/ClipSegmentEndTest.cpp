/*
 * Pins down how a segment from a previous to a new point is cut at the plot area's border. The
 * function returns whether the new point is inside and stores either that point or the crossing,
 * which the tests compare.
 */
#include "diagram/ClipSegmentEnd.h"

#include <gtest/gtest.h>

#include <cmath>

// Plot area: columns 100..600, rows 50..250.
TEST(ClipSegmentEnd, FindsTheBorderCrossingOfEnteringAndLeavingSegments) {
    // From (0, 140) to (200, 150) the line rises 10 over 200 columns, so it meets column 100 at
    // row 145.
    struct Case {
        const char* what;
        double x1, y1, x2, y2;  // new point, previous point
        bool firstInside;
        bool result;
        double outX, outY;
    } cases[] = {
        {"both inside", 200, 100, 300, 150, true, true, 200, 100},
        {"both outside", 0, 0, 700, 300, false, false, 700, 300},
        {"enter from the left at a shallow angle", 200, 150, 0, 140, false, true, 100, 145},
        {"leave to the right", 700, 100, 500, 100, true, false, 600, 100},
        {"vertical entering from below", 300, 200, 300, 400, false, true, 300, 250},
        {"vertical leaving through the top", 300, 0, 300, 100, true, false, 300, 50},
        {"enter through the top", 350, 100, 250, 0, false, true, 300, 50},
        {"leave through the bottom corner side", 700, 350, 500, 150, true, false, 600, 250},
        {"enter through the bottom left corner", 200, 150, 0, 350, false, true, 100, 250},
        {"horizontal on the top row", 700, 50, 300, 50, true, false, 600, 50},
    };
    for (const Case& c : cases) {
        double x = -1;
        double y = -1;
        bool r = ClipSegmentEnd(x, y, c.x1, c.y1, c.x2, c.y2, 100, 600, 50, 250, c.firstInside);
        EXPECT_EQ(c.result, r) << c.what;
        EXPECT_NEAR(c.outX, x, 1e-6) << c.what;
        EXPECT_NEAR(c.outY, y, 1e-6) << c.what;
    }
}

TEST(ClipSegmentEnd, NonFiniteEndsLeaveTheOutsidePoint) {
    const double nan = std::nan("");
    double x = 0;
    double y = 0;
    EXPECT_FALSE(ClipSegmentEnd(x, y, nan, nan, 300, 100, 100, 600, 50, 250, true));
    EXPECT_TRUE(std::isnan(x));
    // The outer end is finite, but products of coordinates near 1e308 can overflow, so only a
    // finite x is asked for, not an exact crossing.
    EXPECT_TRUE(ClipSegmentEnd(x, y, 300, 100, 1e308, -1e308, 100, 600, 50, 250, false));
    EXPECT_TRUE(std::isfinite(x) || x == 1e308);
}
