/*
 * Prints one window: an editor page by page, a drawable from its snapshot, a resizeable control
 * fitted to the page, or a note once the window is gone. GetPageInfo counts an editor's pages in
 * the screen layout and marks those with content in printed_. Page numbers seen outside count only
 * the marked pages, and PhysicalPage turns them back into the editor's own. HasPage,
 * KeepChosenPages and OnPrintPage rely on those marks, so GetPageInfo has to run first;
 * OnBeginPrinting lays the text out again for the printer without touching them.
 */
#include "editor/gui/QMPrintOut.h"

#include "controls/wxResizeableControl.h"
#include "editor/gui/TQMEdit.h"
#include "editor/gui/EditServices.h"
#include "platform/gui/PrinterPageOrigin.h"
#include "platform/gui/PrinterPageRanges.h"
#include "platform/gui/PrinterRunFailure.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>

QMPrintOut::QMPrintOut(wxWindow* window, const wxString& title)
    : wxPrintout(title), window_(window), hadWindow_(window != nullptr), clock_([] { return wxDateTime::Now(); })
{
    // The state is caught at construction and handed back to the drawable for each page, so one
    // run prints one state.
    if (auto* drawable = dynamic_cast<PrinterDrawable*>(window_.get())) shown_ = drawable->TakeSnapshot();
}

void QMPrintOut::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    int last = 1;
    int selectedTo = 0;
    CountPages(nullptr);
    if (auto* editor = dynamic_cast<TQMEdit*>(window_.get())) {
        // Counting laid the text out for pages; the screen layout is put back before anything else
        // uses the editor.
        editor->RestoreScreenLayout();
        last = selectedTo = ShownPages();
    }
    *minPage = 1;
    *maxPage = last;
    *selPageFrom = 0;
    *selPageTo = selectedTo;
}

void QMPrintOut::OnBeginPrinting()
{
    wxPrintout::OnBeginPrinting();
    if (wxDC* dc = GetDC()) {
        // The scale comes before the count, so that the editor lays out its text in the same units
        // in which OnPrintPage draws it.
        ScaleDC(*dc);
        CountPages(dc);
        if (!IsPreview()) {
            KeepChosenPages(*dc);
            PrinterRunFailure::Watch(*dc, [this](const PrinterRunFailure::Failure& failure) { ReportFailure(failure); });
        }
    }
}

void QMPrintOut::ReportFailure(const PrinterRunFailure::Failure& failure)
{
    if (failure.file.empty())
        ReportNothingPrinted(wxString::Format(_("Error while printing: %s"), failure.reason));
    else
        ReportNothingPrinted(wxString::Format(_("Nothing was printed: the file \"%s\" could not be written.\n%s"),
                                              failure.file, failure.reason));
}

void QMPrintOut::KeepChosenPages(wxDC& dc)
{
    // PrintedPages() is asked because ShownPages() is at least 1 and would hide a text without
    // content.
    if (dynamic_cast<TQMEdit*>(window_.get()) && PrintedPages() == 0) {
        PrinterPageRanges::Cancel(dc);
        ReportNothingPrinted(_("Nothing was printed: the text has no page with content."));
        return;
    }
    const std::vector<PageRange> chosen = PrinterPageRanges::Chosen(dc);
    if (chosen.empty()) return;
    const int pages = ShownPages();
    // One range that begins within the text is enough: with 5 pages, 4 to 9 goes on to Keep, while
    // 7 to 9 alone cancels the run.
    if (std::none_of(chosen.begin(), chosen.end(), [pages](const PageRange& r) { return r.from <= pages; })) {
        PrinterPageRanges::Cancel(dc);
        ReportNothingPrinted(
            wxString::Format(_("Nothing was printed: the chosen pages lie after the last page, page %i."), pages));
        return;
    }
    PrinterPageRanges::Keep(dc, chosen, pages);
}

void QMPrintOut::ReportNothingPrinted(const wxString& why)
{
    // Told once the print run is over, not from inside the printer's callbacks. Over the window
    // that printed: a message over another would bring that one to the front when it closes.
    if (!wxTheApp) return;
    // The parent may be destroyed before the deferred call runs; the weak reference is then null
    // and the top window takes its place. The lambda does not capture this, so the printout need
    // not live that long either.
    const wxWeakRef<wxWindow> parent(messageParent_);
    wxTheApp->CallAfter([why, parent] {
        wxWindow* over = parent ? parent.get() : EditServices::Current().TopWindow();
        wxMessageBox(why, "Quarvelmatix", wxOK | wxICON_EXCLAMATION, over);
    });
}

bool QMPrintOut::HasPage(int page)
{
    return page >= 1 && page <= ShownPages();
}

void QMPrintOut::OnEndPrinting()
{
    if (auto* editor = dynamic_cast<TQMEdit*>(window_.get())) editor->RestoreScreenLayout();
    wxPrintout::OnEndPrinting();
}

int QMPrintOut::PrintedPages() const
{
    return static_cast<int>(std::count(printed_.begin(), printed_.end(), true));
}

int QMPrintOut::ShownPages() const
{
    return std::max(PrintedPages(), 1);
}

int QMPrintOut::PhysicalPage(int n) const
{
    // The count goes down only on pages with content. With pages 1 and 3 marked, n = 2 drops to 1
    // at k = 1, passes page 2 unchanged and reaches 0 at k = 3, which is returned.
    for (std::size_t k = 1; k < printed_.size(); ++k)
        if (printed_[k] && --n == 0) return static_cast<int>(k);
    // Fewer than n pages have content. For a text with none, page 1 still exists for HasPage but
    // maps to 0, and OnPrintPage draws only its header.
    return 0;
}

void QMPrintOut::CountPages(wxDC* dc)
{
    auto* editor = dynamic_cast<TQMEdit*>(window_.get());
    if (!editor) {
        pageCount_ = 1;
        // Entry 0 is an unused false, so that printed_[k] stands for page k and the count of true
        // entries is the count of pages.
        printed_.assign(2, false);
        printed_[1] = true;
        return;
    }
    // Without a DC the text is laid out for the screen, by the editor's own device.
    if (!dc) printed_.assign(1, false);
    const int unit = dc ? editor->LayoutForPrinting(*dc) : editor->LayoutForPrinting();
    long long counter = 1;
    pageCount_ = 0;
    for (int next = 1; next > 0;) {
        ++pageCount_;
        const int first = editor->PageFirstLine(counter);
        bool reaches = false;
        next = editor->NextPageStart(unit, counter, &reaches);
        // Only the screen count sets the marks. The count for a printer DC changes pageCount_
        // alone, so the numbering that GetPageInfo reported holds through the run.
        if (!dc)
            printed_.push_back(reaches ||
                               editor->PageHasChildWindows(counter, first, next, unit));
    }
}

void QMPrintOut::ScaleDC(wxDC& dc)
{
    int screenX = 0, screenY = 0, printerX = 0, printerY = 0, pageX = 0, pageY = 0;
    GetPPIScreen(&screenX, &screenY);
    GetPPIPrinter(&printerX, &printerY);
    GetPageSizePixels(&pageX, &pageY);
    int dcX = 0, dcY = 0;
    dc.GetSize(&dcX, &dcY);
    // These are the divisors below; if one is missing, the DC keeps its scale.
    if (screenX <= 0 || screenY <= 0 || pageX <= 0 || pageY <= 0) return;
    // One unit becomes one screen pixel on paper. At 600 dpi against a 96 dpi screen, a DC as wide
    // as the page gets 6.25, and a preview DC a quarter as wide gets 1.5625.
    dc.SetUserScale(double(dcX) * printerX / screenX / pageX,
                    double(dcY) * printerY / screenY / pageY);
}

bool QMPrintOut::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc) return false;
    const PrinterPageOrigin paperCorner(*dc);
    double savedX = 1.0, savedY = 1.0;
    dc->GetUserScale(&savedX, &savedY);
    ScaleDC(*dc);
    int screenX = 0, screenY = 0, mmX = 0, mmY = 0;
    GetPPIScreen(&screenX, &screenY);
    GetPageSizeMM(&mmX, &mmY);
    // A device that knows no paper size (no printer set up) gets the editor's fallback, A4.
    if (mmX <= 0 || mmY <= 0) {
        mmX = 210;
        mmY = 297;
    }
    // Millimetres become inches and then screen pixels, the units ScaleDC set up: A4 at 96 dpi
    // gives 793 x 1122.
    const int width = static_cast<int>(mmX * screenX * 0.03937007874);
    const int height = static_cast<int>(mmY * screenY * 0.03937007874);

    if (auto* editor = dynamic_cast<TQMEdit*>(window_.get())) {
        if (const int physical = PhysicalPage(page)) editor->DrawPage(*dc, physical);
    } else if (auto* drawable = dynamic_cast<PrinterDrawable*>(window_.get()); drawable && shown_) {
        drawable->DrawToPrinter(*dc, width, height, *shown_);
    } else if (WindowGone()) {
        DrawGoneNote(*dc, width, height);
    } else {
        DrawFitted(*dc, width, height);
    }
    DrawHeader(*dc, width, height, page);
    dc->SetUserScale(savedX, savedY);
    return true;
}

void QMPrintOut::DrawFitted(wxDC& dc, int pageWidth, int pageHeight)
{
    auto* control = dynamic_cast<wxResizeableControl*>(window_.get());
    if (!control || pageWidth <= 0 || pageHeight <= 0) return;
    double ratio = control->GetAspectRatio();
    // A window of free shape keeps the shape it has on the page.
    if (!(ratio > 0)) {
        const wxSize size = control->GetSize();
        ratio = size.x > 0 && size.y > 0 ? double(size.x) / size.y : double(pageWidth) / pageHeight;
    }
    // The control fills 80% of the width unless the page is wider in shape than the control; then
    // the height decides. On 1122 x 793 with ratio 1, the width of 897.6 would need as much
    // height, so both sides become 634.4.
    double width = 0.8 * pageWidth;
    double height = width / ratio;
    if (double(pageWidth) / pageHeight > ratio) {
        height = 0.8 * pageHeight;
        width = ratio * height;
    }
    double scaleX = 1.0, scaleY = 1.0;
    dc.GetUserScale(&scaleX, &scaleY);
    // The device origin is in device units, hence the scale in the 10% margin.
    dc.SetDeviceOrigin(static_cast<int>(pageWidth * scaleX * 0.1),
                       static_cast<int>(pageHeight * scaleY * 0.1));
    control->DrawContent(dc, true, wxSize(static_cast<int>(width), static_cast<int>(height)));
    // DrawHeader runs next and measures from the page's corner.
    dc.SetDeviceOrigin(0, 0);
}

void QMPrintOut::DrawGoneNote(wxDC& dc, int pageWidth, int pageHeight)
{
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).FaceName("Arial")));
    const wxString note = _("The window shown here has been removed.");
    const wxSize extent = dc.GetTextExtent(note);
    dc.DrawText(note, (pageWidth - extent.x) / 2, (pageHeight - extent.y) / 2);
    dc.SetFont(wxNullFont);
}

void QMPrintOut::DrawHeader(wxDC& dc, int pageWidth, int, int page)
{
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(wxFont(wxFontInfo(12)
                          .Family(wxFONTFAMILY_SWISS)
                          .Style(wxFONTSTYLE_NORMAL)
                          .Weight(wxFONTWEIGHT_NORMAL)
                          .FaceName("Arial")));
    const int m = pageWidth / 40;
    const wxString title = GetTitle();
    dc.DrawText(title, pageWidth / 2 - dc.GetTextExtent(title).x / 2, m);
    // The clock is read for each page, so a run past midnight can carry two dates.
    const wxDateTime now = clock_();
    // wxDateTime counts months from 0.
    const wxString date = wxString::Format("%02d.%02d.%4d", now.GetDay(),
                                           static_cast<int>(now.GetMonth()) + 1, now.GetYear());
    dc.DrawText(date, pageWidth - m - dc.GetTextExtent(date).x, m);
    dc.DrawText(wxString::Format(_("Page %i"), page), m, m);
    dc.SetFont(wxNullFont);
}
