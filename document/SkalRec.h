#pragma once
// One scale of a plot axis: its range, unit and option bits, and the drawing state that the
// diagram recomputes on every layout (copied with the record, never stored in a file).

#include "expr/FixedText.h"

#include <cstdint>

struct SkalRec {
    static constexpr int32_t Logarithmic = 1;
    static constexpr int32_t Shown = 2;  // for y scales 1 to 4
    static constexpr int32_t RightSide = 4;  // a y axis drawn at the right edge

    int32_t Options = 0;
    FixedText Unit;
    double Min = 0.0;
    double Max = 0.0;
    // Working fields written by the diagram's layout and drawing.
    int32_t LabelWidth = 0;   // widest tick label, pixels
    int32_t LabelHeight = 0;  // tallest tick label, pixels
    double Factor = 0.0;      // pixels per unit (per decade on a logarithmic scale)
    double LogOffset = 0.0;

    bool IsLogarithmic() const { return (Options & Logarithmic) != 0; }
};
