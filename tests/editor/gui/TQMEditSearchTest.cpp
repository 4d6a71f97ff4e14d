/*
 * Checks that a caret position's text adds one to the line but not to the column, and that a null
 * separator gives a comma: 0, 3 becomes "1,3".
 */
#include "editor/gui/TQMEditSearch.h"

#include <gtest/gtest.h>

TEST(TQMEditSearch, CaretPositionTextCountsLinesFromOneAndColumnsFromZero) {
    const struct {
        int line;
        unsigned column;
        const wchar_t* separator;
        const char* expected;
    } cases[] = {
        {0, 0, L",", "1,0"},
        {2, 17, L",", "3,17"},
        {41, 5, L";", "42;5"},  // the user's list separator
        {0, 3, nullptr, "1,3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TQMEditSearch::CaretPositionText(c.line, c.column, c.separator));
}
