#include "editor/gui/HalfLineUnit.h"

#include <cmath>

int HalfLineUnit(int charHeight, double zoom)
{
    // Whole hundredths stay exact in a double; the tiny allowance absorbs the rounding of a
    // zoom that is itself a binary fraction (1.1f and the like).
    const double hundredths = static_cast<double>(charHeight) * 115.0 * zoom + 100.0;
    const double unit = std::floor(hundredths / 200.0 + 1e-9);
    if (!(unit >= 1.0))
        return 1;
    return unit > 1e6 ? 1000000 : static_cast<int>(unit);
}
