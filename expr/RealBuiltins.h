#pragma once
// The built-in functions in real arithmetic, with the same calls as ComplexBuiltins. Each uses
// the real library function; a result that would not be real is refused with 117.

#include "expr/BuiltinFunctionTable.h"
#include "expr/BuiltinResult.h"

class RealBuiltins {
public:
    using Value = double;
    using Result = BuiltinResult<Value>;

    // A function of one argument (argument count 1 in the table, except D and VAL); x is the
    // evaluation's x, read by XC, XL, CXC, CXL and CTI. Other indexes give 104.
    static Result Unary(BuiltinIndex index, Value arg, double x);

    // CPX, MAX, MIN, CDV, XCF and XLF once both arguments are read; other indexes give 104.
    static Result Binary(BuiltinIndex index, Value arg1, Value arg2);

    // One link of CPA's chain: p*q / (p + q); a zero sum is 101.
    static Result Parallel(Value p, Value q);

    // IF's condition: whether Arg2 is taken (the value is above 0).
    static BuiltinResult<bool> Condition(Value arg);
};
