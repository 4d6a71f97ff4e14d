/*
 * Writes the segment as y = g + s x and tries the edges that face the outside point, rows before
 * columns, until one gives a crossing that lies on the edge itself.
 */
#include "diagram/ClipSegmentEnd.h"

#include <cmath>

namespace {

constexpr double SteepSlope = 1e10;

double Slope(double dx, double dy) {
    if (dy == 0) return 0.0;
    if (std::fabs(dy) > std::fabs(dx) * SteepSlope) {
        const bool opposite = (dy > 0 && dx < 0) || (dy < 0 && dx > 0);
        return opposite ? -SteepSlope : SteepSlope;  // a vertical segment counts as rising
    }
    return dy / dx;
}

// The column where the line y = g + s x meets a row, when it lies on the rectangle's edge.
bool RowCrossing(double row, double s, double g, int left, int right, double& x) {
    // A nearly horizontal line is refused before the division by its slope, and the second test
    // keeps x within 1e6 of zero. The negated comparisons turn NaN away as well.
    if (!(std::fabs(s) >= 1e-10) || !(std::fabs(row - g) <= std::fabs(s) * 1e6)) return false;
    x = (row - g) / s;
    return left <= x && x <= right;
}

bool ColumnCrossing(double column, double s, double g, int top, int bottom, double& y) {
    y = g + column * s;
    return top <= y && y <= bottom;
}

}  // namespace

bool ClipSegmentEnd(double& outX, double& outY, double x1, double y1, double x2, double y2,
                    int left, int right, int top, int bottom, bool firstInside) {
    outX = firstInside ? x1 : x2;
    outY = firstInside ? y1 : y2;
    const bool newInside = left <= x1 && x1 <= right && top <= y1 && y1 <= bottom;
    if (newInside == firstInside) return newInside;

    // Going from (50, 30) to (150, 80) with columns 0 to 100 and rows 0 to 50 gives s = 0.5 and g
    // = 80 - 75 = 5. As y grows, the bottom row is tried first: x = (50 - 5) / 0.5 = 90.
    const double s = Slope(x1 - x2, y1 - y2);
    const double g = y1 - x1 * s;
    const bool entering = !firstInside;
    double x = 0.0;
    double y = 0.0;
    if ((entering ? y1 < y2 : y1 > y2) && RowCrossing(bottom, s, g, left, right, x)) {
        outX = x;
        outY = bottom;
    } else if ((entering ? y1 > y2 : y1 < y2) && RowCrossing(top, s, g, left, right, x)) {
        outX = x;
        outY = top;
    } else if ((entering ? x1 > x2 : x1 < x2) && ColumnCrossing(left, s, g, top, bottom, y)) {
        outX = left;
        outY = y;
    } else if ((entering ? x1 < x2 : x1 > x2) && ColumnCrossing(right, s, g, top, bottom, y)) {
        outX = right;
        outY = y;
    }
    return newInside;
}
