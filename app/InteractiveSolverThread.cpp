#include "app/InteractiveSolverThread.h"

#include "app/TQMView.h"

wxThread::ExitCode InteractiveSolverThread::Entry() {
    const bool result = TQMView::RunInteractiveStep(*data);
    return reinterpret_cast<ExitCode>(static_cast<wxIntPtr>(result));
}
