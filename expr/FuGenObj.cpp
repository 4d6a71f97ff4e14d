/*
 * Builds the text of a function term from measured points. ReadPoints appends pairs to Points;
 * PolynomialText then solves for a polynomial through all of them by elimination, while
 * RegressionText makes a least-squares fit, on logarithms where the form needs them. A fault
 * thrown while solving is caught there and ends as an empty text, whereas a function that is 0
 * everywhere comes out as "0". RegressionText changes Points for its fit and restores it before
 * returning.
 */
#include "expr/FuGenObj.h"

#include "expr/WideText.h"
#include "platform/CheckedMath.h"
#include "platform/FpGuard.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>

namespace {

bool IsBlank(wchar_t c) { return c == L' '; }

}  // namespace

// The notation is copied, so switching BlankBeforeUnit off here leaves the caller's object as it
// was.
FuGenObj::FuGenObj(const ZahlFormatObj& notation) : ZahlFormatObj(notation) {
    BlankBeforeUnit = false;
}

// Adds to the points already present and stops at the first number that fails, keeping the pairs
// read before it. With ; as list separator, "1;2 3;4" gives (1, 2) and (3, 4).
bool FuGenObj::ReadPoints(const wchar_t* text) {
    if (!text) return false;
    const unsigned length = ZTPStr::StringLength(text);
    const wchar_t* sep = ListSeparator.c_str();
    const unsigned sepLength = ListSeparator.Length();
    unsigned pos = 0;
    while (pos < length) {
        while (pos < length && IsBlank(text[pos])) ++pos;
        int error = 0;
        const double x = ReadNumber(text, pos, error);
        if (error != 0) break;
        // Skips any mix of blanks and list separators between x and y. An empty separator must not
        // be compared: a match of length 0 would loop without advancing.
        for (;;) {
            if (pos < length && IsBlank(text[pos])) {
                ++pos;
            } else if (sepLength > 0 && std::wcsncmp(text + pos, sep, sepLength) == 0) {
                pos += sepLength;
            } else {
                break;
            }
        }
        const double y = ReadNumber(text, pos, error);
        if (error != 0) break;
        // Reached only when both numbers were read, so a failing y drops its x and both vectors
        // stay equally long.
        Points.Add(x, y);
    }
    return Points.Count() > 1;
}

void FuGenObj::AppendNumber(ZTPStr& text, double value, int mode, int digits) const {
    ZTPStr number;
    FormatValue(number, value, mode, digits);
    text += number;
}

// The first index is the column, the second the row. Multiples of row k clear column k below it;
// back substitution then moves each solved column to the right-hand side. For the points (0, 1)
// and (1, 3), row 1 becomes 0, 1 with right-hand side 2, so the coefficients are 1 and 2. The work
// is done in place, so a false result can leave the matrix half reduced.
bool FuGenObj::GaussEliminate(std::vector<std::vector<double>>& a, int n) {
    FpeGuard guard;
    try {
        bool ok = true;
        for (int k = 0; k < n - 1; ++k) {
            for (int i = k + 1; i < n; ++i) {
                // Without row exchanges a zero pivot ends in failure. For powers of distinct x
                // values the pivots are nonzero in exact arithmetic; two equal x values lead to a
                // zero one.
                if (a[k][k] == 0) {
                    ok = false;
                    continue;
                }
                const double f = -a[k][i] / a[k][k];
                for (int j = k; j <= n; ++j) a[j][i] += f * a[j][k];
            }
        }
        if (ok && n > 0 && a[n - 1][n - 1] == 0) ok = false;
        if (ok) {
            for (int i = n - 1; i >= 0; --i) {
                if (i < n - 1) {
                    for (int r = i; r >= 0; --r) a[n][r] -= a[i + 1][n] * a[i + 1][r];
                }
                a[i][n] = a[n][i] / a[i][i];
            }
        }
        CheckFpeFaults();
        return ok;
    } catch (...) {
        return false;
    }
}

ZTPStr FuGenObj::PolynomialText() {
    const int n = Points.Count();
    ZTPStr text;
    if (n < 1) return text;
    // Column j takes the j-th powers of the x values, column n the y values, and the extra row n
    // receives the coefficients.
    std::vector<std::vector<double>> a(n + 1, std::vector<double>(n + 1, 0.0));
    for (int i = 0; i < n; ++i) {
        double power = 1;
        for (int j = 0; j < n; ++j) {
            a[j][i] = power;
            power *= Points.X[i];
        }
        a[n][i] = Points.Y[i];
    }
    if (!GaussEliminate(a, n)) return text;

    bool anyTerm = false;
    for (int j = 0; j < n; ++j) {
        const double c = a[j][n];
        if (c == 0) continue;
        anyTerm = true;
        if (j == 0) {
            AppendNumber(text, c, 3);
            continue;
        }
        text += c > 0 ? L"+" : L"-";
        // A factor of 1 is left out, so the coefficient -1 of x gives "-x".
        if (std::fabs(c) != 1) {
            if (j == 1)
                AppendNumber(text, std::fabs(c), 3);
            else
                AppendNumber(text, std::fabs(c), 7, 9);
            text += L"*";
        }
        text += L"x";
        if (j >= 2) {
            text += L"^";
            AppendInt(text, j);
        }
    }
    // Points that all lie on y = 0 give the function 0, which is a result like any other.
    if (!anyTerm) text = L"0";
    return text;
}

// s becomes the larger of -1 and the negated minimum. Values all above 1e-12 need no shift; a
// minimum of -2 gives s = 2 and the shift 2.02, which leaves 0.02 for the logarithm.
double FuGenObj::LogShift(std::vector<double>& values) {
    double s = -1;
    for (double v : values) s = std::max(s, -v);
    double shift;
    if (s < -1e-12)
        shift = 0;
    else if (s < 1e-12)
        shift = 1e-12;
    else
        shift = s * 1.01;
    for (double& v : values) v = CheckedLog(v + shift);
    return shift;
}

// The normal equations of the parabola, solved with row exchanges: sums that vanish (x values
// symmetric around 0 make the sum of x cubed 0) are no reason to fail.
bool FuGenObj::SolveNormalEquations(double m[3][4], double solution[3]) {
    // The pivot limit is taken relative to the largest coefficient. Without points all sums are 0
    // and there is nothing to solve.
    double scale = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) scale = std::max(scale, std::fabs(m[r][c]));
    if (scale == 0) return false;
    for (int k = 0; k < 3; ++k) {
        int pivot = k;
        for (int r = k + 1; r < 3; ++r)
            if (std::fabs(m[r][k]) > std::fabs(m[pivot][k])) pivot = r;
        // A pivot lost in rounding noise means the points do not fix a parabola.
        if (std::fabs(m[pivot][k]) <= scale * 1e-13) return false;
        if (pivot != k)
            for (int c = 0; c < 4; ++c) std::swap(m[k][c], m[pivot][c]);
        for (int r = k + 1; r < 3; ++r) {
            const double f = m[r][k] / m[k][k];
            for (int c = k; c < 4; ++c) m[r][c] -= f * m[k][c];
        }
    }
    for (int k = 2; k >= 0; --k) {
        double sum = m[k][3];
        for (int c = k + 1; c < 3; ++c) sum -= m[k][c] * solution[c];
        solution[k] = sum / m[k][k];
    }
    return true;
}

bool FuGenObj::LeastSquares(double& a2, double& a1, double& a0, bool square) const {
    FpeGuard guard;
    try {
        const std::vector<double>& x = Points.X;
        const std::vector<double>& y = Points.Y;
        const double n = Points.Count();
        double sx = 0, sy = 0, sxx = 0, sxy = 0, sx3 = 0, sx4 = 0, sx2y = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double xx = x[i] * x[i];
            sx += x[i];
            sy += y[i];
            sxx += xx;
            sxy += x[i] * y[i];
            sx3 += xx * x[i];
            sx4 += xx * xx;
            sx2y += xx * y[i];
        }
        if (square) {
            double m[3][4] = {{n, sx, sxx, sy}, {sx, sxx, sx3, sxy}, {sxx, sx3, sx4, sx2y}};
            double c[3];
            if (!SolveNormalEquations(m, c)) return false;
            a0 = c[0];
            a1 = c[1];
            a2 = c[2];
        } else {
            // For (0, 1) and (2, 5): d = 2*4 - 2*2 = 4, a1 = (2*10 - 2*6) / 4 = 2, a0 = (4*6 -
            // 2*10) / 4 = 1.
            const double d = n * sxx - sx * sx;
            a2 = 0;
            a1 = (n * sxy - sx * sy) / d;
            a0 = (sxx * sy - sx * sxy) / d;
        }
        CheckFpeFaults();
        return true;
    } catch (...) {
        return false;
    }
}

ZTPStr FuGenObj::RegressionText(int type) {
    ZTPStr text;
    double shiftY = 0;
    double shiftX = 0;
    LastMathError = 0;
    const bool logarithmic = type == Exponential || type == Power;
    // LogShift overwrites the coordinates in place; this copy puts them back on the failing path
    // as well as the normal one.
    PktRec saved = Points;
    {
        FpeGuard guard;
        try {
            if (logarithmic) shiftY = LogShift(Points.Y);
            if (type == Power) shiftX = LogShift(Points.X);
            CheckFpeFaults();
        } catch (...) {
            Points = saved;
            return text;
        }
    }
    double a2 = 0, a1 = 0, a0 = 0;
    const bool fitted = LastMathError == 0 && LeastSquares(a2, a1, a0, type == Square);
    Points = saved;
    if (!fitted) return text;

    if (a2 != 0) {
        AppendNumber(text, a2, 3);
        text += L"*x^2";
    }
    if (a1 != 0) {
        if (a1 > 0) text += L"+";
        AppendNumber(text, a1, 3);
        text += L"*";
        if (type == Power) text += L"ln";
        if (shiftX != 0) text += L"(";
        text += L"x";
        if (shiftX != 0) {
            text += L"+";
            AppendNumber(text, shiftX, 3);
            text += L")";
        }
    }
    if (a0 != 0) {
        if (a0 > 0) text += L"+";
        AppendNumber(text, a0, 3);
    }
    // A fit that is 0 everywhere is still a function.
    if (text.IsEmpty()) text = L"0";
    // The line was fitted to ln(y + shiftY), so the exponential goes around it first and the shift
    // is subtracted outside.
    if (logarithmic) {
        ZTPStr framed(L"e^(");
        framed += text;
        framed += L")";
        text = framed;
    }
    if (shiftY != 0) {
        text += L"-";
        AppendNumber(text, shiftY, 3);
    }
    return text;
}
