#include "editor/LineEditor.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

constexpr int StyleBits = 0x47;  // bold, italic, underline and the size flag

bool IsSizedCode(int code) { return FormatStrObj::FlagHasSize(static_cast<wchar_t>(code & 0xFF)); }

// Removes every code among the visible characters first..last (codes standing at first and at
// last + 1 stay).
void RemoveCodesInside(FormatStrObj& text, unsigned first, unsigned last)
{
    last = std::min(last, text.VisibleLength());
    for (unsigned c = first + 1; c <= last; ++c) text.RemoveCodes(c);
}

void StripAllCodes(FormatStrObj& text)
{
    if (!text.HasCodes()) return;
    FastString<wchar_t> plain;
    text.StripCodes(plain);
    text = plain.c_str();
}

bool BeginsWithBlank(const FormatStrObj& text)
{
    const unsigned i = text.RawCharIndex(0);
    return i < text.Length() && text[i] == L' ';
}

// Inserts the code, a size taken from sizeFrom when the code has none of its own given.
void PutCode(FormatStrObj& text, unsigned column, int code, int size)
{
    text.InsertCode(column, static_cast<wchar_t>(code & 0xFF), size);
}

// A code cut off at the end of a piece of inserted text would take the characters that follow
// it in the line as its flag and size and hide them; it is dropped.
void DropCutCode(FormatStrObj& piece)
{
    const wchar_t* raw = piece.c_str();
    const unsigned length = piece.Length();
    for (unsigned i = 0; i < length;) {
        const unsigned n = FormatStrObj::CodeLengthAt(raw, length, i);
        if (!n) {
            ++i;
            continue;
        }
        const bool complete = i + 1 < length && (i + n < length || n == (FormatStrObj::FlagHasSize(raw[i + 1]) ? 3u : 2u));
        if (!complete) {
            piece.Truncate(i);
            return;
        }
        i += n;
    }
}

// The codes standing at raw index i: how many raw characters they take.
unsigned CodesLengthAt(const FormatStrObj& text, unsigned i)
{
    unsigned n = 0;
    while (unsigned code = text.CodeLengthAt(i + n)) n += code;
    return n;
}

// Inserts the code of a style (LineEditor::StyleBefore's value) at raw index i.
void InsertStyleCode(FormatStrObj& text, unsigned i, int style)
{
    const wchar_t flag = static_cast<wchar_t>(style & 0xFF);
    const wchar_t code[4] = {FormatStrObj::CodeMark, flag,
                             FormatStrObj::FlagHasSize(flag) ? wchar_t((style >> 8) & 0xFF) : wchar_t(0), 0};
    text.Insert(i, code);
}

// After text was put in at a place (ending at raw index end), the characters behind it keep
// the style they had (after): codes that stood at the place and now only repeat the style the
// new text ends in go, and where none stood but the new text ends in another style, the old
// one is put back.
void KeepStyleBehind(FormatStrObj& text, unsigned end, int after)
{
    const int inserted = LineEditor::StyleBefore(text, end);
    const unsigned codes = CodesLengthAt(text, end);
    if (codes) {
        if (LineEditor::StyleBefore(text, end + codes) == inserted) text.Remove(end, codes);
    } else if (end < text.Length() && inserted != after) {
        InsertStyleCode(text, end, after);
    }
}

} // namespace

int LineEditor::StyleBefore(const FormatStrObj& text, unsigned rawEnd)
{
    const int code = CodeBefore(text, rawEnd);
    return (code & 0xFF) == FormatStrObj::PageBreakFlag ? L'0' : code;
}

int LineEditor::StyleAt(const FormatStrObj& text, unsigned column)
{
    if (column >= text.VisibleLength()) return StyleBefore(text, text.RawIndex(column));
    return StyleBefore(text, text.RawCharIndex(column));
}

void LineEditor::KeepStyleAt(FormatStrObj& text, unsigned column, int style)
{
    if (column >= text.VisibleLength()) return;
    const unsigned at = text.RawIndex(column);
    const int before = StyleBefore(text, at);
    if (const unsigned codes = CodesLengthAt(text, at)) {
        const bool right = StyleBefore(text, at + codes) == style;
        if (right && before != style) return;
        text.Remove(at, codes);
    }
    if (before != style) InsertStyleCode(text, at, style);
}

ZTPStr LineEditor::Styled(Pos at, const wchar_t* text, int style)
{
    ZTPStr styled;
    const FormatStrObj& line = Text(at.Line);
    if (!text) text = L"";
    // Text that sets its own style first, or that begins with a line break, has nothing that
    // would take the style here.
    const bool own = text[0] == FormatStrObj::CodeMark || std::wcsncmp(text, L"\r\n", 2) == 0;
    if (*text && !own && StyleBefore(line, line.RawIndex(static_cast<unsigned>(at.Column))) != style) {
        FormatStrObj code;
        InsertStyleCode(code, 0, style);
        styled.Append(code);
    }
    styled.Append(text);
    return styled;
}

bool LineEditor::IsPageBreak(const FormatStrObj& text)
{
    return text.Length() >= 2 && text[0] == FormatStrObj::CodeMark &&
           text[1] == FormatStrObj::PageBreakFlag;
}

void LineEditor::InsertLineAfter(int line)
{
    if (line >= LineCount()) {
        lines_.AppendNew();
    } else {
        lines_.Select(line + 1);
        lines_.InsertNew();
    }
}

void LineEditor::DeleteLine(int line)
{
    lines_.DeleteRange(line, 1);
}

LineEditor::Pos LineEditor::Insert(Pos at, const wchar_t* text)
{
    if (!text) text = L"";
    const unsigned length = static_cast<unsigned>(std::wcslen(text));
    Pos pos = at;
    strippedPageBreak_ = false;
    if (length == 2 && text[0] == L'\r' && text[1] == L'\n' && IsPageBreak(Text(pos.Line))) {
        InsertLineAfter(pos.Line);
        return Pos{0, pos.Line + 1};
    }
    strippedPageBreak_ = length > 0 && IsPageBreak(Text(pos.Line));
    if (strippedPageBreak_) Text(pos.Line).Remove(0, 2);

    unsigned piece = 0;
    const wchar_t* found = std::wcsstr(text, L"\r\n");
    // Text with codes or line breaks may change the style of what follows it; plain text takes
    // the style in force and leaves the rest alone.
    const bool styled = found || std::wcschr(text, FormatStrObj::CodeMark);
    const int after = StyleAt(Text(pos.Line), static_cast<unsigned>(pos.Column));
    if (found) {
        // The rest keeps the codes standing at the break, so that it keeps its look.
        FormatStrObj& first = Text(pos.Line);
        const unsigned cut = first.RawIndex(static_cast<unsigned>(pos.Column));
        const FormatStrObj rest(first.c_str() + cut);
        first.Truncate(cut);
        while (found) {
            const unsigned end = static_cast<unsigned>(found - text);
            FormatStrObj& line = Text(pos.Line);
            if (line.Length() == 0 && line.c_str()[0] == 0) {
                // Every line but the first is new and empty: the piece is written straight into
                // it, which saves a string and a copy per line of a long paste or file. It gets
                // a buffer of just its size: most such lines are never typed in, and the spare
                // room an append leaves would outweigh the text of a short line.
                line.AssignChars(text + piece, end - piece);
                DropCutCode(line);
            } else {
                FormatStrObj part;
                part.Append(text + piece, end - piece);
                DropCutCode(part);
                line.Append(part);
            }
            InsertLineAfter(pos.Line);
            pos = Pos{0, pos.Line + 1};
            piece = end + 2;
            found = std::wcsstr(text + piece, L"\r\n");
        }
        Text(pos.Line) = rest.c_str();
    }
    FormatStrObj& line = Text(pos.Line);
    FormatStrObj inserted(text + piece);
    DropCutCode(inserted);
    const unsigned rawAt = line.RawIndex(static_cast<unsigned>(pos.Column));
    line.Insert(rawAt, inserted.c_str());
    if (styled) KeepStyleBehind(line, rawAt + inserted.Length(), after);
    pos.Column += static_cast<int>(inserted.VisibleLength());
    return pos;
}

void LineEditor::Extract(Pos from, Pos to, ZTPStr& out, bool remove)
{
    out.Clear();
    const unsigned c1 = static_cast<unsigned>(from.Column);
    const unsigned c2 = static_cast<unsigned>(to.Column);
    if (from.Line == to.Line) {
        if (c2 <= c1) return;
        FormatStrObj& line = Text(from.Line);
        // The codes in front of the range go with it; the codes behind it stay for the text
        // they govern, unless they only repeat the range's last style.
        const unsigned begin = line.RawIndex(c1);
        unsigned end = line.RawIndex(c2);
        const unsigned codesEnd = line.RawCharIndex(c2);
        const int after = StyleBefore(line, codesEnd);
        if (codesEnd > end && StyleBefore(line, end) == after) end = codesEnd;
        out.Append(line.c_str() + begin, end - begin);
        if (remove) {
            line.Remove(begin, end - begin);
            KeepStyleAt(line, c1, after);
        }
        return;
    }
    {
        const FormatStrObj& first = Text(from.Line);
        out.Append(first.c_str() + first.RawIndex(c1));
    }
    for (int l = from.Line + 1; l < to.Line; ++l) {
        out.Append(L"\r\n");
        out.Append(Text(l));
    }
    out.Append(L"\r\n");
    const unsigned lastEnd = Text(to.Line).RawCharIndex(c2);
    out.Append(Text(to.Line).c_str(), lastEnd);
    if (!remove) return;

    const int after = StyleBefore(Text(to.Line), lastEnd);
    Text(to.Line).Remove(0, lastEnd);
    const FormatStrObj rest = Text(to.Line);
    lines_.DeleteRange(from.Line + 1, to.Line - from.Line);
    FormatStrObj& first = Text(from.Line);
    first.Truncate(first.RawIndex(c1));
    first.Append(rest);
    KeepStyleAt(first, c1, after);
}

LineEditor::KeyEdit LineEditor::Backspace(Pos& caret, ZTPStr& deleted)
{
    deleted.Clear();
    if (caret.Column > 0) {
        const int column = caret.Column - 1;
        if (Text(caret.Line).RawCharIndex(static_cast<unsigned>(column)) >= Text(caret.Line).Length())
            return KeyEdit::None;
        Extract(Pos{column, caret.Line}, caret, deleted, true);
        caret.Column = column;
        return KeyEdit::InLine;
    }
    if (caret.Line <= 1) return KeyEdit::None;
    const int above = caret.Line - 1;
    if (IsPageBreak(Text(above))) {
        // The page break goes with the line end and comes back with it on undo.
        deleted.Append(Text(above));
        Text(above).Clear();
    }
    deleted.Append(L"\r\n");
    const FormatStrObj moved = Text(caret.Line);
    FormatStrObj& target = Text(above);
    const int column = static_cast<int>(target.VisibleLength());
    // A page break joined onto the line above would hide there as a stray code and be lost
    // to undo; it goes with the line end instead, as Delete drops a following one.
    if (IsPageBreak(moved))
        deleted.Append(moved);
    else
        JoinKeepingStyle(target, moved);
    DeleteLine(caret.Line);
    caret = Pos{column, above};
    return KeyEdit::Join;
}

LineEditor::KeyEdit LineEditor::Delete(Pos caret, ZTPStr& deleted)
{
    deleted.Clear();
    FormatStrObj& line = Text(caret.Line);
    const unsigned column = static_cast<unsigned>(caret.Column);
    if (column < line.VisibleLength()) {
        // The codes behind the character go with it: deleting on at the same place, the record
        // then holds each character's style.
        const unsigned begin = line.RawIndex(column);
        const unsigned end = line.RawCharIndex(column + 1);
        const int after = StyleBefore(line, end);
        deleted.Append(line.c_str() + begin, end - begin);
        line.Remove(begin, end - begin);
        KeepStyleAt(line, column, after);
        return KeyEdit::InLine;
    }
    if (caret.Line >= LineCount()) return KeyEdit::None;
    if (IsPageBreak(line)) {
        deleted.Append(line);
        line.Clear();
    }
    deleted.Append(L"\r\n");
    const FormatStrObj next = Text(caret.Line + 1);
    if (IsPageBreak(next))
        deleted.Append(next);  // dropped with the line end, put back by undo
    else
        JoinKeepingStyle(Text(caret.Line), next);
    DeleteLine(caret.Line + 1);
    return KeyEdit::Join;
}

void LineEditor::JoinKeepingStyle(FormatStrObj& line, const FormatStrObj& next)
{
    // Every line begins plain: the joined text keeps the style it had at its line's start.
    const unsigned column = line.VisibleLength();
    const int style = StyleAt(next, 0);
    line.Append(next);
    KeepStyleAt(line, column, style);
}

void LineEditor::Return(Pos& caret)
{
    InsertLineAfter(caret.Line);
    FormatStrObj& line = Text(caret.Line);
    const unsigned column = static_cast<unsigned>(caret.Column);
    const unsigned at = line.RawCharIndex(column);
    if (at < line.Length()) {
        const FormatStrObj moved(line.c_str() + at);
        line.Truncate(line.RawIndex(column));
        Text(caret.Line + 1) = moved.c_str();
    }
    caret = Pos{0, caret.Line + 1};
}

bool LineEditor::Type(Pos caret, wchar_t c, bool insert, wchar_t& overwritten)
{
    overwritten = 0;
    FormatStrObj& line = Text(caret.Line);
    if (IsPageBreak(line)) return false;
    const unsigned at = line.RawCharIndex(static_cast<unsigned>(caret.Column));
    if (!insert && at < line.Length()) {
        overwritten = line[at];
        line.SetAt(at, c);
    } else {
        line.InsertChar(at, c);
    }
    return true;
}

int LineEditor::ToggleFormatCode(int last, int code)
{
    if (code & ~last & StyleBits) return last | code;
    return L'0' + ((last & StyleBits) & ~(code & StyleBits));
}

int LineEditor::CodeBefore(const FormatStrObj& text, unsigned rawEnd)
{
    int code = L'0';
    const wchar_t* raw = text.c_str();
    const unsigned length = text.Length();
    for (unsigned i = 0; i < rawEnd && i < length;) {
        const unsigned n = FormatStrObj::CodeLengthAt(raw, length, i);
        if (!n) {
            ++i;
            continue;
        }
        if (n >= 2 && i + n <= rawEnd) {
            code = raw[i + 1] & 0xFF;
            if (n == 3) code |= (raw[i + 2] & 0xFF) << 8;
        }
        i += n;
    }
    return code;
}

// Formats the visible characters first..last - 1 of a line that begins with a blank; with
// wholeRest the selection runs on past the line's end.
void LineEditor::FormatLinePart(FormatStrObj& text, unsigned first, unsigned last, bool wholeRest,
                                int code, int size)
{
    const unsigned visible = text.VisibleLength();
    const int before = first == 0 ? L'0' : CodeBefore(text, text.RawIndex(first));
    const int atEnd = CodeBefore(text, text.RawCharIndex(last));
    const bool sized = IsSizedCode(code);
    if (!IsSizedCode(before) && (before & 0xFF) == (code & 0xFF)) {
        text.RemoveCodes(first);
    } else if (!sized && IsSizedCode(before)) {
        PutCode(text, first, code | 0x40, before >> 8);
    } else {
        PutCode(text, first, code, size);
    }
    RemoveCodesInside(text, first, wholeRest ? visible : last - 1);
    if (!wholeRest && last < visible) {
        const bool same = (atEnd & 0xFF) == (code & 0xFF) && (!sized || (atEnd >> 8) == (size & 0xFF));
        if (!same) PutCode(text, last, atEnd, atEnd >> 8);
    }
}

void LineEditor::Format(Pos from, Pos to, int code, int size)
{
    if (to.Line < from.Line || (to.Line == from.Line && to.Column <= from.Column)) return;
    const unsigned c1 = static_cast<unsigned>(from.Column);
    const unsigned c2 = static_cast<unsigned>(to.Column);
    {
        FormatStrObj& first = Text(from.Line);
        if (!IsPageBreak(first)) {
            if (!BeginsWithBlank(first))
                StripAllCodes(first);
            else if (c1 < first.VisibleLength())
                FormatLinePart(first, c1, from.Line == to.Line ? c2 : 0, from.Line != to.Line,
                               code, size);
        }
    }
    if (from.Line == to.Line) return;
    for (int l = from.Line + 1; l < to.Line; ++l) {
        FormatStrObj& text = Text(l);
        if (IsPageBreak(text)) continue;  // the page break is no format and stays
        const int held = CodeBefore(text, text.Length());
        StripAllCodes(text);
        if (!BeginsWithBlank(text) || (code & 0xFF) == L'0') continue;
        if (!IsSizedCode(code) && IsSizedCode(held))
            PutCode(text, 0, code | 0x40, held >> 8);
        else
            PutCode(text, 0, code, size);
    }
    FormatStrObj& last = Text(to.Line);
    if (c2 == 0 || IsPageBreak(last)) return;
    if (!BeginsWithBlank(last)) {
        StripAllCodes(last);
        return;
    }
    const int atEnd = CodeBefore(last, last.RawCharIndex(c2));
    for (unsigned c = 0; c < c2; ++c) last.RemoveCodes(c);
    const bool same = (atEnd & 0xFF) == (code & 0xFF) && (!IsSizedCode(code) || (atEnd >> 8) == (size & 0xFF));
    if (c2 < last.VisibleLength() && !same) PutCode(last, c2, atEnd, atEnd >> 8);
    if ((code & 0xFF) != L'0') PutCode(last, 0, code, size);
}

void LineEditor::WidenToEnclosingTerm(const FastString<wchar_t>& text, unsigned& start,
                                      unsigned& end)
{
    const unsigned n = text.Length();
    const wchar_t* t = text.c_str();
    if (end > n) end = n;
    if (start > end) start = end;
    int depth = 0;
    for (; end < n; ++end) {
        const wchar_t ch = t[end];
        if (depth == 0 && (ch == L')' || ch == L']' || ch == L'=')) break;
        if (ch == L'(' || ch == L'[') ++depth;
        if (ch == L')' || ch == L']') --depth;
    }
    const wchar_t atEnd = end < n ? t[end] : 0;
    if (start > 0) --start;
    depth = 0;
    for (; start > 0; --start) {
        const wchar_t ch = t[start];
        if (depth == 0 && ((ch == L'[' && atEnd == L']') || (ch == L'(' && atEnd == L')') ||
                           ch == L'='))
            break;
        if (ch == L')' || ch == L']') ++depth;
        if (ch == L'(' || ch == L'[') --depth;
    }
    if (atEnd == L'=') {
        while (end > 0 && end > start && t[end - 1] == L' ') --end;
    }
    if (end < n && (t[end] == L')' || t[end] == L']')) ++end;
    if (start < n && t[start] == L'=') {
        ++start;
        while (start < n && t[start] == L' ') ++start;
        if (start > end) end = start;
    }
}
