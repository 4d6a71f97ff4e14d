#pragma once
// The parameters of a function definition and the arguments of its most recent call.

#include "expr/FastString.h"

#include <complex>
#include <vector>

class ParamsObj {
public:
    // Each name is a complete label: "[a]" for a bare a, a bracketed or quoted name as written.
    std::vector<ZTPStr> Names;
    // Argument values of the most recent call, in the order of the names.
    std::vector<std::complex<double> > Values;
    // The evaluator reads the names from the parameter text once per attached list.
    bool NamesRead = false;
    bool NamesComplete = false;
};
