#pragma once
// One plot of a diagram: its two axes, how complex values are shown, and its title.

#include "document/AxisRec.h"
#include "expr/FixedText.h"

#include <cstdint>

struct PlotRec {
    // The conversion that draws the imaginary part over the real part (the locus diagram).
    static constexpr uint8_t XYPlane = 7;

    AxisRec XAxis;
    AxisRec YAxis;
    uint8_t Conversion = 0;
    uint8_t PlotNumber = 0;
    int32_t Mode = 0;
    FixedText Title;
    int32_t NumDigits = 0;
};
