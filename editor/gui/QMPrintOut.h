#pragma once
// The printout that the toolkit's printing and preview run: an editor page by page (pages
// without content left out), a window that prints itself (PrinterDrawable) on one page, or any
// other page window on one page, fitted by its aspect ratio. Every page gets a header with the
// page number, the title and the date.
//
// Page geometry is in screen pixels at zoom 1: the DC is scaled so that they land on paper at
// their true size.
//
// A page view lives apart from the window it shows, which the user may remove meanwhile: the
// printout holds the window weakly and, once it is gone, prints the header and a short note.

#include "controls/PrinterDrawable.h"
#include "platform/gui/PrinterRunFailure.h"

#include <wx/datetime.h>
#include <wx/print.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <vector>

class QMPrintOut : public wxPrintout {
public:
    QMPrintOut(wxWindow* window, const wxString& title);

    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;
    void OnBeginPrinting() override;
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override;
    void OnEndPrinting() override;

    // Counts the pages; without a DC (with a temporary one of the window) it also notes which
    // pages have content. With a DC the print layout stays until OnEndPrinting.
    void CountPages(wxDC* dc);
    // Scales the DC so that screen pixels land on the page at their true size.
    void ScaleDC(wxDC& dc);
    void DrawHeader(wxDC& dc, int pageWidth, int pageHeight, int page);

    // The pages found by the last count, empty ones included.
    int PageCount() const { return pageCount_; }
    // The printed pages: those with content.
    int PrintedPages() const;
    // The pages of the page range: those with content, or one page with nothing but its
    // header when nothing has content (which prints nothing and says so).
    int ShownPages() const;
    // The page of the window that printed page n shows (0: none).
    int PhysicalPage(int n) const;

    // The window was destroyed after the printout was made.
    bool WindowGone() const { return hadWindow_ && !window_; }

    // The window whose print run this is, over which a message that nothing was printed stands
    // (the page view's own printout); by default the application's top window.
    void SetMessageParent(wxWindow* parent) { messageParent_ = parent; }

    // Where the header's date comes from; tests fix it.
    void SetClock(std::function<wxDateTime()> clock) { clock_ = std::move(clock); }

private:
    // Hands GTK the pages the user chose in the print dialog. When none of them exists, or the
    // text has no page with content, nothing is printed and the user is told why.
    void KeepChosenPages(wxDC& dc);
    void ReportNothingPrinted(const wxString& why);
    // A print run that GTK could not finish: why, and the file it could not write.
    void ReportFailure(const PrinterRunFailure::Failure& failure);
    void DrawFitted(wxDC& dc, int pageWidth, int pageHeight);
    void DrawGoneNote(wxDC& dc, int pageWidth, int pageHeight);

    wxWeakRef<wxWindow> window_;
    bool hadWindow_;
    wxWeakRef<wxWindow> messageParent_;
    // A window that prints itself is printed as it stood when the printout was made.
    std::unique_ptr<PrinterDrawable::Snapshot> shown_;
    int pageCount_ = 0;
    // Index k set: page k has content and is printed.
    std::vector<bool> printed_;
    std::function<wxDateTime()> clock_;
};
