#include "editor/LabelBrackets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each column of a line and the column a selection end there takes: off the hidden brackets,
// to the outside of the label; comments hold no labels; a label left open has no ']'.
TEST(LabelBrackets, SelectionEndsLeaveNoBracketWithoutItsName) {
    struct Case {
        std::wstring text;
        std::vector<int> columns;  // for columns 0 to the text's length
    } cases[] = {
        {L"[F] = [m]", {0, 0, 3, 3, 4, 5, 6, 6, 9, 9}},
        {L"[v_0]*2", {0, 0, 2, 3, 5, 5, 6, 7}},
        {L"[]+1", {0, 0, 2, 3, 4}},
        {L"a \"[x]\" [y", {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 10}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.text.size() + 1, c.columns.size());
        for (int column = 0; column <= static_cast<int>(c.text.size()); ++column)
            EXPECT_EQ(c.columns[column],
                      LabelBrackets::SelectionColumn(c.text.c_str(), static_cast<unsigned>(c.text.size()), column))
                << std::string(c.text.begin(), c.text.end()) << " column " << column;
    }
}

}  // namespace
