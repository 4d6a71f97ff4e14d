#pragma once
// An axis of a plot: scale 0 is the axis itself, scales 1 to 4 are further y axes.

#include "document/SkalRec.h"

#include <cstdint>

struct AxisRec {
    static constexpr int32_t ScaleCount = 5;

    SkalRec Skal[ScaleCount];
    int32_t Current = 0;

    // The scale at Current; Current is kept within 0..4 by every writer, but a record read from
    // outside may hold anything, so fall back to scale 0 rather than index out of range.
    SkalRec& CurrentScale() { return Skal[ValidCurrent()]; }
    const SkalRec& CurrentScale() const { return Skal[ValidCurrent()]; }

private:
    int32_t ValidCurrent() const { return Current >= 0 && Current < ScaleCount ? Current : 0; }
};
