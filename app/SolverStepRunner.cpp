/*
 * Start gives the runner a step's thread and claims the process-wide slot activeRunner. GetState
 * and WaitForEnd only look at the thread, while Finish and Stop join it and free the slot through
 * Release. A step that has ended keeps the slot until then, so a new Start gets Busy as long as
 * the old step is not finished.
 */
#include "app/SolverStepRunner.h"

#include "solver/SolverObj.h"

namespace {

// The runner whose step holds the process. Only the GUI thread starts and ends steps, so the
// plain pointer needs no lock.
const SolverStepRunner* activeRunner = nullptr;

wxThreadError CreateThread(wxThread& thread) { return thread.Create(); }
wxThreadError RunThread(wxThread& thread) { return thread.Run(); }

}  // namespace

SolverStepRunner::ThreadCall SolverStepRunner::CreateCall = CreateThread;
SolverStepRunner::ThreadCall SolverStepRunner::RunCall = RunThread;

void SolverStepRunner::RestoreThreadCalls() {
    CreateCall = CreateThread;
    RunCall = RunThread;
}

SolverStepRunner::~SolverStepRunner() { Stop(); }

bool SolverStepRunner::StepActive() { return activeRunner != nullptr; }

SolverStepRunner::StartResult SolverStepRunner::Start(SolverStepThread* thread, SolverObj& solver) {
    if (thread_ || activeRunner) {
        delete thread;
        return StartResult::Busy;
    }
    // A stop request left from an earlier Stop is cleared before the thread can run, or the new
    // step could see it and quit.
    solver.stopRequested = false;
    if (CreateCall(*thread) != wxTHREAD_NO_ERROR) {
        delete thread;
        return StartResult::Failed;
    }
    thread->SetPriority(75);
    if (RunCall(*thread) != wxTHREAD_NO_ERROR) {
        delete thread;
        return StartResult::Failed;
    }
    // Recorded only once the thread runs, so a failed start leaves the runner idle and the slot
    // free.
    thread_ = thread;
    solver_ = &solver;
    activeRunner = this;
    return StartResult::Started;
}

SolverStepRunner::State SolverStepRunner::GetState() const {
    if (!thread_) return State::Idle;
    if (thread_->StepEnded()) return State::Ended;
    // A thread that is no longer running counts as ended even without its flag, so the owner still
    // comes to Finish.
    return thread_->IsRunning() ? State::Running : State::Ended;
}

SolverStepRunner::State SolverStepRunner::WaitForEnd(SolverStepThread::Deadline deadline) const {
    if (!thread_) return State::Idle;
    if (thread_->WaitUntilEnded(deadline)) return State::Ended;
    return GetState();
}

void SolverStepRunner::Finish() {
    if (!thread_) return;
    thread_->Wait();
    Release();
}

void SolverStepRunner::Stop() {
    if (!thread_) return;
    // The flag is only a request: Wait blocks until RunStep has returned by itself.
    if (thread_->IsRunning()) solver_->stopRequested = true;
    thread_->Wait();
    Release();
}

void SolverStepRunner::Release() {
    delete thread_;
    thread_ = nullptr;
    solver_ = nullptr;
    if (activeRunner == this) activeRunner = nullptr;
}
