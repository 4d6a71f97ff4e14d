/*
 * Runs one elimination step and passes its bool on as exit code 1 or 0.
 */
#include "app/QMSolverThread.h"

#include "solver/SolverObj.h"

wxThread::ExitCode QMSolverThread::RunStep() {
    const bool result = solver->EliminationStep();
    return reinterpret_cast<ExitCode>(static_cast<wxIntPtr>(result));
}
