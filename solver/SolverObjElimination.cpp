// Common-factor elimination of two terms.

#include "solver/SolverObj.h"

#include "solver/FaktorenVar.h"
#include "solver/SumFakMatrixObj.h"
#include "solver/TermPieces.h"

void SolverObj::EliminateCommonFactor(ZTPStr& left, ZTPStr& right) {
    Trace(L" FGK");
    if (left.IsEmpty() || right.IsEmpty() || Halted()) return;
    SumFakMatrixObj matrix(parser, traceLog, &stopRequested);
    matrix.Build(left, right);
    if (matrix.L == 0 || matrix.R == 0) return;
    FaktorenVar search(&matrix);
    if (static_cast<float>(search.EstimateCombinations()) >= FaktorenVar::EstimateLimit ||
        !search.HasCopies())
        return;
    if (!search.IsFeasible() && !search.NextVariant()) return;
    ZTPStr newLeft(left);
    ZTPStr newRight(right);
    ZTPStr factorText;
    bool found = search.TryEliminate(newLeft, newRight, factorText);
    while (!found && search.NextVariant()) found = search.TryEliminate(newLeft, newRight, factorText);
    if (!found || Halted()) return;
    ZTPStr factor;
    JoinFactorLists(factor, factorText);
    TermPieces::RemoveLeadingPlus(factor);
    // Terms that share the factor 0 are both 0: dividing it out would make them something else.
    if (IsZeroTerm(factor)) return;
    ZTPStr line(L" Elim: ");
    line.Append(RenderTerm(factor));
    // A stop while rendering leaves a partial text: then nothing changes.
    if (Halted()) return;
    line.Append(L" <> 0\r\n");
    conditionsText.Append(line);
    TermPieces::RemoveLeadingPlus(newLeft);
    TermPieces::RemoveLeadingPlus(newRight);
    left = newLeft;
    right = newRight;
}
