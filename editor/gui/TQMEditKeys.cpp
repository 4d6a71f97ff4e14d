// Keyboard editing: the key map, typed characters, widening the selection, and the replay of
// the editing keys from macros.

#include "controls/MyMacroRecorder.h"
#include "editor/LineEditor.h"
#include "editor/gui/TQMEdit.h"

#include <wx/utils.h>

#include <algorithm>

// Turns key, character and double-click events into text edits, caret moves and selections.
// OnKeyDown works on local copies of the anchor and caret, lets the Key methods edit the text and
// record undo, and hands the pair to FinishKey, which stores it, scrolls and repaints. Typed
// characters take their own similar path through OnChar. Any step can set fullRepaint_ to tell the
// finish that redrawing the caret's surroundings is not enough. Since lines_ has a single current
// line, it must be selected before Current() is read. Macro replay sends made-up key events
// through the same handlers.
int TQMEdit::widenStart_ = 0;
int TQMEdit::widenEnd_ = 0;
// The three widening values are static, so all editors share them. Lines count from 1, so the
// initial 0 matches no line and the first widening starts afresh.
int TQMEdit::widenLine_ = 0;

namespace {

UndoItem::Pos ToUndo(const TextPos& p) { return UndoItem::Pos{p.column, p.line}; }

// Leaves lines_ on the line asked about, so a caller that needs another line must select it again.
int VisibleLength(BruchArrObj& lines, int line)
{
    lines.Select(line);
    return static_cast<int>(lines.Current().text.VisibleLength());
}

} // namespace

void TQMEdit::OnKeyDown(wxKeyEvent& event)
{
    // An event already marked as handled is only passed on. The mark is cleared at once, because a
    // later event may lie at the same address.
    if (&event == keyDownHandled_) {
        keyDownHandled_ = nullptr;
        event.Skip();
        return;
    }
    if (tipWindow_) DestroyTip();
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    // A dialog has no menu: its editor copies, pastes, cuts and selects everything on these
    // keys itself, and Ctrl+Home and Ctrl+End go to the text's start and end; every other Ctrl
    // key stops here.
    const bool dialogTextEnds = mode_ == EditMode::DialogEditor && (key == WXK_HOME || key == WXK_END);
    if (mode_ == EditMode::DialogEditor && event.ControlDown() && !dialogTextEnds) {
        if (key == 'C') CopyToClipboard(false);
        else if (key == 'V') PasteFromClipboard();
        else if (key == 'X') CutToClipboard();
        else if (key == 'A') SetSelection(0, GetTextLength(), true);
        return;
    }
    TextPos anchor = selection_.start;
    TextPos caret = selection_.end;
    lines_.Select(caret.line);
    selection_.previousCaret = caret;
    fullRepaint_ = false;
    const bool shift = event.ShiftDown();
    const bool ctrl = event.ControlDown();

    // Collapse or extend after a movement key.
    auto moved = [&]() {
        // Call this after the caret has moved. With Shift the anchor stays and the selection
        // grows; otherwise the anchor joins the caret, and a selection that spanned several lines
        // needs a full repaint to remove its highlight.
        if (shift) return;
        if (anchor.line != selection_.end.line) fullRepaint_ = true;
        anchor = caret;
    };

    switch (key) {
    case WXK_BACK: {
        bool edited = false;
        KeyBackspace(caret, edited);
        anchor = caret;
        FinishKey(anchor, caret, true, false);
        return;
    }
    case WXK_DELETE: {
        // Ctrl+Del belongs to the menu ("Delete diagram window"), whose accelerators see a key
        // only after the focused window passed it on.
        if (ctrl) {
            event.Skip();
            return;
        }
        bool edited = false;
        KeyDelete(caret, edited);
        anchor = caret;
        FinishKey(anchor, caret, true, false);
        return;
    }
    case WXK_RETURN:
        KeyReturn(caret);
        anchor = caret;
        FinishKey(anchor, caret, true, false);
        return;
    case WXK_TAB:
        // Tab inserts nothing: a pane gives the focus to its parent, a function editor to its
        // first visible child that is not a top-level window, and other modes swallow the key.
        if (mode_ == EditMode::EquationsPane) {
            if (GetParent()) GetParent()->SetFocus();
        } else if (mode_ == EditMode::FunctionEditor) {
            for (wxWindow* child : GetChildren())
                if (child && !child->IsTopLevel() && child->IsShown()) {
                    child->SetFocus();
                    break;
                }
        }
        return;
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        KeyPage(key == WXK_PAGEDOWN, shift, anchor, caret);
        FinishKey(anchor, caret, false, true);
        return;
    case WXK_HOME:
        // The flag is also true for a plain Home in a dialog, so Ctrl has to be tested as well.
        if (ctrl && dialogTextEnds) caret.line = 1;
        caret.column = 0;
        moved();
        break;
    case WXK_END:
        if (ctrl && dialogTextEnds) caret.line = LineCount();
        caret.column = VisibleLength(lines_, caret.line);
        moved();
        break;
    case WXK_LEFT:
        if (caret.column > 0) {
            // At column 0 the caret goes to the end of the line above; at the very start of the
            // text it stays put, though the selection still collapses without Shift.
            --caret.column;
        } else if (caret.line > 1) {
            --caret.line;
            caret.column = VisibleLength(lines_, caret.line);
        }
        moved();
        break;
    case WXK_RIGHT:
        if (caret.column < VisibleLength(lines_, caret.line)) {
            ++caret.column;
        } else if (caret.line < LineCount()) {
            ++caret.line;
            caret.column = 0;
        }
        moved();
        break;
    case WXK_UP:
    case WXK_DOWN:
        if (ctrl) {
            // Changes the font size and skips moved(), so the selection is kept as it was.
            StepFontSize(key == WXK_UP);
            break;
        }
        if (key == WXK_UP && caret.line > 1) --caret.line;
        if (key == WXK_DOWN && caret.line < LineCount()) ++caret.line;
        // A shorter target line pulls the caret back to its end: from column 12 to a line of 5
        // characters gives column 5.
        caret.column = std::min(caret.column, VisibleLength(lines_, caret.line));
        moved();
        break;
    case WXK_INSERT:
        insertMode_ = !insertMode_;
        UpdateCaret();
        fullRepaint_ = true;
        return;
    case WXK_F5:
        Refresh(true);
        return;
    default:
        event.Skip();
        return;
    }
    FinishKey(anchor, caret, false, false);
}

void TQMEdit::KeyPage(bool down, bool shift, TextPos& anchor, TextPos& caret)
{
    const int oldTop = topLine_;
    if (down)
        ScrollToLine(topLine_ + CountPageDownLines(topLine_), false);
    else
        ScrollToLine(topLine_ - CountPageUpLines(topLine_), false);
    caret.line = std::clamp(caret.line + topLine_ - oldTop, 1, LineCount());
    caret.column = std::min(caret.column, VisibleLength(lines_, caret.line));
    if (shift) {
        if (topLine_ != oldTop) fullRepaint_ = true;
    } else {
        if (anchor.line != selection_.end.line) fullRepaint_ = true;
        anchor = caret;
    }
}

void TQMEdit::DeleteSelectionForKey()
{
    // The replayed key deletes the selection itself: a recorded collapse before it would
    // make the replay delete at the collapsed caret instead.
    const bool recording = selection_.recording;
    selection_.recording = false;
    DeleteSelection();
    selection_.recording = recording;
    fullRepaint_ = true;
}

// The extents above and below must be read before the edit, since they are compared with the
// line's new ones here. A join also changes the lines that follow, so it forces a full repaint
// whatever the extents are.
void TQMEdit::RelayoutAfterKeyEdit(int line, bool joined, int above, int below)
{
    BeginMeasuring();
    LayoutLines(line, line, true);
    EndMeasuring();
    if (joined || LineLevelsChanged(line, above, below))
        fullRepaint_ = true;
}

void TQMEdit::FinishKeyDeletion(const TextPos& caret, const wchar_t* command)
{
    modified_ = true;
    NotifyModified();
    lines_.Select(caret.line);
    // The line is repainted once, by the key's finish with the rest of the caret's range.
    if (!fullRepaint_) selection_.Set(caret, caret, false);
    RecordCommand(command);
}

void TQMEdit::KeyBackspace(TextPos& caret, bool& edited)
{
    if (!selection_.IsEmpty()) {
        DeleteSelectionForKey();
        caret = selection_.end;
        edited = true;
    } else {
        LineEditor editor(lines_);
        UndoItem::Pos at = ToUndo(caret);
        ZTPStr deleted;
        lines_.Select(caret.line);
        // Taken before the edit, while the line still has its old layout.
        const int above = lines_.Current().extentAbove[1];
        const int below = lines_.Current().extentBelow[1];
        const LineEditor::KeyEdit kind = editor.Backspace(at, deleted);
        if (kind != LineEditor::KeyEdit::None) {
            edited = true;
            // The position was moved back by the edit, so the undo range runs from there to the
            // old caret. A caret at column 5 moved to 4 records columns 4 to 5; a join records a
            // range across two lines.
            undo_.RecordDeletion(at.Column, at.Line, caret.column, caret.line, deleted);
            caret = TextPos{at.Column, at.Line};
            RelayoutAfterKeyEdit(caret.line, kind == LineEditor::KeyEdit::Join, above, below);
        }
    }
    FinishKeyDeletion(caret, L"CMD_EDITBACKSPACE");
}

void TQMEdit::KeyDelete(TextPos& caret, bool& edited)
{
    if (!selection_.IsEmpty()) {
        DeleteSelectionForKey();
        caret = selection_.end;
        edited = true;
    } else {
        LineEditor editor(lines_);
        ZTPStr deleted;
        lines_.Select(caret.line);
        const int above = lines_.Current().extentAbove[1];
        const int below = lines_.Current().extentBelow[1];
        const LineEditor::KeyEdit kind = editor.Delete(ToUndo(caret), deleted);
        if (kind != LineEditor::KeyEdit::None) {
            edited = true;
            // Forward deletion leaves the caret where it is, so both ends of the undo range are
            // the same and only the deleted text tells what was removed.
            undo_.RecordDeletion(caret.column, caret.line, caret.column, caret.line, deleted);
            RelayoutAfterKeyEdit(caret.line, kind == LineEditor::KeyEdit::Join, above, below);
        }
    }
    FinishKeyDeletion(caret, L"CMD_EDITDELETE");
}

void TQMEdit::KeyReturn(TextPos& caret)
{
    if (!selection_.IsEmpty()) {
        DeleteSelectionForKey();
        caret = selection_.end;
    }
    undo_.RecordTypedChar(caret.column, caret.line, 0, caret.line + 1, 0);
    LineEditor editor(lines_);
    UndoItem::Pos at = ToUndo(caret);
    // The mark must be taken before the split, because FollowLines then uses it to account for the
    // one line added after the caret's line. Both halves are laid out only after that.
    const HeightIndexMark mark = MarkHeightIndex();
    editor.Return(at);
    FollowLines(mark, caret.line, 1);
    BeginMeasuring();
    LayoutLines(caret.line, caret.line + 1, true);
    EndMeasuring();
    fullRepaint_ = true;
    modified_ = true;
    NotifyModified();
    caret = TextPos{at.Column, at.Line};
    lines_.Select(caret.line);
    RecordCommand(L"CMD_EDITRETURN");
    selection_.Set(caret, caret, false);
}

// The selection is stored first, since scrolling and repainting work from it.
void TQMEdit::FinishKey(const TextPos& anchor, const TextPos& caret, bool edited, bool paged)
{
    selection_.Set(anchor, caret, true);
    lines_.Select(caret.line);
    // The scroll call stands first so that it runs even when paged is true; the other way round
    // the short circuit would skip it.
    const bool scrolled = ScrollCaretIntoView() || paged;
    if (fullRepaint_) {
        RefreshAll(edited || paged);
    } else {
        // Paints what the scroll left pending before the caret's range is drawn over it.
        if (scrolled) Update();
        RedrawCaretRange();
        SetBarsAfterKey();
    }
    if (mode_ == EditMode::EquationsPane && !printLayout_) KeepPaneCaretVisible();
}

// The scroll bars after a key: the toolkit repaints the whole window whenever a bar's values
// change, even for a horizontal bar that stays hidden because every line fits, so the bars are
// set only when the change can show.
void TQMEdit::SetBarsAfterKey()
{
    ComputeExtent(0, 1.0f);
    const int lines = GetLastVisibleLine(topLine_) - topLine_ + 1;
    const int width = GetClientSize().x - LeftMargin;
    // A bar the window was made without has nothing to compare (the toolkit asserts).
    const bool vertical = HasFlag(wxVSCROLL) &&
                          (GetScrollPos(wxVERTICAL) != topLine_ - 1 ||
                           GetScrollRange(wxVERTICAL) != extentLastLine_ ||
                           GetScrollThumb(wxVERTICAL) != std::min(lines, extentLastLine_ - topLine_ + 1));
    const bool fitsBefore = !HasFlag(wxHSCROLL) ||
                            (GetScrollRange(wxHORIZONTAL) <= width && GetScrollPos(wxHORIZONTAL) == 0);
    const bool fitsNow = extentWidth_ <= width && horizontalOffset_ == 0;
    // Differing values alone are not enough: if everything fitted before and still fits, the
    // hidden bar is left alone.
    const bool horizontal = HasFlag(wxHSCROLL) && !(fitsBefore && fitsNow) &&
                            (GetScrollPos(wxHORIZONTAL) != horizontalOffset_ ||
                             GetScrollRange(wxHORIZONTAL) != extentWidth_);
    if (vertical || horizontal) UpdateScrollbars(false, 0, true);
}

// An equations pane lies in an equations window on the main editor's page: the main editor
// scrolls so that the pane's caret line stays on screen. The caret's place on the page is
// worked out from the window positions once and moved by each scroll step, since the toolkit
// may not have moved the child windows yet; each loop stops at the text's end or when a step
// leaves the top line unchanged.
void TQMEdit::KeepPaneCaretVisible()
{
    Update();
    TQMEdit* main = nullptr;
    wxPoint point(caretX_, caretY_);
    // Adds up each window's offset until the parent is an editor, which turns the caret point into
    // that editor's client coordinates. Reaching a top-level window first means there is no page
    // to scroll.
    for (wxWindow* w = this; w && w->GetParent(); w = w->GetParent()) {
        if (w->IsTopLevel()) return;
        point += w->GetPosition() + w->GetClientAreaOrigin();
        main = dynamic_cast<TQMEdit*>(w->GetParent());
        if (main) break;
    }
    if (!main || !IsShownOnScreen() || main->GetClientSize().y <= 0) return;
    lines_.Select(selection_.end.line);
    const int h = (lines_.Current().extentAbove[1] + lines_.Current().extentBelow[1] + 2) * unit_;
    const int height = main->GetClientSize().y;
    HideCaret();
    auto step = [&](int lines) {
        const int oldTop = main->TopLine();
        const int before = main->GetLineTop(oldTop);
        main->ScrollBy(0, lines);
        main->SyncChildWindows(main->HorizontalOffset());
        if (main->TopLine() == oldTop) return false;
        // The point moves against the scroll: if the top line's position grows from 460 to 500,
        // the caret is 40 higher in the window. Without this the loops would test a stale place.
        point.y -= main->GetLineTop(main->TopLine()) - before;
        return true;
    };
    // First scrolls down while the caret line reaches below the window, then up while there is
    // less than one line height above it. The line count bounds both loops.
    for (int n = 0; n < main->LineCount() && point.y + h > height; ++n)
        if (!step(1)) break;
    for (int n = 0; n < main->LineCount() && point.y - h < 0 && main->TopLine() > 1; ++n)
        if (!step(-1)) break;
    main->UpdateScrollbars(true, 0, true);
    ShowCaret();
}

void TQMEdit::OnChar(wxKeyEvent& event)
{
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    const wxChar typed = event.GetUnicodeKey() != WXK_NONE ? event.GetUnicodeKey()
                                                           : static_cast<wxChar>(event.GetKeyCode());
    // Not typed into the text; left to the toolkit, so that menu accelerators such as Ctrl+S
    // and Ctrl+Del (which comes as the character 127) still work while the editor has the focus.
    if (typed < 32 || typed == WXK_DELETE || typed > 255) {
        event.Skip();
        return;
    }
    TextPos caret = selection_.end;
    lines_.Select(caret.line);
    const int above = lines_.Current().extentAbove[1];
    const int below = lines_.Current().extentBelow[1];
    fullRepaint_ = false;
    bool removed = false;
    if (!selection_.IsEmpty()) {
        // Recorded before the deletion, so that on replay the selection is still there when the
        // delete command runs.
        RecordCommand(L"CMD_EDITDELETE");
        DeleteSelection();
        fullRepaint_ = true;
        removed = true;
        caret = selection_.end;
    }
    lines_.Select(caret.line);
    LineEditor editor(lines_);
    wchar_t overwritten = 0;
    // The line can refuse the character. A selection deleted just before stays deleted, so that
    // change must still be repainted and reported.
    if (!editor.Type(ToUndo(caret), static_cast<wchar_t>(typed), insertMode_, overwritten)) {
        wxBell();
        if (removed) {
            RefreshAll(true);
            modified_ = true;
            NotifyModified();
        }
        return;
    }
    // Recorded with the caret still before the character, so typing at column 4 gives the range 4
    // to 5. The overwritten character, 0 if there was none, goes along for undo.
    undo_.RecordTypedChar(caret.column, caret.line, caret.column + 1, caret.line, overwritten);
    ++caret.column;
    BeginMeasuring();
    LayoutLines(caret.line, caret.line, true);
    EndMeasuring();
    selection_.Set(caret, caret, false);
    // The column recorded is the one after the typed character, since the caret has already
    // advanced.
    if (MacroRecording())
        CurrentMacroRecorder().RecordTypedChar(static_cast<wchar_t>(typed), GetId(), caret.column,
                                               caret.line);
    lines_.Select(caret.line);
    ScrollCaretIntoView();
    // A change in the line's height above or below its base shifts other lines too, so redrawing
    // the caret line alone would leave them in the wrong place.
    if (fullRepaint_ || LineLevelsChanged(caret.line, above, below))
        RefreshAll(true);
    else
        RedrawCaretLine();
    lines_.Select(caret.line);
    modified_ = true;
    NotifyModified();
    CaretPlaced();
}

// Each call widens the range left by the previous one, so repeated calls take in ever larger
// terms. A text line has no terms and is selected whole at once.
void TQMEdit::ExtendSelection(bool fromDoubleClick)
{
    const int line = selection_.end.line;
    lines_.Select(line);
    BruchType& record = lines_.Current();
    TextPos anchor;
    TextPos caret;
    const int length = static_cast<int>(record.text.VisibleLength());
    unsigned start = 0;
    unsigned end = 0;
    if (record.textLine) {
        end = static_cast<unsigned>(length);
    } else {
        const int column = selection_.end.column;
        // The stored range is reused only if the caret is still in it on the same line. With 4 to
        // 9 stored, a caret at 9 widens 4 to 9 further, while one at 12 starts again from 12 to
        // 12. A range starting at column 0, or ending past a line that has become shorter, is also
        // dropped.
        const bool fresh = (fromDoubleClick && selection_.extendMarker == 0) ||
                           widenLine_ != line || column < widenStart_ || column > widenEnd_ ||
                           widenStart_ == 0 || widenEnd_ > length;
        start = static_cast<unsigned>(fresh ? column : widenStart_);
        end = static_cast<unsigned>(fresh ? column : widenEnd_);
        WidenToEnclosingTerm(start, end);
    }
    anchor = TextPos{static_cast<int>(start), line};
    caret = TextPos{static_cast<int>(end), line};
    selection_.extendMarker = 2;
    widenStart_ = static_cast<int>(start);
    widenEnd_ = static_cast<int>(end);
    widenLine_ = line;
    // The caret goes to the range's end, inside the stored bounds, which lets the next call
    // continue from it.
    selection_.Set(anchor, caret, false);
    HideCaret();
    Refresh(false);
    Update();
    ShowCaret();
}

void TQMEdit::OnExtendSelection(wxCommandEvent&)
{
    ExtendSelection(false);
}

void TQMEdit::OnLeftDClick(wxMouseEvent& event)
{
    // A double click on an editor without the focus only gives it the focus, and in print layout
    // nothing is selected.
    if (wxWindow::FindFocus() != this || printLayout_) {
        SetFocus();
        return;
    }
    selection_.previousCaret = selection_.end;
    mouse_ = event.GetPosition();
    const bool savedHitTest = hitTest_;
    // Switched on just for this hit test and then restored, so the caller's setting survives.
    hitTest_ = true;
    int line = 0;
    unsigned column = 0;
    HitTest(false, line, column, false);
    hitTest_ = savedHitTest;
    // No line was hit, so the caret's present line is used.
    if (line < 1) line = selection_.end.line;
    const TextPos caret{static_cast<int>(column), line};
    if (!event.ShiftDown() && selection_.previousCaret.line != selection_.start.line)
        fullRepaint_ = true;
    // Only the caret end matters here: ExtendSelection reads it as the place to widen from and
    // then replaces both ends.
    selection_.Set(selection_.start, caret, true);
    ExtendSelection(true);
    RecordCommand(L"CMD_EXTENDSEL");
}

namespace {

// The event is processed before this returns, so a macro's next command sees the finished edit. No
// modifier is set, so a replayed Delete does not take the Ctrl branch in OnKeyDown.
void PlayKey(wxWindow& window, int key)
{
    wxKeyEvent key_event(wxEVT_KEY_DOWN);
    key_event.m_keyCode = key;
    key_event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(key_event);
}

} // namespace

void TQMEdit::PlayBackspace(wxCommandEvent&) { PlayKey(*this, WXK_BACK); }
void TQMEdit::PlayDelete(wxCommandEvent&) { PlayKey(*this, WXK_DELETE); }
void TQMEdit::PlayReturn(wxCommandEvent&) { PlayKey(*this, WXK_RETURN); }
