#pragma once
// Runs the solver on equations given as text and reports what a run leaves: the equations with
// their used marks, the result and conditions texts, the description log and the error code.
// The command-line driver of tests and benchmarks wraps it; it never touches a window.

#include "expr/FastString.h"

#include <string>
#include <vector>

struct SolverDriverInput {
    std::vector<std::wstring> equations;  // "left = right", one per entry
    std::wstring searchedLabel;
    std::wstring keepText;
    std::wstring keepTogetherText;
    unsigned options = 0;
    // Instead of a run: each side tokenised and rendered back.
    bool renderOnly = false;
    // Instead of a run: one rewriting rule on each equation (multiplyout) or on each right
    // side (collect, sumconstants, mergesummands, mergefactors, factorout, normalise), with the
    // trace log.
    std::wstring rule;
    // Instead of the set-up only: the elimination run step by step to its end, each step's
    // result lines reported.
    bool eliminate = false;
    // Instead of the set-up only: one operator ('=', '+', '-', '*', '/') applied with the
    // operand to both sides of every equation.
    wchar_t applyOperator = 0;
    std::wstring applyOperand;
};

class SolverDriver {
public:
    // The report, section by section.
    static std::wstring Run(const SolverDriverInput& input);
};
