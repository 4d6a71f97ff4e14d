#pragma once
// The built-in functions in complex arithmetic. The evaluator reads the arguments and hands
// them over here; a function refuses with an error code or gives its value. The variables and
// constants, VAL, D, S, DIFF and AVG, and the reading of arguments (IF and CPA read theirs one
// by one) are the evaluator's.
//
// Branch choices: an imaginary part of 0 counts as +0, so the negative real axis belongs to the
// upper half plane (LN(-1) is pi*i, SQRT(-4) is 2i) whatever the sign of the zero.

#include "expr/BuiltinFunctionTable.h"
#include "expr/BuiltinResult.h"

#include <complex>

class ComplexBuiltins {
public:
    using Value = std::complex<double>;
    using Result = BuiltinResult<Value>;

    // A function of one argument (argument count 1 in the table, except D and VAL); x is the
    // evaluation's x, read by XC, XL, CXC, CXL and CTI. Other indexes give 104.
    static Result Unary(BuiltinIndex index, Value arg, double x);

    // CPX, MAX, MIN, CDV, XCF and XLF once both arguments are read; other indexes give 104.
    static Result Binary(BuiltinIndex index, Value arg1, Value arg2);

    // One link of CPA's chain: p*q / (p + q); a zero sum is 101.
    static Result Parallel(Value p, Value q);

    // IF's condition: whether Arg2 is taken (real part above 0); a complex condition is 102.
    static BuiltinResult<bool> Condition(Value arg);
};
