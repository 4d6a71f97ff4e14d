// The view's macro commands as the user meets them: recording, ending, playing a file back
// step by step through the view's routing, with the window lookup, step mode, sub-macros and
// the repeat count, and damaged files.

#include "FramesFixture.h"

#include "controls/MyMacroRecorder.h"
#include "document/QMXmlDocument.h"
#include "diagram/gui/TQMGraphControl.h"
#include "editor/gui/TQMEquationsControl.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <fstream>
#include <functional>
#include <set>

namespace {

// Every menu command the routing offers the document (it does so once per routed event).
struct Played {
    int id;
    wxObject* object;
    int checked;
};

class MacroDialogs : public ScriptedDialogs {
public:
    // The next file dialog is cancelled.
    void CancelNextFile() { cancelFile_ = true; }
    // The next open dialog chooses the file.
    void OpenFile(const wxString& path) { open_ = path; }
    // Every message box is answered with OK (and kept).
    void AnswerAnyMessage() { anyMessage_ = true; }
    // The next dialog of the program's own runs the script once it is shown.
    void Script(std::function<void(wxDialog&)> script) { scripter_.script = std::move(script); }

protected:
    int Enter(wxDialog* dialog) override {
        if (anyMessage_ && dynamic_cast<wxMessageDialog*>(dialog)) {
            answered_.push_back(static_cast<wxMessageDialog*>(dialog)->GetMessage());
            return wxID_OK;
        }
        if (cancelFile_ && dynamic_cast<wxFileDialog*>(dialog)) {
            cancelFile_ = false;
            return wxID_CANCEL;
        }
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files && files->HasFlag(wxFD_OPEN) && opener_.IsFor(dialog)) return wxID_NONE;
        if (files && files->HasFlag(wxFD_OPEN) && !open_.empty()) {
            opener_.TypeInto(dialog, open_);
            open_.clear();
            return wxID_NONE;
        }
        if (scripter_.script && !dynamic_cast<wxMessageDialog*>(dialog) && !files) {
            scripter_.Run(dialog);
            return wxID_NONE;
        }
        return ScriptedDialogs::Enter(dialog);
    }

    void Exit(wxDialog* dialog) override {
        opener_.Done(dialog);
        ScriptedDialogs::Exit(dialog);
    }

private:
    // The open dialog's location field (Ctrl+L) takes the path; Return until the dialog goes.
    class Opener : public wxTimer {
    public:
        void TypeInto(wxDialog* dialog, const wxString& path) {
            dialog_ = dialog;
            path_ = path;
            typed_ = false;
            Start(300, wxTIMER_ONE_SHOT);
        }
        bool IsFor(wxDialog* dialog) const { return dialog_ == dialog; }
        void Done(wxDialog* dialog) {
            if (dialog != dialog_) return;
            Stop();
            dialog_ = nullptr;
        }
        void Notify() override {
            if (!dialog_) return;
            if (!dialog_->IsShown()) {
                Start(200, wxTIMER_ONE_SHOT);
                return;
            }
            wxUIActionSimulator sim;
            const wxRect rect = dialog_->GetScreenRect();
            sim.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
            wxYield();
            if (!typed_) {
                sim.Char('L', wxMOD_CONTROL);
                wxYield();
                sim.Char('A', wxMOD_CONTROL);
                sim.Text(path_.utf8_str());
                typed_ = true;
            }
            sim.Char(WXK_RETURN);
            // A second Return is pressed only for a dialog still open well after the first:
            // one sent while the dialog is closing lands in the editor that gets the focus back.
            if (dialog_) Start(1500, wxTIMER_ONE_SHOT);
        }

    private:
        wxDialog* dialog_ = nullptr;
        wxString path_;
        bool typed_ = false;
    };

    class Scripter : public wxTimer {
    public:
        std::function<void(wxDialog&)> script;
        void Run(wxDialog* dialog) {
            dialog_ = dialog;
            Start(200, wxTIMER_ONE_SHOT);
        }
        void Notify() override {
            if (!dialog_ || !dialog_->IsShown()) {
                Start(100, wxTIMER_ONE_SHOT);
                return;
            }
            wxDialog* dialog = dialog_;
            dialog_ = nullptr;
            auto run = std::move(script);
            script = nullptr;
            run(*dialog);
        }

    private:
        wxDialog* dialog_ = nullptr;
    };

    Opener opener_;
    Scripter scripter_;
    bool cancelFile_ = false;
    bool anyMessage_ = false;
    std::vector<wxString> answered_;
    wxString open_;
};

class MacroCommands : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        Watch(true);
    }
    void TearDown() override {
        if (View()) Watch(false);
        while (CurrentMacroRecorder().Playing() || CurrentMacroRecorder().Recording())
            CurrentMacroRecorder().FinishMacro(wxEmptyString);
        AppFrames::TearDown();
    }

    void Watch(bool on) {
        if (on)
            Document().Bind(wxEVT_MENU, &MacroCommands::Seen, this);
        else
            Document().Unbind(wxEVT_MENU, &MacroCommands::Seen, this);
    }
    void Seen(wxCommandEvent& event) {
        if (!wxString(wxXmlResource::FindXRCIDById(event.GetId())).StartsWith("ICM_"))
            played_.push_back({event.GetId(), event.GetEventObject(), event.GetInt()});
        event.Skip();
    }
    int PlayedCount(const char* name) const {
        return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                              [&](const Played& p) { return p.id == XRCID(name); }));
    }

    wxString WriteMacro(const wxString& name, const std::string& xml) {
        const wxString path = folder_ / name;
        wxFFile file(path, "wb");
        file.Write(xml.data(), xml.size());
        return path;
    }
    // As the toolkit sends a chosen item: a check item toggled, with its new state, any other
    // item with -1.
    void Choose(const char* name) {
        wxMenuBar* bar = ChildFrame().GetMenuBar();
        ASSERT_NE(nullptr, bar);
        wxMenu* menu = nullptr;
        wxMenuItem* item = bar->FindItem(XRCID(name), &menu);
        ASSERT_NE(nullptr, item) << name;
        // An opened menu shows the states its update rules give.
        menu->UpdateUI();
        if (item->IsCheckable()) item->Check(!item->IsChecked());
        menu->SendEvent(XRCID(name), item->IsCheckable() ? item->IsChecked() : -1);
    }
    // Plays the file to its end.
    void Play(const wxString& path) {
        dialogs_.OpenFile(path);
        Choose("ICM_PLAYMACRO");
        EXPECT_TRUE(qmtest::PumpUntil([] { return !CurrentMacroRecorder().Playing(); }, 10000));
        qmtest::Settle();
    }
    bool Enabled(const char* name) {
        wxUpdateUIEvent event(XRCID(name));
        View()->ProcessEvent(event);
        return event.GetSetEnabled() && event.GetEnabled();
    }
    std::string WindowAttribute(const wxWindow& window) const {
        return " window=\"" + std::to_string(window.GetId()) + "\"";
    }

    TempFolder folder_;
    MacroDialogs dialogs_;
    std::vector<Played> played_;
};

TEST_F(MacroCommands, RecordPlayAndEndAreEnabledByTheRecordersState) {
    struct State {
        bool record, play, end;
    };
    const auto check = [&](const char* what, State expected) {
        SCOPED_TRACE(what);
        EXPECT_EQ(expected.record, Enabled("ICM_RECORDMACRO"));
        EXPECT_EQ(expected.play, Enabled("ICM_PLAYMACRO"));
        EXPECT_EQ(expected.end, Enabled("ICM_ENDMACRO"));
    };
    check("idle", {true, true, false});
    Choose("ICM_RECORDMACRO");
    ASSERT_TRUE(CurrentMacroRecorder().Recording());
    check("recording", {false, false, true});
    // Cancel in the save dialog ends the recording and writes nothing.
    dialogs_.CancelNextFile();
    Choose("ICM_ENDMACRO");
    EXPECT_FALSE(CurrentMacroRecorder().Recording());
    EXPECT_FALSE(wxFileExists(folder_ / "macro.xml"));
    check("after cancel", {true, true, false});

    // While a macro plays; End stops it between steps.
    const wxString path =
        WriteMacro("two.xml", "<Quarvelmatix_Macro><CMD_MARK/><CMD_PEAK/></Quarvelmatix_Macro>");
    dialogs_.OpenFile(path);
    Choose("ICM_PLAYMACRO");
    ASSERT_TRUE(CurrentMacroRecorder().Playing());
    check("playing", {false, false, true});
    Choose("ICM_ENDMACRO");
    check("ended", {true, true, false});
    qmtest::Settle();
    EXPECT_EQ(0, PlayedCount("CMD_MARK") + PlayedCount("CMD_PEAK")) << "ended before its first step";
    EXPECT_TRUE(dialogs_.AllUsed());
}

// The recorded window is looked up among the function editor and its descendants, gets the
// focus and becomes the event's object; "checked" becomes the event's integer.
TEST_F(MacroCommands, TheRecordedWindowIsFoundAndTheCommandGoesThroughTheRouting) {
    // The document's diagram and a new equations window, whose editor sits one level deeper.
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    TQMEquationsControl* equations =
        View()->CreateEquationsWindow(wxPoint(200, 60), wxSize(200, 120), TQMView::EquationsContent{});
    ASSERT_NE(nullptr, equations);
    TQMEdit* paneEditor = equations->Pane();
    ASSERT_NE(nullptr, paneEditor);
    ASSERT_NE(&Editor(), paneEditor->GetParent());
    qmtest::Settle();
    const int editorLines = Editor().LineCount();
    const int paneLines = paneEditor->LineCount();
    const wxString path = WriteMacro(
        "windows.xml", "<Quarvelmatix_Macro><CMD_MARK" + WindowAttribute(*diagram) +
                           " checked=\"1\"/><CMD_EDITRETURN" + WindowAttribute(*paneEditor) +
                           "/><CMD_PEAK window=\"31999\"/><CMD_EDITRETURN" + WindowAttribute(Editor()) +
                           "/></Quarvelmatix_Macro>");
    Play(path);
    ASSERT_EQ(4u, played_.size());
    struct Expected {
        const char* name;
        wxObject* object;
        int checked;
    } expected[] = {
        {"CMD_MARK", diagram, 1},
        {"CMD_EDITRETURN", paneEditor, 0},
        {"CMD_PEAK", nullptr, 0},  // no such window: the event goes out without one
        {"CMD_EDITRETURN", &Editor(), 0},
    };
    for (size_t i = 0; i < played_.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(XRCID(expected[i].name), played_[i].id);
        EXPECT_EQ(expected[i].object, played_[i].object);
        EXPECT_EQ(expected[i].checked, played_[i].checked);
    }
    EXPECT_EQ(paneLines + 1, paneEditor->LineCount()) << "the pane's editor took its Return";
    EXPECT_GT(Editor().LineCount(), editorLines) << "the function editor took its Return";
    EXPECT_TRUE(dialogs_.AllUsed());
}

// A repeat count of 2 plays three passes; a sub-macro plays at its place in each; a missing
// sub-macro is reported and passed over; unknown and damaged elements are stepped over; step
// mode asks before each command.
TEST_F(MacroCommands, SubMacrosRepeatCountsStepModeAndDamagedElements) {
    const wxString sub = WriteMacro("sub.xml", "<Quarvelmatix_Macro><CMD_PEAK/><CMD_LEFT/></Quarvelmatix_Macro>");
    const wxString outer = WriteMacro(
        "outer.xml", "<Quarvelmatix_Macro repeatcount=\"2\"><CMD_MARK/><ICM_SUBMACRO>" +
                         std::string(sub.utf8_str()) + "</ICM_SUBMACRO><CMD_NO_SUCH_COMMAND/>"
                         "<ICM_SUBMACRO>" + std::string((folder_ / "missing.xml").utf8_str()) +
                         "</ICM_SUBMACRO><ICM_SUBMACRO/><CMD_RIGHT window=\"x\" checked=\"99999999999\"/>"
                         "</Quarvelmatix_Macro>");
    for (int i = 0; i < 6; ++i) dialogs_.Answer(wxID_OK);  // two failed sub-macros a pass
    Play(outer);
    EXPECT_EQ(3, PlayedCount("CMD_MARK"));
    EXPECT_EQ(3, PlayedCount("CMD_PEAK"));
    EXPECT_EQ(3, PlayedCount("CMD_LEFT"));
    EXPECT_EQ(3, PlayedCount("CMD_RIGHT"));
    EXPECT_EQ(12u, played_.size()) << "nothing else was sent";
    ASSERT_EQ(6u, dialogs_.Messages().size());
    EXPECT_EQ(_("Error reading macro!"), dialogs_.Messages()[0]);
    EXPECT_EQ(nullptr, OuterMacroRecorder());

    played_.clear();
    const wxString stepped = WriteMacro(
        "stepped.xml", "<Quarvelmatix_Macro stepping=\"1\"><CMD_MARK/><CMD_PEAK/></Quarvelmatix_Macro>");
    dialogs_.Answer(wxID_OK);
    dialogs_.Answer(wxID_OK);
    Play(stepped);
    EXPECT_EQ(2u, played_.size());
    ASSERT_EQ(8u, dialogs_.Messages().size());
    EXPECT_EQ(_("Press OK for next step"), dialogs_.Messages()[6]);
    EXPECT_EQ(_("Press OK for next step"), dialogs_.Messages()[7]);

    // A file that is no macro is reported (the reader names the fault too) and nothing plays.
    played_.clear();
    dialogs_.Answer(wxID_OK);
    dialogs_.Answer(wxID_OK);
    Play(WriteMacro("broken.xml", "<Quarvelmatix_Macro><CMD_MARK"));
    EXPECT_TRUE(played_.empty());
    ASSERT_EQ(10u, dialogs_.Messages().size());
    EXPECT_EQ(_("Error reading macro!"), dialogs_.Messages()[8]);
    EXPECT_NE(wxNOT_FOUND, dialogs_.Messages()[9].Find("XML"));
    EXPECT_TRUE(dialogs_.AllUsed());
}

// Real use: a graph computed while recording is computed again when the macro plays on a new
// document with the same function.
TEST_F(MacroCommands, ARecordedGraphIsComputedAgainOnANewDocument) {
    FocusOn(Editor());
    wxUIActionSimulator sim;
    sim.Text("[f] = SIN(X)");
    qmtest::Settle();
    Choose("ICM_RECORDMACRO");
    FocusOn(Editor());
    ui.Key('G', wxMOD_CONTROL);
    qmtest::Settle();
    const wxString path = folder_ / "graph.xml";
    dialogs_.ChoosePath(path);
    Choose("ICM_ENDMACRO");
    qmtest::Settle();
    ASSERT_FALSE(CurrentMacroRecorder().Recording());
    wxFFile file(path, "rb");
    wxString text;
    ASSERT_TRUE(file.IsOpened() && file.ReadAll(&text));
    EXPECT_NE(wxNOT_FOUND, text.Find("<CMD_NEWGRAPH window=\"" + std::to_string(Editor().GetId()) + "\""))
        << text;

    Watch(false);
    CloseAll();
    ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
    qmtest::Settle();
    Watch(true);
    played_.clear();
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    ASSERT_EQ(nullptr, diagram->FindGraphByName(L"f"));
    FocusOn(Editor());
    sim.Text("[f] = SIN(X)");
    qmtest::Settle();
    Play(path);
    EXPECT_EQ(1, PlayedCount("CMD_NEWGRAPH"));
    GraphDataObj* graph = diagram->FindGraphByName(L"f");
    ASSERT_NE(nullptr, graph) << "the played command computed the graph";
    ASSERT_GT(graph->PointCount, 1u);
    EXPECT_NEAR(std::sin(graph->X[1]), graph->Y[1].real(), 1e-12);
    qmtest::SaveScreenshot(Main(), "replayed");
    EXPECT_TRUE(dialogs_.AllUsed());
}

// Real use: a function typed, its graph computed and the diagram's display properties changed
// while recording come back when the macro plays on a new, empty document.
TEST_F(MacroCommands, ATypedFunctionItsGraphAndTheDiagramsSettingsComeBackOnANewDocument) {
    Choose("ICM_RECORDMACRO");
    FocusOn(Editor());
    wxUIActionSimulator sim;
    sim.Text("[g] = X^2");
    qmtest::Settle();
    ui.Key('G', wxMOD_CONTROL);
    qmtest::Settle();
    // The diagram's display properties: the y axis gets a unit.
    TQMGraphControl* recorded = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, recorded);
    FocusOn(*recorded);
    dialogs_.Script([this](wxDialog& properties) {
        auto* unit = XRCCTRL(properties, "ID_Y3", wxTextCtrl);
        ASSERT_NE(nullptr, unit);
        unit->ChangeValue("Volt");
        wxWindow* ok = properties.FindWindow(wxID_OK);
        ASSERT_NE(nullptr, ok);
        ui.Click(*ok, wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
    });
    Choose("ICM_DIAGRAMOPTIONS");
    qmtest::Settle();
    ASSERT_EQ(std::wstring(L"Volt"), recorded->DiagData.Plot[0].YAxis.Skal[0].Unit.c_str());
    const wxString typed(Editor().GetPlainText());
    const wxString path = folder_ / "typed.xml";
    dialogs_.ChoosePath(path);
    Choose("ICM_ENDMACRO");
    qmtest::Settle();
    ASSERT_FALSE(CurrentMacroRecorder().Recording());

    Watch(false);
    CloseAll();
    ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
    qmtest::Settle();
    ASSERT_EQ(wxString(), wxString(Editor().GetPlainText()));
    Play(path);
    wxFFile file(path, "rb");
    wxString macro;
    ASSERT_TRUE(file.IsOpened() && file.ReadAll(&macro));
    EXPECT_EQ(typed, wxString(Editor().GetPlainText())) << macro;
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    GraphDataObj* graph = diagram->FindGraphByName(L"g");
    ASSERT_NE(nullptr, graph) << "the played command computed the graph";
    ASSERT_GT(graph->PointCount, 1u);
    EXPECT_NEAR(graph->X[1] * graph->X[1], graph->Y[1].real(), 1e-12);
    EXPECT_EQ(std::wstring(L"Volt"), diagram->DiagData.Plot[0].YAxis.Skal[0].Unit.c_str()) << macro;
    qmtest::SaveScreenshot(Main(), "typed-and-replayed");
    EXPECT_TRUE(dialogs_.AllUsed());
}

// Real use: a new equations window, text typed into its pane and a check item of the editor's
// menu, recorded and played on a new document, give the same window and text. The recording
// names no window that does not exist, and records a check state for the check item only.
TEST_F(MacroCommands, ANewEquationsWindowAndItsTextComeBackOnANewDocument) {
    const auto equationsWindows = [] {
        std::vector<TQMEquationsControl*> found;
        for (wxWindow* child : Editor().GetChildren())
            if (auto* window = dynamic_cast<TQMEquationsControl*>(child)) found.push_back(window);
        return found;
    };
    const auto paneText = [](TQMEquationsControl& window) {
        FastString<wchar_t> text;
        window.GetText(text);
        return std::wstring(text.c_str());
    };
    Choose("ICM_RECORDMACRO");
    FocusOn(Editor());
    Choose("CMD_NEWEQUATIONS");
    qmtest::Settle();
    ASSERT_EQ(1u, equationsWindows().size());
    TQMEquationsControl& recorded = *equationsWindows()[0];
    TQMChildEdit& pane = *recorded.Pane();
    ui.Click(pane, wxPoint(20, 10));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == &pane; }));
    wxUIActionSimulator sim;
    sim.Text("x+y=3");
    ui.Key(WXK_RETURN);
    sim.Text("x-y=1");
    qmtest::Settle();
    const bool fractions = (pane.GetOptions() & FractionView) != 0;
    Choose("CMD_FRACTIONVIEW");
    qmtest::Settle();
    ASSERT_NE(fractions, (pane.GetOptions() & FractionView) != 0);
    const std::wstring typed = paneText(recorded);
    ASSERT_EQ(L"x+y=3\r\nx-y=1", typed);
    const wxString path = folder_ / "equations.xml";
    dialogs_.ChoosePath(path);
    Choose("ICM_ENDMACRO");
    qmtest::Settle();
    ASSERT_FALSE(CurrentMacroRecorder().Recording());

    QMXmlDocument macro;
    std::ifstream file(path.fn_str().data(), std::ios::binary);
    ASSERT_TRUE(macro.Load(file));
    ASSERT_NE(nullptr, macro.GetRoot());
    std::set<int> windows{Editor().GetId(), recorded.GetId(), pane.GetId()};
    int commands = 0;
    for (QMXmlNode* command = macro.GetRoot()->GetChildren(); command; command = command->GetNext()) {
        if (command->GetType() != QMXmlElementNode) continue;
        ++commands;
        const std::wstring name(command->GetName().c_str());
        SCOPED_TRACE(wxString(name));
        int window = 0;
        if (MyMacroRecorder::GetIntAttribute(command->GetProperties(), L"window", window))
            EXPECT_EQ(1u, windows.count(window)) << "the command names an existing window";
        int checked = 0;
        EXPECT_EQ(name == L"CMD_FRACTIONVIEW" && !fractions,
                  MyMacroRecorder::GetIntAttribute(command->GetProperties(), L"checked", checked));
    }
    EXPECT_GT(commands, 3);

    Watch(false);
    CloseAll();
    ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
    qmtest::Settle();
    Watch(true);
    FocusOn(Editor());
    Play(path);
    const std::vector<TQMEquationsControl*> played = equationsWindows();
    ASSERT_EQ(1u, played.size());
    EXPECT_EQ(typed, paneText(*played[0]));
    EXPECT_NE(fractions, (played[0]->Pane()->GetOptions() & FractionView) != 0);
    EXPECT_EQ(wxRect(100, 100, 100, 100), played[0]->GetRect());
    qmtest::SaveScreenshot(ChildFrame(), "equations-replayed");
    EXPECT_TRUE(dialogs_.AllUsed());
}

// Recorded commands with data that is missing, out of range or of unknown kinds play what
// they can: the document keeps its windows and the playback ends.
TEST_F(MacroCommands, DamagedCommandsPlayWhatTheyCanWithoutHarm) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    const std::string editor = WindowAttribute(Editor());
    const std::string plot = WindowAttribute(*diagram);
    const std::string huge = "2147483647", low = "-2147483648";
    const std::string commands[] = {
        "<!-- a comment -->text between commands",
        "<CMD_EDITINSERT" + editor + "/>",
        "<CMD_EDITINSERT" + editor + " startx=\"" + huge + "\" starty=\"" + low + "\"><b>x</b></CMD_EDITINSERT>",
        "<CMD_SETEDITSELECTION" + editor + " startx=\"" + huge + "\" starty=\"" + huge + "\" endx=\"-5\" endy=\"" + low + "\"/>",
        "<CMD_FONTHEIGHT" + editor + " points=\"" + huge + "\"/>",
        "<CMD_FONTHEIGHT" + editor + " points=\"-3\"/>",
        "<CMD_RESIZEWINDOW" + plot + " startx=\"" + low + "\" starty=\"" + huge + "\" endx=\"" + huge + "\" endy=\"" + low + "\"/>",
        "<CMD_RESIZEWINDOW window=\"" + huge + "\"/>",
        "<CMD_EDITFONT" + editor + "/>",
        "<CMD_EDITFONT" + editor + "><Font size=\"" + huge + "\" style=\"-1\" unknown=\"1\"/></CMD_EDITFONT>",
        "<CMD_SELECTDIAGRAM" + plot + " index=\"7\"/>",
        "<CMD_SELECTGRAPH" + plot + " index=\"" + huge + "\"/>",
        "<CMD_SELECTLABEL" + plot + " index=\"" + low + "\"/>",
        "<CMD_MODIFYDIAGRAM" + plot + "><Unknown a=\"1\"/>words</CMD_MODIFYDIAGRAM>",
        "<CMD_MODIFYLABEL" + plot + "><Label/></CMD_MODIFYLABEL>",
        "<CMD_ADDGRAPH" + plot + " allgraphs=\"x\"><Graph/></CMD_ADDGRAPH>",
        "<CMD_DELWINDOW" + editor + "/>",
        "<CMD_DELWINDOW window=\"0\" extra=\"1\"/>",
        "<CMD_UNKNOWN" + editor + " checked=\"1\"/>",
        "<CMD_EDITRETURN" + editor + "><CMD_EDITRETURN/></CMD_EDITRETURN>",
    };
    std::string xml = "<Quarvelmatix_Macro version=\"9\" other=\"1\">";
    for (const std::string& command : commands) xml += command;
    xml += "</Quarvelmatix_Macro>";
    dialogs_.AnswerAnyMessage();
    Play(WriteMacro("damaged.xml", xml));
    EXPECT_FALSE(CurrentMacroRecorder().Playing());
    ASSERT_NE(nullptr, View());
    EXPECT_TRUE(Editor().IsShown());
    EXPECT_GE(Editor().LineCount(), 2) << "the last Return was played";
    qmtest::SaveScreenshot(ChildFrame(), "damaged-played");
}

}  // namespace
