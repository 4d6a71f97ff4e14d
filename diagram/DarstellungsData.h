#pragma once
// What the diagram properties dialog edits: the selected diagram's display settings, the
// window's fonts, colour and post processor, and the calculation settings, copied out of a
// diagram window for one run of the command and written back only when it is applied.

#include "document/AxisRec.h"
#include "document/EinstData.h"
#include "document/FontRec.h"
#include "expr/FixedText.h"

#include <cstdint>

struct DarstellungsData {
    // Bits of Mode.
    static constexpr int32_t ModeCustomTitle = 0x1;
    static constexpr int32_t ModeFrame = 0x2;
    static constexpr int32_t ModeAllLinesX = 0x4;
    static constexpr int32_t ModeAllLinesY = 0x8;
    static constexpr int32_t ModeVerticalX = 0x10;
    static constexpr int32_t ModeEndValues = 0x20;

    // Notebook pages.
    enum { PageRanges = 0, PageStyles = 1, PageCalculation = 2, PageHi = 3 };

    int32_t Mode = 0;
    bool PostProc = false;
    FixedText PostProcTerm;
    // 0 real part, 1 imaginary part, 2 absolute, 3 absolute with logarithmic y axes, 4 dB,
    // 5 phase, 6 delay, 7 locus; 8 (diagram off) never reaches the record.
    uint8_t Conversion = 0;
    uint32_t Colour = 0;  // 0x00BBGGRR
    SkalRec XAxis[AxisRec::ScaleCount];
    unsigned XIndex = 0;
    SkalRec YAxis[AxisRec::ScaleCount];
    unsigned YIndex = 0;
    FixedText Title;
    FontRec FontAxis{L"Arial", 12};
    FontRec FontTitle{L"Arial", 12};
    FontRec FontAxisLabels{L"Arial", 12};
    EinstData Einst;
    int32_t NumDigits = 0;
    int Page = PageRanges;
    int AxisNumber = 0;

    // The x scale the dialog edits (XIndex kept within the five scales).
    SkalRec& CurrentXScale() { return XAxis[XIndex < AxisRec::ScaleCount ? XIndex : 0]; }
};
