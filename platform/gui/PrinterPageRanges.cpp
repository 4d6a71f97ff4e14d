/*
 * Reads the page ranges from the print settings of GTK's running operation, and later puts them
 * back together with a page count. Chosen and Keep convert between page numbers from 1 and GTK's
 * indices from 0. Keep only registers a handler: the values travel in a heap-allocated Pagination
 * and reach GTK when it emits its paginate signal. The public calls do nothing unless the library
 * calls were found and the DC has a print operation.
 */
#include "platform/gui/PrinterPageRanges.h"

#include "platform/gui/PrintOperation.h"

#include <wx/dc.h>

#include <algorithm>

#ifdef __WXGTK__

namespace {

// GtkPageRange: page indices from 0.
struct IndexRange {
    int start, end;
};

// The program is built without GTK's headers: the calls are found in the GTK library that the
// toolkit has loaded.
struct Gtk {
    void* (*settings)(void* operation) = nullptr;
    int (*printPages)(void* settings) = nullptr;
    IndexRange* (*getRanges)(void* settings, int* count) = nullptr;
    void (*setRanges)(void* settings, IndexRange* ranges, int count) = nullptr;
    void (*setPages)(void* operation, int pages) = nullptr;
    void (*cancel)(void* operation) = nullptr;
    unsigned long (*connect)(void* instance, const char* signal, void* handler, void* data,
                             void (*destroy)(void* data, void* closure), int flags) = nullptr;
    void (*free)(void* memory) = nullptr;

    // A single missing symbol turns the whole feature off, so no null pointer is called. Paginate
    // can skip the check, being connected only after it held.
    bool Found() const
    {
        return settings && printPages && getRanges && setRanges && setPages && cancel && connect && free;
    }

    static const Gtk& Get()
    {
        static const Gtk gtk = [] {
            Gtk g;
            FindToolkitCall(g.settings, "gtk_print_operation_get_print_settings");
            FindToolkitCall(g.printPages, "gtk_print_settings_get_print_pages");
            FindToolkitCall(g.getRanges, "gtk_print_settings_get_page_ranges");
            FindToolkitCall(g.setRanges, "gtk_print_settings_set_page_ranges");
            FindToolkitCall(g.setPages, "gtk_print_operation_set_n_pages");
            FindToolkitCall(g.cancel, "gtk_print_operation_cancel");
            FindToolkitCall(g.connect, "g_signal_connect_data");
            FindToolkitCall(g.free, "g_free");
            return g;
        }();
        return gtk;
    }
};

constexpr int PrintPagesRanges = 2;  // GTK_PRINT_PAGES_RANGES

// What GTK is told once it asks for the pages.
struct Pagination {
    std::vector<IndexRange> ranges;
    int pages;
};

int Paginate(void* operation, void*, void* data)
{
    const Gtk& gtk = Gtk::Get();
    auto* pagination = static_cast<Pagination*>(data);
    gtk.setPages(operation, pagination->pages);
    if (void* settings = gtk.settings(operation))
        gtk.setRanges(settings, pagination->ranges.data(), static_cast<int>(pagination->ranges.size()));
    return 1;  // all pages are known
}

void DeletePagination(void* data, void*)
{
    delete static_cast<Pagination*>(data);
}

}  // namespace

std::vector<PageRange> PrinterPageRanges::Chosen(wxDC& dc)
{
    const Gtk& gtk = Gtk::Get();
    void* operation = gtk.Found() ? PrintOperationOf(dc) : nullptr;
    void* settings = operation ? gtk.settings(operation) : nullptr;
    // In any other print mode, such as all pages, stored ranges do not count and the result is
    // empty.
    if (!settings || gtk.printPages(settings) != PrintPagesRanges) return {};
    int count = 0;
    IndexRange* ranges = gtk.getRanges(settings, &count);
    std::vector<PageRange> chosen;
    for (int k = 0; k < count; ++k) {
        // A range written backwards, as "3-1", means the same pages.
        const int from = std::min(ranges[k].start, ranges[k].end) + 1;
        // For "3-1" GTK gives the indices 2 and 0, which become from 1 and to 3.
        const int to = std::max(ranges[k].start, ranges[k].end) + 1;
        chosen.push_back({from, to});
    }
    // The array was allocated for the caller; its values have been copied into chosen by now.
    gtk.free(ranges);
    return chosen;
}

void PrinterPageRanges::Keep(wxDC& dc, const std::vector<PageRange>& ranges, int pages)
{
    const Gtk& gtk = Gtk::Get();
    void* operation = gtk.Found() ? PrintOperationOf(dc) : nullptr;
    if (!operation || ranges.empty()) return;
    // The signal comes after this call has returned, so the ranges are copied to the heap; the
    // connection owns the copy and frees it through DeletePagination.
    auto* pagination = new Pagination{{}, pages};
    // Page 2 alone, {2, 2}, becomes the index range {1, 1}.
    for (const PageRange& range : ranges) pagination->ranges.push_back({range.from - 1, range.to - 1});
    // GTK asks for the pages after the toolkit has told it its count, and before it prints.
    gtk.connect(operation, "paginate", reinterpret_cast<void*>(&Paginate), pagination, &DeletePagination, 0);
}

void PrinterPageRanges::Cancel(wxDC& dc)
{
    const Gtk& gtk = Gtk::Get();
    if (void* operation = gtk.Found() ? PrintOperationOf(dc) : nullptr) gtk.cancel(operation);
}

#else

std::vector<PageRange> PrinterPageRanges::Chosen(wxDC&)
{
    return {};
}

void PrinterPageRanges::Keep(wxDC&, const std::vector<PageRange>&, int) {}

void PrinterPageRanges::Cancel(wxDC&) {}

#endif
