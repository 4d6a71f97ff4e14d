/*
 * Checks how scales turn values into pixels and back, and how tick labels are formatted, measured
 * and placed. Most tests build a plot from axis ranges and attach an object to a pixel rectangle
 * given as left, right, top, bottom; this yields the factors that the transforms use. Label tests
 * then measure first or set the label extent by hand, because placing a label reads the extent
 * stored in the current scale. Extreme ranges, values and rectangles run through the same path and
 * must still give bounded pixels.
 */
#include "DiagramTestSupport.h"
#include "diagram/DiagObj.h"
#include "diagram/RecordingPainter.h"
#include "diagram/SaturatingInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::nan("");

}  // namespace

// Distances are truncated and then held at a minimum. At 0.5 the thin width 15 becomes 7.5 and so
// 7; at 0.026732673 the dash of 150 becomes 4.01 and so 4, while the line width of 0.8 is raised
// to 2. NaN ends at the minimums. The font scale has neither a minimum nor a limit, so it follows
// the factor down to 0 and up to infinity.
TEST(SkalObj, DistancesFollowTheSizeFactorWithTheirMinimums) {
    struct Case {
        double scale;
        int line, gap, dash, period, marker, thin;
        double font;
    } cases[] = {
        {1.0, 30, 100, 150, 250, 38, 15, 13.0f},
        {0.5, 15, 50, 75, 125, 19, 7, 6.5f},            // output
        {0.026732673, 2, 2, 4, 6, 2, 1, 0.34752476f},   // 267 x 378 client, two diagrams
        {0.0, 2, 2, 2, 6, 2, 1, 0.0f},
        {NaN, 2, 2, 2, 6, 2, 1, NaN},
        {1e300, PixelLimit, PixelLimit, PixelLimit, PixelLimit, PixelLimit, PixelLimit, Inf},
    };
    for (const Case& c : cases) {
        SkalObj s;
        s.SetScale(c.scale);
        EXPECT_EQ(c.line, s.LineWidth) << c.scale;
        EXPECT_EQ(c.line, s.FrameWidth) << c.scale;
        EXPECT_EQ(c.gap, s.TextGap) << c.scale;
        EXPECT_EQ(c.dash, s.DashLength) << c.scale;
        EXPECT_EQ(c.period, s.DashPeriod) << c.scale;
        EXPECT_EQ(c.marker, s.MarkerWidth) << c.scale;
        EXPECT_EQ(c.thin, s.ThinWidth) << c.scale;
        // NaN is unequal to itself, so an equality check would fail even on the right result.
        if (std::isnan(c.font))
            EXPECT_TRUE(std::isnan(s.FontScale));
        else
            EXPECT_FLOAT_EQ(static_cast<float>(c.font), s.FontScale) << c.scale;
    }
}

// A linear factor is pixels per unit: 500 / 10 = 50 for x, and 200 / 10 = 20 for -5 to 5 on y. A
// logarithmic one is pixels per natural logarithm of Max / Min. Both axes end with Current on the
// last of their five scales, so code that needs another one has to set Current after SetScales.
TEST(SkalObj, SetRectComputesFactorsOfAllTenScalesAndLeavesBothIndexesAtFour) {
    TestPlot t(0, 10, false, 0, 10, false);
    SetRange(t.plot.XAxis.Skal[2], 1, 100, true);
    SetRange(t.plot.YAxis.Skal[3], -5, 5);
    t.plot.YAxis.Skal[3].LogOffset = 7.0;  // linear scales keep theirs
    SkalObj d;
    d.SetScales(100, 600, 50, 250, t.plot.XAxis, t.plot.YAxis);
    EXPECT_EQ(4, t.plot.XAxis.Current);
    EXPECT_EQ(4, t.plot.YAxis.Current);
    EXPECT_DOUBLE_EQ(50.0, t.plot.XAxis.Skal[0].Factor);
    EXPECT_DOUBLE_EQ(500.0 / std::log(100.0), t.plot.XAxis.Skal[2].Factor);
    EXPECT_DOUBLE_EQ(0.0, t.plot.XAxis.Skal[2].LogOffset);
    EXPECT_DOUBLE_EQ(20.0, t.plot.YAxis.Skal[3].Factor);
    EXPECT_DOUBLE_EQ(7.0, t.plot.YAxis.Skal[3].LogOffset);
    EXPECT_DOUBLE_EQ(200.0 / 9.0, t.plot.YAxis.Skal[4].Factor);  // default 1..10
}

// Here x has 50 pixels per unit from column 100 and y has 20 upwards from row 250. The limit is
// three ranges past an end: 39 is below 10 + 30 and maps to 100 + 1950 = 2050, while 41 is pinned
// to 600 + 3 * 500 = 2100. For -21 the expected -949 and 669 are one pixel nearer the plot than
// the exact -950 and 670.
TEST(SkalObj, LinearTransformsPlaceFarValuesThreePlotSizesBeyondTheEdge) {
    TestPlot t(0, 10, false, 0, 10, false);
    SkalObj d;
    t.Attach(d, 100, 600, 50, 250);
    struct Case { double v; int column; int row; } cases[] = {
        {5, 350, 150},
        {10, 600, 50},
        {41, 2100, -550},    // beyond three spans above
        {39, 2050, -530},    // within three spans: exact
        {-31, -1400, 850},   // beyond three spans below
        {-21, -949, 669},
        {45, 2100, -550},
        {-35, -1400, 850},
        {NaN, 2100, -550},   // compares with nothing: above the range
        {Inf, 2100, -550},
        {-Inf, -1400, 850},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.column, d.XToPixel(c.v)) << c.v;
        EXPECT_EQ(c.row, d.YToPixel(c.v)) << c.v;
    }
}

// One decade fills 900 pixels, so 100 lands at 1800 and the square root of 10 at 450. Zero,
// negative and tiny values go 10 pixels outside the low end, at -10 and 1010. NaN goes there too,
// although a linear scale puts it above the range.
TEST(SkalObj, LogarithmicTransformsPutTooSmallValuesTenPixelsOutside) {
    TestPlot t(1, 10, true, 1, 10, true);
    SkalObj d;
    t.Attach(d, 0, 900, 100, 1000);
    EXPECT_EQ(0.0, t.plot.XAxis.Skal[0].LogOffset);
    struct Case { double v; int column; int row; } cases[] = {
        {1, 0, 1000}, {10, 900, 100}, {100, 1800, -800}, {std::sqrt(10.0), 450, 550},
        {0, -10, 1010}, {-5, -10, 1010}, {1e-150, -10, 1010}, {NaN, -10, 1010},
        {-Inf, -10, 1010}, {Inf, PixelLimit, 1000 - PixelLimit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.column, d.XToPixel(c.v)) << c.v;
        EXPECT_EQ(c.row, d.YToPixel(c.v)) << c.v;
    }
}

TEST(SkalObj, PixelToValueInvertsTheTransformWithinOnePixel) {
    for (bool log : {false, true}) {
        TestPlot t(log ? 0.01 : -3, log ? 1000 : 7, log, log ? 2 : -1e6, log ? 2e5 : 1e6, log);
        SkalObj d;
        t.Attach(d, 37, 637, 20, 420);
        for (int i = 0; i <= 40; ++i) {
            const SkalRec& x = t.plot.XAxis.Skal[0];
            const SkalRec& y = t.plot.YAxis.Skal[0];
            // Steps evenly in the logarithm: from 0.01 to 1000, i = 20 gives 0.01 times the square
            // root of 100000, about 3.16.
            double vx = log ? x.Min * std::pow(x.Max / x.Min, i / 40.0)
                            : x.Min + (x.Max - x.Min) * i / 40;
            double vy = log ? y.Min * std::pow(y.Max / y.Min, i / 40.0)
                            : y.Min + (y.Max - y.Min) * i / 40;
            double bx = d.PixelToX(d.XToPixel(vx));
            double by = d.PixelToY(d.YToPixel(vy));
            if (log) {
                // A difference of logarithms times the factor is a distance in pixels, so the
                // bound of 1.0 means one pixel here as well as on a linear scale.
                EXPECT_LE(std::fabs(std::log(bx / vx)) * x.Factor, 1.0) << vx;
                EXPECT_LE(std::fabs(std::log(by / vy)) * y.Factor, 1.0) << vy;
            } else {
                EXPECT_LE(std::fabs(bx - vx) * x.Factor, 1.0) << vx;
                EXPECT_LE(std::fabs(by - vy) * y.Factor, 1.0) << vy;
            }
        }
    }
}

// Ranges that give infinite, zero or NaN factors and rectangles of any size: every transform
// still returns a bounded pixel, and the sanitizer build sees no undefined conversion.
TEST(SkalObj, BadRangesAndRectanglesGiveBoundedPixels) {
    struct Range { double min, max; bool log; } ranges[] = {
        {5, 5, false}, {10, 0, false}, {0, Inf, false}, {-Inf, Inf, false}, {NaN, 1, false},
        {-1, 10, true}, {0, 0, true}, {1, 1, true}, {1e-300, 1e300, true}, {1, NaN, true},
        {-1e308, 1e308, false}, {1e-320, 2e-320, false},
    };
    // The rectangles are empty, a single point, reversed, and as wide as the int range. The last
    // spans 4294967295 pixels, which an int cannot hold.
    struct Rect { int l, r, t, b; } rects[] = {
        {0, 0, 0, 0}, {100, 100, 50, 50}, {600, 100, 250, 50},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
         std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
    };
    const double values[] = {0, 1, -1, 5, 1e300, -1e300, NaN, Inf, -Inf, 1e-320};
    for (const Range& r : ranges)
        for (const Rect& q : rects) {
            TestPlot t(r.min, r.max, r.log, r.min, r.max, r.log);
            SkalObj d;
            t.Attach(d, q.l, q.r, q.t, q.b);
            for (double v : values) {
                // Widened before abs, because the smallest int has no positive counterpart.
                EXPECT_LE(std::abs(static_cast<long long>(d.XToPixel(v))), 3LL * PixelLimit);
                EXPECT_LE(std::abs(static_cast<long long>(d.YToPixel(v))), 3LL * PixelLimit);
            }
            // The results are not compared; the calls are here to run the inverse on the same bad
            // factors.
            d.PixelToX(q.l);
            d.PixelToY(q.b);
        }
}

TEST(SkalObj, ContainsIncludesTheBorders) {
    GraphObj g;
    g.Left = 10; g.Right = 20; g.Top = 5; g.Bottom = 8;
    EXPECT_TRUE(g.Contains(10, 5));
    EXPECT_TRUE(g.Contains(20, 8));
    EXPECT_FALSE(g.Contains(9, 5));
    EXPECT_FALSE(g.Contains(21, 6));
    EXPECT_FALSE(g.Contains(15, 4));
    EXPECT_FALSE(g.Contains(15, 9));
}

TEST(TickLabels, FormatTickValuePadsOrStripsBlanks) {
    DiagObj d;
    ZTPStr out;
    d.FormatTickValue(2.5, out, false, 2, false);
    EXPECT_EQ(L"2.50", std::wstring(out.c_str()));
    d.FormatTickValue(2.5, out, true, 2, false);
    ZTPStr raw;
    d.FormatValue(raw, 2.5, 2, 3);
    std::wstring expected = raw.c_str();
    // The padded form ends in a blank, which is added where the formatted number does not already
    // end in one.
    if (expected.back() != L' ') expected += L' ';
    EXPECT_EQ(expected, std::wstring(out.c_str()));
    // With the last argument true the text starts with one blank and no more, which the check of
    // the second character proves.
    d.FormatTickValue(-1000, out, true, 3, true);
    EXPECT_EQ(L' ', out[0]);
    EXPECT_NE(L' ', out[1]);
    d.FormatTickValue(-1000, out, false, 3, false);
    EXPECT_NE(L' ', out[0]);
    EXPECT_NE(L' ', out[out.Length() - 1]);
}

// Extents only grow: "12.5" is 4 * 8 = 32 wide plus the gap of 100, and the shorter "1" afterwards
// leaves that alone. Below the axis the height is one and a half lines plus the gap, 24 + 100 =
// 124. Vertical labels swap the text's sides, so the line height 16 becomes the width.
TEST(TickLabels, MeasuringRaisesTheCurrentScalesLabelExtent) {
    TestPlot t(0, 10, false, 0, 10, false);
    DiagObj d;
    t.Attach(d, 100, 600, 50, 250);  // TextGap 100 at scale 1
    RecordingPainter p(8, 16);
    d.MeasureTickLabel(p, L"12.5", true);
    d.MeasureTickLabel(p, L"1", true);
    EXPECT_EQ(32 + 100, t.plot.YAxis.Skal[0].LabelWidth);
    EXPECT_EQ(16, t.plot.YAxis.Skal[0].LabelHeight);
    d.MeasureTickLabel(p, L"100", false);
    EXPECT_EQ(24, t.plot.XAxis.Skal[0].LabelWidth);
    EXPECT_EQ(16 * 3 / 2 + 100, t.plot.XAxis.Skal[0].LabelHeight);
    // A fresh scale is needed, since scale 0 already holds extents that a smaller label could not
    // lower.
    t.plot.XAxis.Skal[1] = SkalRec{};
    t.plot.XAxis.Current = 1;
    d.Mode = DiagObj::PlotXValuesVert;
    d.MeasureTickLabel(p, L"100", false);
    EXPECT_EQ(16, t.plot.XAxis.Skal[1].LabelWidth);
    EXPECT_EQ(24 + 100 + 16, t.plot.XAxis.Skal[1].LabelHeight);
}

// Left of the plot the label ends at 100 - 100 (gap) - 30 (offset), and its 8 pixel width puts the
// start 8 further left. The right side mirrors this from 600. Half the label height lowers the
// anchor by 8 before the bottom alignment lifts the text by 16.
TEST(TickLabels, DrawTickLabelAnchorsBesideTheAxis) {
    TestPlot t(0, 10, false, 0, 10, false);
    DiagObj d;
    t.Attach(d, 100, 600, 50, 250);
    t.plot.YAxis.Skal[0].LabelHeight = 16;
    t.plot.XAxis.Skal[0].LabelHeight = 124;
    RecordingPainter p(8, 16);
    TextAlignObj work(TextAlignObj::AlignRight, TextAlignObj::AlignBottom);
    d.DrawTickLabel(true, 150, L"5", work, 30, false, p);
    d.DrawTickLabel(true, 150, L"5", work, 30, true, p);
    TextAlignObj centred(TextAlignObj::AlignCentre, TextAlignObj::AlignTop);
    d.DrawTickLabel(false, 350, L"10", centred, 0, false, p);
    // Text is drawn one character per call: "5" twice, then "1" and "0".
    ASSERT_EQ(4u, p.Calls().size());
    EXPECT_EQ((PaintPoint{100 - 100 - 30 - 8, 150 + 8 - 16}), p.Calls()[0].points[0]);
    EXPECT_EQ((PaintPoint{600 + 100 + 30 - 8, 150 + 8 - 16}), p.Calls()[1].points[0]);
    EXPECT_EQ((PaintPoint{350 - 8, 250 + 100 + 124 / 4}), p.Calls()[2].points[0]);
    EXPECT_EQ((PaintPoint{350, 250 + 100 + 124 / 4}), p.Calls()[3].points[0]);
}
