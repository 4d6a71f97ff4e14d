/*
 * Checks that a text is measured and drawn character by character, that its alignment moves the
 * anchor, and that a list of such texts grows on access. Measure comes before Draw here, because
 * the alignment shifts depend on the measured box.
 */
#include "diagram/RecordingPainter.h"
#include "diagram/TextAlignObj.h"

#include <gtest/gtest.h>

TEST(TextAlignObj, MeasuresCharacterByCharacter) {
    RecordingPainter p(7, 15);
    TextAlignObj t;
    t.Text = L"abcd";
    EXPECT_EQ((PaintSize{28, 15}), t.Measure(p));
    EXPECT_EQ((std::vector<int16_t>{7, 7, 7, 7}), t.CharWidths);
    t.Text = L"";
    t.Height = 99;
    EXPECT_EQ((PaintSize{0, 99}), t.Measure(p));  // an empty text keeps its height
}

// "abc" measures 24 by 16, so centring subtracts 12 across and 8 down. Vertical text turns the box
// to 16 by 24 and starts at its lower end: for codes 2 and 3 the box begins at (84, 288), and the
// first character goes to 288 + 24 = 312.
TEST(TextAlignObj, DrawMovesTheAnchorByAlignment) {
    struct Case {
        int h, v;
        bool vertical;
        PaintPoint first;   // where the first character goes for anchor (100, 300)
        PaintPoint origin;  // top-left corner of the box
    } cases[] = {
        {1, 4, false, {100, 300}, {100, 300}},
        {2, 4, false, {100 - 24, 300}, {76, 300}},
        {3, 3, false, {100 - 12, 300 - 8}, {88, 292}},
        {3, 5, false, {88, 300 - 16}, {88, 284}},
        {7, 9, false, {100, 300}, {100, 300}},          // unknown codes act as left, top
        {1, 4, true, {100, 300 + 24}, {100, 300}},      // reads upwards from its lower end
        {2, 3, true, {100 - 16, 300 + 12}, {84, 288}},
        {3, 5, true, {100 - 8, 300}, {92, 276}},
    };
    for (const Case& c : cases) {
        RecordingPainter p(8, 16);
        TextAlignObj t(c.h, c.v, c.vertical);
        t.Text = L"abc";
        t.Measure(p);
        t.Draw(p, 100, 300);
        ASSERT_EQ(3u, p.Calls().size());
        EXPECT_EQ(c.first, p.Calls()[0].points[0]) << c.h << c.v << c.vertical;
        EXPECT_EQ(c.origin, t.GetAlignedOrigin(100, 300)) << c.h << c.v << c.vertical;
        // The third character lies two widths, 16 pixels, past the first: to the right normally,
        // upwards when vertical.
        const PaintCall& last = p.Calls()[2];
        if (c.vertical) {
            EXPECT_EQ(PaintCall::RotatedText, last.kind);
            EXPECT_EQ(90.0, last.angle);
            EXPECT_EQ((PaintPoint{c.first.x, c.first.y - 16}), last.points[0]);
        } else {
            EXPECT_EQ(PaintCall::Text, last.kind);
            EXPECT_EQ((PaintPoint{c.first.x + 16, c.first.y}), last.points[0]);
        }
        EXPECT_EQ(L"c", last.text);
    }
}

TEST(TextAlignObj, EmptyTextDrawsNothing) {
    RecordingPainter p;
    TextAlignObj t;
    t.Draw(p, 0, 0);
    EXPECT_TRUE(p.Calls().empty());
}

// At(2) on an empty list creates elements 0 to 2 and makes 2 the current index. Asking for an
// existing element adds nothing.
TEST(TextAlignArr, AtAppendsDefaultElementsUpToTheIndex) {
    TextAlignArr list;
    list.At(2).Text = L"two";
    EXPECT_EQ(3, list.Count());
    EXPECT_EQ(2, list.Index());
    EXPECT_EQ(TextAlignObj::AlignLeft, list.At(0).HAlign);
    EXPECT_EQ(TextAlignObj::AlignTop, list.At(0).VAlign);
    EXPECT_EQ(std::wstring(L"two"), std::wstring(list.At(2).Text.c_str()));
    EXPECT_EQ(3, list.Count());
}
