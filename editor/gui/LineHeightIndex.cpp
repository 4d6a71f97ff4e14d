#include "editor/gui/LineHeightIndex.h"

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
