/*
 * Checks two helpers the drawing tests build on: a painter that stores each drawing call with the
 * pen and logical function set at that moment, and the conversion of doubles to bounded pixel
 * numbers.
 */
#include "diagram/RecordingPainter.h"
#include "diagram/SaturatingInt.h"

#include <gtest/gtest.h>

#include <limits>

TEST(RecordingPainter, RecordsEachCallWithThePenAndFunctionInForce) {
    RecordingPainter p(7, 12);
    p.SetPen({0x0000FF, 3, PenStyle::Solid});
    p.SetLogicalFunction(LogicalFunction::Equiv);
    p.DrawLine(1, 2, 3, 4);
    // Changing pen and function after the line shows that a stored call keeps its own copy.
    p.SetNullPen();
    p.SetLogicalFunction(LogicalFunction::Copy);
    p.DrawLines({{0, 0}, {5, 5}, {9, 0}});
    ASSERT_EQ(2u, p.Calls().size());
    const PaintCall& line = p.Calls()[0];
    EXPECT_EQ(PaintCall::Line, line.kind);
    EXPECT_EQ((std::vector<PaintPoint>{{1, 2}, {3, 4}}), line.points);
    EXPECT_EQ((PenRec{0x0000FF, 3, PenStyle::Solid}), line.pen);
    EXPECT_EQ(LogicalFunction::Equiv, line.function);
    EXPECT_EQ(PenStyle::None, p.Calls()[1].pen.Style);
    EXPECT_EQ(LogicalFunction::Copy, p.Calls()[1].function);
    // Three characters of width 7 make 21; the empty text still has the line height 12.
    EXPECT_EQ((PaintSize{21, 12}), p.GetTextExtent(L"abc"));
    EXPECT_EQ((PaintSize{0, 12}), p.GetTextExtent(L""));
}

TEST(SaturatingInt, TruncatesTowardZeroAndSaturatesWhatNoIntHolds) {
    const double inf = std::numeric_limits<double>::infinity();
    // PixelLimit - 0.5 is still below the limit, so it truncates normally to PixelLimit - 1; NaN
    // becomes 0.
    struct Case { double in; int out; } cases[] = {
        {2.9, 2}, {-2.9, -2}, {0.0, 0}, {std::nan(""), 0}, {inf, PixelLimit},
        {-inf, -PixelLimit}, {1e300, PixelLimit}, {-1e20, -PixelLimit},
        {PixelLimit - 0.5, PixelLimit - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, SaturateToInt(c.in)) << c.in;
}
