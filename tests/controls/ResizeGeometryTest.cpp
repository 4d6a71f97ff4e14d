/*
 * Feeds fixed rectangles and mouse offsets to the ResizeGeometry functions and compares the
 * results with numbers worked out by hand, so no window is opened. The handle numbers tie the
 * tests together: hit testing turns a point into a handle, and TrackRect turns that handle and a
 * drag offset into a new rectangle. Handles 0 to 7 sit on the sides and corners, and 8 stands for
 * the inside of the window, which moves it as a whole. A drag whose result breaks a limit gives
 * back the start rectangle unchanged, so several tests expect exactly that.
 */
#include "controls/ResizeGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Large enough that the handle drags below stay clear of the limits at its border, so only the
// handle decides their result.
const wxRect Parent(0, 0, 800, 600);

// One row of the handle table. Handle 4 moves the left and top edges: x = 100 + 15 = 115 and width
// = 200 - 15 = 185, y = 100 + 25 = 125 and height = 100 - 25 = 75. The right and bottom edges stay
// at 300 and 200.
struct HandleCase {
    int handle;
    wxRect expected; // from (100, 100, 200, 100) dragged by (+15, +25)
};

class TrackRectByHandle : public ::testing::TestWithParam<HandleCase> {};

TEST_P(TrackRectByHandle, MovesTheEdgesOfTheHandle)
{
    const HandleCase& c = GetParam();
    // The ratio 0 leaves width and height independent of each other.
    EXPECT_EQ(c.expected,
              ResizeGeometry::TrackRect(wxRect(100, 100, 200, 100), wxPoint(15, 25), c.handle,
                                        0.0f, Parent));
}

// The order is top, bottom, left, right, then top left, bottom left, top right, bottom right.
// Handle 8 shifts the position and keeps the size, and 9, which is no handle, leaves the rectangle
// as it was.
INSTANTIATE_TEST_SUITE_P(
    AllHandles, TrackRectByHandle,
    ::testing::Values(HandleCase{0, wxRect(100, 125, 200, 75)},
                      HandleCase{1, wxRect(100, 100, 200, 125)},
                      HandleCase{2, wxRect(115, 100, 185, 100)},
                      HandleCase{3, wxRect(100, 100, 215, 100)},
                      HandleCase{4, wxRect(115, 125, 185, 75)},
                      HandleCase{5, wxRect(115, 100, 185, 125)},
                      HandleCase{6, wxRect(100, 125, 215, 75)},
                      HandleCase{7, wxRect(100, 100, 215, 125)},
                      HandleCase{8, wxRect(115, 125, 200, 100)},
                      HandleCase{9, wxRect(100, 100, 200, 100)}),
    [](const ::testing::TestParamInfo<HandleCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must differ
        // within the suite.
        return "Handle" + std::to_string(info.param.handle);
    });

// A press on the middle of each drawn handle hits that handle, and its column and row say
// which edges dragging it moves.
TEST(ResizeGeometry, EachHandleIsHitWhereItIsDrawnAndMovesTheEdgesOnItsSide)
{
    // With squares of 10 pixels the columns start at 0, 45 and 90 and the rows at 0, 35 and 70,
    // which gives the factors 45 and 35 used below.
    const wxSize client(100, 80);
    const wxRect start(100, 100, 200, 100);
    for (int h = 0; h < ResizeGeometry::HandleCount; ++h) {
        SCOPED_TRACE(h);
        const wxRect square = ResizeGeometry::HandleSquare(client, h);
        EXPECT_EQ(h, ResizeGeometry::HitTestHandle(client, square.GetPosition() + wxSize(5, 5)));
        const int column = ResizeGeometry::HandleColumn(h), row = ResizeGeometry::HandleRow(h);
        EXPECT_EQ(column * 45, square.x); // left edge, centre, right edge
        EXPECT_EQ(row * 35, square.y);
        // Both offsets are non-zero, so an edge that the handle controls must show a change. In
        // the middle column or row neither edge of that axis may move.
        const wxRect r = ResizeGeometry::TrackRect(start, wxPoint(15, 25), h, 0.0f, Parent);
        EXPECT_EQ(column == 0, r.GetLeft() != start.GetLeft());
        // GetRight is x + width - 1. A handle in column 0 changes x and width by opposite amounts,
        // so this value stays the same.
        EXPECT_EQ(column == 2, r.GetRight() != start.GetRight());
        EXPECT_EQ(row == 0, r.GetTop() != start.GetTop());
        EXPECT_EQ(row == 2, r.GetBottom() != start.GetBottom());
    }
    // 8 is a valid result of the hit test but has no square of its own, so it is treated here like
    // numbers out of range.
    for (int h : {-1, 8, 9, 100}) {
        EXPECT_EQ(-1, ResizeGeometry::HandleColumn(h));
        EXPECT_EQ(-1, ResizeGeometry::HandleRow(h));
        EXPECT_EQ(wxRect(), ResizeGeometry::HandleSquare(client, h));
    }
}

TEST(ResizeGeometry, HitSquaresAreTwelvePixelsAndOffsetFromTheDrawnOnes)
{
    const wxSize client(100, 80);
    // Handle 0 on a window 100 wide: centre x = (89 * 1) / 2 + 6 = 50, hit from 45 to 56.
    EXPECT_EQ(8, ResizeGeometry::HitTestHandle(client, wxPoint(44, 3)));
    EXPECT_EQ(0, ResizeGeometry::HitTestHandle(client, wxPoint(45, 3)));
    EXPECT_EQ(0, ResizeGeometry::HitTestHandle(client, wxPoint(56, 3)));
    EXPECT_EQ(8, ResizeGeometry::HitTestHandle(client, wxPoint(57, 3)));
    // Top left hits 1 to 12 while it is drawn from 0 to 9.
    EXPECT_EQ(8, ResizeGeometry::HitTestHandle(client, wxPoint(0, 0)));
    // The hit square reaches from 5 pixels before its centre to 6 after it. For the centre 6 that
    // is 1 to 12.
    EXPECT_EQ(4, ResizeGeometry::HitTestHandle(client, wxPoint(1, 1)));
    EXPECT_EQ(4, ResizeGeometry::HitTestHandle(client, wxPoint(12, 12)));
    EXPECT_EQ(wxRect(0, 0, 10, 10), ResizeGeometry::HandleSquare(client, 4));
    // Bottom right: centre (95, 75) drawn 90..99 / 70..79, hit 90..101 / 70..81.
    EXPECT_EQ(wxRect(90, 70, 10, 10), ResizeGeometry::HandleSquare(client, 7));
    EXPECT_EQ(7, ResizeGeometry::HitTestHandle(client, wxPoint(99, 79)));
    EXPECT_EQ(3, ResizeGeometry::HitTestHandle(client, wxPoint(95, 40)));
    // The middle of the window lies in no hit square and so gives 8.
    EXPECT_EQ(8, ResizeGeometry::HitTestHandle(client, wxPoint(50, 40)));
}

TEST(ResizeGeometry, CursorsFollowTheHandles)
{
    EXPECT_EQ(wxCURSOR_SIZENS, ResizeGeometry::HandleCursor(1));
    EXPECT_EQ(wxCURSOR_SIZEWE, ResizeGeometry::HandleCursor(2));
    // Handles on opposite corners share a diagonal: bottom right uses the one from top left,
    // bottom left the one from top right.
    EXPECT_EQ(wxCURSOR_SIZENWSE, ResizeGeometry::HandleCursor(7));
    EXPECT_EQ(wxCURSOR_SIZENESW, ResizeGeometry::HandleCursor(5));
    EXPECT_EQ(wxCURSOR_SIZING, ResizeGeometry::HandleCursor(8));
}

TEST(ResizeGeometry, DeadZoneIsTenPixelsInEitherDirection)
{
    const wxPoint down(50, 50);
    // Each axis is compared on its own. A move of 10 on both axes is still inside, although the
    // straight distance is about 14.
    EXPECT_FALSE(ResizeGeometry::LeftDeadZone(down, wxPoint(60, 40)));
    // 11 pixels on a single axis are enough to leave, and the next case shows the same for a
    // negative offset.
    EXPECT_TRUE(ResizeGeometry::LeftDeadZone(down, wxPoint(61, 50)));
    EXPECT_TRUE(ResizeGeometry::LeftDeadZone(down, wxPoint(50, 39)));
}

TEST(ResizeGeometry, CornerKeepsTheRatioByGrowingOneDimension)
{
    // 100 x 50 at ratio 2 dragged at the top left to 80 x 70: the width grows to 140 and the
    // right and bottom edges stay.
    const wxRect start(200, 200, 100, 50);
    // The drag alone gives 100 - 20 = 80 by 50 + 20 = 70. As 70 * 2 = 140 is wider than 80, the
    // width grows, and x becomes 300 - 140 = 160 to hold the right edge.
    const wxRect r = ResizeGeometry::TrackRect(start, wxPoint(20, -20), 4, 2.0f, Parent);
    EXPECT_EQ(wxRect(160, 180, 140, 70), r);
    // Wider than the ratio: the height grows, for a top corner upwards.
    const wxRect wide = ResizeGeometry::TrackRect(start, wxPoint(60, 0), 6, 2.0f, Parent);
    // The width is 100 + 60 = 160, so the height becomes 160 / 2 = 80. The bottom edge stays at
    // 250, which puts y at 170.
    EXPECT_EQ(wxRect(200, 170, 160, 80), wide);
    // The ratio plays no part for the sides.
    EXPECT_EQ(wxRect(200, 200, 100, 90),
              ResizeGeometry::TrackRect(start, wxPoint(0, 40), 1, 2.0f, Parent));
}

TEST(ResizeGeometry, AcceptsTwentyPixelsAndRefusesLess)
{
    const wxRect start(100, 100, 50, 50);
    struct Case {
        const char* what;
        wxPoint delta;
        int handle;
        wxRect expected;
    };
    // The limit holds for both axes and includes 20 itself: 50 - 30 = 20 passes and 50 - 31 = 19
    // does not. A refused drag is not cut to the smallest size but dropped as a whole.
    const Case cases[] = {
        {"20 wide", {-30, 0}, 7, wxRect(100, 100, 20, 50)},
        {"19 wide", {-31, 0}, 7, start},
        {"20 high", {0, 30}, 0, wxRect(100, 130, 50, 20)},
        {"19 high", {0, 31}, 0, start},
        {"20 high from the bottom", {0, -30}, 1, wxRect(100, 100, 50, 20)},
        {"19 high from the bottom", {0, -31}, 1, start},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ResizeGeometry::TrackRect(start, c.delta, c.handle, 0.0f, Parent)) << c.what;
}

TEST(ResizeGeometry, MustStillMeetTheParentAreaLessThirty)
{
    // The allowed area is (30, 30) to (769, 569).
    const wxRect start(100, 100, 50, 50);
    EXPECT_EQ(wxRect(719, 100, 50, 50),
              ResizeGeometry::TrackRect(start, wxPoint(619, 0), 8, 0.0f, Parent));
    // x would be 770, one past the last allowed column 769.
    EXPECT_EQ(start, ResizeGeometry::TrackRect(start, wxPoint(670, 0), 8, 0.0f, Parent));
    // The right edge lands on -19 + 49 = 30, so a single shared column is enough.
    EXPECT_EQ(wxRect(-19, 100, 50, 50),
              ResizeGeometry::TrackRect(start, wxPoint(-119, 0), 8, 0.0f, Parent));
    // Here the right edge would be 28, left of the allowed area.
    EXPECT_EQ(start, ResizeGeometry::TrackRect(start, wxPoint(-121, 0), 8, 0.0f, Parent));
    EXPECT_EQ(start, ResizeGeometry::TrackRect(start, wxPoint(0, 470), 8, 0.0f, Parent));
}

TEST(ResizeGeometry, SmallParentCollapsesTheAllowedArea)
{
    // 30 pixels go from each side, so the width would be 59 - 60 = -1. It becomes 0, and the
    // missing pixel moves x from 40 to 39.
    EXPECT_EQ(wxRect(39, 30, 0, 40), ResizeGeometry::AllowedArea(wxRect(10, 0, 59, 100)));
    EXPECT_EQ(wxRect(39, 29, 0, 0), ResizeGeometry::AllowedArea(wxRect(10, 0, 59, 59)));
    // At exactly 60 nothing is missing, so the position stays at 40 and 30.
    EXPECT_EQ(wxRect(40, 30, 0, 0), ResizeGeometry::AllowedArea(wxRect(10, 0, 60, 60)));
}

} // namespace
