/*
 * Checks the arithmetic that lays out a page. The legend is placed first; the room it reserves at
 * the right or on top then goes into splitting the page between one or two diagrams, whose plot
 * areas finally get a common width. Legend texts and plot captions are compared as strings.
 */
#include "DiagramTestSupport.h"
#include "diagram/DiagramLayout.h"
#include "diagram/RecordingPainter.h"


#include <gtest/gtest.h>

// The prefix appears once a counted axis index is not 0 or a counted number of active axes exceeds
// 1. With one diagram, y1 and active1 decide.
TEST(PageLayout, LegendItemsGetAnAxisPrefixWhenTheAxesNeedIt) {
    struct Case {
        int y1, y2, active1, active2;
        bool second;
        const wchar_t* text;
    } cases[] = {
        {0, 0, 1, 1, false, L"f1"},
        {1, 0, 1, 1, false, L"[1] f1"},
        {0, 0, 2, 1, false, L"[0] f1"},
        {0, 0, 1, 1, true, L"f1"},
        {1, 0, 1, 1, true, L"[1;0] f1"},
        {0, 3, 1, 1, true, L"[0;3] f1"},
        {0, 0, 1, 2, true, L"[0;0] f1"},
        {0, 0, 1, 2, false, L"f1"},  // the second diagram's axes count only while it is on
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.text),
                  std::wstring(LegendItemText(L"f1", c.y1, c.y2, c.active1, c.active2, c.second,
                                              L";").c_str()));
}

TEST(PageLayout, TheLegendAtTheRightReservesItsWidthAndMovesWithLegXAndLegY) {
    const PaintSize page{5000, 3535};
    struct Case {
        PaintSize legend;
        int legX, legY;
        bool second;
        int left, top, reserved;
    } cases[] = {
        {{0, 0}, 0, 0, false, 4900, 1767, 0},                 // no graphs: full width
        {{0, 0}, 100, 0, false, 4900, 1767, 50 + 100},        // d = 50
        {{600, 300}, 0, 0, false, 5000 - 700, 1767 - 150, 700},
        {{600, 300}, -500, 707, false, 4300, 1767 - 150 + 353, 600 - 250 + 100},
        {{600, 300}, -10000, 0, false, -100, 1617, 0},        // beyond the left edge
        {{600, 300}, 0, 1414, true, 4300, 1767 - 150 + 353, 700},
    };
    // With one diagram, half of legX and legY reaches the page: -500 takes 250 off the reserved
    // width, 600 - 250 + 100 = 450, while LegendLeft stays 4300. At -10000 the shift of -5000
    // outweighs the legend's 600, so nothing is reserved. With a second diagram legY moves the
    // legend half as far: 1414 gives the 353 that 707 gives with one.
    for (const auto& c : cases) {
        const LegendPlacement p = PlaceLegend(page, c.legend, c.legX, c.legY, false, c.second);
        EXPECT_EQ(c.left, p.LegendLeft) << c.legX;
        EXPECT_EQ(c.top, p.LegendTop) << c.legY;
        EXPECT_EQ(c.reserved, p.ReservedRight) << c.legX;
        EXPECT_EQ(0, p.DiagramsTop);
    }
}

TEST(PageLayout, TheLegendOnTopPushesTheDiagramsDown) {
    // With the legend on top, legX and legY have no effect: neither 1234 nor 99 enters a result.
    const LegendPlacement p = PlaceLegend({5000, 7070}, {3000, 400}, 1234, 99, true, true);
    EXPECT_EQ(20, p.LegendLeft);
    EXPECT_EQ(141, p.LegendTop);
    EXPECT_EQ(141 + 400, p.DiagramsTop);
    EXPECT_EQ(100, p.ReservedRight);
}

TEST(PageLayout, ThePageIsSplitBetweenTwoDiagrams) {
    DiagramRects one = SplitPage({5000, 3535}, 0, 700, false);
    EXPECT_EQ(0, one.First.Left);
    EXPECT_EQ(4300, one.First.Right);
    EXPECT_EQ(0, one.First.Top);
    EXPECT_EQ(3535, one.First.Bottom);
    DiagramRects two = SplitPage({5000, 7070}, 541, 100, true);
    // 6529 / 2 truncates to 3264, so m is 3805. Both diagrams use this row as their border,
    // without a gap.
    const int m = 541 + (7070 - 541) / 2;
    EXPECT_EQ(m, two.First.Bottom);
    EXPECT_EQ(m, two.Second.Top);
    EXPECT_EQ(7070, two.Second.Bottom);
    EXPECT_EQ(4900, two.Second.Right);
}

TEST(PageLayout, PlotAreasOfTwoDiagramsShareTheirHorizontalExtent) {
    TestPlot a(0, 10, false, 0, 10, false), b(0, 10, false, 0, 10, false);
    QMDiagObj d1, d2;
    a.Attach(d1, 120, 900, 10, 300);
    b.Attach(d2, 200, 950, 400, 700);
    RecordingPainter p;
    // Shows the marker's lines first, so that the last check can tell that the new rectangle took
    // them away.
    d1.TraceMarker.MoveTo(150, 100, p);
    AlignPlotAreas(d1, d2);
    for (const QMDiagObj* d : {&d1, &d2}) {
        EXPECT_EQ(200, d->Left);
        EXPECT_EQ(900, d->Right);
        EXPECT_EQ(200, d->TraceMarker.Left);
        EXPECT_EQ(900, d->RefMarker.Right);
    }
    EXPECT_EQ(10, d1.Top);
    EXPECT_EQ(700, d2.Bottom);
    // The scale must follow the narrowed area: 700 columns over 10 units, where d1's former 780
    // columns would give 78.
    EXPECT_DOUBLE_EQ(70.0, a.plot.XAxis.Skal[0].Factor);
    EXPECT_FALSE(d1.TraceMarker.IsVisible());
}

TEST(PageLayout, CaptionsNameTheConversionAndTheLogarithmicScales) {
    struct Case {
        uint8_t conversion;
        bool xLog, yLog;
        const wchar_t* caption;
    } cases[] = {
        {0, false, false, L"X: Linear Y: Real"},
        {1, true, false, L"X: Logarithmic Y: Imaginary"},
        {2, false, false, L"X: Linear Y: Absolute"},
        {3, false, true, L"X: Linear Y: Absolute, log."},
        {4, true, true, L"X: Logarithmic Y: Absolute, dB, log."},
        {5, false, false, L"X: Linear Y: Phase"},
        {6, false, false, L"X: Linear Y: Delay"},
        {7, true, false, L"X: Real Y: Imaginary"},
        {8, false, false, L"X: Linear "},
    };
    for (const auto& c : cases) {
        TestPlot t(1, 10, c.xLog, 1, 10, c.yLog);
        t.plot.Conversion = c.conversion;
        // Building the caption sets Current back to 0 as a side effect, whichever axis was
        // selected before.
        t.plot.XAxis.Current = 3;
        ZTPStr caption;
        GetPlotCaption(t.plot, caption);
        EXPECT_EQ(std::wstring(c.caption), std::wstring(caption.c_str()));
        EXPECT_EQ(0, t.plot.XAxis.Current);
    }
    TestPlot own(1, 10, false, 1, 10, false);
    // With this Mode the old text is cleared, not kept, and Current stays as it was.
    own.plot.Mode = 0x1;
    own.plot.YAxis.Current = 2;
    ZTPStr caption = L"old";
    GetPlotCaption(own.plot, caption);
    EXPECT_TRUE(caption.IsEmpty());
    EXPECT_EQ(2, own.plot.YAxis.Current);
}
