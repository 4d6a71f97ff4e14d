#pragma once
// The arithmetic with which a diagram window lays out its page: the legend's item texts and
// position, the split of the page between one or two diagrams, the alignment of their plot
// areas and the automatic caption of a diagram. The window's layout pass calls these; they
// draw nothing.

#include "diagram/DiagObj.h"
#include "diagram/Painter.h"
#include "document/PlotRec.h"
#include "expr/FastString.h"

class QMDiagObj;

// The legend text of a graph: its name, with "[y1] " or, while the second diagram is on,
// "[y1<separator>y2] " in front when the diagrams have several y axes or the graph is not on
// the first one.
ZTPStr LegendItemText(const wchar_t* name, int yIndex1, int yIndex2, int activeY1, int activeY2,
                      bool secondDiagramOn, const wchar_t* listSeparator);

struct LegendPlacement {
    int LegendLeft = 0;     // where the legend rectangle is moved to
    int LegendTop = 0;
    int ReservedRight = 0;  // width kept free for the legend at the right of the diagrams
    int DiagramsTop = 0;    // top of the first diagram
};

// The legend of size `legend` on a page: at the right, offset by LegX (ten-thousandths of the
// width) and LegY (1/7070 of the height, 1/14140 with two diagrams), or on top.
LegendPlacement PlaceLegend(PaintSize page, PaintSize legend, int legX, int legY, bool onTop,
                            bool secondDiagramOn);

struct DiagramRects {
    OuterRectRec First;
    OuterRectRec Second;
};

// The outer rectangles of the diagrams below `top` and left of the reserved width; the second
// diagram takes the lower half while it is on.
DiagramRects SplitPage(PaintSize page, int top, int reservedRight, bool secondDiagramOn);

// Gives both plot areas the common horizontal extent, so that their x axes line up; the
// markers follow.
void AlignPlotAreas(QMDiagObj& first, QMDiagObj& second);

// "X: Linear Y: Real" and the like, or the plot's own title (Mode bit 0x1). Sets the plot's
// current scale indexes to 0 unless it has its own title.
void GetPlotCaption(PlotRec& plot, ZTPStr& caption);
