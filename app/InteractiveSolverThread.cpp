#include "app/InteractiveSolverThread.h"

#include "solver/SolverObj.h"

wxThread::ExitCode InteractiveSolverThread::RunStep() {
    const bool result = data->Solver->ApplyToBothSides(data->Operand.c_str(), data->Operator);
    return reinterpret_cast<ExitCode>(static_cast<wxIntPtr>(result));
}
