/*
 * Sends menu and update-UI events straight to an editor's event handler and compares what they
 * leave behind: text, selection, option bits, the modified flag and the macro recorder's list.
 * Played builds a recorded command as an XML node, Command passes that node along as client data,
 * and Update turns an update-UI answer into a short string. The tests work on the fixture's main
 * editor, window 1000, and add panes, a dialog editor or child windows where a rule depends on
 * them. In the joined texts a | parts the lines; TextPos takes a column counted from 0 and a line
 * counted from 1.
 */
#include "EditorFixture.h"
#include "controls/DeleteWindowRequest.h"
#include "controls/MacroText.h"
#include "controls/MyMacroRecorder.h"
#include "controls/ResizeableEvents.h"
#include "tests/controls/MacroTestSupport.h"

#include <wx/choicdlg.h>
#include <wx/modalhook.h>

namespace {

class CommandsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The recorder is reached through a global function, so it is reset before and after a
        // test; a recording started in one test would otherwise run on into the next.
        ResetMacroRecorders();
        ui.MoveTo(*editor, wxPoint(300, 300));
        editor->SetFocus();
        // Focus may arrive only after some events have run, and rules such as the one for
        // CMD_SPREADCOPY depend on it. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == editor; }));
    }
    void TearDown() override
    {
        ResetMacroRecorders();
        EditorTest::TearDown();
    }
    // Issues a command as a menu would, or as a playback when a node is given. The event object
    // defaults to the target; the resize test passes the child window there instead, to say which
    // window is meant. The result tells whether a handler took the event.
    bool Command(TQMEdit& target, int id, bool checked = false, QMXmlNode* played = nullptr,
                 wxObject* object = nullptr)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        // A menu event's int is its checked state, so option commands receive the wanted state and
        // not a request to toggle.
        event.SetInt(checked ? 1 : 0);
        event.SetClientData(played);
        event.SetEventObject(object ? object : &target);
        return target.GetEventHandler()->ProcessEvent(event);
    }
    // Enabled and checked as the editor's update-UI rule answers, "-" when it has none.
    std::string Update(TQMEdit& target, int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(&target);
        // Update-UI events climb to the parent windows like other command events, so "-" means
        // that no window further up answered either.
        if (!target.GetEventHandler()->ProcessEvent(event)) return "-";
        std::string state = event.GetEnabled() ? "on" : "off";
        // A rule that sets no check and one that clears it both give plain "on" or "off"; just a
        // set check adds "+check".
        if (event.GetSetChecked()) state += event.GetChecked() ? "+check" : "";
        return state;
    }
    // A recorded command as the player hands it over: "NAME a=1 b=2 [text]".
    QMXmlNode* Played(const wchar_t* name, std::vector<std::pair<const wchar_t*, const wchar_t*>> attributes,
                      const wchar_t* text = nullptr)
    {
        // The event carries a bare pointer to the node, so the fixture keeps the node until the
        // test ends. Holding it through a unique_ptr keeps that address valid when the vector
        // grows.
        commands_.push_back(std::make_unique<QMXmlNode>(QMXmlElementNode, name));
        QMXmlNode& command = *commands_.back();
        for (auto& a : attributes) command.AddProperty(a.first, a.second);
        if (text) new QMXmlNode(&command, QMXmlTextNode, L"", text);
        return &command;
    }
    std::vector<std::unique_ptr<QMXmlNode>> commands_;
};

TEST_F(CommandsTest, UpdateUiRules)
{
    // A second editor in another mode, left without focus, shows which rules depend on the mode
    // and which on the focus.
    auto* pane = new TQMEdit(&Page(), 1001, wxPoint(0, 400), wxSize(300, 100), 0, "QM_Edit",
                             nullptr, EditMode::EquationsPane);
    SetJoined(L"f(x) = x^2| comment");
    editor->Selection().Set(TextPos{0, 1}, TextPos{0, 1}, false);
    EXPECT_EQ("on", Update(*editor, wxID_COPY));   // copies the caret line's picture
    EXPECT_EQ("off", Update(*editor, wxID_CUT));
    EXPECT_EQ("off", Update(*editor, XRCID("CMD_COPYBRACKETS")));
    EXPECT_EQ("off", Update(*editor, wxID_UNDO));
    EXPECT_EQ("off", Update(*editor, XRCID("CMD_FONTBOLD")));  // not on a text line
    EXPECT_EQ("on+check", Update(*editor, XRCID("CMD_FRACTIONVIEW")));
    EXPECT_EQ("on+check", Update(*editor, XRCID("CMD_MARKLABELS")));
    EXPECT_EQ("on", Update(*editor, XRCID("CMD_SHOWALLBRACKETS")));
    EXPECT_EQ("on", Update(*editor, XRCID("CMD_HIDEDIAGS")));
    EXPECT_EQ("off", Update(*pane, XRCID("CMD_HIDEDIAGS")));     // only the main editor
    EXPECT_EQ("off", Update(*pane, XRCID("CMD_SPREADCOPY")));    // not focused
    EXPECT_EQ("on", Update(*editor, XRCID("CMD_SPREADCOPY")));
    EXPECT_EQ("-", Update(*editor, wxID_PASTE));                 // the view's and the dialog's
    editor->Selection().Set(TextPos{1, 2}, TextPos{4, 2}, false);
    EXPECT_EQ("on", Update(*editor, wxID_COPY));
    EXPECT_EQ("on", Update(*editor, XRCID("CMD_COPYBRACKETS")));
    EXPECT_EQ("on", Update(*editor, XRCID("CMD_FONTBOLD")));
    EXPECT_EQ("on", Update(*editor, XRCID("CMD_COMMENTFONT")));
    editor->InsertText(L"x", true, true, false);
    EXPECT_EQ("on", Update(*editor, wxID_UNDO));
    EXPECT_EQ("off", Update(*editor, wxID_REDO));
    Command(*editor, wxID_UNDO);
    EXPECT_EQ("on", Update(*editor, wxID_REDO));
    // Switching the fraction view off disables the bracket and label commands, but the label
    // option keeps its value, hence "off+check" below.
    Command(*editor, XRCID("CMD_FRACTIONVIEW"), false);
    EXPECT_EQ("on", Update(*editor, XRCID("CMD_FRACTIONVIEW")));
    EXPECT_EQ("off", Update(*editor, XRCID("CMD_SHOWALLBRACKETS")));
    EXPECT_EQ("off+check", Update(*editor, XRCID("CMD_MARKLABELS")));
    pane->Destroy();
}

TEST_F(CommandsTest, CommandsChangeTheTextAndOptions)
{
    SetJoined(L" plain text|g(x) = 1");
    Command(*editor, wxID_SELECTALL);
    EXPECT_EQ(L" plain text|g(x) = 1", Joined());
    unsigned start = 0, end = 0;
    editor->GetSelection(start, end);
    EXPECT_EQ(editor->GetTextLength(), end - start);
    // Columns 1 to 6 cover "plain"; bold then shows in the joined text as ~1 before it and ~0
    // behind it.
    editor->Selection().Set(TextPos{1, 1}, TextPos{6, 1}, false);
    Command(*editor, XRCID("CMD_FONTBOLD"));
    EXPECT_EQ(L" ~1plain~0 text|g(x) = 1", Joined());
    editor->Selection().Set(TextPos{0, 2}, TextPos{0, 2}, false);
    editor->InsertText(L"y", true, true, false);
    // Formatting and typing are separate undo steps: one undo takes back the "y" and leaves the
    // bold codes in place.
    Command(*editor, wxID_UNDO);
    EXPECT_EQ(L" ~1plain~0 text|g(x) = 1", Joined());
    Command(*editor, wxID_REDO);
    EXPECT_EQ(L" ~1plain~0 text|yg(x) = 1", Joined());
    for (auto [name, bit] : {std::pair{"CMD_SHOWALLBRACKETS", ShowAllBrackets},
                             std::pair{"CMD_HIDEDIAGS", HideDiags}, std::pair{"CMD_MARKLABELS", MarkLabels},
                             std::pair{"CMD_FRACTIONVIEW", FractionView}}) {
        // The options may start on or off, so each is first set to the opposite of its present
        // state and then set back. Restoring it matters because the other options' rules look at
        // the fraction view.
        const bool was = (editor->GetOptions() & bit) != 0;
        Command(*editor, XRCID(name), !was);
        EXPECT_NE(was, (editor->GetOptions() & bit) != 0) << name;
        Command(*editor, XRCID(name), was);
        EXPECT_EQ(was, (editor->GetOptions() & bit) != 0) << name;
    }
}

// Answers the font height dialog: notes its preselection and chooses "14".
class FontHeightAnswer : public wxModalDialogHook {
public:
    FontHeightAnswer() { Register(); }
    ~FontHeightAnswer() override { Unregister(); }
    // Any result but wxID_NONE makes ShowModal return it at once without showing the dialog, so
    // the test never waits for a user. Dialogs of another kind are cancelled. The preselection has
    // to be read before SetSelection replaces it.
    int Enter(wxDialog* dialog) override
    {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (!choice) return wxID_CANCEL;
        preselected = TQMEdit::FontHeights[choice->GetSelection()];
        title = choice->GetTitle();
        choice->SetSelection(5);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    wxString preselected;
    wxString title;
};

TEST_F(CommandsTest, FontHeightDialogPreselectsTheSizeAndIsRecorded)
{
    // 12 is entry 4 of the list. 13 gives entry 0 and not its neighbour 4, while 71 gives entry
    // 15.
    EXPECT_EQ(4, TQMEdit::FontHeightChoice(12));
    EXPECT_EQ(0, TQMEdit::FontHeightChoice(13));
    EXPECT_EQ(15, TQMEdit::FontHeightChoice(71));
    SetJoined(L" some words");
    editor->Selection().Set(TextPos{1, 1}, TextPos{5, 1}, false);
    CurrentMacroRecorder().StartRecording();
    // The hook works from construction to destruction, so it must exist before the command opens
    // the dialog.
    FontHeightAnswer answer;
    Command(*editor, XRCID("ICM_FONTHEIGHT"));
    EXPECT_EQ(wxString::Format("%i", editor->Metrics().pointSize), answer.preselected);
    EXPECT_EQ("Quarvelmatix", answer.title);
    // The size is stored in the text as a character whose code is the point size: 0x0e is 14, the
    // entry the hook chose.
    EXPECT_NE(std::wstring::npos, Joined().find(L"\x0e")) << Joined();  // size 14
    const auto recorded = RecordedCommands(CurrentMacroRecorder());
    EXPECT_FALSE(recorded.empty()) << testing::PrintToString(recorded);
    EXPECT_NE(recorded.end(), std::find(recorded.begin(), recorded.end(),
                                        "CMD_FONTHEIGHT window=1000 points=14"));
}

TEST_F(CommandsTest, PlaybackIsKeptToTheTextAndBounded)
{
    // One playback and its outcome. A null text gives the node no text child, which is what turns
    // an insertion into blanks; selection is written as "column,line-column,line" for start and
    // end.
    struct Case {
        const char* name;
        const wchar_t* command;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> attributes;
        const wchar_t* text;
        const wchar_t* after;
        const char* selection;
    };
    const Case cases[] = {
        {"selection", L"CMD_SETEDITSELECTION", {{L"startx", L"1"}, {L"starty", L"1"}, {L"endx", L"3"}, {L"endy", L"2"}},
         nullptr, L"abc|de", "1,1-2,2"},
        {"no attributes", L"CMD_SETEDITSELECTION", {}, nullptr, L"abc|de", "0,1-0,1"},
        {"beyond the text", L"CMD_SETEDITSELECTION", {{L"startx", L"99"}, {L"starty", L"99"}, {L"endx", L"99"}, {L"endy", L"1"}},
         nullptr, L"abc|de", "2,2-3,1"},
        {"insert", L"CMD_EDITINSERT", {{L"startx", L"1"}, {L"starty", L"2"}}, L"X", L"abc|dXe", "2,2-2,2"},
        {"insert past the end", L"CMD_EDITINSERT", {{L"startx", L"0"}, {L"starty", L"4"}}, L"Y", L"abc|de||Y", "1,4-1,4"},
        {"blanks", L"CMD_EDITINSERT", {{L"startx", L"1"}, {L"starty", L"1"}, {L"endx", L"4"}}, nullptr, L"a   bc|de", "4,1-4,1"},
        {"damaged", L"CMD_EDITINSERT", {{L"startx", L"1"}, {L"starty", L"1"}, {L"escaped", L"1"}}, L"\\zz", L"abc|de", "0,1-0,1"},
        {"font height", L"CMD_FONTHEIGHT", {}, nullptr, L"abc|de", "0,1-0,1"},
    };
    for (const Case& c : cases) {
        // Text and caret start afresh for each case, so that 0,1-0,1 afterwards means the command
        // left the caret alone.
        SetJoined(L"abc|de");
        editor->Selection().Set(TextPos{0, 1}, TextPos{0, 1}, false);
        QMXmlNode* command = Played(c.command, c.attributes, c.text);
        Command(*editor, XRCID(wxString(c.command)), false, command);
        EXPECT_EQ(c.after, Joined()) << c.name;
        const SelectionRec& s = editor->Selection();
        EXPECT_EQ(c.selection, std::to_string(s.start.column) + "," + std::to_string(s.start.line) +
                                   "-" + std::to_string(s.end.column) + "," + std::to_string(s.end.line))
            << c.name;
    }
}

TEST_F(CommandsTest, HostilePlaybackKeepsMemoryBounded)
{
    SetJoined(L"abc");
    // The number is readable but far beyond the text. The lines added to reach it are capped,
    // which leaves the one existing line plus MaxPlayedNewLines.
    Command(*editor, XRCID("CMD_EDITINSERT"), false,
            Played(L"CMD_EDITINSERT", {{L"startx", L"0"}, {L"starty", L"16000000"}}, L"Z"));
    EXPECT_EQ(1 + TQMEdit::MaxPlayedNewLines, editor->LineCount());
    SetJoined(L"abc");
    // Without a text the span from column 0 to 16000000 asks for blanks; they stop at
    // MaxPlayedBlanks, in front of the three letters already there.
    Command(*editor, XRCID("CMD_EDITINSERT"), false,
            Played(L"CMD_EDITINSERT", {{L"startx", L"0"}, {L"starty", L"1"}, {L"endx", L"16000000"}}));
    EXPECT_EQ(3u + TQMEdit::MaxPlayedBlanks, editor->GetTextLength());
    SetJoined(L"abc");
    editor->Selection().Set(TextPos{0, 1}, TextPos{0, 1}, false);
    // Unlike 16000000 above, 99999999999 does not fit into 32 bits, so it is not capped but counts
    // as unreadable.
    Command(*editor, XRCID("CMD_EDITINSERT"), false,
            Played(L"CMD_EDITINSERT", {{L"startx", L"0"}, {L"starty", L"99999999999"}}, L"Z"));
    EXPECT_EQ(L"Zabc", Joined());   // an unreadable line leaves the caret where it was
    Command(*editor, XRCID("CMD_FONTHEIGHT"), false, Played(L"CMD_FONTHEIGHT", {{L"points", L"100000"}}));
    EXPECT_EQ(L"Zabc", Joined());
}

TEST_F(CommandsTest, PlayedWindowResizesIgnoreEmptyRectangles)
{
    auto* child = new FlatControl(editor, wxRect(20, 20, 50, 40), *wxRED);
    qmtest::Settle();
    struct Case {
        const wchar_t *sx, *sy, *ex, *ey;
        wxRect after;
    };
    // The first row gives a width of 130 - 30 = 100 and a height of 100 - 40 = 60. The other rows
    // expect that same rectangle because the child keeps it from the first, so the order of the
    // rows matters.
    const Case cases[] = {
        {L"30", L"40", L"130", L"100", wxRect(30, 40, 100, 60)},
        {L"10", L"10", L"10", L"90", wxRect(30, 40, 100, 60)},   // no width
        {L"10", L"10", L"90", L"5", wxRect(30, 40, 100, 60)},    // negative height
    };
    for (const Case& c : cases) {
        Command(*editor, XRCID("CMD_RESIZEWINDOW"), false,
                Played(L"CMD_RESIZEWINDOW", {{L"startx", c.sx}, {L"starty", c.sy}, {L"endx", c.ex}, {L"endy", c.ey}}),
                child);
        EXPECT_EQ(c.after, child->GetRect());
    }
}

TEST_F(CommandsTest, EmbeddedWindowChangesAreRecordedAndDeletionRenumbers)
{
    auto* child = new FlatControl(editor, wxRect(20, 20, 50, 40), *wxRED);
    qmtest::Settle();
    int renumbers = 0;
    Page().Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++renumbers; }, XRCID("ICM_RENUMBERCHILDREN"));
    CurrentMacroRecorder().StartRecording();
    editor->SetModified(false);
    // The event carries just the child's id, so the recorded rectangle must come from the child
    // itself: 20 + 50 = 70 and 20 + 40 = 60 are its endx and endy.
    wxCommandEvent moved(wxEVT_RESIZEABLE_MOVED, child->GetId());
    editor->GetEventHandler()->ProcessEvent(moved);
    EXPECT_TRUE(editor->IsModified());
    wxCommandEvent gone(wxEVT_RESIZEABLE_DESTROYED, child->GetId());
    editor->GetEventHandler()->ProcessEvent(gone);
    // Lets pending events run before the counter is read, in case the renumbering request is
    // queued.
    qmtest::Pump(50);
    EXPECT_EQ(1, renumbers);
    const std::string id = std::to_string(child->GetId());
    EXPECT_EQ(RecordedCommands(CurrentMacroRecorder()),
              (std::vector<std::string>{
                  "CMD_RESIZEWINDOW window=" + id + " startx=20 starty=20 endx=70 endy=60",
                  "CMD_DELWINDOW window=" + id}));
}

TEST_F(CommandsTest, NotificationsToAndFromTheParent)
{
    // The parent learns the focused editor; a pane's change marks the editor; a pane asks its
    // holder's parent to delete the holder.
    std::vector<wxObject*> focused;
    Page().Bind(wxEVT_MENU, [&](wxCommandEvent& e) { focused.push_back(e.GetEventObject()); },
                XRCID("ICM_EDITSETFOCUS"));
    auto* holder = new wxWindow(editor, 4321, wxPoint(10, 10), wxSize(200, 100));
    auto* pane = new TQMEdit(holder, 1001, wxPoint(0, 0), wxSize(200, 100), 0, "QM_Edit", nullptr,
                             EditMode::EquationsPane);
    qmtest::Settle();
    ui.MoveTo(*pane, wxPoint(20, 20));
    pane->SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return !focused.empty(); }));
    // Cleared right before the insertion, so that the flag can only come from the change in the
    // pane.
    editor->SetModified(false);
    pane->InsertText(L"x", true, true, false);
    EXPECT_TRUE(editor->IsModified());

    std::vector<int> deleteRequests;
    // The handler does not skip the event, so the request ends here and the holder is still there
    // to be destroyed by the test. The int names the holder, 4321, and not the pane that asked.
    editor->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { deleteRequests.push_back(e.GetInt()); },
                 DeleteWindowRequest::CommandId());
    Command(*pane, XRCID("ICM_DELEDIT"));
    qmtest::Pump(50);
    EXPECT_EQ(std::vector<int>{4321}, deleteRequests);
    holder->Destroy();
}

TEST_F(CommandsTest, EachHandledCommandIsRecordedOnceByTheEditorThatHandledIt)
{
    auto* holder = new wxWindow(editor, 4321, wxPoint(10, 10), wxSize(200, 100));
    auto* pane = new TQMEdit(holder, 1001, wxPoint(0, 0), wxSize(200, 100), 0, "QM_Edit", nullptr,
                             EditMode::EquationsPane);
    auto* dialog = new TQMEdit(&Page(), 1002, wxPoint(0, 400), wxSize(200, 100), 0, "QM_Edit",
                               nullptr, EditMode::DialogEditor);
    SetJoined(L"abc");
    CurrentMacroRecorder().StartRecording();
    Command(*editor, wxID_SELECTALL);
    // Command events climb to the parents and this pane sits inside the main editor. Were the
    // command handled or recorded again on the way up, the count for window 1000 would be 2.
    Command(*pane, wxID_SELECTALL);     // handled by the pane itself
    Command(*dialog, wxID_SELECTALL);   // never recorded in a dialog
    const auto recorded = RecordedCommands(CurrentMacroRecorder());
    auto count = [&](const std::string& what) {
        return std::count(recorded.begin(), recorded.end(), what);
    };
    EXPECT_EQ(1, count("wxID_SELECTALL window=1000")) << testing::PrintToString(recorded);
    EXPECT_EQ(1, count("wxID_SELECTALL window=1001"));
    EXPECT_EQ(0, count("wxID_SELECTALL window=1002"));
    dialog->Destroy();
    holder->Destroy();
}

} // namespace
