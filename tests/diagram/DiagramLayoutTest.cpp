/*
 * Checks how a diagram divides its outer rectangle into plot area, axis strips and text rows, and
 * where the frame, title and axis texts are then drawn. Setup measures the labels with the
 * painter's fonts and fixes the layout, so units, titles and axis options must be set before Lay.
 * DrawFrame then paints from that layout, and the tests search the recorded calls for expected
 * positions, fonts and colours.
 */
#include "DiagramTestSupport.h"
#include "diagram/DiagObj.h"
#include "diagram/RecordingPainter.h"

#include <gtest/gtest.h>

namespace {

// A diagram laid out in 0..1000 x 0..800 with the recording painter's 8 x 16 characters.
struct LayoutFixture : ::testing::Test {
    TestPlot t{0, 10, false, 0, 10, false};
    DiagObj d;
    RecordingPainter p{8, 16};
    OuterRectRec rect{0, 1000, 0, 800};

    bool Lay(int32_t mode = 0) {
        // Setup reads `rect` as the outer rectangle and overwrites it with the plot area. A second
        // Lay in the same test would start from the shrunken area, so each test calls it once.
        return d.Setup(rect, t.plot.XAxis, t.plot.YAxis, FontRec(L"Arial", 10, 0, 0x0000FF),
                       FontRec(L"Times", 20, 1, 0x00FF00), FontRec(L"Arial", 12, 2, 0xFF0000),
                       0xEEEEEE, DefaultNumListFormat, mode, 3, p);
    }
    SkalRec& X() { return t.plot.XAxis.Skal[0]; }
    SkalRec& Yi(int i) { return t.plot.YAxis.Skal[i]; }
    // Vertical axis texts are recorded one character at a time. Numbered texts such as "[1] A"
    // start with a bracket, so collecting the brackets gives one call per axis, at the text's
    // start; an unnumbered text would be missed.
    std::vector<PaintCall> RotatedFirstChars() const {
        std::vector<PaintCall> firsts;
        for (const PaintCall& c : p.CallsOf(PaintCall::RotatedText))
            if (c.text == L"[") firsts.push_back(c);
        return firsts;
    }
};

}  // namespace

TEST_F(LayoutFixture, ThePlotAreaLeavesRoomForTheLabelsAndTheRightMargin) {
    ASSERT_TRUE(Lay());
    // "10.0" is the widest x label; y labels are padded with a blank.
    ZTPStr widest;
    // The width is taken from the diagram's own formatter, because the padding makes the y label
    // longer than the 4 characters of "10.0".
    d.FormatTickValue(10, widest, true, 7, false);
    const int yLabel = 8 * static_cast<int>(widest.Length()) + 100;
    EXPECT_EQ(32, X().LabelWidth);
    EXPECT_EQ(16 * 3 / 2 + 100, X().LabelHeight);
    EXPECT_EQ(yLabel, Yi(0).LabelWidth);
    EXPECT_EQ(16, Yi(0).LabelHeight);
    EXPECT_EQ(yLabel * 12 / 10, d.Left);
    EXPECT_EQ(1000 - (19 + 5), d.Right);      // 0.6 x 32 + 5 before the right edge
    EXPECT_EQ(0, d.Top);
    // Fractions are cut: 1.2 x 124 = 148.8 takes 148 rows, just as 0.6 x 32 = 19.2 takes 19
    // columns above.
    EXPECT_EQ(800 - 148, d.Bottom);            // 1.2 x 124
    EXPECT_EQ(d.Left, rect.Left);
    EXPECT_EQ(d.Bottom, rect.Bottom);
    EXPECT_EQ(1000, d.OuterRect.Right);
    EXPECT_EQ(4, t.plot.XAxis.Current);
    EXPECT_EQ(4, t.plot.YAxis.Current);
    EXPECT_EQ(d.Left, d.AxisWidths[0]);
    EXPECT_EQ(0, d.AxisWidths[1]);
    // Measuring draws nothing and leaves the painter as it was.
    EXPECT_TRUE(p.Calls().empty());
    EXPECT_EQ(0, p.GetFont().PointSize);
    EXPECT_EQ(0u, p.GetTextForeground());
}

TEST_F(LayoutFixture, TitleAndXAxisTextTakeTheirRows) {
    d.TitleText = L"Title";
    SetFixedText(X().Unit, L"s");
    ASSERT_TRUE(Lay());
    EXPECT_EQ(24, d.Top);                     // 1.5 x 16
    EXPECT_EQ(800 - 148 - 19, d.Bottom);      // and 1.2 x 16 for the unit
    p.Clear();
    ASSERT_TRUE(d.DrawFrame(p, true));
    const int centre = d.Left + (d.Right - d.Left) / 2;
    bool title = false, unit = false;
    // Text is drawn character by character, so only the first character is matched. "Title" is 5 x
    // 8 = 40 wide and starts 20 left of the centre. The two flags catch a text that was never
    // drawn at its place.
    for (const PaintCall& c : p.CallsOf(PaintCall::Text)) {
        if (c.text == L"T" && c.points[0] == PaintPoint{centre - 20, 24 - 4 - 16}) {
            title = true;
            EXPECT_EQ(0x00FF00u, c.textColour);
            EXPECT_TRUE(c.font.Bold);
            EXPECT_EQ(260, c.font.PointSize);  // 20 x FontScale 13
        }
        if (c.text == L"s" && c.points[0] == PaintPoint{centre - 4, d.Bottom + 17 + 124 - 16}) {
            unit = true;
            EXPECT_EQ(0xFF0000u, c.textColour);
            EXPECT_TRUE(c.font.Italic);
        }
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(unit);
}

TEST_F(LayoutFixture, YAxesStackOutwardsOnBothSidesWithNumberedTexts) {
    SetFixedText(Yi(0).Unit, L"V");
    SetFixedText(Yi(1).Unit, L"A");
    SetFixedText(Yi(2).Unit, L"W");
    Yi(1).Options |= SkalRec::Shown;
    Yi(2).Options |= SkalRec::Shown | SkalRec::RightSide;
    ASSERT_TRUE(Lay(DiagObj::PlotFrame));
    const int w0 = d.AxisWidths[0];
    const int w1 = d.AxisWidths[1];
    const int w2 = d.AxisWidths[2];
    EXPECT_EQ(Yi(0).LabelWidth * 12 / 10 + 19, w0);  // labels and the vertical axis text
    EXPECT_EQ(w0, w1);
    EXPECT_EQ(w0, w2);
    // Scales 0 and 1 share the left side, with 0 next to the plot and 1 outside it, so the left
    // margin is the sum of both strips. Scale 2 alone sets the right margin.
    EXPECT_EQ(w0 + w1, d.Left);
    EXPECT_EQ(1000 - w2, d.Right);  // no right margin with a right axis
    EXPECT_EQ(std::wstring(L"[1] A"), std::wstring(d.YTexts.At(1).Text.c_str()));
    EXPECT_EQ(std::wstring(L"[0] V"), std::wstring(d.YTexts.At(0).Text.c_str()));

    p.Clear();
    ASSERT_TRUE(d.DrawFrame(p, true));
    // The plot background first, then back to the previous brush.
    ASSERT_EQ(PaintCall::Rectangle, p.Calls()[0].kind);
    EXPECT_EQ((BrushRec{0xEEEEEE, BrushStyle::Solid}), p.Calls()[0].brush);
    EXPECT_EQ(BrushStyle::Transparent, p.GetBrush().Style);
    // Axis lines of the second left axis and of the right axis.
    int leftLine = 0, rightLine = 0, frame = 0;
    for (const PaintCall& c : p.CallsOf(PaintCall::Line)) {
        const bool vertical = c.points[0].x == c.points[1].x;
        if (vertical && c.points[0].x == d.Left - w0 && c.points[0].y == d.Top) ++leftLine;
        // The frame edge and the axis line share the column at Right, and the pen width tells them
        // apart. A frame line must also have both ends on corners of the plot area.
        if (vertical && c.points[0].x == d.Right && c.pen.Width == 0 && c.points[0].y == d.Top) ++rightLine;
        const bool corner = (c.points[0].x == d.Left || c.points[0].x == d.Right) &&
                            (c.points[0].y == d.Top || c.points[0].y == d.Bottom) &&
                            (c.points[1].x == d.Left || c.points[1].x == d.Right) &&
                            (c.points[1].y == d.Top || c.points[1].y == d.Bottom);
        if (c.pen.Width == d.FrameWidth && corner) ++frame;
    }
    EXPECT_EQ(1, leftLine);
    EXPECT_EQ(1, rightLine);
    EXPECT_EQ(4, frame);
    // Axis texts: left ones from the outer edge inwards, the right one at the outer edge.
    const auto firsts = RotatedFirstChars();
    ASSERT_EQ(3u, firsts.size());
    const int h = 16 / 5;
    // The gap h is 16 / 5 = 3. Scale 0 lies one strip further in, hence the added w1, while scale
    // 1 starts at the outer edge. On the right the 16 px character width across the strip is
    // subtracted as well.
    EXPECT_EQ(h + w1, firsts[0].points[0].x);
    EXPECT_EQ(h, firsts[1].points[0].x);
    EXPECT_EQ(d.Right + w2 - h - 16, firsts[2].points[0].x);
    // Right-axis tick labels begin with a blank right after Right + TextGap.
    bool blankFirst = false;
    for (const PaintCall& c : p.CallsOf(PaintCall::Text))
        if (c.points[0].x == d.Right + d.TextGap && c.text == L" ") blankFirst = true;
    EXPECT_TRUE(blankFirst);
    EXPECT_EQ(PenStyle::None, p.GetPen().Style);
    EXPECT_EQ(0, p.GetFont().PointSize);
}

TEST_F(LayoutFixture, TheFifthLeftAxisHasItsTextAtTheOuterEdge) {
    for (int i = 0; i < 5; ++i) {
        Yi(i).Options |= SkalRec::Shown;
        SetFixedText(Yi(i).Unit, L"u");
    }
    ASSERT_TRUE(Lay());
    // All five strips lie on the left here, so together they must fill exactly the space up to the
    // plot.
    long long sum = 0;
    for (int w : d.AxisWidths) sum += w;
    EXPECT_EQ(sum, d.Left);
    ASSERT_TRUE(d.DrawFrame(p, true));
    const auto firsts = RotatedFirstChars();
    ASSERT_EQ(5u, firsts.size());
    // Texts come in scale order, and scale 4 is the outermost, so just the small gap separates it
    // from the edge.
    EXPECT_EQ(16 / 5, firsts[4].points[0].x);
    EXPECT_EQ(std::wstring(L"[4] u"), std::wstring(d.YTexts.At(4).Text.c_str()));
}
