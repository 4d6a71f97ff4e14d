#pragma once
// The worker of one solver step. Besides ending as every joinable thread does, it tells at once
// that its step is over, so that an owner waiting for a quick step wakes when the step ends
// instead of at its next look.

#include <wx/thread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

class SolverStepThread : public wxThread {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    SolverStepThread() : wxThread(wxTHREAD_JOINABLE) {}

    // Whether the step has run to its end; the thread itself may still be finishing.
    bool StepEnded() const;
    // Waits until the step has ended or deadline has passed; whether it has ended.
    bool WaitUntilEnded(Deadline deadline) const;

protected:
    virtual ExitCode RunStep() = 0;

private:
    ExitCode Entry() final;

    mutable std::mutex mutex_;
    mutable std::condition_variable endedSignal_;
    bool ended_ = false;
};
