#pragma once
// Runs one solver step at a time on a worker thread for an owner (the solver dialog, the
// interactive panel): start, poll from idle time, finish or stop. Only one step runs in the
// whole process, since all steps share the solver's render buffer: a start while another
// owner's step runs is refused, and the owner rings the bell.

#include "app/SolverStepThread.h"

#include <functional>

class SolverObj;

class SolverStepRunner {
public:
    enum class StartResult { Started, Busy, Failed };
    enum class State { Idle, Running, Ended };

    SolverStepRunner() = default;
    SolverStepRunner(const SolverStepRunner&) = delete;
    SolverStepRunner& operator=(const SolverStepRunner&) = delete;
    // A destroyed owner stops its step before its solver goes.
    ~SolverStepRunner();

    // Takes the thread, which works on solver: Create, priority 75, Run. On Failed and Busy the
    // thread object is already deleted; a thread that never ran is not joined, since that would
    // block for ever.
    StartResult Start(SolverStepThread* thread, SolverObj& solver);
    // Asked from idle time only.
    State GetState() const;
    // The state once the step has ended or deadline has passed, whichever comes first; asked
    // from idle time only, so the wait must be short.
    State WaitForEnd(SolverStepThread::Deadline deadline) const;
    // Joins an ended step and deletes its thread; the owner may read the solver afterwards.
    void Finish();
    // Asks a running step to stop, waits for it and deletes its thread.
    void Stop();

    // Whether any owner's step runs (or has ended but was not finished yet).
    static bool StepActive();

    // The thread calls that can fail, replaceable so that tests can make them fail.
    using ThreadCall = std::function<wxThreadError(wxThread&)>;
    static ThreadCall CreateCall;
    static ThreadCall RunCall;
    static void RestoreThreadCalls();

private:
    void Release();

    SolverStepThread* thread_ = nullptr;
    SolverObj* solver_ = nullptr;
};
