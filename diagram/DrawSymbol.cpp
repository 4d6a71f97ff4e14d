#include "diagram/DrawSymbol.h"

#include "diagram/SaturatingInt.h"

#include <vector>

namespace {

struct Unit {
    int x;
    int y;
};

// Six points per shape, in units; rows grow downwards.
const Unit Shapes[SymbolShapeCount][6] = {
    {{1, 1}, {-1, -1}, {0, 0}, {-1, 1}, {1, -1}, {0, 0}},        // diagonal cross
    {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}},       // square
    {{-1, -1}, {1, -1}, {0, 1}, {-1, -1}, {-1, -1}, {-1, -1}},   // triangle down
    {{0, -1}, {1, 1}, {-1, 1}, {0, -1}, {0, -1}, {0, -1}},       // triangle up
    {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0, -1}},        // diamond
    {{0, -1}, {0, 0}, {1, 1}, {0, 0}, {-1, 1}, {0, 0}},          // spokes up, lower right, lower left
    {{-1, -1}, {0, 0}, {1, -1}, {0, 0}, {0, 1}, {0, 0}},         // spokes upper left, upper right, down
    {{-1, -1}, {1, 0}, {-1, 1}, {-1, -1}, {-1, -1}, {-1, -1}},   // triangle right
    {{-1, -1}, {0, 0}, {-1, 1}, {0, 0}, {1, 0}, {0, 0}},         // spokes upper left, lower left, right
    {{-1, 0}, {0, 0}, {1, 1}, {0, 0}, {1, -1}, {0, 0}},          // spokes left, lower right, upper right
    {{-1, 0}, {1, -1}, {1, 1}, {-1, 0}, {-1, 0}, {-1, 0}},       // triangle left
};

void DrawPath(int x, int y, const Unit (&path)[6], int k, int size, Painter& dc) {
    std::vector<PaintPoint> points;
    points.reserve(7);
    // The path starts with a segment from its first point to itself.
    for (int i = -1; i < 6; ++i) {
        const Unit& u = path[i < 0 ? 0 : i];
        const long long dx = static_cast<long long>(u.x) * k * size / 3;
        const long long dy = static_cast<long long>(u.y) * k * size / 3;
        points.push_back({SaturateToInt(static_cast<double>(x + dx)),
                          SaturateToInt(static_cast<double>(y + dy))});
    }
    dc.DrawLines(points);
}

}  // namespace

void DrawSymbol(int x, int y, int shape, Painter& dc, int size, uint32_t clearColour) {
    shape %= SymbolShapeCount;
    if (shape < 0) shape += SymbolShapeCount;
    const PenRec graphPen = dc.GetPen();
    dc.SetPen({clearColour, size, PenStyle::Solid});
    DrawPath(x, y, Shapes[shape], 1, size, dc);
    DrawPath(x, y, Shapes[shape], 2, size, dc);
    dc.SetPen(graphPen);
    DrawPath(x, y, Shapes[shape], 3, size, dc);
}
