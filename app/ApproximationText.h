#pragma once
// The display-free parts of the approximation command: the exponential function with offset
// through three equidistant points, the points of a graph spread evenly as point text, and the
// editor line that takes the generated definition.

#include "document/NaeherungDataType.h"
#include "expr/FastString.h"
#include "expr/ZahlFormatObj.h"

#include <string>

class GraphDataObj;

// y1 - G + G*exp(c*(x - x1)) through (x1, y1), (x2, y2), (2*x2 - x1, y3), read from the record's
// X1, X2 and Y1..Y3 in the notation. Empty when the values are nearly on a line, x1 and x2
// coincide, a value is not a number, or no real exponential passes through them.
// numberFormat picks the display mode: 1 when set, else 3.
ZTPStr ThreePointExponential(const ZahlFormatObj& notation, const NaeherungDataType& data,
                             bool numberFormat);

// At most numPts points of the graph (lowered to the graph's point count when larger), spread
// evenly with both ends included, as "x<list separator>y " entries (real part of y).
ZTPStr GraphPointsText(const GraphDataObj& graph, int32_t& numPts, const ZahlFormatObj& notation);

// The text inserted at the end of the function editor: a line break, "[name] = " when there is
// a name, the function without its leading blanks, a line break.
std::wstring ApproximationLine(const wchar_t* name, const wchar_t* function);
