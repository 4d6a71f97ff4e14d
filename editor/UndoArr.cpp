#include "editor/UndoArr.h"

#include <iterator>

UndoArr::UndoArr() { Reset(); }

void UndoArr::Reset() {
    DeleteAll();
    AppendNew();
    current_ = 0;
}

const UndoItem& UndoArr::Record(int n) const { return *std::next(begin(), n); }

UndoItem& UndoArr::CurrentRecord() { return (*this)[current_]; }

void UndoArr::DropRedoRecords() {
    // The list cursor returns to the start after each deletion, so deleting right above the
    // index walks the least.
    while (Count() > current_ + 1) {
        Select(current_ + 1);
        DeleteCurrent();
    }
}

void UndoArr::AddRecord(int fromCol, int fromLine, int toCol, int toLine, int atCol, int atLine,
                        const ZTPStr& text) {
    DropRedoRecords();
    AppendNew();
    current_ = Count() - 1;
    UndoItem& record = Current();
    record.From = {fromCol, fromLine};
    record.To = {toCol, toLine};
    record.At = {atCol, atLine};
    record.Text = text;
}

void UndoArr::RecordTypedChar(int startCol, int startLine, int endCol, int endLine,
                              wchar_t overwritten) {
    DropRedoRecords();
    const UndoItem::Pos start{startCol, startLine};
    UndoItem& record = CurrentRecord();
    if (Mergeable() && record.RangeEmpty() && record.From == start && overwritten == 0) {
        // Typing where text was just deleted: one replacement.
        record.To = {endCol, endLine};
    } else if (Mergeable() && !record.RangeEmpty() && record.To == start) {
        record.To = {endCol, endLine};
        if (overwritten != 0) record.Text.AppendChar(overwritten);
    } else {
        ZTPStr text;
        if (overwritten != 0) text.AppendChar(overwritten);
        AddRecord(startCol, startLine, endCol, endLine, startCol, startLine, text);
    }
}

void UndoArr::RecordDeletion(int col, int line, int oldCol, int oldLine, const ZTPStr& deleted) {
    DropRedoRecords();
    const UndoItem::Pos caret{col, line};
    const UndoItem::Pos oldCaret{oldCol, oldLine};
    UndoItem& record = CurrentRecord();
    const bool open = Mergeable() && record.RangeEmpty();
    if (open && record.From == caret && oldCaret == caret) {
        // Delete: the caret stays, the text after it follows the text deleted before.
        record.Text.Append(deleted);
    } else if (open && record.From == oldCaret) {
        // Backspace: the caret moves back, the text before it goes in front.
        record.Text.Insert(0, deleted);
    } else {
        AddRecord(col, line, col, line, col, line, deleted);
        return;
    }
    record.From = record.To = record.At = caret;
}

void UndoArr::RecordDeletedChar(int col, int line, int oldCol, int oldLine, wchar_t deleted) {
    ZTPStr text;
    text.AppendChar(deleted);
    RecordDeletion(col, line, oldCol, oldLine, text);
}

UndoItem* UndoArr::RecordToApply(bool redo) {
    if (redo) {
        if (current_ >= Count() - 1) return nullptr;
        ++current_;
    } else if (current_ < 1) {
        return nullptr;
    }
    return &CurrentRecord();
}

void UndoArr::RecordApplied(bool redo) {
    if (!redo && current_ > 0) --current_;
}
