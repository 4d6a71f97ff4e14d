#pragma once
// The walk over the printed pages of an editor's text. Pages are found one at a time with a page
// counter = page column x L + line, L being the extent's last line (the text's last line,
// continued by two-unit lines while an embedded window reaches further down). A page ends where
// the printable height is full or after a page-break line; a text wider than the printable width
// is printed in page columns, all pages of one column before those of the next.
// Display-free: the lines are read through PageLines.

#include "editor/PageGeometry.h"

class PageLines {
public:
    virtual ~PageLines() = default;
    // The number of text lines; lines count from 1.
    virtual int Count() const = 0;
    // Height in half-line units, page-break flag and width in pixels of a text line.
    virtual int Units(int line) const = 0;
    virtual bool IsPageBreak(int line) const = 0;
    virtual int Width(int line) const = 0;
};

class PageWalk {
public:
    // unit: the print unit in pixels; lastLine: L; extentWidth: the text's width in pixels.
    PageWalk(const PageLines& lines, const PageGeometry& page, int unit, int lastLine,
             long long extentWidth);

    // Walks the page that starts at the counter. Returns the line where the next page starts
    // (0: no further page) and leaves the counter at the next page's start. reaches, when
    // given, tells whether a line of the page reaches into its page column. The counter always
    // grows, so repeated calls end.
    int NextPageStart(long long& counter, bool* reaches = nullptr) const;

    // The page column and the first line of the page that starts at the counter.
    long long Column(long long counter) const;
    int FirstLine(long long counter) const;
    // The page column of the page walked last, from the counter NextPageStart left behind.
    long long ColumnBefore(long long nextCounter) const;
    // The last line of the page walked last, from NextPageStart's result.
    int LastLine(int nextStart) const;

    int L() const { return last_; }

private:
    int EndAfter(long long column, int line, long long& counter) const;
    int EndColumn(long long column, long long& counter) const;

    const PageLines& lines_;
    PageGeometry page_;
    long long unit_;
    int last_;
    long long extentWidth_;
};
