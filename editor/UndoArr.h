#pragma once
// The editor's undo list. Record 0 is an empty record that is never applied; the record at
// the current index is the last change made (or redone), the records above it are the ones
// redo brings back. Typing and deleting at one place grow the current record instead of adding
// one per key, so a word is undone in one step. The editor applies the records; this class
// only keeps the books.

#include "editor/UndoItem.h"
#include "expr/FastString.h"
#include "expr/KettObj.h"

class UndoArr : public ListObj<UndoItem> {
public:
    UndoArr();

    // Back to one empty record and index 0: nothing to undo or redo.
    void Reset();

    int CurrentIndex() const { return current_; }
    const UndoItem& Record(int n) const;

    void AddRecord(int fromCol, int fromLine, int toCol, int toLine, int atCol, int atLine,
                   const ZTPStr& text);
    // The new text runs from start to end; overwritten is the character it replaced, or 0.
    void RecordTypedChar(int startCol, int startLine, int endCol, int endLine, wchar_t overwritten);
    // (col, line) is the caret after the deletion, (oldCol, oldLine) before it.
    void RecordDeletion(int col, int line, int oldCol, int oldLine, const ZTPStr& deleted);
    void RecordDeletedChar(int col, int line, int oldCol, int oldLine, wchar_t deleted);

    // Undo and redo in three steps around the editor's own work:
    //   UndoItem* r = list.RecordToApply(redo);   // null: nothing to do
    //   ... remove r's range, insert r's text, r->TurnAround(end, removed) ...
    //   list.RecordApplied(redo);
    // Redo moves the index up before, undo moves it down after.
    UndoItem* RecordToApply(bool redo);
    void RecordApplied(bool redo);
    // The record of the last change, for a caller that widens it; null when there is none.
    UndoItem* LastChange() { return current_ > 0 ? &CurrentRecord() : nullptr; }

private:
    UndoItem& CurrentRecord();
    // Record 0 is never applied, so a change merged into it could not be undone; its
    // positions keep every real change out, and this keeps out callers that use line 0.
    bool Mergeable() const { return current_ > 0; }
    void DropRedoRecords();

    int current_ = 0;
};
