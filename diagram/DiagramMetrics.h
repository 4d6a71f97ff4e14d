#pragma once
// A diagram window lays its diagrams out on a fixed reference page and scales that page to
// what it draws on. These are the sizes of that page and the size factors for the screen and
// for output (printer, metafile).

#include "diagram/Painter.h"

class QMDiagObj;

constexpr int ReferencePageWidth = 5000;
constexpr int ReferencePageHeightOne = 3535;
constexpr int ReferencePageHeightTwo = 7070;
// Drawing for output always uses this size factor; the painter's user scale then maps the
// reference page onto the output page.
constexpr double OutputScale = 0.5;

PaintSize ReferencePageSize(bool secondDiagramOn);
// The width-to-height ratio that corner dragging keeps.
double DiagramAspectRatio(bool secondDiagramOn);
// The screen size factor: half the larger of the two client-to-reference ratios, computed in
// single precision.
double ScreenScale(PaintSize client, bool secondDiagramOn);

// A picture of the window (a copy, or the window drawn into a page of the text) is laid out
// on a page of the reference page's units with the picture's proportions: as large as fits
// the reference page, so that one side is the reference page's own.
struct PicturePage {
    PaintSize page;
    double pixelsPerUnit = 1.0;  // the user scale that maps the page onto the picture
};
PicturePage PicturePageFor(PaintSize picture, bool secondDiagramOn);

// The window's own look in a picture of the given size: the size factor and the distances the
// screen has at that size, expressed in units of the picture page, and the painter's user scale
// multiplied by the page's pixels per unit in both directions.
void ComputePictureMetrics(Painter& dc, QMDiagObj& diagram1, QMDiagObj& diagram2,
                           bool secondDiagramOn, PaintSize picture);

// Sets the size factor on the diagrams and their markers (diagram 2 only while it is on).
// With both page sizes non-zero it is output: factor 0.5 and the user scale multiplied so that
// the reference page covers the page; otherwise the screen factor for the client size, and the
// user scale stays.
void ComputeLayoutMetrics(Painter& dc, QMDiagObj& diagram1, QMDiagObj& diagram2,
                          bool secondDiagramOn, int pageWidth, int pageHeight, PaintSize client);
