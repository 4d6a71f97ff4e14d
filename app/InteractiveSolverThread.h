#pragma once
// The worker of one both-sides operation of the interactive solver: it applies the operator
// with its operand to the record's solver, which works on the record's equation list.

#include "expr/FastString.h"

#include "app/SolverStepThread.h"

class FunctionArrObj;
class ParserObj;
class SolverObj;
class TQMView;

// The interactive panel's copy of one operation; the worker touches nothing else.
struct InteractiveSolverData {
    wchar_t Operator = L'=';
    ZTPStr Operand;
    SolverObj* Solver = nullptr;
    FunctionArrObj* Equations = nullptr;
    ParserObj* Parser = nullptr;
    TQMView* View = nullptr;  // read on the GUI thread only
};

class InteractiveSolverThread : public SolverStepThread {
public:
    explicit InteractiveSolverThread(InteractiveSolverData* record) : data(record) {}
    ~InteractiveSolverThread() override = default;

    InteractiveSolverData* data;  // not owned

protected:
    ExitCode RunStep() override;
};
