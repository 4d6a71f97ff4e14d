#include "editor/PageWalk.h"

#include <algorithm>

PageWalk::PageWalk(const PageLines& lines, const PageGeometry& page, int unit, int lastLine,
                   long long extentWidth)
    : lines_(lines),
      page_(page),
      unit_(std::max(unit, 1)),
      last_(std::max({lastLine, lines.Count(), 1})),
      extentWidth_(std::max(extentWidth, 0LL))
{
    page_.printableWidth = std::max(page_.printableWidth, 1);
    page_.printableHeight = std::max(page_.printableHeight, 1);
}

long long PageWalk::Column(long long counter) const
{
    return (std::max(counter, 1LL) - 1) / last_;
}

int PageWalk::FirstLine(long long counter) const
{
    counter = std::max(counter, 1LL);
    return static_cast<int>(counter - Column(counter) * last_);
}

long long PageWalk::ColumnBefore(long long nextCounter) const
{
    // Every page ends with the counter at least two lines into its column (or at the next
    // column's first line), so two steps back always land in the page's column.
    return std::max(nextCounter - 2, 0LL) / last_;
}

int PageWalk::LastLine(int nextStart) const
{
    return nextStart < 1 || nextStart - 1 == 0 ? last_ : nextStart - 1;
}

int PageWalk::NextPageStart(long long& counter, bool* reaches) const
{
    if (reaches) *reaches = false;
    const long long column = Column(counter);
    const int first = FirstLine(counter);
    const long long H = page_.printableHeight;
    const long long columnLeft = static_cast<long long>(page_.printableWidth) * column;
    const int count = lines_.Count();
    long long sum = 0;
    for (int line = first; line <= last_; ++line) {
        bool reachesIn = false;
        if (line > count) {
            sum += 2 * unit_;
        } else if (lines_.IsPageBreak(line)) {
            // The break belongs to the page it ends and adds no height.
            return EndAfter(column, line, counter);
        } else {
            sum += std::max(lines_.Units(line), 0) * unit_;
            reachesIn = columnLeft < lines_.Width(line);
            if (reaches && H >= sum && reachesIn) *reaches = true;
        }
        if (sum > H) {
            if (line > first) {
                counter = column * last_ + line;
                return line;
            }
            // A line taller than the page stands alone on it, cut at the printable area.
            if (reaches && reachesIn) *reaches = true;
            return EndAfter(column, line, counter);
        }
    }
    return EndColumn(column, counter);
}

int PageWalk::EndAfter(long long column, int line, long long& counter) const
{
    if (line < last_) {
        counter = column * last_ + line + 1;
        return line + 1;
    }
    return EndColumn(column, counter);
}

int PageWalk::EndColumn(long long column, long long& counter) const
{
    counter = (column + 1) * last_ + 1;
    return column < extentWidth_ / page_.printableWidth ? 1 : 0;
}
