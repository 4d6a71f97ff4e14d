/*
 * Drives find, replace and replace all in the editor and compares the text, the selection, the
 * message boxes and the undo history with expected values. The table tests load a text, place the
 * caret or selection, send search events or key presses and read the editor back, while one test
 * works the controls of the real dialog. The cases of a table share one editor and one open
 * dialog, so each case has to set its text and caret anew. Hooks stand in for message boxes and
 * popup menus, so no test waits for a user.
 */
#include "EditorFixture.h"
#include "editor/gui/EditServices.h"
#include "editor/gui/TQMEditSearch.h"
#include "tests/controls/gui/DialogTestSupport.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

// Notes every message box shown and answers it with OK.
class MessageNotes : public wxModalDialogHook {
public:
    // Registering puts the object on the toolkit's global list of hooks, so it has to be
    // unregistered before it dies. The notes therefore cover just the scope the object lives in:
    // declared inside a loop, they start empty on each pass.
    MessageNotes() { Register(); }
    ~MessageNotes() override { Unregister(); }
    // The toolkit calls this before a modal dialog is shown. Any result other than wxID_NONE
    // becomes the result of ShowModal and the dialog never appears. That holds for other modal
    // dialogs too, though only message boxes are noted. The find dialog is modeless and so does
    // not pass through here.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage());
            captions.push_back(box->GetTitle());
        }
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    std::vector<wxString> messages;
    std::vector<wxString> captions;
};

// Swaps the fixture's plain editor for one that can search. Afterwards `editor` and `search` point
// to the same window, so helpers written for either one act on the same text.
class FindTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Two fields, because the match position is read from field 1, the second one.
        Frame().CreateStatusBar(2);
        editor->Destroy();
        search = new TQMEditSearch(&Page(), 1000, wxPoint(0, 0), PageSize,
                                   wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, "QM_Edit_Search",
                                   nullptr, EditMode::FunctionEditor);
        editor = search;
        qmtest::Settle();
    }
    // The dialog's events perform steps only while it is open; the first command opens it.
    void OpenDialog()
    {
        search->ShowFindReplaceDialog(TQMEditSearch::Find);
        ASSERT_NE(nullptr, search->FindDialog());
        qmtest::Settle();
    }

    // One step as the dialog sends it.
    void Send(wxEventType type, const wchar_t* find, int flags, const wchar_t* replace = L"")
    {
        // The event carries the editor's own id and goes straight to its handler. ProcessEvent
        // returns only when the step is done, so a test can check the result at once without
        // pumping events.
        wxFindDialogEvent event(type, search->GetId());
        event.SetFindString(find);
        event.SetReplaceString(replace);
        event.SetFlags(flags);
        event.SetEventObject(search);
        search->GetEventHandler()->ProcessEvent(event);
    }
    unsigned SelectionStart()
    {
        unsigned start = 0, end = 0;
        search->GetSelection(start, end);
        return start;
    }
    // An empty selection is the caret, and the next search starts from it.
    void Place(unsigned at) { search->SetSelection(at, at, false); }

    TQMEditSearch* search = nullptr;
};

TEST_F(FindTest, FindStepsThroughMatchesBothWaysAndReportsTheEnd)
{
    const int down = wxFR_DOWN;
    // There is no flag for upward: a search goes up when wxFR_DOWN is missing.
    const int up = 0;
    // '~' is a code mark; '|' a line end (two positions). -1: the not-found message.
    const struct {
        const wchar_t* text;
        // Positions run through the whole text and leave the code marks out. In "ab|cd|ab" the
        // line ends take 2-3 and 6-7, so the second "ab" starts at 8 and the text ends at 10.
        unsigned from;
        const wchar_t* find;
        int flags;
        // The expected selection start after each find. The steps build on each other, since each
        // search goes on from the match the last one selected: "x+x" downward gives 0, then 2,
        // then the message, with no wrapping round to the start.
        std::vector<int> steps;
    } cases[] = {
        {L"x+x", 0, L"x", down, {0, 2, -1}},
        {L"x+x", 3, L"x", up, {2, 0, -1}},
        {L"xy x+1", 0, L"x", down | wxFR_WHOLEWORD, {3, -1}},
        {L"xy x+1 x", 8, L"x", up | wxFR_WHOLEWORD, {7, 3, -1}},
        {L"x", 0, L"x", down | wxFR_WHOLEWORD, {0, -1}},
        {L"~1x~1 y", 0, L"x", down | wxFR_WHOLEWORD, {0, -1}},
        {L"a~1bx", 0, L"abx", down, {0, -1}},
        {L"X x", 0, L"x", down | wxFR_MATCHCASE, {2, -1}},
        {L"X x", 3, L"x", up | wxFR_MATCHCASE, {2, -1}},
        {L"X x", 0, L"x", down, {0, 2, -1}},
        {L"ab|cd|ab", 0, L"ab", down, {0, 8, -1}},
        {L"ab|cd|ab", 10, L"AB", up, {8, 0, -1}},
        {L"50%s done", 0, L"%s", down, {2, -1}},
        {L"ab", 0, L"abc", down, {-1}},
        {L"ab", 2, L"abc", up, {-1}},
        {L"ab", 0, L"", down, {-1}},
    };
    OpenDialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.text) + " / " + c.find);
        SetJoined(c.text);
        Place(c.from);
        for (int expected : c.steps) {
            // New notes for each step, so that the count below belongs to this one search.
            MessageNotes notes;
            const unsigned before = SelectionStart();
            Send(wxEVT_FIND_NEXT, c.find, c.flags);
            if (expected < 0) {
                ASSERT_EQ(1u, notes.messages.size());
                // The search text goes in as an argument and not as part of the format. The "50%s
                // done" case relies on this: its message must show '%s' literally.
                EXPECT_EQ(wxString::Format("Cannot find string '%s' !", c.find),
                          notes.messages[0]);
                EXPECT_EQ("Quarvelmatix", notes.captions[0]);
                // A failed search must leave the selection where the last match put it.
                EXPECT_EQ(before, SelectionStart());
            } else {
                EXPECT_TRUE(notes.messages.empty());
                unsigned start = 0, end = 0;
                search->GetSelection(start, end);
                EXPECT_EQ(static_cast<unsigned>(expected), start);
                EXPECT_EQ(start + wcslen(c.find), end);
            }
        }
        EXPECT_EQ(c.text, Joined());  // finding never changes the text
    }
}

TEST_F(FindTest, ReplaceTakesTheFoundMatchAndReplaceAllEndsBothWays)
{
    const int down = wxFR_DOWN;
    const struct {
        const wchar_t* text;
        unsigned from;
        int flags;
        std::vector<wxEventType> steps;
        const wchar_t* replacement;
        const wchar_t* expected;
        // Selection start after the last step. Replace all downward ends behind the last
        // replacement, 8 in "xx+xx+xx", and upward in front of the first, 0. With an empty
        // replacement "x+x|x" becomes "+|", where one character and a line end of two positions
        // give 3.
        unsigned caret;
        int messages;
    } cases[] = {
        // A find selects a match; Replace replaces that very match, in either direction.
        {L"x+x", 0, down, {wxEVT_FIND_NEXT, wxEVT_FIND_REPLACE}, L"yy", L"yy+x", 2, 0},
        {L"x+x", 3, 0, {wxEVT_FIND_NEXT, wxEVT_FIND_REPLACE}, L"yy", L"x+yy", 2, 0},
        // Going up the caret stays in front of the replacement, so the next one is the first.
        {L"x+x", 3, 0, {wxEVT_FIND_REPLACE, wxEVT_FIND_REPLACE}, L"x", L"x+x", 0, 0},
        {L"x+x", 3, 0, {wxEVT_FIND_REPLACE, wxEVT_FIND_REPLACE, wxEVT_FIND_REPLACE}, L"xx",
         L"xx+xx", 0, 1},
        // Replace all ends, telling how many it replaced, even when the replacement holds the
        // search text.
        {L"x+x+x", 0, down, {wxEVT_FIND_REPLACE_ALL}, L"xx", L"xx+xx+xx", 8, 1},
        {L"x+x+x", 5, 0, {wxEVT_FIND_REPLACE_ALL}, L"xx", L"xx+xx+xx", 0, 1},
        {L"x+x|x", 0, down, {wxEVT_FIND_REPLACE_ALL}, L"", L"+|", 3, 1},
        {L"ab", 0, down, {wxEVT_FIND_REPLACE}, L"y", L"ab", 0, 1},
    };
    OpenDialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.text) + " -> " + c.expected);
        SetJoined(c.text);
        Place(c.from);
        // These notes span all steps of a case, so the expected count is a total and not one per
        // step.
        MessageNotes notes;
        for (wxEventType step : c.steps) Send(step, L"x", c.flags, c.replacement);
        EXPECT_EQ(c.expected, Joined());
        EXPECT_EQ(c.caret, SelectionStart());
        EXPECT_EQ(c.messages, static_cast<int>(notes.messages.size()));
    }
    // One undo record per replacement: undoing all restores the text.
    SetJoined(L"x+x+x");
    Place(0);
    MessageNotes notes;
    Send(wxEVT_FIND_REPLACE_ALL, L"x", wxFR_DOWN, L"yz");
    EXPECT_EQ(std::vector<wxString>{"3 occurrences of 'x' replaced."}, notes.messages);
    EXPECT_EQ(L"yz+yz+yz", Joined());
    for (int i = 0; i < 3; ++i) search->UndoRedo(false);
    EXPECT_EQ(L"x+x+x", Joined());
}

// Replace all patches one kept plain text instead of gathering the text for every match: the
// editor ends exactly as when it gathers it each time.
TEST_F(FindTest, ReplaceAllOverItsKeptTextEndsAsGatheringTheTextEachTime)
{
    const int down = wxFR_DOWN;
    const struct {
        // The cases mix directions, whole words, case, code marks, line ends and a replacement
        // that holds the search text, as these are where positions in a patched copy could drift
        // from those in the editor.
        const wchar_t* text;
        // Where Replace all starts. In the second case 10 is the end of the text: five characters,
        // two for the line end and three more.
        unsigned from;
        int flags;
        const wchar_t* find;
        const wchar_t* replacement;
    } cases[] = {
        {L"x+x+x|x*x", 0, down, L"x", L"xx"},
        {L"x+x+x|x*x", 10, 0, L"x", L"xx"},
        {L"a ~1bold x~1 x|~2x~2 and X", 0, down | wxFR_MATCHCASE, L"x", L"longer"},
        {L"a ~1bold x~1 x|~2x~2 and X", 0, down, L"x", L"y"},
        {L"ab abc ab|ab", 0, down | wxFR_WHOLEWORD, L"ab", L"Q"},
        {L"ab abc ab|ab", 12, wxFR_WHOLEWORD, L"ab", L""},
        {L"aaaa|aa", 2, down, L"aa", L"a"},
        {L"100% x|%s", 0, down, L"%", L"%d"},
        {L"x+x", 0, down, L"x", L"y\r\nz"},  // a line end in the replacement: each time
    };
    OpenDialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.text) + " " + c.find + " -> " + c.replacement);
        // Results of both runs, indexed by `keep`: 0 gathers the text each time, 1 patches the
        // kept text.
        std::vector<std::wstring> lines[2];
        unsigned selection[2][2] = {};
        int undo[2] = {};
        for (int keep = 0; keep < 2; ++keep) {
            // The switch is static, so it applies to every editor of this class and outlasts the
            // case. It is turned on again after the two runs.
            TQMEditSearch::KeepPlainTextForReplaceAll(keep == 1);
            SetJoined(c.text);
            Place(c.from);
            MessageNotes notes;
            Send(wxEVT_FIND_REPLACE_ALL, c.find, c.flags, c.replacement);
            EXPECT_EQ(1u, notes.messages.size());
            // Lines are counted from 1 here, but GetLineText takes an index from 0.
            for (int n = 1; n <= search->LineCount(); ++n)
                lines[keep].emplace_back(search->GetLineText(n - 1).c_str());
            search->GetSelection(selection[keep][0], selection[keep][1]);
            undo[keep] = search->Undo().CurrentIndex();
        }
        TQMEditSearch::KeepPlainTextForReplaceAll(true);
        EXPECT_EQ(lines[0], lines[1]);
        EXPECT_EQ(selection[0][0], selection[1][0]);
        EXPECT_EQ(selection[0][1], selection[1][1]);
        EXPECT_EQ(undo[0], undo[1]);
        // Both runs would also agree if neither found anything, and a failed search shows one
        // message as well. This check keeps such a case from passing unnoticed.
        EXPECT_NE(Joined(), std::wstring(c.text)) << "something was replaced";
    }
}

// A student's formatted notes ('~' a code mark, "~1" bold, "~2" italic, "~0" plain): deleting,
// replacing and replacing all keep the style of what they do not touch, a replacement takes the
// style of the text it replaces, and undoing everything brings back every code.
TEST_F(FindTest, FormattedNotesComeBackExactlyAfterDeleteReplaceAndUndo)
{
    enum Action { DeleteKey, BackspaceKey, Replace, ReplaceAllDown, ReplaceAllUp };
    const struct {
        const wchar_t* text;
        // Code marks take no position: in " a ~1bold~0 word" the bold word is 3 to 7. In "
        // ~1ab~0cd|~2 ef" the range 3 to 9 covers "cd", the line end and " e", leaving "ab" bold
        // and "f" italic.
        unsigned start, end;  // selection, or the caret for the keys and Replace all
        Action action;
        // One press removes a whole selection. Without one, four presses remove "bold", forward
        // from 3 or backward from 7.
        int presses;          // keys only
        const wchar_t* find;
        const wchar_t* replacement;
        // A match across a style change takes the style of its first character. In " ab~1cd" the
        // match "bc" starts plain, so "XY" is plain and the bold code moves behind it, in front of
        // "d".
        const wchar_t* expected;
        // Null means that no message box may appear.
        const wchar_t* message;
    } cases[] = {
        // A selected bold word, then a bold word deleted character by character both ways.
        {L" a ~1bold~0 word", 3, 7, DeleteKey, 1, L"", L"", L" a  word", nullptr},
        {L" ~1bold text", 1, 5, DeleteKey, 1, L"", L"", L" ~1 text", nullptr},
        {L" a ~1bold~0 word", 3, 3, DeleteKey, 4, L"", L"", L" a  word", nullptr},
        {L" a ~1bold~0 word", 7, 7, BackspaceKey, 4, L"", L"", L" a  word", nullptr},
        {L" ~1ab~0cd|~2 ef", 3, 9, DeleteKey, 1, L"", L"", L" ~1ab~2f", nullptr},
        {L" ~1Results:~0 ~2see below", 0, 0, Replace, 0, L"Results: see", L"Answers: look",
         L" ~1Answers: look~2 below", nullptr},
        {L" ab~1cd", 0, 0, Replace, 0, L"bc", L"XY", L" aXY~1d", nullptr},
        {L" alpha ~1beta~0 and ~1beta| beta", 0, 0, ReplaceAllDown, 0, L"beta", L"BETA",
         L" alpha ~1BETA~0 and ~1BETA| BETA", L"3 occurrences of 'beta' replaced."},
        {L" alpha ~1beta~0 and ~1beta| beta", 27, 27, ReplaceAllUp, 0, L"beta", L"BETA",
         L" alpha ~1BETA~0 and ~1BETA| BETA", L"3 occurrences of 'beta' replaced."},
        {L" ~1beta~0 x", 0, 0, ReplaceAllDown, 0, L"beta", L"", L"  x",
         L"1 occurrence of 'beta' replaced."},
        {L" ~1beta~0 x", 7, 7, ReplaceAllDown, 0, L"beta", L"B", L" ~1beta~0 x",
         L"Cannot find string 'beta' !"},
        {L" ~1beta~0 x", 0, 0, ReplaceAllDown, 0, L"", L"B", L" ~1beta~0 x",
         L"Cannot find string '' !"},
    };
    // The key cases press keys instead of calling the editor, so it needs the focus.
    ui.Click(*search, wxPoint(200, 200));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == search; }));
    OpenDialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.text) + " / " + c.find);
        SetJoined(c.text);
        search->SetSelection(c.start, c.end, false);
        MessageNotes notes;
        switch (c.action) {
        case DeleteKey:
        case BackspaceKey:
            for (int i = 0; i < c.presses; ++i) ui.Key(c.action == DeleteKey ? WXK_DELETE : WXK_BACK);
            // Key presses arrive through the event loop, unlike the events from Send, so they must
            // be worked off before the text is compared.
            qmtest::Settle();
            break;
        case Replace:
            // The find selects the match that the replace then takes.
            Send(wxEVT_FIND_NEXT, c.find, wxFR_DOWN, c.replacement);
            Send(wxEVT_FIND_REPLACE, c.find, wxFR_DOWN, c.replacement);
            break;
        case ReplaceAllDown:
        case ReplaceAllUp:
            Send(wxEVT_FIND_REPLACE_ALL, c.find, c.action == ReplaceAllDown ? wxFR_DOWN : 0,
                 c.replacement);
            break;
        }
        EXPECT_EQ(c.expected, Joined());
        // An assertion that stops the test, because the next check reads the first message.
        ASSERT_EQ(c.message ? 1u : 0u, notes.messages.size());
        if (c.message) EXPECT_EQ(c.message, notes.messages[0]);
        // Reading the message is fine here, as each downward Replace all case has one. Only those
        // with three replacements are pictured.
        if (c.action == ReplaceAllDown && c.message[0] == L'3')
            qmtest::SaveScreenshot(*search, "replaced-all-formatted");

        // Undo and redo go in as menu commands. Index 0 must give the loaded text and the last
        // index, Count() - 1, the edited one, codes included.
        wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
        while (search->Undo().CurrentIndex() > 0) search->ProcessWindowEvent(undo);
        EXPECT_EQ(c.text, Joined());
        wxCommandEvent redo(wxEVT_MENU, wxID_REDO);
        while (search->Undo().CurrentIndex() < search->Undo().Count() - 1)
            search->ProcessWindowEvent(redo);
        EXPECT_EQ(c.expected, Joined());
    }
}

TEST_F(FindTest, StatusBarShowsTheMatchPosition)
{
    SetJoined(L"one|two x");
    Place(0);
    OpenDialog();
    Send(wxEVT_FIND_NEXT, L"x", wxFR_DOWN);
    // Line from 1, then column from 0: the "x" is at column 4 of the second line, "two x".
    EXPECT_EQ("2,4", Frame().GetStatusBar()->GetStatusText(1));
}

TEST_F(FindTest, TheRealDialogFindsAndClosesAndCommandsWaitForIt)
{
    SetJoined(L"alpha beta|gamma beta");
    MessageNotes notes;
    ui.Click(*search, wxPoint(200, 200));
    qmtest::Settle();
    ASSERT_EQ(search, wxWindow::FindFocus());
    // The click may have moved the caret. From 0 the two matches are at 6 and, after the line
    // end's two positions, at 18.
    Place(0);
    wxUpdateUIEvent update(wxID_FIND);
    search->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetEnabled());

    wxCommandEvent find(wxEVT_MENU, wxID_FIND);
    search->ProcessWindowEvent(find);
    wxFindReplaceDialog* dialog = search->FindDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Search Text", dialog->GetTitle());
    ASSERT_TRUE(qmtest::PumpUntil([&] { return dialog->IsShownOnScreen(); }));
    qmtest::Settle();

    wxTextCtrl* text = nullptr;
    wxButton* findButton = nullptr;
    wxButton* cancel = nullptr;
    for (wxWindow* child : dialog->GetChildren()) {
        // Keeps the first text field, which is the one for the search text.
        if (!text) text = dynamic_cast<wxTextCtrl*>(child);
        if (child->GetId() == wxID_FIND) findButton = dynamic_cast<wxButton*>(child);
        if (child->GetId() == wxID_CANCEL) cancel = dynamic_cast<wxButton*>(child);
    }
    ASSERT_TRUE(text && findButton && cancel);
    // SetValue sends a text event, as typing does, so the dialog learns of the new text.
    // ChangeValue would not.
    text->SetValue("beta");
    qmtest::Settle();
    qmtest::SaveScreenshot(*dialog, "dialog");
    ClickOn(*findButton);
    // The click is handled in the event loop, so the test waits for the selection. On failure it
    // prints the selection start, whether the button was enabled and the number of messages.
    ASSERT_TRUE(qmtest::PumpUntil([&] { return SelectionStart() == 6; }))
        << SelectionStart() << " " << findButton->IsEnabled() << " " << notes.messages.size();
    ClickOn(*findButton);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return SelectionStart() == 18; }));
    EXPECT_EQ("beta", search->FindData().GetFindString());
    qmtest::SaveScreenshot(*search, "second-match");
    EXPECT_TRUE(notes.messages.empty());

    // While the dialog is open the commands wait; it stays one per editor.
    search->ProcessWindowEvent(update);
    // The same event object came back enabled before, so the editor must have turned it off this
    // time.
    EXPECT_FALSE(update.GetEnabled());

    ClickOn(*cancel);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return search->FindDialog() == nullptr; }));
    // The find data outlives the dialog.
    EXPECT_EQ("beta", search->FindData().GetFindString());
    // The first dialog has to be gone by now, so that this command opens a new one with the title
    // for replacing.
    wxCommandEvent replace(wxEVT_MENU, XRCID("CMD_EDITREPLACE"));
    search->ProcessWindowEvent(replace);
    ASSERT_NE(nullptr, search->FindDialog());
    EXPECT_EQ("Replace Text", search->FindDialog()->GetTitle());
    // The editor takes an open dialog with it.
    search->Destroy();
    qmtest::Settle();
}

} // namespace

namespace {

// Notes which menu the editor asked for instead of showing it.
class MenuChoice : public EditServices {
public:
    wxMenu* LoadMenu(const wxString& name) const override
    {
        asked.push_back(name);
        return new wxMenu;
    }
    wxMenu* LoadCalcMenu(bool withEditItems) const override
    {
        asked.push_back(withEditItems ? "calc with edit items" : "calc");
        return new wxMenu;
    }
    // Does nothing, since a real popup menu would hold the test until someone closed it.
    void ShowPopupMenu(wxWindow&, wxMenu&, const wxPoint&) const override {}
    // Mutable because the overrides that write to it are const.
    mutable std::vector<wxString> asked;
};

TEST_F(FindTest, RightClickShowsTheCalculationMenuOnlyWithTheFocus)
{
    MenuChoice menus;
    // The services are installed as a pointer to a local object, so they are taken out again
    // before the test ends.
    EditServices::Install(&menus);
    wxMouseEvent up(wxEVT_RIGHT_UP);
    up.SetEventObject(search);
    search->SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == search; }));
    // The same event is sent twice and only the focus differs: with it the editor asks for the
    // calculation menu with edit items, without it for "menuEquations".
    search->GetEventHandler()->ProcessEvent(up);
    Page().SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() != search; }));
    search->GetEventHandler()->ProcessEvent(up);
    EditServices::Install(nullptr);
    const std::vector<wxString> expected{"calc with edit items", "menuEquations"};
    EXPECT_EQ(expected, menus.asked);
}

} // namespace
