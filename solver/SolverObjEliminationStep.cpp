// The entry points a window drives: one elimination step over the equation list, the final
// solve for the searched label, and one operation applied to both sides of every equation.

#include "solver/SolverObj.h"
#include "solver/TermPieces.h"

#include <cwchar>
#include <string>

using namespace TermPieces;

namespace {

bool Listed(const ZTPStr& left) { return !left.IsEmpty() && left[0] != L' '; }

void AppendEquationLines(ZTPStr& out, FunctionArrObj& list, bool skipControl) {
    for (int i = 1; i < list.Count(); ++i) {
        const CpxObj& entry = list[i];
        if (!Listed(entry.Label) || (skipControl && entry.Label[0] < 32)) continue;
        out.Append(entry.Label);
        out.AppendChar(L'=');
        out.Append(entry.Term);
        out.Append(L"\r\n");
    }
}

}  // namespace

bool SolverObj::EliminationStep() {
    stepDone = false;
    resultText.Clear();
    if (!equations) return false;
    if (!degenerateChecked_ && !finished && errorCode == 0) {
        degenerateChecked_ = true;
        if (const int outcome = DegenerateOutcome()) {
            SetError(outcome);
            AppendFinalResult();
            succeeded = false;
            finished = true;
            return stepDone = true;
        }
    }
    if (currentEquation >= equations->Count() || finished || errorCode != 0) {
        if (finished) return false;
        const bool stopped = stopRequested.load();
        if (errorCode == 0 && !stopped) SolveForSearchedLabel();
        succeeded = errorCode == 0 && !stopRequested.load();
        finished = true;
        stepDone = true;
        return true;
    }
    if (traceLog) traceLog->Clear();
    ZTPStr left, right, label;
    int examined = currentEquation;
    do {
        if (stopRequested.load()) return stepDone = true;
        label = searchedLabel;
        examined = currentEquation;
        CpxObj& entry = (*equations)[examined];
        // The left side too: a label holding a round bracket reads alone but not inside a group.
        if (!FunctionArrObj::CheckBrackets(entry.Term.c_str()) ||
            !FunctionArrObj::CheckBrackets(entry.Label.c_str()))
            SetError(SolverParenthesisError);
        if (errorCode == 0) {
            if (!entry.Term.IsEmpty()) {
                left = entry.Label;
                right = entry.Term;
                if (Listed(left)) {
                    const unsigned before = conditionsText.Length();
                    SolveForLabel(left, right, label, true, extractConstants, false);
                    NoteConditions(examined, before);
                } else {
                    label.Clear();
                }
            } else {
                label.Clear();
            }
        }
        if (stopRequested.load()) return stepDone = true;
        if (errorCode == 0 && !label.IsEmpty()) (*equations)[examined].Flags |= SolverUsedMark;
        ++currentEquation;
        if (currentEquation >= equations->Count()) break;
        // An equation already of the form [searched] = ... is passed over like any other
        // that gives no label: the equations after it may still eliminate labels it holds.
    } while (label.IsEmpty() && errorCode == 0);

    // After an error the step stores nothing: the run has failed, and its lines show the
    // equations as they stood.
    bool changed = false;
    if (errorCode == 0) {
        if (!label.IsEmpty() && left != searchedLabel.c_str()) {
            for (int i = 1; i < equations->Count() && errorCode == 0; ++i) {
                if (i == examined) continue;
                if (stopRequested.load()) return stepDone = true;
                ZTPStr otherLeft = (*equations)[i].Label;
                ZTPStr otherRight = (*equations)[i].Term;
                if (!Listed(otherLeft)) continue;
                const unsigned before = conditionsText.Length();
                bool rewritten = SubstituteSolved(left, right, otherLeft, otherRight, extractConstants);
                NoteConditions(i, before);
                if (stopRequested.load()) return stepDone = true;
                if (errorCode != 0) break;
                changed = changed || rewritten;
                CpxObj& other = (*equations)[i];
                other.Label = otherLeft;
                other.Term = otherRight;
            }
            if (errorCode == 0) keptLabels.insert(left);
        } else if (left == searchedLabel.c_str()) {
            CpxObj& entry = (*equations)[examined];
            entry.Label = left;
            entry.Term = right;
            currentEquation = equations->Count();
        }
    }
    if (errorCode == 0) {
        if (changed) {
            equations->Select(examined);
            equations->DeleteCurrent();
            if (static_cast<std::size_t>(examined) < entryConditions_.size())
                entryConditions_.erase(entryConditions_.begin() + examined);
            if (currentEquation > examined) --currentEquation;
        } else if (!label.IsEmpty()) {
            CpxObj& entry = (*equations)[examined];
            entry.Label = left;
            entry.Term = right;
        }
    }
    SortUniqueLines(conditionsText);
    if (descriptionLog) SortUniqueLines(*descriptionLog);
    if (stepProtocol) {
        if ((changed && !label.IsEmpty()) || errorCode != 0) {
            resultText.Append(label);
            resultText.Append(errorCode != 0 ? L" !\r\n" : L" :\r\n");
            AppendEquationLines(resultText, *equations, false);
        }
    } else if (!label.IsEmpty() && errorCode == 0) {
        resultText.Append(left);
        resultText.Append(L"\r\n");
    }
    stepDone = true;
    return true;
}

bool SolverObj::SubstituteSolved(const ZTPStr& label, const ZTPStr& expression, ZTPStr& otherLeft,
                                 ZTPStr& otherRight, bool extract) {
    if (Halted()) return false;
    Trace(L" FGS");
    ZTPStr labelCopy = label;
    const ZTPStr expressionCopy = expression;
    SolveForLabel(otherLeft, otherRight, labelCopy, false, extract, false);
    if (Halted()) return false;
    if (labelCopy.IsEmpty()) return ReplaceLabel(label, expressionCopy, otherLeft, otherRight);
    otherLeft = expressionCopy;
    return true;
}

void SolverObj::NoteConditions(int index, unsigned before) {
    if (index < 0 || conditionsText.Length() <= before) return;
    if (entryConditions_.size() <= static_cast<std::size_t>(index))
        entryConditions_.resize(static_cast<std::size_t>(index) + 1);
    entryConditions_[static_cast<std::size_t>(index)].Append(
        SliceText(conditionsText, before, conditionsText.Length()));
}

bool SolverObj::ReplaceLabel(const ZTPStr& label, const ZTPStr& expression, ZTPStr& otherLeft,
                             ZTPStr& otherRight) {
    // The label stands where it cannot be isolated (in a power, inside a function): it is
    // replaced by its value where it stands.
    const std::wstring name(label.c_str());
    const std::wstring value = L"(" + std::wstring(expression.c_str()) + L")";
    bool replaced = false;
    for (ZTPStr* side : {&otherLeft, &otherRight}) {
        std::wstring text(side->c_str());
        for (std::size_t at = text.find(name); at != std::wstring::npos;
             at = text.find(name, at + value.size())) {
            text.replace(at, name.size(), value);
            replaced = true;
        }
        *side = text.c_str();
    }
    return replaced;
}

void SolverObj::SolveForSearchedLabel() {
    if (Halted()) return;
    Trace(L" EUF");
    const int firstExtra = equations->Count();
    std::vector<SolvedCandidate> candidates;
    std::vector<unsigned> flagsBefore;
    // A root may break only the conditions met on the way of its own equation: another
    // equation's division says nothing about it. Second solutions inherit their equation's.
    std::vector<ZTPStr> inherited;
    for (int i = 1; i < equations->Count() && errorCode == 0; ++i) {
        if (stopRequested.load()) return;
        keptLabels.clear();
        if ((*equations)[i].Term.IsEmpty()) continue;
        ZTPStr left = (*equations)[i].Label;
        ZTPStr right = (*equations)[i].Term;
        ZTPStr label = searchedLabel;
        const int countBefore = equations->Count();
        const unsigned flags = (*equations)[i].Flags;
        const unsigned conditionsBefore = conditionsText.Length();
        SolveForLabel(left, right, label, false, extractConstants, false);
        if (stopRequested.load()) return;
        ZTPStr conditions = SliceText(conditionsText, conditionsBefore, conditionsText.Length());
        if (static_cast<std::size_t>(i) < entryConditions_.size())
            conditions.Append(entryConditions_[static_cast<std::size_t>(i)]);
        if (i >= firstExtra && static_cast<std::size_t>(i - firstExtra) < inherited.size())
            conditions.Append(inherited[static_cast<std::size_t>(i - firstExtra)]);
        inherited.resize(static_cast<std::size_t>(equations->Count() - firstExtra), conditions);
        CpxObj& entry = (*equations)[i];
        if (label == searchedLabel.c_str() && errorCode == 0) entry.Flags |= SolverUsedMark;
        // Solved only when the label stands alone on the left and no longer on the right; such
        // an equation is stored once the results are chosen.
        if (left == searchedLabel.c_str() && !std::wcsstr(right.c_str(), searchedLabel.c_str())) {
            SolvedCandidate candidate;
            candidate.index = i;
            candidate.left = left;
            candidate.right = right;
            candidate.single = equations->Count() == countBefore;
            candidate.conditions = conditions;
            candidates.push_back(candidate);
            flagsBefore.push_back(flags);
        } else if (errorCode == 0 && !left.IsEmpty() && left[0] == L'[') {
            entry.Label = left;
            entry.Term = right;
        }
    }
    if (errorCode == 0 && !stopRequested.load()) ChooseResults(candidates, firstExtra);
    if (stopRequested.load()) return;
    bool reached = false;
    // From the last on, so that removing an added equation keeps the earlier indices.
    for (std::size_t k = candidates.size(); k-- > 0;) {
        const SolvedCandidate& c = candidates[k];
        CpxObj& entry = (*equations)[c.index];
        if (c.adopted && errorCode == 0) {
            entry.Label = c.left;
            entry.Term = c.right;
            reached = true;
        } else if (c.index >= firstExtra || entry.Label == searchedLabel.c_str()) {
            // Not listed: an added equation, or one that would read as a result.
            equations->Select(c.index);
            equations->DeleteCurrent();
        } else {
            entry.Flags = flagsBefore[k];
        }
    }
    // Without a root the equations may hold whatever value the label takes; a root where a
    // divisor of the way is 0 is then no answer.
    const bool free = errorCode == 0 && !reached && !stopRequested.load() && LeavesLabelFree();
    if (errorCode == 0 && !free && !stopRequested.load()) {
        std::vector<ZTPStr> listed;
        for (const SolvedCandidate& c : candidates)
            if (c.adopted) listed.push_back(c.right);
        if (AddRootsWhereDivisorsVanish(listed)) reached = true;
    }
    if (stopRequested.load()) return;
    SortUniqueLines(conditionsText);
    if (descriptionLog) SortUniqueLines(*descriptionLog);
    // A label left free is restricted by none of the divisions of the way that did not reach it.
    if (free) conditionsText.Clear();
    if (errorCode == 0 && !reached)
        SetError(free ? SolverEveryValue : StatesFalseEquality() ? SolverNoValue : SolverNotSolved);
    AppendFinalResult();
}

void SolverObj::AppendFinalResult() {
    resultText.Append(L"-> ");
    resultText.Append(searchedLabel);
    resultText.Append(errorCode != 0 ? L" !\r\n" : L" :\r\n");
    AppendEquationLines(resultText, *equations, true);
}

bool SolverObj::ApplyToBothSides(const wchar_t* operand, wchar_t op) {
    Init();
    if (!equations || equations->Count() < 2) return errorCode == 0;
    if (!FunctionArrObj::CheckBrackets((*equations)[equations->Count() - 1].Term.c_str()) ||
        !FunctionArrObj::CheckBrackets(operand))
        SetError(SolverParenthesisError);
    const bool arithmetic = op == L'+' || op == L'-' || op == L'*' || op == L'/';
    if (!arithmetic && op != L'=') return false;
    for (int i = 1; i < equations->Count() && errorCode == 0; ++i) {
        if (stopRequested.load()) return false;
        ZTPStr left = (*equations)[i].Label;
        ZTPStr right = (*equations)[i].Term;
        if (!Listed(left)) continue;
        if (!FunctionArrObj::CheckBrackets(left.c_str()) || !FunctionArrObj::CheckBrackets(right.c_str())) {
            SetError(SolverParenthesisError);
            break;
        }
        if (op == L'=') {
            // Each equation is solved for the operand as given, whatever the one before gave.
            ZTPStr label(operand);
            SolveForLabel(left, right, label, false, false, false);
        } else {
            if (right.IsEmpty()) continue;
            ZTPStr term(operand);
            TokeniseEquation(left, right, true);
            TokeniseTerm(term, false);
            CollectTerms(left);
            CollectTerms(right);
            MultiplyOut(left, right);
            if (errorCode != 0) return false;
            for (ZTPStr* side : {&left, &right}) {
                if (op == L'*' || op == L'/')
                    MultiplyBy(*side, op, term.c_str());
                else
                    AppendSummand(*side, op, term.c_str());
                NormaliseTerm(*side, true);
                *side = RenderTerm(*side);
            }
        }
        if (stopRequested.load()) return false;
        if (errorCode == 0) {
            CpxObj& entry = (*equations)[i];
            entry.Label = left;
            entry.Term = right;
        }
    }
    return errorCode == 0 && !stopRequested.load();
}
