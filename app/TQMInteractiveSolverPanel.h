#pragma once
// The interactive solver panel: transforms the selected equations of the current editor step
// by step by hand. An operation (add, subtract, multiply or divide both sides by the
// expression, solve for it, optimise) runs on a worker with a solver of its own; when it has
// ended, the results replace the lines it was started on. "Set" takes the first selected
// equation, "Insert" puts its right side in place of its left side in the selected equations.

#include "app/InteractiveSolverThread.h"
#include "app/InteractiveStepCheck.h"
#include "app/SolverStepRunner.h"
#include "expr/FunctionArrObj.h"

#include <wx/panel.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

class ParserObj;
class SolverObj;
class TQMEdit;

// The lines a step was started on: the results go there only while they are unchanged.
struct EquationTarget {
    wxWeakRef<TQMEdit> editor;
    unsigned start = 0;
    unsigned end = 0;
    std::wstring text;
    std::vector<bool> taken;  // per line: whether it went to the solver (it has a left side)
};

class TQMInteractiveSolverPanel : public wxPanel {
public:
    // Copies the record (operator, operand, view, parser); the layout is loaded afterwards.
    explicit TQMInteractiveSolverPanel(const InteractiveSolverData& record);
    ~TQMInteractiveSolverPanel() override;

    // Starts the stored operation; with takeExpression the operand comes from the expression
    // field. Nothing happens while a step runs.
    void StartInteractiveStep(bool takeExpression);
    // Stops a running step and throws its results away.
    void StopStep();
    // The view is going: the step stops, and the panel touches the view no more.
    void DetachView() {
        StopStep();
        data_.View = nullptr;
    }
    bool StepRunning() const { return runner_.GetState() != SolverStepRunner::State::Idle; }

    InteractiveSolverData& Record() { return data_; }
    FunctionArrObj& Equations() { return equations_; }
    EquationTarget& Target() { return target_; }

private:
    void OnOperation(wxCommandEvent& event);
    void OnOptimize(wxCommandEvent& event);
    void OnSetCurrent(wxCommandEvent& event);
    void OnInsert(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnHelp(wxCommandEvent& event);

    void FinishStep();
    void UpdateControls(bool running);
    TQMEdit* SourceEditor() const;
    InteractiveStepCheck CheckFor(TQMEdit* editor);
    bool HasEquationsWindow() const;

    InteractiveSolverData data_;
    FunctionArrObj equations_;
    // The worker's own parser: the document's serves the windows meanwhile.
    std::unique_ptr<ParserObj> stepParser_;
    std::unique_ptr<SolverObj> solver_;
    EquationTarget target_;
    ZTPStr substitutionLabel_;
    ZTPStr substitutionTerm_;
    // Declared last: it stops a running step before the solver and the list go.
    SolverStepRunner runner_;

    wxDECLARE_EVENT_TABLE();
};
