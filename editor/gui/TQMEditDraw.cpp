// Drawing of the editor's lines: into the window (paints and the partial repaints of the caret
// line), a printer page or a foreign device. The same walk over a line serves the caret scroll
// (measuring only) and the hit test (the column under the mouse).

#include "controls/wxResizeableControl.h"
#include "editor/DisplayString.h"
#include "editor/gui/FocusCaret.h"
#include "editor/gui/HalfLineUnit.h"
#include "editor/gui/TQMEdit.h"
#include "platform/gui/ManyChildren.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

wxColour SystemColour(wxSystemColour which)
{
    return wxSystemSettings::GetColour(which);
}

// A device context with a graphics context behind it makes a new font for each text colour.
void SetTextColour(wxDC& dc, const wxColour& colour)
{
    if (dc.GetTextForeground() != colour) dc.SetTextForeground(colour);
}

// Parentheses of a plain formula line by nesting depth.
wxColour DepthColour(int depth)
{
    // The rows repeat after seven levels: depth 1 takes row 0, depth 7 row 6, and depth 8 row 0
    // again, since (8 - 1) % 7 is 0. A closing parenthesis without a partner arrives with depth 0
    // or less and is black.
    static const unsigned char table[7][3] = {{0, 0, 0},   {255, 0, 0},   {0, 159, 0},
                                              {0, 0, 255}, {191, 0, 191}, {0, 175, 175},
                                              {175, 175, 0}};
    if (depth < 1) return *wxBLACK;
    const auto& c = table[(depth - 1) % 7];
    return wxColour(c[0], c[1], c[2]);
}

// A window's drawing for a page starts, as its painting on the screen does, by filling its
// rectangle with its background: nothing under it shows through.
void CoverWithBackground(wxDC& dc, const wxWindow& window, const wxSize& size)
{
    const wxBrush brush = dc.GetBrush();
    const wxPen pen = dc.GetPen();
    dc.SetBrush(wxBrush(window.GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(pen);
    dc.SetBrush(brush);
}

} // namespace

// Paints in layers: background, then the text with its selection, then the caret. The area's left
// and right edges are kept in members while inPaint_ is set, so that the line walk far below can
// leave out text beside them. Each way out after inPaint_ is set has to clear it again.
void TQMEdit::OnPaint(wxPaintEvent&)
{
    // Created even when nothing but the background is painted: without a wxPaintDC some platforms
    // keep the region invalid and send the paint event over and over.
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // The lines are laid out for the printer now, so their positions do not fit the window.
    if (printLayout_) return;
    // The bounding box of the whole update region: two small separate spots give one rectangle
    // that spans both.
    const wxRect area = GetUpdateRegion().GetBox();
    // A blink of the caret shows no new part of the page: the windows out of view stay out.
    if (const wxCaret* caret = GetCaret();
        !caret || !wxRect(caret->GetPosition(), caret->GetSize()).Contains(area))
        LetInChildrenInView();
    ++paints_;
    inPaint_ = true;
    paintedPixels_ += static_cast<long long>(area.width) * area.height;
    paintLeft_ = area.GetLeft();
    paintRight_ = area.GetRight();
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    fullRepaint_ = true;
    if (paintWithKeptWidths_ && LinesLeftOfPaintArea(area)) {
        // A strip beside the text (where the toolkit fades its scroll bars in and out) needs
        // neither fonts nor measuring.
        DrawPageGuides(dc, area);
        PaintCaret(dc);
        inPaint_ = false;
        return;
    }
    // Either the widths kept from earlier are used and dc is only drawn on, or dc becomes the
    // measuring device as well. The two ways are closed differently below, so kept must decide
    // both times.
    const bool kept = paintWithKeptWidths_ && BeginDrawingOn(dc);
    wxDC* previous = kept ? nullptr : UseMeasuringDC(dc);
    SelectFormatFont(L'0', 0, true);
    DrawLines(dc, area, false);
    if (kept)
        EndDrawingOn();
    else
        ReleaseMeasuringDC(previous);
    PaintCaret(dc);
    inPaint_ = false;
}

// Does nothing without a caret or with one that is not a FocusCaret, since the cast then gives
// null.
void TQMEdit::PaintCaret(wxDC& dc)
{
    // Last, over the text; the toolkit paints the page windows over it afterwards.
    if (auto* caret = dynamic_cast<FocusCaret*>(GetCaret())) caret->Paint(dc, GetUpdateRegion());
}

// Tells from the stored width alone that a line ends left of the painted strip. False also means
// that it cannot be told, and the line is then walked as usual. The caller must have selected line
// index in lines_, because the text is read from the current line.
bool TQMEdit::LineLeftOfPaintArea(int index)
{
    if (!endWalksAtPaintArea_ || !paintWithKeptWidths_ || !inPaint_ || outputDC_ || printLayout_)
        return false;
    // The caret and the selection's boundaries are placed as their lines are walked.
    if (index >= selection_.orderedStart.line && index <= selection_.orderedEnd.line) return false;
    const BruchType& line = lines_.Current();
    // Format codes change the font within the line: its measured width does not hold then.
    if (line.text.VisibleLength() != line.text.Length() || IsPageBreakText(line.text)) return false;
    // Runs measured apart may add up to a pixel more each than the line measured whole, the
    // line ends in a blank, and a glyph may reach past its advance.
    const long long right = static_cast<long long>(LeftMargin) - horizontalOffset_ + line.width +
                            line.text.Length() + 3LL * std::max(bracketHeight_, 2 * unit_);
    return right < paintLeft_;
}

// Passes over the lines above the area and tests those that cross it. The answer is also true when
// no line crosses it, as below the end of the text.
bool TQMEdit::LinesLeftOfPaintArea(const wxRect& area)
{
    // The line test reads the ordered ends of the selection and the walk reads line heights, so
    // both are brought up to date first.
    SyncHeightIndex();
    selection_.Order();
    const int count = LineCount();
    int line = topLine_;
    int y = 0;
    while (line <= count && y + LineUnits(line) * unit_ <= area.GetTop()) y += LineUnits(line++) * unit_;
    for (; line <= count && area.GetBottom() >= y; ++line) {
        lines_.Select(line);
        if (!LineLeftOfPaintArea(line)) return false;
        y += LineHeight(lines_.Current());
    }
    return true;
}

// Entry 1 of the extents belongs to the line as a whole. The 2 is the base row, two units high:
// with one unit above, one below and a unit of 8 pixels the line is 32 pixels high.
int TQMEdit::LineHeight(const BruchType& line) const
{
    return (line.extentAbove[1] + line.extentBelow[1] + 2) * unit_;
}

// Tells whether a run at x can be left out of the drawing. With paintLeft_ at 100 and a bracket
// height of 16, a run at 50 that is 30 wide ends at 96 with its room and is left out; one that is
// 34 wide reaches 100 and is drawn. Text left of the area is left out only while drawDC_ is set.
bool TQMEdit::OutsidePaintArea(int x, int width) const
{
    if (!endWalksAtPaintArea_ || !inPaint_) return false;
    if (x > paintRight_) return true;
    // A glyph may reach past its advance (italics): a line height of room on the left.
    return drawDC_ && x + width + bracketHeight_ < paintLeft_;
}

// Draws lines in one of two ways: from topLine_ down through the area, or, with fullRepaint_ off,
// just the lines between the previous caret and the selection's end. A request for the short way
// holds for one call, since the flag is set again at the end. Hit testing is switched off
// meanwhile, so that the walk tracks the selection instead of changing it.
void TQMEdit::DrawLines(wxDC& dc, const wxRect& area, bool noMargin)
{
    // On a page the text starts below the top margin, unless the caller has placed it already.
    int y = (printLayout_ && !noMargin) ? PagePixels().top : 0;
    const bool savedHitTest = hitTest_;
    hitTest_ = false;
    selection_.drawState = SelectionRec::Before;
    selection_.Order();
    // A paint drawing on dc measures on the device it opened; a picture placed as on the screen
    // goes on measuring on the editor's own.
    const bool keepsMeasuring = drawDC_ == &dc || (placesAsOnScreen_ && outputDC_ == &dc);
    // A null previous device marks the outermost use: this call then selects the base font and
    // lets go of the device at the end. Otherwise the earlier device is put back.
    wxDC* previous = keepsMeasuring ? measuringDC_ : UseMeasuringDC(dc);
    if (!previous) SelectFormatFont(L'0', 0, true);
    SyncHeightIndex();

    const auto stateFor = [this](int line) {
        return (line > selection_.orderedStart.line && line <= selection_.orderedEnd.line)
                   ? SelectionRec::Inside
                   : SelectionRec::Before;
    };
    const int areaBottom = area.GetTop() + area.GetHeight() - 1;
    const int count = LineCount();
    if (fullRepaint_) {
        int line = topLine_;
        // Leaves y at the top of the first line that reaches into the area. With lines of 32
        // pixels and an area starting at 70, two lines are passed over and the third starts at 64.
        while (line <= count && y + LineUnits(line) * unit_ <= area.GetTop()) {
            y += LineUnits(line) * unit_;
            ++line;
        }
        selection_.drawState = stateFor(line);
        if (line <= count) lines_.Select(line);
        for (; line <= count && areaBottom >= y; ++line) {
            lines_.Select(line);
            // Passing over the line by its height loses no change of drawState: lines touched by
            // the selection are refused by LineLeftOfPaintArea.
            if (drawDC_ == &dc && LineLeftOfPaintArea(line))
                y += LineHeight(lines_.Current());
            else
                DrawCurrentLine(y);
        }
    } else {
        // Not above topLine_, because y is counted from that line's top.
        const int first = std::max(std::min(selection_.previousCaret.line, selection_.end.line), topLine_);
        const int last = std::max(selection_.previousCaret.line, selection_.end.line);
        y += static_cast<int>((heights_.Prefix(first - 1) - heights_.Prefix(topLine_ - 1)) * unit_);
        selection_.drawState = stateFor(first);
        // In print layout the area's bottom does not end the loop.
        for (int line = first; line <= count && line <= last && (printLayout_ || areaBottom >= y);
             ++line) {
            lines_.Select(line);
            DrawCurrentLine(y);
        }
    }
    if (!printLayout_ && previous) DrawPageGuides(dc, area);
    if (!previous) {
        // Takes the editor's font out of the device, which the caller goes on using.
        dc.SetFont(wxNullFont);
        measuringDC_ = nullptr;
    } else {
        measuringDC_ = previous;
    }
    fullRepaint_ = true;
    hitTest_ = savedHitTest;
}

// Draws or measures the selected line with its top at y, moves y to the next line's top and
// returns the rightmost x reached. A laid-out formula is drawn element by element at stored
// positions; other lines run from left to right. Caret, selection and hit test are served on the
// way through the column count.
int TQMEdit::DrawCurrentLine(int& y)
{
    BruchType& line = lines_.Current();
    drawLine_ = lines_.Index();
    if (Drawing()) ++linesDrawn_;
    const int u = unit_;
    const int height = LineHeight(line);
    int x = LeftMargin - horizontalOffset_;
    int right = x;
    int column = 0;
    SegmentState segments;
    // Both flags are reset for each line, so that a walk ended early on one line does not cut off
    // the next.
    lineEndsOffArea_ = false;
    lineWalkEnded_ = false;

    if (IsLaidOut(line) && (options_ & FractionView)) {
        SetSelectionColours(selection_.drawState == SelectionRec::Inside, false);
        currentBracketGroup_ = -1;
        const FastString<wchar_t>& display = line.displayText;
        const wchar_t* s = display.c_str();
        const unsigned length = display.Length();
        // The base row lies below the room reserved above it. With y at 100, two units above and a
        // unit of 8, it starts at 116; an element at level -2 then starts at 100.
        int rowTop = y + line.extentAbove[1] * u;
        // Jumps to element n of the layout. x may move back to the left here, as from the end of a
        // numerator to the start of its denominator.
        const auto goTo = [&](int n) {
            x = line.xPositions[n] + LeftMargin - horizontalOffset_;
            rowTop = y + (line.extentAbove[1] + line.levels[n]) * u;
            currentBracketGroup_ = line.bracketGroup[n];
        };
        unsigned pos = 0;
        while (pos < length) {
            if (s[pos] == DisplayString::ElementMark) {
                const int n = DisplayString::ElementAt(display, pos);
                // A marker that names no element ends the walk over the text, but the line's end
                // is still handled below.
                if (n < 0) break;
                pos += DisplayString::MarkerLength;
                goTo(n);
                // A fraction bar is written as a marker for its left end, the bar mark and a
                // marker for its right end.
                if (pos < length && s[pos] == DisplayString::BarMark) {
                    const int m = DisplayString::ElementAt(display, pos + 1);
                    if (m < 0) break;
                    // The bar takes one column of its own, so a caret or selection boundary may
                    // stand in front of it.
                    TrackDrawPosition(x, rowTop, column);
                    ++column;
                    // The thickness grows with the zoom and is at least 1: a unit of 8 gives 1 and
                    // a unit of 12 gives 2. The bar runs near the middle of the row, which is two
                    // units high.
                    const int o = std::max(1, 2 * u / 12);
                    const int x1 = x + o;
                    const int y1 = rowTop + u - o / 2 - 1;
                    goTo(m);
                    if (Drawing()) {
                        wxDC& dc = OutDc();
                        dc.SetPen(wxPen(*wxBLACK, o, wxPENSTYLE_SOLID));
                        dc.DrawLine(x1, y1, x - o, rowTop + u - o / 2 - 1);
                        dc.SetPen(wxNullPen);
                    }
                    // The left marker was passed before; this passes the bar mark and the right
                    // marker.
                    pos += 1 + DisplayString::MarkerLength;
                }
                // Kept as a maximum, because the next element may start further left.
                right = std::max(right, x);
                continue;
            }
            // Stops at the next element mark with pos moved up to it. The line's end is not
            // handled here, since other elements may follow.
            DrawTextRuns(s, length, pos, x, rowTop, column, segments, false);
            right = std::max(right, x);
        }
        SelectFormatFont(L'0', 0, false);
        // An empty text with lineEnd set does just the work at the line's end: it tracks the last
        // column and draws the closing blank.
        unsigned none = 0;
        DrawTextRuns(L"", 0, none, x, rowTop, column, segments, true);
        SetSelectionColours(false, false);
        if (outputDC_ && Drawing()) OutDc().DrawText(" ", x, rowTop);
        right = std::max(right, x);
    } else {
        if (IsPageBreakText(line.text) && !printLayout_ && Drawing()) {
            wxDC& dc = OutDc();
            // When a picture's width is set, zero included, it takes the place of the window's.
            const int width = pictureClientWidth_ >= 0 ? pictureClientWidth_ : GetClientSize().x;
            dc.SetPen(wxPen(*wxLIGHT_GREY, 1, wxPENSTYLE_DOT));
            dc.DrawLine(LeftMargin - horizontalOffset_, y + u - 1, width, y + u - 1);
            dc.SetPen(wxNullPen);
            SelectFormatFont(L'0', 0, false);
            const wxColour saved = dc.GetTextForeground();
            dc.SetTextForeground(*wxLIGHT_GREY);
            TextDc().DrawText(_("Page break"),
                        LeftMargin - horizontalOffset_ + static_cast<int>(100 * achievedScale_), y);
            dc.SetTextForeground(saved);
        }
        // Text lines start at the line's top; formula lines leave the room for what stands above
        // the base row.
        const int top = line.textLine ? y : y + line.extentAbove[1] * u;
        unsigned pos = 0;
        // Only here x never goes back left, so what lies past the painted area stays past it.
        const bool mayEnd = endWalksAtPaintArea_ && inPaint_ && Drawing() && !printLayout_ && !outputDC_;
        // Set for this one call. In a laid-out formula x jumps back, so text beyond the right edge
        // says nothing about what follows.
        walkMayEnd_ = mayEnd;
        DrawTextRuns(line.text.c_str(), line.text.Length(), pos, x, top, column, segments, true);
        walkMayEnd_ = false;
        lineEndsOffArea_ = false;
        right = x;
    }
    // Uses the height from the layout, so the next line stands right even when the walk ended
    // early.
    y += height;
    return right;
}

// Walks the text from pos to the next element mark or the end, drawing the runs between format
// codes and applying the codes. pos, x and column come back moved on, so the caller can go on from
// there. With lineEnd set and the end reached, the caret, the selection and the blank behind the
// text are handled too.
void TQMEdit::DrawTextRuns(const wchar_t* text, unsigned length, unsigned& pos, int& x, int y,
                           int& column, SegmentState& segments, bool lineEnd)
{
    // Kept across the runs of this call, so a format code between two parentheses does not disturb
    // their depth.
    int depth = 0;
    for (;;) {
        // The walk may stop early only when no caret or selection boundary lies ahead on the line,
        // because those are placed as their columns are passed.
        lineEndsOffArea_ = walkMayEnd_ && !BoundaryAhead(column);
        if (EndsWalkAt(x)) {
            // What follows is neither seen nor tracked: only the line's end is left to do.
            pos = length;
            break;
        }
        unsigned end = pos;
        while (end < length && text[end] != DisplayString::ElementMark &&
               text[end] != FormatStrObj::CodeMark)
            ++end;
        const unsigned count = end - pos;
        if (count) {
            // The hit test needs x at the run's start, so it comes before DrawRun, which moves x
            // to the run's end. No split at selection boundaries is needed then.
            if (hitTest_) {
                HitTestRun(text + pos, count, x, y, column, segments);
                wxSize extent;
                DrawRun(x, y, text + pos, count, extent, segments, depth);
            } else {
                DrawRunParts(text + pos, count, x, y, column, segments, depth);
            }
            // Counts characters and not format codes: the branch for codes below moves pos alone.
            column += static_cast<int>(count);
            pos = end;
            if (lineWalkEnded_) {
                pos = length;
                break;
            }
        }
        if (pos < length && text[pos] == FormatStrObj::CodeMark) {
            // The character behind the code mark names the format, and in a code of length 3 the
            // next one is its argument. A page break changes no font, and a code cut short is
            // passed over.
            const unsigned codeLength = FormatStrObj::CodeLengthAt(text, length, pos);
            const wchar_t flag = codeLength >= 2 ? text[pos + 1] : 0;
            if (flag && flag != FormatStrObj::PageBreakFlag)
                SelectFormatFont(flag, codeLength == 3 ? text[pos + 2] : 0, false);
            pos += codeLength;
            continue;
        }
        break;
    }
    // pos below length means that an element mark stopped the walk, so the line goes on in the
    // caller.
    if (pos < length || !lineEnd) return;
    SelectFormatFont(L'0', 0, false);
    if (hitTest_) {
        // A point right of the line's last character takes the line's end.
        if (selection_.end.line == 0) {
            selection_.Set(selection_.start, TextPos{column, drawLine_}, true);
            MoveCaretTo(x - 1, y);
        }
        return;
    }
    // Tracked before the colours are set: a selection that begins at the line's end and goes on to
    // the next line already colours the closing blank.
    TrackDrawPosition(x, y, column);
    SetSelectionColours(selection_.drawState == SelectionRec::Inside, false);
    if (!Drawing()) return;
    if (!drawDC_) {
        TextDc().DrawText(" ", x, y);
        return;
    }
    const TextExtent blank = RunExtent(L" ", 1);
    if (!OutsidePaintArea(x, blank.width)) DrawRunText(" ", x, y, wxSize(blank.width, blank.height));
}

// Draws a run whose extent may be known. A negative width, as in wxDefaultSize, means unknown, and
// the device context then does the whole work.
void TQMEdit::DrawRunText(const wxString& run, int x, int y, const wxSize& extent)
{
    wxDC& dc = TextDc();
    ++runsDrawn_;
    wxGraphicsContext* gc = extent.x >= 0 && drawDC_ && !outputDC_ ? dc.GetGraphicsContext() : nullptr;
    // The shortcut below fits solid backgrounds in copy mode; other settings are left to the
    // device context.
    if (!gc || dc.GetBackgroundMode() != wxBRUSHSTYLE_SOLID || dc.GetLogicalFunction() != wxCOPY) {
        dc.DrawText(run, x, y);
        return;
    }
    // What the device context does for solid text, step by step, with the run's extent known:
    // it would measure the run twice more, for the background and for the area it touched.
    gc->SetBrush(wxBrush(dc.GetTextBackground()));
    gc->SetPen(wxNullGraphicsPen);
    wxGraphicsPath background = gc->CreatePath();
    background.AddRectangle(x, y, extent.x, extent.y);
    gc->FillPath(background);
    gc->DrawText(run, x, y);
    // The graphics context is shared with the device context, whose later drawing expects its own
    // brush and pen to be in place.
    gc->SetBrush(dc.GetBrush());
    gc->SetPen(dc.GetPen());
}

// Looks for the character boundary at or right of the mouse within one run. A hit sets the
// selection's end and the caret; without one the end's line stays 0 and the walk carries on with
// the next run.
void TQMEdit::HitTestRun(const wchar_t* run, unsigned count, int x, int y, int column,
                         const SegmentState& segments)
{
    // A row is two units high. With a unit of 8, a run at y 40 still counts for a mouse at 56 and
    // is passed over for one at 57.
    if (selection_.end.line != 0 || y + 2 * unit_ < mouse_.y) return;
    // The mouse stands at or left of the run's start, so the hit is the column in front of its
    // first character.
    if (x >= mouse_.x) {
        selection_.Set(selection_.start, TextPos{column, drawLine_}, true);
        MoveCaretTo(x - 1, y);
        return;
    }
    const bool marked = SegmentsShown(lines_.Current()) && segments.close == 0;
    // The first boundary at or right of the mouse, by halving over the run's prefixes.
    unsigned low = 1, high = count;
    int found = -1;
    int foundX = 0;
    // With boundaries every 10 pixels from x 0, 8 characters and the mouse at 34, prefix 4 reaches
    // 40 and becomes the upper limit, prefixes 2 and 3 fall short, and the hit is boundary 4.
    while (low < high) {
        const unsigned mid = (low + high) / 2;
        const int bx = x + MeasureSegmentedText(run, mid, marked).width;
        if (bx >= mouse_.x) {
            high = mid;
            found = static_cast<int>(mid);
            foundX = bx;
        } else {
            low = mid + 1;
        }
    }
    if (found < 0 || static_cast<unsigned>(found) != low) {
        if (low >= count) return;  // the boundary behind the run belongs to what follows
        found = static_cast<int>(low);
        foundX = x + MeasureSegmentedText(run, low, marked).width;
        if (foundX < mouse_.x) return;
    }
    selection_.Set(selection_.start, TextPos{column + found, drawLine_}, true);
    MoveCaretTo(foundX - 1, y);
}

// Looks at the raw ends as well as the ordered ones: the caret is placed at the raw end and the
// colours change at the ordered ones. A boundary at column itself still counts as ahead.
bool TQMEdit::BoundaryAhead(int column) const
{
    const SelectionRec& s = selection_;
    for (const TextPos* p : {&s.start, &s.end, &s.orderedStart, &s.orderedEnd})
        if (p->line == drawLine_ && p->column >= column) return true;
    return false;
}

// The next column where the colours change: the start while before the selection, the end while
// inside it. Behind the selection, or when the boundary is on another line or already passed, the
// answer is -1.
int TQMEdit::NextBoundary(int fromColumn) const
{
    const SelectionRec& s = selection_;
    const TextPos* boundary = nullptr;
    if (s.drawState == SelectionRec::Before)
        boundary = &s.orderedStart;
    else if (s.drawState == SelectionRec::Inside)
        boundary = &s.orderedEnd;
    if (!boundary || boundary->line != drawLine_ || boundary->column < fromColumn) return -1;
    return boundary->column;
}

// Cuts a run where its colours change and draws the parts one after another. Ten characters from
// column 0 with columns 3 to 7 selected give the parts 0 to 3, 3 to 7 and 7 to 10; an error column
// adds a further cut.
void TQMEdit::DrawRunParts(const wchar_t* run, unsigned count, int& x, int y, int column,
                           SegmentState& segments, int& depth)
{
    const BruchType& line = lines_.Current();
    // An error column of 0, or one on a text line, becomes -1 and causes no cut.
    const int errorColumn = (line.errorColumn > 0 && !line.textLine) ? line.errorColumn : -1;
    const bool redError = line.noLayout && !line.textLine && mode_ != EditMode::DialogEditor;
    const int runEnd = column + static_cast<int>(count);
    unsigned done = 0;
    while (done < count) {
        const int col = column + static_cast<int>(done);
        const int boundary = NextBoundary(col);
        if (boundary == col) {
            const int before = selection_.drawState;
            TrackDrawPosition(x, y, col);
            // After a change of state a different boundary is next, so it is looked up again
            // before the part's end is chosen. Without a change the part is drawn, which keeps the
            // loop moving.
            if (selection_.drawState != before) continue;
        }
        unsigned stop = count;
        // Counted from the run's start, as stop and done are, and not from the current part.
        if (boundary > col && boundary < runEnd) stop = static_cast<unsigned>(boundary - column);
        if (errorColumn > col && errorColumn < runEnd)
            stop = std::min(stop, static_cast<unsigned>(errorColumn - column));
        // From the error column on, the text stays red even where it is selected.
        const bool keep = redError && errorColumn >= 0 && col >= errorColumn;
        SetSelectionColours(selection_.drawState == SelectionRec::Inside, keep);
        wxSize extent;
        // A boundary inside the part would split it: only one at its end can still come.
        lineEndsOffArea_ = walkMayEnd_ && !BoundaryAhead(col + 1);
        DrawRun(x, y, run + done, stop - done, extent, segments, depth);
        if (lineWalkEnded_) return;
        done = stop;
    }
}

// Takes note of one column boundary during the walk. In a hit test it may become the hit;
// otherwise it places the caret and moves drawState on from Before through Inside to After.
void TQMEdit::TrackDrawPosition(int x, int y, int column)
{
    // x is the boundary's window x; the caret stands one pixel left of it.
    SelectionRec& s = selection_;
    if (hitTest_) {
        if (s.end.line != 0) return;
        // The line's end is accepted wherever the mouse is, so a click right of the text or below
        // it still finds a place.
        const bool lineEnd = column >= static_cast<int>(lines_.Current().text.VisibleLength());
        if (!lineEnd && (x < mouse_.x || y + 2 * unit_ < mouse_.y)) return;
        s.Set(s.start, TextPos{column, drawLine_}, true);
        MoveCaretTo(x - 1, y);
        return;
    }
    const TextPos here{column, drawLine_};
    // The caret belongs to the raw end of the selection, which comes first when the selection was
    // made backwards.
    if (here == s.end) MoveCaretTo(x - 1, y);
    // An empty selection goes straight to After, so nothing gets the selection's colours.
    if (s.drawState == SelectionRec::Before && here == s.orderedStart) {
        s.drawState = s.IsEmpty() ? SelectionRec::After : SelectionRec::Inside;
    } else if (s.drawState == SelectionRec::Inside && here == s.orderedEnd) {
        s.drawState = SelectionRec::After;
    } else if (s.drawState == SelectionRec::Before && !s.IsEmpty() && column == 0 &&
               lines_.Current().text.Length() == 0 && drawLine_ >= s.orderedStart.line &&
               drawLine_ < s.orderedEnd.line) {
        // An empty line has no character to show a selection by. Inside is set here so that its
        // closing blank is coloured.
        s.drawState = SelectionRec::Inside;
    }
}

bool TQMEdit::SegmentsShown(const BruchType& line) const
{
    return IsLaidOut(line) && (options_ & MarkLabels) && (options_ & FractionView);
}

// Chooses the way to draw by the kind of line. Both ways with parentheses pass the text between
// them to DrawSegmentedText, which ends in DrawPlainText, where x is moved on by the measured
// width.
void TQMEdit::DrawRun(int& x, int y, const wchar_t* text, unsigned count, wxSize& extent,
                      SegmentState& segments, int& depth)
{
    const BruchType& line = lines_.Current();
    if (line.textLine)
        DrawSegmentedText(x, y, text, count, extent, segments);
    else if (IsLaidOut(line) && (options_ & FractionView))
        DrawWithTallBrackets(x, y, text, count, extent, segments);
    else
        DrawWithDepthColours(x, y, text, count, extent, segments, depth);
}

// Splits text into plain parts, labels in square brackets and comments in quotes, and gives the
// last two their own font and colour. segments.close holds the awaited closing mark between calls,
// so a segment cut by a format code or a selection boundary goes on in the next run.
void TQMEdit::DrawSegmentedText(int& x, int y, const wchar_t* text, unsigned count,
                                wxSize& extent, SegmentState& segments)
{
    if (!SegmentsShown(lines_.Current())) {
        DrawPlainText(x, y, text, count, extent);
        return;
    }
    // Without colour on paper the quotes stay visible to mark a comment; the brackets of a label
    // are blanked in either case.
    const bool greyPaper = OnPaper() && !page_.colour;
    wxDC& dc = OutDc();
    unsigned i = 0;
    while (i < count && !lineWalkEnded_) {
        bool opening = false;
        if (!segments.close) {
            unsigned j = i;
            while (j < count && text[j] != L'[' && text[j] != L'"') ++j;
            if (j > i) DrawPlainText(x, y, text + i, j - i, extent);
            if (j >= count || lineWalkEnded_) break;
            segments.close = text[j] == L'[' ? L']' : L'"';
            opening = true;
            i = j;
        }
        // Starts behind the opening mark, since a quote would otherwise close the comment it
        // opens.
        unsigned k = opening ? i + 1 : i;
        while (k < count && text[k] != segments.close) ++k;
        const bool closed = k < count;
        const unsigned end = closed ? k + 1 : count;
        const bool label = segments.close == L']';
        std::wstring part(text + i, end - i);
        const bool blank = label || !greyPaper;
        // The marks become blanks and are not taken out, so columns still match the text: [ab] is
        // drawn as four characters.
        if (opening && blank) part.front() = L' ';
        if (closed && blank) part.back() = L' ';
        SelectCachedFont(label ? CachedFont::Label : CachedFont::Comment);
        const wxColour savedColour = dc.GetTextForeground();
        // Selected text keeps its highlight colours, because there the background is not the
        // window's.
        if (!greyPaper && dc.GetTextBackground() == SystemColour(wxSYS_COLOUR_WINDOW))
            SetTextColour(dc, ColourFromValue(label ? labelColour_ : commentColour_));
        DrawPlainText(x, y, part.c_str(), static_cast<unsigned>(part.size()), extent);
        SelectCachedFont(CachedFont::Plain);
        SetTextColour(dc, savedColour);
        // An unclosed segment keeps its mark, and the next call takes it up.
        if (closed) segments.close = 0;
        i = end;
    }
}

void TQMEdit::DrawWithDepthColours(int& x, int y, const wchar_t* text, unsigned count,
                                   wxSize& extent, SegmentState& segments, int& depth)
{
    wxDC& dc = OutDc();
    unsigned i = 0;
    while (i < count) {
        unsigned j = i;
        while (j < count && text[j] != L'(' && text[j] != L')') ++j;
        if (j > i) DrawSegmentedText(x, y, text + i, j - i, extent, segments);
        if (j >= count || EndsWalkAt(x)) break;
        // Raised before an opening parenthesis is drawn and lowered after a closing one, so both
        // of a pair get the same colour: (()) is drawn with depths 1, 2, 2, 1.
        if (text[j] == L'(') ++depth;
        const wxColour saved = dc.GetTextForeground();
        SetTextColour(dc, DepthColour(depth));
        DrawPlainText(x, y, text + j, 1, extent);
        SetTextColour(dc, saved);
        if (text[j] == L')') --depth;
        i = j + 1;
    }
}

void TQMEdit::DrawWithTallBrackets(int& x, int y, const wchar_t* text, unsigned count,
                                   wxSize& extent, SegmentState& segments)
{
    const BruchType& line = lines_.Current();
    const int group = currentBracketGroup_;
    // Parentheses around content of a single row's height are drawn as ordinary text.
    if (group < 0 || (line.extentAbove[group] <= 0 && line.extentBelow[group] <= 0)) {
        DrawSegmentedText(x, y, text, count, extent, segments);
        return;
    }
    const bool marked = SegmentsShown(line);
    unsigned i = 0;
    while (i < count) {
        // A copy that looks ahead, so that parentheses inside labels and comments stay text. The
        // state in segments is moved on by DrawSegmentedText when it gets the same characters.
        wchar_t close = segments.close;
        unsigned j = i;
        for (; j < count; ++j) {
            const wchar_t c = text[j];
            if (close) {
                if (c == close) close = 0;
            } else if (marked && c == L'[') {
                close = L']';
            } else if (marked && c == L'"') {
                close = L'"';
            } else if (c == L'(' || c == L')') {
                break;
            }
        }
        if (j > i) DrawSegmentedText(x, y, text + i, j - i, extent, segments);
        if (j >= count) break;
        DrawTallBracket(x, y, text[j], group);
        // Moved on here and not in DrawTallBracket, which returns early when nothing is drawn;
        // measuring so gives the same positions as drawing.
        x += bracketWidth_;
        i = j + 1;
    }
}

// Draws one parenthesis as high as its group, from above pixels over y to below pixels under it.
// The page gets half an ellipse, other outputs a line with bent ends.
void TQMEdit::DrawTallBracket(int x, int y, wchar_t bracket, int group)
{
    if (!Drawing()) return;
    const BruchType& line = lines_.Current();
    const int u = unit_;
    int above = line.extentAbove[group] * u;
    int below = static_cast<int>(metrics_.charHeight * fontScale_) + line.extentBelow[group] * u;
    const int width = bracketWidth_;
    wxDC& dc = OutDc();
    const wxColour colour = dc.GetTextForeground();
    // On the screen the ground is filled first, so that a selection's colour runs through behind
    // the bracket.
    if (!printLayout_ && !outputDC_ && dc.GetBackgroundMode() == wxBRUSHSTYLE_SOLID) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(dc.GetTextBackground()));
        dc.DrawRectangle(x, y - above, width, above + below);
    }
    const int f = std::max(1, 2 * u / 18);
    above -= f;
    below -= static_cast<int>(metrics_.externalLeading * fontScale_ + f + 1);
    if (printLayout_) {
        double sx = 1.0, sy = 1.0;
        dc.GetUserScale(&sx, &sy);
        // The scale is set to 1 and the coordinates are multiplied by hand, so the arc is placed
        // in device pixels: at a scale of 4, x 50 becomes 200.
        dc.SetUserScale(1.0, 1.0);
        dc.SetPen(wxPen(colour, std::max(1, static_cast<int>(sx)), wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        const int boxY = static_cast<int>(y * sy) - static_cast<int>(above * sy);
        const int boxHeight = static_cast<int>((above + below) * sy);
        // About twice the bracket's width, because half of the ellipse is used. For the closing
        // one the box starts a width further left, which puts its right half in place.
        const int boxWidth = 2 * static_cast<int>(width * sx) - static_cast<int>(f * sx) - 2;
        if (bracket == L'(')
            dc.DrawEllipticArc(static_cast<int>(x * sx) + static_cast<int>(f * sx) + 1, boxY,
                               boxWidth, boxHeight, 90, 270);
        else
            dc.DrawEllipticArc(static_cast<int>(x * sx) + static_cast<int>(f * sx) -
                                   static_cast<int>(width * sx) + 1,
                               boxY, boxWidth, boxHeight, -90, 90);
        dc.SetUserScale(sx, sy);
    } else {
        // m is the x of the upright stroke and l that of the tips; the limits keep them at least
        // one pixel apart, however narrow the bracket.
        int m, l;
        if (bracket == L'(') {
            m = x + f;
            l = std::max(x + width - f / 2 - 1, m + 1);
        } else {
            l = x + f / 2;
            m = x + width - f - 1;
            l = std::min(l, m - 1);
        }
        const int span = std::abs(l - m);
        // Moves the bend's middle point a third of the way towards the tip. With x 0, width 8 and
        // f 1, an opening bracket has m 1, l 7 and k 2; spans of 1 or 2 pixels get no shift.
        const int k = (span > 2 || span < 1) ? (l - m) / 3 : 0;
        // A fifth of the height, with each bent end taking twice that. At 50 pixels, w is 10 and
        // the upright stroke covers the middle 10.
        const int w = std::max((above + below) / 5, std::abs(k));
        dc.SetPen(wxPen(colour, f, wxPENSTYLE_SOLID));
        const wxPoint top[] = {{l, y - above}, {m + k, y - above + w}, {m, y - above + 2 * w}};
        dc.DrawLines(3, top);
        dc.DrawLine(m, y - above + 2 * w, m, y + below - 2 * w);
        const wxPoint bottom[] = {{l, y + below}, {m + k, y + below - w}, {m, y + below - 2 * w}};
        dc.DrawLines(3, bottom);
    }
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

// Measures a piece of text, draws it when drawing is on, and moves x behind it. Placement and
// measuring share this path, so x moves on by the width even for text that is not drawn.
void TQMEdit::DrawPlainText(int& x, int y, const wchar_t* text, unsigned count, wxSize& extent)
{
    if (count == 0 || EndsWalkAt(x)) return;
    if (!outputDC_) {
        wxCoord w = 0, h = 0;
        // Runs of up to LongRun characters take their size from RunExtent. Longer ones are
        // measured on the device and passed on without a size. Text lower than the bracket height
        // is moved down to the common bottom: height 12 in 16 starts 4 pixels lower.
        if (drawDC_ && count <= LongRun) {
            const TextExtent kept = RunExtent(text, count);
            w = kept.width;
            h = kept.height;
        } else {
            Dc().GetTextExtent(wxString(text, count), &w, &h);
        }
        // Text beside a paint's area would only be clipped away.
        if (Drawing() && !OutsidePaintArea(x, w))
            DrawRunText(wxString(text, count), x, bracketHeight_ > h ? y + (bracketHeight_ - h) : y,
                        drawDC_ && count <= LongRun ? wxSize(w, h) : wxDefaultSize);
        x += w;
        extent = wxSize(w, h);
        return;
    }
    if (placesAsOnScreen_) {
        DrawCharactersAsOnScreen(x, y, text, count, extent);
        return;
    }
    int width = 0;
    // On other outputs the characters are placed one by one by the device's own widths, and a tab
    // takes the width of three blanks.
    for (unsigned i = 0; i < count; ++i) {
        const wxString one = text[i] == L'\t' ? wxString("   ") : wxString(text[i]);
        wxCoord w = 0, h = 0;
        Dc().GetTextExtent(one, &w, &h);
        if (Drawing()) OutDc().DrawText(one, x, y);
        x += w;
        width += w;
    }
    extent = wxSize(width, bracketHeight_);
}

void TQMEdit::DrawCharactersAsOnScreen(int& x, int y, const wchar_t* text, unsigned count, wxSize& extent)
{
    // The screen's widths of the characters, spread over the screen's width of the run: no
    // device's rounding of single characters adds up along the line, and the text is cut
    // where the screen cuts it.
    const TextExtent run = RunExtent(text, count);
    std::vector<int> widths(count);
    long long sum = 0;
    for (unsigned i = 0; i < count; ++i) sum += widths[i] = RunExtent(text + i, 1).width;
    long long before = 0;
    for (unsigned i = 0; i < count; ++i) {
        // Three characters of 5 pixels in a run of 14 start at 0, 5 * 14 / 15 = 4 and 10 * 14 / 15
        // = 9. If the single widths add up to nothing, the characters stand at x.
        const int at = x + (sum > 0 ? static_cast<int>(before * run.width / sum) : 0);
        if (Drawing()) OutDc().DrawText(text[i] == L'\t' ? wxString("   ") : wxString(text[i]), at, y);
        before += widths[i];
    }
    x += run.width;
    extent = wxSize(run.width, bracketHeight_);
}

// Sets the colours of the text that follows. keep makes the text red and leaves the background as
// selected asks; without a measuring device nothing is set.
void TQMEdit::SetSelectionColours(bool selected, bool keep)
{
    if (!measuringDC_) return;
    wxDC& dc = OutDc();
    const wxColour background = SystemColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
    if (dc.GetTextBackground() != background) dc.SetTextBackground(background);
    const wxSystemColour text = selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT;
    SetTextColour(dc, keep ? *wxRED : SystemColour(text));
}

wxRect TQMEdit::LinesRect(int first, int last)
{
    SyncHeightIndex();
    const wxSize client = GetClientSize();
    first = std::max(first, topLine_);
    if (last < first) return wxRect();
    const long long base = heights_.Prefix(topLine_ - 1);
    const long long top = (heights_.Prefix(first - 1) - base) * unit_;
    const long long bottom = (heights_.Prefix(last) - base) * unit_;
    if (top >= client.y) return wxRect();
    return wxRect(0, static_cast<int>(top), client.x,
                  static_cast<int>(std::min<long long>(bottom, client.y) - top));
}

void TQMEdit::RefreshLines(const wxRect& rect)
{
    if (rect.IsEmpty() || printLayout_) return;
    // Only the rectangle's lines meet the update region, so only they are drawn.
    RefreshRect(rect, true);
    // Paints at once and does not wait for the event loop.
    Update();
}

void TQMEdit::RedrawCaretLine()
{
    wxRect rect;
    if (!GetCaretLineRect(rect)) return;
    RefreshLines(rect);
}

// Covers the line the caret left as well as the one it is on now. The smaller number goes first,
// because LinesRect takes a reversed range as empty.
void TQMEdit::RedrawCaretRange()
{
    const int a = selection_.previousCaret.line;
    const int b = selection_.end.line;
    RefreshLines(LinesRect(std::min(a, b), std::max(a, b)));
}

// Draws a hollow caret two pixels wide in grey, or removes it by drawing the same outline in the
// window's colour. With text selected there is nothing to draw.
void TQMEdit::DrawInactiveCaret(int x, int y, bool erase)
{
    if (!measuringDC_ || !selection_.IsEmpty()) return;
    wxDC& dc = OutDc();
    const int h = unit_ * 10 / 6 - 1;
    if (erase) {
        dc.SetPen(wxPen(SystemColour(wxSYS_COLOUR_WINDOW), 1, wxPENSTYLE_SOLID));
    } else {
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetPen(wxPen(wxColour(127, 127, 127), 1, wxPENSTYLE_SOLID));
    }
    dc.DrawLine(x, y, x + 1, y);
    dc.DrawLine(x + 1, y, x + 1, y + h);
    dc.DrawLine(x + 1, y + h, x, y + h);
    dc.DrawLine(x, y + h, x, y);
    dc.SetPen(wxNullPen);
    if (!erase) dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
}

// Draws dotted lines where the printed pages will end: upright ones at multiples of the printable
// width, level ones above the lines that start a new page.
void TQMEdit::DrawPageGuides(wxDC& dc, const wxRect& area)
{
    // Lines beside the area would only be clipped away.
    const auto meets = [](int from, int to, int at) { return at >= from - 1 && at <= to + 1; };
    const wxSize client = GetClientSize();
    dc.SetPen(wxPen(*wxLIGHT_GREY, 1, wxPENSTYLE_DOT));
    // A page no larger than its margins has no printable width or height: no guides, and
    // the walks below always end.
    if (page_.width > 0) {
        const int step = static_cast<int>(
            PixelsX(static_cast<long long>(page_.width) - page_.left - page_.right) *
            achievedScale_);
        if (step > 0) {
            // Starts at the last page edge left of the view, but not before the first. With a step
            // of 500 and 1200 pixels scrolled past the margin, k is 1000 and falls outside at
            // -200; the next, 1500, is drawn at 300.
            long long k = step * std::max<long long>(1, (horizontalOffset_ - LeftMargin) / step);
            for (; k - horizontalOffset_ + LeftMargin < client.x; k += step) {
                const int gx = static_cast<int>(k - horizontalOffset_ + LeftMargin);
                if (gx >= 0 && meets(area.GetLeft(), area.GetRight(), gx))
                    dc.DrawLine(gx, 0, gx, client.y);
            }
        }
    }
    if (page_.height > 0) {
        const int printable =
            PixelsY(static_cast<long long>(page_.height) - page_.top - page_.bottom);
        if (printable > 0) {
            SyncHeightIndex();
            // The unit at scale 1 and not the screen's, so the zoom does not change where pages
            // end.
            const int u0 = HalfLineUnit(metrics_.charHeight, 1.0);
            const long long base = heights_.Prefix(topLine_ - 1);
            long long sum = 0;
            for (int line = 1; line <= LineCount(); ++line) {
                if (heights_.IsPageBreak(line)) {
                    sum = 0;
                    continue;
                }
                const long long h = static_cast<long long>(heights_.Units(line)) * u0;
                if (sum + h <= printable) {
                    sum += h;
                    continue;
                }
                // The line that did not fit opens the next page. With 100 pixels printable and
                // lines of 32, three lines make 96, the guide stands above the fourth, and
                // counting goes on from 32.
                sum = h;
                if (line < topLine_) continue;
                const long long gy = (heights_.Prefix(line - 1) - base) * unit_ - 1;
                if (gy >= client.y) break;
                if (gy >= 0 && meets(area.GetTop(), area.GetBottom(), static_cast<int>(gy)))
                    dc.DrawLine(0, static_cast<int>(gy), client.x, static_cast<int>(gy));
            }
        }
    }
    dc.SetPen(wxNullPen);
}

void TQMEdit::DrawVisibleText(wxDC& dc, bool scaled, const wxSize& size)
{
    if (printLayout_ || !scaled) return;
    // The picture is the screen's at zoom 1: laid out with the window's own measures, not the
    // foreign device's, and scrolled so that every point stands where the screen shows it,
    // divided by the zoom (the margin left of the text does not zoom on the screen). A device
    // that measured a glyph wider or narrower would move the scroll position's cut into
    // another glyph.
    const int unit = LayoutForPrinting();
    // The scroll position is converted to scale 1 with the left margin held fixed: at zoom 2, a
    // view scrolled 100 pixels past the margin becomes one scrolled 50 past it.
    const int savedOffset = horizontalOffset_;
    horizontalOffset_ = static_cast<int>(
        std::lround(LeftMargin - (LeftMargin - horizontalOffset_) / achievedScale_));
    const SelectionRec savedSelection = selection_;
    const int last = std::min(GetLastVisibleLine(topLine_), LineCount());
    if (last >= 1) {
        lines_.Select(last);
        // An empty selection one column behind the text of the last visible line, so the picture
        // shows no highlight.
        const TextPos past{static_cast<int>(lines_.Current().text.VisibleLength()) + 1, last};
        selection_.recording = false;
        selection_.Set(past, past, false);
    }
    const ScreenScale saved = SaveScreenScale();
    fontScale_ = achievedScale_ = 1.0f;
    GetFontMetrics(metrics_, MakeFont(L'0', 0));
    // The point size stays the screen's, while the other measures come from the font at scale 1.
    metrics_.pointSize = saved.metrics.pointSize;
    unit_ = unit;
    scaledCharWidth_ = metrics_.charWidth;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    BeginMeasuring();
    // Set after measuring has begun on the editor's own device: widths come from there, and only
    // the drawing goes to dc.
    outputDC_ = &dc;
    placesAsOnScreen_ = true;
    SelectFormatFont(L'0', 0, true);
    fullRepaint_ = true;
    DrawLines(dc, wxRect(wxPoint(0, 0), size), true);
    placesAsOnScreen_ = false;
    outputDC_ = nullptr;
    dc.SetFont(wxNullFont);
    EndMeasuring();
    selection_ = savedSelection;
    horizontalOffset_ = savedOffset;
    // The scale goes back first, because RestoreScreenLayout lays the lines out with it.
    RestoreScreenScale(saved);
    RestoreScreenLayout();
}

// Converts a child window's place on the screen to its place on the page that begins with
// firstLine. out is filled for every window; the result is true only for a wxResizeableControl
// that RectOnPage accepts.
bool TQMEdit::ChildRectOnPage(wxWindow& window, int firstLine, int lastLine, int offset, int unit,
                              wxRect& out)
{
    const int top0 = GetLineTop(firstLine, unit);
    const int top1 = GetLineTop(lastLine + 1, unit);
    const wxPoint p = window.GetPosition();
    const wxSize s = window.GetSize();
    const float scale = achievedScale_;
    // The scroll offset is added before the zoom is divided out: with offset 300, the window 100
    // pixels right of the margin and scale 2, this gives 200.
    int x = static_cast<int>((offset + p.x - LeftMargin) / scale);
    int y = static_cast<int>((topOffset_ + p.y) / scale);
    const int w = static_cast<int>(s.x / scale);
    const int h = static_cast<int>(s.y / scale);
    x += LeftMargin - horizontalOffset_;
    const PageGeometry page = PagePixels();
    // Moves the page's first line to the top margin: y 1000 with top0 800 and a margin of 50
    // becomes 250.
    y += page.top - top0;
    out = wxRect(x, y, w, h);
    if (!dynamic_cast<wxResizeableControl*>(&window)) return false;
    return RectOnPage(page, x, y, w, h, static_cast<long long>(top1) + page.top - top0);
}

void TQMEdit::DrawChildWindows(wxDC& dc, int offset, int firstLine, int lastLine,
                               const wxRect& clip)
{
    // The page shows what the screen shows: the windows lie one over the other as there, and
    // each covers what lies under it (the text and the windows below) with its background, as
    // it is painted on the screen.
    for (wxWindow* child : ChildrenBottomUp(*this)) {
        if (!child || child->IsTopLevel()) continue;
        auto* control = dynamic_cast<wxResizeableControl*>(child);
        wxRect r;
        if (!control || !ChildRectOnPage(*child, firstLine, lastLine, offset, unit_, r)) continue;
        double sx = 1.0, sy = 1.0;
        dc.GetUserScale(&sx, &sy);
        // The page's clip is set before the origin moves, since it is given in page coordinates.
        // The second region is intersected with it, so a control neither leaves the page nor its
        // own rectangle.
        dc.SetClippingRegion(clip);
        // The device origin counts in device pixels and not in scaled units, hence the
        // multiplication.
        dc.SetDeviceOrigin(static_cast<int>(r.x * sx), static_cast<int>(r.y * sy));
        dc.SetClippingRegion(0, 0, r.width + 1, r.height + 1);
        CoverWithBackground(dc, *control, r.GetSize());
        control->DrawContent(dc, true, r.GetSize());
        dc.DestroyClippingRegion();
        dc.SetDeviceOrigin(0, 0);
        // Put back for the next window, in case DrawContent has set a scale of its own.
        dc.SetUserScale(sx, sy);
    }
}

int TQMEdit::PrintUnit() const
{
    return HalfLineUnit(metrics_.charHeight, 1.0);
}

TQMEdit::ScreenScale TQMEdit::SaveScreenScale() const
{
    return ScreenScale{metrics_, fontScale_, achievedScale_, unit_, scaledCharWidth_};
}

void TQMEdit::RestoreScreenScale(const ScreenScale& saved)
{
    metrics_ = saved.metrics;
    fontScale_ = saved.fontScale;
    achievedScale_ = saved.achievedScale;
    unit_ = saved.unit;
    scaledCharWidth_ = saved.charWidth;
}

// Lays out the whole text with dc's font measures at scale 1 and returns the unit that goes with
// this layout. The screen's scale is put back before returning, but the lines keep their printer
// positions and printLayout_ stays set until RestoreScreenLayout is called.
int TQMEdit::LayOutAtPrintSize(wxDC& dc)
{
    const ScreenScale saved = SaveScreenScale();
    const int printUnit = PrintUnit();
    fontScale_ = achievedScale_ = 1.0f;
    wxDC* previous = UseMeasuringDC(dc);
    // Selected for the new scale before plainFont_ is measured, and once more after the measures
    // in metrics_ have changed.
    SelectFormatFont(L'0', 0, true);
    GetFontMetrics(metrics_, *plainFont_, &dc);
    metrics_.pointSize = saved.metrics.pointSize;
    unit_ = printUnit;
    scaledCharWidth_ = metrics_.charWidth;
    SelectFormatFont(L'0', 0, true);
    ++layoutGeneration_;
    LayoutLines(1, LineCount(), false);
    ComputeExtent(saved.unit, saved.achievedScale);
    dc.SetFont(wxNullFont);
    measuringDC_ = previous;
    outputDC_ = nullptr;
    RestoreScreenScale(saved);
    printLayout_ = true;
    return printUnit;
}

// Ends the print layout by laying out the lines again for the screen. The scale fields must hold
// the screen's values by then, because the measuring uses them.
void TQMEdit::RestoreScreenLayout()
{
    printLayout_ = false;
    pageWidths_.clear();
    ++layoutGeneration_;
    BeginMeasuring();
    LayoutLines(1, LineCount(), false);
    ComputeExtent(0, 1.0f);
    EndMeasuring();
    // Paints during the print layout showed the bare background, so the whole window is drawn
    // again.
    Refresh(true);
}
