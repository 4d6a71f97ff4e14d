// The editor's mouse: pressing, releasing and moving the left button in the text and its left
// margin, the cursor, the context menu, the wheel and the scroll bars (with the thumb's tip),
// focus changes, the notifications of embedded windows, and the hover tip.

#include "controls/DeleteWindowRequest.h"
#include "controls/MyMacroRecorder.h"
#include "controls/ResizeableEvents.h"
#include "editor/LabelBrackets.h"
#include "editor/gui/EditServices.h"
#include "editor/gui/EditTimer.h"
#include "editor/gui/TQMEdit.h"

#include <wx/caret.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>

// Turns button, motion, wheel, scroll bar and focus events into the selection, the scroll position
// and two kinds of tip. A press captures the mouse and sets hitTest_; motion then waits for a drag
// or extends the selection, and the release or a lost capture clears these flags. HitTest takes no
// point, so mouse_ is stored before it is called. Lines count from 1, and lines_ has one current
// line that many calls here move. Wheel and scroll bar meet in OnScroll. One timer serves the
// hover tip twice: for the wait before the value is asked for and for the tip's life.
int TQMEdit::wheelRemainder_ = 0;
// One tip for all editors. It is a child of the editor that made it, and the weak reference turns
// null by itself when that editor takes the tip down with it.
wxWeakRef<ToolWindow> TQMEdit::thumbTip_;

namespace {

constexpr int HoverDelayMs = 500;
constexpr int TipLifeMs = 5000;
// How far the mouse may move from where a tip was asked for before the tip goes.
constexpr int TipSlack = 5;
// After a scroll step, dragging waits until AutoScrollClock shows this many milliseconds, so the
// text moves at no more than about 20 steps a second however fast it is drawn.
constexpr int AutoScrollStepMs = 50;

bool InsideSelection(SelectionRec& selection, int line, int column)
{
    selection.Order();
    const TextPos& s = selection.orderedStart;
    const TextPos& e = selection.orderedEnd;
    if (s.line == e.line) return line == s.line && column >= s.column && column <= e.column;
    return (line == e.line && column <= e.column) || (line == s.line && column >= s.column) ||
           (line > s.line && line < e.line);
}

} // namespace

bool TQMEdit::Focused() const { return wxWindow::FindFocus() == this; }

// The timer stops even when no tip is open, so this also cancels a tip that is still waiting for
// its delay. A caller that wants a new one has to restart the timer afterwards.
void TQMEdit::DestroyTip()
{
    if (tipWindow_) tipWindow_->Destroy();
    tipWindow_ = nullptr;
    if (timer_) timer_->Stop();
}

void TQMEdit::RedrawAllLines()
{
    // The caret is hidden until Update has painted at once; with Refresh alone the painting would
    // come after ShowCaret and run over the visible caret.
    HideCaret();
    fullRepaint_ = true;
    Refresh(false);
    Update();
    ShowCaret();
}

void TQMEdit::RestartHoverTimer()
{
    // Stopping first makes the delay count from the latest call, and it also drops a running tip
    // lifetime, as both use this timer.
    timer_->Stop();
    timer_->StartOnce(HoverDelayMs);
}

// Left button

void TQMEdit::OnLeftDown(wxMouseEvent& event)
{
    // A click into an editor without the focus only gives it the focus and keeps the selection;
    // a dialog's editor, which the dialog opens without the focus, takes the click as well.
    if (printLayout_ || (!Focused() && mode_ != EditMode::DialogEditor)) {
        SetFocus();
        return;
    }
    if (!Focused()) SetFocus();
    // The old start is the fixed end of a Shift click; without Shift it is replaced below by the
    // pressed position.
    TextPos anchor = selection_.start;
    mouse_ = press_ = event.GetPosition();
    if (!hitTest_ && !HasCapture()) {
        CaptureMouse();
        captured_ = true;
    }
    hitTest_ = true;

    // A press inside the selection may start a drag: the caret stays until the mouse decides.
    int line = 0;
    unsigned column = 0;
    {
        // The trial hit test must leave no trace: recording is off while it runs, and the copy
        // puts back the whole selection, the recording flag included.
        const SelectionRec saved = selection_;
        selection_.recording = false;
        const bool margin = HitTest(false, line, column, true);
        dragPending_ = !saved.IsEmpty() && !margin &&
                       InsideSelection(selection_, line, static_cast<int>(column));
        selection_ = saved;
    }
    if (selection_.extendMarker > 0) --selection_.extendMarker;
    // Capture and hitTest_ stay set here, so OnMotion can begin the drag, or OnLeftUp can place
    // the caret if none came.
    if (dragPending_) return;

    const bool shift = event.ShiftDown();
    const bool ctrl = event.ControlDown();
    selection_.previousCaret = selection_.end;
    const int oldCaretLine = selection_.end.line;
    const bool margin = HitTest(!shift, line, column, false);
    // No line was hit, so the press counts for the line that holds the caret.
    if (line < 1) line = selection_.end.line;
    TextPos caret{static_cast<int>(column), line};
    if (!shift && oldCaretLine != anchor.line) fullRepaint_ = true;
    if (!shift && !ctrl) anchor.line = caret.line;
    if (!margin) {
        if (anchor.line == caret.line && caret.line == oldCaretLine) selection_.previousCaret.column = 0;
        if (!shift) anchor.column = caret.column;
    } else if (ctrl) {
        // Ctrl in the margin selects the whole text. The last line has to be current before its
        // visible length is read as the end column.
        lines_.Select(LineCount());
        anchor = TextPos{0, 1};
        caret = TextPos{static_cast<int>(lines_.Current().text.VisibleLength()), LineCount()};
    } else if (caret.line >= anchor.line) {
        anchor.column = 0;
    } else {
        caret.column = 0;
    }
    KeepLabelsWhole(anchor, caret);
    selection_.Set(anchor, caret, false);
    // The caret's line becomes current again, whichever line the steps above have left selected.
    lines_.Select(caret.line);
    RedrawAllLines();
}

void TQMEdit::OnLeftUp(wxMouseEvent& event)
{
    // Kept because captured_ is cleared below, while CaretPlaced must come last, after the
    // selection and the flags are settled.
    const bool pressedHere = captured_;
    if (dragPending_ && captured_) {
        // Pressed inside the selection and released without a drag: a plain click there.
        mouse_ = event.GetPosition();
        int line = 0;
        unsigned column = 0;
        HitTest(false, line, column, false);
        if (line >= 1) {
            const TextPos at{static_cast<int>(column), line};
            selection_.previousCaret = selection_.end;
            selection_.Set(at, at, true);
            lines_.Select(line);
        }
        RedrawAllLines();
    }
    if (captured_) {
        // wxWidgets asserts when a window releases a mouse it does not hold, so the capture is
        // checked apart from our own flag.
        if (HasCapture()) ReleaseMouse();
        captured_ = false;
        if (MacroRecording()) {
            // Recorded even when unchanged: the played macro must put the caret here.
            const TextPos start = selection_.start;
            const TextPos end = selection_.end;
            // The start first goes one column on, say from 4 to 5, so that setting it back to 4
            // counts as a change and is recorded.
            selection_.Set(TextPos{start.column + 1, start.line}, end, false);
            selection_.Set(start, end, true);
        }
    }
    // A click with a tip open only takes the tip away; without one it starts the hover delay
    // afresh for the line under the mouse.
    if (!tipWindow_) {
        mouse_ = event.GetPosition();
        mouseLine_ = TextLineAtMouse();
        RestartHoverTimer();
        hoverLine_ = mouseLine_;
    } else {
        DestroyTip();
    }
    hitTest_ = false;
    dragPending_ = false;
    // A click inside the selection, or a drag over the text, has placed the caret only now.
    if (pressedHere) CaretPlaced();
}

// Returns 0 below the found line's foot. For a line with its top at 100 and 2 units of 10 pixels,
// y 119 still gives the line and y 120 gives 0. The line found stays current in lines_.
int TQMEdit::TextLineAtMouse()
{
    // The nearest line is found for any point; below the last line there is no text to value.
    int top = 0;
    FindLineAtMouse(top);
    const int line = lines_.Index();
    return mouse_.y < top + LineUnits(line) * unit_ ? line : 0;
}

// The capture is already gone, so nothing is released here. With captured_ cleared, a later button
// release places no caret, and the selection stays as the last motion left it.
void TQMEdit::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    captured_ = false;
    hitTest_ = false;
    dragPending_ = false;
}

void TQMEdit::OnMotion(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    if (tipWindow_ && (std::abs(at.x - tipPosition_.x) > TipSlack ||
                       std::abs(at.y - tipPosition_.y) > TipSlack))
        DestroyTip();
    mouse_ = at;
    if (printLayout_) return;
    if (hitTest_ && dragPending_) {
        MaybeStartDrag();
        return;
    }
    if (hitTest_) {
        ExtendSelectionByMouse();
        return;
    }
    // A button held here was not pressed for this text, as hitTest_ is off, so no hover tip is
    // prepared.
    if (event.ButtonIsDown(wxMOUSE_BTN_ANY)) return;
    mouseLine_ = TextLineAtMouse();
    // Only a change of line restarts the delay; moving along the same line lets it run on.
    if (mouseLine_ != hoverLine_) {
        RestartHoverTimer();
        hoverLine_ = mouseLine_;
    }
}

// Moves only the end of the selection to the mouse; the start stays where the press put it, except
// that the margin widens it to a whole line. The old end goes to previousCaret first, which tells
// below whether anything changed.
void TQMEdit::ExtendSelectionByMouse()
{
    selection_.previousCaret = selection_.end;
    const int oldOffset = horizontalOffset_;
    const int oldTop = topLine_;
    int line = 0;
    unsigned column = 0;
    const bool margin = HitTest(false, line, column, false);
    if (line < 1) return;
    TextPos start = selection_.start;
    TextPos end{static_cast<int>(column), line};
    if (margin) {
        if (line < start.line)
            end.column = 0;
        else
            start.column = 0;
    }
    KeepLabelsWhole(start, end);
    selection_.Set(start, end, false);
    const bool scrolled = AutoScrollToPoint(mouse_.x, mouse_.y);
    if (selection_.end != selection_.previousCaret || horizontalOffset_ != oldOffset ||
        topLine_ != oldTop) {
        HideCaret();
        // Off for this one redraw, so that a motion without scrolling need not paint every line;
        // it is set again right after, as other paints expect a full one.
        fullRepaint_ = false;
        if (scrolled)
            RefreshAll(false);
        else
            RedrawCaretRange();
        fullRepaint_ = true;
        ShowCaret();
    }
    if (scrolled)
        while (AutoScrollClock().Time() < AutoScrollStepMs) wxMilliSleep(1);
}

void TQMEdit::KeepLabelsWhole(TextPos& start, TextPos& end)
{
    // A bare caret has nothing to widen and is left as it is. For a real selection each end is
    // adjusted on its own line, and the last line visited stays current in lines_.
    if (start == end) return;
    for (TextPos* p : {&start, &end}) {
        if (p->line < 1 || p->line > LineCount()) continue;
        lines_.Select(p->line);
        const BruchType& line = lines_.Current();
        if (SegmentsShown(line))
            p->column = LabelBrackets::SelectionColumn(line.text.c_str(), line.text.Length(), p->column);
    }
}

// Finds the absolute position by really setting the selection to the point and reading it back
// through GetSelection. With restore the old selection returns, without it the caret stays at the
// point. Recording and hitTest_ are put back either way, but mouse_ and any scrolling remain. If
// no line is hit, the result is the start of the existing selection.
unsigned TQMEdit::PositionAtPoint(int x, int y, bool restore)
{
    const bool savedHitTest = hitTest_;
    const TextPos savedStart = selection_.start;
    const TextPos savedEnd = selection_.end;
    const TextPos savedPrevious = selection_.previousCaret;
    const bool savedRecording = selection_.recording;
    hitTest_ = true;
    selection_.recording = false;
    mouse_ = wxPoint(x, y);
    selection_.previousCaret = selection_.end;
    int line = 0;
    unsigned column = 0;
    HitTest(false, line, column, restore);
    if (line >= 1) {
        const TextPos at{static_cast<int>(column), line};
        selection_.Set(at, at, false);
    }
    const bool scrolled = AutoScrollToPoint(x, y);
    unsigned start = 0, end = 0;
    GetSelection(start, end);
    if (restore) {
        selection_.Set(savedStart, savedEnd, false);
        selection_.previousCaret = savedPrevious;
    }
    selection_.recording = savedRecording;
    hitTest_ = savedHitTest;
    if (scrolled)
        while (AutoScrollClock().Time() < AutoScrollStepMs) wxMilliSleep(1);
    return start;
}

void TQMEdit::OnMouseLeave(wxMouseEvent& event)
{
    // Onto the tip itself the tip stays: a click on it is passed to the text below.
    if (!tipWindow_ || !tipWindow_->GetScreenRect().Contains(wxGetMousePosition())) DestroyTip();
    event.Skip();
}

void TQMEdit::OnSetCursor(wxSetCursorEvent& event)
{
    // The margin scrolls away with the text: at offset 4 its cursor shows for x below 5, and from
    // offset 9 on no point of the window has it.
    wxCursor* wanted = (event.GetX() < 9 - horizontalOffset_ && marginCursor_) ? marginCursor_.get()
                                                                               : textCursor_.get();
    if (wanted && !event.GetCursor().IsSameAs(*wanted)) event.SetCursor(*wanted);
}

void TQMEdit::OnContextMenu(wxMouseEvent& event)
{
    EditServices& services = EditServices::Current();
    std::unique_ptr<wxMenu> menu(services.LoadMenu("menuEquations"));
    if (menu) services.ShowPopupMenu(*this, *menu, event.GetPosition());
}

void TQMEdit::OnDeleteEdit(wxCommandEvent&)
{
    wxWindow* holder = GetParent();
    if (!holder) return;
    holder->SetFocus();
    DeleteWindowRequest::Post(*holder);
}

// Wheel and scroll bars

void TQMEdit::OnMouseWheel(wxMouseEvent& event)
{
    // A sideways wheel (or tilt) is no line step.
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) return;
    wheelRemainder_ += event.GetWheelRotation();
    const int delta = event.GetWheelDelta() != 0 ? event.GetWheelDelta() : 1;
    // Fine wheels send parts of a notch. With a delta of 120, three turns of 50 add up to 50, 100
    // and 150; only the third gives a notch, and 30 is carried over. Division cuts toward zero, so
    // turning back works the same way.
    const int notches = wheelRemainder_ / delta;
    wheelRemainder_ -= notches * delta;
    if (notches == 0) return;
    const long long wanted = static_cast<long long>(topLine_) -
                             static_cast<long long>(notches) * event.GetLinesPerAction();
    // The upper bound is at least 1, since clamp needs ordered bounds even for a text without
    // lines.
    const int top = static_cast<int>(std::clamp<long long>(wanted, 1, std::max(LineCount(), 1)));
    // Sent as a release because a thumb track would only move the tip when ScrollTrack is off.
    // Thumb positions count from 0 and lines from 1, hence the minus one.
    SendVerticalScroll(wxEVT_SCROLLWIN_THUMBRELEASE, top - 1);
}

// Calls OnScroll directly instead of queueing the event, so the text has scrolled by the time this
// returns.
void TQMEdit::SendVerticalScroll(wxEventType type, int position)
{
    wxScrollWinEvent event(type, position, wxVERTICAL);
    event.SetEventObject(this);
    OnScroll(event);
}

void TQMEdit::SendHorizontalScroll(wxEventType type, int position)
{
    wxScrollWinEvent event(type, position, wxHORIZONTAL);
    event.SetEventObject(this);
    OnScroll(event);
}

void TQMEdit::OnScroll(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (event.GetOrientation() == wxVERTICAL) {
        // Without ScrollTrack the text waits for the release. Returning here also skips
        // UpdateScrollbars while the thumb is being dragged.
        if (type == wxEVT_SCROLLWIN_THUMBTRACK && !(options_ & ScrollTrack)) {
            ShowThumbTip(event.GetPosition());
            return;
        }
        ScrollVertical(event);
    } else {
        if (type == wxEVT_SCROLLWIN_THUMBTRACK && !(options_ & ScrollTrack)) return;
        ScrollHorizontal(event);
    }
    UpdateScrollbars(false, 0, type != wxEVT_SCROLLWIN_THUMBTRACK);
}

void TQMEdit::ScrollVertical(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    const int p = event.GetPosition();
    if (type == wxEVT_SCROLLWIN_TOP)
        ScrollToLine(1, false);
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        ScrollToLine(LineCount(), false);
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        ScrollToLine(topLine_ - 1, false);
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        ScrollToLine(topLine_ + 1, false);
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        ScrollToLine(topLine_ - CountPageUpLines(topLine_), false);
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        ScrollToLine(topLine_ + CountPageDownLines(topLine_), false);
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK)
        ScrollToLine(p + 1, false);
    else if (type == wxEVT_SCROLLWIN_THUMBRELEASE) {
        // The wheel sends releases too, mostly with no tip open, so the tip is checked each time.
        if (thumbTip_) thumbTip_->Hide();
        ScrollToLine(p + 1, false);
        if (thumbTip_) thumbTip_->Destroy();
        thumbTip_ = nullptr;
    }
}

void TQMEdit::ScrollHorizontal(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    const int s = std::max(scaledCharWidth_, 1);
    const int width = GetClientSize().x;
    const int old = horizontalOffset_;
    // An offset is too large only when it passes both widths. With a widest line of 500 and an
    // extent of 800, a line step from 795 to 805 stops at 800.
    const auto tooLarge = [this](long long v) { return v > widestLine_ && v > extentWidth_; };
    long long offset = old;
    if (type == wxEVT_SCROLLWIN_TOP)
        offset = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        offset = widestLine_;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN) {
        offset = static_cast<long long>(old) + s;
        if (tooLarge(offset)) offset = std::max(widestLine_, extentWidth_);
    } else if (type == wxEVT_SCROLLWIN_LINEUP)
        offset = old < s ? 0 : old - s;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN) {
        offset = static_cast<long long>(old) + width;
        if (tooLarge(offset)) offset = widestLine_;
    } else if (type == wxEVT_SCROLLWIN_PAGEUP)
        offset = std::max<long long>(static_cast<long long>(old) - width, 0);
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
        offset = std::max(event.GetPosition(), 0);
    horizontalOffset_ = static_cast<int>(offset);
    // The picture moves against the offset: going from 100 to 130 shifts the pixels by -30.
    if (horizontalOffset_ != old) ScrollPixels(old - horizontalOffset_, 0);
}

void TQMEdit::ShowThumbTip(int position)
{
    if (mode_ == EditMode::FunctionEditor && !thumbTip_) thumbTip_ = new ToolWindow(this);
    const int line = position + 1;
    wxString name;
    if (line >= 1 && line <= LineCount()) {
        // Looking up the name must not move the current line, so it is selected again afterwards.
        const int kept = lines_.Index();
        lines_.Select(line);
        const BruchType& record = lines_.Current();
        const wxString text(record.text.c_str());
        // For "f(x) = 2" the match is at 4 and the name is "f(x)"; longer names are cut to 19
        // characters.
        const int equals = text.Find(" = ");
        if (equals != wxNOT_FOUND && !record.textLine && !record.noLayout)
            name = text.Left(std::min(equals, 19));
        lines_.Select(kept);
    }
    wxString tip = wxString::Format(_("Line %u"), static_cast<unsigned>(line));
    if (!name.empty()) tip << " : '" << name << "'";
    if (!thumbTip_) return;
    thumbTip_->SetText(FastString<wchar_t>(tip.wc_str()));
    const wxSize client = GetClientSize();
    // The size is read after SetText; the tip's right edge then lies 20 pixels inside the
    // window's.
    const wxPoint at(client.x - (thumbTip_->GetSize().x + 20), client.y / 2);
    thumbTip_->Move(ClientToScreen(at));
    thumbTip_->Refresh();
}

// Focus

void TQMEdit::OnSetFocus(wxFocusEvent& event)
{
    if (!printLayout_) {
        // The inactive caret mark goes with the next paint of its place.
        RefreshRect(wxRect(caretX_, caretY_, 2, unit_ * 10 / 6 + 1));
        UpdateCaret();
        if (wxWindow* parent = GetParent()) {
            wxCommandEvent focus(wxEVT_MENU, XRCID("ICM_EDITSETFOCUS"));
            focus.SetEventObject(this);
            parent->GetEventHandler()->ProcessEvent(focus);
        }
    }
    event.Skip();
}

void TQMEdit::OnKillFocus(wxFocusEvent& event)
{
    if (!printLayout_) RefreshRect(wxRect(caretX_, caretY_, 2, unit_ * 10 / 6 + 1));
    DestroyTip();
    // Skipped so that wxWidgets can do its own focus handling, which its focus events need.
    event.Skip();
}

// Embedded windows

void TQMEdit::OnChildWindowChanged(wxCommandEvent& event)
{
    modified_ = true;
    // Notes of many windows (a page being built, all windows moved by a zoom) are waiting
    // together: the extent is computed once for all of them.
    // A new window was noted as it was added.
    if (event.GetEventType() != wxEVT_RESIZEABLE_CREATED) extentStale_ = true;
    if (extentStale_ && !childBatch_) QueueExtentUpdate();
    const int id = event.GetId();
    if (event.GetEventType() == wxEVT_RESIZEABLE_DESTROYED) {
        // Queued, so renumbering starts only after this handler has returned.
        wxQueueEvent(GetEventHandler(), new wxCommandEvent(wxEVT_MENU, XRCID("ICM_RENUMBERCHILDREN")));
        if (MacroRecording()) CurrentMacroRecorder().AddCommand(L"CMD_DELWINDOW", id);
        return;
    }
    if (!MacroRecording()) return;
    // A window reports its birth (and first placing) under the id it was made with, before it
    // is numbered: a command for that id would name no window when played.
    for (wxWindow* child : GetChildren())
        if (id != 0 && child && !child->IsTopLevel() && child->GetId() == id) {
            const wxRect r = child->GetRect();
            CurrentMacroRecorder().AddCommand(L"CMD_RESIZEWINDOW", id);
            CurrentMacroRecorder().AddRangeAttributes(r.x, r.y, r.x + r.width, r.y + r.height);
            break;
        }
}

void TQMEdit::OnChildModified(wxCommandEvent&) { modified_ = true; }

// Hover tip

void TQMEdit::PostValueAtMouse()
{
    if (tipWindow_) {
        // Five seconds after the value was asked for: the tip goes.
        tipWindow_->Destroy();
        tipWindow_ = nullptr;
        return;
    }
    // The pointer is read anew because it may have left the window or moved onto a child since the
    // last motion event.
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    const wxSize client = GetClientSize();
    bool overChild = false;
    for (wxWindow* child : GetChildren())
        if (child && !child->IsTopLevel() && child->IsShown() && child->GetRect().Contains(at))
            overChild = true;
    if (mode_ == EditMode::DialogEditor || !Focused() || at.y < 0 || at.y >= client.y || at.x < 0 ||
        at.x >= client.x || hoverLine_ < 1 || mouseLine_ != hoverLine_ || overChild)
        return;
    // Set before the parent is asked, since ShowTipWindow places the tip from it and may be called
    // while the event is being processed.
    tipPosition_ = at;
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent ask(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
        ask.SetInt(hoverLine_);
        ask.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(ask);
    }
    timer_->StartOnce(TipLifeMs);
}

void TQMEdit::ShowTipWindow(const FastString<wchar_t>& text)
{
    // The first text stays while a tip is open; a new one needs DestroyTip first.
    if (tipWindow_) return;
    wxWindow* parent = EditServices::Current().TopWindow();
    if (!parent) parent = this;
    tipWindow_ = new ToolWindow(parent);
    tipWindow_->Move(ClientToScreen(tipPosition_ + wxPoint(10, 0)));
    tipWindow_->PassClicksTo(*this);
    tipWindow_->SetText(text);
}
