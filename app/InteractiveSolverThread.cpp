/*
 * Runs one interactive solver step in the worker and returns its success as exit code, 1 or 0.
 */
#include "app/InteractiveSolverThread.h"

#include "app/TQMView.h"

wxThread::ExitCode InteractiveSolverThread::RunStep() {
    const bool result = TQMView::RunInteractiveStep(*data);
    return reinterpret_cast<ExitCode>(static_cast<wxIntPtr>(result));
}
