#pragma once
// The worker of one elimination step of the solver dialog.

#include "app/SolverStepThread.h"

class SolverObj;

class QMSolverThread : public SolverStepThread {
public:
    explicit QMSolverThread(SolverObj* solverObj) : solver(solverObj) {}
    ~QMSolverThread() override = default;

    SolverObj* solver;  // not owned

protected:
    // The step's result is the exit code, which nobody reads: the owner reads the solver.
    ExitCode RunStep() override;
};
