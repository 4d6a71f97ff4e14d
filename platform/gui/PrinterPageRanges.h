#pragma once
// The pages the user chose under Range in GTK's print dialog, and the page count GTK is told.
//
// The toolkit tells GTK that a document has as many pages as the chosen ranges hold, while GTK
// takes the ranges as page numbers of the whole document and prints only those below that count:
// "Pages: 2" of two pages names one page, GTK hears of one page and prints nothing at all. The
// toolkit also keeps only the first of several ranges. A printout therefore reads the ranges at
// the start of its print run, before the toolkit rewrites them, and once the toolkit has counted
// gives GTK the document's real page count and the ranges the user chose.

#include <vector>

class wxDC;

struct PageRange {
    int from = 1;  // page numbers from 1, from <= to
    int to = 1;
};

class PrinterPageRanges {
public:
    // The ranges chosen for the print run of the printer DC; empty when all pages print, for
    // other DCs and on other toolkits. Read them before the toolkit counts the pages (in the
    // printout's OnBeginPrinting).
    static std::vector<PageRange> Chosen(wxDC& dc);
    // After the toolkit has counted: GTK prints the ranges of a document of `pages` pages.
    static void Keep(wxDC& dc, const std::vector<PageRange>& ranges, int pages);
    // Ends the print run before any page is printed.
    static void Cancel(wxDC& dc);
};
