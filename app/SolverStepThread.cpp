/*
 * Entry runs the step, then sets ended_ under the mutex and wakes the waiters; StepEnded and
 * WaitUntilEnded read the flag under the same mutex.
 */
#include "app/SolverStepThread.h"

wxThread::ExitCode SolverStepThread::Entry() {
    const ExitCode result = RunStep();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }
    endedSignal_.notify_all();
    return result;
}

bool SolverStepThread::StepEnded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

bool SolverStepThread::WaitUntilEnded(Deadline deadline) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping too, so a step that ended earlier is not missed.
    return endedSignal_.wait_until(lock, deadline, [this] { return ended_; });
}
