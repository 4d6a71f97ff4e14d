// Choosing what the final solve lists: the roots free of labels to eliminate when there are
// any, each distinct root once, and no result at all when two equations demand different
// values. Also the zero test that sees through the auxiliary labels of extracted constants.

#include "solver/SolverObj.h"

#include "expr/ParserBaseObj.h"
#include "expr/Translatable.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// The end of the label that starts at text[at] ('['): the index of its ']', or the length.
std::size_t LabelEnd(const std::wstring& text, std::size_t at) {
    bool quoted = false;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == L'"') quoted = !quoted;
        else if (text[i] == L']' && !quoted) return i;
    }
    return text.size();
}

bool IsAuxLabel(const wchar_t* text) { return text[0] == L'[' && text[1] == L'@'; }

// The labels of readable text other than auxiliary ones, each once.
std::vector<std::wstring> PlainLabels(const std::wstring& text) {
    std::vector<std::wstring> labels;
    for (std::size_t at = text.find(L'['); at != std::wstring::npos; at = text.find(L'[', at + 1)) {
        const std::size_t end = LabelEnd(text, at);
        if (end >= text.size()) break;
        const std::wstring label = text.substr(at, end - at + 1);
        if (!IsAuxLabel(label.c_str()) && std::find(labels.begin(), labels.end(), label) == labels.end())
            labels.push_back(label);
        at = end;
    }
    return labels;
}

// A function call: a letter right before an opening bracket, outside labels.
bool HoldsFunction(const std::wstring& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == L'[') i = LabelEnd(text, i);
        else if (std::iswalpha(text[i]) && text[i + 1] == L'(') return true;
    }
    return false;
}

}  // namespace

ZTPStr SolverObj::FirstLabelToEliminate(const ZTPStr& readable, const LabelSet& toKeep) {
    for (const std::wstring& label : PlainLabels(readable.c_str()))
        if (!toKeep.count(ZTPStr(label.c_str()))) return ZTPStr(label.c_str());
    return ZTPStr();
}

ZTPStr SolverObj::LabelLeftToEliminate(const std::vector<SolvedCandidate*>& chosen,
                                       const LabelSet& toKeep) {
    // n equations as typed eliminate at most n - 1 labels, one being left to solve for the
    // searched label: of m labels to eliminate, a root holds max(0, m - n + 1) at the least.
    // Only a root holding more still holds one that the system could eliminate.
    std::vector<std::wstring> typedLabels;
    for (const std::wstring& difference : typedSystem_)
        for (const std::wstring& label : PlainLabels(difference))
            if (!toKeep.count(ZTPStr(label.c_str())) &&
                std::find(typedLabels.begin(), typedLabels.end(), label) == typedLabels.end())
                typedLabels.push_back(label);
    const long long unavoidable =
        std::max(0LL, static_cast<long long>(typedLabels.size()) -
                          static_cast<long long>(typedSystem_.size()) + 1);
    // The root that holds the fewest says what the system achieved.
    std::vector<std::wstring> fewest;
    bool any = false;
    for (const SolvedCandidate* c : chosen) {
        std::vector<std::wstring> held;
        for (const std::wstring& label : PlainLabels(ResolveAuxLabels(c->right).c_str()))
            if (!toKeep.count(ZTPStr(label.c_str()))) held.push_back(label);
        if (!any || held.size() < fewest.size()) fewest = held;
        any = true;
    }
    if (!any || static_cast<long long>(fewest.size()) <= unavoidable) return ZTPStr();
    return ZTPStr(fewest.front().c_str());
}

ZTPStr SolverObj::ResolveAuxLabels(const ZTPStr& readable) {
    std::wstring text(readable.c_str());
    if (!equations) return readable;
    // Each round replaces the auxiliary labels by their definitions, which may name earlier ones.
    for (int round = 0; round <= auxLabelCount && text.find(L"[@") != std::wstring::npos; ++round) {
        for (int i = 1; i < equations->Count(); ++i) {
            const CpxObj& entry = (*equations)[i];
            if (!IsAuxLabel(entry.Label.c_str())) continue;
            const std::wstring label(entry.Label.c_str());
            const std::wstring definition = L"(" + std::wstring(entry.Term.c_str()) + L")";
            for (std::size_t at = text.find(label); at != std::wstring::npos;
                 at = text.find(label, at + definition.size()))
                text.replace(at, label.size(), definition);
        }
    }
    return ZTPStr(text.c_str());
}

bool SolverObj::IsZeroText(const ZTPStr& readable) {
    if (Halted()) return false;
    // The test leaves no trace in the run: its conditions, descriptions and errors are dropped.
    const ZTPStr conditions = conditionsText;
    const ZTPStr description = descriptionLog ? *descriptionLog : ZTPStr();
    const int error = errorCode;
    ZTPStr term = ResolveAuxLabels(readable);
    TokeniseTerm(term, false);
    if (errorCode == 0) NormaliseTerm(term, false);
    const bool zero = errorCode == 0 && !Halted() &&
                      (term.IsEmpty() || std::wcscmp(RenderTerm(term), L"0") == 0);
    conditionsText = conditions;
    if (descriptionLog) *descriptionLog = description;
    errorCode = error;
    return zero;
}

bool SolverObj::ExcludedByCondition(const ZTPStr& root, const ZTPStr& lines,
                                    std::vector<std::wstring>* broken) {
    // The conditions hold one factor per line, " Kind: factor <> 0".
    const std::wstring conditions(lines.c_str());
    const std::wstring label(searchedLabel.c_str());
    const std::wstring value = L"(" + std::wstring(root.c_str()) + L")";
    for (std::size_t start = 0; start < conditions.size() && !Halted();) {
        std::size_t end = conditions.find(L'\n', start);
        if (end == std::wstring::npos) end = conditions.size();
        std::wstring line = conditions.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        const std::size_t colon = line.find(L": ");
        const std::size_t tail = line.rfind(L" <> 0");
        if (colon == std::wstring::npos || tail == std::wstring::npos || tail < colon) continue;
        std::wstring factor = line.substr(colon + 2, tail - colon - 2);
        if (factor.find(label) == std::wstring::npos) continue;
        for (std::size_t at = factor.find(label); at != std::wstring::npos;
             at = factor.find(label, at + value.size()))
            factor.replace(at, label.size(), value);
        const ZTPStr atRoot(factor.c_str());
        if (IsZeroText(atRoot) || CompareValues(atRoot, ZTPStr(L"0")) > 0) {
            if (!broken) return true;
            broken->push_back(line);
        }
    }
    return broken && !broken->empty();
}

int SolverObj::CompareValues(const ZTPStr& a, const ZTPStr& b) {
    const std::wstring both = std::wstring(a.c_str()) + L" " + b.c_str();
    const std::vector<std::wstring> labels = PlainLabels(both);
    FunctionArrObj list;
    list.AppendNew();
    // Exact fractions keep the numbers free of the locale's decimal separator.
    for (std::size_t k = 0; k < labels.size(); ++k) {
        list.AppendNew();
        list.Current().Label = labels[k].c_str();
    }
    if (equations) {
        for (int i = 1; i < equations->Count(); ++i) {
            const CpxObj& entry = (*equations)[i];
            if (!IsAuxLabel(entry.Label.c_str())) continue;
            list.AppendNew();
            list.Current().Label = entry.Label;
            list.Current().Term = entry.Term;
        }
    }
    const int text = list.Count();
    list.AppendNew();
    ParserBaseObj<double> evaluator;
    evaluator.SetFunctionList(&list);
    int agreed = 0;
    bool differ = false;
    for (int p = 0; p < 3 && !differ && !Halted(); ++p) {
        for (std::size_t k = 0; k < labels.size(); ++k) {
            const int hundredths = 60 + static_cast<int>((37 * k + 53 * p + 11 * k * p) % 181);
            list[static_cast<int>(k) + 1].Term = (L"(" + std::to_wstring(hundredths) + L"\\100)").c_str();
        }
        double values[2];
        bool valid = true;
        for (int side = 0; side < 2 && valid; ++side) {
            list[text].Term = side == 0 ? a : b;
            list.Select(text);
            std::complex<double> result;
            ParserObj::FehlerRec status;
            evaluator.Calculate(result, 0.0, 0.0, &status, 0.0, true, nullptr);
            values[side] = result.real();
            valid = status.Code == 0 && std::isfinite(values[side]);
        }
        if (!valid) continue;
        differ = std::fabs(values[0] - values[1]) > 1e-9 * (1 + std::fabs(values[0]) + std::fabs(values[1]));
        ++agreed;
    }
    evaluator.SetFunctionList(nullptr);
    return differ ? -1 : agreed > 0 ? 1 : 0;
}

bool SolverObj::SameValue(const ZTPStr& a, const ZTPStr& b) {
    if (a == b.c_str()) return true;
    const int compared = CompareValues(a, b);
    if (compared != 0) return compared > 0;
    ZTPStr difference(L"(");
    difference.Append(a);
    difference.Append(L")-(");
    difference.Append(b);
    difference.AppendChar(L')');
    return IsZeroText(difference);
}

bool SolverObj::KeepDespiteConditions(const SolvedCandidate& c,
                                      const std::vector<std::wstring>& broken,
                                      std::vector<std::wstring>& lifted) {
    // On the way to this root the equations were divided by a term that is 0 there, so the
    // way says nothing about it; the equations as typed decide.
    const bool kept = SatisfiesTypedSystem(c.right);
    if (Halted()) return false;
    // (No ": " inside the texts: the translation looks the text up in front of the first one.)
    ZTPStr line(kept ? QM_TRANSLATABLE(L"Root kept, as it satisfies the equations as typed, "
                                       "although they were divided by a term that is 0 there")
                     : QM_TRANSLATABLE(L"Root dropped, as the equations were divided by a term "
                                       "that is 0 there and the equations as typed do not "
                                       "confirm it"));
    line.Append(L": ");
    line.Append(c.left);
    line.AppendChar(L'=');
    line.Append(c.right);
    Describe(line.c_str());
    // A condition that a listed root breaks excludes no root.
    if (kept) lifted.insert(lifted.end(), broken.begin(), broken.end());
    return kept;
}

void SolverObj::LiftConditions(const std::vector<std::wstring>& lifted) {
    if (lifted.empty()) return;
    const std::wstring text(conditionsText.c_str());
    std::wstring kept;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(L'\n', start);
        end = end == std::wstring::npos ? text.size() : end + 1;
        std::wstring line = text.substr(start, end - start);
        start = end;
        std::wstring bare = line;
        while (!bare.empty() && (bare.back() == L'\n' || bare.back() == L'\r')) bare.pop_back();
        if (std::find(lifted.begin(), lifted.end(), bare) == lifted.end()) kept += line;
    }
    conditionsText = kept.c_str();
}

void SolverObj::ChooseResults(std::vector<SolvedCandidate>& candidates, int firstExtra) {
    LabelSet toKeep;
    toKeep.insert(searchedLabel);
    AddLabelsFromList(toKeep, keepText.c_str());
    bool anyClean = false;
    for (SolvedCandidate& c : candidates) {
        c.clean = FirstLabelToEliminate(c.right, toKeep).IsEmpty();
        anyClean = anyClean || c.clean;
    }
    freeLabels_.clear();
    for (const SolvedCandidate& c : candidates) {
        if (!c.clean && anyClean) continue;
        for (const std::wstring& label : PlainLabels(ResolveAuxLabels(c.right).c_str()))
            if (!toKeep.count(ZTPStr(label.c_str())) &&
                std::find(freeLabels_.begin(), freeLabels_.end(), label) == freeLabels_.end())
                freeLabels_.push_back(label);
    }
    // A root that still holds a label to eliminate says less than one free of it; it is kept
    // only when the system allows no better. The description names such a label only when the
    // system has equations enough to eliminate it: the labels of one equation solved for the
    // searched label are simply those the result is given in.
    std::vector<SolvedCandidate*> chosen;
    std::vector<std::wstring> lifted;
    for (SolvedCandidate& c : candidates) {
        c.adopted = c.clean || !anyClean;
        std::vector<std::wstring> broken;
        if (c.adopted && ExcludedByCondition(c.right, c.conditions, &broken))
            c.adopted = KeepDespiteConditions(c, broken, lifted);
        if (Halted()) return;
        if (!c.adopted) continue;
        for (const SolvedCandidate* earlier : chosen) {
            if (SameValue(earlier->right, c.right)) {
                c.adopted = false;
                break;
            }
        }
        if (c.adopted) chosen.push_back(&c);
        if (Halted()) return;
    }
    LiftConditions(lifted);
    const ZTPStr leftOver = anyClean ? ZTPStr() : LabelLeftToEliminate(chosen, toKeep);
    if (!leftOver.IsEmpty()) {
        ZTPStr line(QM_TRANSLATABLE(L"Result still holds a label to eliminate"));
        line.Append(L": ");
        line.Append(leftOver);
        Describe(line.c_str());
    }
    // Two equations of the system that each fix the label to one value, and to different ones,
    // leave no value that satisfies both. Only roots without function calls count (a function's
    // inverse gives one branch only), and only from equations that were divided by nothing
    // that holds the label (such a division may have lost a root).
    const SolvedCandidate* first = nullptr;
    const std::wstring label(searchedLabel.c_str());
    for (const SolvedCandidate* c : chosen) {
        if (!c->single || c->index >= firstExtra || !c->clean || HoldsFunction(c->right.c_str()) ||
            std::wstring(c->conditions.c_str()).find(label) != std::wstring::npos)
            continue;
        if (!first) {
            first = c;
        } else if (CompareValues(first->right, c->right) < 0) {
            // Two different numbers, on ways that divided by nothing: no value fits both.
            const bool numbers = PlainLabels(ResolveAuxLabels(first->right).c_str()).empty() &&
                                 PlainLabels(ResolveAuxLabels(c->right).c_str()).empty() &&
                                 !std::wcschr(ResolveAuxLabels(conditionsText).c_str(), L'[');
            SetError(numbers ? SolverNoValue : SolverNotSolved);
            return;
        }
    }
}
