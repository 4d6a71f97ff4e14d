/*
 * Tests the macro recorder in both directions: editor text, typed characters and menu events
 * become command elements, and a macro file is played back command by command. Recording tests use
 * a recorder of their own, while playback tests use the process-wide one, because a sub-macro
 * changes what CurrentMacroRecorder returns. A pass runs from LoadMacro through GetCurrentCommand
 * and NextCommand until there is no command left; FinishMacro then either starts the next pass and
 * returns false, or ends playback and returns true. The same FinishMacro saves a recording when it
 * is given a path. The command lists and the attribute readers are tested without a recorder.
 */
#include "controls/MacroCommandLists.h"
#include "controls/MyMacroRecorder.h"
#include "platform/FileSystemName.h"
#include "tests/controls/MacroTestSupport.h"
#include "tests/document/LogCapture.h"

#include <wx/event.h>
#include <wx/xrc/xmlres.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

namespace {

using Commands = std::vector<std::string>;

// The recorder is a member, apart from the process-wide one, so each test begins with an empty
// recording and has nothing to put back afterwards.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override { recorder.StartRecording(); }

    // Hands the recorder a menu event directly, without a window or event loop. XRCID turns the
    // name into the id that the recorder has to turn back into a name.
    void Menu(const char* name, int windowId, int checked = 0)
    {
        wxCommandEvent event(wxEVT_MENU, XRCID(name));
        event.SetInt(checked);
        recorder.RecordMenuEvent(event, windowId);
    }

    MyMacroRecorder recorder;
};

TEST_F(RecordingTest, InsertedTextBecomesOneInsertPerLine)
{
    recorder.RecordInsertText(L"ab\r\ncd", 1000, 3, 5);
    // As in the editor, a lone LF or CR stays inside its line.
    recorder.RecordInsertText(L"x\ny\rz\r\n\r\n", 7, 0, 0);
    // An empty text still records an insertion whose start equals its end. By contrast, a CR LF at
    // the end of a text, as in the call above, adds no empty insertion behind its return.
    recorder.RecordInsertText(L"", 7, 4, 4);
    EXPECT_EQ((Commands{
                  "CMD_EDITINSERT window=1000 startx=3 starty=5 endx=5 endy=5 [ab]",
                  "CMD_EDITRETURN window=1000",
                  "CMD_EDITINSERT window=1000 startx=0 starty=6 endx=2 endy=6 [cd]",
                  "CMD_EDITINSERT window=7 startx=0 starty=0 endx=5 endy=0 [x\ny\rz]",
                  "CMD_EDITRETURN window=7",
                  "CMD_EDITINSERT window=7 startx=0 starty=1 endx=0 endy=1 []",
                  "CMD_EDITRETURN window=7",
                  "CMD_EDITINSERT window=7 startx=4 starty=4 endx=4 endy=4 []",
              }),
              RecordedCommands(recorder));
}

TEST_F(RecordingTest, TypingGoesOnInOneInsertUntilCaretWindowOrCommandChange)
{
    // x, y, z typed from column 4 of line 2: the caret stands behind each character.
    recorder.RecordTypedChar(L'x', 1000, 5, 2);
    // The column passed lies behind the character, so this one starts at 5, exactly where x ended,
    // and joins it. The insertion keeps startx=4 while endx grows to 7.
    recorder.RecordTypedChar(L'y', 1000, 6, 2);
    recorder.RecordTypedChar(L'z', 1000, 7, 2);
    // The caret moved.
    recorder.RecordTypedChar(L'a', 1000, 2, 2);
    // Another window at the same place.
    recorder.RecordTypedChar(L'b', 1001, 3, 2);
    // Another command in between.
    recorder.AddCommand(L"CMD_EDITDELETE", 1001);
    // By position this character would continue b, which ended at column 3 in the same window;
    // only the command in between makes it start a new insertion. Likewise b fits behind a, and
    // only its window sets it apart.
    recorder.RecordTypedChar(L'c', 1001, 4, 2);
    // Typing directly behind an inserted text continues it.
    recorder.RecordInsertText(L"pq", 1001, 0, 3);
    // "pq" ends at column 2 and this character starts there, so both become one insertion "pqr".
    recorder.RecordTypedChar(L'r', 1001, 3, 3);
    EXPECT_EQ((Commands{
                  "CMD_EDITINSERT window=1000 startx=4 starty=2 endx=7 endy=2 [xyz]",
                  "CMD_EDITINSERT window=1000 startx=1 starty=2 endx=2 endy=2 [a]",
                  "CMD_EDITINSERT window=1001 startx=2 starty=2 endx=3 endy=2 [b]",
                  "CMD_EDITDELETE window=1001",
                  "CMD_EDITINSERT window=1001 startx=3 starty=2 endx=4 endy=2 [c]",
                  "CMD_EDITINSERT window=1001 startx=0 starty=3 endx=3 endy=3 [pqr]",
              }),
              RecordedCommands(recorder));
}

TEST_F(RecordingTest, MenuCommandsCarryWindowAndCheckState)
{
    // Only a checked state is written: 0 and -1 both leave the attribute out. Window 0 leaves out
    // the window attribute too, while a negative id such as -31000 is kept.
    Menu("CMD_SHOWLABELS", 12, 1);
    Menu("CMD_SHOWLABELS", 12, 0);
    // The toolkit reports -1 for an item that cannot be checked.
    Menu("wxID_COPY", 0, -1);
    Menu("wxID_REVERT", 3);
    Menu("CMD_ADDLABEL", -31000);
    // Internal and unknown commands are not recorded, nor other event types.
    Menu("ICM_PLAYMACRO", 12);
    // XRCID hands out an id even for a name it has never seen, so this event carries a valid id
    // that belongs to no listed command.
    Menu("CMD_NO_SUCH_COMMAND", 12);
    // The id is that of a recordable command, so only the event type can keep this one out.
    wxCommandEvent button(wxEVT_BUTTON, XRCID("CMD_MARK"));
    recorder.RecordMenuEvent(button, 12);
    // RecordMenuEvent accepts events of any class. A wxKeyEvent is no wxCommandEvent and has no
    // check state to read.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    recorder.RecordMenuEvent(key, 12);
    EXPECT_EQ((Commands{
                  "CMD_SHOWLABELS window=12 checked=1",
                  "CMD_SHOWLABELS window=12",
                  "wxID_COPY",
                  "wxID_REVERT window=3",
                  "CMD_ADDLABEL window=-31000",
              }),
              RecordedCommands(recorder));
}

TEST_F(RecordingTest, NothingIsRecordedWhileSuppressedIdleOrPlaying)
{
    recorder.Suppress = true;
    Menu("CMD_MARK", 1);
    recorder.Suppress = false;
    // AddCommand does not look at Suppress.
    recorder.Suppress = true;
    recorder.AddCommand(L"CMD_MARK", 1);
    recorder.Suppress = false;
    // The suppressed menu event named the same command and window, so a single entry shows that
    // only the AddCommand call got through.
    EXPECT_EQ((Commands{"CMD_MARK window=1"}), RecordedCommands(recorder));

    // This recorder was never started. AddCommand returns null then, so a caller has to check the
    // result before it adds anything to the command, and no root element is created.
    MyMacroRecorder idle;
    wxCommandEvent event(wxEVT_MENU, XRCID("CMD_MARK"));
    idle.RecordMenuEvent(event, 1);
    idle.RecordTypedChar(L'a', 1, 1, 0);
    idle.RecordInsertText(L"a", 1, 0, 0);
    EXPECT_EQ(nullptr, idle.AddCommand(L"CMD_MARK", 1));
    EXPECT_EQ(nullptr, idle.Macro().GetRoot());
}

TEST(MacroCommandListsTest, ListsHoldTheirCommandsWithToolkitIds)
{
    ASSERT_NE(nullptr, FindMacroCommand(wxID_PASTE));
    EXPECT_STREQ(L"wxID_PASTE", FindMacroCommand(wxID_PASTE)->Name);
    // The player turns names back into ids with XRCID; a recorded id finds a name of its own.
    for (const MacroCommandList* list : {&ViewMacroCommands(), &DiagramMacroCommands(),
                                         &EditMacroCommands(), &GeneralMacroCommands()}) {
        EXPECT_GT(list->Count(), 0);
        for (const MacroCommandEntry& entry : *list) {
            // An entry whose id differed from XRCID of its name would be recorded under one id and
            // played under another.
            EXPECT_EQ(XRCID(wxString(entry.Name.c_str())), entry.Id) << entry.Name.c_str();
            EXPECT_TRUE(IsMacroCommandName(entry.Name.c_str())) << entry.Name.c_str();
            // Only the ids are compared, so an id listed under two names passes whichever entry is
            // found.
            const MacroCommandEntry* found = FindMacroCommand(entry.Id);
            ASSERT_NE(nullptr, found) << entry.Name.c_str();
            EXPECT_EQ(entry.Id, found->Id);
        }
    }
    EXPECT_EQ(nullptr, FindMacroCommand(XRCID("ICM_MACRO")));
    EXPECT_TRUE(IsMacroCommandName(L"CMD_DELETEGRAPH"));
    // ICM_SUBMACRO is not listed although playback stops on it, so the recorder has to let it
    // through apart from the lists. Names are also matched with their case, as the next check
    // shows.
    EXPECT_FALSE(IsMacroCommandName(L"ICM_SUBMACRO"));
    EXPECT_FALSE(IsMacroCommandName(L"cmd_deletegraph"));
}

// Numbers and ranges of a command's attributes: out of bounds, malformed or missing.
TEST(MacroAttributeTest, NumbersAreReadWithinBounds)
{
    struct Case {
        const wchar_t* text; // null: no such attribute
        int min, max;
        bool result;
        int value; // 5 when unchanged
    };
    // Reading follows the leading number: blanks before it and letters after it are ignored, and a
    // text without digits counts as 0. Numbers outside the bounds are refused, neither clamped nor
    // wrapped: 4294967295 would turn into -1 if it were cut to 32 bits.
    const Case cases[] = {
        {L" -42xyz", INT32_MIN, INT32_MAX, true, -42},
        {L"abc", INT32_MIN, INT32_MAX, true, 0},
        {L"99999999999", INT32_MIN, INT32_MAX, false, 5},
        {L"4294967295", INT32_MIN, INT32_MAX, false, 5},
        {nullptr, INT32_MIN, INT32_MAX, false, 5},
        {L" -42xyz", 0, 100, false, 5},
        {L"-2147483648", INT32_MIN, INT32_MAX, true, INT32_MIN},
    };
    for (const Case& c : cases) {
        QMXmlNode command(QMXmlElementNode, L"CMD_SETEDITSELECTION");
        // Another attribute comes first, so the value has to be found by name, and the case
        // without "window" still has a list to search.
        command.AddProperty(L"other", L"7");
        if (c.text)
            command.AddProperty(L"window", c.text);
        int value = 5;
        EXPECT_EQ(c.result, MyMacroRecorder::GetIntAttribute(command.GetProperties(), L"window", value, c.min,
                                                             c.max))
            << DescribeCommand(command);
        EXPECT_EQ(c.value, value) << DescribeCommand(command);
    }
}

TEST(MacroAttributeTest, RangesAreAllOrNothing)
{
    struct Case {
        std::vector<std::pair<const wchar_t*, const wchar_t*>> attributes;
        bool result;
        int values[4];
    };
    // Missing attributes count as 0, and a range of four zeros is reported as no range. One bad
    // value clears the good ones too: startx=3 with endx=-1 gives four zeros. 4294967299 is 2^32 +
    // 3 and would pass as 3 if it were cut to 32 bits.
    const Case cases[] = {
        {{{L"startx", L"3"}, {L"starty", L"5"}, {L"endx", L"7"}, {L"endy", L"5"}}, true, {3, 5, 7, 5}},
        {{{L"endy", L"2"}}, true, {0, 0, 0, 2}},
        {{{L"startx", L"0"}, {L"endy", L"0"}}, false, {0, 0, 0, 0}},
        {{{L"startx", L"3"}, {L"endx", L"-1"}}, false, {0, 0, 0, 0}},
        {{{L"startx", L"3"}, {L"endx", L"16777217"}}, false, {0, 0, 0, 0}},
        {{{L"startx", L"3"}, {L"endx", L"4294967299"}}, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        QMXmlNode command(QMXmlElementNode, L"CMD_SETEDITSELECTION");
        for (const auto& [name, value] : c.attributes)
            command.AddProperty(name, value);
        // The nines show that all four values are written even when the result is false.
        int v[4] = {9, 9, 9, 9};
        EXPECT_EQ(c.result, MyMacroRecorder::GetRangeAttributes(command.GetProperties(), v[0],
                                                                v[1], v[2], v[3]));
        EXPECT_EQ(std::vector<int>(c.values, c.values + 4), std::vector<int>(v, v + 4))
            << DescribeCommand(command);
    }
    // Window rectangles may lie left of or above the page.
    QMXmlNode resize(QMXmlElementNode, L"CMD_RESIZEWINDOW");
    // The default bounds refuse negative values, as the endx=-1 case above shows, so a caller that
    // reads window rectangles has to pass its own.
    resize.AddProperty(L"startx", L"-20");
    int v[4];
    EXPECT_TRUE(MyMacroRecorder::GetRangeAttributes(resize.GetProperties(), v[0], v[1], v[2],
                                                    v[3], -MaxMacroWindowCoordinate,
                                                    MaxMacroWindowCoordinate));
    EXPECT_EQ(-20, v[0]);
}

class MacroPlaybackTest : public MacroFileTest {};

TEST_F(MacroPlaybackTest, RecordedMacroIsSavedLoadedAndSteppedThrough)
{
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    wxCommandEvent labels(wxEVT_MENU, XRCID("CMD_SHOWLABELS"));
    labels.SetInt(1);
    recorder.RecordMenuEvent(labels, 12);
    recorder.RecordInsertText(L"f(x) = a<b & \"c\"", 1000, 0, 0);
    recorder.RecordTypedChar(L' ', 1000, 17, 0);
    recorder.RecordTypedChar(L' ', 1000, 1, 1);
    recorder.AddCommand(L"CMD_SETEDITSELECTION", 1000);
    // The call names no command: the four attributes go to the one added last, so it has to follow
    // its AddCommand directly.
    recorder.AddRangeAttributes(1, 2, 3, 4);
    // The commands are copied here because a successful FinishMacro empties the tree.
    const Commands recorded = RecordedCommands(recorder);

    const wxString path = PathOf("recorded.xml");
    EXPECT_TRUE(recorder.FinishMacro(path));
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(nullptr, recorder.Macro().GetRoot());
    const std::string file = ReadFile(path);
    // Finding the text at position 0 means that the file begins with it; what follows is checked
    // by playing it.
    EXPECT_EQ(0u, file.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<Quarvelmatix_Macro version=\"1.0\">\n"
                            "  <CMD_SHOWLABELS window=\"12\" checked=\"1\"/>\n"))
        << file;

    ASSERT_TRUE(recorder.LoadMacro(path));
    EXPECT_TRUE(recorder.Playing());
    EXPECT_FALSE(recorder.Stepping());
    EXPECT_EQ(0, recorder.RepeatCount());
    // A blank typed alone keeps its text.
    EXPECT_EQ(recorded, PlayAll());
    EXPECT_FALSE(recorder.Playing());
}

// A file played before leaves its own declaration behind in the recorder's document.
TEST_F(MacroPlaybackTest, RecordingWritesItsOwnDeclarationAfterPlaying)
{
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    ASSERT_TRUE(recorder.LoadMacro(WriteFile("played.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                                           "<m><wxID_COPY/></m>")));
    // Playback has to be ended first so that the recording starts from an idle recorder. The
    // played file wrote its encoding in capitals and without a line break, so a declaration
    // carried over would differ from the expected one.
    ResetMacroRecorders();
    recorder.StartRecording();
    const wxString path = PathOf("recorded.xml");
    ASSERT_TRUE(recorder.FinishMacro(path));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Macro version=\"1.0\"/>\n",
              ReadFile(path));
}

TEST_F(MacroPlaybackTest, RepeatCountPlaysFurtherPassesAndSteppingIsRead)
{
    struct Case {
        const char* rootAttributes;
        int passes;
        bool stepping;
    };
    // The repeat count is the number of passes after the first, so "2" plays 3 passes. Negative,
    // unreadable and overflowing counts all give a single pass, and any stepping number but 0
    // switches stepping on.
    const Case cases[] = {
        {"", 1, false},
        {" repeatcount=\"2\" stepping=\"1\"", 3, true},
        {" stepping=\"0\" repeatcount=\"-4\"", 1, false},
        {" repeatcount=\"x\" stepping=\"7\"", 1, true},
        {" repeatcount=\"99999999999\"", 1, false},
    };
    for (const Case& c : cases) {
        // The root is called Other because a macro is accepted whatever its root element is named.
        const wxString path = WriteFile(
            "repeat.xml", std::string("<Other") + c.rootAttributes +
                              "><CMD_MARK window=\"3\"/><CMD_PEAK/></Other>");
        MyMacroRecorder& recorder = CurrentMacroRecorder();
        ASSERT_TRUE(recorder.LoadMacro(path));
        EXPECT_EQ(c.stepping, recorder.Stepping()) << c.rootAttributes;
        Commands expected;
        for (int pass = 0; pass < c.passes; ++pass) {
            // PlayAll adds this line whenever FinishMacro returns false, which happens once
            // between two passes.
            if (pass > 0)
                expected.push_back("-- next pass");
            expected.push_back("CMD_MARK window=3");
            expected.push_back("CMD_PEAK");
        }
        EXPECT_EQ(expected, PlayAll()) << c.rootAttributes;
    }
    WriteFile("many.xml", "<M repeatcount=\"2000000000\"><CMD_MARK/></M>");
    ASSERT_TRUE(CurrentMacroRecorder().LoadMacro(PathOf("many.xml")));
    // A count that fits an int but is too large is cut to the maximum, unlike 99999999999 above,
    // which does not fit and counts as no repeat.
    EXPECT_EQ(MaxMacroRepeatCount, CurrentMacroRecorder().RepeatCount());
}

// A long macro's tree gives its memory back while its last pass plays; earlier passes need
// every command again.
TEST_F(MacroPlaybackTest, PlayedCommandsGoOnlyOnTheLastPass)
{
    const wxString path = WriteFile(
        "drop.xml", "<M repeatcount=\"1\"><CMD_MARK/><Other/><CMD_PEAK/><CMD_MIN/></M>");
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    ASSERT_TRUE(recorder.LoadMacro(path));
    // Counts every child of the root, including the element that is no command, so the tree starts
    // with 4.
    const auto children = [&recorder] {
        int n = 0;
        for (const QMXmlNode* c = recorder.Macro().GetRoot()->GetChildren(); c; c = c->GetNext())
            ++n;
        return n;
    };
    while (recorder.NextCommand()) EXPECT_EQ(4, children());
    // The first of the two passes has run out. False means that the recorder is back at the first
    // command and the last pass begins.
    ASSERT_FALSE(recorder.FinishMacro(wxString()));
    ASSERT_STREQ(L"CMD_MARK", recorder.GetCurrentCommand()->GetName());
    // The element between two commands goes with the command before it.
    const int left[] = {2, 1, 0};
    // Leaving CMD_MARK removes it together with Other, so 4 children become 2, then 1, then 0. On
    // the last pass a pointer to a command must therefore not be used after NextCommand.
    for (int expected : left) {
        recorder.NextCommand();
        EXPECT_EQ(expected, children());
        if (recorder.GetCurrentCommand())
            EXPECT_EQ(recorder.GetCurrentCommand(), recorder.Macro().GetRoot()->GetChildren());
    }
    EXPECT_TRUE(recorder.FinishMacro(wxString()));
    EXPECT_FALSE(recorder.Playing());
}

TEST_F(MacroPlaybackTest, OnlyMacroCommandsArePlayed)
{
    // Only direct children of the root with a listed name are played: the CMD_PEAK inside Graph1
    // is not reached, cmd_mark fails on its case, and comments, stray text, ICM_PLAYMACRO and
    // wxID_OPEN are passed over without refusing the file.
    const wxString path = WriteFile(
        "mixed.xml",
        "<Quarvelmatix_Macro><!-- note -->stray<UNKNOWN window=\"1\"/><ICM_PLAYMACRO/>"
        "<CMD_MARK/><cmd_mark/><Graph1><CMD_PEAK/></Graph1><wxID_COPY/>"
        "<wxID_OPEN/></Quarvelmatix_Macro>");
    ASSERT_TRUE(CurrentMacroRecorder().LoadMacro(path));
    EXPECT_EQ((Commands{"CMD_MARK", "wxID_COPY"}), PlayAll());

    // Nothing playable, a malformed file, a missing file or a folder: nothing to play.
    LogCapture log;
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    EXPECT_FALSE(recorder.LoadMacro(WriteFile("none.xml", "<M><X/><!-- c --></M>")));
    EXPECT_FALSE(recorder.LoadMacro(WriteFile("bad.xml", "<M><CMD_MARK></M>")));
    EXPECT_FALSE(recorder.LoadMacro(PathOf("missing.xml")));
    // An empty name gives the path of the temporary folder itself.
    EXPECT_FALSE(recorder.LoadMacro(PathOf("")));
    EXPECT_FALSE(recorder.Playing());
    EXPECT_EQ(nullptr, recorder.GetCurrentCommand());
    // The four refused loads log one message between them, so a caller cannot count on the log to
    // learn of a failure and has to look at the result.
    EXPECT_EQ(1u, log.messages.size());
}

TEST_F(MacroPlaybackTest, EveryListedCommandPlays)
{
    // Builds one macro out of all four lists, in their order. The elements have no attributes, so
    // a bare name is enough for a command to be played. PlayAll stops after 1000 lines by default,
    // so the lists together must not exceed that number.
    std::string file = "<Quarvelmatix_Macro>";
    Commands expected;
    for (const MacroCommandList* list : {&ViewMacroCommands(), &DiagramMacroCommands(),
                                         &EditMacroCommands(), &GeneralMacroCommands()})
        for (const MacroCommandEntry& entry : *list) {
            const std::string name = wxString(entry.Name.c_str()).utf8_string();
            file += "<" + name + "/>";
            expected.push_back(name);
        }
    ASSERT_TRUE(CurrentMacroRecorder().LoadMacro(WriteFile("all.xml", file + "</Quarvelmatix_Macro>")));
    EXPECT_EQ(expected, PlayAll());
}

TEST_F(MacroPlaybackTest, SubMacroPlaysInPlaceOneLevelDeep)
{
    WriteFile("inner.xml", "<M><CMD_MIN/></M>");
    const wxString sub = WriteFile(
        "sub.xml", "<M repeatcount=\"5\"><CMD_LEFT/><ICM_SUBMACRO>" +
                       PathOf("inner.xml").utf8_string() + "</ICM_SUBMACRO><CMD_RIGHT/></M>");
    const wxString outer = WriteFile(
        "outer.xml", "<M><CMD_MARK/><ICM_SUBMACRO>" + sub.utf8_string() +
                         "</ICM_SUBMACRO><ICM_SUBMACRO>" + PathOf("missing.xml").utf8_string() +
                         "</ICM_SUBMACRO><CMD_PEAK/></M>");
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    ASSERT_TRUE(recorder.LoadMacro(outer));
    const Commands played = PlayAll();
    // The seven lines are CMD_MARK, the first ICM_SUBMACRO, CMD_LEFT, the refused nested one,
    // CMD_RIGHT, the one with the missing file, and CMD_PEAK. A sub-macro that obeyed its
    // repeatcount of 5 would give more.
    ASSERT_EQ(7u, played.size());
    EXPECT_EQ("CMD_MARK", played[0]);
    EXPECT_EQ("CMD_LEFT", played[2]);
    // The nested sub-macro is refused and stepped over; the sub-macro's repeat count is unused.
    EXPECT_EQ(0u, played[3].find("ICM_SUBMACRO"));
    EXPECT_EQ("CMD_RIGHT", played[4]);
    // The missing file is passed over after its failed start.
    EXPECT_EQ(0u, played[5].find("ICM_SUBMACRO"));
    EXPECT_EQ("CMD_PEAK", played[6]);
    EXPECT_EQ(nullptr, OuterMacroRecorder());
    EXPECT_FALSE(CurrentMacroRecorder().Playing());
}

TEST_F(MacroPlaybackTest, SubMacroStateSwapsAndRestores)
{
    const wxString sub = WriteFile("sub.xml", "<M stepping=\"1\"><CMD_LEFT/></M>");
    ASSERT_TRUE(CurrentMacroRecorder().LoadMacro(
        WriteFile("outer.xml", "<M><ICM_SUBMACRO>x</ICM_SUBMACRO><CMD_PEAK/></M>")));
    // The address is kept because CurrentMacroRecorder returns the sub-macro's recorder once
    // StartSubMacro has succeeded. The path given to that call decides what is played, not the "x"
    // in the element.
    MyMacroRecorder* outer = &CurrentMacroRecorder();
    ASSERT_TRUE(outer->StartSubMacro(sub));
    EXPECT_EQ(outer, OuterMacroRecorder());
    MyMacroRecorder& inner = CurrentMacroRecorder();
    EXPECT_TRUE(inner.Stepping());
    // Sub-macros go one level deep: the call fails and the inner recorder stays current.
    EXPECT_FALSE(inner.StartSubMacro(sub));
    EXPECT_EQ(&inner, &CurrentMacroRecorder());
    // The outer recorder stays on its "ICM_SUBMACRO" until the sub-macro has run out.
    EXPECT_STREQ(L"ICM_SUBMACRO", outer->GetCurrentCommand()->GetName());
    EXPECT_STREQ(L"CMD_LEFT", inner.GetCurrentCommand()->GetName());
    // Running out of commands does not yet end the sub-macro; its recorder lives on until it is
    // asked for the current command.
    EXPECT_EQ(nullptr, inner.NextCommand());
    QMXmlNode* next = inner.GetCurrentCommand();  // deletes the sub-macro's recorder
    EXPECT_EQ(outer, &CurrentMacroRecorder());
    EXPECT_EQ(nullptr, OuterMacroRecorder());
    // The call on the inner recorder returned the outer macro's command, already moved past
    // ICM_SUBMACRO. From here on the reference inner must not be used.
    ASSERT_NE(nullptr, next);
    EXPECT_STREQ(L"CMD_PEAK", next->GetName());
}

TEST_F(MacroPlaybackTest, EndingDuringPlaybackEndsEverything)
{
    const wxString path =
        WriteFile("repeat.xml", "<M repeatcount=\"3\"><CMD_MARK/><CMD_PEAK/></M>");
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    ASSERT_TRUE(recorder.LoadMacro(path));
    // One step leaves the recorder on the second command, in the middle of a pass. FinishMacro
    // then drops the rest and the three further passes and returns true; only after the last
    // command of a pass does it go on to the next one.
    recorder.NextCommand();
    EXPECT_TRUE(recorder.FinishMacro(wxString()));
    EXPECT_FALSE(recorder.Playing());
    EXPECT_EQ(nullptr, recorder.GetCurrentCommand());

    const wxString outer =
        WriteFile("outer.xml", "<M repeatcount=\"3\"><ICM_SUBMACRO>" + path.utf8_string() +
                                   "</ICM_SUBMACRO><CMD_MIN/></M>");
    ASSERT_TRUE(CurrentMacroRecorder().LoadMacro(outer));
    ASSERT_TRUE(CurrentMacroRecorder().StartSubMacro(path));
    // Ending the sub-macro this way ends the outer macro as well, although CMD_MIN and its repeats
    // are still to come. The recorder is fetched anew in each line because the sub-macro's
    // recorder does not outlive this call.
    EXPECT_TRUE(CurrentMacroRecorder().FinishMacro(wxString()));
    EXPECT_EQ(nullptr, OuterMacroRecorder());
    EXPECT_FALSE(CurrentMacroRecorder().Playing());
    EXPECT_EQ(nullptr, CurrentMacroRecorder().GetCurrentCommand());
}

TEST_F(MacroPlaybackTest, FailedSaveKeepsRecordingWithItsData)
{
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    QMXmlNode* command = recorder.AddCommand(L"CMD_ADDGRAPH", 5);
    auto chunks = std::make_unique<QMXmlCdataChunks>();
    chunks->AppendNew();
    chunks->Current() = "AAEC";
    // Passing the command as parent hangs the section into the recorded tree, which is how it
    // reaches the file.
    QMXmlNode* section = new QMXmlNode(command, QMXmlCdataNode, L"CDATA");
    section->SetChunks(std::move(chunks));

    LogCapture log;
    EXPECT_FALSE(recorder.FinishMacro(PathOf("no-such-folder/macro.xml")));
    EXPECT_TRUE(recorder.Recording());
    EXPECT_FALSE(log.messages.empty());
    // A pipe is no file to replace.
    const wxString pipe = PathOf("pipe");
    // A plain open for writing would wait for a reader that never comes, so the save has to turn
    // the pipe down before that.
    ASSERT_EQ(0, ::mkfifo(pipe.utf8_string().c_str(), 0600));
    EXPECT_FALSE(recorder.FinishMacro(pipe));
    EXPECT_TRUE(recorder.Recording());
    // The pipe must still be there, neither removed nor replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.utf8_string()));
    // Recording goes on, and the next path gets everything.
    recorder.AddCommand(L"CMD_MARK", 5);
    const wxString path = PathOf("macro.xml");
    EXPECT_TRUE(recorder.FinishMacro(path));
    EXPECT_FALSE(recorder.Recording());
    const std::string file = ReadFile(path);
    // The section comes out whole after two failed saves, so a failed save must not use up or free
    // the recorded data.
    EXPECT_NE(std::string::npos, file.find("<![CDATA[AAEC]]>")) << file;
    EXPECT_NE(std::string::npos, file.find("<CMD_MARK window=\"5\"/>")) << file;
}

// A save that fails part-way, or may not make its new file, leaves the old file byte for byte
// and no other file beside it.
TEST_F(MacroPlaybackTest, FailedSaveKeepsTheOldFile)
{
    const std::string old = "<Quarvelmatix_Macro><CMD_MARK window=\"1\"/></Quarvelmatix_Macro>";
    const wxString path = WriteFile("old.xml", old);
    const std::string folder = PathOf("").utf8_string();
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    // 500 characters make the output larger than the limit of 100 bytes set below, so the write is
    // bound to fail.
    recorder.RecordInsertText(std::wstring(500, L'x').c_str(), 1000, 0, 0);
    LogCapture log;
    // Shared by both failures: the recording is still running, the old file is unchanged, and a
    // new file left behind by the save would show up as a second name.
    const auto expectOldFileAlone = [&](const char* what) {
        EXPECT_TRUE(recorder.Recording()) << what;
        EXPECT_EQ(old, ReadFile(path)) << what;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(std::vector<std::string>{"old.xml"}, names) << what;
    };

    // A file-size limit makes the write fail as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    // Going past the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write reports an error instead.
    rlimit limit;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &limit));
    rlimit small = limit;
    // Only the soft limit is lowered, so it can be raised again without special rights.
    small.rlim_cur = 100;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    // The result is kept and checked only after the limit is back, because the limit holds for the
    // whole process and would also hit other files written meanwhile, such as a test log.
    const bool savedWhenFull = recorder.FinishMacro(path);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
    EXPECT_FALSE(savedWhenFull);
    expectOldFileAlone("write fails");

    // A folder that takes no new file; the superuser writes into any folder, so save as an
    // ordinary user.
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0555));
    const uid_t user = ::geteuid();
    // Only the effective user is changed; the real user stays the superuser, which is what allows
    // the switch back right after the save.
    if (user == 0)
        ASSERT_EQ(0, ::seteuid(65534));
    const bool savedReadOnly = recorder.FinishMacro(path);
    if (user == 0)
        ASSERT_EQ(0, ::seteuid(0));
    // The folder has to be writable again for the last save and for TearDown, which removes its
    // content.
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0755));
    EXPECT_FALSE(savedReadOnly);
    expectOldFileAlone("read-only folder");

    // The same recording, kept through both failures, now replaces the old file.
    EXPECT_TRUE(recorder.FinishMacro(path));
    EXPECT_NE(std::string::npos, ReadFile(path).find(std::string(500, 'x')));
}

TEST_F(MacroPlaybackTest, EndingWithoutPathDiscardsTheRecording)
{
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    recorder.AddCommand(L"CMD_MARK", 5);
    // An empty path ends the recording without a file and succeeds, whereas a path that cannot be
    // written keeps the recording running.
    EXPECT_TRUE(recorder.FinishMacro(wxString()));
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(nullptr, recorder.Macro().GetRoot());
}

TEST_F(MacroPlaybackTest, FileNamesAreUtf8)
{
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    recorder.AddCommand(L"CMD_MARK", 5);
    // The literal is split after \xA4 because a hex escape takes in every hex digit that follows,
    // and the "c" of "cro" is one.
    const wxString path = PathOf("m\xC3\xA4" "cro \xE2\x82\xAC.xml");
    ASSERT_TRUE(recorder.FinishMacro(path));
    EXPECT_FALSE(ReadFile(path).empty());
    EXPECT_TRUE(recorder.LoadMacro(path));
}

} // namespace

// A macro file's name reaches the system as its bytes, UTF-8 or not.
TEST_F(MacroPlaybackTest, MacroFileNamesAreBytes)
{
    for (const std::string& name : {std::string("bytes \xFF\xFE.xml"), std::string("with 'single' \"double\".xml")}) {
        // The name is appended to the folder as raw bytes: \xFF\xFE is not valid UTF-8, so PathOf
        // could not convert it. PathOf("") ends in a separator, so the two parts join into one
        // path.
        const std::string bytes = (PathOf("").utf8_string()) + name;
        std::ofstream(bytes, std::ios::binary) << "<Quarvelmatix_Macro><CMD_MARK/></Quarvelmatix_Macro>";
        const wxString path(FileSystemName::ToWide(bytes));
        MyMacroRecorder& recorder = CurrentMacroRecorder();
        ASSERT_TRUE(recorder.LoadMacro(path)) << name;
        EXPECT_TRUE(recorder.Playing());
        const std::string saved = bytes + ".saved";
        // Recording starts while the loaded macro is still playing and takes its place; otherwise
        // the FinishMacro below would end the playback and write no file.
        recorder.StartRecording();
        recorder.AddCommand(L"CMD_SETEDITSELECTION", 1000);
        EXPECT_TRUE(recorder.FinishMacro(wxString(FileSystemName::ToWide(saved))));
        // The file is opened by its bytes and not through the recorder's conversion, so it is
        // found only if the save used exactly that name.
        std::ifstream in(saved, std::ios::binary);
        EXPECT_TRUE(in.good()) << name;
    }
}
