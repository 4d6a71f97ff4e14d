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

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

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

namespace {

// Who has the keyboard before the question, what removes a window, how the question is answered
// and where the next typed key must land.
struct KeyboardAfterQuestion {
    const char* name;
    enum Holder { InPage, InPane, InDiagram } holder;
    enum Removal { CtrlDel, DiagramMenu, PaneDeleteWindow } removal;
    int key;
    int modifiers;
    bool removed;
    bool paneGetsTheKey;
};

void Remove(KeyboardAfterQuestion::Removal removal, QMMDIChildFrame& frame, TQMEquationsControl& equations,
            qmtest::UiDriver& ui) {
    switch (removal) {
    case KeyboardAfterQuestion::CtrlDel:
        ui.Key(WXK_DELETE, wxMOD_CONTROL);
        break;
    case KeyboardAfterQuestion::DiagramMenu: {
        // Diagram > Delete diagram window, as the menu bar sends it to the document's frame.
        wxCommandEvent choose(wxEVT_MENU, XRCID("ICM_DELDIAG"));
        frame.GetEventHandler()->ProcessEvent(choose);
        break;
    }
    case KeyboardAfterQuestion::PaneDeleteWindow: {
        // The pane's context menu item, as choosing it sends it.
        wxCommandEvent choose(wxEVT_MENU, XRCID("ICM_DELEDIT"));
        equations.Pane()->GetEventHandler()->ProcessEvent(choose);
        break;
    }
    }
}

}  // namespace

// The question takes the keyboard while it is open; answered, the keyboard goes back to the
// window that had it, unless that window is the one removed: then the page takes it. A key
// typed next never changes a definition the user was not typing in.
TEST_F(WindowRemoval, AfterTheQuestionTheNextKeyReachesTheWindowThatHadTheKeyboard) {
    using K = KeyboardAfterQuestion;
    const K steps[] = {
        {"Ctrl+Del in an equations window, Yes", K::InPane, K::CtrlDel, WXK_RETURN, wxMOD_NONE, true, true},
        {"Ctrl+Del in an equations window, No", K::InPane, K::CtrlDel, 'N', wxMOD_ALT, false, true},
        {"the diagram menu from an equations window", K::InPane, K::DiagramMenu, WXK_RETURN, wxMOD_NONE, true, true},
        {"Ctrl+Del in the page", K::InPage, K::CtrlDel, WXK_RETURN, wxMOD_NONE, true, false},
        {"Ctrl+Del in the diagram", K::InDiagram, K::CtrlDel, WXK_RETURN, wxMOD_NONE, true, false},
        {"Delete Window of the equations window", K::InPane, K::PaneDeleteWindow, WXK_RETURN, wxMOD_NONE, true, false},
    };
    for (const K& step : steps) {
        SCOPED_TRACE(step.name);
        CloseAll();
        ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
        qmtest::Settle();
        FocusOn(Editor());
        wxUIActionSimulator().Text("[F] = [m]*[g]");
        ui.Key(WXK_RETURN);
        wxUIActionSimulator().Text("[m] = 2");
        qmtest::Settle();
        TQMGraphControl* diagram = View()->ActiveGraphControl();
        ASSERT_NE(nullptr, diagram);
        TQMEquationsControl& equations = AddEquations(wxPoint(40, 300));
        TQMEdit& pane = *equations.Pane();
        wxWeakRef<wxWindow> removable(step.removal == K::PaneDeleteWindow ? static_cast<wxWindow*>(&equations)
                                                                          : diagram);
        switch (step.holder) {
        case K::InPage: FocusOn(Editor()); break;
        case K::InPane:
            ui.Click(pane, wxPoint(20, 10));
            ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == &pane; }));
            break;
        case K::InDiagram: FocusOn(*diagram); break;
        }
        const std::wstring page = Editor().GetPlainText();

        ScriptedDialogs dialogs;
        dialogs.AnswerWithKey(step.key, step.modifiers);
        Remove(step.removal, ChildFrame(), equations, ui);
        qmtest::Settle();
        EXPECT_TRUE(dialogs.AllUsed()) << "no question";
        EXPECT_EQ(step.removed, !removable) << "the window removed or kept";
        wxUIActionSimulator().Text("5");
        qmtest::Settle();

        if (step.paneGetsTheKey) {
            EXPECT_EQ(page, std::wstring(Editor().GetPlainText())) << "a key went into the page";
            EXPECT_EQ(&pane, wxWindow::FindFocus());
            FastString<wchar_t> text;
            equations.GetText(text);
            EXPECT_EQ(L"5", std::wstring(text.c_str()));
        } else {
            EXPECT_EQ(L"[F] = [m]*[g]\r\n[m] = 25", std::wstring(Editor().GetPlainText()));
            EXPECT_EQ(&Editor(), wxWindow::FindFocus());
        }
        std::string label = step.name;
        std::replace_if(label.begin(), label.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '-');
        qmtest::SaveScreenshot(ChildFrame(), label);
    }
}
