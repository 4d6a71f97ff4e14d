#pragma once
// The pixel rectangle and size factor of everything drawn inside a diagram window.

class GraphObj {
public:
    double Scale = 1.0;      // size factor of the drawing
    float FontScale = 13.0f;  // font point size to drawn size: 13 x Scale
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;

    // Borders included.
    bool Contains(int x, int y) const {
        return Left <= x && x <= Right && Top <= y && y <= Bottom;
    }
};
