#pragma once
// What the mouse and the cursor keys change in a diagram's data, free of any window: the zoom
// of a plot to a rectangle drawn in a diagram, and the stored units of legend and label moves.

#include "diagram/Painter.h"
#include "document/PlotRec.h"

#include <cstdint>

class SkalObj;

// Flags, unit, limits and working fields.
void CopyScaleRec(SkalRec& destination, const SkalRec& source);

// Whether a scale takes part in a zoom: y scale 0 always, the others while shown.
bool IsScaleActive(const AxisRec& axis, int index);

// Zooms `plot` to the rectangle from `start` to `end` (client pixels) of `diagram`, which must
// be laid out on that plot's axes: x scale 0 gets the rectangle's x range, every active y
// scale its y range through its own factors. Either drag direction gives the same result.
// Nothing changes unless every range that changes is valid. fault tells whether a conversion
// faulted (the values converted before it still go through the test). Returns whether the
// plot changed; the x axis is left on scale 0, the y axis on scale 4.
bool ZoomPlotToRect(PlotRec& plot, SkalObj& diagram, PaintPoint start, PaintPoint end,
                    bool& fault);

// The legend position after a move by `delta` pixels in a client area of `client`: LegX in
// ten-thousandths of the width and never positive, LegY in 1/7070 of the height with one
// diagram and 1/14140 with two. Divisions truncate toward zero.
void MoveLegendPosition(int32_t& legX, int32_t& legY, PaintPoint delta, PaintSize client,
                        bool secondDiagram);

// A label offset (thousandths of the plot extent) after a move by `pixels`: the change is
// truncated toward zero. An empty extent changes nothing.
int32_t MovedLabelOffset(int32_t offset, int pixels, int extent);

// The same for a shift that must really happen (moving a label into view): the change is
// rounded away from zero, so even a one-pixel shift moves the box by a whole pixel.
int32_t ShiftedLabelOffset(int32_t offset, int pixels, int extent);

// The shift that brings the box (x, y, w, h) inside the area; a box larger than the area ends
// flush with its right or bottom edge. (0, 0) when it lies inside.
PaintPoint ShiftInside(int x, int y, int w, int h, int left, int right, int top, int bottom);
