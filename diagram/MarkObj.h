#pragma once
// The dashed crosshair that marks a point of a diagram (trace and reference markers). It is
// drawn with the self-inverse Equiv function: every change of position or visibility draws it
// once more, so drawing it twice restores the picture.

#include "diagram/Painter.h"
#include "diagram/SkalObj.h"

#include <cstdint>

class MarkObj : public SkalObj {
public:
    void Init(int left, int right, int top, int bottom, AxisRec& xScales, AxisRec& yScales,
              uint32_t colour);
    // Forgets the lines: after a new layout the old picture is gone anyway.
    void SetRect(int left, int right, int top, int bottom) override;
    void Draw(Painter& dc, bool force) const;
    void SetShown(bool shown, Painter& dc);
    void MoveTo(int x, int y, Painter& dc);
    void Hide(Painter& dc);
    bool IsVisible() const { return LineX || LineY; }

    uint32_t Colour = 0;
    bool LineX = false;  // the vertical line lies within the x range of the rectangle
    bool LineY = false;  // the horizontal line lies within the y range
    bool Shown = false;
    int X = 0;
    int Y = 0;

private:
    void DrawVerticalDashes(Painter& dc, long long from, long long to) const;
    void DrawHorizontalDashes(Painter& dc, long long from, long long to) const;
};
