#include "editor/BruchArrObj.h"
#include "editor/TextPositions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void Fill(BruchArrObj& lines, const std::vector<std::wstring>& texts) {
    lines.DeleteAll();
    lines.AppendNew();  // the head line
    for (const std::wstring& t : texts) {
        lines.AppendNew();
        lines.Current().text = t.c_str();
    }
}

TEST(BruchType, NewRecordDefaults) {
    const BruchType line;
    EXPECT_EQ(line.extentAbove.Size(), 2u);
    EXPECT_EQ(line.extentBelow.Size(), 2u);
    EXPECT_EQ(line.levels.Size(), 0u);
    EXPECT_EQ(line.noLayout, 1);
    EXPECT_EQ(line.textLine, 0);
    EXPECT_EQ(line.changed, 0);
    EXPECT_EQ(line.errorColumn, 0);
    EXPECT_TRUE(line.text.IsEmpty());
}

TEST(BruchType, CopyTakesEveryFieldAndAValidLayoutOnly) {
    BruchType line;
    line.text = L"a\\b";
    line.levels.Set(3, -1);
    line.xPositions.Set(2, 40);
    line.displayText = L"x";
    line.width = 17;
    line.StampLayout(5);
    BruchType copy(line);
    EXPECT_EQ(copy.levels[3], -1);
    EXPECT_EQ(copy.xPositions[2], 40);
    EXPECT_EQ(copy.width, 17);
    EXPECT_TRUE(copy.IsLayoutCurrent(5));

    // The text has changed since StampLayout(5), so the assigned record must no longer take stamp
    // 5 for current.
    line.text.AppendChar(L'c');
    BruchType stale;
    stale = line;
    EXPECT_FALSE(stale.IsLayoutCurrent(5));
}

TEST(BruchArrObj, ClearedListHoldsHeadAndOneLine) {
    BruchArrObj lines;
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(TextLength(lines), 0);
}

TEST(BruchArrObj, ChangedMarks) {
    BruchArrObj lines;
    Fill(lines, {L"a", L"b", L"c"});
    lines[0].changed = 1;
    lines.SetChangedMarks(1, {true, false, true});  // bit 0 is the head; bit 3 lies beyond
    EXPECT_EQ(lines[0].changed, 1);                   // the head is never touched by the walk
    // Asking about a line also moves the cursor there, as Index() shows; code that still needs its
    // old place has to select it again.
    EXPECT_TRUE(lines.IsLineChanged(2));
    EXPECT_EQ(lines.Index(), 2);
    EXPECT_FALSE(lines.IsLineChanged(1));
    EXPECT_FALSE(lines.IsLineChanged(3));
    EXPECT_EQ(lines.Index(), 3);
    EXPECT_FALSE(lines.IsLineChanged(9));  // out of range: the cursor stays and answers
    EXPECT_EQ(lines.Index(), 3);
    lines.SetChangedMarks(0, {false, false, true, true});
    EXPECT_FALSE(lines.IsLineChanged(2));
}

TEST(TextPositions, LineEndsCountTwoAndCodesNothing) {
    BruchArrObj lines;
    Fill(lines, {L"ab", L"c"});
    EXPECT_EQ(TextLength(lines), 5);
    EXPECT_EQ(LineStart(lines, 0), 0);
    EXPECT_EQ(LineStart(lines, 1), 4);
    for (long long p : {0, 1, 2, 3}) EXPECT_EQ(LineOfPosition(lines, p), 0) << p;
    for (long long p : {4, 5, 99}) EXPECT_EQ(LineOfPosition(lines, p), 1) << p;

    // Format codes take no positions: of the first text only "ab" counts. With two for each line
    // end the lines start at 0, 4 and 6, so position 5 lies in the end of the empty line.
    Fill(lines, {L"\f1ab\fq\x18", L"", L"xyz"});
    EXPECT_EQ(TextLength(lines), 2 + 2 + 0 + 2 + 3);
    EXPECT_EQ(LineStart(lines, 2), 6);
    EXPECT_EQ(LineOfPosition(lines, 5), 1);
    EXPECT_EQ(LineOfPosition(lines, 6), 2);
}

TEST(TextPositions, PlacingPositionsInOneWalkAgreesWithTheSingleAnswers) {
    const std::vector<std::vector<std::wstring>> texts = {
        {}, {L""}, {L"ab", L"c"}, {L"\f1ab\fq\x18", L"", L"xyz"}, {L"", L"", L"a"}};
    BruchArrObj lines;
    for (const auto& text : texts) {
        Fill(lines, text);
        const long long length = TextLength(lines);
        SCOPED_TRACE(testing::Message() << text.size() << " lines, length " << length);
        for (long long a = 0; a <= length + 3; ++a) {
            // Both orders, so that a later place may lie on an earlier line.
            for (long long b : {a, length - a, length + 5}) {
                PositionPlace places[2];
                places[0].position = a;
                places[1].position = b;
                EXPECT_EQ(length, PlacePositions(lines, places, 2));
                for (const PositionPlace& p : places) {
                    EXPECT_EQ(LineOfPosition(lines, p.position), p.line) << p.position;
                    EXPECT_EQ(LineStart(lines, p.line), p.lineStart) << p.position;
                }
            }
        }
    }
    lines.DeleteAll();
    PositionPlace none;
    none.position = 3;
    EXPECT_EQ(0, PlacePositions(lines, &none, 1));
    EXPECT_EQ(0, none.line);
    EXPECT_EQ(0, none.lineStart);
}

TEST(TextPositions, SizeAllowanceOfTextLines) {
    struct Case {
        // The character after \fq is the size. Some literals are split behind it, as a following
        // "a" would be read as one more hex digit.
        std::wstring text;
        int base;
        // The expected values give one level for each begun half of the base: size 14 over 12
        // gives 1, and 255 over 6 gives 249 / 3 = 83. Sizes up to the base give 0, and so does a
        // base of 0.
        int allowance;
    } cases[] = {
        {L"\fq\x18" L"a", 12, 2}, {L"\fq\x12" L"a", 12, 1}, {L"\fq\x0E" L"a", 12, 1},
        {L"\fq\x0C" L"a", 12, 0}, {L"\fq\x18\fp\x12" L"a", 12, 2}, {L"\f1 plain", 12, 0},
        {L"\fq\x06", 12, 0},       {L"\fq\xFF", 6, 83},         {L"\fq\x18", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLineExtraLevels(FormatStrObj(c.text.c_str()), c.base), c.allowance)
            << c.base << " " << int(c.text[2]);
}

}  // namespace
