#pragma once
// The heights of an editor's lines in half-line units, with their running sums kept in a
// Fenwick tree: a line top or the text height costs O(log n), and a line whose height changes
// updates the sums in O(log n) instead of adding all lines again. Lines count from 1.

#include <vector>

class LineHeightIndex {
public:
    // Back to count lines, all of height units (2 for one plain row) and no page breaks.
    void Reset(int count, int units = 2);
    int Count() const { return static_cast<int>(units_.size()) - 1; }
    void Set(int line, int units, bool pageBreak);
    // count lines of height units, no page breaks, inserted behind line (0: at the start).
    // Costs the lines behind them, not the whole text: lines added at the end cost O(log n).
    void Insert(int line, int count, int units = 2);
    // Removes count lines from first on.
    void Remove(int first, int count);
    int Units(int line) const { return line >= 1 && line <= Count() ? units_[line] : 2; }
    bool IsPageBreak(int line) const { return line >= 1 && line <= Count() && breaks_[line]; }
    // Units of the lines 1 to line (lines beyond the text count 2 each).
    long long Prefix(int line) const;
    long long Total() const { return Prefix(Count()); }

private:
    // Sums the tree again for the lines from first on; those before it are still right.
    void RebuildFrom(int first);

    std::vector<int> units_{0};
    std::vector<char> breaks_{0};
    std::vector<long long> tree_{0};
};
