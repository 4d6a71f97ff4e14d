/*
 * Checks the state of a new diagram, its font scaling, the hit test on the y label columns and the
 * layout metrics for screen and page. The metric tests pass two diagrams and a recording painter
 * to one call, then read the scales and widths left in the objects and the painter's user scale.
 * Most expected sizes are whole numbers cut from scaled values, so a change in rounding shows
 * here.
 */
#include "DiagramTestSupport.h"
#include "diagram/DiagObj.h"
#include "diagram/DiagramMetrics.h"
#include "diagram/RecordingPainter.h"

#include <gtest/gtest.h>

TEST(DiagObj, ConstructionGivesTheDefaultDiagram) {
    DiagObj d;
    EXPECT_EQ(1.0, d.Scale);
    EXPECT_EQ(30, d.LineWidth);
    EXPECT_EQ(3, d.NumDigits);
    EXPECT_EQ(0, d.Mode);
    EXPECT_FALSE(d.Points);
    EXPECT_EQ(std::wstring(L"Arial"), std::wstring(d.TitleFont.FaceName));
    EXPECT_EQ(12, d.AxisFont.Size);
    EXPECT_EQ(TextAlignObj::AlignLeft, d.Title.HAlign);
    EXPECT_EQ(TextAlignObj::AlignTop, d.Title.VAlign);
    EXPECT_FALSE(d.BlankBeforeUnit);
    EXPECT_EQ(std::wstring(L"."), std::wstring(d.DecimalSeparator.c_str()));
}

TEST(DiagObj, MakeFontScalesThePointSizeAndMapsTheStyleBits) {
    DiagObj d;
    d.SetScale(0.5);  // FontScale 6.5
    FontDesc f = d.MakeFont(FontRec(L"Courier", 3, 1 | 2 | 4));
    EXPECT_EQ(std::wstring(L"Courier"), f.FaceName);
    // 3 points times 6.5 is 19.5; the fraction is dropped, not rounded up.
    EXPECT_EQ(19, f.PointSize);
    EXPECT_TRUE(f.Bold);
    EXPECT_TRUE(f.Italic);
    EXPECT_TRUE(f.Underlined);
    d.SetScale(0.001);
    // Style 2 alone must give italic without bold, which tells the bits apart after the first font
    // had them all set.
    f = d.MakeFont(FontRec(L"Arial", 15, 2));
    EXPECT_EQ(1, f.PointSize);  // at least 1
    EXPECT_FALSE(f.Bold);
    EXPECT_TRUE(f.Italic);
    // The scaled size is far beyond an int here; the result has to stay large and positive instead
    // of wrapping.
    d.SetScale(1e300);
    EXPECT_GT(d.MakeFont(FontRec(L"Arial", 15)).PointSize, 1000);
}

// Left axes 0 (width 40) and 2 (width 30), right axes 1 (width 50) and 3 (width 20); axis 4
// is not shown.
TEST(DiagObj, HitTestYAxisFindsTheLabelColumnOnEitherSide) {
    TestPlot t(0, 10, false, 0, 10, false);
    DiagObj d;
    t.Attach(d, 100, 600, 50, 250);
    for (int i : {1, 2, 3}) t.plot.YAxis.Skal[i].Options |= SkalRec::Shown;
    t.plot.YAxis.Skal[4].Options &= ~SkalRec::Shown;
    t.plot.YAxis.Skal[1].Options |= SkalRec::RightSide;
    t.plot.YAxis.Skal[3].Options |= SkalRec::RightSide;
    // Columns are stacked outwards from the plot area, so axis 2 ends where axis 0 begins, at 100
    // - 40 = 60. The hidden axis gets a width of 99: if it took up space, column 29 or 670 would
    // hit it.
    const int widths[] = {40, 50, 30, 20, 99};
    std::copy(std::begin(widths), std::end(widths), d.AxisWidths);
    struct Case { int x, y, axis; } cases[] = {
        {60, 100, 0}, {99, 100, 0},     // first left column 60..99
        {30, 100, 2}, {59, 100, 2},     // second left column 30..59
        {29, 100, 0},                   // beyond: a miss reads like the first axis
        {600, 100, 1}, {649, 100, 1},   // first right column 600..649
        {650, 100, 3}, {669, 100, 3},
        {670, 100, 0},
        {640, 50, 1}, {640, 249, 1}, {640, 250, 0}, {640, 49, 0},  // rows Top..Bottom-1
        {300, 100, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.axis, d.HitTestYAxis(c.x, c.y)) << c.x << "," << c.y;
}

TEST(DiagramMetrics, ReferencePageAndAspectRatio) {
    EXPECT_EQ((PaintSize{5000, 3535}), ReferencePageSize(false));
    EXPECT_EQ((PaintSize{5000, 7070}), ReferencePageSize(true));
    // Both ratios are compared exactly: 1.414 is a rounded constant, while the second equals 5000
    // / 7070.
    EXPECT_EQ(1.414, DiagramAspectRatio(false));
    EXPECT_EQ(0.7072135785007072, DiagramAspectRatio(true));
}

TEST(DiagramMetrics, TheScreenFactorComesFromTheClientSize) {
    QMDiagObj d1, d2;
    RecordingPainter p;
    ComputeLayoutMetrics(p, d1, d2, true, 0, 0, {267, 378});
    EXPECT_NEAR(0.5 * 378.0 / 7070.0, d1.Scale, 1e-7);
    // Exact equality holds only while the factor is computed in float and widened afterwards;
    // computing in double would change the last digits.
    EXPECT_EQ(static_cast<double>(0.5f * (378.0f / 7070.0f)), d1.Scale);
    // The markers and the second diagram must get the same metrics as the first. A text gap of 50
    // at scale 0.5 becomes 2.67 at 0.0267 and is cut to 2, whereas a line width of 15 would shrink
    // to 0.8 and is still expected to be 2.
    for (const SkalObj* s : {static_cast<SkalObj*>(&d1), static_cast<SkalObj*>(&d1.TraceMarker),
                             static_cast<SkalObj*>(&d2.RefMarker)}) {
        EXPECT_EQ(2, s->LineWidth);
        EXPECT_EQ(1, s->ThinWidth);
        EXPECT_EQ(2, s->TextGap);
        EXPECT_EQ(4, s->DashLength);
        EXPECT_EQ(6, s->DashPeriod);
        EXPECT_EQ(2, s->MarkerWidth);
    }
    EXPECT_EQ(1, d1.GraphPenWidth);
    EXPECT_EQ(1, d1.GraphMargin);
    EXPECT_EQ(1.0, p.GetUserScaleX());

    // One size zero is the screen too; diagram 2 is not touched while it is off.
    QMDiagObj e1, e2;
    ComputeLayoutMetrics(p, e1, e2, false, 800, 0, {1000, 100});
    // A single diagram takes its factor from the width, 1000 / 5000, although the height would
    // give only 100 / 3535.
    EXPECT_EQ(static_cast<double>(0.5f * (1000.0f / 5000.0f)), e1.Scale);
    EXPECT_EQ(1.0, e2.Scale);
    EXPECT_EQ(1.0, e2.TraceMarker.Scale);
}

TEST(DiagramMetrics, OutputUsesHalfScaleAndMapsTheReferencePageOntoThePage) {
    QMDiagObj d1, d2;
    RecordingPainter p;
    // Starting from a user scale other than 1 shows that the page mapping multiplies the existing
    // one: 2 becomes 4 and 3 becomes 6.
    p.SetUserScale(2.0, 3.0);
    ComputeLayoutMetrics(p, d1, d2, false, 10000, 7070, {300, 200});
    EXPECT_EQ(0.5, d1.Scale);
    EXPECT_FLOAT_EQ(6.5f, d1.FontScale);
    EXPECT_EQ(15, d1.LineWidth);
    EXPECT_EQ(7, d1.ThinWidth);
    EXPECT_EQ(50, d1.TextGap);
    EXPECT_EQ(75, d1.DashLength);
    EXPECT_EQ(125, d1.DashPeriod);
    EXPECT_EQ(19, d1.RefMarker.MarkerWidth);
    EXPECT_EQ(10, d1.GraphPenWidth);
    EXPECT_EQ(35, d1.GraphMargin);
    EXPECT_EQ(1.0, d2.Scale);
    EXPECT_DOUBLE_EQ(10000.0 * 2.0 / 5000.0, p.GetUserScaleX());
    EXPECT_DOUBLE_EQ(7070.0 * 3.0 / 3535.0, p.GetUserScaleY());
}
