// Printing of an editor: its page settings, the walk over its pages and the drawing of one page.
// The print layout itself (LayOutAtPrintSize, RestoreScreenLayout) lives in TQMEditDraw.cpp.

#include "controls/wxResizeableControl.h"
#include "editor/gui/TQMEdit.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <climits>

// The editor's lines as the page walk reads them: heights and page breaks from the height
// index, widths from the lines' layout.
class TQMEdit::EditorPageLines : public PageLines {
public:
    // Brings the height index up to date once, for the life of this object. Build a new one after
    // the lines change.
    explicit EditorPageLines(TQMEdit& editor) : editor_(editor) { editor.SyncHeightIndex(); }
    int Count() const override { return editor_.LineCount(); }
    int Units(int line) const override { return editor_.heights_.Units(line); }
    bool IsPageBreak(int line) const override { return editor_.heights_.IsPageBreak(line); }
    int Width(int line) const override
    {
        if (editor_.printLayout_ && line >= 0 &&
            static_cast<std::size_t>(line) < editor_.pageWidths_.size())
            return editor_.pageWidths_[line];
        // Outside the print layout the width comes from the line itself, which makes that line the
        // editor's current one.
        editor_.lines_.Select(line);
        return editor_.lines_.Current().width;
    }

private:
    TQMEdit& editor_;
};

// Lays the lines out on the editor's own device and returns the print unit. The widths are kept
// right away, because a later layout for another device overwrites them in the lines.
int TQMEdit::LayoutForPrinting()
{
    int unit = 0;
    if (IsMeasuring()) {
        // Inside a measuring pass the own device's font state belongs to that pass.
        if (IsShownOnScreen()) {
            wxClientDC dc(this);
            unit = LayOutAtPrintSize(dc);
        } else {
            // A memory DC needs a bitmap to work on; nothing is drawn, so its small size does not
            // matter.
            wxBitmap scratch(8, 8);
            wxMemoryDC dc(scratch);
            unit = LayOutAtPrintSize(dc);
        }
    } else {
        BeginMeasuring();
        unit = LayOutAtPrintSize(*measuringDC_);
        EndMeasuring();
    }
    KeepPageWidths();
    return unit;
}

int TQMEdit::LayoutForPrinting(wxDC& dc)
{
    // The first layout fixes the widths that the page walk uses, the second fits the lines to the
    // target device. Pages therefore divide by the same widths whichever device draws them.
    LayoutForPrinting();
    return LayOutAtPrintSize(dc);
}

void TQMEdit::KeepPageWidths()
{
    const int count = LineCount();
    // Indexed by line number, so slot 0 stays unused: 3 lines need 4 entries.
    pageWidths_.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, 0);
    for (int line = 1; line <= count; ++line) {
        lines_.Select(line);
        pageWidths_[line] = lines_.Current().width;
    }
    pageExtentWidth_ = extentWidth_;
}

int TQMEdit::PageExtentWidth() const
{
    return printLayout_ && !pageWidths_.empty() ? pageExtentWidth_ : extentWidth_;
}

bool TQMEdit::GetPageSettings(int& width, int& height, int& left, int& top, int& right,
                              int& bottom, bool& landscape, bool& colour) const
{
    width = page_.width;
    height = page_.height;
    left = page_.left;
    top = page_.top;
    right = page_.right;
    bottom = page_.bottom;
    landscape = page_.landscape;
    colour = page_.colour;
    // The result repeats the colour flag; it does not report success.
    return colour;
}

PageGeometry TQMEdit::PagePixels() const
{
    return PageGeometry::From(page_, ppiX_, ppiY_);
}

PageWalk TQMEdit::MakePageWalk(const EditorPageLines& lines, int unit) const
{
    return PageWalk(lines, PagePixels(), unit, extentLastLine_, PageExtentWidth());
}

// Gathers what the page starts depend on. When any part differs, the remembered starts no longer
// hold and are found again.
TQMEdit::PageStamp TQMEdit::CurrentPageStamp(int unit) const
{
    return PageStamp{layoutGeneration_, lines_.StructureVersion(), unit,
                     extentLastLine_,   PageExtentWidth(),          PagePixels()};
}

int TQMEdit::NextPageStart(int unit, long long& counter, bool* reaches)
{
    const EditorPageLines lines(*this);
    const long long start = counter;
    const int next = MakePageWalk(lines, unit).NextPageStart(counter, reaches);
    // A walk from a known page start finds the next one.
    const PageStamp stamp = CurrentPageStamp(unit);
    if (!(stamp == pageStamp_) || pageStarts_.empty()) {
        pageStamp_ = stamp;
        pageStarts_.assign(1, 1);
        pageStartsComplete_ = false;
    }
    // Only a walk from the last known start may extend the list, so that it stays free of gaps; a
    // walk from elsewhere still returns its result but adds nothing. A next of 0 marks the last
    // page.
    if (!pageStartsComplete_ && pageStarts_.back() == start) {
        if (next == 0)
            pageStartsComplete_ = true;
        else
            pageStarts_.push_back(counter);
    }
    return next;
}

int TQMEdit::PageFirstLine(long long counter) const
{
    const int last = std::max({extentLastLine_, LineCount(), 1});
    counter = std::max(counter, 1LL);
    return static_cast<int>(counter - (counter - 1) / last * last);
}

// Pages count from 1, and 0 means there is no such page. Starts are found as needed: asked for
// page 5 of 3, the loop walks until the list is complete with 3 entries and returns 0.
long long TQMEdit::PageStart(int page, int unit)
{
    if (page < 1) return 0;
    if (!(CurrentPageStamp(unit) == pageStamp_)) pageStarts_.clear();
    if (pageStarts_.empty()) {
        long long counter = 1;
        NextPageStart(unit, counter);
    }
    while (static_cast<int>(pageStarts_.size()) < page && !pageStartsComplete_) {
        long long counter = pageStarts_.back();
        NextPageStart(unit, counter);
    }
    return page <= static_cast<int>(pageStarts_.size()) ? pageStarts_[page - 1] : 0;
}

bool TQMEdit::PageHasChildWindows(long long counter, int firstLine, int nextStart, int unit)
{
    const EditorPageLines lines(*this);
    const PageWalk walk = MakePageWalk(lines, unit);
    const PageGeometry page = PagePixels();
    const int savedOffset = horizontalOffset_;
    // The page column's slice of the text starts at the left margin.
    const long long offset =
        walk.ColumnBefore(counter) * page.printableWidth - page.left + LeftMargin;
    // ChildRectOnPage works with the member, so the page's offset is lent to it and put back
    // before returning. Half the int range leaves room for later sums.
    horizontalOffset_ = static_cast<int>(std::clamp<long long>(offset, INT_MIN / 2, INT_MAX / 2));
    const int lastLine = walk.LastLine(nextStart);
    bool found = false;
    for (wxWindow* child : GetChildren()) {
        if (!child || child->IsTopLevel()) continue;
        wxRect ignored;
        if (ChildRectOnPage(*child, firstLine, lastLine, savedOffset, unit, ignored)) {
            found = true;
            break;
        }
    }
    horizontalOffset_ = savedOffset;
    return found;
}

void TQMEdit::DrawPage(wxDC& dc, int page)
{
    // Without a print layout each call lays the text out and restores the screen afterwards.
    // Callers with several pages save that work by laying out once beforehand. The inner call
    // relies on printLayout_ being set by then.
    if (!printLayout_) {
        LayoutForPrinting(dc);
        DrawPage(dc, page);
        RestoreScreenLayout();
        return;
    }
    const int savedTop = topLine_;
    const int savedOffset = horizontalOffset_;
    const bool savedHitTest = hitTest_;
    hitTest_ = false;
    const ScreenScale saved = SaveScreenScale();
    const int printUnit = PrintUnit();
    fontScale_ = achievedScale_ = 1.0f;

    // Fonts at zoom 1 for this device; the lines keep the pages' unit.
    wxDC* previous = UseMeasuringDC(dc);
    SelectFormatFont(L'0', 0, true);
    GetFontMetrics(metrics_, *plainFont_, &dc);
    metrics_.pointSize = saved.metrics.pointSize;
    // The target is the measuring device only while its fonts are chosen and measured.
    measuringDC_ = previous;
    unit_ = printUnit;
    scaledCharWidth_ = metrics_.charWidth;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const long long start = PageStart(page, unit_);
    if (start > 0) {
        long long counter = start;
        const int first = PageFirstLine(counter);
        // Moves counter on to the following page's start, and ColumnBefore below is given that
        // moved value; start still holds this page's own.
        const int next = NextPageStart(unit_, counter);
        const EditorPageLines lines(*this);
        const PageWalk walk = MakePageWalk(lines, unit_);
        const int last = walk.LastLine(next);
        const PageGeometry geometry = PagePixels();
        const wxRect printable(geometry.left, geometry.top, geometry.printableWidth,
                               geometry.printableHeight);
        const long long offset =
            walk.ColumnBefore(counter) * geometry.printableWidth - geometry.left + LeftMargin;
        horizontalOffset_ =
            static_cast<int>(std::clamp<long long>(offset, INT_MIN / 2, INT_MAX / 2));

        const SelectionRec savedSelection = selection_;
        // A page may lie wholly below the text; it then has no lines to draw, but its embedded
        // windows are still drawn.
        if (first <= LineCount()) {
            // Nothing on paper is highlighted: the selection lies behind the page's last line,
            // and the lines from the first to the last are drawn as a caret range.
            const int shownLast = std::min(last, LineCount());
            lines_.Select(shownLast);
            const TextPos past{static_cast<int>(lines_.Current().text.VisibleLength()) + 1,
                               shownLast};
            selection_.recording = false;
            selection_.Set(past, past, false);
            selection_.previousCaret = TextPos{0, first};
            topLine_ = first;
            dc.SetClippingRegion(printable);
            fullRepaint_ = false;
            DrawLines(dc, printable, false);
            dc.DestroyClippingRegion();
        }
        // The embedded windows are drawn with the screen's scales, so these come back before
        // DrawChildWindows and not only with the rest.
        fontScale_ = saved.fontScale;
        achievedScale_ = saved.achievedScale;
        if (!(options_ & HideDiags)) DrawChildWindows(dc, savedOffset, first, last, printable);
        selection_ = savedSelection;
    }

    // From here on the screen state returns, also when the page does not exist, so every change
    // made above needs its counterpart here.
    hitTest_ = savedHitTest;
    horizontalOffset_ = savedOffset;
    topLine_ = savedTop;
    RestoreScreenScale(saved);
    dc.SetFont(wxNullFont);
}
