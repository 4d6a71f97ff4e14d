#pragma once
// The text edits of the editor over its line list, without a window: inserting text with line
// breaks and format codes, taking a range out, the Backspace, Delete and Return keys, typing,
// formatting a range and widening a column range to the enclosing term. Positions are
// (column, line) with visible columns and lines from 1. The window adds layout, undo records,
// macro records and repainting around these.

#include "editor/BruchArrObj.h"
#include "editor/UndoItem.h"
#include "expr/FastString.h"

class LineEditor {
public:
    using Pos = UndoItem::Pos;

    // What a Backspace or Delete did to the text.
    enum class KeyEdit { None, InLine, Join };

    explicit LineEditor(BruchArrObj& lines) : lines_(lines) {}

    static bool IsPageBreak(const FormatStrObj& text);
    // The page-break line's stored text.
    static const wchar_t* PageBreakText() { return L"\x0CP"; }

    int LineCount() const { return lines_.Count() - 1; }
    // The line's text; the list cursor moves there.
    FormatStrObj& Text(int line) { return lines_[line].text; }

    // Inserts text at `at` (only CR LF breaks lines) and returns the end of the inserted text.
    // A page-break line that receives text loses its page break (StrippedPageBreak tells).
    Pos Insert(Pos at, const wchar_t* text);
    bool StrippedPageBreak() const { return strippedPageBreak_; }
    // Copies the range from..to (from not after to) into out, codes kept and lines joined with
    // CR LF; with remove the range is deleted and the text behind it keeps its style. Inserting
    // out at from puts back what was there, codes included.
    void Extract(Pos from, Pos to, ZTPStr& out, bool remove);
    // The text to insert at `at` so that its first characters take style (a code put in front
    // where another style is in force there).
    ZTPStr Styled(Pos at, const wchar_t* text, int style);

    // Backspace at caret: caret moves to where the deleted text stood; deleted is the text to
    // put back there to undo the key (a joined page break comes back with its code).
    KeyEdit Backspace(Pos& caret, ZTPStr& deleted);
    KeyEdit Delete(Pos caret, ZTPStr& deleted);
    // Breaks the line at caret; the caret goes to column 0 of the new line.
    void Return(Pos& caret);
    // Types c at caret (insert or overwrite); false on a page-break line. overwritten is the
    // replaced character or 0.
    bool Type(Pos caret, wchar_t c, bool insert, wchar_t& overwritten);

    // Formats from..to (from not after to) with code ('0' plus style bits, 0x40 added for a
    // size) and size (used when the code carries one).
    void Format(Pos from, Pos to, int code, int size);
    // The code that formatting the same range again with code gives, after last: new style
    // bits are added, bits already there are taken away.
    static int ToggleFormatCode(int last, int code);
    // The format code in force for visible characters from column on (a code's flag in the low
    // byte, its size character times 256), '0' when none.
    static int CodeBefore(const FormatStrObj& text, unsigned rawEnd);
    // CodeBefore without page breaks: the style in force ('0' plain).
    static int StyleBefore(const FormatStrObj& text, unsigned rawEnd);
    // The style of visible character column (at the line's end: the style in force there).
    static int StyleAt(const FormatStrObj& text, unsigned column);
    // Sets the codes in front of visible character column so that it shows style, with a code
    // only where the style changes.
    static void KeepStyleAt(FormatStrObj& text, unsigned column, int style);

    // Widens start..end (end exclusive) of a formula line by one step to the enclosing term.
    static void WidenToEnclosingTerm(const FastString<wchar_t>& text, unsigned& start,
                                     unsigned& end);

private:
    void InsertLineAfter(int line);
    void DeleteLine(int line);
    static void JoinKeepingStyle(FormatStrObj& line, const FormatStrObj& next);
    void FormatLinePart(FormatStrObj& text, unsigned first, unsigned last, bool wholeRest,
                        int code, int size);

    BruchArrObj& lines_;
    bool strippedPageBreak_ = false;
};
