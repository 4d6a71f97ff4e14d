#pragma once
// Solves a system of equations for a label by elimination and shows the course of the solution
// in its editor, the protocol. Each elimination step runs on a worker thread; without the step
// protocol the steps follow one another, with it each waits for OK.

#include "app/SolverStepRunner.h"
#include "editor/gui/TQMEditDlg.h"
#include "expr/FastString.h"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>

class FunctionArrObj;
class ParserObj;
class SolverObj;

class TQMSolverDlg : public TQMEditDlg {
public:
    // The solver works on equations (the caller's) with a parser of its own in the notation of
    // parser, so that the GUI thread keeps the document's parser for itself.
    TQMSolverDlg(FunctionArrObj* equations, const wchar_t* searchedLabel, const wchar_t* keepText,
                 const wchar_t* keepTogetherText, std::uint32_t optionWord, ParserObj* parser);
    ~TQMSolverDlg() override;

    bool Create(wxWindow* parent, int id, const wxString& title);
    // Starts the next step; false when one runs already.
    bool StartElimination();
    void CopyTraceToClipboard();

    void OnCancel() override;
    void OnIdle(wxIdleEvent& event) override;
    void OnOK() override;
    void OnClose(wxCloseEvent& event);

    SolverObj& Solver() { return *solver; }
    bool StepRunning() const { return runner_.GetState() != SolverStepRunner::State::Idle; }

    std::uint32_t optionWord;
    ParserObj* parser;  // the document's; not owned

    // At most this much of one idle call goes to waiting for steps and showing their results;
    // tests widen it to take a whole chain in one call.
    static std::chrono::milliseconds idleShare;

private:
    void OnOKButton(wxCommandEvent& event);
    void ProcessResults();
    SolverStepRunner::StartResult StartStep();
    // A step that did not start leaves only Cancel.
    void ReportStart(SolverStepRunner::StartResult result);
    void StepFailed(const wxString& message);
    // Appends parts at the end of the protocol in bold 12 points behind an unformatted blank.
    void InsertHeading(std::initializer_list<const wchar_t*> parts);
    void Insert(const wchar_t* text);
    void CaretToEnd();
    // The last step's description lines, each translated, behind a blank; empties the log.
    ZTPStr TakeDescriptionLines();
    void InsertConditions();

    std::unique_ptr<ParserObj> stepParser_;

public:
    // A description line in the user's language: a fixed text, or a fixed text followed by
    // ": " and the terms it is about.
    static wxString TranslatedDescription(const wxString& line);

    ZTPStr traceText;
    ZTPStr descriptionText;
    // Declared after the texts and the step parser that the solver refers to.
    std::unique_ptr<SolverObj> solver;

private:
    // Declared last: its destructor stops a running step before the solver goes.
    SolverStepRunner runner_;

    wxDECLARE_EVENT_TABLE();
};
