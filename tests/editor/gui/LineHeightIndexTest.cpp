#include "editor/gui/LineHeightIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// An index built line by line from the heights it should hold, for comparison.
LineHeightIndex Built(const std::vector<int>& units)
{
    LineHeightIndex index;
    index.Reset(static_cast<int>(units.size()));
    for (std::size_t i = 0; i < units.size(); ++i) index.Set(static_cast<int>(i) + 1, units[i], false);
    return index;
}

void ExpectSame(const LineHeightIndex& expected, const LineHeightIndex& actual, const char* what)
{
    ASSERT_EQ(expected.Count(), actual.Count()) << what;
    for (int line = 0; line <= expected.Count() + 2; ++line) {
        EXPECT_EQ(expected.Units(line), actual.Units(line)) << what << " line " << line;
        EXPECT_EQ(expected.Prefix(line), actual.Prefix(line)) << what << " line " << line;
    }
}

// Lines added or removed anywhere leave the sums as an index built afresh has them, the page
// breaks staying with their lines.
TEST(LineHeightIndex, InsertingAndRemovingLinesKeepsTheSums)
{
    struct Case {
        const char* what;
        int count;
        bool insert;
        int at;  // insert: behind this line; remove: from this line on
        int lines;
    };
    const Case cases[] = {
        {"append to one", 1, true, 1, 1},      {"append many", 37, true, 37, 300},
        {"at the start", 37, true, 0, 5},      {"in the middle", 64, true, 31, 33},
        {"past the end", 5, true, 9, 2},       {"remove the first", 40, false, 1, 1},
        {"remove inside", 40, false, 13, 17},  {"remove the tail", 64, false, 33, 32},
        {"remove too many", 10, false, 8, 50}, {"remove all", 9, false, 1, 9},
    };
    for (const Case& c : cases) {
        std::vector<int> units;
        for (int i = 0; i < c.count; ++i) units.push_back(2 + (i * 7) % 5);
        LineHeightIndex index = Built(units);
        index.Set(3, index.Units(3), true);
        std::vector<char> breaks(units.size(), 0);
        if (breaks.size() >= 3) breaks[2] = 1;
        if (c.insert) {
            const int behind = std::min(c.at, c.count);
            units.insert(units.begin() + behind, c.lines, 2);
            breaks.insert(breaks.begin() + behind, c.lines, 0);
            index.Insert(c.at, c.lines);
        } else {
            const int last = std::min(c.at - 1 + c.lines, c.count);
            units.erase(units.begin() + c.at - 1, units.begin() + last);
            breaks.erase(breaks.begin() + c.at - 1, breaks.begin() + last);
            index.Remove(c.at, c.lines);
        }
        ExpectSame(Built(units), index, c.what);
        for (std::size_t i = 0; i < breaks.size(); ++i)
            EXPECT_EQ(breaks[i] != 0, index.IsPageBreak(static_cast<int>(i) + 1)) << c.what << " line " << i + 1;
        // The index goes on working: a height set afterwards moves every sum behind it.
        if (index.Count() > 0) {
            index.Set(1, 9, false);
            units[0] = 9;
            ExpectSame(Built(units), index, c.what);
        }
    }
}

} // namespace
