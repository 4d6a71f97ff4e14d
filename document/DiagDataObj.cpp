/*
 * Gives a diagram its starting values, copies settings between diagrams and repairs axis ranges
 * that could not be drawn. The constructor runs SetDefaults, so later steps such as reading a file
 * only need to change what they know.
 */
#include "document/DiagDataObj.h"

#include "document/PlotScales.h"
#include "expr/ZahlFormatObj.h"

#include <algorithm>
#include <iterator>

namespace {

void SetFace(FontRec& font, const wchar_t* face, int32_t size) {
    SetFixedText(font.FaceName, face);
    font.Size = size;
}

void DefaultPlot(PlotRec& plot, uint8_t conversion, uint8_t number) {
    SetPlotDisplay(plot, conversion, number, 0, L"", 3);
    ResetAxisScales(plot);
}

}  // namespace

DiagDataObj::DiagDataObj() {
    SetDefaults();
}

// Labels, Graphs, PostProcTerm and Hi are not touched, so calling this on a used diagram keeps
// them.
void DiagDataObj::SetDefaults() {
    WinXPos = 250;
    WinYPos = 20;
    WinHeight = 267;
    WinWidth = 378;
    LegX = 0;
    LegY = 0;
    SetFace(FontLegend, L"Arial", 15);
    SetFace(FontAxis, L"Arial", 15);
    SetFace(FontAxisLabels, L"Arial", 15);
    LegendFrame = 1;
    SetFace(FontTitle, L"Arial", 24);
    FontTitle.Style = 1;
    AutoMode = AutoFitY;
    AkGraph = 0;
    PostProc = 0;
    XLog = 0;
    XMode = 0;
    CXMin = 1.0;
    CXMax = 10.0;
    // Equal limits mean that no calculation has left a range yet.
    ComputedXMin = ComputedXMax = 0.0;
    ComputedXLog = 0;
    Debug = 1;
    AutoUpdate = 1;
    Points = 200;
    Colour = 0xFFFFFF;
    DefaultPlot(Plot[0], 0, 0);
    DefaultPlot(Plot[1], 8, 1);
}

// The source is not const because its graphs are moved out. Without withLabelsAndGraphs both sides
// keep their own labels and graphs, and without withRect the target stays where its window is.
void DiagDataObj::CopySettings(DiagDataObj& source, bool withRect, bool withLabelsAndGraphs) {
    PostProc = source.PostProc;
    PostProcTerm = source.PostProcTerm;
    if (withLabelsAndGraphs) Labels = source.Labels;  // the copy keeps the current label
    FontLegend = source.FontLegend;
    FontAxis = source.FontAxis;
    FontTitle = source.FontTitle;
    FontAxisLabels = source.FontAxisLabels;
    LegendFrame = source.LegendFrame;
    if (withLabelsAndGraphs) Graphs.TakeFrom(source.Graphs);
    Plot[0] = source.Plot[0];
    Plot[1] = source.Plot[1];
    AutoMode = source.AutoMode;
    if (withRect) {
        WinXPos = source.WinXPos;
        WinYPos = source.WinYPos;
        WinHeight = source.WinHeight;
        WinWidth = source.WinWidth;
    }
    LegX = source.LegX;
    LegY = source.LegY;
    XLog = source.XLog;
    XMode = source.XMode;
    CXMin = source.CXMin;
    CXMax = source.CXMax;
    ComputedXMin = source.ComputedXMin;
    ComputedXMax = source.ComputedXMax;
    ComputedXLog = source.ComputedXLog;
    Debug = source.Debug;
    Points = source.Points;
    AutoUpdate = source.AutoUpdate;
    Hi = source.Hi;
    Colour = source.Colour;
}

// Every scale that a diagram may draw must be usable: the axis drawing of a reversed, empty
// or non-positive logarithmic range would not end. A bad scale 0 resets the plot's scales;
// a bad further y scale alone gets the default range.
void DiagDataObj::ValidateAxisScales() {
    for (PlotRec& plot : Plot) {
        plot.XAxis.Current = 0;
        plot.YAxis.Current = 0;
        if (!IsValidScaleRange(plot, plot.XAxis.Skal[0]) ||
            !IsValidScaleRange(plot, plot.YAxis.Skal[0]))
            ResetAxisScales(plot);
        // This also runs after a reset. Scales 1 to 4 of the x axis are not checked.
        for (int i = 1; i < AxisRec::ScaleCount; ++i) {
            SkalRec& s = plot.YAxis.Skal[i];
            if (IsValidScaleRange(plot, s)) continue;
            // Only the limits change; the unit and options stay. 1 to 10 is increasing and
            // positive, so it suits a logarithmic scale too.
            s.Min = 1.0;
            s.Max = 10.0;
        }
        // Both axes leave with scale 0 current, whatever the calls above selected.
        plot.XAxis.Current = 0;
        plot.YAxis.Current = 0;
    }
}

double DiagDataObj::FileTextToValue(const wchar_t* text, bool blankBeforeUnit) {
    if (!text) return 0.0;
    // Files use one fixed notation, so the text is not read with the notation of the document's
    // own graphs.
    ZahlFormatObj fileNotation(DefaultNumListFormat);
    fileNotation.BlankBeforeUnit = blankBeforeUnit;
    unsigned pos = 0;
    int error = 0;
    double value = fileNotation.ReadNumber(text, pos, error);
    // Errors other than overflow keep whatever value ReadNumber returned.
    return error == ZahlFormatObj::ErrOverflow ? 0.0 : value;
}
