#pragma once
// The settings of a diagram window: calculation, post processor, labels, fonts, plots, window
// rectangle and colour.

#include "document/EinstData.h"
#include "document/FontRec.h"
#include "document/LabelObj.h"
#include "document/PlotRec.h"
#include "expr/FixedText.h"

#include <cstdint>

struct DiagDataBaseObj : EinstData {
    int32_t PostProc = 0;  // 1: the post-processor term transforms every computed value
    FixedText PostProcTerm;
    LabelArrObj Labels;
    FontRec FontLegend{L"Arial", 12};
    int32_t LegendFrame = 0;
    FontRec FontAxis{L"Arial", 12};
    FontRec FontTitle{L"Arial", 12};
    FontRec FontAxisLabels{L"Arial", 12};
    PlotRec Plot[2];
    int32_t AutoMode = 0;  // AutoFitX, AutoFitY
    int32_t AkGraph = 0;   // number of the current graph
    // Window rectangle in 1/96 inch, height before width.
    int32_t WinXPos = 0;
    int32_t WinYPos = 0;
    int32_t WinHeight = 0;
    int32_t WinWidth = 0;
    int32_t LegX = 0;
    int32_t LegY = 0;
    uint32_t Colour = 0;  // background, 0x00BBGGRR
    // The x range of the latest calculation that stepped over a range: the one the graphs were
    // computed over. A locus diagram computes over it again (see CalcXRange). Empty (Min equal
    // to Max) until a calculation ran or a file gave it.
    double ComputedXMin = 0.0;
    double ComputedXMax = 0.0;
    int32_t ComputedXLog = 0;
};
