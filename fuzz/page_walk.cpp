// The walk over printed pages with arbitrary page settings, resolutions, print unit, line
// heights, widths and page breaks: the page in pixels is always usable, every step moves the
// page counter forward, and the walk ends within the pages the text can have.

#include "editor/PageWalk.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::int32_t Int()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool More() const { return pos_ < size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

struct Lines : PageLines {
    std::vector<int> units{0}, widths{0};
    std::vector<char> breaks{0};
    int Count() const override { return static_cast<int>(units.size()) - 1; }
    int Units(int line) const override { return units[line]; }
    bool IsPageBreak(int line) const override { return breaks[line] != 0; }
    int Width(int line) const override { return widths[line]; }
};

void Check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    PageSettings settings;
    settings.width = in.Int();
    settings.height = in.Int();
    settings.left = in.Int();
    settings.top = in.Int();
    settings.right = in.Int();
    settings.bottom = in.Int();
    settings.landscape = in.Byte() & 1;
    const int ppiX = in.Int();
    const int ppiY = in.Int();
    const int unit = in.Int();
    const int extraLines = in.Byte();
    const long long extentWidth = in.Int();

    const PageGeometry page = PageGeometry::From(settings, ppiX, ppiY);
    Check(page.printableWidth >= 1 && page.printableHeight >= 1);
    for (int v : {page.width, page.height, page.left, page.top, page.right, page.bottom,
                  page.printableWidth, page.printableHeight})
        Check(v >= 0 && v <= PageGeometry::Limit);

    // Lines: a flag byte (bit 0 page break, bit 1 a wild height), a height and a width.
    Lines lines;
    while (in.More() && lines.Count() < 4000) {
        const std::uint8_t flags = in.Byte();
        const int height = (flags & 2) ? in.Int() : 2 + in.Byte() % 16;
        lines.units.push_back(height);
        lines.widths.push_back(in.Int());
        lines.breaks.push_back(flags & 1);
    }
    const int last = lines.Count() + extraLines;
    const PageWalk walk(lines, page, unit, last, extentWidth);
    // Every page column holds at most one page per line: past that the walk runs away.
    const long long columns = (extentWidth > 0 ? extentWidth : 0) / page.printableWidth + 1;
    if (columns > 100000 / walk.L()) return 0;
    const long long limit = columns * walk.L();
    long long counter = 1;
    long long pages = 0;
    for (int next = 1; next != 0;) {
        const long long before = counter;
        const int first = walk.FirstLine(counter);
        Check(first >= 1 && first <= walk.L());
        bool reaches = false;
        next = walk.NextPageStart(counter, &reaches);
        Check(counter > before);
        Check(next >= 0 && next <= walk.L());
        Check(walk.ColumnBefore(counter) == walk.Column(before));
        Check(walk.LastLine(next) >= first);
        Check(++pages <= limit);
    }
    return 0;
}
