#pragma once
// A diagram of a diagram window: DiagObj with the window's plot record, graphs, readout state,
// the graph pen width and margin, and the trace and reference markers. It draws the window's
// working graph with its symbols.

#include "diagram/DiagObj.h"
#include "diagram/MarkObj.h"
#include "document/PlotRec.h"
#include "expr/FastString.h"

#include <cstdint>

class FunkMenueObj;
class GraphDataObj;
class GraphManagerObj;
class ParserObj;

class QMDiagObj : public DiagObj {
public:
    QMDiagObj() { SetScale(1.0); }

    // The size factor with all distances, GraphPenWidth and GraphMargin included.
    void SetScale(double scale);
    // The same as the base's, GraphPenWidth and GraphMargin included.
    void ToUnits(double pixelsPerUnit);

    // Draws the working graph of Graphs with the current scales. clearColour is the window's
    // background, with which the symbols' insides are cleared.
    void DrawCurrentGraph(uint32_t colour, Painter& dc, uint32_t clearColour);

    // The trace cursor and its readout (QMDiagObjTrace.cpp). A graph without points counts as
    // no graph there.
    enum TraceStep {
        StepNext, StepPrevious, StepFirst, StepLast, StepMinimum, StepMaximum, StepTenOn,
        StepTenBack, StepToColumn, StepRedraw, StepNextExtremum
    };
    // Attaches the diagram and lays it out; rect holds the plot rectangle afterwards. False
    // when an axis range could not be drawn.
    using DiagObj::Setup;
    bool Setup(OuterRectRec& rect, GraphManagerObj* graphs, FunkMenueObj* menu, PlotRec* plot,
               const FontRec& numbersFont, const FontRec& titleFont, const FontRec& axisFont,
               uint32_t background, const NumListFormat& format, Painter& dc,
               const wchar_t* title, int diagramIndex);
    void MoveTraceCursor(unsigned step, int x, Painter& dc);
    void SetReferenceMark(Painter& dc, bool on);
    // loaded: the working graph already holds the graph this selects, post-processed (the
    // caller knows nothing changed since), so only the list's cursor moves.
    bool SelectGraph(int n, uint32_t textColour, Painter& dc, bool loaded = false);
    bool DeleteCurrentGraph();
    void UpdateReadout(bool clear);

    double RefX = 0.0;
    double RefY = 0.0;
    PlotRec* Plot = nullptr;
    GraphManagerObj* Graphs = nullptr;
    FunkMenueObj* Menu = nullptr;
    ZTPStr PointText;
    ZTPStr DeltaText;
    ParserObj* WindowParser = nullptr;
    int NumberMode = 0;
    unsigned TracePoint = 0;
    int DiagramIndex = 0;
    int GraphPenWidth = 20;  // graphs that are not bold: 20 x Scale, at least 1
    int GraphMargin = 70;    // inner margin of the plot area for symbols: 70 x Scale, at least 1
    MarkObj TraceMarker;
    MarkObj RefMarker;

private:
    // Points of the working graph that can be read; 0 without graphs.
    unsigned TraceCount() const;
    double DisplayedValue(unsigned i, double& x) const;
    unsigned StepTarget(unsigned step, int column, unsigned n) const;
    unsigned NextExtremum(unsigned n) const;
    void PlaceTraceMarker(Painter& dc);
    void DrawPointsAndLine(const GraphDataObj& g, unsigned count, Painter& dc);
    void DrawSymbols(const GraphDataObj& g, unsigned count, Painter& dc, uint32_t clearColour);
    bool InsideSymbolArea(int px, int py) const;
};
