/*
 * Runs PageWalk over documents made of bare numbers and compares the resulting pages with expected
 * strings. Document answers the walk's questions about line heights, widths and breaks, and
 * PageGeometry turns settings in mm into pixels. Walk then follows a counter from 1 until
 * NextPageStart returns 0; the counter stands for both column and line, and the pages of one
 * column come before those of the next. Two more tests check that the counter keeps rising and
 * that extreme settings still give a printable page.
 */
#include "editor/PageWalk.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

// At 254 pixels per inch one mm is ten pixels.
constexpr int Ppi = 254;
constexpr int Unit = 10;  // a plain line (2 units) is 20 pixels high

struct Window {
    long long x, y, width, height;  // text pixels: x from the text's start, y from line 1's top
};

// Entry 0 of units and widths is a filler, so that lines count from 1 and Count() is the size less
// one. The building calls return the document for chaining and work on the lines added so far:
// Break() marks the line it has just appended.
struct Document : PageLines {
    std::vector<int> units{0};
    std::vector<int> widths{0};
    std::set<int> breaks;
    int last = 0;  // L; 0: the text's last line
    long long extentWidth = 0;
    std::vector<Window> windows;

    Document& Lines(int n, int width = 100, int lineUnits = 2)
    {
        for (int i = 0; i < n; ++i) {
            units.push_back(lineUnits);
            widths.push_back(width);
        }
        // The extent is 8 pixels wider than the widest line and never shrinks; it decides the
        // number of columns, as 758 / 300 = 2 means columns 0 to 2.
        extentWidth = std::max<long long>(extentWidth, width + 8);
        return *this;
    }
    Document& Break()
    {
        Lines(1, 0);
        breaks.insert(Count());
        return *this;
    }
    Document& Wide(int line, int width)
    {
        widths[line] = width;
        extentWidth = std::max<long long>(extentWidth, width + 8);
        return *this;
    }
    Document& Place(const Window& w, int lastLine)
    {
        windows.push_back(w);
        last = lastLine;
        extentWidth = std::max(extentWidth, w.x + w.width);
        return *this;
    }

    int Count() const override { return static_cast<int>(units.size()) - 1; }
    int Units(int line) const override { return units[line]; }
    bool IsPageBreak(int line) const override { return breaks.count(line) != 0; }
    int Width(int line) const override { return widths[line]; }

    long long Top(int line) const
    {
        // Lines beyond the text count as plain ones, because a window may stand below it: with 5
        // plain lines Top(21) is still 400.
        long long top = 0;
        for (int l = 1; l < line; ++l) top += (l <= Count() ? units[l] : 2) * Unit;
        return top;
    }
};

// The pages as "column:first-last", with "*" for a page with content.
std::string Walk(const Document& doc, const PageSettings& settings)
{
    const PageGeometry page = PageGeometry::From(settings, Ppi, Ppi);
    const PageWalk walk(doc, page, Unit, doc.last ? doc.last : doc.Count(), doc.extentWidth);
    std::string out;
    long long counter = 1;
    // The limit turns a walk that never ends into a failed comparison, marked by " ...".
    for (int pages = 0; pages < 1000; ++pages) {
        // NextPageStart moves the counter on, so FirstLine must be asked before it. ColumnBefore
        // is asked after it and gives the column of the page just passed.
        const int first = walk.FirstLine(counter);
        bool reaches = false;
        const int next = walk.NextPageStart(counter, &reaches);
        const long long column = walk.ColumnBefore(counter);
        const int last = walk.LastLine(next);
        bool content = reaches;
        for (const Window& w : doc.windows) {
            // Text pixels become paper pixels: a window at x 650 lands at 650 - 2 * 300 + 50 = 100
            // in column 2, but at 400, the paper's right edge, in column 1, which therefore gets
            // no "*".
            const long long top0 = doc.Top(first);
            content |= RectOnPage(page, w.x - column * page.printableWidth + page.left,
                                  w.y + page.top - top0, w.width, w.height,
                                  doc.Top(last + 1) + page.top - top0);
        }
        out += (out.empty() ? "" : " ") + std::to_string(column) + ":" + std::to_string(first) +
               "-" + std::to_string(last) + (content ? "*" : "");
        if (next == 0) return out;
    }
    return out + " ...";
}

// 40 x 50 mm with 5 mm margins: 300 x 400 printable pixels, 20 plain lines a page.
const PageSettings Small{40, 50, 5, 5, 5, 5, false, false};

struct WalkCase {
    const char* name;
    Document doc;
    PageSettings settings;
    const char* pages;
};

Document Tall(int before, int after)
{
    // The line of 50 units is 500 pixels high, more than the 400 of a Small page, so it has to get
    // a page of its own.
    Document doc;
    doc.Lines(before).Lines(1, 120, 50).Lines(after);
    return doc;
}

TEST(PageWalk, PagesOfTheTable)
{
    // The line counts follow from the printable height over 20 pixels: A4 with 15 mm margins
    // leaves 2670 pixels, so 133 lines, and turned 1800, so 90.
    const WalkCase cases[] = {
        {"one page", Document().Lines(20), Small, "0:1-20*"},
        {"full pages", Document().Lines(30), Small, "0:1-20* 0:21-30*"},
        {"a page break ends its page", Document().Lines(3).Break().Lines(6), Small,
         "0:1-4* 0:5-10*"},
        {"two breaks in a row", Document().Lines(2).Break().Break().Lines(1), Small,
         "0:1-3* 0:4-4 0:5-5*"},
        {"a break as last line leaves no empty page", Document().Lines(4).Break(), Small,
         "0:1-5*"},
        {"2.5 printable widths: three columns", Document().Lines(30).Wide(5, 750), Small,
         "0:1-20* 0:21-30* 1:1-20* 1:21-30 2:1-20* 2:21-30"},
        {"a column no line reaches",
         Document().Lines(10).Place({650, 0, 100, 50}, 10), Small,
         "0:1-10* 1:1-10 2:1-10*"},
        {"a window alone on a page of empty lines",
         Document().Lines(40, 0).Place({20, 500, 100, 60}, 40), Small, "0:1-20 0:21-40*"},
        {"a window below the text",
         Document().Lines(5).Place({20, 450, 100, 60}, 26), Small, "0:1-20* 0:21-26*"},
        {"tall line first", Tall(0, 10), Small, "0:1-1* 0:2-11*"},
        {"tall line in the middle", Tall(5, 4), Small, "0:1-5* 0:6-6* 0:7-10*"},
        {"tall line last", Tall(5, 0), Small, "0:1-5* 0:6-6*"},
        {"tall line after a full page", Tall(20, 1), Small, "0:1-20* 0:21-21* 0:22-22*"},
        {"tall line in a second column", Tall(2, 2).Wide(1, 400), Small,
         "0:1-2* 0:3-3* 0:4-5* 1:1-2* 1:3-3 1:4-5"},
        {"no page set: A4", Document().Lines(200), PageSettings{}, "0:1-133* 0:134-200*"},
        {"no page set, landscape: A4 turned", Document().Lines(200),
         PageSettings{0, 0, 15, 15, 15, 15, true, false}, "0:1-90* 0:91-180* 0:181-200*"},
        {"margins wider than the paper: A4 with them", Document().Lines(200),
         PageSettings{40, 50, 30, 30, 30, 30, false, false}, "0:1-118* 0:119-200*"},
        {"margins wider than A4: 15 mm", Document().Lines(200),
         PageSettings{40, 50, 400, 5, 5, 5, false, false}, "0:1-133* 0:134-200*"},
        {"negative margins count as none", Document().Lines(30),
         PageSettings{40, 20, -50, -50, -50, -50, false, false}, "0:1-10* 0:11-20* 0:21-30*"},
        {"negative paper: A4", Document().Lines(10), PageSettings{-40, -50, 5, 5, 5, 5, false, false},
         "0:1-10*"},
    };
    for (const WalkCase& c : cases) EXPECT_EQ(c.pages, Walk(c.doc, c.settings)) << c.name;
}

TEST(PageWalk, EveryStepAdvancesTheCounter)
{
    // A page whose printable height is one pixel: every line is taller than the page.
    Document doc;
    doc.Lines(5).Break().Lines(3, 900);
    const PageGeometry page = PageGeometry::From({1000, 11, 0, 5, 0, 5, false, false}, 10, 26);
    ASSERT_EQ(1, page.printableHeight);
    const PageWalk walk(doc, page, Unit, 12, doc.extentWidth);
    long long counter = 1;
    int pages = 0;
    for (int next = 1; next != 0; ++pages) {
        const long long before = counter;
        next = walk.NextPageStart(counter);
        // ASSERT leaves the test at once; a counter that stood still could otherwise keep the loop
        // running forever. The last step, which returns 0, must raise it too.
        ASSERT_GT(counter, before);
    }
    // Nine lines alone, the break's page and three lines beyond the text, in every column.
    EXPECT_EQ(12 * (1 + doc.extentWidth / page.printableWidth), pages);
}

TEST(PageGeometry, AnySettingsGiveAPageToPrintOn)
{
    struct Case {
        PageSettings settings;
        // A resolution of 0 counts as 1, so 297 mm / 25.4 is cut to 11 pixels. INT_MAX counts as
        // 1048576, which makes 210 mm 8669329 pixels.
        int ppi;
        // The printable size is converted from mm by itself: 180 mm at 96 gives 680, whereas 793 -
        // 2 * 56 would give 681.
        int width, height, left, printableWidth, printableHeight;
        // True where A4 replaces the given paper. Only then does the landscape flag turn the page,
        // and margins too wide even for A4 become 15 mm.
        bool substituted;
    };
    const Case cases[] = {
        {{210, 297, 15, 15, 15, 15, false, false}, 96, 793, 1122, 56, 680, 1009, false},
        {{210, 297, 15, 15, 15, 15, true, false}, 96, 793, 1122, 56, 680, 1009, false},
        {{0, 0, 15, 15, 15, 15, false, false}, 96, 793, 1122, 56, 680, 1009, true},
        {{0, 0, 15, 15, 15, 15, true, false}, 96, 1122, 793, 56, 1009, 680, true},
        {{30, 30, 15, 15, 15, 15, false, false}, 96, 793, 1122, 56, 680, 1009, true},
        {{210, 297, 300, 0, 0, 0, false, false}, 96, 793, 1122, 56, 680, 1009, true},
        {{INT_MAX, INT_MAX, 0, 0, 0, 0, false, false}, 96, PageGeometry::Limit, PageGeometry::Limit,
         0, PageGeometry::Limit, PageGeometry::Limit, false},
        {{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, false, false}, 96, 793, 1122, 56,
         680, 1009, true},
        {{INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, false, false}, 96, 793, 1122, 0,
         793, 1122, true},
        {{210, 297, 15, 15, 15, 15, false, false}, 0, 8, 11, 0, 7, 10, false},
        // Resolutions beyond a million pixels per inch count as that.
        {{210, 297, 15, 15, 15, 15, false, false}, INT_MAX, 8669329, 12260908, 619237, 7430853,
         11022432, false},
    };
    for (const Case& c : cases) {
        const PageGeometry page = PageGeometry::From(c.settings, c.ppi, c.ppi);
        const std::string name = std::to_string(c.settings.width) + "x" +
                                 std::to_string(c.settings.height) + " at " + std::to_string(c.ppi);
        EXPECT_EQ(c.width, page.width) << name;
        EXPECT_EQ(c.height, page.height) << name;
        EXPECT_EQ(c.left, page.left) << name;
        EXPECT_EQ(c.printableWidth, page.printableWidth) << name;
        EXPECT_EQ(c.printableHeight, page.printableHeight) << name;
        EXPECT_EQ(c.substituted, page.substituted) << name;
    }
    // Negative lengths are cut towards zero: -56.7 becomes -56, not -57.
    EXPECT_EQ(-56, PageGeometry::Pixels(-15, 96));
}

} // namespace
