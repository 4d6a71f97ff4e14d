// The solve command as the user meets it: equations typed into the function editor, the command
// chosen, the transform options dialog and the solver dialog answered with real clicks and keys,
// and the results found in the editor.

#include "FramesFixture.h"
#include "OtherOwnerStep.h"
#include "app/AppSettings.h"
#include "app/SolveCommand.h"
#include "app/SolverHost.h"
#include "app/SolverStepRunner.h"
#include "app/TQMSolverDlg.h"
#include "app/TQMUmformenDlg.h"
#include "app/UmformenData.h"
#include "editor/LineEditor.h"
#include "editor/gui/TQMEdit.h"
#include "document/QMComboData.h"
#include "expr/ParserObj.h"
#include "platform/gui/ClipboardState.h"
#include "solver/SolverObj.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cwchar>
#include <functional>

namespace {

using UmformenScript = std::function<void(TQMUmformenDlg&)>;
using SolverScript = std::function<void(TQMSolverDlg&)>;

// Lets the two dialogs of the command show and runs a script on each with real input; answers
// message boxes from a list without showing them.
class SolveScript : public wxModalDialogHook, public wxTimer {
public:
    // Hooks form one list for the whole process, and the newest is asked first. A hook that
    // answers wxID_NONE passes the question on to the next, so two registered scripts would both
    // act on the same dialog. That is why a test with a script of its own takes the fixture's out
    // of the list first.
    SolveScript() { Register(); }
    // The list keeps a bare pointer, so the hook has to leave it before the object is gone.
    ~SolveScript() override { Unregister(); }

    // Both scripts run inside the dialog's own modal loop. An empty one is allowed: the dialog
    // then shows and is cancelled by Notify.
    UmformenScript umformen;
    SolverScript solver;
    // Taken from the front, one for each message box, so they must be queued in the order in which
    // the boxes will come. A box that finds the list empty fails the test and is answered with
    // wxID_CANCEL.
    std::deque<int> answers;
    // Filled before the answer is looked up, so a box that nobody expected is recorded too.
    std::vector<wxString> messages;
    // The two counts go up as a dialog is about to show, whether or not a script is set for it.
    // They keep adding up over several solves with the same script object.
    int umformenShown = 0;
    int solverShown = 0;
    // Stays wxID_NONE until a solver dialog has ended its modal loop.
    int solverResult = wxID_NONE;

protected:
    // Called by ShowModal before the dialog appears. Any result but wxID_NONE becomes the return
    // value of ShowModal and the dialog stays hidden, which is how message boxes are answered;
    // wxID_NONE lets the two real dialogs open.
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage());
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected message: " << box->GetMessage().utf8_str().data();
                return wxID_CANCEL;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        if (dynamic_cast<TQMUmformenDlg*>(dialog)) ++umformenShown;
        else if (dynamic_cast<TQMSolverDlg*>(dialog)) ++solverShown;
        else {
            ADD_FAILURE() << "unexpected dialog";
            return wxID_CANCEL;
        }
        dialog_ = dialog;
        // The modal loop has not started yet, so the script cannot run from here. The timer fires
        // inside that loop, when the dialog can take clicks and keys.
        Start(100, wxTIMER_ONE_SHOT);
        return wxID_NONE;
    }
    // The return code is kept here because the command handles the dialog itself and the test
    // never sees it. The options dialog's code is not recorded.
    void Exit(wxDialog* dialog) override {
        if (dynamic_cast<TQMSolverDlg*>(dialog)) solverResult = dialog->GetReturnCode();
    }
    void Notify() override {
        if (!dialog_) return;
        // The timer may come before the window is on the screen; it is then set again, 50 ms at a
        // time, until the dialog shows.
        if (!dialog_->IsShown()) {
            Start(50, wxTIMER_ONE_SHOT);
            return;
        }
        wxDialog* dialog = dialog_;
        // Cleared before the script runs, because the script pumps events and a further timer call
        // must find nothing to do.
        dialog_ = nullptr;
        if (auto* options = dynamic_cast<TQMUmformenDlg*>(dialog)) {
            if (umformen) umformen(*options);
        } else if (auto* solving = dynamic_cast<TQMSolverDlg*>(dialog)) {
            if (solver) solver(*solving);
        }
        // A script that failed midway leaves no dialog open behind it.
        if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    }

private:
    // The dialog that waits for its script: set by Enter, null again as soon as Notify has taken
    // it over.
    wxDialog* dialog_ = nullptr;
};

// Each test fills in the scripts, calls Solve, which returns when the command is through with its
// dialogs, and then checks the editor and the document. What a script wants checked after its
// dialog has closed it copies into local variables of the test.
class SolveCommandTest : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        // Options and debug output belong to the application object, which outlives the test, so
        // both are put back in TearDown.
        savedOptions_ = App().Options;
        savedDbgOut_ = App().DbgOut;
        // With the warning on, a modified document brings up the question whether to save. Typing
        // modifies the document, so most tests would need an extra answer; those that want the
        // question switch the bit on again.
        App().Options &= ~static_cast<std::uint32_t>(OptWarnSolve);
    }
    void TearDown() override {
        App().Options = savedOptions_;
        App().DbgOut = savedDbgOut_;
        AppFrames::TearDown();
    }

    // The keys go to whichever window has the focus, so the caller has to set it first.
    void Type(const char* text) {
        wxUIActionSimulator sim;
        sim.Text(text);
        qmtest::Settle();
    }
    // Types the lines into the empty function editor and selects them all.
    void TypeEquations(const std::vector<const char*>& lines) {
        FocusOn(Editor());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) ui.Key(WXK_RETURN);
            Type(lines[i]);
        }
        // The caret stands at the end of the last line. For two lines, one Shift+Up reaches the
        // first line and Shift+Home its start, so the selection runs from there to the end of the
        // second. A single line needs no Shift+Up.
        for (size_t i = 1; i < lines.size(); ++i) ui.Key(WXK_UP, wxMOD_SHIFT);
        ui.Key(WXK_HOME, wxMOD_SHIFT);
        qmtest::Settle();
    }
    // The event is processed directly, not posted: the call comes back after the dialogs have
    // closed. The scripts and answers must therefore be in place before it.
    void Solve() {
        FocusOn(Editor());
        wxCommandEvent command(wxEVT_MENU, XRCID("ICM_SOLVER"));
        ChildFrame().ProcessWindowEvent(command);
        qmtest::Settle();
    }

    // Real input into the dialogs.
    void Click(wxWindow& window) {
        // The middle of the client area is hit, whatever size the control was laid out with.
        ui.Click(window, wxPoint(window.GetClientSize().x / 2, window.GetClientSize().y / 2));
        qmtest::Settle();
    }
    // The dialog must have a control of this name, since the pointer found is dereferenced at
    // once.
    void Click(wxDialog& dialog, const char* name) { Click(*dialog.FindWindow(XRCID(name))); }
    void Click(wxDialog& dialog, int id) { Click(*dialog.FindWindow(id)); }
    // Replaces the whole content of a field: Ctrl+A selects the old text and the typing overwrites
    // it. With an empty text nothing is typed, so the old text remains, selected; a caller that
    // wants the field empty has to press Delete afterwards.
    void Enter(wxDialog& dialog, const char* name, const char* text) {
        wxWindow& field = *dialog.FindWindow(XRCID(name));
        // Near the left edge the click meets the text part of a combo box and not its drop-down
        // button.
        ui.Click(field, wxPoint(8, field.GetClientSize().y / 2));
        // The click may land before the field's window takes the keyboard.
        field.SetFocus();
        // Simulated keys follow the focus, so none are sent before the field has it; otherwise
        // Ctrl+A and the text could end up in another control.
        EXPECT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == &field; })) << name;
        ui.Key('A', wxMOD_CONTROL);
        Type(text);
    }
    static wxCheckBox& Check(wxDialog& dialog, const char* name) {
        return *XRCCTRL(dialog, name, wxCheckBox);
    }
    // A new document's working template appends, comments and shows rules.
    void SetOption(wxDialog& dialog, const char* name, bool on) {
        // A click toggles the box, so it is made only when the state is not yet the wanted one.
        // The check after it catches a click that did not arrive.
        if (Check(dialog, name).GetValue() != on) Click(Check(dialog, name));
        EXPECT_EQ(on, Check(dialog, name).GetValue()) << name;
    }
    // The solver dialog waits once its step ended and OK (or only Cancel) is usable again.
    static bool WaitForStep(TQMSolverDlg& dialog) {
        // An error code ends the wait as well, so a failed solve is reported at once, with the
        // protocol as the message, instead of after the full 20 seconds. The result is true only
        // when the step has ended and the buttons can be used.
        const bool waiting = qmtest::PumpUntil(
            [&] { return !dialog.StepRunning() && (dialog.ButtonsEnabled() || dialog.Solver().errorCode); }, 20000);
        EXPECT_EQ(0, dialog.Solver().errorCode) << wxString(Protocol(dialog)).utf8_str().data();
        return waiting && dialog.ButtonsEnabled();
    }
    // The counterpart for tests that expect a failure: it returns false after 20 seconds without
    // an error code and leaves it to the caller to report that.
    static bool WaitForError(TQMSolverDlg& dialog) {
        return qmtest::PumpUntil([&] { return !dialog.StepRunning() && dialog.Solver().errorCode != 0; }, 20000);
    }
    static std::wstring Protocol(TQMSolverDlg& dialog) {
        return dialog.Editor()->GetPlainText();
    }
    static std::wstring EditorText() { return Editor().GetPlainText(); }

    // Gives an empty string when the clipboard cannot be opened or holds no text, so a test that
    // expects a certain text fails in both cases.
    static wxString ClipboardText() {
        wxString text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = data.GetText();
            wxTheClipboard->Close();
        }
        return text;
    }
    static void PutOnClipboard(const wxString& text) {
        if (!wxTheClipboard->Open()) return;
        auto* data = new wxTextDataObject(text);
        // Noted before SetData, which hands the object over to the clipboard; from then on the
        // pointer is no longer this function's to use.
        ClipboardState::Get().NoteWritten(data);
        wxTheClipboard->SetData(data);
        wxTheClipboard->Close();
    }

    // Registered from the construction of the fixture to its end, so dialogs that a test did not
    // foresee are caught as well.
    SolveScript script;

private:
    std::uint32_t savedOptions_ = 0;
    std::int32_t savedDbgOut_ = 0;
};

// Adding the two equations gives 2*[x] = 4, so [x] = 2 is the line to look for. With the append
// option off, it takes the place of the selected lines.
TEST_F(SolveCommandTest, WithoutProtocolTheSolvedEquationsReplaceTheSelectedOnes) {
    TypeEquations({"[x]+[y] = 3", "[x]-[y] = 1"});
    // The document is modified: with the warning on, the command offers to save first.
    App().Options |= OptWarnSolve;
    // Declines the saving; the solve goes on all the same, and the document is still modified at
    // the end.
    script.answers.push_back(wxID_NO);
    std::wstring protocol;
    script.umformen = [&](TQMUmformenDlg& dialog) {
        EXPECT_EQ(3000, dialog.GetId());
        EXPECT_EQ("Solve functions", dialog.GetTitle());
        // The radio button follows the selection: with selected lines it is ID_SW21, without a
        // selection ID_SW20, as the test with the host of its own checks.
        EXPECT_TRUE(XRCCTRL(dialog, "ID_SW21", wxRadioButton)->GetValue()) << "lines are selected";
        EXPECT_FALSE(XRCCTRL(dialog, "ID_DELTEMPLATE", wxButton)->IsEnabled());
        EXPECT_EQ(0u, XRCCTRL(dialog, "ID_TEMPLATE", wxComboBox)->GetCount()) << "no named templates";
        EXPECT_TRUE(Check(dialog, "ID_GLANH").GetValue());
        Enter(dialog, "ID_ERGEBNIS", "x");
        SetOption(dialog, "ID_GLANH", false);
        qmtest::SaveScreenshot(dialog, "solve_options");
        Click(dialog, wxID_OK);
    };
    script.solver = [&](TQMSolverDlg& dialog) {
        EXPECT_EQ(3001, dialog.GetId());
        // A failed ASSERT leaves this lambda and not the test. Notify then cancels the dialog, and
        // the checks after Solve report what is missing.
        ASSERT_TRUE(WaitForStep(dialog));
        // Copied now, as the dialog's editor cannot be read once the command has finished.
        protocol = Protocol(dialog);
        EXPECT_TRUE(dialog.Solver().succeeded);
        Click(dialog, wxID_OK);
    };
    Solve();
    EXPECT_EQ(1, script.umformenShown);
    EXPECT_EQ(1, script.solverShown);
    // An ASSERT, because the next check reads the first element, which must exist.
    ASSERT_EQ(1u, script.messages.size());
    EXPECT_EQ("Before solving functions the document should be saved. Save file now ?", script.messages[0]);
    EXPECT_EQ(wxID_OK, script.solverResult);
    EXPECT_EQ(std::wstring::npos, protocol.find(L"Equations to solve:")) << "no protocol headings";
    const std::wstring text = EditorText();
    EXPECT_EQ(std::wstring::npos, text.find(L"[x]+[y] = 3")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L"[x] = 2")) << text;
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(&Editor(), wxWindow::FindFocus());
    // The settings of the solve stay as the working template, without a name.
    AuflVorlageObj& templates = Document().SolveTemplates;
    // Entry 0 is the working template, which has no name; named templates follow from entry 1. No
    // name was entered here, so there is a single entry.
    ASSERT_EQ(1, templates.Count());
    templates.Select(0);
    EXPECT_EQ(std::wstring(L"x"), templates.Current().ErgStr.c_str());
    EXPECT_EQ(0u, templates.Current().Name.Length());
    EXPECT_FALSE(SolverStepRunner::StepActive());
    // The entry joined the history of its field.
    ASSERT_EQ(1, Document().ResultHistory.Count);
    EXPECT_EQ(std::wstring(L"x"), Document().ResultHistory.Items[0].c_str());
}

// The same pair of equations, now in single steps. The script presses OK until the dialog closes,
// and the options chosen must come back in the template saved as "Pair".
TEST_F(SolveCommandTest, WithProtocolEachOkRunsOneStepAndTheResultsAreAppended) {
    TypeEquations({"[x]+[y] = 3", "[x]-[y] = 1"});
    std::wstring first;
    int steps = 0;
    script.umformen = [&](TQMUmformenDlg& dialog) {
        Enter(dialog, "ID_ERGEBNIS", "x");
        SetOption(dialog, "ID_GLDEBUG", true);
        SetOption(dialog, "ID_GLANH", true);
        SetOption(dialog, "ID_COMMENT", true);
        SetOption(dialog, "ID_RULES", false);
        Enter(dialog, "ID_TEMPLATE", "Pair");
        Click(dialog, wxID_OK);
    };
    script.solver = [&](TQMSolverDlg& dialog) {
        // Read before the first wait, so the heading must be there as soon as the dialog is up,
        // ahead of any result.
        first = Protocol(dialog);
        // The OK after the last step closes the dialog, which ends the loop. The limit of 20 keeps
        // a solver that never finishes from holding the test for ever.
        while (dialog.IsShown() && steps < 20) {
            ASSERT_TRUE(WaitForStep(dialog));
            if (dialog.Solver().succeeded) qmtest::SaveScreenshot(dialog, "solver_protocol");
            ++steps;
            Click(dialog, wxID_OK);
        }
    };
    Solve();
    EXPECT_EQ(0u, first.find(L" Equations to solve:\r\n")) << first;
    // At least one OK must have started a further step, and another must have closed the dialog.
    EXPECT_GE(steps, 2);
    EXPECT_EQ(wxID_OK, script.solverResult);
    const std::wstring text = EditorText();
    // The equations stay; the heading and the solver's result follow them.
    EXPECT_EQ(0u, text.find(L"[x]+[y] = 3\r\n[x]-[y] = 1\r\n")) << text;
    // The heading above the result is the name under which the template was saved.
    EXPECT_NE(std::wstring::npos, text.find(L" Pair \r\n[x] = 2")) << text;
    AuflVorlageObj& templates = Document().SolveTemplates;
    ASSERT_EQ(2, templates.Count()) << "saved under its name";
    templates.Select(1);
    EXPECT_EQ(std::wstring(L"Pair"), templates.Current().Name.c_str());
    // One bit for each option switched on: appending, single steps and comments. The rules were
    // switched off, so an exact comparison also proves that their bit is absent.
    EXPECT_EQ(UmformenAppend | UmformenSingleStep | UmformenComment, templates.Current().Append);
}

// The first equation lacks its closing parenthesis, so the solver ends with an error code and no
// result.
TEST_F(SolveCommandTest, AnErrorLeavesOnlyCancelAndWritesNothing) {
    TypeEquations({"[x] = (1+[y]", "[y] = 2"});
    std::wstring protocol;
    // Both start with the opposite of what is expected, so a script that never got this far fails
    // the checks below.
    bool okEnabled = true, cancelEnabled = false;
    script.umformen = [&](TQMUmformenDlg& dialog) {
        Enter(dialog, "ID_ERGEBNIS", "x");
        Click(dialog, wxID_OK);
    };
    script.solver = [&](TQMSolverDlg& dialog) {
        ASSERT_TRUE(WaitForError(dialog));
        qmtest::Settle();
        protocol = Protocol(dialog);
        okEnabled = dialog.FindWindow(wxID_OK)->IsEnabled();
        cancelEnabled = dialog.FindWindow(wxID_CANCEL)->IsEnabled();
        // The button is disabled; the click shows that it really does not react, since the dialog
        // must still be open on the next line.
        Click(dialog, wxID_OK);  // does nothing
        EXPECT_TRUE(dialog.IsShown());
        Click(dialog, wxID_CANCEL);
    };
    // Typing has already marked the document. The mark is taken off so that finding it again
    // afterwards can be put down to the solve.
    Document().Modify(false);
    Solve();
    EXPECT_FALSE(protocol.empty());
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(cancelEnabled);
    EXPECT_EQ(wxID_CANCEL, script.solverResult);
    EXPECT_EQ(0u, EditorText().find(L"[x] = (1+[y]\r\n[y] = 2")) << "nothing written";
    EXPECT_TRUE(Document().IsModified()) << "a solve that reached the solver marks the document";
}

// An equation that holds for every value of the label has no root to write: the dialog says so,
// in place of an error during isolation, and the editor keeps its text.
TEST_F(SolveCommandTest, AnIdentitySaysItHoldsForEveryValueAndWritesNoRoot) {
    // Both sides are equal whatever [I] is: for 5 they are 5+5 and 2*5.
    TypeEquations({"[I]+[I] = 2*[I]"});
    std::wstring protocol;
    int code = -1;
    script.umformen = [&](TQMUmformenDlg& dialog) {
        Enter(dialog, "ID_ERGEBNIS", "I");
        Click(dialog, wxID_OK);
    };
    script.solver = [&](TQMSolverDlg& dialog) {
        // WaitForStep would not do here: it reports any error code as a failure, and this outcome
        // is announced through one.
        ASSERT_TRUE(qmtest::PumpUntil([&] {
            return !dialog.StepRunning() && (dialog.ButtonsEnabled() || dialog.Solver().errorCode);
        }, 20000));
        qmtest::Settle();
        code = dialog.Solver().errorCode;
        protocol = Protocol(dialog);
        qmtest::SaveScreenshot(dialog, "solver_every_value");
        // Takes whichever button is usable, so the dialog closes in either case. The result
        // checked below, wxID_CANCEL, then tells that OK was disabled.
        Click(dialog, dialog.FindWindow(wxID_OK)->IsEnabled() ? wxID_OK : wxID_CANCEL);
    };
    Solve();
    SCOPED_TRACE(wxString(protocol).utf8_str().data());
    EXPECT_EQ(SolverEveryValue, code);
    EXPECT_EQ(0u, protocol.find(L" The equations hold for every value of [I]\r\n"));
    EXPECT_EQ(std::wstring::npos, protocol.find(L"Error during isolation"));
    EXPECT_EQ(std::wstring::npos, protocol.find(L"[I]=0"));
    EXPECT_EQ(wxID_CANCEL, script.solverResult);
    // The command leaves an empty last line to write into; no root is written there.
    EXPECT_EQ(L"[I]+[I] = 2*[I]\r\n", EditorText());
}

// Without a label to solve for the solve could only fail: OK asks for the label and keeps the
// options open; a typed label then solves.
TEST_F(SolveCommandTest, AnEmptySolveForAsksForTheLabelFirst) {
    TypeEquations({"[x]+[y] = 3", "[x]-[y] = 1"});
    std::vector<bool> stayed;
    script.umformen = [&](TQMUmformenDlg& dialog) {
        wxWindow& field = *dialog.FindWindow(XRCID("ID_ERGEBNIS"));
        // Two inputs that must both count as no label: nothing at all, and blanks.
        for (const char* typed : {"", "  "}) {
            Enter(dialog, "ID_ERGEBNIS", typed);
            // For the empty text Enter has merely selected what was there; Delete removes it.
            if (!*typed) ui.Key(WXK_DELETE);
            // Queued before the click, because the message box comes up while the click is being
            // handled and needs its answer there.
            script.answers.push_back(wxID_OK);
            Click(dialog, wxID_OK);
            // Recorded for each try: the dialog is still in its modal loop and the keyboard is
            // back in the field to be filled.
            stayed.push_back(dialog.IsModal() && wxWindow::FindFocus() == &field);
        }
        Enter(dialog, "ID_ERGEBNIS", "x");
        Click(dialog, wxID_OK);
    };
    script.solver = [&](TQMSolverDlg& dialog) {
        ASSERT_TRUE(WaitForStep(dialog));
        Click(dialog, wxID_OK);
    };
    Solve();
    EXPECT_EQ((std::vector<bool>{true, true}), stayed) << "the options stay open, the field focused";
    ASSERT_EQ(2u, script.messages.size());
    EXPECT_EQ("Please enter the label to solve for under \"Solve for\".", script.messages[0]);
    EXPECT_EQ(1, script.solverShown) << "the solve runs once the label is there";
    EXPECT_EQ(wxID_OK, script.solverResult);
    EXPECT_NE(std::wstring::npos, EditorText().find(L"[x] = 2")) << EditorText();
}

// Fourteen sums of two labels are multiplied. Written out, the product would have 2^14 = 16384
// terms, which gives the solver enough work for Cancel to come while the step is under way.
TEST_F(SolveCommandTest, CancelDuringALongStepReturnsAtOnce) {
    std::string product = "[x] = ";
    std::string keep;
    for (int i = 0; i < 14; ++i) {
        // Builds ([a0]+[b0])*([a1]+[b1])* and so on up to 13, with no sign after the last factor.
        // The list beside it, a0;b0;a1;b1; and so on, names all 28 labels as those to keep, so
        // none of them has to be eliminated.
        product += "([a" + std::to_string(i) + "]+[b" + std::to_string(i) + "])" + (i < 13 ? "*" : "");
        keep += "a" + std::to_string(i) + ";b" + std::to_string(i) + ";";
    }
    // Long texts are put in place rather than typed, which would take long under the sanitizers.
    FocusOn(Editor());
    const std::wstring line(product.begin(), product.end());
    Editor().InsertText(line.c_str(), true, true, false);
    ui.Key(WXK_HOME, wxMOD_SHIFT);
    bool wasRunning = false;
    script.umformen = [&](TQMUmformenDlg& dialog) {
        Enter(dialog, "ID_ERGEBNIS", "x");
        XRCCTRL(dialog, "ID_PARAMETER", wxComboBox)->SetValue(keep);
        Click(dialog, wxID_OK);
    };
    script.solver = [&](TQMSolverDlg& dialog) {
        // Read first thing in the script; the click that follows takes time, in which the step
        // could end.
        wasRunning = dialog.StepRunning();
        Click(dialog, wxID_CANCEL);
    };
    Solve();
#ifndef NDEBUG
    // An optimised build may end the step (at the engine's size limit) before Cancel comes.
    EXPECT_TRUE(wasRunning) << "the step was still at work when Cancel came";
#else
    (void)wasRunning;
#endif
    EXPECT_EQ(wxID_CANCEL, script.solverResult);
    // Asked right after the command has returned: the cancelled step must not live on behind the
    // closed dialog.
    EXPECT_FALSE(SolverStepRunner::StepActive()) << "no thread left";
}

// Runs the same solve with debug output 0 and then 1. A known text on the clipboard shows whether
// the solver dialog has written there.
TEST_F(SolveCommandTest, TheTraceReachesTheClipboardOnlyWithDebugOutput) {
    for (int debug : {0, 1}) {
        SCOPED_TRACE(debug);
        App().DbgOut = debug;
        // The second pass would otherwise type into the equations of the first; a new document
        // gives it an empty editor.
        CloseAll();
        ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
        qmtest::Settle();
        TypeEquations({"[x]+[y] = 3", "[x]-[y] = 1"});
        // Marks the clipboard: if this text is still there after the step and after Cancel,
        // nothing was written in between.
        PutOnClipboard("untouched");
        // A script object for each pass, as its lambdas refer to variables that live no longer
        // than the pass.
        SolveScript run;
        std::wstring trace;
        wxString afterStep;
        run.umformen = [&](TQMUmformenDlg& dialog) {
            Enter(dialog, "ID_ERGEBNIS", "x");
            Click(dialog, wxID_OK);
        };
        run.solver = [&](TQMSolverDlg& dialog) {
            ASSERT_TRUE(WaitForStep(dialog));
            trace = dialog.traceText.c_str();
            afterStep = ClipboardText();
            Click(dialog, wxID_CANCEL);
        };
        // With both hooks in the list, the fixture's would start its timer for the same dialogs
        // and, having no scripts in it, cancel them under the hands of this one.
        script.Unregister();
        Solve();
        // Back in the list, since the fixture's script takes itself out when it is destroyed and
        // later passes remove it again.
        script.Register();
        if (debug) {
            EXPECT_FALSE(trace.empty());
            EXPECT_EQ(wxString(trace), afterStep);
            EXPECT_EQ(wxString(trace), ClipboardText()) << "again after Cancel";
        } else {
            EXPECT_TRUE(trace.empty());
            EXPECT_EQ("untouched", afterStep);
            EXPECT_EQ("untouched", ClipboardText());
        }
    }
}

// Two solves with one document: the first saves a template under a name and is cancelled in the
// solver dialog, the second picks that template, deletes it and cancels the options.
TEST_F(SolveCommandTest, TemplatesAreSavedChosenAndDeleted) {
    TypeEquations({"[x]+[y] = [a]", "[x]-[y] = 1"});
    script.umformen = [&](TQMUmformenDlg& dialog) {
        Enter(dialog, "ID_ERGEBNIS", "x");
        Enter(dialog, "ID_PARAMETER", "a");
        Enter(dialog, "ID_TEMPLATE", "Keep a");
        wxTextCtrl& definitions = *XRCCTRL(dialog, "ID_DEFINITIONS", wxTextCtrl);
        ui.Click(definitions, wxPoint(8, 8));
        definitions.SetFocus();
        EXPECT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == &definitions; }));
        Type("b = 2");
        // The first Return ends the line and the second leaves an empty one below it, so three
        // lines are typed and two definitions must be stored.
        ui.Key(WXK_RETURN);
        ui.Key(WXK_RETURN);
        Type("c = 3");
        // This box is what sets Mode to 1 in the saved template; the second solve must find it
        // ticked again.
        Click(Check(dialog, "ID_SW10"));
        Click(dialog, wxID_OK);
    };
    script.solver = [&](TQMSolverDlg& dialog) {
        ASSERT_TRUE(WaitForStep(dialog));
        Click(dialog, wxID_CANCEL);
    };
    Solve();
    AuflVorlageObj& templates = Document().SolveTemplates;
    ASSERT_EQ(2, templates.Count());
    templates.Select(1);
    // A copy, so the checks below do not depend on which entry is current in the list.
    const AuflVorlageStruct saved = templates.Current();
    EXPECT_EQ(std::wstring(L"Keep a"), saved.Name.c_str());
    EXPECT_EQ(std::wstring(L"a"), saved.KeepStr.c_str());
    EXPECT_EQ(1, saved.Mode);
    // The copy is const while Count is not declared so, hence the cast; the list is not changed.
    ASSERT_EQ(2, const_cast<AuflVorlageStruct&>(saved).ParamList.Count()) << "the empty line is dropped";
    EXPECT_EQ(std::wstring(L"b = 2"), saved.ParamList.begin()->c_str());
    EXPECT_EQ(std::wstring(L"c = 3"), std::next(saved.ParamList.begin())->c_str());

    // The next solve offers the template; choosing it fills the fields, deleting it removes it
    // at once, and Cancel does not bring it back.
    Document().Modify(false);
    wxString chosenResult, chosenKeep, afterDelete;
    bool deleteEnabled = false, modeChosen = false;
    unsigned listedBefore = 0, listedAfter = 0;
    script.umformen = [&](TQMUmformenDlg& dialog) {
        wxComboBox& names = *XRCCTRL(dialog, "ID_TEMPLATE", wxComboBox);
        listedBefore = names.GetCount();
        EXPECT_EQ(XRCCTRL(dialog, "ID_TEMPLATE", wxComboBox), wxWindow::FindFocus());
        // The drop-down list is opened and its entry taken with the keyboard.
        names.SetSelection(0);
        // SetSelection changes the field without sending an event, so the event a user's choice
        // would send is made here. Without it the dialog would not fill in the other fields.
        wxCommandEvent chosen(wxEVT_COMBOBOX, names.GetId());
        chosen.SetEventObject(&names);
        chosen.SetInt(0);
        names.GetEventHandler()->ProcessEvent(chosen);
        qmtest::Settle();
        chosenResult = XRCCTRL(dialog, "ID_ERGEBNIS", wxComboBox)->GetValue();
        chosenKeep = XRCCTRL(dialog, "ID_PARAMETER", wxComboBox)->GetValue();
        modeChosen = Check(dialog, "ID_SW10").GetValue();
        deleteEnabled = XRCCTRL(dialog, "ID_DELTEMPLATE", wxButton)->IsEnabled();
        Click(dialog, "ID_DELTEMPLATE");
        listedAfter = names.GetCount();
        afterDelete = XRCCTRL(dialog, "ID_PARAMETER", wxComboBox)->GetValue();
        EXPECT_FALSE(XRCCTRL(dialog, "ID_DELTEMPLATE", wxButton)->IsEnabled());
        Click(dialog, wxID_CANCEL);
    };
    // No solver dialog is expected now. Should one appear, it is cancelled by Notify and raises
    // the count checked below.
    script.solver = nullptr;
    Solve();
    // The document holds two templates, but the list offers one: the working template has no name
    // and is not listed.
    EXPECT_EQ(1u, listedBefore);
    EXPECT_EQ("x", chosenResult);
    EXPECT_EQ("a", chosenKeep);
    EXPECT_TRUE(modeChosen);
    EXPECT_TRUE(deleteEnabled);
    EXPECT_EQ(0u, listedAfter);
    EXPECT_EQ(1, templates.Count()) << "deleted at once, Cancel keeps it deleted";
    // The count still stands at 1 from the first solve.
    EXPECT_EQ(1, script.solverShown) << "Cancel solves nothing";
    EXPECT_FALSE(Document().IsModified());
}

TEST_F(SolveCommandTest, TheCommandIsRefusedWhileAnotherStepRuns) {
    // Another owner's step holds the process.
    OtherOwnerStep other(Document().Parser.get());
    // The refusal can be seen only while the other step is active, so the test stops here if it
    // does not start.
    ASSERT_TRUE(other.Start());
    Solve();
    // The command must turn back before its first dialog, not after the options have been filled
    // in.
    EXPECT_EQ(0, script.umformenShown);
    other.Stop();
}

// The command with a host of the test's own: a function editor and an equations editor side by
// side in a frame, so that the question where the results go can be answered both ways.
class FakeSolverHost : public SolverHost {
public:
    explicit FakeSolverHost(wxWindow* parent) : frame_(new wxFrame(parent, wxID_ANY, "Equations", wxPoint(0, 0), wxSize(700, 400))) {
        functionEditor = new TQMEdit(frame_, wxID_ANY, wxPoint(0, 0), wxSize(340, 380), wxWANTS_CHARS, "QM-Edit",
                                     nullptr, EditMode::FunctionEditor);
        equationsEditor = new TQMEdit(frame_, wxID_ANY, wxPoint(350, 0), wxSize(340, 380), wxWANTS_CHARS, "QM-Edit",
                                      nullptr, EditMode::EquationsPane);
        // The solve needs a working template at entry 0; a document brings one along, this host
        // has to add it.
        templates.AppendNew();
        frame_->Show();
    }
    // Both editors are children of the frame and go with it, so they are not deleted separately.
    ~FakeSolverHost() override { frame_->Destroy(); }

    // Null when the focus is on no window or on one that is not an editor.
    TQMEdit* FocusedEditor() override { return dynamic_cast<TQMEdit*>(wxWindow::FindFocus()); }
    TQMEdit* CurrentEditor() override { return equationsEditor; }
    TQMEdit* FunctionEditor() override { return functionEditor; }
    void CollectFunctions(FunctionArrObj* list, bool allLines, TQMEdit& editor) override {
        // A null list means the host's own, the member collected. The view of the current document
        // does the collecting, but reads the lines of the editor passed in.
        View()->CollectFunctions(list ? list : &collected, allLines, &editor);
    }
    AuflVorlageObj& SolveTemplates() override { return templates; }
    QMComboData& ResultHistory() override { return histories[0]; }
    QMComboData& KeepHistory() override { return histories[1]; }
    QMComboData& KeeptogetherHistory() override { return histories[2]; }
    ParserObj& Parser() override { return parser; }
    bool IsModified() override { return modified; }
    // Counts the calls and leaves the modified flag as it is, so a test sees that saving was asked
    // for without a file being written.
    void Save() override { ++saves; }
    void MarkModified() override { modified = true; }
    wxWindow* TopWindow() override { return frame_; }

    static TQMView* View() { return dynamic_cast<TQMView*>(wxGetApp().DocManager->GetCurrentView()); }

    TQMEdit* functionEditor;
    TQMEdit* equationsEditor;
    AuflVorlageObj templates;
    QMComboData histories[3];
    ParserObj parser{DefaultNumListFormat};
    FunctionArrObj collected;
    bool modified = false;
    int saves = 0;

private:
    wxFrame* frame_;
};

// One solve for each answer. No puts the result into the equations editor, Yes into the function
// editor; the other editor must keep its text, and the focus must follow the result.
TEST_F(SolveCommandTest, TheResultsGoWhereTheQuestionSays) {
    for (int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(answer == wxID_NO ? "No" : "Yes");
        FakeSolverHost host(&Main());
        qmtest::Settle();
        host.functionEditor->InsertText(L"[f] = 1", false, false, false);
        FocusOn(*host.equationsEditor);
        for (const char* line : {"[a] = 1", "2*[x] = 6", "[b] = 2"}) {
            if (std::string(line) != "[a] = 1") ui.Key(WXK_RETURN);
            Type(line);
        }
        ui.Key(WXK_UP);  // the caret alone on the middle line: it is the one solved
        qmtest::Settle();
        SolveScript run;
        // With the warning on, a modified document is saved first when the user agrees.
        const bool warn = answer == wxID_YES;
        if (warn) {
            App().Options |= OptWarnSolve;
            host.modified = true;
            run.answers.push_back(wxID_YES);
        }
        run.answers.push_back(answer);
        run.umformen = [&](TQMUmformenDlg& dialog) {
            EXPECT_TRUE(XRCCTRL(dialog, "ID_SW20", wxRadioButton)->GetValue()) << "no selection";
            Enter(dialog, "ID_ERGEBNIS", "x");
            SetOption(dialog, "ID_GLANH", false);
            Click(dialog, wxID_OK);
        };
        run.solver = [&](TQMSolverDlg& dialog) {
            ASSERT_TRUE(WaitForStep(dialog));
            Click(dialog, wxID_OK);
        };
        script.Unregister();
        // Run is called directly on the host, past the menu, and returns after both dialogs are
        // done.
        SolveCommand(host).Run();
        script.Register();
        ASSERT_EQ(warn ? 2u : 1u, run.messages.size());
        EXPECT_EQ(warn ? 1 : 0, host.saves);
        EXPECT_TRUE(run.messages.back().StartsWith("Insert results in function editor")) << run.messages.back();
        const std::wstring equations = host.equationsEditor->GetPlainText();
        const std::wstring functions = host.functionEditor->GetPlainText();
        if (answer == wxID_NO) {
            // From 2*[x] = 6 follows [x] = 3. With appending off it replaces the middle line, the
            // one with the caret, and its neighbours stay.
            EXPECT_EQ(L"[a] = 1\r\n[x] = 3\r\n[b] = 2\r\n", equations);
            EXPECT_EQ(L"[f] = 1", functions);
            EXPECT_EQ(host.equationsEditor, wxWindow::FindFocus());
        } else {
            EXPECT_EQ(L"[a] = 1\r\n2*[x] = 6\r\n[b] = 2\r\n", equations) << "only the empty last line is added";
            EXPECT_EQ(L"[x] = 3\r\n", functions) << "the caret line of the function editor is replaced";
            EXPECT_EQ(host.functionEditor, wxWindow::FindFocus());
        }
        // The pass with No starts with the flag off, so there it proves that the command marked
        // the document itself.
        EXPECT_TRUE(host.modified);
    }
}

// A chain of quick steps may be taken several at a time within one idle call, and the next step
// may compute while the protocol takes the text of the last: the protocol must read exactly as
// when each step was shown on its own, description lines, conditions and headings included.
TEST_F(SolveCommandTest, AChainOfQuickStepsWritesTheSameProtocolAsSingleSteps) {
    // Format codes and line ends shown as escapes, so that a heading's bold counts too.
    const auto raw = [](TQMEdit& editor) {
        std::wstring text;
        for (int line = 1; line <= editor.LineCount(); ++line) {
            if (line > 1) text += L"|";
            for (const wchar_t c : std::wstring(editor.GetLineText(line).c_str())) {
                if (c >= 0x20) {
                    text += c;
                } else {
                    // A code below 0x20 gives two hex digits, so "<0c>" takes four characters and
                    // the terminator; eight leave room to spare.
                    wchar_t escape[8];
                    std::swprintf(escape, 8, L"<%02x>", static_cast<unsigned>(c));
                    text += escape;
                }
            }
        }
        return text;
    };
    using System = std::vector<std::pair<const wchar_t*, const wchar_t*>>;
    // The backslash stands for division. Putting [z] = [b]-[x] into [y] gives 2*[b]-2*[x]+[a], and
    // the first equation becomes 11*[x] = [a]+3*[b]+2, the root in the expected protocols.
    const System linear = {{L"4*[x]-([y]+[z])\\2", L"1"}, {L"[y]", L"2*[z]+[a]"}, {L"[z]", L"[b]-[x]"}};
    // Its steps describe what they did.
    const System quadratic = {{L"[x]^2+[y]", L"[a]"}, {L"[y]", L"2*[x]"}};
    const struct {
        const char* what;
        const System& system;
        unsigned options;
        const wchar_t* protocol;
    } cases[] = {
        {"chained", linear, 0, L"[z]|[a]|-> [x] :|[x]=([a]+3*[b]+2)\\11||"},
        {"chained with rules", linear, SolverShowRules,
         L"[z]|[a]|-> [x] :|[x]=([a]+3*[b]+2)\\11| ElimDiv: 2 <> 0| ElimDiv: 3 <> 0||"},
        {"step by step", linear, SolverStepProtocol | SolverShowRules,
         L"<0c>q<0c> 4*[x]-([y]+[z])\\2=1|<0c>q<0c> [y]=2*[z]+[a]|<0c>q<0c> [z]=[b]-[x]| <0c>q<0c>Elimination in "
         L"progress...| <0c>q<0c>Eliminated label [y] :|<0c>q<0c> [x]*8-[z]-2=2*[z]+[a]|<0c>q<0c> [z]=[b]-[x]| "
         L"ElimDiv: 2 <> 0| <0c>q<0c>Elimination in progress...| <0c>q<0c>Eliminated label [z] :|<0c>q<0c> "
         L"([x]*8-[a]-2)\\3=[b]-[x]| ElimDiv: 2 <> 0| <0c>q<0c>Elimination in progress...| <0c>q<0c>No label to "
         L"eliminate in this equation !| ElimDiv: 2 <> 0| ElimDiv: 3 <> 0| <0c>q<0c>Elimination in progress...| "
         L"<0c>q<0c>Solved for -> [x] :|<0c>q<0c> [x]=([a]+3*[b]+2)\\11| ElimDiv: 2 <> 0| ElimDiv: 3 <> 0||"},
        {"described, chained", quadratic, SolverShowRules,
         L"[a]|-> [x] :|[x]=(sqrt(2^2-(-[a]*4))+2)\\(-2)|[x]=(sqrt(2^2-(-[a]*4))-2)\\2| Solved square expression "
         L"(A*x^2+B*x+C = 0 -> x1/2 = (-B+-sqrt(B^2-4*A*C)/(2*A))| ElimDiv: (-2) <> 0||"},
        {"described, step by step", quadratic, SolverStepProtocol | SolverShowRules,
         L"<0c>q<0c> [x]^2+[y]=[a]|<0c>q<0c> [y]=2*[x]| <0c>q<0c>Elimination in progress...| <0c>q<0c>Eliminated "
         L"label [y] :|<0c>q<0c> -[x]^2+[a]=2*[x]| <0c>q<0c>Elimination in progress...| <0c>q<0c>No label to "
         L"eliminate in this equation !| <0c>q<0c>Elimination in progress...| <0c>q<0c>Solved for -> [x] :|<0c>q<0c> "
         L"[x]=(sqrt(2^2-(-[a]*4))+2)\\(-2)|<0c>q<0c> [x]=(sqrt(2^2-(-[a]*4))-2)\\2| Solved square expression "
         L"(A*x^2+B*x+C = 0 -> x1/2 = (-B+-sqrt(B^2-4*A*C)/(2*A))| ElimDiv: (-2) <> 0||"},
    };
    // The share is static and so common to all solver dialogs; it is kept here to be put back
    // after each change.
    const std::chrono::milliseconds share = TQMSolverDlg::idleShare;
    for (const auto& c : cases) {
        // Without the step protocol the steps follow one another with no OK in between; with it
        // each one waits for the user.
        const bool chained = !(c.options & SolverStepProtocol);
        // A chain runs in the event loop as it comes, and once more whole within one idle call.
        for (const bool oneCall : {false, true}) {
            // A solve that waits for OK after each step cannot run through in a single idle call.
            if (oneCall && !chained) continue;
            SCOPED_TRACE(std::string(c.what) + (oneCall ? ", in one idle call" : ""));
            FunctionArrObj list;
            // An entry left blank stands ahead of the equations; the list in the next test is
            // built the same way.
            list.AppendNew();
            for (const auto& [left, right] : c.system) {
                list.AppendNew();
                list.Current().Label = left;
                list.Current().Term = right;
            }
            // Shown without a modal loop, so the hook and its scripts take no part and the test
            // drives the dialog itself. It also has to destroy it, at the end of the pass.
            auto* dialog = new TQMSolverDlg(&list, L"x", L"a;b", L"", c.options, Document().Parser.get());
            ASSERT_TRUE(dialog->Create(&Main(), 3001, "Solve functions"));
            dialog->Show();
            if (oneCall) {
                // Ten minutes are far more than the chain needs, so the single idle event below
                // must carry it to its end. The old share returns directly afterwards, before any
                // check can leave the test.
                TQMSolverDlg::idleShare = std::chrono::minutes(10);
                wxIdleEvent idle;
                dialog->ProcessWindowEvent(idle);
                TQMSolverDlg::idleShare = share;
                EXPECT_FALSE(dialog->StepRunning());
                EXPECT_TRUE(dialog->ButtonsEnabled()) << "the chain has ended";
            }
            for (int oks = 0; oks < 20; ++oks) {
                ASSERT_TRUE(WaitForStep(*dialog));
                // A chain has ended by itself at the first wait. Step by step, OK is pressed until
                // the solver reports success and then no more, since another OK would close the
                // protocol before it is read.
                if (chained || dialog->Solver().succeeded) break;
                Click(*dialog, wxID_OK);
            }
            EXPECT_TRUE(dialog->Solver().succeeded);
            EXPECT_EQ(std::wstring(c.protocol), raw(*dialog->Editor()));
            dialog->Destroy();
            qmtest::Settle();
        }
    }
}

// The step protocol opens with the equations to solve, bold like the heading above them: each
// line carries the bold format, and the screen shows it with the ink of bold type. The ink of an
// equation's line, measured against the heading's, is compared with the same texts drawn here in
// the heading's font and in its normal weight.
TEST_F(SolveCommandTest, TheStepProtocolShowsTheEquationsToSolveBold) {
    // Half brightness is the border: the three channels add up to 765 at most. A grey of 127 gives
    // 381 and counts as ink, one of 128 gives 384 and does not.
    const auto dark = [](const wxImage& image, int x, int y) {
        return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384;
    };
    // Counts the dark pixels over the full width, with the rows top and bottom both included.
    const auto ink = [&](const wxImage& image, int top, int bottom) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < image.GetWidth(); ++x) count += dark(image, x, y);
        return count;
    };
    // The rows that hold ink, grouped into the bands of the text lines.
    const auto bands = [&](const wxImage& image) {
        std::vector<std::pair<int, int>> found;
        for (int y = 0; y < image.GetHeight(); ++y) {
            if (ink(image, y, y) == 0) continue;
            // A row directly below the last band extends it, any other opens a new one: ink in
            // rows 4 to 6 and 10 to 12 gives the bands (4,6) and (10,12).
            if (!found.empty() && found.back().second == y - 1) found.back().second = y;
            else found.emplace_back(y, y);
        }
        return found;
    };
    FunctionArrObj list;
    list.AppendNew();
    for (const auto& [left, right] : {std::pair{L"[x]+[y]", L"3"}, std::pair{L"[x]-[y]", L"1"}}) {
        list.AppendNew();
        list.Current().Label = left;
        list.Current().Term = right;
    }
    auto* dialog = new TQMSolverDlg(&list, L"x", L"", L"", SolverStepProtocol, Document().Parser.get());
    ASSERT_TRUE(dialog->Create(&Main(), 3001, "Solve functions"));
    dialog->Show();
    qmtest::Settle();
    TQMEdit& protocol = *dialog->Editor();
    // The three lines read below must exist: the heading and the two equations.
    ASSERT_GE(protocol.LineCount(), 3);
    for (int line = 0; line < 3; ++line) {
        const FormatStrObj& text = protocol.GetLineText(line);
        // All bits of the mask have to be set in the code in force at the end of the line; a part
        // of them is not enough.
        EXPECT_EQ(0x31, LineEditor::CodeBefore(text, text.Length()) & 0x31) << "line " << line << " is bold";
    }
    const auto drawn = [&](const wxString& text, wxFontWeight weight) {
        wxFont font = protocol.GetFont();
        font.SetPointSize(12);
        font.SetWeight(weight);
        wxBitmap bitmap(600, 80, 24);
        {
            // The inner block ends the drawing context, which releases the bitmap, before the
            // bitmap is turned into an image.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(font);
            dc.SetTextForeground(*wxBLACK);
            dc.DrawText(text, 4, 4);
        }
        const wxImage image = bitmap.ConvertToImage();
        // As a double, so the ratios below are not cut to whole numbers.
        return static_cast<double>(ink(image, 0, image.GetHeight() - 1));
    };
    // The caret stands on the empty line below the equations, in a band of its own.
    const wxImage shot = qmtest::CaptureClient(protocol);
    qmtest::SaveScreenshot(*dialog, "equations-to-solve");
    const std::vector<std::pair<int, int>> lines = bands(shot);
    ASSERT_GE(lines.size(), 3u) << "the heading and two equations";
    // Shares of the heading's ink are compared, not pixel counts, so a difference in scale between
    // the screen and the drawn bitmaps largely cancels out.
    const double heading = ink(shot, lines[0].first, lines[0].second);
    const double headingBold = drawn("Equations to solve:", wxFONTWEIGHT_BOLD);
    const wxString equations[] = {"[x]+[y]=3", "[x]-[y]=1"};
    // Band 0 is the heading, so the equation of band k is entry k-1.
    for (std::size_t k = 1; k < 3; ++k) {
        const double shown = ink(shot, lines[k].first, lines[k].second) / heading;
        const double bold = drawn(equations[k - 1], wxFONTWEIGHT_BOLD) / headingBold;
        const double normal = drawn(equations[k - 1], wxFONTWEIGHT_NORMAL) / headingBold;
        // The line must lie nearer to bold than to normal type. With a bold share of 0.50 and a
        // normal one of 0.40, a measured 0.47 passes, as 0.03 is less than 0.07; 0.43 would fail.
        EXPECT_LT(std::abs(shown - bold), std::abs(shown - normal))
            << "equation " << k << ": ink " << shown << " of the heading's, bold " << bold << ", normal " << normal;
    }
    dialog->Destroy();
    qmtest::Settle();
}

}  // namespace
