/*
 * Checks how text labels are measured, placed, drawn and hit, by reading back the calls that a
 * recording painter collected. Labels are appended to a list shared with DiagramLabels, which
 * places them through the scales of one of two diagrams. MeasureLabels stores each box size in its
 * label, and the tests run it before DrawLabels or HitTestLabel use those boxes. Pixel values
 * follow from the fixed character size and plot rectangles of the fixture.
 */
#include "DiagramTestSupport.h"
#include "diagram/DiagramLabels.h"
#include "diagram/RecordingPainter.h"

#include <gtest/gtest.h>

namespace {

// Diagram 1: values 0..10 over columns 100..700 (60 per unit) and rows 50..250 (20 per unit);
// diagram 2 below it. Characters 8 x 16: m = 16, so the margins are 4 left, 1 top, and a box
// is 8 wider and 2 taller than its lines.
struct LabelFixture : ::testing::Test {
    TestPlot t1{0, 10, false, 0, 10, false};
    TestPlot t2{0, 10, false, 0, 10, false};
    QMDiagObj d1, d2;
    LabelArrObj list;
    // Works on the fixture's own list and diagrams, which the tests fill after construction. They
    // must be declared before it, since members are built in order.
    DiagramLabels labels{list, d1, d2};
    RecordingPainter p{8, 16};

    void SetUp() override {
        t1.Attach(d1, 100, 700, 50, 250);
        t2.Attach(d2, 100, 700, 300, 500);
    }
    LabelObj& Add(const wchar_t* text, int32_t flags, double x = 0, double y = 0) {
        // AppendNew also makes the new entry current, so Current() below names the label just
        // added.
        list.AppendNew();
        LabelObj& l = list.Current();
        l.Text = text;
        l.Flags = flags;
        l.XPos = x;
        l.YPos = y;
        return l;
    }
};

}  // namespace

TEST_F(LabelFixture, LinesAreDrawnBelowEachOtherInsideTheMargins) {
    LabelObj& l = Add(L"one\r\nthree\r\nx", DiagramLabels::LabelShowText);
    labels.DrawLabelText(p, l, 10, 20, true);
    const auto texts = p.CallsOf(PaintCall::Text);
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ((PaintPoint{14, 21}), texts[0].points[0]);
    EXPECT_EQ((PaintPoint{14, 37}), texts[1].points[0]);
    EXPECT_EQ(L"three", texts[1].text);
    EXPECT_EQ((PaintPoint{14, 53}), texts[2].points[0]);
    // The longest line sets the width: "three" is 5 x 8 = 40. The "\r\n" pairs count as single
    // breaks and add no characters.
    EXPECT_EQ(40 + 8, l.Width);
    EXPECT_EQ(48 + 2, l.Height);
    EXPECT_EQ(0, p.GetFont().PointSize);  // the null font again
}

TEST_F(LabelFixture, ATrailingLineBreakAddsNoLineToMeasuringOrDrawing) {
    LabelObj& l = Add(L"ab\n", DiagramLabels::LabelShowText);
    // With the last argument false the label is only measured: its size is stored, but no paint
    // call is made.
    labels.DrawLabelText(p, l, 0, 0, false);
    EXPECT_EQ(16 + 2, l.Height);
    EXPECT_TRUE(p.Calls().empty());
    labels.DrawLabelText(p, l, 0, 0, true);
    EXPECT_EQ(1u, p.Calls().size());
    EXPECT_EQ(16 + 2, l.Height);
    // An empty line between two others keeps its row.
    LabelObj& gap = Add(L"a\n\nb", DiagramLabels::LabelShowText);
    labels.DrawLabelText(p, gap, 0, 0, false);
    EXPECT_EQ(48 + 2, gap.Height);
}

TEST_F(LabelFixture, CoordinateLinesUseTheApplicationsNumberMode) {
    // LabelShowText is missing, so the text "t" is left out and just the two coordinate lines are
    // expected.
    LabelObj& l = Add(L"t", DiagramLabels::LabelShowX | DiagramLabels::LabelShowY, 1234.5, -2);
    for (int numberMode : {0, 1}) {
        labels.NumberMode = numberMode;
        p.Clear();
        labels.DrawLabelText(p, l, 0, 0, true);
        const auto texts = p.CallsOf(PaintCall::Text);
        ASSERT_EQ(2u, texts.size());
        ZahlFormatObj notation(GetNumListFormat());
        ZTPStr x, y;
        // The application's mode 1 maps to format 1 and mode 0 to format 3. Using the same
        // formatter here keeps the test independent of the digits it produces.
        notation.FormatValue(x, 1234.5, numberMode ? 1 : 3, 0);
        notation.FormatValue(y, -2, numberMode ? 1 : 3, 0);
        EXPECT_EQ(L"X = " + std::wstring(x.c_str()), texts[0].text);
        EXPECT_EQ(L"Y = " + std::wstring(y.c_str()), texts[1].text);
    }
}

TEST_F(LabelFixture, BoxesFollowTheTransparencyAndFrameFlags) {
    // A plain box gets a pen in the background colour, so no border shows; LabelFrame makes it
    // black. Transparency without a frame draws no rectangle at all.
    struct Case { int32_t flags; int rectangles; BrushStyle brush; uint32_t pen; } cases[] = {
        {0, 1, BrushStyle::Solid, 0xABCDEF},
        {DiagramLabels::LabelFrame, 1, BrushStyle::Solid, 0x000000},
        {DiagramLabels::LabelTransparent | DiagramLabels::LabelFrame, 1, BrushStyle::Transparent, 0},
        {DiagramLabels::LabelTransparent, 0, BrushStyle::Transparent, 0},
    };
    labels.Background = 0xABCDEF;
    for (const auto& c : cases) {
        list.DeleteAll();
        Add(L"", c.flags, 5, 5);
        labels.MeasureLabels(p);
        EXPECT_EQ(8, list.Current().Width);   // the margins alone
        EXPECT_EQ(2, list.Current().Height);
        p.Clear();
        labels.DrawLabels(p);
        const auto rects = p.CallsOf(PaintCall::Rectangle);
        ASSERT_EQ(static_cast<std::size_t>(c.rectangles), rects.size()) << c.flags;
        if (rects.empty()) continue;
        EXPECT_EQ(c.brush, rects[0].brush.Style) << c.flags;
        EXPECT_EQ(c.pen, rects[0].pen.Colour) << c.flags;
        // The second point holds width and height, not a corner. Anchor (5, 5) is 100 + 5 x 60 =
        // 400 across and 250 - 5 x 20 = 150 down.
        EXPECT_EQ((std::vector<PaintPoint>{{400, 150}, {8, 2}}), rects[0].points);
    }
}

TEST_F(LabelFixture, TheSelectedLabelIsLightGreyWhileDragged) {
    LabelObj& l = Add(L"x", DiagramLabels::LabelShowText, 5, 5);
    labels.MeasureLabels(p);
    labels.SelectedLabel = &l;
    labels.DraggingLabel = true;
    labels.DrawLabels(p);
    EXPECT_EQ(0xC0C0C0u, p.CallsOf(PaintCall::Rectangle)[0].brush.Colour);
}

TEST_F(LabelFixture, TheArrowRunsFromTheAnchorToTheBoxBorderWithAHeadScaledToThePlot) {
    // Anchor (5, 5) is pixel (400, 150); the box lies 0.1 plot widths to the right.
    LabelObj& l = Add(L"abc", DiagramLabels::LabelShowText | DiagramLabels::LabelArrow, 5, 5);
    // Offsets are thousandths of the plot size: 100 of 600 columns is 60, and -45 of 200 rows is
    // -9. The box is 18 tall, so from row 141 its centre falls on row 150 and the arrow runs
    // level.
    l.XOffs = 100;
    l.YOffs = -45;  // 9 rows up: the box centre lies on the anchor's row
    labels.MeasureLabels(p);
    EXPECT_EQ((PaintPoint{460, 141}), labels.GetLabelPosition(l, true));
    p.Clear();
    labels.DrawLabels(p);
    const auto lines = p.CallsOf(PaintCall::Line);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ((std::vector<PaintPoint>{{400, 150}, {460, 150}}), lines[0].points);
    const auto heads = p.CallsOf(PaintCall::Polygon);
    ASSERT_EQ(1u, heads.size());
    // 600 columns wide: 10 long, 4 to each side.
    EXPECT_EQ((std::vector<PaintPoint>{{400, 150}, {410, 154}, {410, 146}, {400, 150}}),
              heads[0].points);
    EXPECT_EQ((BrushRec{0, BrushStyle::Solid}), heads[0].brush);
    // The solid brush is needed for the head alone and must not leak into later drawing.
    EXPECT_EQ(BrushStyle::Transparent, p.GetBrush().Style);
}

TEST_F(LabelFixture, HitTestIncludesTheEdgesAndSkipsLabelsOfASwitchedOffDiagram) {
    Add(L"second", DiagramLabels::LabelShowText | DiagramLabels::LabelDiagram2, 5, 5);
    Add(L"ab", DiagramLabels::LabelShowText, 5, 5);  // box 400..424 x 150..168
    labels.MeasureLabels(p);
    EXPECT_EQ(56, list[0].Width);  // measured although its diagram is off
    // Hits are numbered from 1 in list order, and 0 means none. The box of "ab" is 2 x 8 + 8 = 24
    // wide and 18 tall, with column 424 and row 168 still inside.
    EXPECT_EQ(2, labels.HitTestLabel(400, 150));
    EXPECT_EQ(2, labels.HitTestLabel(424, 168));
    EXPECT_EQ(0, labels.HitTestLabel(425, 160));
    EXPECT_EQ(0, labels.HitTestLabel(410, 405));  // the second diagram's label is off
    p.Clear();
    labels.DrawLabels(p);
    ASSERT_EQ(1u, p.CallsOf(PaintCall::Text).size());  // "ab" only
    EXPECT_EQ(L"ab", p.CallsOf(PaintCall::Text)[0].text);
    // No new measuring is needed after switching on, because the sizes were stored while the
    // diagram was off.
    labels.SecondDiagramOn = true;
    EXPECT_EQ(1, labels.HitTestLabel(410, 405));  // anchor (5, 5) of diagram 2: (400, 400)
}
