/*
 * Feeds points to a diagram and checks which polylines and splines reach the painter. Points are
 * gathered into runs, a run ends where the line leaves the plot area and a new one begins where it
 * returns, both clipped at the border. A plain reference that clips and draws each segment by
 * itself shows that gathering changes the number of calls but not the segments.
 */
#include "DiagramTestSupport.h"
#include "diagram/ClipSegmentEnd.h"
#include "diagram/DiagObj.h"
#include "diagram/RecordingPainter.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using Segment = std::pair<PaintPoint, PaintPoint>;

// Plot 0..10 x 0..10 over columns 100..600 and rows 50..250: one value unit is 50 columns
// and 20 rows.
struct PolylineFixture : ::testing::Test {
    TestPlot t{0, 10, false, 0, 10, false};
    DiagObj d;
    RecordingPainter p;
    void SetUp() override { t.Attach(d, 100, 600, 50, 250); }

    // Needs at least one point. The first one goes to LineTo again after BeginLine, a zero-length
    // step that leaves no trace. The calls are complete only after EndLine, which draws the run
    // still open.
    void Draw(const std::vector<std::pair<double, double>>& points, bool spline = false) {
        d.BeginLine(points[0].first, points[0].second, spline);
        for (const auto& v : points) d.LineTo(p, v.first, v.second);
        d.EndLine(p);
    }
};

// What drawing every segment by itself gives: each visible piece, zero-length ones left out.
std::vector<Segment> SegmentBySegment(const DiagObj& d, const std::vector<std::pair<double, double>>& pts) {
    std::vector<Segment> result;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        // Suffix 1 is the new point and 2 the previous one; the pieces are still stored from old
        // to new.
        double x1 = d.XToPixel(pts[i].first), y1 = d.YToPixel(pts[i].second);
        double x2 = d.XToPixel(pts[i - 1].first), y2 = d.YToPixel(pts[i - 1].second);
        bool in1 = d.Contains(static_cast<int>(x1), static_cast<int>(y1));
        bool in2 = d.Contains(static_cast<int>(x2), static_cast<int>(y2));
        // With both ends outside nothing is drawn, even if the segment crosses the area.
        if (!in1 && !in2) continue;
        double cx = 0, cy = 0;
        PaintPoint a{static_cast<int>(x2), static_cast<int>(y2)};
        PaintPoint b{static_cast<int>(x1), static_cast<int>(y1)};
        if (in2 && !in1) {
            ClipSegmentEnd(cx, cy, x1, y1, x2, y2, d.Left, d.Right, d.Top, d.Bottom, true);
            b = {static_cast<int>(cx), static_cast<int>(cy)};
        } else if (in1 && !in2) {
            // The last argument selects the clipped end: true for the new point when the line
            // leaves, false for the old one when it enters.
            ClipSegmentEnd(cx, cy, x1, y1, x2, y2, d.Left, d.Right, d.Top, d.Bottom, false);
            a = {static_cast<int>(cx), static_cast<int>(cy)};
        }
        if (a != b) result.push_back({a, b});
    }
    return result;
}

std::vector<Segment> SegmentsOf(const RecordingPainter& p) {
    std::vector<Segment> result;
    // A polyline of n points counts as n - 1 segments, which undoes the merging for the
    // comparison.
    for (const PaintCall& c : p.CallsOf(PaintCall::Lines))
        for (std::size_t i = 1; i < c.points.size(); ++i) result.push_back({c.points[i - 1], c.points[i]});
    return result;
}

}  // namespace

TEST_F(PolylineFixture, AnInsideRunIsOnePolylineWithoutRepeatedPixels) {
    // 2.001 falls on the same pixel as 2, and (3, 1) comes twice, so six points shrink to four.
    Draw({{1, 1}, {2, 2}, {2.001, 2.001}, {3, 1}, {3, 1}, {4, 5}});
    ASSERT_EQ(1u, p.Calls().size());
    EXPECT_EQ((std::vector<PaintPoint>{{150, 230}, {200, 210}, {250, 230}, {300, 150}}),
              p.Calls()[0].points);
}

TEST_F(PolylineFixture, LeavingAndEnteringSplitTheRunsAtTheBorder) {
    // in, out through the right edge, out above, back in through the top
    Draw({{8, 5}, {12, 5}, {12, 12}, {9, 12}, {7, 8}});
    ASSERT_EQ(2u, p.Calls().size());
    EXPECT_EQ((std::vector<PaintPoint>{{500, 150}, {600, 150}}), p.Calls()[0].points);
    // (9, 12) is pixel (550, 10), (7, 8) is (450, 90): the top row 50 is crossed at 500.
    EXPECT_EQ((std::vector<PaintPoint>{{500, 50}, {450, 90}}), p.Calls()[1].points);
}

TEST_F(PolylineFixture, ASegmentBetweenTwoOutsidePointsIsNeverDrawn) {
    // The first and last segments span the whole area, columns 50 to 650 and rows 270 to 30, and
    // still leave nothing.
    Draw({{-1, 5}, {11, 5}, {5, -1}, {5, 11}});
    EXPECT_TRUE(p.Calls().empty());
}

TEST_F(PolylineFixture, MergingGivesTheSegmentsOfDrawingOneByOne) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-4, 14);
    std::uniform_real_distribution<double> step(-0.02, 0.02);
    std::vector<std::pair<double, double>> points;
    double x = 5, y = 5;
    for (int i = 0; i < 3000; ++i) {
        if (i % 100 == 0) {  // jumps in and out of the area between small steps
            x = value(random);
            y = value(random);
        }
        // A step is at most 1 column and 0.4 rows, so many stay on their pixel and add no segment.
        x += step(random);
        y += step(random);
        points.push_back({x, y});
    }
    Draw(points);
    const std::vector<Segment> expected = SegmentBySegment(d, points);
    EXPECT_GT(expected.size(), 300u);
    EXPECT_EQ(expected, SegmentsOf(p));
    // Equal segments alone would also pass without merging, so the number of calls is checked as
    // well.
    EXPECT_LT(p.Calls().size(), expected.size() / 10);
}

TEST_F(PolylineFixture, SplinesAreCollectedAndDrawnInPieces) {
    std::vector<std::pair<double, double>> points;
    // y alternates between rows 150 and 140, so no point is dropped as a repeated pixel. At 1000
    // steps per piece, 2400 steps need three pieces.
    for (int i = 0; i <= 2400; ++i) points.push_back({i / 250.0, 5 + (i % 2) * 0.5});
    Draw(points, true);
    const auto splines = p.CallsOf(PaintCall::Spline);
    ASSERT_EQ(3u, splines.size());
    EXPECT_EQ(1001u, splines[0].points.size());
    // Each piece starts where the previous one ended.
    EXPECT_EQ(splines[0].points.back(), splines[1].points.front());
    EXPECT_EQ(splines[1].points.back(), splines[2].points.front());
    EXPECT_TRUE(p.CallsOf(PaintCall::Lines).empty());
    EXPECT_FALSE(d.Points);
}

TEST_F(PolylineFixture, TwoCollectedSplinePointsAreALine) {
    Draw({{1, 1}, {2, 2}}, true);
    ASSERT_EQ(1u, p.Calls().size());
    EXPECT_EQ(PaintCall::Lines, p.Calls()[0].kind);
    EXPECT_EQ((std::vector<PaintPoint>{{150, 230}, {200, 210}}), p.Calls()[0].points);
}

TEST_F(PolylineFixture, ASplineEnteringTheAreaStartsANewPieceAtTheBorder) {
    // (12, 1) and (12, 5) both lie outside. In a single piece the curve would run along the border
    // from (600, 230) to (600, 150).
    Draw({{1, 1}, {2, 2}, {3, 1}, {12, 1}, {12, 5}, {3, 5}, {2, 6}, {1, 5}}, true);
    const auto splines = p.CallsOf(PaintCall::Spline);
    ASSERT_EQ(2u, splines.size());
    EXPECT_EQ((std::vector<PaintPoint>{{150, 230}, {200, 210}, {250, 230}, {600, 230}}),
              splines[0].points);
    EXPECT_EQ((std::vector<PaintPoint>{{600, 150}, {250, 150}, {200, 130}, {150, 150}}),
              splines[1].points);
}
