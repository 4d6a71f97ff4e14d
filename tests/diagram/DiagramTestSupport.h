#pragma once
// Plots with chosen ranges and diagrams laid out on them, for the display-free diagram tests.

#include "diagram/QMDiagObj.h"
#include "document/PlotRec.h"
#include "document/PlotScales.h"

inline void SetRange(SkalRec& s, double min, double max, bool logarithmic = false) {
    s.Min = min;
    s.Max = max;
    s.Options = (s.Options & ~SkalRec::Logarithmic) | (logarithmic ? SkalRec::Logarithmic : 0);
}

// A plot whose current x and y scales (index 0) have the given ranges.
struct TestPlot {
    PlotRec plot;
    TestPlot(double xMin, double xMax, bool xLog, double yMin, double yMax, bool yLog) {
        ResetAxisScales(plot);
        SetRange(plot.XAxis.Skal[0], xMin, xMax, xLog);
        SetRange(plot.YAxis.Skal[0], yMin, yMax, yLog);
    }
    // Lays the diagram out on the plot with index 0 current on both axes.
    void Attach(SkalObj& d, int left, int right, int top, int bottom) {
        d.SetScales(left, right, top, bottom, plot.XAxis, plot.YAxis);
        plot.XAxis.Current = 0;
        plot.YAxis.Current = 0;
    }
};
