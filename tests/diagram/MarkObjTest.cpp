#include "DiagramTestSupport.h"
#include "diagram/MarkObj.h"
#include "diagram/RecordingPainter.h"

#include <gtest/gtest.h>

namespace {

struct MarkFixture : ::testing::Test {
    TestPlot t{0, 10, false, 0, 10, false};
    MarkObj m;
    RecordingPainter p;
    void SetUp() override {
        m.Init(100, 600, 50, 250, t.plot.XAxis, t.plot.YAxis, 0x00FF00);
        m.SetScale(0.1);  // TextGap 10, DashLength 15, DashPeriod 25, MarkerWidth 3
    }
};

}  // namespace

TEST_F(MarkFixture, InitShowsTheMarkerWithoutLines) {
    EXPECT_TRUE(m.Shown);
    EXPECT_FALSE(m.IsVisible());
    EXPECT_EQ(4, t.plot.XAxis.Current);
}

TEST_F(MarkFixture, MovingDrawsTheOldPlaceAgainAndTheNewOneInTheEquivalenceFunction) {
    m.MoveTo(300, 150, p);
    EXPECT_TRUE(m.LineX);
    EXPECT_TRUE(m.LineY);
    const std::size_t first = p.Calls().size();
    ASSERT_GT(first, 0u);
    for (const PaintCall& c : p.Calls()) {
        EXPECT_EQ(LogicalFunction::Equiv, c.function);
        EXPECT_EQ((PenRec{0x00FF00, 3, PenStyle::Solid}), c.pen);
    }
    // Vertical dashes from the bottom row 250 upwards every 25 rows, the last ending at the
    // top row 50: the line stays inside the plot area.
    EXPECT_EQ((std::vector<PaintPoint>{{300, 250}, {300, 235}}), p.Calls()[0].points);
    EXPECT_EQ((std::vector<PaintPoint>{{300, 225}, {300, 210}}), p.Calls()[1].points);
    EXPECT_EQ((std::vector<PaintPoint>{{300, 75}, {300, 60}}), p.Calls()[7].points);
    // Then horizontal dashes from the left column 100 to the right one, 600.
    EXPECT_EQ((std::vector<PaintPoint>{{100, 150}, {115, 150}}), p.Calls()[8].points);
    EXPECT_EQ((std::vector<PaintPoint>{{575, 150}, {590, 150}}), p.Calls().back().points);
    for (const PaintCall& c : p.Calls()) {
        for (const PaintPoint& q : c.points) {
            EXPECT_GE(q.x, 100);
            EXPECT_LE(q.x, 600);
            EXPECT_GE(q.y, 50);
            EXPECT_LE(q.y, 250);
        }
    }
    EXPECT_EQ(LogicalFunction::Copy, p.GetLogicalFunction());
    EXPECT_EQ(PenStyle::None, p.GetPen().Style);

    p.Clear();
    m.MoveTo(300, 150, p);  // removes the old picture, draws the same again
    EXPECT_EQ(2 * first, p.Calls().size());
}

TEST_F(MarkFixture, TheLastDashIsCutAtTheEnd) {
    m.SetRect(100, 600, 65, 250);
    m.MoveTo(300, 150, p);
    EXPECT_EQ((std::vector<PaintPoint>{{300, 75}, {300, 65}}), p.Calls()[7].points);
}

TEST_F(MarkFixture, AMarkerOutsideBothRangesShowsNoLine) {
    m.MoveTo(300, 150, p);
    p.Clear();
    m.MoveTo(700, 20, p);
    EXPECT_FALSE(m.IsVisible());
    const std::size_t erased = p.Calls().size();
    EXPECT_GT(erased, 0u);  // only the old lines, drawn once more
    m.MoveTo(350, 20, p);
    EXPECT_TRUE(m.LineX);
    EXPECT_FALSE(m.LineY);
    EXPECT_TRUE(m.IsVisible());
}

TEST_F(MarkFixture, HiddenMarkersDrawNothingUntilShownAgain) {
    m.MoveTo(300, 150, p);
    p.Clear();
    m.SetShown(false, p);  // erases by drawing once more
    EXPECT_FALSE(m.Shown);
    const std::size_t erase = p.Calls().size();
    EXPECT_GT(erase, 0u);
    m.SetShown(false, p);
    m.MoveTo(310, 160, p);
    EXPECT_EQ(erase, p.Calls().size());
    m.SetShown(true, p);
    EXPECT_GT(p.Calls().size(), erase);
    p.Clear();
    m.Hide(p);
    EXPECT_FALSE(m.IsVisible());
    EXPECT_FALSE(p.Calls().empty());
    m.MoveTo(300, 150, p);
    m.SetRect(100, 600, 50, 250);
    EXPECT_FALSE(m.IsVisible());
}

TEST_F(MarkFixture, AbsurdRectanglesDrawOnlyTheDashesADisplayCanShow) {
    const int far = 10000000;
    m.SetRect(-far, far, -far, far);
    m.MoveTo(300, 150, p);
    ASSERT_TRUE(m.LineX && m.LineY);
    // About 65536 / 25 dashes per line, each in its place of the whole line's pattern.
    EXPECT_LT(p.Calls().size(), 2u * 2700u);
    const long long bottomStart = far, leftStart = -far;
    for (const PaintCall& c : p.Calls()) {
        ASSERT_EQ(2u, c.points.size());
        for (const PaintPoint& q : c.points) {
            EXPECT_GE(q.x, -32768);
            EXPECT_LE(q.x, 32767);
            EXPECT_GE(q.y, -32768);
            EXPECT_LE(q.y, 32767);
        }
        const bool vertical = c.points[0].x == c.points[1].x;
        const long long start = vertical ? c.points[0].y : c.points[0].x;
        const long long phase = vertical ? bottomStart - start : start - leftStart;
        if (phase % 25 != 0) {
            // Only a dash cut at the edge of what can be shown starts elsewhere.
            EXPECT_EQ(vertical ? 32767 : -32768, start);
        }
    }
}
