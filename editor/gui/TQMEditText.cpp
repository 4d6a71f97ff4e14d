// The editor's text interface: selecting by absolute positions, reading lines, inserting,
// extracting and formatting text, page breaks, widening, and applying undo records.

#include "controls/MyMacroRecorder.h"
#include "editor/LineEditor.h"
#include "editor/TextPositions.h"
#include "editor/gui/TQMEdit.h"

#include <algorithm>

namespace {

// Both position types name the column first, and both number lines from 1 as the selection does,
// so the two conversions copy the fields without any offset.
UndoItem::Pos ToUndo(const TextPos& p) { return UndoItem::Pos{p.column, p.line}; }
TextPos FromUndo(const UndoItem::Pos& p) { return TextPos{p.Column, p.Line}; }

} // namespace

bool TQMEdit::MacroRecording() const
{
    // The mode is tested first: a dialog editor never counts as recording, whatever state the
    // shared recorder is in.
    return mode_ != EditMode::DialogEditor && CurrentMacroRecorder().Recording();
}

void TQMEdit::RecordCommand(const wchar_t* name)
{
    if (MacroRecording()) CurrentMacroRecorder().AddCommand(name, GetId());
}

// Positions count characters from the start of the text, line ends included. Both are located in
// one call, and the text length it returns decides which of them lie past the end.
bool TQMEdit::SetSelection(unsigned start, unsigned end, bool scroll, bool toTextEnd)
{
    PositionPlace places[2];
    places[0].position = start;
    places[1].position = end;
    const long long length = PlacePositions(lines_, places, 2);
    auto place = [&](const PositionPlace& p, TextPos old) {
        // A position past the end belongs to the last line, whose end it then takes.
        if (p.position > length && !toTextEnd) return old;
        const int line = p.line;
        const long long column = p.position - p.lineStart;
        lines_.Select(line + 1);
        // The second character of a line end stands for the line's end.
        const long long visible = lines_.Current().text.VisibleLength();
        // A line starting at 10 with 5 visible characters: position 13 gives column 3, position 16
        // gives column 6 and is cut to 5.
        return TextPos{static_cast<int>(std::min(column, visible)), line + 1};
    };
    const TextPos newStart = place(places[0], selection_.start);
    const TextPos newEnd = place(places[1], selection_.end);
    selection_.Set(newStart, newEnd, true);
    // Placing the two ends moved the list's current line, so the line of the selection's end is
    // made current again.
    lines_.Select(selection_.end.line);
    if (scroll && IsShown()) ScrollCaretIntoView();
    RefreshAll(true);
    return true;
}

// The counterpart of SetSelection. It reports the ordered ends, so start never exceeds end even
// when the selection was made backwards. LineStart takes lines from 0, hence the - 1.
void TQMEdit::GetSelection(unsigned& start, unsigned& end)
{
    selection_.Order();
    start = static_cast<unsigned>(LineStart(lines_, selection_.orderedStart.line - 1) +
                                  selection_.orderedStart.column);
    end = static_cast<unsigned>(LineStart(lines_, selection_.orderedEnd.line - 1) +
                                selection_.orderedEnd.column);
}

unsigned TQMEdit::GetLineStart(int line)
{
    // -1 asks for the line of the selection's end. A line out of range gives 0, which is also the
    // start of the first line.
    if (line == -1) line = selection_.end.line - 1;
    if (line < 0 || line >= LineCount()) return 0;
    lines_.Select(line + 1);
    return static_cast<unsigned>(LineStart(lines_, line));
}

int TQMEdit::GetLineOfPosition(int position)
{
    // Here -1 means the ordered start of the selection, whereas GetLineStart takes its end. The
    // result counts from 0, the list's Select from 1.
    if (position == -1) {
        selection_.Order();
        lines_.Select(selection_.orderedStart.line);
        return selection_.orderedStart.line - 1;
    }
    if (position < 0 || position > TextLength(lines_)) return 0;
    const int line = LineOfPosition(lines_, position);
    lines_.Select(line + 1);
    return line;
}

unsigned TQMEdit::GetTextLength()
{
    return static_cast<unsigned>(TextLength(lines_));
}

// The reference is to the text in the list itself, so writing to it changes the line. A line past
// the last one selects nothing and yields the text of whichever line was current.
FormatStrObj& TQMEdit::GetLineText(int line)
{
    if (line == -1) {
        lines_.Select(0);
    } else if (line >= 0 && line < LineCount()) {
        lines_.Select(line + 1);
    }
    return lines_.Current().text;
}

// Copies the selection into text and, with remove, also cuts it out. An empty selection returns
// false with text cleared. InsertText passes recordUndo as false because it writes one record for
// the removal and the insertion together.
bool TQMEdit::ExtractSelection(ZTPStr& text, bool remove, bool recordUndo)
{
    text.Clear();
    selection_.Order();
    if (selection_.IsEmpty()) return false;
    const TextPos from = selection_.orderedStart;
    const TextPos to = selection_.orderedEnd;
    LineEditor editor(lines_);
    const HeightIndexMark mark = MarkHeightIndex();
    editor.Extract(ToUndo(from), ToUndo(to), text, remove);
    if (!remove) return true;
    FollowLines(mark, from.line, from.line - to.line);
    selection_.Set(from, from, true);
    // The record's range is empty, since nothing took the place of the cut text; undoing it only
    // inserts the text again.
    if (recordUndo)
        undo_.AddRecord(from.column, from.line, from.column, from.line, from.column, from.line,
                        text);
    LayoutLines(from.line, from.line, true);
    SyncChildWindows(horizontalOffset_);
    return true;
}

bool TQMEdit::DeleteSelection()
{
    ZTPStr removed;
    return ExtractSelection(removed, true, true);
}

// Replaces the selection, or inserts at the caret when there is none. The steps depend on each
// other: read the old style, cut the selection, insert, record, then lay out the lines touched. A
// null text counts as empty, so the call then merely deletes the selection.
void TQMEdit::InsertText(const wchar_t* text, bool scroll, bool recordUndo, bool recordMacro)
{
    if (!text) text = L"";
    const bool record = recordUndo && recordMacro && MacroRecording();
    // A macro gets a replacement as two steps: the delete command here, then the text with the
    // position left after the cut.
    if (record && !selection_.IsEmpty()) RecordCommand(L"CMD_EDITDELETE");
    LineEditor editor(lines_);
    // Text put in place of a selection takes the style its first character had.
    selection_.Order();
    const bool replacing = !selection_.IsEmpty();
    // This must be read before ExtractSelection removes the character it is taken from.
    const int style = replacing ? LineEditor::StyleAt(editor.Text(selection_.orderedStart.line),
                                                      static_cast<unsigned>(selection_.orderedStart.column))
                                : 0;
    ZTPStr removed;
    ExtractSelection(removed, true, false);
    // The cut collapsed the selection onto its ordered start, so its end is now the insertion
    // point.
    const TextPos at = selection_.end;
    if (record) CurrentMacroRecorder().RecordInsertText(text, GetId(), at.column, at.line);

    const ZTPStr styled = replacing ? editor.Styled(ToUndo(at), text, style) : ZTPStr();
    const HeightIndexMark mark = MarkHeightIndex();
    const TextPos end = FromUndo(editor.Insert(ToUndo(at), replacing ? styled.c_str() : text));
    FollowLines(mark, at.line, end.line - at.line);
    // The page break the text took the place of comes back on undo.
    insertStrippedPageBreak_ = editor.StrippedPageBreak();
    if (insertStrippedPageBreak_) removed.Insert(0, LineEditor::PageBreakText());
    // Undo removes the range from at to end and puts the removed text back at its start, so a
    // replacement is taken back in one step.
    if (recordUndo)
        undo_.AddRecord(at.column, at.line, end.column, end.line, at.column, at.line, removed);

    selection_.Set(end, end, true);
    BeginMeasuring();
    LayoutLines(at.line, end.line, true);
    EndMeasuring();
    lines_.Select(end.line);
    modified_ = true;
    NotifyModified();
    SyncChildWindows(horizontalOffset_);
    if (scroll && IsShown()) ScrollCaretIntoView();
    RefreshAll(true);
}

void TQMEdit::InsertPageBreak()
{
    const int line = selection_.end.line;
    lines_.Select(line);
    lines_.InsertNew();
    lines_.Current().text = LineEditor::PageBreakText();
    const TextPos caret{0, line + 1};
    undo_.AddRecord(0, line, 0, line + 1, 0, line, ZTPStr());
    selection_.Set(caret, caret, false);
    BeginMeasuring();
    LayoutLines(line, line + 1, true);
    EndMeasuring();
    lines_.Select(caret.line);
    modified_ = true;
    NotifyModified();
    SyncChildWindows(horizontalOffset_);
    if (IsShown()) ScrollCaretIntoView();
    RefreshAll(true);
}

// Compares the line's present extents with values the caller saved before formatting. It leaves
// this line current.
bool TQMEdit::LineLevelsChanged(int line, int above, int below)
{
    lines_.Select(line);
    const BruchType& record = lines_.Current();
    return record.extentAbove[1] != above || record.extentBelow[1] != below;
}

void TQMEdit::FormatSelection(unsigned char code, int pointSize)
{
    int newCode = code;
    if (pointSize > 0) newCode |= 0x40;
    if (!selection_.IsEmpty()) {
        const SelectionRec& s = selection_;
        // Formatting the same range again toggles against the last code instead of applying the
        // new one afresh. The unordered ends are compared, so the same text selected in the other
        // direction counts as a new range.
        if (s.start.column == lastFormatRange_[0] && s.start.line == lastFormatRange_[1] &&
            s.end.column == lastFormatRange_[2] && s.end.line == lastFormatRange_[3])
            newCode = LineEditor::ToggleFormatCode(lastFormatCode_, newCode);
        if (pointSize > 0) lastFormatSize_ = pointSize;
        lastFormatCode_ = newCode;
        lastFormatRange_[0] = s.start.column;
        lastFormatRange_[1] = s.start.line;
        lastFormatRange_[2] = s.end.column;
        lastFormatRange_[3] = s.end.line;
        selection_.Order();
        const TextPos from = selection_.orderedStart;
        const TextPos to = selection_.orderedEnd;
        lines_.Select(from.line);
        const int above = lines_.Current().extentAbove[1];
        const int below = lines_.Current().extentBelow[1];

        LineEditor editor(lines_);
        editor.Format(ToUndo(from), ToUndo(to), newCode, lastFormatSize_);
        BeginMeasuring();
        LayoutLines(from.line, to.line, true);
        EndMeasuring();
        // Within one line whose extents stayed the same, nothing below can move and redrawing that
        // line is enough.
        if (from.line == to.line && !LineLevelsChanged(from.line, above, below))
            RedrawCaretLine();
        else
            RefreshAll(true);
        lines_.Select(selection_.end.line);
    }
    modified_ = true;
    NotifyModified();
}

// Works on the current line, so the caller selects it first; start and end are columns in its
// visible text and are changed in place.
void TQMEdit::WidenToEnclosingTerm(unsigned& start, unsigned& end)
{
    // Formula lines hold no codes; a stray one must not shift the columns.
    FastString<wchar_t> visible;
    lines_.Current().text.StripCodes(visible);
    LineEditor::WidenToEnclosingTerm(visible, start, end);
}

void TQMEdit::ClearChangedMarks()
{
    for (BruchType& line : lines_) line.changed = 0;
}

// Makes at most one step in each direction per call and returns whether anything moved.
bool TQMEdit::AutoScrollToPoint(int x, int y)
{
    const wxSize client = GetClientSize();
    bool scrolled = false;
    auto stepped = [&]() {
        scrolled = true;
        UpdateScrollbars(false, 0, true);
        autoScrollClock_.Start();
        Update();
    };
    const int top = topLine_;
    if (y < 0) ScrollToLine(topLine_ - 1, false);
    else if (y > client.y) ScrollToLine(topLine_ + 1, false);
    if (topLine_ != top) stepped();

    // The steps of the scroll-bar arrows.
    const int s = std::max(scaledCharWidth_, 1);
    const int old = horizontalOffset_;
    int offset = old;
    if (x <= 9) {
        offset = old < s ? 0 : old - s;
    } else if (x > client.x) {
        offset = old + s;
        // The limit is the larger of the two widths: with 300 and 250, a step from 296 by 8 stops
        // at 300.
        if (offset > widestLine_ && offset > extentWidth_) offset = std::max(widestLine_, extentWidth_);
    }
    if (offset != old) {
        horizontalOffset_ = offset;
        ScrollPixels(old - offset, 0);
        stepped();
    }
    return scrolled;
}

// Takes out the record's range, inserts its text, then turns the record around so that it serves
// the opposite direction. After "abc" replaced "xy", undo brings back "xy" and the record now
// holds "abc" for redo.
void TQMEdit::UndoRedo(bool redo)
{
    UndoItem* record = undo_.RecordToApply(redo);
    if (!record) return;
    // Applying a record is neither a new change nor a macro command.
    const bool recording = selection_.recording;
    selection_.recording = false;
    ZTPStr removed;
    if (!record->RangeEmpty()) {
        selection_.Set(FromUndo(record->From), FromUndo(record->To), false);
        ExtractSelection(removed, true, false);
    }
    const TextPos at = FromUndo(record->At);
    selection_.Set(at, at, false);
    InsertText(record->Text.c_str(), true, false, false);
    if (insertStrippedPageBreak_) removed.Insert(0, LineEditor::PageBreakText());
    const TextPos end = selection_.end;
    record->TurnAround(ToUndo(end), removed);
    undo_.RecordApplied(redo);
    selection_.recording = recording;
    // The recording state is restored before this call, which leaves the text just brought back
    // selected.
    selection_.Set(at, end, true);
    ScrollCaretIntoView();
    // Undoing a large insertion at the end would leave the caret alone at the window's top.
    FillWindowFromEnd();
    RefreshAll(true);
    CaretPlaced();
}

void TQMEdit::FillWindowFromEnd()
{
    // The lowest top line that still fills the window: with 100 lines, of which 20 fit, 101 - 20 =
    // 81. A short text gives 1. The view is only ever moved towards the start.
    const int fullTop = std::max(1, LineCount() + 1 - CountPageUpLines(LineCount() + 1));
    if (topLine_ > fullTop) ScrollToLine(fullTop, false);
}

void TQMEdit::ShowMostOfText()
{
    FillWindowFromEnd();
    // The same limit sideways: an extent of 500 in 290 usable pixels allows an offset of 210, so
    // 260 is scrolled back by 50.
    const int mostOffset = std::max(0, extentWidth_ - (GetClientSize().x - LeftMargin));
    if (horizontalOffset_ > mostOffset) ScrollBy(mostOffset - horizontalOffset_, 0);
}
