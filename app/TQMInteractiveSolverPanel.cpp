/*
 * Runs one hand-made transformation of equations at a time on a worker thread and writes the
 * result back through the view. A button handler sets operator and operand in data_,
 * StartInteractiveStep builds a parser and a solver and hands data_ to the runner, and OnIdle
 * polls until the step has ended and FinishStep passes the list on. The worker is given a pointer
 * to data_, which points to equations_ and the solver, so handlers that change these first make
 * sure that no step is running. Setting and inserting a substitution need no worker and finish
 * within their handlers.
 */
#include "app/TQMInteractiveSolverPanel.h"

#include "app/InteractiveStepCheck.h"
#include "app/TQMView.h"
#include "controls/HelpSectionDisplay.h"
#include "editor/gui/TQMEditSearch.h"
#include "expr/ParserObj.h"
#include "solver/SolverObj.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <chrono>

namespace {

// Upper limit of one wait in OnIdle. The wait holds up the event loop, so a larger value makes the
// window slower to react while a step runs.
constexpr int StepWaitMilliseconds = 500;

// Replaces from left to right and resumes behind the inserted text, so a replacement that contains
// the searched text is not replaced again: with x by (x+1), 2*x becomes 2*(x+1) and the search
// ends. The searched text must not be empty, as it would match at every position and the loop
// would not end.
void ReplaceAll(ZTPStr& text, const std::wstring& what, const std::wstring& by) {
    std::wstring s(text.c_str(), text.Length());
    for (size_t at = s.find(what); at != std::wstring::npos; at = s.find(what, at + by.size()))
        s.replace(at, what.size(), by);
    text.Assign(s.c_str(), static_cast<unsigned>(s.size()));
}

// Any id other than the four arithmetic buttons yields the equals sign; of the buttons bound to
// OnOperation that is ID_SOLVE.
wchar_t OperatorOf(int id) {
    if (id == XRCID("ID_ADD")) return L'+';
    if (id == XRCID("ID_SUBTRACT")) return L'-';
    if (id == XRCID("ID_MULTIPLY")) return L'*';
    if (id == XRCID("ID_DIVIDE")) return L'/';
    return L'=';
}

void Say(const wxString& text) {
    wxMessageBox(text, "Quarvelmatix", wxOK | wxICON_EXCLAMATION | wxCENTRE, wxTheApp->GetTopWindow());
}

}  // namespace

// Takes operator, operand, view and parser from the record, but points Equations at the panel's
// own list and leaves the solver empty until a step starts.
TQMInteractiveSolverPanel::TQMInteractiveSolverPanel(const InteractiveSolverData& record) {
    data_.Operator = record.Operator;
    data_.Operand.Assign(record.Operand.c_str(), record.Operand.Length());
    data_.View = record.View;
    data_.Parser = record.Parser;
    data_.Solver = nullptr;
    data_.Equations = &equations_;
    equations_.AppendNew();
}

// Stops the worker while all members it may use still exist.
TQMInteractiveSolverPanel::~TQMInteractiveSolverPanel() { StopStep(); }

void TQMInteractiveSolverPanel::StartInteractiveStep(bool takeExpression) {
    if (StepRunning() || solver_) return;
    // This panel is idle here, so an active step belongs to someone else; the request is dropped
    // with a beep.
    if (SolverStepRunner::StepActive()) {
        wxBell();
        return;
    }
    wxString text;
    if (takeExpression) {
        auto* box = dynamic_cast<wxComboBox*>(FindWindow(XRCID("ID_EXPRESSION")));
        text = box ? box->GetValue() : wxString();
        // Parentheses keep a typed sum together as one operand: a+b is subtracted as (a+b), not as
        // a with b left over. Addition and solving take the text as typed.
        const wxString operand = (data_.Operator == L'=' || data_.Operator == L'+') ? text : "(" + text + ")";
        data_.Operand.Assign(operand.wc_str(), static_cast<unsigned>(operand.length()));
    }
    data_.Equations = &equations_;
    solver_.reset();
    // The solver gets a raw pointer to this parser, so the parser is made first and may be
    // replaced only while no solver exists. It takes over the number format of the document's
    // parser, so that numbers are read the same way.
    stepParser_ = std::make_unique<ParserObj>(data_.Parser ? data_.Parser->NumFormat() : DefaultNumListFormat);
    solver_ = std::make_unique<SolverObj>(&equations_, L"", L"", L"", 0u, stepParser_.get(), nullptr, nullptr);
    data_.Solver = solver_.get();
    if (!data_.View || !data_.View->PrepareInteractiveStep()) {
        FinishStep();
        return;
    }
    // Checked only after the view's preparation, since the check reads equations_ and the target
    // editor. Without a typed expression it gets a null pointer instead of the text.
    const wxString refusal = CheckFor(target_.editor.get())
                                 .Operation(data_.Operator, takeExpression ? &text : nullptr, *stepParser_);
    if (!refusal.empty()) {
        solver_.reset();
        data_.Solver = nullptr;
        Say(refusal);
        return;
    }
    switch (runner_.Start(new InteractiveSolverThread(&data_), *solver_)) {
    case SolverStepRunner::StartResult::Started:
        UpdateControls(true);
        return;
    case SolverStepRunner::StartResult::Busy:
    case SolverStepRunner::StartResult::Failed:
        wxBell();
        // A leftover solver would make the test at the top of this method turn down every later
        // step.
        solver_.reset();
        data_.Solver = nullptr;
        return;
    }
}

// The runner is stopped before the solver is destroyed, because the worker may still be using it.
// The view is not told, so the results are lost. Also called when no step is running.
void TQMInteractiveSolverPanel::StopStep() {
    runner_.Stop();
    solver_.reset();
    data_.Solver = nullptr;
}

// The view gets the solver while it still exists; only then is it released, which allows the next
// step.
void TQMInteractiveSolverPanel::FinishStep() {
    if (data_.View) data_.View->ReplaceSelectedEquations(equations_, solver_.get(), &target_);
    solver_.reset();
    data_.Solver = nullptr;
}

// Every button works on equations windows; with none left it says so and changes nothing.
bool TQMInteractiveSolverPanel::HasEquationsWindow() const {
    return data_.View && data_.View->CheckEquationsWindow();
}

void TQMInteractiveSolverPanel::OnOperation(wxCommandEvent& event) {
    if (StepRunning() || !HasEquationsWindow()) return;
    data_.Operator = OperatorOf(event.GetId());
    StartInteractiveStep(true);
}

void TQMInteractiveSolverPanel::OnOptimize(wxCommandEvent&) {
    if (StepRunning() || !HasEquationsWindow()) return;
    // Adding 0 changes neither side's value, so the equations merely pass through the solver.
    // StartInteractiveStep gets false, or the expression field would overwrite this operand.
    data_.Operand.Assign(L"0", 1);
    data_.Operator = L'+';
    StartInteractiveStep(false);
}

TQMEdit* TQMInteractiveSolverPanel::SourceEditor() const {
    if (!data_.View) return nullptr;
    if (data_.View->currentEditor) return data_.View->currentEditor;
    return data_.View->functionEditor;
}

// The check of a button on editor, whose selected lines the panel's list already holds.
InteractiveStepCheck TQMInteractiveSolverPanel::CheckFor(TQMEdit* editor) {
    // A separate list, so that the selected equations in equations_ stay as they are. It remains
    // empty without an editor.
    FunctionArrObj all;
    if (editor) data_.View->CollectFunctions(&all, true, editor);
    return InteractiveStepCheck(equations_, InteractiveStepCheck::HoldsEquation(all),
                                editor && editor == data_.View->functionEditor);
}

void TQMInteractiveSolverPanel::OnSetCurrent(wxCommandEvent&) {
    TQMEdit* editor = SourceEditor();
    if (!editor || StepRunning() || !HasEquationsWindow()) return;
    // Refills equations_, the list a worker would be using, hence the test for a running step
    // above.
    data_.View->CollectFunctions(&equations_, false, editor);
    const wxString refusal = CheckFor(editor).Set();
    if (!refusal.empty()) {
        Say(refusal);
        return;
    }
    equations_.Select(1);
    const CpxObj& first = equations_.Current();
    substitutionLabel_.Assign(first.Label.c_str(), first.Label.Length());
    // The parentheses keep the term whole when it is inserted: with x = a+b, 2*x becomes 2*(a+b)
    // rather than 2*a+b. The text field shows the term without them.
    const std::wstring term = L"(" + std::wstring(first.Term.c_str(), first.Term.Length()) + L")";
    substitutionTerm_.Assign(term.c_str(), static_cast<unsigned>(term.size()));
    if (auto* shown = XRCCTRL(*this, "ID_CUREQUATION", wxTextCtrl))
        shown->SetValue(wxString(first.Label.c_str()) + " = " + wxString(first.Term.c_str()));
}

void TQMInteractiveSolverPanel::OnInsert(wxCommandEvent&) {
    TQMEdit* editor = SourceEditor();
    if (!editor || StepRunning() || !HasEquationsWindow()) return;
    data_.View->CollectFunctions(&equations_, false, editor);
    data_.Equations = &equations_;
    const wxString refusal =
        CheckFor(editor).Insert(substitutionLabel_.Length() > 0 && substitutionTerm_.Length() > 0);
    if (!refusal.empty()) {
        Say(refusal);
        return;
    }
    const std::wstring label(substitutionLabel_.c_str(), substitutionLabel_.Length());
    const std::wstring term(substitutionTerm_.c_str(), substitutionTerm_.Length());
    for (int i = 1; i < equations_.Count() && equations_.Select(i); ++i) {
        CpxObj& entry = equations_.Current();
        // Entries lacking a left or right side are left alone.
        if (entry.Label.Length() == 0 || entry.Term.Length() == 0) continue;
        ReplaceAll(entry.Label, label, term);
        ReplaceAll(entry.Term, label, term);
    }
    // No solver and no target are passed, since the list was collected just now and no step lies
    // in between.
    data_.View->ReplaceSelectedEquations(equations_, nullptr, nullptr);
}

void TQMInteractiveSolverPanel::OnIdle(wxIdleEvent& event) {
    // The worker is asked about at most every half second; a step that ends sooner is taken at
    // once.
    if (runner_.GetState() == SolverStepRunner::State::Running)
        runner_.WaitForEnd(std::chrono::steady_clock::now() + std::chrono::milliseconds(StepWaitMilliseconds));
    if (runner_.GetState() == SolverStepRunner::State::Ended) {
        runner_.Finish();
        FinishStep();
    }
    // Read after a finished step was taken over, so the buttons are released in this same pass.
    // While a step runs, RequestMore keeps idle events coming; without it polling would pause
    // until the user did something.
    const bool running = StepRunning();
    UpdateControls(running);
    event.RequestMore(running);
    event.Skip();
}

// Cancel stays usable throughout, and ID_BREAK is enabled only during a step, the opposite of the
// rest. As this runs on every idle event, only children whose state differs are touched.
void TQMInteractiveSolverPanel::UpdateControls(bool running) {
    for (wxWindow* child : GetChildren()) {
        if (child->GetId() == wxID_CANCEL) continue;
        const bool enable = child->GetId() == XRCID("ID_BREAK") ? running : !running;
        if (child->IsEnabled() != enable) child->Enable(enable);
    }
}

// Serves both ID_BREAK and the cancel button: either one stops the step, but only cancel goes on
// to close the panel.
void TQMInteractiveSolverPanel::OnCancel(wxCommandEvent& event) {
    StopStep();
    UpdateControls(false);
    if (event.GetId() != wxID_CANCEL) return;
    // The event comes from one of the panel's own buttons: the panel goes once it is done.
    if (data_.View) data_.View->ReturnFocusFrom(*this);
    Hide();
    CallAfter([this] { Destroy(); });
}

void TQMInteractiveSolverPanel::OnClose(wxCloseEvent& event) {
    StopStep();
    // Skipping lets the normal handling of the close event go on.
    event.Skip();
}

void TQMInteractiveSolverPanel::OnHelp(wxCommandEvent&) { DisplayHelpSection(3018); }

// clang-format off
wxBEGIN_EVENT_TABLE(TQMInteractiveSolverPanel, wxPanel)
    EVT_IDLE(TQMInteractiveSolverPanel::OnIdle)
    EVT_CLOSE(TQMInteractiveSolverPanel::OnClose)
    EVT_BUTTON(wxID_HELP, TQMInteractiveSolverPanel::OnHelp)
    EVT_BUTTON(wxID_CANCEL, TQMInteractiveSolverPanel::OnCancel)
    EVT_BUTTON(XRCID("ID_BREAK"), TQMInteractiveSolverPanel::OnCancel)
    EVT_BUTTON(XRCID("ID_MULTIPLY"), TQMInteractiveSolverPanel::OnOperation)
    EVT_BUTTON(XRCID("ID_DIVIDE"), TQMInteractiveSolverPanel::OnOperation)
    EVT_BUTTON(XRCID("ID_ADD"), TQMInteractiveSolverPanel::OnOperation)
    EVT_BUTTON(XRCID("ID_SUBTRACT"), TQMInteractiveSolverPanel::OnOperation)
    EVT_BUTTON(XRCID("ID_SOLVE"), TQMInteractiveSolverPanel::OnOperation)
    EVT_BUTTON(XRCID("ID_OPTIMIZE"), TQMInteractiveSolverPanel::OnOptimize)
    EVT_BUTTON(XRCID("ID_SETCURRENT"), TQMInteractiveSolverPanel::OnSetCurrent)
    EVT_BUTTON(XRCID("ID_INSERT"), TQMInteractiveSolverPanel::OnInsert)
wxEND_EVENT_TABLE()
// clang-format on
