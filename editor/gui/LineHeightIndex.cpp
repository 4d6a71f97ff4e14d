#include "editor/gui/LineHeightIndex.h"

#include <algorithm>

void LineHeightIndex::Reset(int count, int units)
{
    if (count < 0) count = 0;
    units_.assign(count + 1, units);
    units_[0] = 0;
    breaks_.assign(count + 1, 0);
    tree_.assign(count + 1, 0);
    // Linear build: each node passes its sum on to its parent.
    for (int i = 1; i <= count; ++i) {
        tree_[i] += units;
        const int parent = i + (i & -i);
        if (parent <= count) tree_[parent] += tree_[i];
    }
}

void LineHeightIndex::Set(int line, int units, bool pageBreak)
{
    if (line < 1 || line > Count()) return;
    breaks_[line] = pageBreak;
    const int delta = units - units_[line];
    if (delta == 0) return;
    units_[line] = units;
    for (int i = line; i <= Count(); i += i & -i) tree_[i] += delta;
}

long long LineHeightIndex::Prefix(int line) const
{
    if (line <= 0) return 0;
    long long sum = 0;
    const int inText = line < Count() ? line : Count();
    for (int i = inText; i > 0; i -= i & -i) sum += tree_[i];
    return sum + 2LL * (line - inText);
}

void LineHeightIndex::Insert(int line, int count, int units)
{
    line = std::clamp(line, 0, Count());
    if (count <= 0) return;
    units_.insert(units_.begin() + line + 1, count, units);
    breaks_.insert(breaks_.begin() + line + 1, count, 0);
    tree_.resize(units_.size());
    RebuildFrom(line + 1);
}

void LineHeightIndex::Remove(int first, int count)
{
    first = std::max(first, 1);
    count = std::min(count, Count() - first + 1);
    if (count <= 0) return;
    units_.erase(units_.begin() + first, units_.begin() + first + count);
    breaks_.erase(breaks_.begin() + first, breaks_.begin() + first + count);
    tree_.resize(units_.size());
    RebuildFrom(first);
}

void LineHeightIndex::RebuildFrom(int first)
{
    // A node covers its own line and the ranges of the nodes i - 1, i - 2, i - 4, ... below
    // its lowest bit; those lie before it and are summed already.
    for (int i = first; i <= Count(); ++i) {
        long long sum = units_[i];
        for (int step = 1; step < (i & -i); step <<= 1) sum += tree_[i - step];
        tree_[i] = sum;
    }
}
