// Removing a window from the page as a user does it: the keys typed next go into the text, and
// the question before a diagram goes says which diagram it is.

#include "FramesFixture.h"

#include "controls/TQMBitmapControl.h"
#include "diagram/gui/TQMGraphControl.h"
#include "editor/gui/TQMEquationsControl.h"
#include "expr/GraphDataObj.h"

#include <wx/bitmap.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

#include <functional>

namespace {

class WindowRemoval : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        options_ = App().Options;
        App().Options |= OptWarnDelete;
        // Room for two diagrams one below the other.
        frameSize_ = Main().GetSize();
        Main().SetSize(wxSize(1000, 900));
        qmtest::Settle();
    }
    void TearDown() override {
        App().Options = options_;
        AppFrames::TearDown();
        Main().SetSize(frameSize_);
    }

    TQMEquationsControl& AddEquations(const wxPoint& at) {
        TQMEquationsControl* window = View()->CreateEquationsWindow(at, wxSize(220, 90), TQMView::EquationsContent());
        qmtest::Settle();
        return *window;
    }

    std::uint32_t options_ = 0;
    wxSize frameSize_;
};

}  // namespace

// Whichever way the window goes, the function editor has the keyboard afterwards: what the user
// types lands in the text, and the editor's commands are offered again.
TEST_F(WindowRemoval, KeysTypedAfterAWindowWentReachTheText) {
    struct Route {
        const char* name;
        std::function<wxWindow&()> make;
        std::function<void(wxWindow&)> remove;
        int answers;
    };
    const Route routes[] = {
        {"Ctrl+Del in a diagram", [&]() -> wxWindow& { return *View()->ActiveGraphControl(); },
         [&](wxWindow& diagram) {
             FocusOn(diagram);
             ui.Key(WXK_DELETE, wxMOD_CONTROL);
         },
         1},
        {"Delete Window of an equations window", [&]() -> wxWindow& { return AddEquations(wxPoint(40, 300)); },
         [&](wxWindow& equations) {
             TQMEdit& pane = *static_cast<TQMEquationsControl&>(equations).Pane();
             FocusOn(pane);
             // The pane's context menu item, as choosing it sends it.
             wxCommandEvent choose(wxEVT_MENU, XRCID("ICM_DELEDIT"));
             pane.GetEventHandler()->ProcessEvent(choose);
         },
         1},
        {"Cut of a picture",
         [&]() -> wxWindow& {
             auto* picture = new TQMBitmapControl(&Editor(), 0, wxBitmap(40, 30), wxPoint(60, 320), wxSize(40, 30));
             View()->AddPictureWindow(*picture);
             return *picture;
         },
         [&](wxWindow& picture) {
             FocusOn(picture);
             ui.Key('X', wxMOD_CONTROL);
         },
         0},
    };
    wxMenuBar* bar = ChildFrame().GetMenuBar();
    ASSERT_NE(nullptr, bar);
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        FocusOn(Editor());
        wxUIActionSimulator().Text("[f] = 1");
        ui.Key(WXK_RETURN);
        qmtest::Settle();
        wxWeakRef<wxWindow> window(&route.make());
        ScriptedDialogs dialogs;
        for (int n = 0; n < route.answers; ++n) dialogs.Answer(wxID_YES);
        route.remove(*window);
        qmtest::Settle();
        ASSERT_FALSE(window) << "the window stayed";
        EXPECT_TRUE(dialogs.AllUsed());

        const std::wstring before = Editor().GetPlainText();
        wxUIActionSimulator().Text("abc");
        qmtest::Settle();
        EXPECT_EQ(&Editor(), wxWindow::FindFocus());
        EXPECT_EQ(before + L"abc", std::wstring(Editor().GetPlainText()));
        for (const char* command : {"CMD_NEWDIAGRAM", "CMD_NEWEQUATIONS", "CMD_PAGEBREAK"}) {
            wxMenu* menu = nullptr;
            wxMenuItem* item = bar->FindItem(XRCID(command), &menu);
            ASSERT_NE(nullptr, item) << command;
            menu->UpdateUI();
            EXPECT_TRUE(item->IsEnabled()) << command;
        }
        ui.Key(WXK_RETURN);
        qmtest::Settle();
    }
    qmtest::SaveScreenshot(ChildFrame(), "typed-after-removals");
}

// Ctrl+Del deletes the active diagram even from an equations window: the question says that a
// diagram goes, and which, before the user answers for the window in front of them.
TEST_F(WindowRemoval, TheCtrlDelQuestionNamesTheDiagramItDeletes) {
    TQMGraphControl& first = *View()->ActiveGraphControl();
    View()->AddDefaultDiagram();
    qmtest::Settle();
    TQMGraphControl& second = *View()->ActiveGraphControl();
    ASSERT_NE(&first, &second);
    second.Move(first.GetPosition() + wxPoint(0, first.GetSize().y + 10));
    for (const wchar_t* name : {L"f", L"g"}) {
        GraphDataObj graph;
        graph.Name = name;
        second.DiagData.Graphs.AppendGraph(graph, false);
    }
    TQMEquationsControl& equations = AddEquations(wxPoint(10, 60));
    wxWeakRef<wxWindow> kept(&equations);
    wxWeakRef<wxWindow> deleted(&second);
    View()->SetActiveDiagram(&second);
    qmtest::Settle();

    TQMEdit& pane = *equations.Pane();
    ui.Click(pane, wxPoint(20, 10));
    qmtest::Settle();
    ASSERT_EQ(&pane, wxWindow::FindFocus());
    ScriptedDialogs dialogs;
    dialogs.Answer(wxID_YES);
    ui.Key(WXK_DELETE, wxMOD_CONTROL);
    qmtest::Settle();
    ASSERT_EQ(1u, dialogs.Messages().size());
    EXPECT_EQ("Delete diagram window 2 of 2, counted from the top of the page ?\nIts graphs: f, g\n\n"
              "This command cannot be undone !",
              dialogs.Messages()[0]);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(kept);
    EXPECT_EQ(&pane, wxWindow::FindFocus()) << "the window the user works in keeps the keyboard";
    qmtest::SaveScreenshot(ChildFrame(), "second-diagram-deleted");
}
