/*
 * Runs the line editor on small documents written as strings and compares the whole document
 * afterwards. Fill turns a string into lines, an editor working on those same lines changes them,
 * and Dump turns them back into the notation for comparison. Positions are a column and a line:
 * columns count visible characters from 0 and skip format codes, lines count from 1. Most
 * deletions are also undone by inserting the removed text again, so the text an edit hands back
 * must hold every code and line break it took away. The last test does this with thousands of
 * pseudo-random edits.
 */
#include "editor/LineEditor.h"
#include "editor/UndoArr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pos = LineEditor::Pos;

// Lines are written joined by '|', a format code's mark as '~' (so "~P" is a page break).
void Fill(BruchArrObj& lines, const std::wstring& joined)
{
    lines.DeleteAll();
    // Entry 0 is a placeholder in front of the first line, which is why Dump starts at 1.
    lines.AppendNew();
    std::wstring text = joined;
    for (wchar_t& c : text)
        if (c == L'~') c = FormatStrObj::CodeMark;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find(L'|', start);
        lines.AppendNew();
        // Without a further bar the count is far too large and substr cuts it to the rest of the
        // text. The loop ends only after appending, so "ab||" gives three lines and an empty
        // string gives one empty line.
        lines.Current().text = text.substr(start, bar - start).c_str();
        if (bar == std::wstring::npos) break;
        start = bar + 1;
    }
}

std::wstring Shown(const wchar_t* raw)
{
    std::wstring s(raw);
    for (wchar_t& c : s)
        if (c == FormatStrObj::CodeMark) c = L'~';
    return s;
}

// The inverse of Fill for text without literal '|' or '~'; the random test relies on this when it
// refills the lines from their own dump.
std::wstring Dump(BruchArrObj& lines)
{
    std::wstring all;
    for (int l = 1; l < lines.Count(); ++l) all += (l > 1 ? L"|" : L"") + Shown(lines[l].text.c_str());
    return all;
}

// Unlike Fill it does not split: a '|' stays a character, and line breaks are written as "\r\n".
std::wstring Text(const wchar_t* s)
{
    std::wstring t(s);
    for (wchar_t& c : t)
        if (c == L'~') c = FormatStrObj::CodeMark;
    return t;
}

struct InsertCase {
    const wchar_t* lines;
    Pos at;
    const wchar_t* text;
    const wchar_t* expected;
    // The position right behind the inserted text, where a caret would go.
    Pos end;
};

TEST(LineEditor, InsertBreaksLinesOnlyAtCrLf)
{
    // In the second case x, a bare line feed and y count as three visible characters, so the end
    // moves from column 1 to 4 on the same line. A page break gives way to text typed into its
    // line, but survives an empty insertion and a line break. A size code needs one more character
    // for the size, so "~p" alone is cut off while "~p\x14" is complete.
    const InsertCase cases[] = {
        {L"ab", {1, 1}, L"x\r\ny", L"ax|yb", {1, 2}},
        {L"ab", {1, 1}, L"x\ny", L"ax\nyb", {4, 1}},
        {L"ab", {1, 1}, L"x\ry", L"ax\ryb", {4, 1}},
        {L"ab", {2, 1}, L"\r\n\r\n", L"ab||", {0, 3}},
        {L"ab|cd", {0, 2}, L"1\r\n2", L"ab|1|2cd", {1, 3}},
        {L"~P", {0, 1}, L"\r\n", L"~P|", {0, 2}},
        {L"~P|x", {0, 1}, L"y", L"y|x", {1, 1}},
        {L"~P", {0, 1}, L"", L"~P", {0, 1}},
        // Codes at the break point go with the rest; codes in the text are kept, and the text
        // behind it keeps its style.
        {L"a~1b", {1, 1}, L"\r\n", L"a|~1b", {0, 2}},
        {L"ab", {1, 1}, L"~2x~", L"a~2x~0b", {2, 1}},
        {L"ab", {2, 1}, L"\x01\x02\t", L"ab\x01\x02\t", {5, 1}},
        // A code cut off at the end of the text would hide what follows it; it is dropped.
        {L"xy", {1, 1}, L"ab~", L"xaby", {3, 1}},
        {L"xy", {1, 1}, L"ab~p", L"xaby", {3, 1}},
        {L"xy", {1, 1}, L"a~\r\nb~p\x14", L"xa|b~p\x14~0y", {1, 2}},
        {L"xy", {1, 1}, L"a\r\nb~\r\n~2c\r\n\r\nd~p", L"xa|b|~2c||dy", {1, 5}},
        {L"", {0, 1}, L"\r\n~2a~\r\nb", L"|~2a|b", {1, 3}},
    };
    for (const InsertCase& c : cases) {
        BruchArrObj lines;
        Fill(lines, c.lines);
        LineEditor editor(lines);
        const Pos end = editor.Insert(c.at, Text(c.text).c_str());
        EXPECT_EQ(Dump(lines), c.expected) << c.lines << " + " << c.text;
        EXPECT_EQ(end, c.end) << c.lines << " + " << c.text;
    }
}

struct ExtractCase {
    const wchar_t* lines;
    Pos from;
    Pos to;
    const wchar_t* copied;
    const wchar_t* left;
};

TEST(LineEditor, ExtractCopiesAndRemovesRanges)
{
    // When a style reaches past the range, its code ends up in both places: taking "b~2c" out of
    // "ab~2cd" leaves "a~2d", because d must stay in style 2. A range from the end of one line to
    // the start of the next holds only the line break, and removing it joins the two.
    const ExtractCase cases[] = {
        {L"abc|def", {1, 1}, {1, 2}, L"bc\r\nd", L"aef"},
        {L"abc", {1, 1}, {2, 1}, L"b", L"ac"},
        {L"abc|def|ghi", {0, 1}, {1, 3}, L"abc\r\ndef\r\ng", L"hi"},
        {L"abc|def|ghi", {3, 1}, {0, 2}, L"\r\n", L"abcdef|ghi"},
        // A one-line range takes the codes right before it along, codes inside are copied,
        // and what stays behind it keeps its style.
        {L"a~1bc", {1, 1}, {2, 1}, L"~1b", L"a~1c"},
        {L"ab~2cd", {1, 1}, {3, 1}, L"b~2c", L"a~2d"},
        // Codes standing at the end column of the last line go with the range.
        {L"ab|~Pc", {2, 1}, {0, 2}, L"\r\n~P", L"abc"},
    };
    for (const ExtractCase& c : cases) {
        BruchArrObj lines;
        Fill(lines, c.lines);
        LineEditor editor(lines);
        ZTPStr copied;
        // The first call only copies, so the lines must be unchanged. The second removes the same
        // range and must deliver the same text, replacing what the string already holds.
        editor.Extract(c.from, c.to, copied, false);
        EXPECT_EQ(Shown(copied.c_str()), c.copied) << c.lines;
        EXPECT_EQ(Dump(lines), c.lines);
        editor.Extract(c.from, c.to, copied, true);
        EXPECT_EQ(Shown(copied.c_str()), c.copied) << c.lines;
        EXPECT_EQ(Dump(lines), c.left) << c.lines;
    }
}

// Putting the extracted text back where it was restores the lines: what undo of a cut does.
TEST(LineEditor, ExtractThenInsertRestores)
{
    // The last two fields are not read here; the original lines are the expected result.
    const ExtractCase cases[] = {
        {L"abc|def", {1, 1}, {1, 2}, nullptr, nullptr},
        {L"abc|def|ghi", {0, 1}, {1, 3}, nullptr, nullptr},
        {L" a~1bc|x~2yz", {2, 1}, {2, 2}, nullptr, nullptr},
        {L"ab|~P|cd", {2, 1}, {0, 3}, nullptr, nullptr},
    };
    for (const ExtractCase& c : cases) {
        BruchArrObj lines;
        Fill(lines, c.lines);
        LineEditor editor(lines);
        ZTPStr copied;
        editor.Extract(c.from, c.to, copied, true);
        const Pos end = editor.Insert(c.from, copied.c_str());
        EXPECT_EQ(Dump(lines), c.lines);
        // The insertion must end where the removed range ended, so the range can be found again
        // after an undo.
        EXPECT_EQ(end, c.to) << c.lines;
    }
}

// Shared by the Backspace, Delete and Return tests. Return fills kind and deleted with dummies,
// and Delete does not compare caretAfter because its caret stays put.
struct KeyCase {
    const wchar_t* lines;
    Pos caret;
    LineEditor::KeyEdit kind;
    const wchar_t* after;
    Pos caretAfter;
    const wchar_t* deleted;
};

TEST(LineEditor, BackspaceDeletesAndJoins)
{
    using K = LineEditor::KeyEdit;
    // Deleting b from "a~1bc" takes "~1" along in the deleted text and also leaves it in front of
    // c. Deleting a, which stands before the code, leaves the code alone. Joining with a
    // page-break line removes the break too, and the deleted text shows on which side of the line
    // end it stood.
    const KeyCase cases[] = {
        {L"abc", {2, 1}, K::InLine, L"ac", {1, 1}, L"b"},
        {L"a~1bc", {2, 1}, K::InLine, L"a~1c", {1, 1}, L"~1b"},
        {L"a~1bc", {1, 1}, K::InLine, L"~1bc", {0, 1}, L"a"},
        {L"ab|cd", {0, 2}, K::Join, L"abcd", {2, 1}, L"\r\n"},
        {L"~P|cd", {0, 2}, K::Join, L"cd", {0, 1}, L"~P\r\n"},
        {L"ab|~P", {0, 2}, K::Join, L"ab", {2, 1}, L"\r\n~P"},
        {L"ab", {0, 1}, K::None, L"ab", {0, 1}, L""},
    };
    for (const KeyCase& c : cases) {
        BruchArrObj lines;
        Fill(lines, c.lines);
        LineEditor editor(lines);
        // Backspace moves the caret to where the deleted text began, so it works on a copy, and
        // the undo below inserts at the moved position.
        Pos caret = c.caret;
        ZTPStr deleted;
        EXPECT_EQ(editor.Backspace(caret, deleted), c.kind) << c.lines;
        EXPECT_EQ(Dump(lines), c.after) << c.lines;
        EXPECT_EQ(caret, c.caretAfter) << c.lines;
        EXPECT_EQ(Shown(deleted.c_str()), c.deleted) << c.lines;
        // Undo puts the deleted text back at the caret.
        if (c.kind == K::Join) {
            editor.Insert(caret, deleted.c_str());
            EXPECT_EQ(Dump(lines), c.lines);
        }
    }
}

TEST(LineEditor, DeleteDeletesAndJoins)
{
    using K = LineEditor::KeyEdit;
    // With page breaks on both lines, one Delete removes both and leaves a single empty line, so
    // the deleted text must hold both breaks around the line end.
    const KeyCase cases[] = {
        {L"abc", {1, 1}, K::InLine, L"ac", {1, 1}, L"b"},
        {L"a~1bc", {1, 1}, K::InLine, L"a~1c", {1, 1}, L"~1b"},
        {L"ab|cd", {2, 1}, K::Join, L"abcd", {2, 1}, L"\r\n"},
        {L"ab|~P|cd", {2, 1}, K::Join, L"ab|cd", {2, 1}, L"\r\n~P"},
        {L"~P|cd", {0, 1}, K::Join, L"cd", {0, 1}, L"~P\r\n"},
        {L"~P|~P", {0, 1}, K::Join, L"", {0, 1}, L"~P\r\n~P"},
        {L"ab", {2, 1}, K::None, L"ab", {2, 1}, L""},
    };
    for (const KeyCase& c : cases) {
        BruchArrObj lines;
        Fill(lines, c.lines);
        LineEditor editor(lines);
        ZTPStr deleted;
        EXPECT_EQ(editor.Delete(c.caret, deleted), c.kind) << c.lines;
        EXPECT_EQ(Dump(lines), c.after) << c.lines;
        EXPECT_EQ(Shown(deleted.c_str()), c.deleted) << c.lines;
        if (c.kind == K::Join) {
            editor.Insert(c.caret, deleted.c_str());
            EXPECT_EQ(Dump(lines), c.lines);
        }
    }
}

TEST(LineEditor, ReturnSplitsAndDropsCodesAtTheCaret)
{
    // Here Return differs from inserting "\r\n": splitting "a~1b" at column 1 drops the code and
    // gives "a|b", while the insertion keeps it as "a|~1b". A code at the very end of a line
    // stays, and so does a page break.
    const KeyCase cases[] = {
        {L"ab", {1, 1}, {}, L"a|b", {0, 2}, nullptr},
        {L"a~1b", {1, 1}, {}, L"a|b", {0, 2}, nullptr},
        {L"ab~1", {2, 1}, {}, L"ab~1|", {0, 2}, nullptr},
        {L"~P", {0, 1}, {}, L"~P|", {0, 2}, nullptr},
        {L"ab|cd", {2, 1}, {}, L"ab||cd", {0, 2}, nullptr},
    };
    for (const KeyCase& c : cases) {
        BruchArrObj lines;
        Fill(lines, c.lines);
        LineEditor editor(lines);
        Pos caret = c.caret;
        editor.Return(caret);
        EXPECT_EQ(Dump(lines), c.after) << c.lines;
        EXPECT_EQ(caret, c.caretAfter);
    }
}

TEST(LineEditor, TypingInsertsAfterCodesOrOverwrites)
{
    BruchArrObj lines;
    Fill(lines, L"a~1b|~P");
    LineEditor editor(lines);
    // Starts at a value other than 0 so that the check below proves Type has set it.
    wchar_t over = 1;
    // The new character goes behind the code at the caret, so x takes the style of b.
    EXPECT_TRUE(editor.Type({1, 1}, L'x', true, over));
    EXPECT_EQ(over, 0);
    EXPECT_EQ(Dump(lines), L"a~1xb|~P");
    EXPECT_TRUE(editor.Type({1, 1}, L'y', false, over));
    EXPECT_EQ(over, L'x');
    // Column 3 is the end of the line: there is nothing to overwrite, so z is appended and no
    // replaced character is reported.
    EXPECT_TRUE(editor.Type({3, 1}, L'z', false, over));
    EXPECT_EQ(over, 0);
    EXPECT_EQ(Dump(lines), L"a~1ybz|~P");
    // A page-break line refuses typed characters and keeps its break.
    EXPECT_FALSE(editor.Type({0, 2}, L'q', true, over));
    EXPECT_EQ(Dump(lines), L"a~1ybz|~P");
}

TEST(LineEditor, FormatCodesToggle)
{
    // The first argument is the present code, the second the one applied. The digits act like two
    // switches, 1 for bold and 2 for italic, so 3 is both; applying a switch that is on turns it
    // off.
    EXPECT_EQ(LineEditor::ToggleFormatCode(L'1', L'1'), L'0');  // bold twice: plain
    EXPECT_EQ(LineEditor::ToggleFormatCode(L'1', L'2'), L'3');  // bold, then italic
    EXPECT_EQ(LineEditor::ToggleFormatCode(L'3', L'1'), L'2');  // bold off keeps italic
    EXPECT_EQ(LineEditor::ToggleFormatCode(L'1', L'p'), L'q');  // a size joins
    EXPECT_EQ(LineEditor::ToggleFormatCode(L'q', L'p'), L'1');
}

struct FormatCase {
    const wchar_t* lines;
    Pos from;
    Pos to;
    int code;
    // Used with a size code only and stored as the character behind it: 20 becomes "\x14".
    int size;
    const wchar_t* expected;
};

TEST(LineEditor, FormatAppliesToTextLinesAndStripsOthers)
{
    // Lines beginning with a blank are text lines here. Formatting a and b in " abcd" puts "~1"
    // before a and "~0" before c, to bring back the old style; at the end of a line no closing
    // code is needed. On a formula line all codes go, even those outside the range, as with
    // "x~2y". In the last case the range covers just the leading blank of the third line, which
    // gives "~1 ~0ef".
    const FormatCase cases[] = {
        {L" abcd", {1, 1}, {3, 1}, L'1', 0, L" ~1ab~0cd"},
        {L" ab~1cd", {2, 1}, {2, 1}, L'1', 0, L" ab~1cd"},  // an empty range changes nothing
        {L" abcd", {1, 1}, {5, 1}, L'1', 0, L" ~1abcd"},
        {L" ~1abcd", {1, 1}, {3, 1}, L'0', 0, L" ab~1cd"},
        {L" ~1ab~0cd", {1, 1}, {3, 1}, L'1', 0, L" ~1ab~0cd"},
        {L" ab~2cd", {1, 1}, {5, 1}, L'1', 0, L" ~1abcd"},
        {L" abcd", {1, 1}, {3, 1}, L'p', 20, L" ~p\x14" L"ab~0cd"},
        // Formula lines lose their codes; page breaks stay.
        {L"f~1(x)=1", {0, 1}, {2, 1}, L'1', 0, L"f(x)=1"},
        {L" ab|~P| cd|x~2y", {1, 1}, {1, 4}, L'2', 0, L" ~2ab|~P|~2 cd|xy"},
        {L" ab| cd| ef", {1, 1}, {1, 3}, L'1', 0, L" ~1ab|~1 cd|~1 ~0ef"},
    };
    for (const FormatCase& c : cases) {
        BruchArrObj lines;
        Fill(lines, c.lines);
        LineEditor editor(lines);
        editor.Format(c.from, c.to, c.code, c.size);
        EXPECT_EQ(Dump(lines), c.expected) << c.lines;
    }
}

struct WidenCase {
    const wchar_t* line;
    unsigned start;
    unsigned end;
    // The text selected after one, two and three calls, each starting from the range the previous
    // one left.
    const wchar_t* steps[3];
};

TEST(LineEditor, WidenToEnclosingTermStepsOutward)
{
    // In the first case the caret stands between '(' and b. The range grows to the brackets, 6 to
    // 11, then to the whole product, 4 to 11, and then stays, since it does not cross the '='.
    // With no closing bracket to find, the whole text is selected.
    const WidenCase cases[] = {
        {L"y = a*(b+c)", 7, 7, {L"(b+c)", L"a*(b+c)", L"a*(b+c)"}},
        {L"f(x) = 3", 2, 2, {L"(x)", L"f(x)", L"f(x)"}},
        {L"y = 3", 0, 0, {L"y", L"y", L"y"}},
        {L"g[a] = b", 2, 2, {L"[a]", L"g[a]", L"g[a]"}},
        {L"", 0, 0, {L"", L"", L""}},
        {L"((", 2, 2, {L"((", L"((", L"(("}},
    };
    for (const WidenCase& c : cases) {
        FastString<wchar_t> text(c.line);
        unsigned start = c.start;
        unsigned end = c.end;
        for (const wchar_t* expected : c.steps) {
            LineEditor::WidenToEnclosingTerm(text, start, end);
            // Both checks must hold before substr is called: it throws for a start behind the end
            // of the text, and end - start would wrap if the two were reversed.
            ASSERT_LE(start, end);
            ASSERT_LE(end, text.Length());
            EXPECT_EQ(std::wstring(c.line).substr(start, end - start), expected) << c.line;
        }
    }
}

// Many edits of every kind over formatted lines, each undone by putting its text back where it
// was: the lines come back exactly, every code in its place, and what an edit did not touch
// keeps its style meanwhile.
TEST(LineEditor, RandomEditsUndoExactly)
{
    unsigned seed = 12345;
    // Own arithmetic instead of a library distribution keeps the sequence the same on every
    // platform with 32-bit unsigned, so a failing round can be repeated. The upper bits are used
    // because the low ones of such a generator repeat quickly. The result lies in 0 to n - 1, so n
    // must not be 0.
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    BruchArrObj lines;
    Fill(lines, L"ab| c~1d|~P|efg|  ~2h~0i~3jk");
    LineEditor editor(lines);
    const wchar_t* pieces[] = {L"x", L"\r\n", L"~2y", L"\r\nz\r\n", L"\n", L"~1u\r\nv~3w"};
    // The style of every visible character of a line, by column.
    auto styles = [&](int line) {
        std::vector<int> all;
        const FormatStrObj& text = editor.Text(line);
        for (unsigned c = 0; c < text.VisibleLength(); ++c)
            all.push_back(LineEditor::CodeBefore(text, text.RawCharIndex(c)));
        return all;
    };
    int checked = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::wstring before = Dump(lines);
        const int line = 1 + static_cast<int>(next(static_cast<unsigned>(editor.LineCount())));
        const int length = static_cast<int>(editor.Text(line).VisibleLength());
        // The column may equal the length, so edits at the very end of a line are tried as well.
        Pos at{static_cast<int>(next(static_cast<unsigned>(length + 1))), line};
        // A page-break line that receives text loses its break; the editor puts that back.
        if (LineEditor::IsPageBreak(editor.Text(at.Line))) continue;
        ZTPStr deleted;
        const unsigned op = next(4);
        switch (op) {
        case 0: {
            const std::vector<int> old = styles(at.Line);
            const Pos end = editor.Insert(at, Text(pieces[next(6)]).c_str());
            // After a text with line breaks the old rest of the line stands on the end line, so
            // styles are compared from the end column there with those from the insertion column
            // before.
            const std::vector<int> now = styles(end.Line);
            // The characters behind the new text keep their style.
            ASSERT_EQ(std::vector<int>(old.begin() + at.Column, old.end()),
                      std::vector<int>(now.begin() + end.Column, now.end()))
                << "round " << round;
            ZTPStr back;
            // Here the undo is a removal: taking out exactly the new text must also remove any
            // code Insert added to protect what follows.
            if (at != end) editor.Extract(at, end, back, true);
            break;
        }
        case 1: {
            Pos caret = at;
            if (editor.Backspace(caret, deleted) != LineEditor::KeyEdit::None)
                editor.Insert(caret, deleted.c_str());
            break;
        }
        case 2:
            if (editor.Delete(at, deleted) != LineEditor::KeyEdit::None)
                editor.Insert(at, deleted.c_str());
            break;
        default: {
            const int last = 1 + static_cast<int>(next(static_cast<unsigned>(editor.LineCount())));
            // The range must not run backwards: the later line is taken for its end, and within
            // one line the columns are swapped if needed.
            Pos to{0, std::max(last, at.Line)};
            const int toLength = static_cast<int>(editor.Text(to.Line).VisibleLength());
            to.Column = static_cast<int>(next(static_cast<unsigned>(toLength + 1)));
            if (to.Line == at.Line && to.Column < at.Column) std::swap(to.Column, at.Column);
            if (at == to) break;
            editor.Extract(at, to, deleted, true);
            const Pos end = editor.Insert(at, deleted.c_str());
            EXPECT_EQ(end, to);
            break;
        }
        }
        // The dump includes the codes, so a code that moved, doubled or vanished fails here even
        // if the visible text is right.
        ASSERT_EQ(Dump(lines), before) << "round " << round << " at " << at.Column << "," << at.Line << " op " << op;
        ++checked;
        // Grow the text now and then so later rounds meet more lines.
        if (round % 7 == 0) editor.Insert({0, 1}, Text(pieces[next(6)]).c_str());
        // Rebuilds the lines from their raw text alone, so the next round starts without anything
        // else the edits left in them. The editor keeps working on the same list.
        Fill(lines, Dump(lines));
    }
    // Rounds that hit a page-break line are skipped, and this limits them to fewer than 500 of
    // 3000.
    EXPECT_GT(checked, 2500);
}

} // namespace
