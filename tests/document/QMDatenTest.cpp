/*
 * Checks the state a freshly built QMDaten has and the state Clear() brings back. The first test
 * reads the defaults right after construction; the second moves lists, flags, histories, selection
 * and page settings away from them, clears, and reads again, so that a setting Clear() skips shows
 * up as a leftover value.
 */
#include "document/QMDaten.h"

#include <gtest/gtest.h>

TEST(QMDaten, NewDocument) {
    QMDaten data(ZahlFormatObj::NumListFormat(L";", L",", 0));
    EXPECT_EQ(1, data.Functions->Count());
    EXPECT_EQ(0, data.Functions->Index());
    EXPECT_EQ(0, data.Diagrams->Count());
    EXPECT_EQ(0, data.Pictures->Count());
    EXPECT_EQ(0, data.EquationsWindows->Count());
    EXPECT_EQ(0x12u, data.EditorFlags);
    EXPECT_STREQ(L"Times New Roman", data.EditorFont.FaceName);
    EXPECT_EQ(12, data.EditorFont.Size);
    ASSERT_EQ(1, data.SolveTemplates.Count());
    EXPECT_EQ(25, data.SolveTemplates.Current().Append);
    EXPECT_EQ(0, data.SolveTemplates.Current().Mode);
    EXPECT_EQ(100, data.Zoom);
    EXPECT_EQ(1, data.SelStart);
    EXPECT_EQ(0, data.SelEnd);
    EXPECT_EQ(10, data.Approximation.NumPts);
    // The number format handed to the constructor has to reach the list of diagrams as well.
    EXPECT_STREQ(L";", data.Diagrams->ListSeparator);
    EXPECT_STREQ(L",", data.Diagrams->DecimalSeparator);
    EXPECT_EQ(0, data.Diagrams->LeadingZero);
}

TEST(QMDaten, ClearKeepsPicturesEquationsAndTheBracketAndHiddenBits) {
    QMDaten data(DefaultNumListFormat);
    data.Pictures->AppendNew();
    data.EquationsWindows->AppendNew();
    data.Diagrams->AppendNew();
    // A new document already holds one function and one solve template, so there are two of each
    // after these appends; the count of 1 further down shows that the extra ones went.
    data.Functions->AppendNew();
    data.SolveTemplates.AppendNew();
    data.EditorFlags = QMDaten::Brackets | QMDaten::HideDiags;
    data.EditorFont = FontRec(L"Courier", 20, 1);
    data.ResultHistory.Items[0] = L"x";
    data.ResultHistory.Count = 1;
    data.KeeptogetherHistory.Count = 9;
    data.ScrollLine = 12;
    data.SelStart = 5;
    data.SelEnd = 9;
    data.Approximation.XStr[2] = L"7";
    data.Approximation.CurGraph = true;
    data.Zoom = 150;
    data.PageLandscape = 1;

    data.Clear();
    EXPECT_EQ(1, data.Pictures->Count());
    EXPECT_EQ(1, data.EquationsWindows->Count());
    EXPECT_EQ(0, data.Diagrams->Count());
    EXPECT_EQ(1, data.Functions->Count());
    EXPECT_EQ(1, data.SolveTemplates.Count());
    // The default 0x12 is back, and 0x0C stays from the flags set above: 0x12 | 0x0C = 0x1E.
    EXPECT_EQ(0x1Eu, data.EditorFlags);
    EXPECT_STREQ(L"Times New Roman", data.EditorFont.FaceName);
    EXPECT_EQ(0, data.EditorFont.Style);
    EXPECT_EQ(0, data.ResultHistory.Count);
    EXPECT_STREQ(L"x", data.ResultHistory.Items[0]);  // clearing leaves the texts
    EXPECT_EQ(0, data.KeeptogetherHistory.Count);
    EXPECT_EQ(0, data.ScrollLine);
    EXPECT_EQ(1, data.SelStart);
    EXPECT_EQ(0, data.SelEnd);
    EXPECT_TRUE(data.Approximation.XStr[2].IsEmpty());
    EXPECT_FALSE(data.Approximation.CurGraph);
    EXPECT_EQ(100, data.Zoom);
    EXPECT_EQ(0, data.PageLandscape);
}
