#pragma once
// Operations on a plot's scales that do not draw: resetting, validating, zooming, converting
// complex values for display and fitting the ranges to the graphs shown.

#include "document/PlotRec.h"

class GraphManagerObj;
class ParserObj;

#include <complex>
#include <cstdint>

// Zoom factors of the diagram.
constexpr double ZoomInFactor = 1.1428571428571428;  // 8/7
constexpr double ZoomOutFactor = 0.8;

// Bits of a diagram's AutoMode.
constexpr int32_t AutoFitX = 0x100;
constexpr int32_t AutoFitY = 0x200;

void ResetAxisScales(PlotRec& plot);
void SetPlotDisplay(PlotRec& plot, uint8_t conversion, uint8_t plotNumber, int32_t mode,
                    const wchar_t* title, int32_t digits);
bool IsValidScaleRange(const PlotRec& plot, const SkalRec& scale);
void OrderScaleLimits(PlotRec& plot, SkalRec& scale);
bool ZoomScale(const PlotRec& plot, SkalRec& scale, double factor);
// The value shown on the y axis; in the x-y plane conversion x becomes the real part.
double ConvertToPlotValue(const PlotRec& plot, std::complex<double> y, double& x);
int CountActiveYAxes(PlotRec& plot);
// Fits the plot's scales to the graphs shown in it (flags: AutoFitX, AutoFitY). False when a
// fitted range was not usable; that scale keeps its range.
bool AutoScalePlot(PlotRec& plot, int32_t flags, ParserObj& parser, GraphManagerObj& graphs);
