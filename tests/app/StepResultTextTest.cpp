#include "app/StepResultText.h"

#include <gtest/gtest.h>

TEST(StepResultText, UntakenLinesStayInPlaceAndAddedResultsFollowTheLastTakenLine) {
    const struct {
        std::vector<std::wstring> lines;
        std::vector<bool> taken;
        std::vector<std::wstring> results;
        std::wstring expected;
    } cases[] = {
        {{L"[a] = 1", L"[b] = 2"}, {true, true}, {L"A", L"B"}, L"A\r\nB\r\n"},
        {{L"\"note\"", L"[a] = 1", L"", L"[b] = 2", L"\"end\""},
         {false, true, false, true, false},
         {L"A", L"B"},
         L"\"note\"\r\nA\r\n\r\nB\r\n\"end\"\r\n"},
        // Added equations come right after the last taken line, before a trailing comment.
        {{L"[a] = 1", L"\"c\"", L"[b] = 2", L"\"d\""}, {true, false, true, false}, {L"A", L"B", L"C"},
         L"A\r\n\"c\"\r\nB\r\nC\r\n\"d\"\r\n"},
        // Fewer results than taken lines: the lines left over go.
        {{L"[a] = 1", L"\"c\"", L"[b] = 2"}, {true, false, true}, {L"A"}, L"A\r\n\"c\"\r\n"},
        // A line without a flag is not taken.
        {{L"[a] = 1", L""}, {true}, {L"A"}, L"A\r\n\r\n"},
        {{L"\"only\""}, {false}, {}, L"\"only\"\r\n"},
        {{}, {}, {L"A"}, L"A\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, StepResultText(c.lines, c.taken, c.results));
}

TEST(StepResultText, SplitLinesAtLineEnds) {
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"", L"b"}), SplitLines(L"a\r\n\r\nb"));
    EXPECT_EQ((std::vector<std::wstring>{L"a"}), SplitLines(L"a\r\n"));
    EXPECT_TRUE(SplitLines(L"").empty());
}
