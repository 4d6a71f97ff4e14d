#pragma once
// The eleven graph symbols, chosen by graph number modulo 11. Each is drawn three times at
// growing size: twice with a wide pen of the background colour, which clears the symbol's
// inside, then with the painter's current pen.

#include "diagram/Painter.h"

#include <cstdint>

constexpr int SymbolShapeCount = 11;

void DrawSymbol(int x, int y, int shape, Painter& dc, int size, uint32_t clearColour);
