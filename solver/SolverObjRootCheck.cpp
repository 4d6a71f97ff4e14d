// Checking a root against the system as typed: a way that divided by a term holding the label
// loses the roots that make that term 0, yet such a root may still solve the equations.

#include "solver/SolverObj.h"

#include "expr/ParserBaseObj.h"
#include "expr/Translatable.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The labels of readable text in order of first occurrence, each once, brackets included.
std::vector<std::wstring> LabelsOf(const std::wstring& text) {
    std::vector<std::wstring> labels;
    for (std::size_t at = text.find(L'['); at != std::wstring::npos; at = text.find(L'[', at + 1)) {
        const std::size_t end = text.find(L']', at);
        if (end == std::wstring::npos) break;
        const std::wstring label = text.substr(at, end - at + 1);
        bool known = false;
        for (const std::wstring& l : labels) known = known || l == label;
        if (!known) labels.push_back(label);
        at = end;
    }
    return labels;
}

std::wstring Replaced(std::wstring text, const std::wstring& label, const std::wstring& value) {
    // An empty label is found before every character, the inserted text included, for ever.
    if (label.empty()) return text;
    const std::wstring bracketed = L"(" + value + L")";
    for (std::size_t at = text.find(label); at != std::wstring::npos;
         at = text.find(label, at + bracketed.size()))
        text.replace(at, label.size(), bracketed);
    return text;
}

// A value as an exact fraction: the fraction itself when a small denominator gives it, else one
// close enough that evaluating the equations still tells 0 from a value that is not.
std::wstring FractionText(double value) {
    for (long long q = 1; q <= 1000; ++q) {
        const double scaled = value * static_cast<double>(q);
        const double n = std::round(scaled);
        if (std::fabs(n - scaled) <= 1e-9 * std::fmax(1.0, std::fabs(scaled)))
            return std::to_wstring(static_cast<long long>(n)) + L"\\" + std::to_wstring(q);
    }
    double q = 1e12;
    while (q > 1 && std::fabs(value) * q > 1e15) q /= 10;
    return std::to_wstring(static_cast<long long>(std::round(value * q))) + L"\\" +
           std::to_wstring(static_cast<long long>(q));
}

// Readable text without labels, evaluated; false when it has no real value small enough to
// be written as a fraction of whole numbers.
bool Evaluate(const std::wstring& text, double& value) {
    FunctionArrObj list;
    list.AppendNew();
    list.AppendNew();
    list.Current().Term = text.c_str();
    ParserBaseObj<double> evaluator;
    evaluator.SetFunctionList(&list);
    list.Select(1);
    std::complex<double> result;
    ParserObj::FehlerRec status;
    evaluator.Calculate(result, 0.0, 0.0, &status, 0.0, true, nullptr);
    evaluator.SetFunctionList(nullptr);
    value = result.real();
    return status.Code == 0 && std::fabs(value) < 1e15 &&
           std::fabs(result.imag()) <= 1e-12 * (1 + std::fabs(value));
}

}  // namespace

bool SolverObj::SatisfiesTypedSystem(const ZTPStr& root) {
    // A check runs whole solves of its own, which check their roots again: a few levels suffice.
    // Without a searched label there is no root to check.
    if (checkDepth_ > 2 || typedSystem_.empty() || searchedLabel.IsEmpty() || Halted()) return false;
    LabelSet toKeep;
    AddLabelsFromList(toKeep, keepText.c_str());
    const std::wstring rootText(ResolveAuxLabels(root).c_str());
    std::vector<std::wstring> given;
    for (const std::wstring& label : LabelsOf(rootText)) {
        if (!toKeep.count(ZTPStr(label.c_str()))) return false;
        given.push_back(label);
    }
    // The root must hold whatever values the labels the system leaves free take: the kept ones
    // and those the other roots still hold. Only the labels the system fixes are solved for, so
    // a root that holds only where free labels meet a special value (a*x+b = c at x = 0 needs
    // b = c) fails at these points.
    for (const std::wstring& difference : typedSystem_)
        for (const std::wstring& label : LabelsOf(difference))
            if (label != searchedLabel.c_str() &&
                (toKeep.count(ZTPStr(label.c_str())) ||
                 std::find(freeLabels_.begin(), freeLabels_.end(), label) != freeLabels_.end()) &&
                std::find(given.begin(), given.end(), label) == given.end())
                given.push_back(label);
    // The free labels take exact values, so the root becomes a number and every fixed label can
    // be solved for in exact fractions.
    bool checked = false;
    for (int p = 0; p < 3 && !Halted(); ++p) {
        std::wstring rootAt = rootText;
        std::vector<std::wstring> system = typedSystem_;
        for (std::size_t k = 0; k < given.size(); ++k) {
            const int hundredths = 60 + static_cast<int>((37 * k + 53 * p + 11 * k * p) % 181);
            const std::wstring value = std::to_wstring(hundredths) + L"\\100";
            rootAt = Replaced(rootAt, given[k], value);
            for (std::wstring& difference : system) difference = Replaced(difference, given[k], value);
        }
        double value = 0;
        if (!Evaluate(rootAt, value)) continue;
        for (std::wstring& difference : system)
            difference = Replaced(difference, searchedLabel.c_str(), FractionText(value));
        if (!DifferencesVanish(system, 0)) return false;
        checked = true;
    }
    return checked && !Halted();
}

std::vector<std::wstring> SolverObj::NonZeroDifferences(const std::vector<std::wstring>& differences) {
    // Each difference brought into its normal form on a solver of its own, so that this run's
    // symbol table and logs stay as they are.
    SolverObj scratch(nullptr, L"", L"", L"", 0, parser, nullptr, nullptr);
    scratch.stopFlag_ = stopFlag_;  // the owner's stop request ends it too
    std::vector<std::wstring> remaining;
    for (const std::wstring& difference : differences) {
        ZTPStr term(difference.c_str());
        scratch.errorCode = 0;
        scratch.TokeniseTerm(term, true);
        if (scratch.errorCode == 0) scratch.NormaliseTerm(term, false);
        std::wstring normal = scratch.errorCode == 0 ? scratch.RenderTerm(term) : difference;
        if (scratch.errorCode == 0 && (normal.empty() || normal == L"0")) continue;
        remaining.push_back(normal);
    }
    return remaining;
}

bool SolverObj::DifferencesVanish(const std::vector<std::wstring>& differences, int depth) {
    if (Halted() || depth > 8) return false;
    const std::vector<std::wstring> remaining = NonZeroDifferences(differences);
    if (remaining.empty()) return true;
    std::wstring label;
    for (const std::wstring& difference : remaining) {
        const std::vector<std::wstring> labels = LabelsOf(difference);
        if (!labels.empty()) {
            label = labels.front();
            break;
        }
    }
    if (label.empty()) {
        // No label left: each difference must be 0 in value.
        for (const std::wstring& difference : remaining)
            if (CompareValues(ZTPStr(difference.c_str()), ZTPStr(L"0")) <= 0) return false;
        return true;
    }
    FunctionArrObj list;
    list.AppendNew();
    for (const std::wstring& difference : remaining) {
        list.AppendNew();
        list.Current().Label = difference.c_str();
        list.Current().Term = L"0";
    }
    SolverObj nested(&list, label.c_str(), L"", L"", 0, parser, nullptr, nullptr);
    nested.stopFlag_ = stopFlag_;  // the owner's stop request ends it too
    nested.checkDepth_ = checkDepth_ + 1;
    nested.Init();
    while (!Halted() && nested.EliminationStep() && !nested.finished) {
    }
    if (Halted() || !nested.succeeded) return false;
    for (int i = 1; i < list.Count(); ++i) {
        if (!(list[i].Label == label.c_str())) continue;
        const std::wstring root(nested.ResolveAuxLabels(list[i].Term).c_str());
        double value = 0;
        const std::wstring valueText =
            LabelsOf(root).empty() && Evaluate(root, value) ? FractionText(value) : root;
        std::vector<std::wstring> next = remaining;
        for (std::wstring& difference : next) difference = Replaced(difference, label, valueText);
        if (DifferencesVanish(next, depth + 1)) return true;
    }
    return false;
}

std::vector<ZTPStr> SolverObj::SolveOnItsOwn(const std::vector<std::wstring>& differences,
                                             const ZTPStr& label) {
    FunctionArrObj list;
    list.AppendNew();
    // An equation that holds for every value would only stop the solve.
    for (const std::wstring& difference : NonZeroDifferences(differences)) {
        list.AppendNew();
        list.Current().Label = difference.c_str();
        list.Current().Term = L"0";
    }
    SolverObj run(&list, label.c_str(), keepText.c_str(), L"", 0, parser, nullptr, nullptr);
    run.stopFlag_ = stopFlag_;  // the owner's stop request ends it too
    run.checkDepth_ = checkDepth_ + 1;
    run.Init();
    while (!Halted() && run.EliminationStep() && !run.finished) {
    }
    std::vector<ZTPStr> roots;
    if (Halted() || !run.succeeded) return roots;
    for (int i = 1; i < list.Count(); ++i)
        if (list[i].Label == label.c_str()) roots.push_back(run.ResolveAuxLabels(list[i].Term));
    return roots;
}

bool SolverObj::AddRootsWhereDivisorsVanish(std::vector<ZTPStr> listed) {
    // Only the outer run looks for such roots: the checks below run solves of their own.
    if (checkDepth_ > 0 || typedSystem_.empty() || Halted()) return false;
    LabelSet toKeep;
    AddLabelsFromList(toKeep, keepText.c_str());
    std::vector<std::wstring> lines;
    const std::wstring conditions(conditionsText.c_str());
    for (std::size_t start = 0; start < conditions.size();) {
        std::size_t end = conditions.find(L'\n', start);
        if (end == std::wstring::npos) end = conditions.size();
        std::wstring line = conditions.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        lines.push_back(line);
    }
    bool added = false;
    std::vector<std::wstring> lifted;
    for (const std::wstring& line : lines) {
        if (Halted()) return false;
        const std::size_t colon = line.find(L": ");
        const std::size_t tail = line.rfind(L" <> 0");
        if (colon == std::wstring::npos || tail == std::wstring::npos || tail < colon) continue;
        const std::wstring factor(ResolveAuxLabels(line.substr(colon + 2, tail - colon - 2).c_str()).c_str());
        // A divisor in the kept labels only is a condition on the system, not a lost root. One
        // in the searched label gives the lost roots directly; one in a label to eliminate
        // gives that label's values, with which the system is solved once more.
        std::wstring label;
        for (const std::wstring& l : LabelsOf(factor)) {
            if (l == searchedLabel.c_str()) label = l;
            else if (label.empty() && !toKeep.count(ZTPStr(l.c_str()))) label = l;
        }
        if (label.empty()) continue;
        std::vector<ZTPStr> roots;
        for (const ZTPStr& value : SolveOnItsOwn({factor}, ZTPStr(label.c_str()))) {
            if (label == searchedLabel.c_str()) {
                roots.push_back(value);
                continue;
            }
            std::vector<std::wstring> system = typedSystem_;
            for (std::wstring& difference : system) difference = Replaced(difference, label, value.c_str());
            for (const ZTPStr& root : SolveOnItsOwn(system, searchedLabel)) roots.push_back(root);
        }
        for (const ZTPStr& root : roots) {
            bool known = false;
            for (const std::wstring& l : LabelsOf(root.c_str()))
                known = known || !toKeep.count(ZTPStr(l.c_str()));
            for (const ZTPStr& other : listed) known = known || SameValue(other, root);
            if (known || Halted() || !SatisfiesTypedSystem(root)) continue;
            AppendExtraEquation(searchedLabel, root);
            listed.push_back(root);
            ZTPStr description(QM_TRANSLATABLE(L"Root added where a term the equations were divided by is 0"));
            description.Append(L": ");
            description.Append(searchedLabel);
            description.AppendChar(L'=');
            description.Append(root);
            Describe(description.c_str());
            lifted.push_back(line);
            added = true;
        }
    }
    LiftConditions(lifted);
    return added && !Halted();
}

bool SolverObj::LeavesLabelFree() {
    // Only the outer run asks: the checks solve systems of their own.
    if (checkDepth_ > 0 || Halted()) return false;
    for (const wchar_t* value : {L"61\\100", L"137\\100", L"229\\100"})
        if (!SatisfiesTypedSystem(ZTPStr(value))) return false;
    // An equation of the label alone that has a value at a negative point and fails there, as
    // sqrt([u]^2) = [u] does, leaves it free on one side of 0 only.
    for (const std::wstring& difference : typedSystem_) {
        const std::vector<std::wstring> labels = LabelsOf(difference);
        double value = 0;
        if (labels.size() == 1 && labels.front() == searchedLabel.c_str() &&
            Evaluate(Replaced(difference, labels.front(), L"-137\\100"), value) &&
            std::fabs(value) > 1e-9)
            return false;
    }
    return !Halted();
}

int SolverObj::DegenerateOutcome() {
    if (checkDepth_ > 0 || typedSystem_.empty() || searchedLabel.IsEmpty() || Halted()) return 0;
    // Negative values among them: sqrt([u]^2) = [u] holds at positive ones only.
    static const wchar_t* const points[] = {L"-137\\100", L"61\\100", L"229\\100", L"-43\\100", L"17\\10"};
    constexpr int count = static_cast<int>(sizeof points / sizeof points[0]);
    bool everyHolds = true;
    for (const std::wstring& difference : typedSystem_) {
        const std::vector<std::wstring> labels = LabelsOf(difference);
        std::vector<double> values;
        for (int p = 0; p < count && !Halted(); ++p) {
            std::wstring at = difference;
            for (std::size_t k = 0; k < labels.size(); ++k)
                at = Replaced(at, labels[k], points[(static_cast<std::size_t>(p) + 2 * k) % count]);
            double value = 0;
            if (Evaluate(at, value)) values.push_back(value);
        }
        const auto near = [](double a, double b) {
            return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(a) + std::fabs(b));
        };
        // Only an equation with a value at every point is answered here: ln([u]^2) = 2*ln([u])
        // holds where it has one, for positive values only.
        const bool everywhere = static_cast<int>(values.size()) == count;
        bool zero = everywhere;
        bool constant = everywhere;
        for (double value : values) {
            zero = zero && near(value, 0);
            constant = constant && near(value, values.front());
        }
        if (constant && !zero) return SolverNoValue;
        everyHolds = everyHolds && zero;
    }
    return everyHolds && !Halted() ? SolverEveryValue : 0;
}

bool SolverObj::StatesFalseEquality() {
    if (Halted()) return false;
    std::vector<std::wstring> differences = typedSystem_;
    // After a division by a term holding a label the equations left may have lost the values
    // where it is 0; a division by a number loses nothing.
    if (!std::wcschr(ResolveAuxLabels(conditionsText).c_str(), L'[') && equations) {
        for (int i = 1; i < equations->Count(); ++i) {
            const CpxObj& entry = (*equations)[i];
            if (entry.Label.IsEmpty() || entry.Term.IsEmpty()) continue;
            differences.push_back(L"(" + std::wstring(ResolveAuxLabels(entry.Label).c_str()) +
                                  L")-(" + ResolveAuxLabels(entry.Term).c_str() + L")");
        }
    }
    for (const std::wstring& difference : NonZeroDifferences(differences))
        if (LabelsOf(difference).empty() &&
            CompareValues(ZTPStr(difference.c_str()), ZTPStr(L"0")) < 0)
            return true;
    return false;
}
