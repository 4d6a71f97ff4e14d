/*
 * Builds texts for the approximation command from values, graph data and names. The three
 * functions do not depend on one another and keep no state. Values are read and written through
 * the caller's notation, and a curve that cannot be computed is reported as an empty text, which
 * callers must check for.
 */
#include "app/ApproximationText.h"

#include "expr/GraphDataObj.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Tiny = 1e-30;

void AppendSigned(ZTPStr& text, const ZahlFormatObj& notation, double value, int mode, bool plus) {
    // A negative number brings its own sign; zero and positive ones need the "+" to join the term
    // before them.
    if (plus && !(value < 0)) text += L'+';
    ZTPStr number;
    notation.FormatValue(number, value + 0.0, mode);  // + 0.0: no "-0"
    text += number;
}

}  // namespace

ZTPStr ThreePointExponential(const ZahlFormatObj& notation, const NaeherungDataType& data,
                             bool numberFormat) {
    const double y1 = notation.TextToValue(data.YStr[0]);
    const double y2 = notation.TextToValue(data.YStr[1]);
    const double y3 = notation.TextToValue(data.YStr[2]);
    const double x1 = notation.TextToValue(data.XStr[0]);
    const double x2 = notation.TextToValue(data.XStr[1]);
    ZTPStr text;
    for (double v : {y1, y2, y3, x1, x2})
        if (!std::isfinite(v)) return text;
    const double d = y2 - y1;
    const double e = y3 - y1;
    const double line = 2 * std::fabs(d);
    // Equidistant points on a line have e = 2*d. With d = 1, an e from 1.998 to 2.002 counts as a
    // line; this also keeps the divisor below from being zero.
    if ((std::fabs(e) >= line * 0.999 && std::fabs(e) <= line * 1.001) || std::fabs(x2 - x1) < Tiny)
        return text;
    // For y = 0, 1, 3 at x = 0, 1, 2: d = 1, e = 3, so g = 1, q = 2 and c = ln 2, giving -1 +
    // exp(0.693*x).
    const double g = d * d / (e - 2 * d);
    const double q = std::fabs(g) > Tiny ? (d + g) / g : 0;
    // The logarithm needs a positive q. Equal y1 and y2 make g zero and end here as well.
    if (!(std::fabs(g) > Tiny && q > Tiny)) return text;
    const double c = std::log(q) / (x2 - x1);
    if (!std::isfinite(g) || !std::isfinite(c) || !std::isfinite(y1 - g)) return text;
    const int mode = numberFormat ? 1 : 3;
    AppendSigned(text, notation, y1 - g, mode, false);
    AppendSigned(text, notation, g, mode, true);
    text += L"*exp(";
    AppendSigned(text, notation, c, mode, false);
    text += L"*(x";
    AppendSigned(text, notation, -x1, mode, true);
    text += L"))";
    return text;
}

ZTPStr GraphPointsText(const GraphDataObj& graph, int32_t& numPts, const ZahlFormatObj& notation) {
    // The smallest of the three counts, so that no index runs past either vector.
    const long long n = std::min<long long>(
        graph.PointCount, static_cast<long long>(std::min(graph.X.size(), graph.Y.size())));
    if (numPts > n) numPts = static_cast<int32_t>(n);
    const long long count = numPts;
    ZTPStr text;
    long long i = 0;
    for (long long k = 0; k < count && i <= n - 1;) {
        ZTPStr number;
        notation.FormatValue(number, graph.X[i], 3);
        text += number;
        text += notation.ListSeparator;
        notation.FormatValue(number, graph.Y[i].real(), 3);
        text += number;
        text += L' ';
        if (++k >= count) break;
        // The last point is set directly to the graph's end, not left to rounding. Four of 11
        // points take the indices 0, 3, 7 and 10. With two points this branch is taken at once,
        // and a single point leaves the loop above, so count - 1 is never zero in the division.
        if (k == count - 1) {
            i = n - 1;
            continue;
        }
        const long long next =
            static_cast<long long>(std::floor(static_cast<double>(n - 1) * k / (count - 1) + 0.5));
        i = next == i ? i + 1 : next;
    }
    return text;
}

// Name "f" and function "  x^2" give "[f] = x^2" between line breaks. A null function counts as
// empty.
std::wstring ApproximationLine(const wchar_t* name, const wchar_t* function) {
    std::wstring line = L"\r\n";
    if (name && *name) line += L"[" + std::wstring(name) + L"] = ";
    const wchar_t* start = function ? function : L"";
    while (*start == L' ') ++start;
    line += start;
    line += L"\r\n";
    return line;
}
