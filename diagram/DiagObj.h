#pragma once
// One diagram as a drawing object: its scales (SkalObj), its number notation, fonts, texts and
// mode bits, and the polyline with which graphs are drawn clipped to the plot area.
// The polyline lives in DiagObjPolyline.cpp, the tick labels in DiagObjTickLabels.cpp, the
// layout and frame in DiagObjFrame.cpp and the axes in DiagObjAxes.cpp.

#include "diagram/Painter.h"
#include "diagram/SkalObj.h"
#include "diagram/TextAlignObj.h"
#include "document/FontRec.h"
#include "expr/FastString.h"
#include "expr/ZahlFormatObj.h"

#include <cstdint>
#include <memory>
#include <vector>

// The tick step of a linear range: a unit of 2, 5, 10 or 20 at a power of ten, coarsened when
// the range lies far from zero compared with the digits shown; with the number of
// subdivisions of a step. False for a range that has no step.
bool LinearTickStep(double min, double max, int digits, double& step, int& subdivisions);

// The value an end of a linear axis is labelled with: a range zoomed out and in again ends a
// rounding error away from 0 (-2.2E-16 for 0), which is 0 at any step the axis can show.
double LinearEndValue(double value, double step);

struct OuterRectRec {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
};

class DiagObj : public SkalObj, public ZahlFormatObj {
public:
    // Mode bits, as in the plot's Mode.
    static constexpr int32_t PlotFrame = 0x2;
    static constexpr int32_t PlotAllLinesX = 0x4;
    static constexpr int32_t PlotAllLinesY = 0x8;
    static constexpr int32_t PlotXValuesVert = 0x10;
    static constexpr int32_t PlotEndValues = 0x20;

    // More collected spline points than this are drawn as one piece.
    static constexpr std::size_t SplinePieceLimit = 1000;

    DiagObj();
    ~DiagObj() override;

    // Takes the settings, measures every text and tick label and lays the plot area out in
    // the outer rectangle, which holds the plot rectangle afterwards. False when an axis
    // range could not be drawn (the layout is made all the same).
    bool Setup(OuterRectRec& rect, AxisRec& xScales, AxisRec& yScales, const FontRec& numbers,
               const FontRec& title, const FontRec& axis, uint32_t background,
               const NumListFormat& format, int32_t mode, int digits, Painter& dc);
    // draw false measures, draw true draws background, axes, frame and texts. False when an
    // axis range could not be drawn; that axis ends at once and the others are still drawn.
    bool DrawFrame(Painter& dc, bool draw);
    bool DrawLinearAxis(SkalRec& rec, bool yAxis, Painter& dc, bool draw, int offset);
    bool DrawLogAxis(SkalRec& rec, bool yAxis, Painter& dc, bool draw, int offset);
    void DrawYGridLine(Painter& dc, int row, bool labelled, int offset, bool rightSide);
    void DrawXGridLine(Painter& dc, int column, bool labelled);
    // Label column width of the current y axis.
    int AxisColumnWidth();

    // The font the toolkit is to make for a record at this diagram's size.
    FontDesc MakeFont(const FontRec& font) const;

    // The polyline: values pass through the current scales; only the parts inside the plot
    // area are drawn. Each run of inside segments reaches the painter as one line.
    void BeginLine(double x, double y, bool spline);
    void LineTo(Painter& dc, double x, double y);
    void EndLine(Painter& dc);
    void FlushSpline(Painter& dc);
    void FreePoints();

    // Index of the y axis whose label column holds the point; 0 also for a miss.
    int HitTestYAxis(int x, int y) const;

    // Tick labels: the value as text in the diagram's notation and digits, its extent
    // gathered into the current scale's LabelWidth/LabelHeight, and its drawing beside the
    // axis.
    void FormatTickValue(double value, ZTPStr& out, bool pad, int mode, bool padFront) const;
    void MeasureTickLabel(Painter& dc, const ZTPStr& text, bool yAxis);
    void DrawTickLabel(bool yAxis, int position, const wchar_t* text, TextAlignObj& work,
                       int offset, bool rightSide, Painter& dc);
    void KeepInsideOuterRect(const TextAlignObj& work, int& x, int& y) const;

    OuterRectRec OuterRect;
    bool PrevInside = false;
    double PrevX = 0.0;
    double PrevY = 0.0;
    TextAlignObj Title;
    TextAlignArr XTexts;
    TextAlignArr YTexts;
    FontRec NumbersFont{L"Arial", 12};
    FontRec TitleFont{L"Arial", 12};
    FontRec AxisFont{L"Arial", 12};
    int32_t Mode = 0;
    int NumDigits = 3;
    std::unique_ptr<std::vector<PaintPoint>> Points;  // collected for a spline, or none
    bool Spline = false;
    int AxisWidths[AxisRec::ScaleCount] = {0, 0, 0, 0, 0};
    uint32_t Background = 0;
    ZTPStr TitleText;

private:
    struct AxisPass;
    void MeasureTexts(Painter& dc, const FontDesc& titleFont, const FontDesc& axisFont);
    void DrawTexts(Painter& dc, const FontDesc& titleFont, const FontDesc& axisFont);
    // step: that of a linear axis, 0 for a logarithmic one.
    void DrawEndValues(const SkalRec& rec, AxisPass& a, double step);
    void DrawTick(AxisPass& a, bool labelled, int pixel, bool heavy);
    bool NearEnd(const AxisPass& a, int pixel) const;
    void DrawAxisLine(const AxisPass& a);

    void AddSegment(Painter& dc, double x1, double y1, double x2, double y2);
    void FlushRun(Painter& dc);
    void AppendSplinePoint(double x, double y);

    // The run of inside segments not yet given to the painter, as whole pixels.
    std::vector<PaintPoint> run_;
};
