#include "editor/gui/HalfLineUnit.h"

#include <gtest/gtest.h>

// u = trunc((h x 1.15 x zoom + 1) / 2): products that are exact in decimals must not lose one
// through the binary value of 1.15.
TEST(HalfLineUnitTest, TruncatesOnlyRealFractions)
{
    struct Case {
        int height;
        double zoom;
        int unit;
    };
    const Case cases[] = {
        {20, 1.0, 12},  // 23 + 1 = 24 exactly, not 11 from 22.99...
        {16, 2.0, 18},  // (36.8 + 1) / 2
        {16, 1.0, 9},   // (18.4 + 1) / 2
        {40, 1.0, 23},  // 46 + 1 = 47 -> 23
        {60, 1.0, 35},  // 69 + 1 = 70 -> 35
        {100, 0.5, 29}, // 57.5 + 1 -> 29
        {0, 1.0, 1},    // at least 1
        {12, 0.01, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalfLineUnit(c.height, c.zoom), c.unit) << c.height << " at " << c.zoom;
}
