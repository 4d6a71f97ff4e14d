#pragma once
// The value of a readable term with the program's own evaluator, given terms for its labels:
// how the solver tests check that a rewritten term keeps its value.

#include "expr/FunctionArrObj.h"
#include "expr/ParserBaseObj.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Pairs of a label and its term.
using LabelTerms = std::vector<std::pair<std::wstring, std::wstring> >;

class TermEvaluator {
public:
    // The value of text with the given definitions; false when it cannot be evaluated there.
    bool Evaluate(const std::wstring& text, const LabelTerms& definitions, double& value) {
        FunctionArrObj list;
        list.AppendNew();
        for (const auto& [label, term] : definitions) {
            list.AppendNew();
            list.Current().Label = label.c_str();
            list.Current().Term = term.c_str();
        }
        list.AppendNew();
        list.Current().Term = text.c_str();
        evaluator_.SetFunctionList(&list);
        list.Select(list.Count() - 1);
        std::complex<double> result;
        ParserObj::FehlerRec status;
        evaluator_.Calculate(result, 0.0, 0.0, &status, 0.0, true, nullptr);
        evaluator_.SetFunctionList(nullptr);
        value = result.real();
        return status.Code == 0 && std::isfinite(value);
    }

    // The same with labels[i] set to point[i]; an empty text counts as 0.
    bool EvaluateAt(const std::wstring& text, const wchar_t* const* labels,
                    const std::vector<double>& point, double& value) {
        LabelTerms definitions;
        for (std::size_t i = 0; i < point.size(); ++i)
            definitions.emplace_back(labels[i], std::to_wstring(point[i]));
        return Evaluate(text.empty() ? L"0" : text, definitions, value);
    }

private:
    ParserBaseObj<double> evaluator_;
};
