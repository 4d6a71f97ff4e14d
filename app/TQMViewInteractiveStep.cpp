// The interactive worker's body, apart from the view's window code: it runs on the worker
// thread and touches the step's record only (the step runner's tests build it without windows).

#include "app/InteractiveSolverThread.h"
#include "app/TQMView.h"
#include "solver/SolverObj.h"

bool TQMView::RunInteractiveStep(InteractiveSolverData& record) {
    return record.Solver && record.Solver->ApplyToBothSides(record.Operand.c_str(), record.Operator);
}
