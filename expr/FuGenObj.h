#pragma once
// Turns measured points into the term of a function: the polynomial through all points, or the
// least-squares line, exponential, power function or parabola.

#include "expr/FastString.h"
#include "expr/ZahlFormatObj.h"

#include <vector>

class PktRec {
public:
    virtual ~PktRec() = default;
    void Add(double x, double y) {
        X.push_back(x);
        Y.push_back(y);
    }
    int Count() const { return static_cast<int>(X.size()); }

    std::vector<double> X;
    std::vector<double> Y;
};

class FuGenObj : public ZahlFormatObj {
public:
    enum { Linear = 2, Exponential = 3, Power = 4, Square = 5 };

    explicit FuGenObj(const ZahlFormatObj& notation);

    // Pairs "x y" or "x<list separator>y", separated by blanks; true for more than one pair.
    bool ReadPoints(const wchar_t* text);
    // Empty texts mean the function could not be generated.
    ZTPStr PolynomialText();
    ZTPStr RegressionText(int type);

    // Solves the n x n system held as n + 1 columns of n + 1 rows (right-hand side in column
    // n); the solution for column j ends in row n of column j. No row exchanges.
    static bool GaussEliminate(std::vector<std::vector<double>>& columns, int n);
    bool LeastSquares(double& a2, double& a1, double& a0, bool square) const;
    // Shifts the values so that all are positive, takes their logarithms, returns the shift.
    static double LogShift(std::vector<double>& values);

    PktRec Points;

private:
    void AppendNumber(ZTPStr& text, double value, int mode, int digits = 0) const;
    static bool SolveNormalEquations(double m[3][4], double solution[3]);
};
