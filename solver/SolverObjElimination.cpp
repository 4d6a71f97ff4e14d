// Common-factor elimination of two terms.

#include "solver/SolverObj.h"

void SolverObj::EliminateCommonFactor(ZTPStr& left, ZTPStr& right) {
    Trace(L" FGK");
    if (left.IsEmpty() || right.IsEmpty()) return;
}
