#include "editor/UndoArr.h"

#include "editor/FormatStrObj.h"
#include "editor/LineEditor.h"

#include <iterator>
#include <string_view>

namespace {

// Deleting on at one place, each deletion starts with the codes that kept the next character's
// style; behind the text already recorded they only repeat its last style and are left out, so
// that undo puts back the codes the text had.
void AppendDeletion(ZTPStr& recorded, const ZTPStr& deleted)
{
    if (deleted.Length() == 0 || deleted[0] != FormatStrObj::CodeMark) {
        recorded.Append(deleted);
        return;
    }
    // Only the recorded text's last line tells its style; a first line begins in the style in
    // force at the caret, which the record does not know unless a code of its own sets it.
    const std::wstring_view all(recorded.c_str(), recorded.Length());
    const std::size_t lineEnd = all.rfind(L"\r\n");
    const FormatStrObj before(recorded.c_str() + (lineEnd == all.npos ? 0 : lineEnd + 2));
    const bool known = lineEnd != all.npos || before.HasCodes();
    const FormatStrObj next(deleted.c_str());
    unsigned codes = 0;
    while (unsigned n = next.CodeLengthAt(codes)) codes += n;
    if (known &&
        LineEditor::StyleBefore(next, codes) == LineEditor::StyleBefore(before, before.Length()))
        recorded.Append(deleted.c_str() + codes);
    else
        recorded.Append(deleted);
}

} // namespace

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
        AppendDeletion(record.Text, deleted);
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
