#pragma once
// The math-library calls of all numerical code. Each reports a library error by its kind in
// LastMathError (domain, singularity, overflow) and takes the status flag that the library
// raised for it back, so that library errors stay apart from arithmetic faults. An underflow
// gives 0 and records nothing.

double CheckedSin(double x);
double CheckedCos(double x);
double CheckedTan(double x);
double CheckedAsin(double x);
double CheckedAcos(double x);
double CheckedAtan(double x);
double CheckedAtan2(double y, double x);
double CheckedSinh(double x);
double CheckedCosh(double x);
double CheckedTanh(double x);
double CheckedAsinh(double x);
double CheckedAcosh(double x);
double CheckedAtanh(double x);
double CheckedExp(double x);
double CheckedLog(double x);
double CheckedLog10(double x);
double CheckedLog1p(double x);
double CheckedSqrt(double x);
double CheckedPow(double x, double y);
double CheckedFabs(double x);
double CheckedTrunc(double x);
double CheckedFloor(double x);
double CheckedHypot(double x, double y);
