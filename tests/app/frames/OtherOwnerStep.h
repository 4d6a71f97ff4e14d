#pragma once
// Another owner's solver step, holding the process until it is stopped: what the one-step-at-a-
// time guard refuses a second start for.

#include "app/SolverStepRunner.h"
#include "expr/FunctionArrObj.h"
#include "solver/SolverObj.h"

#include <wx/utils.h>

class OtherOwnerStep {
public:
    explicit OtherOwnerStep(ParserObj* parser) : solver_(&list_, L"", L"", L"", 0, parser, nullptr, nullptr) {}

    bool Start() { return runner_.Start(new Spin(solver_), solver_) == SolverStepRunner::StartResult::Started; }
    void Stop() { runner_.Stop(); }

private:
    class Spin : public SolverStepThread {
    public:
        explicit Spin(SolverObj& solver) : solver_(solver) {}

    protected:
        ExitCode RunStep() override {
            while (!solver_.stopRequested) wxMilliSleep(1);
            return nullptr;
        }

    private:
        SolverObj& solver_;
    };

    FunctionArrObj list_;
    SolverObj solver_;
    SolverStepRunner runner_;  // declared last: it stops the step before the solver goes
};
