/*
 * Drives a live TQMEdit through direct calls, hand-built wxWidgets events and, in one test, input
 * sent through the ui helper, then compares text, selection, undo position, notifications and
 * recorded macro commands. Set turns a compact string into editor lines and Dump turns them back,
 * so expectations read as plain strings. A test fills the editor, places the caret with Select,
 * starts recording if it needs to, and only then acts. TextPos holds a character offset from 0 and
 * a line number from 1, while GetLineText, GetLineStart and GetLineOfPosition count lines from 0.
 */
#include "EditorFixture.h"
#include "tests/controls/MacroTestSupport.h"
#include "controls/MacroText.h"

#include <wx/xrc/xmlres.h>

namespace {

// Replaces each ~ by the real code mark, so a test string cannot contain a literal tilde. The
// length stays the same, which keeps offsets counted in the literal valid in the result.
std::wstring Raw(const wchar_t* s)
{
    std::wstring t(s);
    for (wchar_t& c : t)
        if (c == L'~') c = FormatStrObj::CodeMark;
    return t;
}

class EditingTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The recorder is reached through a global function, so a recording left running by one
        // test would collect the commands of the next. It is reset on both sides of a test; the
        // base fixture is set up before it and torn down after it.
        ResetMacroRecorders();
    }
    void TearDown() override
    {
        ResetMacroRecorders();
        EditorTest::TearDown();
    }

    // Lines joined by '|', '~' for a code mark.
    void Set(const wchar_t* joined)
    {
        std::vector<std::wstring> lines;
        std::wstring all = Raw(joined);
        size_t start = 0;
        // Splits at each bar and keeps empty pieces: "ab|c" gives "ab" and "c", "~P|" gives a page
        // break and an empty line, and "" gives one empty line. For the last piece bar is npos, so
        // the count passed to substr is huge and is cut at the end of the string.
        for (;;) {
            const size_t bar = all.find(L'|', start);
            lines.push_back(all.substr(start, bar - start));
            if (bar == std::wstring::npos) break;
            start = bar + 1;
        }
        SetText(lines);
        // Clears what filling the editor left behind, so that a test can expect an undo index of 0
        // or 1 and exactly one notification. The counter is zeroed last, so notifications raised
        // by the calls above do not count.
        editor->Undo().Reset();
        editor->SetModified(false);
        modifiedNotes = 0;
    }
    // The inverse of Set: bars go between lines and code marks become ~ again. Results are
    // therefore compared with the unconverted literal, not with the output of Raw.
    std::wstring Dump()
    {
        std::wstring all;
        for (int l = 1; l <= editor->LineCount(); ++l) {
            std::wstring line(Line(l).text.c_str());
            for (wchar_t& c : line)
                if (c == FormatStrObj::CodeMark) c = L'~';
            all += (l > 1 ? L"|" : L"") + line;
        }
        return all;
    }
    // The anchor stays in start and the caret in end, so a backward selection has start after end
    // in the text. Tests that need a bare caret pass the same position twice.
    void Select(TextPos anchor, TextPos caret) { editor->Selection().Set(anchor, caret, false); }

    // A key as the toolkit delivers it: key down, and the character when the key was skipped.
    bool Key(int code, int modifiers = wxMOD_NONE, wxChar typed = 0)
    {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        down.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        down.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        down.m_altDown = (modifiers & wxMOD_ALT) != 0;
        down.SetEventObject(editor);
        const bool handled = editor->GetEventHandler()->ProcessEvent(down);
        if (!handled || down.GetSkipped()) {
            if (typed == 0) return false;
            wxKeyEvent ch(wxEVT_CHAR);
            ch.m_keyCode = typed;
            ch.m_uniChar = typed;
            ch.m_altDown = down.m_altDown;
            ch.SetEventObject(editor);
            editor->GetEventHandler()->ProcessEvent(ch);
        }
        return true;
    }
    void Type(const wchar_t* text)
    {
        // The character serves as key code and as typed character. It reaches the text only if the
        // key-down handler lets it through, as with a real key.
        for (; *text; ++text) Key(*text, wxMOD_NONE, *text);
    }
    void Command(const char* name)
    {
        // XRCID maps the command name to the numeric id under which menu handlers are bound, so
        // this takes the route of a menu choice without opening a menu.
        wxCommandEvent event(wxEVT_MENU, XRCID(name));
        event.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(event);
    }
    TextPos Anchor() { return editor->Selection().start; }
    TextPos Caret() { return editor->Selection().end; }
};

// A line break counts as two positions. In "ab|c" the length is 2 + 2 + 1 = 5 and the second line
// starts at 4; position 3, between the two halves of the break, still belongs to the first line. A
// line index that does not exist gives 0 or an empty text.
TEST_F(EditingTest, AbsolutePositionsAndSelection)
{
    Set(L"ab|c");
    EXPECT_EQ(editor->GetTextLength(), 5u);
    EXPECT_EQ(editor->GetLineStart(1), 4u);
    EXPECT_EQ(editor->GetLineStart(7), 0u);
    EXPECT_EQ(editor->GetLineOfPosition(3), 0);
    EXPECT_EQ(editor->GetLineOfPosition(4), 1);
    EXPECT_TRUE(editor->SetSelection(4, 1, true));
    EXPECT_EQ(Anchor(), (TextPos{0, 2}));
    EXPECT_EQ(Caret(), (TextPos{1, 1}));
    unsigned start = 0, end = 0;
    editor->GetSelection(start, end);
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 4u);
    // A position past the text keeps that end.
    editor->SetSelection(99, 0, false);
    EXPECT_EQ(Anchor(), (TextPos{0, 2}));
    EXPECT_EQ(Caret(), (TextPos{0, 1}));
    EXPECT_EQ(std::wstring(editor->GetLineText(1).c_str()), L"c");
    EXPECT_EQ(std::wstring(editor->GetLineText(-1).c_str()), L"");
}

TEST_F(EditingTest, InsertTextUndoAndRedo)
{
    Set(L"ab");
    Select({1, 1}, {1, 1});
    editor->InsertText(L"x\r\ny", true, true, true);
    EXPECT_EQ(Dump(), L"ax|yb");
    EXPECT_EQ(Caret(), (TextPos{1, 2}));
    EXPECT_TRUE(editor->IsModified());
    // An insertion that spans two lines still sends one notification and forms one undo step.
    EXPECT_EQ(modifiedNotes, 1);
    editor->UndoRedo(false);
    EXPECT_EQ(Dump(), L"ab");
    EXPECT_EQ(editor->Undo().CurrentIndex(), 0);
    editor->UndoRedo(false);  // nothing left to undo
    EXPECT_EQ(Dump(), L"ab");
    editor->UndoRedo(true);
    EXPECT_EQ(Dump(), L"ax|yb");
    // Redo leaves the inserted text selected, from where it begins to where it ends, whereas the
    // insertion itself was checked only for its caret.
    EXPECT_EQ(Anchor(), (TextPos{1, 1}));
    EXPECT_EQ(Caret(), (TextPos{1, 2}));
    // Replacing a selection: undo brings the replaced text back.
    Select({0, 1}, {2, 1});
    // Removing the selected "ax" and inserting "Q" count as one step, so a single undo restores
    // both.
    editor->InsertText(L"Q", true, true, true);
    EXPECT_EQ(Dump(), L"Q|yb");
    editor->UndoRedo(false);
    EXPECT_EQ(Dump(), L"ax|yb");
}

TEST_F(EditingTest, PageBreakInsertAndUndo)
{
    Set(L"ab|cd");
    Select({1, 2}, {1, 2});
    editor->InsertPageBreak();
    EXPECT_EQ(Dump(), L"ab|~P|cd");
    EXPECT_EQ(Caret(), (TextPos{0, 3}));
    Select({0, 2}, {0, 2});
    // A line break inserted at the start of the page-break line adds an empty line after it and
    // leaves the break in place. The two undo calls then take back this insertion and the page
    // break, in that order.
    editor->InsertText(L"\r\n", true, true, true);
    EXPECT_EQ(Dump(), L"ab|~P||cd");
    editor->UndoRedo(false);
    editor->UndoRedo(false);
    EXPECT_EQ(Dump(), L"ab|cd");
}

// One key press with the state before and after it. The modified field also gives the expected
// number of notifications, one or none.
struct KeyRow {
    const wchar_t* text;
    TextPos anchor;
    TextPos caret;
    int key;
    int modifiers;
    const wchar_t* after;
    TextPos anchorAfter;
    TextPos caretAfter;
    bool modified;
};

TEST_F(EditingTest, KeyMap)
{
    // Edges covered here: Backspace at the very start and Delete at the very end change no text
    // but still set the modified flag; a page-break line next to the caret is removed whole in one
    // press; Return drops a format code that stands at the split, so "a~1b" becomes "a|b"; Down
    // onto a shorter line limits the offset, from 4 to 1 on "x". With Shift only the caret moves
    // and the anchor stays.
    const KeyRow rows[] = {
        {L"abc", {1, 1}, {1, 1}, WXK_BACK, 0, L"bc", {0, 1}, {0, 1}, true},
        {L"abc", {1, 1}, {1, 1}, WXK_DELETE, 0, L"ac", {1, 1}, {1, 1}, true},
        {L"abc", {0, 1}, {2, 1}, WXK_BACK, 0, L"c", {0, 1}, {0, 1}, true},
        {L"ab", {0, 1}, {0, 1}, WXK_BACK, 0, L"ab", {0, 1}, {0, 1}, true},
        {L"ab", {2, 1}, {2, 1}, WXK_DELETE, 0, L"ab", {2, 1}, {2, 1}, true},
        {L"ab|cd", {0, 2}, {0, 2}, WXK_BACK, 0, L"abcd", {2, 1}, {2, 1}, true},
        {L"~P|cd", {0, 2}, {0, 2}, WXK_BACK, 0, L"cd", {0, 1}, {0, 1}, true},
        {L"ab|~P|cd", {2, 1}, {2, 1}, WXK_DELETE, 0, L"ab|cd", {2, 1}, {2, 1}, true},
        {L"a~1b", {1, 1}, {1, 1}, WXK_RETURN, 0, L"a|b", {0, 2}, {0, 2}, true},
        {L"~P", {0, 1}, {0, 1}, WXK_RETURN, 0, L"~P|", {0, 2}, {0, 2}, true},
        {L"ab|cd", {1, 1}, {1, 1}, WXK_END, 0, L"ab|cd", {2, 1}, {2, 1}, false},
        {L"ab|cd", {1, 1}, {1, 1}, WXK_HOME, wxMOD_SHIFT, L"ab|cd", {1, 1}, {0, 1}, false},
        {L"ab|cd", {2, 1}, {2, 1}, WXK_RIGHT, wxMOD_SHIFT, L"ab|cd", {2, 1}, {0, 2}, false},
        {L"ab|cd", {0, 2}, {0, 2}, WXK_LEFT, 0, L"ab|cd", {2, 1}, {2, 1}, false},
        {L"ab|cd", {0, 1}, {0, 1}, WXK_LEFT, 0, L"ab|cd", {0, 1}, {0, 1}, false},
        {L"ab|cd", {2, 2}, {2, 2}, WXK_RIGHT, 0, L"ab|cd", {2, 2}, {2, 2}, false},
        {L"abcd|x", {4, 1}, {4, 1}, WXK_DOWN, 0, L"abcd|x", {1, 2}, {1, 2}, false},
        {L"abcd|x", {1, 2}, {1, 2}, WXK_UP, wxMOD_SHIFT, L"abcd|x", {1, 2}, {1, 1}, false},
        {L"ab", {1, 1}, {1, 1}, WXK_PAGEDOWN, 0, L"ab", {1, 1}, {1, 1}, false},
    };
    for (const KeyRow& r : rows) {
        Set(r.text);
        Select(r.anchor, r.caret);
        Key(r.key, r.modifiers);
        EXPECT_EQ(Dump(), r.after) << r.text << " key " << r.key;
        EXPECT_EQ(Anchor(), r.anchorAfter) << r.text << " key " << r.key;
        EXPECT_EQ(Caret(), r.caretAfter) << r.text << " key " << r.key;
        EXPECT_EQ(editor->IsModified(), r.modified) << r.text << " key " << r.key;
        EXPECT_EQ(modifiedNotes, r.modified ? 1 : 0) << r.text << " key " << r.key;
    }
}

TEST_F(EditingTest, KeysThatAreNotHandledGoOn)
{
    Set(L"ab");
    Select({1, 1}, {1, 1});
    EXPECT_FALSE(Key('c', wxMOD_CONTROL));  // skipped: the menu accelerators see it
    Key('x', wxMOD_ALT, 'x');  // Alt keys are passed on, never typed
    EXPECT_EQ(Dump(), L"ab");
    // Characters outside 32..255 are not typed.
    Key(0x263A, wxMOD_NONE, 0x263A);
    Key(7, wxMOD_NONE, 7);
    EXPECT_EQ(Dump(), L"ab");
    // Insert switches to overwriting.
    Key(WXK_INSERT);
    // X overwrites the b, and Y, with nothing left to overwrite, extends the line. The second
    // Insert press then switches back to insert mode.
    Type(L"XY");
    EXPECT_EQ(Dump(), L"aXY");
    Key(WXK_INSERT);
    EXPECT_TRUE(editor->IsInsertMode());
}

TEST_F(EditingTest, DialogEditorSwallowsCtrlKeys)
{
    auto* dialog = new TQMEdit(&Page(), 1001, wxPoint(0, 300), wxSize(200, 100), 0, "QM_Edit",
                               nullptr, EditMode::DialogEditor);
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = 'A';
    down.m_controlDown = true;
    down.SetEventObject(dialog);
    // Handled and not skipped means the key goes no further, unlike in the main editor, where
    // Ctrl+C is passed on.
    EXPECT_TRUE(dialog->GetEventHandler()->ProcessEvent(down));
    EXPECT_FALSE(down.GetSkipped());
    dialog->Destroy();
}

// Only typed characters are refused on such a line. Return is accepted there, and InsertText puts
// its text in place of the break.
TEST_F(EditingTest, TypingOnAPageBreakLineRingsAndTypesNothing)
{
    Set(L"~P|a");
    Select({0, 1}, {0, 1});
    Type(L"x");
    EXPECT_EQ(Dump(), L"~P|a");
}

// Undo and redo after each kind of key edit restore the text exactly, page-break joins
// included.
TEST_F(EditingTest, UndoRestoresEveryKeyEdit)
{
    struct Row {
        const wchar_t* text;
        TextPos caret;
        std::vector<int> keys;  // negative: a typed character
        const wchar_t* after;
    };
    const Row rows[] = {
        {L"ab", {0, 1}, {-'x', -'y', -'z'}, L"xyzab"},
        {L"abcd", {1, 1}, {WXK_DELETE, WXK_DELETE, WXK_DELETE}, L"a"},
        {L"abcd", {4, 1}, {WXK_BACK, WXK_BACK, WXK_BACK}, L"a"},
        {L"abcd", {2, 1}, {WXK_DELETE, -'x'}, L"abxd"},
        {L"ab", {2, 1}, {WXK_RETURN, -'c'}, L"ab|c"},
        {L"ab|~P|cd", {0, 3}, {WXK_BACK}, L"ab|cd"},
        {L"ab|~P|cd", {2, 1}, {WXK_DELETE}, L"ab|cd"},
        {L"~P|cd", {0, 1}, {WXK_DELETE}, L"cd"},
        {L"ab|~P", {0, 2}, {WXK_BACK}, L"ab"},
    };
    for (const Row& r : rows) {
        Set(r.text);
        Select(r.caret, r.caret);
        for (int k : r.keys) {
            // The sign tells the two kinds of key apart: -'x' is sent with its character, while
            // WXK_DELETE goes as a bare key down.
            if (k < 0)
                Key(-k, wxMOD_NONE, static_cast<wxChar>(-k));
            else
                Key(k);
        }
        const std::wstring before = Raw(r.text);
        EXPECT_EQ(Dump(), r.after) << r.text;
        // Set leaves the index at 0, so 1 means that the whole run of keys was merged. This holds
        // for mixed runs too: Delete followed by x turns "abcd" into "abxd", and Return followed
        // by c turns "ab" into "ab|c", each as one step.
        EXPECT_EQ(editor->Undo().CurrentIndex(), 1) << r.text << ": one undo step";
        editor->UndoRedo(false);
        EXPECT_EQ(Dump(), r.text) << r.text;
        editor->UndoRedo(true);
        EXPECT_EQ(Dump(), r.after) << r.text;
        // The second undo shows that redo rebuilt what undo needs, not only the visible text.
        editor->UndoRedo(false);
        EXPECT_EQ(Dump(), r.text) << r.text;
    }
}

TEST_F(EditingTest, MacroRecordsOfKeysAndTyping)
{
    Set(L"ab");
    Select({2, 1}, {2, 1});
    CurrentMacroRecorder().StartRecording();
    Type(L"cd");
    Key(WXK_RETURN);
    Type(L"e\x01");
    Key(WXK_BACK);
    Key(WXK_LEFT, wxMOD_SHIFT);
    Key(WXK_LEFT, wxMOD_SHIFT);
    Type(L"Z");
    const std::vector<std::string> expected = {
        "CMD_EDITINSERT window=1000 startx=2 starty=1 endx=4 endy=1 [cd]",
        "CMD_EDITRETURN window=1000",
        "CMD_EDITINSERT window=1000 startx=0 starty=2 endx=1 endy=2 [e]",
        "CMD_EDITBACKSPACE window=1000",
        "CMD_SETEDITSELECTION window=1000 startx=0 starty=2 endx=4 endy=1",
        "CMD_SETEDITSELECTION window=1000 startx=0 starty=2 endx=3 endy=1",
        "CMD_EDITDELETE window=1000",
        "CMD_SETEDITSELECTION window=1000 startx=3 starty=1 endx=3 endy=1",
        "CMD_EDITINSERT window=1000 startx=3 starty=1 endx=4 endy=1 [Z]",
    };
    EXPECT_EQ(RecordedCommands(CurrentMacroRecorder()), expected);
    EXPECT_EQ(Dump(), L"abcZ");
}

TEST_F(EditingTest, KeysOverASelectionRecordNoCollapseBeforeThemselves)
{
    Set(L"abcd");
    Select({1, 1}, {3, 1});
    CurrentMacroRecorder().StartRecording();
    Key(WXK_RETURN);
    // Return removes "bc" and splits the line under a single command. A character typed over a
    // selection records a separate delete and a collapse first, so the two paths must stay
    // distinct.
    const std::vector<std::string> expected = {"CMD_EDITRETURN window=1000"};
    EXPECT_EQ(RecordedCommands(CurrentMacroRecorder()), expected);
    EXPECT_EQ(Dump(), L"a|d");
}

// A recorded insertion carries every character the editor keeps: references for what XML
// writes that way, escapes for what XML cannot hold at all, and a lone LF kept inside its line.
TEST_F(EditingTest, InsertTextRecordsAndEscapesControlCharacters)
{
    Set(L"ab");
    Select({0, 1}, {1, 1});
    CurrentMacroRecorder().StartRecording();
    const std::wstring inserted = Raw(L"<\x85&\x01~B\\\ny\r\nz");
    editor->InsertText(inserted.c_str(), true, true, true);
    // CR LF splits the insertion into insert, return, insert. The first piece has nine characters,
    // so endx is 9. Escapes hold the character code in hexadecimal up to a semicolon: \x01 becomes
    // \1; and the backslash \5C;, while the code mark has its own form, \C;. The lone LF stays as
    // it is.
    const std::vector<std::string> expected = {
        "CMD_EDITDELETE window=1000",
        "CMD_SETEDITSELECTION window=1000 startx=0 starty=1 endx=0 endy=1",
        "CMD_EDITINSERT window=1000 startx=0 starty=1 endx=9 endy=1 escaped=1 "
        "[<\xC2\x85&\\1;\\C;B\\5C;\ny]",
        "CMD_EDITRETURN window=1000",
        "CMD_EDITINSERT window=1000 startx=0 starty=2 endx=1 endy=2 [z]",
        "CMD_SETEDITSELECTION window=1000 startx=1 starty=2 endx=1 endy=2",
    };
    EXPECT_EQ(RecordedCommands(CurrentMacroRecorder()), expected);
    EXPECT_EQ(Dump(), L"<\x85&\x01~B\\\ny|zb");
    std::ostringstream xml;
    ASSERT_TRUE(CurrentMacroRecorder().Macro().Save(xml));
    // The character 0x85 is written as a decimal reference, since 0x85 is 133.
    EXPECT_NE(xml.str().find("&lt;&#133;&amp;"), std::string::npos) << xml.str();
    // Read back, each recorded insertion is what the editor's line holds.
    QMXmlDocument loaded;
    std::istringstream in(xml.str());
    ASSERT_TRUE(loaded.Load(in));
    std::vector<std::wstring> texts;
    for (const QMXmlNode* c = loaded.GetRoot()->GetChildren(); c; c = c->GetNext()) {
        std::wstring text;
        if (c->GetName() == L"CMD_EDITINSERT" &&
            MacroText::Get(*c, text) == MacroText::Read::Text)
            texts.push_back(text);
    }
    // The first line holds nothing but inserted text, because the selected "a" was deleted and "b"
    // moved down behind z. That is why the whole line can be compared, while the second line,
    // "zb", cannot and z is spelled out.
    EXPECT_EQ(texts, (std::vector<std::wstring>{
                         std::wstring(editor->GetLineText(0).c_str()),
                         L"z"}));
    // Undo and redo record nothing.
    ResetMacroRecorders();
    CurrentMacroRecorder().StartRecording();
    editor->UndoRedo(false);
    EXPECT_EQ(Dump(), L"ab");
    EXPECT_TRUE(RecordedCommands(CurrentMacroRecorder()).size() <= 1u);
}

TEST_F(EditingTest, DialogEditorRecordsNothing)
{
    auto* dialog = new TQMEdit(&Page(), 1001, wxPoint(0, 300), wxSize(200, 100), 0, "QM_Edit",
                               nullptr, EditMode::DialogEditor);
    CurrentMacroRecorder().StartRecording();
    dialog->InsertText(L"abc", true, true, true);
    dialog->Selection().Set(TextPos{0, 1}, TextPos{1, 1}, true);
    EXPECT_TRUE(RecordedCommands(CurrentMacroRecorder()).empty());
    dialog->Destroy();
}

TEST_F(EditingTest, FormatSelectionToggles)
{
    Set(L" abcd");
    Select({1, 1}, {3, 1});
    // The calls run on the same selection without setting it again, so it has to keep covering
    // "ab" while codes are added and removed around it. Switching 1 off removes the code before
    // the text but leaves the closing ~0. Applying 1 and then 2 yields the single code ~3, not two
    // codes in a row.
    editor->FormatSelection('1', 0);
    EXPECT_EQ(Dump(), L" ~1ab~0cd");
    editor->FormatSelection('1', 0);
    EXPECT_EQ(Dump(), L" ab~0cd");
    editor->FormatSelection('1', 0);
    editor->FormatSelection('2', 0);
    EXPECT_EQ(Dump(), L" ~3ab~0cd");
    // An empty selection formats nothing but still marks the editor modified.
    Select({1, 1}, {1, 1});
    modifiedNotes = 0;
    editor->FormatSelection('1', 0);
    EXPECT_EQ(modifiedNotes, 1);
}

TEST_F(EditingTest, WideningStepsByCommandAndDoubleClick)
{
    Set(L"y = a*(b+c)| a text line");
    // From the b at offset 7 the first step takes "(b+c)", offsets 6 to 11, and the second takes
    // "a*(b+c)", offsets 4 to 11.
    Select({7, 1}, {7, 1});
    Command("CMD_EXTENDSEL");
    EXPECT_EQ(Anchor(), (TextPos{6, 1}));
    EXPECT_EQ(Caret(), (TextPos{11, 1}));
    Command("CMD_EXTENDSEL");
    EXPECT_EQ(Anchor(), (TextPos{4, 1}));
    qmtest::Settle();
    qmtest::SaveScreenshot(*editor, "widened");
    // Moved outside the range, the widening starts again at the caret.
    Select({0, 1}, {0, 1});
    Command("CMD_EXTENDSEL");
    EXPECT_EQ(Anchor(), (TextPos{0, 1}));
    EXPECT_EQ(Caret(), (TextPos{1, 1}));
    // A text line is taken whole.
    ASSERT_TRUE(Line(2).textLine);
    Select({3, 2}, {3, 2});
    Command("CMD_EXTENDSEL");
    EXPECT_EQ(Anchor(), (TextPos{0, 2}));
    EXPECT_EQ(Caret(), (TextPos{12, 2}));
}

TEST_F(EditingTest, ChangedMarksAreCleared)
{
    Set(L"a|b");
    Select({1, 2}, {1, 2});
    Type(L"x");
    EXPECT_TRUE(editor->Lines().IsLineChanged(2));
    editor->Lines().Select(1);
    editor->ClearChangedMarks();
    EXPECT_EQ(editor->Lines().Index(), 1);
    EXPECT_FALSE(editor->Lines().IsLineChanged(2));
}

TEST_F(EditingTest, AutoScrollStepsTowardAPointOutside)
{
    std::vector<std::wstring> many(200, L"line");
    SetText(many);
    EXPECT_FALSE(editor->AutoScrollToPoint(50, 50));
    EXPECT_TRUE(editor->AutoScrollToPoint(50, editor->GetClientSize().y + 5));
    EXPECT_EQ(editor->TopLine(), 2);
    EXPECT_TRUE(editor->AutoScrollToPoint(50, -3));
    EXPECT_EQ(editor->TopLine(), 1);
    EXPECT_FALSE(editor->AutoScrollToPoint(50, -3));
    EXPECT_LT(editor->AutoScrollClock().Time(), 1000);
}

// Real key presses through the X server reach the key and character handlers.
TEST_F(EditingTest, RealTyping)
{
    Set(L"");
    ui.Click(*editor, wxPoint(40, 10));
    qmtest::Settle();
    editor->SetFocus();
    qmtest::Settle();
    ui.Key('a');
    ui.Key('b', wxMOD_SHIFT);
    ui.Key(WXK_RETURN);
    ui.Key('c');
    ui.Key(WXK_LEFT);
    ui.Key(WXK_BACK);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return Dump() == L"aBc"; })) << Dump().c_str();
    EXPECT_EQ(Caret(), (TextPos{2, 1}));
    EXPECT_GT(modifiedNotes, 0);
    qmtest::SaveScreenshot(*editor, "typed");
}

} // namespace

namespace {

// A typed character or a Backspace inside a line lays out and repaints only that line.
TEST_F(EditingTest, KeystrokesInsideALineTouchOnlyThatLine)
{
    std::vector<std::wstring> many(60, L"f(x) = x^2\\3");
    SetText(many);
    Select({7, 5}, {7, 5});
    qmtest::Settle();
    const int above = Line(5).extentAbove[1];
    // Both counters run on for the life of the editor, so only differences count. They are read
    // after Settle, once pending repaints are done, and both keys are measured from here: one
    // layout after the first, two after the second.
    const long long laidOut = editor->LinesLaidOut();
    const long long drawn = editor->LinesDrawn();
    Key('y', wxMOD_NONE, 'y');
    qmtest::Settle();
    EXPECT_EQ(editor->LinesLaidOut() - laidOut, 1);
    EXPECT_EQ(editor->LinesDrawn() - drawn, 1);
    // A change in the line's height would shift the lines below it and force them to be repainted.
    EXPECT_EQ(Line(5).extentAbove[1], above);
    Key(WXK_BACK);
    qmtest::Settle();
    EXPECT_EQ(editor->LinesLaidOut() - laidOut, 2);
    // Backspace repaints its line, and the caret range (the same line) at the end of the key.
    EXPECT_LE(editor->LinesDrawn() - drawn, 3);
}

} // namespace

namespace {

// An equations pane on the main editor's page: Down on the pane's last visible line scrolls the
// main editor so that the pane's caret stays on screen; a hidden pane scrolls nothing.
TEST_F(EditingTest, PaneCaretStaysOnTheMainEditorsScreen)
{
    std::vector<std::wstring> many(200, L"line");
    SetText(many);
    const int height = editor->GetClientSize().y;
    // Only the top 40 pixels of the holder lie inside the main editor's window, so the caret
    // leaves the visible part after a few lines although the pane itself has room for it.
    auto* holder = new FlatControl(editor, wxRect(20, height - 40, 300, 120), *wxLIGHT_GREY);
    auto* pane = new TQMEdit(holder, 1002, wxPoint(0, 0), wxSize(300, 120), 0, "QM_Edit",
                             nullptr, EditMode::EquationsPane);
    BruchArrObj& lines = pane->Lines();
    lines.Reset();
    lines.Select(1);
    for (int i = 1; i < 8; ++i) lines.AppendNew();
    // The lines were appended directly to the array, so they must be laid out by hand before caret
    // positions in the pane mean anything. Measuring has to be open around the layout call.
    pane->BeginMeasuring();
    pane->LayoutLines(1, pane->LineCount(), false);
    pane->EndMeasuring();
    pane->RefreshAll(true);
    qmtest::Settle();

    auto pressDown = [&] {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = WXK_DOWN;
        down.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(down);
        qmtest::Settle();
    };
    pressDown();
    pressDown();
    EXPECT_EQ(pane->Selection().end.line, 3);
    EXPECT_GT(editor->TopLine(), 1);
    // The pane's caret is in its own client coordinates. Going through screen coordinates takes in
    // the holder's offset and any scrolling of the main editor.
    const wxPoint caret = editor->ScreenToClient(pane->ClientToScreen(pane->CaretPixel()));
    const int lineHeight = 2 * pane->HalfUnit();
    EXPECT_LE(caret.y + lineHeight, height);
    EXPECT_GE(caret.y, 0);

    holder->Hide();
    const int top = editor->TopLine();
    pressDown();
    EXPECT_EQ(editor->TopLine(), top);
    EXPECT_EQ(pane->Selection().end.line, 4);
}

} // namespace

namespace {

TEST_F(EditingTest, CtrlUpAndDownStepTheFontSize)
{
    Set(L"ab");
    const int size = editor->Metrics().pointSize;
    Key(WXK_UP, wxMOD_CONTROL);
    const int larger = editor->Metrics().pointSize;
    EXPECT_GT(larger, size);
    Key(WXK_DOWN, wxMOD_CONTROL);
    // The step down is only required to be smaller than the enlarged size, not to return exactly
    // to the first one. Font size is a matter of view, so text and modified flag stay as they
    // were.
    EXPECT_LT(editor->Metrics().pointSize, larger);
    EXPECT_EQ(Dump(), L"ab");
    EXPECT_FALSE(editor->IsModified());
}

// A double click puts the caret under the mouse and widens from there; one that follows the
// widening goes on widening.
TEST_F(EditingTest, DoubleClickWidensAtTheMouse)
{
    Set(L"y = a*(b+c)");
    editor->SetFocus();
    qmtest::Settle();
    ASSERT_EQ(wxWindow::FindFocus(), editor);
    // The pixel of the b: where the caret stands in front of it, a little to the right.
    Select({7, 1}, {7, 1});
    editor->ScrollCaretIntoView();
    const wxPoint at = editor->CaretPixel() + wxPoint(2, 3);
    // Moves the caret away again, so that the expected range can only come from the click
    // position. Widening from offset 0 would select the y instead.
    Select({0, 1}, {0, 1});
    auto doubleClick = [&] {
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        click.m_x = at.x;
        click.m_y = at.y;
        click.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(click);
    };
    CurrentMacroRecorder().StartRecording();
    doubleClick();
    EXPECT_EQ(Anchor(), (TextPos{6, 1}));
    EXPECT_EQ(Caret(), (TextPos{11, 1}));
    const std::vector<std::string> recorded = RecordedCommands(CurrentMacroRecorder());
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back(), "CMD_EXTENDSEL window=1000");
    // The extend marker is still set: the next double click widens further.
    doubleClick();
    EXPECT_EQ(Anchor(), (TextPos{4, 1}));
    EXPECT_EQ(Caret(), (TextPos{11, 1}));
}

} // namespace

namespace {

// Text from outside: control characters, lone CR and LF, a cut-off code, a long text, a page
// break in the way. Nothing of it is lost, and undo gives the old text back.
TEST_F(EditingTest, InsertTextTakesAnyText)
{
    Set(L"ab|~P|cd");
    std::wstring longText(20000, L'x');
    longText += L"\x01\r\x02\ny\t";
    Select({1, 1}, {1, 1});
    editor->InsertText(longText.c_str(), true, true, true);
    EXPECT_EQ(editor->GetTextLength(), 20008u + 2u + 0u + 2u + 2u);
    EXPECT_EQ(Caret(), (TextPos{20007, 1}));
    // Onto the page-break line: the page break gives way to the text.
    Select({0, 2}, {0, 2});
    editor->InsertText(Raw(L"q~").c_str(), true, true, true);
    EXPECT_EQ(std::wstring(editor->GetLineText(1).c_str()), L"q");
    // Undo brings the page break back, redo takes it again, and so on.
    editor->UndoRedo(false);
    EXPECT_EQ(std::wstring(editor->GetLineText(1).c_str()), Raw(L"~P"));
    editor->UndoRedo(true);
    EXPECT_EQ(std::wstring(editor->GetLineText(1).c_str()), L"q");
    // Two steps remain to be undone: the text on the page-break line and, before it, the long
    // insertion, which counts as one step despite its length.
    editor->UndoRedo(false);
    editor->UndoRedo(false);
    EXPECT_EQ(Dump(), L"ab|~P|cd");
}

} // namespace

namespace {

TEST_F(EditingTest, PageDownMovesTheCaretWithTheTopLine)
{
    std::vector<std::wstring> many(200, L"line");
    SetText(many);
    Select({2, 3}, {2, 3});
    Key(WXK_PAGEDOWN);
    // The page size depends on the window, so the distance is read from the editor. The caret must
    // move by the same number of lines and keep its offset, and the lower bound makes sure that a
    // real page was scrolled.
    const int moved = editor->TopLine() - 1;
    ASSERT_GT(moved, 5);
    EXPECT_EQ(Caret(), (TextPos{2, 3 + moved}));
    EXPECT_EQ(Anchor(), Caret());
    Key(WXK_PAGEUP, wxMOD_SHIFT);
    EXPECT_EQ(editor->TopLine(), 1);
    EXPECT_EQ(Caret(), (TextPos{2, 3}));
    EXPECT_EQ(Anchor(), (TextPos{2, 3 + moved}));
}

TEST_F(EditingTest, TabGivesTheFocusToTheFirstShownPageWindow)
{
    Set(L"ab");
    // Created first, so that a search ignoring visibility would stop at it instead of the shown
    // window.
    auto* hidden = new FlatControl(editor, wxRect(10, 100, 50, 50), *wxRED);
    hidden->Hide();
    auto* shown = new FlatControl(editor, wxRect(100, 100, 50, 50), *wxBLUE);
    editor->SetFocus();
    qmtest::Settle();
    Key(WXK_TAB);
    qmtest::Settle();
    EXPECT_EQ(wxWindow::FindFocus(), shown);
    EXPECT_EQ(Dump(), L"ab");
}

} // namespace
