#pragma once
// The worker of one elimination step of the solver dialog.

#include <wx/thread.h>

class SolverObj;

class QMSolverThread : public wxThread {
public:
    explicit QMSolverThread(SolverObj* solverObj) : wxThread(wxTHREAD_JOINABLE), solver(solverObj) {}
    ~QMSolverThread() override = default;

    SolverObj* solver;  // not owned

protected:
    // The step's result is the exit code, which nobody reads: the owner reads the solver.
    ExitCode Entry() override;
};
