#pragma once
// Rules shared by the complex and the real built-in functions.

#include "expr/BuiltinFunctionTable.h"
#include "expr/BuiltinResult.h"

constexpr double BuiltinPi = 3.141592653589793;
constexpr double BuiltinE = 2.718281828459045;

// The angle of a + ib in radians as ANG, CAN and CTI define it: nearly imaginary values give
// exactly ±pi/2, values below 1e-30 in both parts give 0, and the negative real axis gives -pi.
double PhaseAngle(double a, double b);

// The angle of POLRAD and POLDEG: ±pi/2 on the imaginary axis (pi/2 for 0), -pi on the negative
// real axis, else the principal angle.
double PolarAngle(double a, double b);

// Whether v equals its truncation to a signed 32-bit integer. Values out of that range,
// infinities and NaN are not whole.
bool IsWholeNumber(double v);

// ODD: -1 for an odd whole a, 1 for an even one; 102 for anything else.
BuiltinResult<double> OddSign(double a);

// FAC: 1 * 2 * ... * a for a whole a >= 0 (102 otherwise); 101 from 171 on, where the product
// leaves the double range.
BuiltinResult<double> Factorial(double a);

// SGN of a real value.
double SignOf(double a);

// Whether the built-in reads the evaluation's x and so makes its entry vary from point to point
// (the variables and S, DIFF and AVG are the evaluator's own).
bool BuiltinReadsX(BuiltinIndex index);
