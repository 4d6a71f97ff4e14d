/*
 * Replays edits on a small text model to test how they are recorded, undone and redone. FakeText
 * changes its lines and reports each change to its UndoArr; later it fetches a record from there,
 * carries it out and turns it around for the opposite direction. Table-driven tests run short edit
 * scripts on "hello" / "world" and compare either the stored records or the resulting text. Lines
 * count from 1 and columns from 0, and a line break appears in recorded text as "\r\n".
 */
#include "editor/UndoArr.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Stays outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup and
// failures show readable positions.
void PrintTo(const UndoItem::Pos& p, std::ostream* os) { *os << "(" << p.Column << ", " << p.Line << ")"; }

namespace {

using Pos = UndoItem::Pos;

// A plain multi-line text that edits itself the way the editor's key handlers do and records
// each edit as they do, and applies records as undo and redo do. It lets a test check that
// undoing really restores the text, not only which numbers the records hold.
class FakeText {
public:
    explicit FakeText(std::vector<std::wstring> lines) : lines_(std::move(lines)) {}

    UndoArr undo;
    Pos caret{0, 1};
    bool overwrite = false;

    std::wstring Text() const {
        std::wstring all;
        for (size_t i = 0; i < lines_.size(); ++i) all += (i ? L"\r\n" : L"") + lines_[i];
        return all;
    }

    void Type(const std::wstring& chars) {
        for (wchar_t c : chars) {
            std::wstring& line = Line(caret.Line);
            wchar_t overwritten = 0;
            // At the line's end there is nothing to replace, so overwritten stays 0 and the
            // character is recorded as a plain insertion even in overwrite mode.
            if (overwrite && caret.Column < int(line.size())) {
                overwritten = line[caret.Column];
                line.erase(caret.Column, 1);
            }
            line.insert(line.begin() + caret.Column, c);
            undo.RecordTypedChar(caret.Column, caret.Line, caret.Column + 1, caret.Line, overwritten);
            ++caret.Column;
        }
    }
    // The recorded range covers the break itself: Return at (5, 1) gives (5, 1) to (0, 2), which
    // undo can remove like typed text.
    void Return() {
        const Pos start = caret;
        caret = Insert(caret, L"\r\n");
        undo.RecordTypedChar(start.Column, start.Line, caret.Column, caret.Line, 0);
    }
    // At a line's end Next yields the start of the following line, so the removed text is "\r\n"
    // and the lines join. The caret must not stand at the end of the last line, where no following
    // line exists.
    void Delete() {
        const std::wstring gone = Remove(caret, Next(caret));
        undo.RecordDeletion(caret.Column, caret.Line, caret.Column, caret.Line, gone.c_str());
    }
    // Records the caret after the step first and the one before it second; for Delete the two are
    // equal. The caret must not be at (0, 1), which has no previous position.
    void Backspace() {
        const Pos old = caret;
        caret = Previous(caret);
        const std::wstring gone = Remove(caret, old);
        undo.RecordDeletion(caret.Column, caret.Line, old.Column, old.Line, gone.c_str());
    }
    // What pasting over a selection records: the replaced text, then the pasted range.
    void Replace(Pos from, Pos to, const std::wstring& text) {
        const std::wstring gone = Remove(from, to);
        caret = Insert(from, text);
        undo.AddRecord(from.Column, from.Line, caret.Column, caret.Line, from.Column, from.Line,
                       gone.c_str());
    }

    // Serves undo and redo alike, since a record only says what to remove and what to insert. For
    // a typed "abc", undo removes (0, 1) to (3, 1), and TurnAround leaves a record with the text
    // "abc" and an empty range, which redo inserts again. Returns false and leaves the text alone
    // when no record remains in that direction.
    bool UndoRedo(bool redo) {
        UndoItem* record = undo.RecordToApply(redo);
        if (!record) return false;
        std::wstring removed;
        if (!record->RangeEmpty()) removed = Remove(record->From, record->To);
        // Inserting before the removal would shift the range that From and To describe.
        const Pos end = Insert(record->At, record->Text.c_str());
        record->TurnAround(end, removed.c_str());
        undo.RecordApplied(redo);
        caret = end;
        return true;
    }

private:
    std::wstring& Line(int n) { return lines_[n - 1]; }
    Pos Next(Pos p) {
        if (p.Column < int(Line(p.Line).size())) return {p.Column + 1, p.Line};
        return {0, p.Line + 1};
    }
    Pos Previous(Pos p) {
        if (p.Column > 0) return {p.Column - 1, p.Line};
        return {int(Line(p.Line - 1).size()), p.Line - 1};
    }
    // Returns the removed text with its breaks. Taking (3, 1) to (2, 2) out of "hello" / "world"
    // returns "lo\r\nwo" and leaves the single line "helrld". from must not lie behind to.
    std::wstring Remove(Pos from, Pos to) {
        std::wstring gone;
        if (from.Line == to.Line) {
            gone = Line(from.Line).substr(from.Column, to.Column - from.Column);
            Line(from.Line).erase(from.Column, to.Column - from.Column);
            return gone;
        }
        gone = Line(from.Line).substr(from.Column);
        for (int l = from.Line + 1; l < to.Line; ++l) gone += L"\r\n" + Line(l);
        gone += L"\r\n" + Line(to.Line).substr(0, to.Column);
        // Has to happen before the erase, because the kept end of the last line is still stored in
        // a line about to go.
        Line(from.Line) = Line(from.Line).substr(0, from.Column) + Line(to.Line).substr(to.Column);
        // As a zero-based index, from.Line means the line after the first one, so the joined line
        // stays and those up to to.Line go.
        lines_.erase(lines_.begin() + from.Line, lines_.begin() + to.Line);
        return gone;
    }
    // Splits the line at the position, adds the text with a new line for each "\r\n", and puts the
    // split-off rest behind it. Inserting "P\r\nQ" at (3, 1) of "helrld" gives "helP" / "Qrld" and
    // returns (1, 2).
    Pos Insert(Pos at, const std::wstring& text) {
        const std::wstring rest = Line(at.Line).substr(at.Column);
        Line(at.Line).erase(at.Column);
        Pos end = at;
        size_t start = 0;
        for (;;) {
            const size_t br = text.find(L"\r\n", start);
            Line(end.Line) += text.substr(start, br == std::wstring::npos ? br : br - start);
            if (br == std::wstring::npos) break;
            lines_.insert(lines_.begin() + end.Line, L"");
            ++end.Line;
            start = br + 2;
        }
        // Measured before the rest is put back, so the result is the end of the inserted text and
        // not of the line.
        end.Column = int(Line(end.Line).size());
        Line(end.Line) += rest;
        return end;
    }

    std::vector<std::wstring> lines_;
};

struct Expected {
    const wchar_t* text;
    Pos from, to, at;
};

// Expected records leave out the initial empty one, hence the + 1 in count and index. A wrong
// count ends this helper before it reads a missing record, but the calling test continues.
void ExpectRecords(const UndoArr& undo, const std::vector<Expected>& records) {
    ASSERT_EQ(int(records.size()) + 1, undo.Count());
    for (size_t n = 0; n < records.size(); ++n) {
        const UndoItem& r = undo.Record(int(n) + 1);
        EXPECT_STREQ(records[n].text, r.Text.c_str()) << "record " << n + 1;
        EXPECT_EQ(records[n].from, r.From) << "record " << n + 1;
        EXPECT_EQ(records[n].to, r.To) << "record " << n + 1;
        EXPECT_EQ(records[n].at, r.At) << "record " << n + 1;
    }
}

}  // namespace

TEST(UndoArr, StartsWithOneEmptyRecordAndResetsToIt) {
    UndoArr undo;
    ASSERT_EQ(1, undo.Count());
    EXPECT_EQ(0, undo.CurrentIndex());
    const UndoItem& first = undo.Record(0);
    EXPECT_TRUE(first.Text.IsEmpty());
    EXPECT_EQ((Pos{0, 0}), first.From);
    EXPECT_EQ((Pos{0, 0}), first.To);
    EXPECT_EQ((Pos{0, 0}), first.At);
    EXPECT_EQ(nullptr, undo.RecordToApply(false));
    EXPECT_EQ(nullptr, undo.RecordToApply(true));

    undo.RecordTypedChar(0, 1, 1, 1, 0);
    undo.RecordDeletedChar(4, 2, 4, 2, L'x');
    undo.Reset();
    EXPECT_EQ(1, undo.Count());
    EXPECT_EQ(0, undo.CurrentIndex());
    EXPECT_TRUE(undo.Record(0).Text.IsEmpty());
}

// Each row edits a fresh text "hello" / "world" with the caret given, then checks the records.
TEST(UndoArr, RecordingMergesEditsAtOnePlace) {
    struct Case {
        const char* name;
        void (*edit)(FakeText&);
        std::vector<Expected> records;
    } cases[] = {
        {"typed run", [](FakeText& t) { t.Type(L"abc"); }, {{L"", {0, 1}, {3, 1}, {0, 1}}}},
        {"overwriting",
         [](FakeText& t) {
             t.overwrite = true;
             t.Type(L"xy");
         },
         {{L"he", {0, 1}, {2, 1}, {0, 1}}}},
        {"overwriting past the line end",
         [](FakeText& t) {
             // Only the first character replaces something, the "o"; the other two extend the
             // range past the old line end.
             t.overwrite = true;
             t.caret = {4, 1};
             t.Type(L"xyz");
         },
         {{L"o", {4, 1}, {7, 1}, {4, 1}}}},
        {"Delete run",
         [](FakeText& t) {
             t.caret = {1, 1};
             t.Delete(), t.Delete(), t.Delete();
         },
         {{L"ell", {1, 1}, {1, 1}, {1, 1}}}},
        {"Backspace run",
         [](FakeText& t) {
             // Each Backspace puts its character in front of those already recorded, so "l", "l",
             // "e" end up as "ell" in reading order.
             t.caret = {4, 1};
             t.Backspace(), t.Backspace(), t.Backspace();
         },
         {{L"ell", {1, 1}, {1, 1}, {1, 1}}}},
        {"Backspace then Delete",
         [](FakeText& t) {
             t.caret = {2, 1};
             t.Backspace(), t.Delete();
         },
         {{L"el", {1, 1}, {1, 1}, {1, 1}}}},
        {"Delete joining lines",
         [](FakeText& t) {
             t.caret = {4, 1};
             t.Delete(), t.Delete();
         },
         {{L"o\r\n", {4, 1}, {4, 1}, {4, 1}}}},
        {"deletion then typing",
         [](FakeText& t) {
             t.caret = {1, 1};
             t.Delete(), t.Type(L"ip");
         },
         {{L"e", {1, 1}, {3, 1}, {1, 1}}}},
        {"deletion then overwriting",
         [](FakeText& t) {
             // Plain typing joins the deletion's record, but overwriting takes away a further
             // character, "l", and gets its own record.
             t.caret = {1, 1};
             t.Delete();
             t.overwrite = true;
             t.Type(L"i");
         },
         {{L"e", {1, 1}, {1, 1}, {1, 1}}, {L"l", {1, 1}, {2, 1}, {1, 1}}}},
        {"Return then typing",
         [](FakeText& t) {
             t.caret = {5, 1};
             t.Return(), t.Type(L"ab");
         },
         {{L"", {5, 1}, {2, 2}, {5, 1}}}},
        {"caret jump between typing",
         [](FakeText& t) {
             t.Type(L"a");
             t.caret = {2, 2};
             t.Type(L"b");
         },
         {{L"", {0, 1}, {1, 1}, {0, 1}}, {L"", {2, 2}, {3, 2}, {2, 2}}}},
        {"caret jump between deletions",
         [](FakeText& t) {
             t.Delete();
             t.caret = {1, 2};
             t.Delete();
         },
         {{L"h", {0, 1}, {0, 1}, {0, 1}}, {L"o", {1, 2}, {1, 2}, {1, 2}}}},
        {"typing then deleting",
         [](FakeText& t) {
             // Backspace does not shorten the typed range; it adds a record, so the first undo
             // brings "b" back and the second removes "ab".
             t.Type(L"ab");
             t.Backspace();
         },
         {{L"", {0, 1}, {2, 1}, {0, 1}}, {L"b", {1, 1}, {1, 1}, {1, 1}}}},
        {"paste then Delete at its start",
         [](FakeText& t) {
             // The pasted "XY" ends at column 3, where the Delete happens. The deletion does not
             // join a record that already holds an inserted range.
             t.Replace({1, 1}, {3, 1}, L"XY");
             t.caret = {3, 1};
             t.Delete();
         },
         {{L"el", {1, 1}, {3, 1}, {1, 1}}, {L"l", {3, 1}, {3, 1}, {3, 1}}}},
        {"recording after a step back",
         [](FakeText& t) {
             // The undone "b" record is replaced by the one for "c", leaving two records instead
             // of three.
             t.Type(L"a");
             t.caret = {0, 2};
             t.Type(L"b");
             t.UndoRedo(false);
             t.caret = {5, 1};
             t.Type(L"c");
         },
         {{L"", {0, 1}, {1, 1}, {0, 1}}, {L"", {5, 1}, {6, 1}, {5, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeText text({L"hello", L"world"});
        c.edit(text);
        ExpectRecords(text.undo, c.records);
        EXPECT_EQ(int(c.records.size()), text.undo.CurrentIndex());
    }
}

TEST(UndoArr, LongTypedRunStaysOneRecord) {
    FakeText text({L""});
    text.Type(std::wstring(5000, L'x'));
    ExpectRecords(text.undo, {{L"", {0, 1}, {5000, 1}, {0, 1}}});
}

// Undoing each kind of edit gives the text back in one step; redo makes the edit again.
TEST(UndoArr, UndoRestoresTheTextAndRedoRepeatsTheEdit) {
    struct Case {
        const char* name;
        void (*edit)(FakeText&);
        const wchar_t* edited;
    } cases[] = {
        {"typed run", [](FakeText& t) { t.Type(L"abc"); }, L"abchello\r\nworld"},
        {"Delete run",
         [](FakeText& t) {
             t.caret = {1, 1};
             t.Delete(), t.Delete(), t.Delete();
         },
         L"ho\r\nworld"},
        {"Backspace run",
         [](FakeText& t) {
             // The run crosses the line break: it removes "o", "w", the break and the "o" of
             // "hello", and still has to come back in one undo.
             t.caret = {2, 2};
             t.Backspace(), t.Backspace(), t.Backspace(), t.Backspace();
         },
         L"hellrld"},
        {"deletion then typing",
         [](FakeText& t) {
             t.caret = {1, 1};
             t.Delete(), t.Type(L"ipp");
         },
         L"hippllo\r\nworld"},
        {"Return then typing",
         [](FakeText& t) {
             t.caret = {2, 1};
             t.Return(), t.Type(L"ab");
         },
         L"he\r\nabllo\r\nworld"},
        {"overwriting",
         [](FakeText& t) {
             t.overwrite = true;
             t.caret = {3, 2};
             t.Type(L"LDS");
         },
         L"hello\r\nworLDS"},
        {"paste over a selection",
         [](FakeText& t) { t.Replace({3, 1}, {2, 2}, L"P\r\nQ"); },
         L"helP\r\nQrld"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeText text({L"hello", L"world"});
        c.edit(text);
        ASSERT_EQ(c.edited, text.Text());
        EXPECT_TRUE(text.UndoRedo(false));
        EXPECT_EQ(L"hello\r\nworld", text.Text());
        EXPECT_EQ(0, text.undo.CurrentIndex());
        EXPECT_FALSE(text.UndoRedo(false));  // the first record is never applied
        EXPECT_TRUE(text.UndoRedo(true));
        EXPECT_EQ(c.edited, text.Text());
        EXPECT_EQ(1, text.undo.CurrentIndex());
        EXPECT_FALSE(text.UndoRedo(true));
        // A second undo shows that the record, by now turned around twice, still works.
        EXPECT_TRUE(text.UndoRedo(false));
        EXPECT_EQ(L"hello\r\nworld", text.Text());
    }
}

TEST(UndoArr, UndoAndRedoWalkTheIndexAndANewEditDropsRedo) {
    FakeText text({L"", L""});
    text.Type(L"a");
    text.caret = {0, 2};
    text.Type(L"b");
    text.caret = {1, 1};
    text.Type(L"c");
    ASSERT_EQ(L"ac\r\nb", text.Text());
    ASSERT_EQ(3, text.undo.CurrentIndex());

    // Undoing "c" and "b" moves the index from 3 to 1 but keeps their records for redo, so the
    // count stays 4.
    EXPECT_TRUE(text.UndoRedo(false));
    EXPECT_TRUE(text.UndoRedo(false));
    EXPECT_EQ(L"a\r\n", text.Text());
    EXPECT_EQ(1, text.undo.CurrentIndex());
    EXPECT_EQ(4, text.undo.Count());

    EXPECT_TRUE(text.UndoRedo(true));
    EXPECT_EQ(L"a\r\nb", text.Text());
    EXPECT_EQ(2, text.undo.CurrentIndex());

    text.caret = {0, 1};
    text.Delete();
    EXPECT_EQ(L"\r\nb", text.Text());
    // The count is unchanged because the deletion's record takes the place of the dropped "c"
    // record.
    EXPECT_EQ(4, text.undo.Count());
    EXPECT_EQ(3, text.undo.CurrentIndex());
    EXPECT_FALSE(text.UndoRedo(true));
    for (const wchar_t* state : {L"a\r\nb", L"a\r\n", L"\r\n"}) {
        EXPECT_TRUE(text.UndoRedo(false));
        EXPECT_EQ(state, text.Text());
    }
    EXPECT_FALSE(text.UndoRedo(false));
}

// TurnAround swaps the roles of the two texts: the range now ends where the inserted text ends,
// and the removed text becomes the one to insert. From and At stay (2, 3) throughout.
TEST(UndoArr, TurningARecordAroundTwiceGivesItBack) {
    UndoItem record;
    record.Text = L"old\r\ntext";
    record.From = {2, 3};
    record.To = {5, 4};
    record.At = {2, 3};
    // Applied: "ab\r\ncde" was removed from (2,3) to (5,4), "old\r\ntext" inserted ending at (4,4).
    record.TurnAround({4, 4}, L"ab\r\ncde");
    EXPECT_EQ((Pos{2, 3}), record.From);
    EXPECT_EQ((Pos{4, 4}), record.To);
    EXPECT_EQ((Pos{2, 3}), record.At);
    EXPECT_STREQ(L"ab\r\ncde", record.Text.c_str());
    // Applied again: the inserted text comes out and the removed text goes back, ending at (5,4).
    record.TurnAround({5, 4}, L"old\r\ntext");
    EXPECT_EQ((Pos{2, 3}), record.From);
    EXPECT_EQ((Pos{5, 4}), record.To);
    EXPECT_EQ((Pos{2, 3}), record.At);
    EXPECT_STREQ(L"old\r\ntext", record.Text.c_str());
}

TEST(UndoArr, NothingMergesIntoTheFirstRecord) {
    // Line 0 never occurs in a text; a caller that passes it still gets an undoable record.
    UndoArr undo;
    // The first record's positions are (0, 0) as well, so an edit there looks like its
    // continuation and must still open a new record.
    undo.RecordDeletedChar(0, 0, 0, 0, L'a');
    EXPECT_EQ(2, undo.Count());
    EXPECT_TRUE(undo.Record(0).Text.IsEmpty());
    undo.Reset();
    undo.RecordTypedChar(0, 0, 1, 0, 0);
    EXPECT_EQ(2, undo.Count());
    // Had the typing been merged, To would have moved to (1, 0).
    EXPECT_EQ((Pos{0, 0}), undo.Record(0).To);
}
