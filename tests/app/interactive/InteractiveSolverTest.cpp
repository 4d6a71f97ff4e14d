// The interactive solver panel as a user meets it: opened from the menu beside an equations
// window, "Set" and "Insert" substituting one equation into the selected ones, an operation
// on both sides running on a worker, and the message for a step asked of the function editor.

#include "FramesFixture.h"
#include "OtherOwnerStep.h"
#include "app/StepResultText.h"
#include "app/TQMInteractiveSolverPanel.h"
#include "app/TQMLabelComboBox.h"
#include "controls/HelpSectionDisplay.h"
#include "solver/SolverObj.h"
#include "editor/gui/TQMEquationsControl.h"
#include "solver/SolverErrorText.h"
#include "solver/SolverTools.h"

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

// Drives the real panel with simulated mouse and keyboard input on top of the AppFrames fixture. A
// test usually opens the panel, fills an equations window, selects lines, clicks a button and
// compares the pane's text with a copy taken before. Steps run on a worker, so their results must
// be waited for with PumpUntil. Answers to message boxes are queued in dialogs before the click
// that raises the box.
class InteractiveSolver : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        frameSize_ = Main().GetSize();
        // Simulated clicks go to screen positions, so the controls must be visible. The equations
        // window made by EquationsPane reaches to 420 + 360 = 780 across and 300 + 140 = 440 down,
        // which fits this size.
        Main().SetSize(wxSize(1000, 760));
        qmtest::Settle();
    }
    void TearDown() override {
        AppFrames::TearDown();
        // The main frame is still there after the base class has torn down, so its size is put
        // back for whichever test comes next.
        Main().SetSize(frameSize_);
    }
    // Sends the menu command straight to the child frame instead of opening the menu. A second
    // call gives the same panel while it is open. It throws because GoogleTest's ASSERT macros
    // need a function that returns void.
    TQMInteractiveSolverPanel& Panel() {
        wxCommandEvent command(wxEVT_MENU, XRCID("ICM_INTERACTIVESOLVER"));
        ChildFrame().GetEventHandler()->ProcessEvent(command);
        qmtest::Settle();
        TQMInteractiveSolverPanel* panel = View()->InteractiveSolverPanel();
        if (!panel) throw std::runtime_error("no interactive solver panel");
        return *panel;
    }
    // The pane of a new equations window beside the function editor.
    TQMEdit& EquationsPane() {
        // Nothing deletes the control here: a wxWidgets child window is destroyed along with its
        // parent.
        auto* equations = new TQMEquationsControl(&Editor(), 3001, wxPoint(420, 300), wxSize(360, 140), 0,
                                                  &DefaultNumListFormat, true);
        qmtest::Settle();
        return *equations->Pane();
    }
    // count lines of one equation that takes the solver a while to work on.
    static std::wstring LongEquations(int count) {
        std::wstring text;
        for (int i = 0; i < count; ++i)
            text += L"[y" + std::to_wstring(i) + L"] = ([a]+[b]+[c])*([a]-[b])/([a]-[c])\r\n";
        return text;
    }
    // An equations window with the lines typed into it.
    TQMEdit& EquationsWith(const std::vector<const char*>& lines) {
        TQMEdit& pane = EquationsPane();
        FocusOn(pane);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) ui.Key(WXK_RETURN);
            wxUIActionSimulator().Text(lines[i]);
            qmtest::Settle();
        }
        return pane;
    }
    // Lines counted from 0.
    static void SelectLines(TQMEdit& pane, int first, int last) {
        const unsigned end = last + 1 < pane.LineCount() ? pane.GetLineStart(last + 1) : pane.GetTextLength();
        pane.SetSelection(pane.GetLineStart(first), end, true);
        qmtest::Settle();
    }
    // Clicks the middle of the button found by its resource name. If the button is missing, the
    // ASSERT leaves only this function; the calling test goes on with a failure recorded.
    void Click(wxWindow& panel, const char* name) {
        wxWindow* button = panel.FindWindow(XRCID(name));
        ASSERT_NE(nullptr, button) << name;
        ui.Click(*button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
        qmtest::Settle();
    }
    static std::wstring Text(TQMEdit& pane) { return pane.GetPlainText(); }

    ScriptedDialogs dialogs;
    wxSize frameSize_;
};

TEST_F(InteractiveSolver, SetAndInsertSubstituteTheTakenEquationIntoTheSelectedOnes) {
    TQMInteractiveSolverPanel& panel = Panel();
    EXPECT_EQ(&panel, &Panel()) << "the command shows the same panel";
    EXPECT_TRUE(panel.IsShown());
    EXPECT_EQ(&panel, ChildFrame().panel);
    auto* box = dynamic_cast<TQMLabelComboBox*>(panel.FindWindow(XRCID("ID_EXPRESSION")));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("comboBox", box->GetName());
    EXPECT_FALSE(panel.FindWindow(XRCID("ID_BREAK"))->IsEnabled()) << "no step runs";

    TQMEdit& pane = EquationsWith({"[x] = [y]*2", "[z] = [x]+1", "[w] = [x]*[x]"});
    SelectLines(pane, 0, 0);
    Click(panel, "ID_SETCURRENT");
    EXPECT_EQ("[x] = [y]*2", XRCCTRL(panel, "ID_CUREQUATION", wxTextCtrl)->GetValue());
    // The taken equation is itself among the selected lines, so its own left side gets replaced
    // too.
    SelectLines(pane, 0, 2);
    Click(panel, "ID_INSERT");
    // The right side goes in with parentheses around it, which keeps the meaning inside products:
    // [x]*[x] becomes ([y]*2)*([y]*2). Both occurrences in a line are replaced.
    EXPECT_EQ(L"([y]*2) = [y]*2\r\n[z] = ([y]*2)+1\r\n[w] = ([y]*2)*([y]*2)\r\n", Text(pane));
    unsigned start = 0, end = 0;
    pane.GetSelection(start, end);
    EXPECT_EQ(0u, start);
    // The written text ends in a line break, so a fourth line, number 3, exists and its start is
    // the end of the third.
    EXPECT_EQ(pane.GetLineStart(3), end) << "the written lines are selected";
    qmtest::SaveScreenshot(ChildFrame(), "interactive-panel");

    Click(panel, "wxID_CANCEL");
    // The panel goes away some time after the click, so its disappearance is waited for. The panel
    // reference must not be used from here on.
    EXPECT_TRUE(qmtest::PumpUntil([] { return View()->InteractiveSolverPanel() == nullptr; }))
        << "the close button takes the panel away";
}

TEST_F(InteractiveSolver, AnOperationRewritesTheSelectedEquationsAndTheFunctionEditorIsRefused) {
    TQMInteractiveSolverPanel& panel = Panel();
    // Comment and empty lines go back unchanged in their places.
    TQMEdit& pane = EquationsWith({"\"first\"", "[a] = [b]", "", "[c] = [d]", "\"last\""});
    SelectLines(pane, 0, 4);
    auto& box = *dynamic_cast<wxComboBox*>(panel.FindWindow(XRCID("ID_EXPRESSION")));
    box.SetValue("3");
    const std::wstring before = Text(pane);
    Click(panel, "ID_ADD");
    // The new text is the sign that the worker's results have arrived; the second wait makes sure
    // that the step is over before the buttons are checked.
    ASSERT_TRUE(qmtest::PumpUntil([&] { return Text(pane) != before; }, 10000));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return !panel.StepRunning(); }));
    const std::vector<std::wstring> after = SplitLines(Text(pane));
    ASSERT_EQ(5u, after.size());
    EXPECT_EQ(L"\"first\"", after[0]);
    EXPECT_EQ(L"", after[2]);
    EXPECT_EQ(L"\"last\"", after[4]);
    // Just the added 3 and the equals sign are looked for, which leaves the solver free in how it
    // arranges the terms.
    for (int line : {1, 3}) {
        EXPECT_NE(std::wstring::npos, after[line].find(L"3")) << line;
        EXPECT_NE(std::wstring::npos, after[line].find(L" = ")) << line;
    }
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(panel.FindWindow(XRCID("ID_ADD"))->IsEnabled());
    EXPECT_FALSE(panel.FindWindow(XRCID("ID_BREAK"))->IsEnabled());

    // The equations window still exists, so the refusal below comes from the function editor
    // having been focused last, not from a missing window.
    FocusOn(Editor());
    wxUIActionSimulator().Text("[f] = 1");
    qmtest::Settle();
    const std::wstring functions = Editor().GetPlainText();
    dialogs.Answer(wxID_OK);
    Click(panel, "ID_OPTIMIZE");
    ASSERT_EQ(1u, dialogs.Messages().size());
    EXPECT_EQ(wxString(SolverErrorText(SolverNotInFunctionEditor).c_str()), dialogs.Messages().back());
    EXPECT_EQ(functions, std::wstring(Editor().GetPlainText()));
}

// Once its equations window is deleted, every button of the panel says what is missing and
// changes nothing.
TEST_F(InteractiveSolver, WithItsEquationsWindowDeletedEveryButtonSaysOneIsNeeded) {
    TQMInteractiveSolverPanel& panel = Panel();
    TQMEdit& pane = EquationsWith({"[a] = [b]", "[c] = [a]+1"});
    SelectLines(pane, 0, 0);
    // An equation is taken and an expression entered while the window still exists. Otherwise the
    // buttons could complain about those missing inputs instead of the missing window.
    Click(panel, "ID_SETCURRENT");
    auto& taken = *XRCCTRL(panel, "ID_CUREQUATION", wxTextCtrl);
    ASSERT_EQ("[a] = [b]", taken.GetValue());
    dynamic_cast<wxComboBox*>(panel.FindWindow(XRCID("ID_EXPRESSION")))->SetValue("2");
    // The weak reference turns null when the window is destroyed, so the deletion can be checked
    // without touching a dead pointer.
    wxWeakRef<wxWindow> equations(pane.GetParent());
    // The pane's "Delete Window", asked without a question.
    const std::uint32_t options = App().Options;
    // With this option set, the command would ask first. The options belong to the application and
    // outlast this test, so they are put back right after the deletion.
    App().Options &= ~OptWarnDelete;
    wxCommandEvent deleteWindow(wxEVT_MENU, XRCID("ICM_DELEDIT"));
    pane.GetEventHandler()->ProcessEvent(deleteWindow);
    qmtest::Settle();
    App().Options = options;
    ASSERT_FALSE(equations);
    ui.Key('f');
    qmtest::Settle();
    const std::wstring functions = Editor().GetPlainText();

    for (const char* button : {"ID_ADD", "ID_SUBTRACT", "ID_MULTIPLY", "ID_DIVIDE", "ID_SOLVE", "ID_OPTIMIZE",
                               "ID_SETCURRENT", "ID_INSERT"}) {
        SCOPED_TRACE(button);
        // Messages pile up over the loop, so each round compares with the count from before its
        // click: exactly one more must appear.
        const size_t shown = dialogs.Messages().size();
        dialogs.Answer(wxID_OK);
        Click(panel, button);
        EXPECT_FALSE(panel.StepRunning());
        // Fatal, because back() on an empty list would be undefined.
        ASSERT_EQ(shown + 1, dialogs.Messages().size());
        EXPECT_EQ("The interactive solver works on the equations of an equations window, and this document has "
                  "none.\nInsert one with Insert > New equations window.",
                  dialogs.Messages().back());
        EXPECT_EQ(functions, std::wstring(Editor().GetPlainText()));
        EXPECT_EQ("[a] = [b]", taken.GetValue());
    }
    qmtest::SaveScreenshot(ChildFrame(), "equations-window-deleted");
}

TEST_F(InteractiveSolver, BreakAndClosingTheDocumentEndALongStep) {
    TQMInteractiveSolverPanel& panel = Panel();
    TQMEdit& pane = EquationsPane();
    // Long enough (seconds in an optimised build) that the step still runs when Break is pressed.
    pane.InsertText(LongEquations(4000).c_str(), false, false, false);
    FocusOn(pane);
    const std::wstring before = Text(pane);
    // A click without waiting for the program to settle after it: each settling pass can take
    // seconds while the panel's idle time waits on the worker.
    const auto press = [&](const char* name) {
        wxWindow& button = *panel.FindWindow(XRCID(name));
        wxUIActionSimulator sim;
        sim.MouseMove(button.ClientToScreen(wxPoint(button.GetClientSize().x / 2, button.GetClientSize().y / 2)));
        sim.MouseClick();
    };
    // Starts a step over the whole text and returns true once the Break button is enabled, the
    // panel's visible sign that a step runs. It selects everything anew, so it can be used for
    // both steps below.
    const auto start = [&] {
        pane.SetSelection(0, pane.GetTextLength(), true);
        dynamic_cast<wxComboBox*>(panel.FindWindow(XRCID("ID_EXPRESSION")))
            ->SetValue("([a]+[b]+[c])^2/([b]-[c])");
        press("ID_MULTIPLY");
        return qmtest::PumpUntil([&] { return panel.FindWindow(XRCID("ID_BREAK"))->IsEnabled(); });
    };
    ASSERT_TRUE(start());
    ASSERT_TRUE(panel.StepRunning()) << "the step is long enough to be broken off";
    EXPECT_FALSE(panel.FindWindow(XRCID("ID_ADD"))->IsEnabled());
    EXPECT_TRUE(panel.FindWindow(wxID_CANCEL)->IsEnabled());
    press("ID_BREAK");
    // The button's state is waited for first; only then is the text compared, after a settling
    // pass in which late results would have shown up.
    EXPECT_TRUE(qmtest::PumpUntil([&] { return !panel.FindWindow(XRCID("ID_BREAK"))->IsEnabled(); }));
    EXPECT_FALSE(panel.StepRunning());
    qmtest::Settle();
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both texts of 4000 lines on a
    // failure.
    EXPECT_TRUE(before == Text(pane)) << "a broken step writes nothing";
    EXPECT_TRUE(panel.FindWindow(XRCID("ID_ADD"))->IsEnabled());

    ASSERT_TRUE(start());
    ASSERT_TRUE(panel.StepRunning());
    // The document is closed while the worker is still busy. The panel and pane references are
    // dead afterwards, so only the number of open documents is checked.
    CloseAll();
    EXPECT_EQ(0, OpenDocuments());
}

TEST_F(InteractiveSolver, ResultsGoOnlyToTheUnchangedLinesTheStepStartedOn) {
    TQMInteractiveSolverPanel& panel = Panel();
    TQMEdit& pane = EquationsPane();
    const std::wstring text = LongEquations(80);
    pane.InsertText(text.c_str(), false, false, false);
    FocusOn(Editor());
    wxUIActionSimulator().Text("[f] = 1");
    qmtest::Settle();
    const std::wstring functions = Editor().GetPlainText();
    dynamic_cast<wxComboBox*>(panel.FindWindow(XRCID("ID_EXPRESSION")))->SetValue("([a]+[b]+[c])^2/([b]-[c])");
    // The step's results are taken in an idle pass, so nothing can end it between the press
    // and the changes made right after it.
    wxWindow& multiply = *panel.FindWindow(XRCID("ID_MULTIPLY"));
    // Puts the original text back before each step, because the first step rewrites it, and
    // selects it again because inserting replaces the selection. The button event is handled
    // synchronously, so the step has begun when StepRunning is asked, with no idle pass in
    // between.
    const auto start = [&] {
        FocusOn(pane);
        pane.SetSelection(0, pane.GetTextLength(), true);
        pane.InsertText(text.c_str(), false, false, false);
        pane.SetSelection(0, pane.GetTextLength(), true);
        wxCommandEvent press(wxEVT_BUTTON, multiply.GetId());
        press.SetEventObject(&multiply);
        multiply.GetEventHandler()->ProcessEvent(press);
        return panel.StepRunning();
    };

    // Working in the function editor meanwhile does not take the results there.
    ASSERT_TRUE(start());
    const std::wstring before = Text(pane);
    // Moves the focus while the step runs. The results must still reach the pane, and the function
    // editor must stay both current and unchanged.
    Editor().SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return !panel.StepRunning(); }, 120000));
    qmtest::Settle();
    EXPECT_EQ(&Editor(), View()->currentEditor);
    EXPECT_NE(before, Text(pane));
    EXPECT_EQ(functions, std::wstring(Editor().GetPlainText()));

    // Lines changed meanwhile are left alone, with a message.
    ASSERT_TRUE(start());
    // Changes one character's worth of text: the first line now begins with x[y0] instead of [y0].
    // That is enough to have all the results dropped.
    pane.SetSelection(0, 0, true);
    pane.InsertText(L"x", false, false, false);
    const std::wstring changed = Text(pane);
    // Queued before the waiting starts, because the message comes up during the idle pass that
    // takes the results.
    dialogs.Answer(wxID_OK);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return !panel.StepRunning(); }, 120000));
    qmtest::Settle();
    EXPECT_EQ(changed, Text(pane));
    // One message over both steps, which also shows that the first step wrote its results without
    // any.
    ASSERT_EQ(1u, dialogs.Messages().size());
    EXPECT_EQ("The lines the solver worked on have changed meanwhile; its results were not written.",
              dialogs.Messages().back());
}

TEST_F(InteractiveSolver, HelpShowsItsTopicAndAnOperationWaitsForAnotherOwnersStep) {
    TQMInteractiveSolverPanel& panel = Panel();
    std::vector<int> sections;
    const HelpSectionDisplay previous = SetHelpSectionDisplay([&](int section) { sections.push_back(section); });
    Click(panel, "wxID_HELP");
    // The recording function refers to the local sections list, so the former display must be back
    // in place before the test ends.
    SetHelpSectionDisplay(previous);
    EXPECT_EQ(std::vector<int>{3018}, sections);

    // Another owner's step holds the process: the operation is refused and nothing changes.
    OtherOwnerStep other(Document().Parser.get());
    ASSERT_TRUE(other.Start());
    TQMEdit& pane = EquationsWith({"[a] = [b]"});
    SelectLines(pane, 0, 0);
    dynamic_cast<wxComboBox*>(panel.FindWindow(XRCID("ID_EXPRESSION")))->SetValue("1");
    const std::wstring before = Text(pane);
    Click(panel, "ID_ADD");
    // This refusal is silent, unlike the others in these tests: no step starts, the text stays and
    // no message appears.
    EXPECT_FALSE(panel.StepRunning());
    EXPECT_EQ(before, Text(pane));
    EXPECT_TRUE(dialogs.Messages().empty());

    other.Stop();
    SelectLines(pane, 0, 0);
    // The same click on the same line now works, so the other owner's step was what held it back.
    Click(panel, "ID_ADD");
    ASSERT_TRUE(qmtest::PumpUntil([&] { return !panel.StepRunning() && Text(pane) != before; }, 10000));
    EXPECT_NE(std::wstring::npos, Text(pane).find(L"1"));
}

TEST_F(InteractiveSolver, AnExpressionTheSolverCannotUseShowsItsErrorAndLeavesTheLinesAlone) {
    TQMInteractiveSolverPanel& panel = Panel();
    // The second line is a comment holding an unclosed bracket. It is selected with the equation
    // and must come back untouched as well.
    TQMEdit& pane = EquationsWith({"[a] = [b]", "\"[c\""});
    auto& box = *dynamic_cast<wxComboBox*>(panel.FindWindow(XRCID("ID_EXPRESSION")));
    const std::wstring before = Text(pane);
    size_t shown = 0;
    for (const char* expression : {"1/(", "[a", ")+", "*"}) {
        SCOPED_TRACE(expression);
        SelectLines(pane, 0, 1);
        box.SetValue(expression);
        dialogs.Answer(wxID_OK);
        Click(panel, "ID_ADD");
        ASSERT_TRUE(qmtest::PumpUntil([&] { return !panel.StepRunning(); }, 10000));
        qmtest::Settle();
        // The count rises by one per expression, so an error shown twice fails just as a missing
        // one does.
        EXPECT_EQ(++shown, dialogs.Messages().size()) << "the solver's error is shown";
        EXPECT_EQ(before, Text(pane));
    }
}

TEST_F(InteractiveSolver, TheExpressionBoxOffersTheLabelsBeforeItIsFirstFocused) {
    FocusOn(Editor());
    wxUIActionSimulator().Text("[k] = [m]+1");
    qmtest::Settle();
    // The labels are typed before the panel opens, and the box is not focused afterwards, so the
    // list has to be filled by the opening itself. The equation supplies one label from each side.
    TQMInteractiveSolverPanel& panel = Panel();
    auto* box = dynamic_cast<wxComboBox*>(panel.FindWindow(XRCID("ID_EXPRESSION")));
    ASSERT_NE(nullptr, box);
    ASSERT_EQ(2u, box->GetCount()) << "GTK opens no empty list, and its arrow takes no focus";
    EXPECT_EQ("[k]", box->GetString(0));
    EXPECT_EQ("[m]", box->GetString(1));
}

// A button that cannot act says why and changes nothing: on an empty equations window, with
// the expression field empty, and with no equation among the selected lines.
TEST_F(InteractiveSolver, AButtonThatCannotActSaysWhyAndChangesNothing) {
    TQMInteractiveSolverPanel& panel = Panel();
    auto& box = *dynamic_cast<wxComboBox*>(panel.FindWindow(XRCID("ID_EXPRESSION")));
    auto& taken = *XRCCTRL(panel, "ID_CUREQUATION", wxTextCtrl);
    struct Case {
        const char* button;
        const char* message;
    };
    // Expects exactly one message from the click and no change to the pane. It also demands that
    // no equation has been taken yet, so a successful Set has to come after the last use of this
    // helper.
    const auto press = [&](TQMEdit& pane, const Case& c) {
        SCOPED_TRACE(c.button);
        const std::wstring before = Text(pane);
        const size_t shown = dialogs.Messages().size();
        dialogs.Answer(wxID_OK);
        Click(panel, c.button);
        EXPECT_TRUE(qmtest::PumpUntil([&] { return !panel.StepRunning(); }, 10000));
        qmtest::Settle();
        ASSERT_EQ(shown + 1, dialogs.Messages().size());
        EXPECT_EQ(wxString(c.message), dialogs.Messages().back());
        EXPECT_EQ(before, Text(pane));
        EXPECT_EQ("", taken.GetValue());
    };

    TQMEdit& empty = EquationsWith({});
    // With an expression present, the empty window is the reason left for refusing. Insert must
    // report it too, although nothing has been taken with Set either.
    box.SetValue("2");
    const char* noEquation =
        "The equations window holds no equation.\nType one into it, such as [U] = [R]*[I], and try again.";
    for (const char* button : {"ID_ADD", "ID_SUBTRACT", "ID_MULTIPLY", "ID_DIVIDE", "ID_SOLVE", "ID_OPTIMIZE",
                               "ID_SETCURRENT", "ID_INSERT"})
        press(empty, {button, noEquation});

    // The same window under a second name, since it gets its lines now.
    TQMEdit& pane = empty;
    FocusOn(pane);
    wxUIActionSimulator().Text("[U] = [R]*[I]");
    ui.Key(WXK_RETURN);
    wxUIActionSimulator().Text("\"comment\"");
    qmtest::Settle();
    ASSERT_EQ(L"[U] = [R]*[I]\r\n\"comment\"", Text(pane));
    SelectLines(pane, 0, 0);
    // A single space counts as an empty field.
    box.SetValue(" ");
    for (const Case& c : std::vector<Case>{
             {"ID_ADD", "Type the expression to add into the expression field first."},
             {"ID_SUBTRACT", "Type the expression to subtract into the expression field first."},
             {"ID_MULTIPLY", "Type the expression to multiply by into the expression field first."},
             {"ID_DIVIDE", "Type the expression to divide by into the expression field first."},
             {"ID_SOLVE", "Type the label or expression to solve for into the expression field first."},
             {"ID_INSERT", "No equation has been taken with Set yet.\nPut the caret on the equation to insert "
                           "and press Set first."}})
        press(pane, c);

    SelectLines(pane, 1, 1);
    box.SetValue("2");
    const char* noneSelected = "The selected lines hold no equation.\nSelect the equations to work on and try again.";
    for (const Case& c : std::vector<Case>{
             {"ID_ADD", noneSelected},
             {"ID_DIVIDE", noneSelected},
             {"ID_SOLVE", noneSelected},
             {"ID_OPTIMIZE", noneSelected},
             {"ID_SETCURRENT", "The first selected line holds no equation.\nPut the caret on the equation to "
                               "take and press Set again."}})
        press(pane, c);
    qmtest::SaveScreenshot(ChildFrame(), "interactive-cannot-act");

    // Following the advice works.
    SelectLines(pane, 0, 0);
    Click(panel, "ID_SETCURRENT");
    EXPECT_EQ("[U] = [R]*[I]", taken.GetValue());
    // Every queued answer was used up: 8 + 6 + 5 = 19 refused clicks, each with one box.
    EXPECT_TRUE(dialogs.AllUsed());
}

// Dividing by an expression that is zero stops with the division-by-zero message, and
// multiplying by one is refused; the equations stay as they were. A divisor that is not zero
// still divides.
TEST_F(InteractiveSolver, DividingOrMultiplyingByZeroIsRefusedAndLeavesTheEquations) {
    TQMInteractiveSolverPanel& panel = Panel();
    TQMEdit& pane = EquationsWith({"[U] = [R]*[I]", "[P] = [U]*[I]"});
    auto& box = *dynamic_cast<wxComboBox*>(panel.FindWindow(XRCID("ID_EXPRESSION")));
    const std::wstring before = Text(pane);
    const wxString divisionByZero(SolverErrorText(SolverDivisionByZero).c_str());
    const wxString multiplicationByZero("Multiplying both sides by zero would lose every selected equation (each "
                                        "would become 0 = 0); the equations were left unchanged.");
    size_t shown = 0;
    // Zero in three forms: as a digit, as a sum of numbers, and as a difference of labels that
    // cancels whatever [R1] stands for. Each is tried with both buttons, which makes six messages.
    for (const char* expression : {"0", "(2-2)", "([R1]-[R1])"}) {
        for (const char* button : {"ID_DIVIDE", "ID_MULTIPLY"}) {
            SCOPED_TRACE(std::string(button) + " " + expression);
            SelectLines(pane, 0, 1);
            box.SetValue(expression);
            dialogs.Answer(wxID_OK);
            Click(panel, button);
            ASSERT_TRUE(qmtest::PumpUntil([&] { return !panel.StepRunning(); }, 10000));
            qmtest::Settle();
            ASSERT_EQ(++shown, dialogs.Messages().size());
            EXPECT_EQ(std::string(button) == "ID_DIVIDE" ? divisionByZero : multiplicationByZero,
                      dialogs.Messages().back());
            EXPECT_EQ(before, Text(pane));
        }
    }
    qmtest::SaveScreenshot(ChildFrame(), "interactive-divide-by-zero");

    SelectLines(pane, 0, 1);
    // Two different labels do not cancel, so this divisor is accepted although it has the same
    // shape as the last one refused.
    box.SetValue("([R1]-[R2])");
    Click(panel, "ID_DIVIDE");
    ASSERT_TRUE(qmtest::PumpUntil([&] { return !panel.StepRunning() && Text(pane) != before; }, 10000));
    // The original equations contain [R] but not [R2], so finding it proves that the divisor was
    // written into them.
    EXPECT_NE(std::wstring::npos, Text(pane).find(L"[R2]"));
    EXPECT_EQ(shown, dialogs.Messages().size());
}
