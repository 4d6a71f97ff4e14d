// Command routing through the view: each source reaches it once, the update-UI and pass-on
// rules, macro recording around handlers, Alt keys.

#include "FramesFixture.h"

#include "controls/MacroCommandLists.h"
#include "controls/MyMacroRecorder.h"

#include <wx/menu.h>
#include <set>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

namespace {

// Counts how often the routing offers an event of this type and id to the document, which it
// does once per routing.
class DocumentCounter {
public:
    DocumentCounter(wxDocument& document, wxEventType type, int id)
        : document_(document), type_(type), id_(id) {
        // Bound to the document itself, so the document must outlive the counter; the destructor
        // unbinds with the same arguments, as the toolkit finds the handler by them.
        document_.Bind(type_, &DocumentCounter::Count, this, id_);
    }
    ~DocumentCounter() { document_.Unbind(type_, &DocumentCounter::Count, this, id_); }
    int count = 0;

private:
    void Count(wxEvent& event) {
        ++count;
        // Lets the event travel on as if nobody had looked at it; without this the routing would
        // end at the counter.
        event.Skip();
    }
    wxDocument& document_;
    wxEventType type_;
    int id_;
};

// The names of the macro's top-level elements in recording order; empty when nothing has been
// recorded and there is no root.
std::vector<std::wstring> RecordedNames() {
    std::vector<std::wstring> names;
    QMXmlNode* root = CurrentMacroRecorder().Macro().GetRoot();
    for (QMXmlNode* child = root ? root->GetChildren() : nullptr; child; child = child->GetNext())
        names.emplace_back(child->GetName());
    return names;
}

class Routing : public AppFrames {
protected:
    void TearDown() override {
        // The recorder is shared by all tests, so a recording started in one must not run on into
        // the next.
        CurrentMacroRecorder().FinishMacro(wxEmptyString);
        AppFrames::TearDown();
    }
};

TEST_F(Routing, ToolBarMenuAndAcceleratorEachReachTheViewOnce) {
    FocusOn(Editor());
    DocumentCounter copies(Document(), wxEVT_MENU, wxID_COPY);

    // Sends the tool's command directly, without the mouse.
    App().MainToolBar->OnLeftClick(wxID_COPY, false);
    EXPECT_EQ(1, copies.count) << "tool bar";

    wxMenuBar* bar = ChildFrame().GetMenuBar();
    ASSERT_NE(nullptr, bar);
    wxMenu* edit = bar->GetMenu(bar->FindMenu(_("&Edit")));
    ASSERT_NE(nullptr, edit);
    edit->SendEvent(wxID_COPY);
    EXPECT_EQ(2, copies.count) << "menu";

    // The accelerator works with the focus in the function editor and in another page window.
    FocusOn(Editor());
    ui.Key('C', wxMOD_CONTROL);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return copies.count >= 3; }));
    // The wait ends at the first delivery; settling afterwards gives a second, unwanted one time
    // to arrive, so that the exact count can catch it.
    qmtest::Settle();
    EXPECT_EQ(3, copies.count) << "accelerator, focus in the editor";
    auto* picture = new StandInWindow(&Editor(), 4001);
    FocusOn(*picture);
    ui.Key('C', wxMOD_CONTROL);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return copies.count >= 4; }));
    qmtest::Settle();
    EXPECT_EQ(4, copies.count) << "accelerator, focus in a page window";

    wxCommandEvent posted(wxEVT_MENU, wxID_COPY);
    View()->ProcessEvent(posted);
    EXPECT_EQ(5, copies.count) << "sent to the view";
    picture->Destroy();
}

TEST_F(Routing, TheMainFramesOwnCommandsStillReachIt) {
    // An unhandled command climbs on to the main frame: the options question shows once.
    ScriptedDialogs dialogs;
    // Answering No keeps the document open and ends the command there, so one question and one
    // open document are the whole outcome.
    dialogs.Answer(wxID_NO);
    wxMenuBar* bar = ChildFrame().GetMenuBar();
    bar->GetMenu(bar->FindMenu(_("E&xtras")))->SendEvent(XRCID("CMD_OPTIONEN"));
    EXPECT_EQ(1u, dialogs.Messages().size());
    EXPECT_EQ(1, OpenDocuments());
}

TEST_F(Routing, UpdateUiOfADiagramCommandIsAnsweredByTheActiveDiagram) {
    auto* diagram = new StandInWindow(&Editor(), 2001);
    int updates = 0;
    int commands = 0;
    const int options = XRCID("ICM_GRAPHOPTIONS");
    diagram->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& event) { ++updates; event.Check(true); }, options);
    diagram->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++commands; }, options);
    View()->SetActiveDiagram(diagram);
    FocusOn(Editor());

    wxUpdateUIEvent update(options);
    // Taken right before the event is sent, so that only the answer to this one is counted.
    const int before = updates;  // idle time asks too, for the menus and tool bars
    EXPECT_TRUE(View()->ProcessEvent(update));
    EXPECT_EQ(before + 1, updates);
    EXPECT_TRUE(update.GetChecked());

    // The command itself goes to the focused function editor, which does not know it.
    wxCommandEvent command(wxEVT_MENU, options);
    // Update-UI events go to the active diagram, but commands follow the focus. Here the diagram
    // is active without being focused, so its command handler must stay silent.
    EXPECT_FALSE(View()->ProcessEvent(command));
    EXPECT_EQ(0, commands);
    // The view is made to forget the window before the window is destroyed.
    View()->SetActiveDiagram(nullptr);
    diagram->Destroy();
}

TEST_F(Routing, AFocusedChildOfTheEditorGetsWhatTheViewLeaves) {
    auto* picture = new StandInWindow(&Editor(), 4001);
    int commands = 0;
    const int graph = XRCID("ICM_GRAPHOPTIONS");
    picture->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++commands; }, graph);
    FocusOn(*picture);
    wxCommandEvent command(wxEVT_MENU, graph);
    EXPECT_TRUE(View()->ProcessEvent(command));
    EXPECT_EQ(1, commands);
    // A macro would name the focused child, by its window id, as the target of the command.
    EXPECT_EQ(4001, View()->RecordingWindowId());
    picture->Destroy();
}

TEST_F(Routing, AHandlerSendingInnerCommandsRecordsOnlyTheOuterOne) {
    auto* diagram = new StandInWindow(&Editor(), 2001);
    TQMView* view = View();
    // The focused window's copy sends a notification and a recordable command of its own.
    diagram->Bind(wxEVT_MENU, [&](wxCommandEvent&) {
        // Three inner events are sent while the outer copy is still being handled: a notification
        // to the parent, an undo, which is recordable by itself, and an internal command. None of
        // them may add an element to the macro.
        Icm::SendToParent(*diagram, Icm::SetDiagramModified());
        wxCommandEvent inner(wxEVT_MENU, wxID_UNDO);
        view->ProcessEvent(inner);
        wxCommandEvent modified = Icm::Make(Icm::SetModified(), diagram);
        view->ProcessEvent(modified);
    }, wxID_COPY);
    FocusOn(*diagram);
    // Started only after the focus has moved, so that nothing from the preparation gets into the
    // macro.
    CurrentMacroRecorder().StartRecording();

    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    EXPECT_TRUE(view->ProcessEvent(copy));
    ASSERT_EQ(std::vector<std::wstring>{L"wxID_COPY"}, RecordedNames());
    QMXmlNode* element = CurrentMacroRecorder().Macro().GetRoot()->GetChildren();
    QMXmlProperty* window = MyMacroRecorder::FindAttribute(element->GetProperties(), L"window");
    ASSERT_NE(nullptr, window);
    EXPECT_STREQ(L"2001", window->GetValue());
    EXPECT_FALSE(CurrentMacroRecorder().Suppress) << "the suppression is put back";

    // An internal command is never recorded, handled or not.
    wxCommandEvent focus = Icm::Make(Icm::EditSetFocus(), &Editor());
    EXPECT_TRUE(view->ProcessEvent(focus));
    // Still the one element from the copy above.
    EXPECT_EQ(1u, RecordedNames().size());
    diagram->Destroy();
}

TEST_F(Routing, AnAltKeyIsNeverReportedHandled) {
    int keys = 0;
    // Kept in a named variable because Unbind() must be given the same function object that was
    // bound.
    auto count = [&](wxKeyEvent&) { ++keys; };
    Document().Bind(wxEVT_KEY_DOWN, count);
    wxKeyEvent alt(wxEVT_KEY_DOWN);
    alt.m_keyCode = 'X';
    alt.SetAltDown(true);
    // The handler does not skip the event, so it would normally count as handled, as the plain key
    // below does. With Alt held the view still answers false, which leaves the key to the
    // toolkit's further processing.
    EXPECT_FALSE(View()->ProcessEvent(alt));
    EXPECT_EQ(1, keys) << "the handler ran once";

    wxKeyEvent plain(wxEVT_KEY_DOWN);
    plain.m_keyCode = 'X';
    EXPECT_TRUE(View()->ProcessEvent(plain));
    EXPECT_EQ(2, keys);
    Document().Unbind(wxEVT_KEY_DOWN, count);
}

TEST_F(Routing, AClosedViewPassesNothingOn) {
    TQMView* view = View();
    TQMEdit* editor = view->functionEditor;
    // Puts the view into its closed state by hand, while the editor still exists and has a handler
    // that would take the command.
    view->document = nullptr;
    int commands = 0;
    editor->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++commands; }, wxID_SELECTALL);
    wxCommandEvent command(wxEVT_MENU, wxID_SELECTALL);
    EXPECT_FALSE(view->ProcessEvent(command));
    EXPECT_EQ(0, commands);
    // Restored from the pointer the base class still holds, so that the fixture can close the
    // document in the usual way.
    view->document = dynamic_cast<TQMDocument*>(view->GetDocument());
}

TEST(ViewTable, HasItsSixtyFourEntriesAndFourteenRecordedNames) {
    EXPECT_EQ(64, TQMView::EventTableSize());
    const char* const recorded[] = {"CMD_DELWINDOW", "CMD_EDITFONT", "wxID_PASTE", "wxID_COPY",
                                    "wxID_CUT", "CMD_COPYBRACKETS", "CMD_PAGEBREAK",
                                    "CMD_UPDATEALLGRAPHS", "CMD_NEWDIAGRAM", "CMD_NEWEQUATIONS",
                                    "CMD_NEWGRAPH", "CMD_UPDATEGRAPH", "wxID_UNDO", "wxID_REDO"};
    // A set folds repeated names together. Fourteen different names, with each of the fourteen
    // listed ones among them, leave no room for another.
    std::set<std::wstring> names;
    for (const MacroCommandEntry& entry : ViewMacroCommands()) names.insert(entry.Name.c_str());
    EXPECT_EQ(14u, names.size());
    for (const char* name : recorded) {
        EXPECT_EQ(1u, names.count(wxString(name).ToStdWstring())) << name;
        // Names starting with wxID_ get 0 here and skip the lookup by id; the others must be found
        // by their resource id as well as by name.
        const int id = wxString(name).StartsWith("wxID_") ? 0 : XRCID(name);
        if (id != 0) EXPECT_NE(nullptr, FindMacroCommand(id)) << name;
    }
}

}  // namespace
