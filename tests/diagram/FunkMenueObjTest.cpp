#include "diagram/DrawSymbol.h"
#include "diagram/FunkMenueObj.h"
#include "diagram/QMDiagObj.h"
#include "diagram/RecordingPainter.h"

#include <gtest/gtest.h>

namespace {

// Characters 8 x 16, so the line height is 16; g (GraphMargin) is 7 at scale 0.1: an item is
// its name's width + 56 wide.
struct SelectorFixture : ::testing::Test {
    QMDiagObj diagram;
    FunkMenueObj menu;
    RecordingPainter p{8, 16};
    void SetUp() override { diagram.SetScale(0.1); }
    void Add(int number, const wchar_t* name, bool sideBySide, int symbol = 0) {
        menu.AddItem(number, name, 0x0000FF, 0, symbol, sideBySide, p);
    }
};

}  // namespace

TEST_F(SelectorFixture, AnEmptySelectorDrawsNothing) {
    menu.BeginLayout(1000, true, &diagram, p);
    menu.Draw(0, 0xFFFFFF, false, p);
    EXPECT_TRUE(p.Calls().empty());
    EXPECT_EQ(FunkMenueObj::HitNothing, menu.HitTest(0, 0));
}

TEST_F(SelectorFixture, ItemsSideBySideWrapAtTheRightLimit) {
    menu.BeginLayout(300, false, &diagram, p);
    EXPECT_EQ(8, menu.BlankWidth);
    Add(1, L"f1", true);   // 16 + 56 = 72 wide, then a blank
    Add(2, L"f2", true);   // 80 .. 152
    Add(3, L"f3", true);   // 160 .. 232
    Add(4, L"f4", true);   // 72 + 8 + 240 > 300: a new row at 17
    ASSERT_EQ(4u, menu.Items.size());
    EXPECT_EQ(80, menu.Items[1].Left);
    EXPECT_EQ(160, menu.Items[2].Left);
    EXPECT_EQ(0, menu.Items[3].Left);
    EXPECT_EQ(17, menu.Items[3].Top);
    EXPECT_EQ(17 + 17, menu.Items[3].Bottom);
    // The box reaches g + ThinWidth = 8 beyond the last blank and the last row.
    EXPECT_EQ(240 + 8, menu.Right);
    EXPECT_EQ(34 + 8, menu.Bottom);
}

TEST_F(SelectorFixture, OneItemPerRowStartsEachAfterTheFirstOnANewRow) {
    menu.BeginLayout(10, false, &diagram, p);
    Add(1, L"f1", false);
    Add(2, L"x_2", false);  // with an index: 1.5 line heights tall
    Add(3, L"f3", false);
    EXPECT_EQ(0, menu.Items[0].Top);
    EXPECT_EQ(17, menu.Items[1].Top);
    EXPECT_EQ(17 + 24, menu.Items[1].Bottom);
    // The next row begins at this item's bottom less a blank's 1.1 heights, plus 1.1 lines.
    EXPECT_EQ(17 + 24 - 17 + 17, menu.Items[2].Top);
    for (const MenueItemObj& item : menu.Items) EXPECT_EQ(0, item.Left);
}

TEST_F(SelectorFixture, AnUnderscoreLowersTheRestOfTheWord) {
    menu.BeginLayout(1000, false, &diagram, p);
    Add(1, L"U_out v", true);
    const MenueItemObj& item = menu.Items[0];
    EXPECT_EQ(24, item.Bottom - item.Top);
    EXPECT_EQ((std::vector<int16_t>{0, 8, 8, 16, 24, 32, 40}), item.CharOffsets);
    p.Clear();
    item.Draw(true, 100, 200, 0x112233, 0xFFFFFF, p);
    const auto texts = p.CallsOf(PaintCall::Text);
    ASSERT_EQ(6u, texts.size());
    const int x = 100 + 56;
    const int lowered = 200 + 7;  // 0.3 x 24
    EXPECT_EQ((PaintPoint{x, 200}), texts[0].points[0]);          // U
    EXPECT_EQ((PaintPoint{x + 8, lowered}), texts[1].points[0]);  // o
    EXPECT_EQ((PaintPoint{x + 24, lowered}), texts[3].points[0]); // t
    EXPECT_EQ((PaintPoint{x + 32, 200}), texts[4].points[0]);     // the blank
    EXPECT_EQ((PaintPoint{x + 40, 200}), texts[5].points[0]);     // v
    for (const PaintCall& t : texts) {
        EXPECT_EQ(0x112233u, t.textColour);
        EXPECT_EQ(BackgroundMode::Transparent, t.backgroundMode);
    }
    EXPECT_EQ(BackgroundMode::Solid, p.GetBackgroundMode());
}

TEST_F(SelectorFixture, DrawingFillsTheAreaShowsTheGripAndGreysInactiveItems) {
    menu.BeginLayout(1000, true, &diagram, p);
    for (int i = 1; i <= 12; ++i) Add(i, L"f", true, i == 2 ? 1 : 0);
    menu.Left = 500;
    menu.Top = 40;
    menu.Right += 500;
    menu.Bottom += 40;
    menu.Draw(0, 0xEEEEEE, false, p);
    const auto rects = p.CallsOf(PaintCall::Rectangle);
    ASSERT_EQ(3u, rects.size());  // background, frame, grip
    EXPECT_EQ((BrushRec{0xEEEEEE, BrushStyle::Solid}), rects[0].brush);
    EXPECT_EQ(BrushStyle::Transparent, rects[1].brush.Style);
    EXPECT_EQ((std::vector<PaintPoint>{{menu.Right - 8, 40}, {8, 8}}), rects[2].points);
    // Symbols: the twelfth item shows shape 1 like its graph; item 2 only its line.
    const auto lines = p.CallsOf(PaintCall::Lines);
    EXPECT_EQ(3u * 11, lines.size());
    const MenueItemObj& twelfth = menu.Items[11];
    const PaintCall& last = lines.back();
    const int cx = 500 + twelfth.SymbolX;
    const int cy = 40 + twelfth.SymbolY;
    EXPECT_EQ((PaintPoint{cx - 7, cy + 7}), last.points[0]);  // square: (-1, 1) x g
    EXPECT_EQ(0xEEEEEEu, lines[0].pen.Colour);                 // cleared with the background

    p.Clear();
    menu.ShowCurrentItem(3, 0x0000AA, p);
    int active = 0, grey = 0;
    for (const PaintCall& t : p.CallsOf(PaintCall::Text))
        (t.textColour == 0x0000AA ? active : grey) += t.textColour == 0x808080 || t.textColour == 0x0000AA;
    EXPECT_EQ(1, active);
    EXPECT_EQ(11, grey);
    EXPECT_EQ(1u, p.CallsOf(PaintCall::Rectangle).size());  // the frame only

    RecordingPainter out;
    menu.Draw(0, 0xFFFFFF, true, out);
    EXPECT_EQ(2u, out.CallsOf(PaintCall::Rectangle).size());  // no grip on output
}

TEST_F(SelectorFixture, HitTestNamesTheItemOrTheSelector) {
    menu.BeginLayout(1000, false, &diagram, p);
    Add(5, L"f1", true);
    Add(9, L"g", false);
    menu.Left += 100;
    menu.Right += 100;
    menu.Top += 10;
    menu.Bottom += 10;
    EXPECT_EQ(5, menu.HitTest(100 + 10, 10 + 5));  // the sample area of the first item
    EXPECT_EQ(5, menu.HitTest(100 + 72, 10 + 17));  // borders included
    EXPECT_EQ(9, menu.HitTest(100 + 2, 10 + 20));
    EXPECT_EQ(FunkMenueObj::HitSelector, menu.HitTest(menu.Right, menu.Top));  // the grip
    EXPECT_EQ(FunkMenueObj::HitSelector, menu.HitTest(100 + 70, 10 + 30));    // beside item 2
    EXPECT_EQ(FunkMenueObj::HitNothing, menu.HitTest(99, 12));
}

TEST_F(SelectorFixture, CharacterOffsetsSaturateAtSixteenBits) {
    menu.BeginLayout(1000, false, &diagram, p);
    const std::wstring name(5000, L'w');
    Add(1, name.c_str(), false);
    const MenueItemObj& item = menu.Items[0];
    EXPECT_EQ(32760, item.CharOffsets[4095]);
    EXPECT_EQ(32767, item.CharOffsets[4096]);
    EXPECT_EQ(32767, item.CharOffsets[4999]);
    EXPECT_EQ(40000 + 56, item.Right);
}
