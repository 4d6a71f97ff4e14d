/*
 * Applies one size factor to the diagrams and their markers and adapts the painter's user scale to
 * the target. ComputeLayoutMetrics serves the screen, where the user scale stays, and output
 * pages; ComputePictureMetrics serves pictures, combining the factor of a screen that size with a
 * page in reference units. Where the user scale changes it is multiplied, so a second call on the
 * same painter compounds it.
 */
#include "diagram/DiagramMetrics.h"

#include "diagram/QMDiagObj.h"

#include <algorithm>
#include <cmath>

namespace {

void SetDiagramScale(QMDiagObj& diagram, double scale) {
    diagram.SetScale(scale);
    diagram.TraceMarker.SetScale(scale);
    diagram.RefMarker.SetScale(scale);
}

void SetDiagramUnits(QMDiagObj& diagram, double pixelsPerUnit) {
    diagram.ToUnits(pixelsPerUnit);
    diagram.TraceMarker.ToUnits(pixelsPerUnit);
    diagram.RefMarker.ToUnits(pixelsPerUnit);
}

}  // namespace

PaintSize ReferencePageSize(bool secondDiagramOn) {
    return {ReferencePageWidth, secondDiagramOn ? ReferencePageHeightTwo : ReferencePageHeightOne};
}

double DiagramAspectRatio(bool secondDiagramOn) {
    // The stated constants, not 5000 / 3535 and 5000 / 7070.
    return secondDiagramOn ? 0.7072135785007072 : 1.414;
}

double ScreenScale(PaintSize client, bool secondDiagramOn) {
    const PaintSize page = ReferencePageSize(secondDiagramOn);
    // A client of 1000 by 707 with one diagram gives about 0.2 both ways and a factor of 0.1; one
    // as large as the reference page gives 0.5, the same as OutputScale.
    const float rx = static_cast<float>(client.width) / static_cast<float>(page.width);
    const float ry = static_cast<float>(client.height) / static_cast<float>(page.height);
    return 0.5 * std::max(rx, ry);
}

void ComputeLayoutMetrics(Painter& dc, QMDiagObj& diagram1, QMDiagObj& diagram2,
                          bool secondDiagramOn, int pageWidth, int pageHeight, PaintSize client) {
    const PaintSize page = ReferencePageSize(secondDiagramOn);
    const bool output = pageWidth != 0 && pageHeight != 0;
    const double scale = output ? OutputScale : ScreenScale(client, secondDiagramOn);
    SetDiagramScale(diagram1, scale);
    if (secondDiagramOn) SetDiagramScale(diagram2, scale);
    // Each direction has its own factor, so a page of other proportions stretches the drawing.
    if (output)
        dc.SetUserScale(static_cast<double>(pageWidth) * dc.GetUserScaleX() / page.width,
                        static_cast<double>(pageHeight) * dc.GetUserScaleY() / page.height);
}

PicturePage PicturePageFor(PaintSize picture, bool secondDiagramOn) {
    const PaintSize reference = ReferencePageSize(secondDiagramOn);
    if (picture.width <= 0 || picture.height <= 0) return {reference, 1.0};
    // The larger ratio keeps both sides within the reference page: 1000 by 500 with one diagram
    // gives unit 0.2 and a page of 5000 by 2500.
    const double unit = std::max(static_cast<double>(picture.width) / reference.width,
                                 static_cast<double>(picture.height) / reference.height);
    const auto units = [unit](int pixels) { return static_cast<int>(std::lround(pixels / unit)); };
    return {{units(picture.width), units(picture.height)}, unit};
}

void ComputePictureMetrics(Painter& dc, QMDiagObj& diagram1, QMDiagObj& diagram2,
                           bool secondDiagramOn, PaintSize picture) {
    const PicturePage page = PicturePageFor(picture, secondDiagramOn);
    const double scale = ScreenScale(picture, secondDiagramOn);
    SetDiagramScale(diagram1, scale);
    SetDiagramUnits(diagram1, page.pixelsPerUnit);
    if (secondDiagramOn) {
        SetDiagramScale(diagram2, scale);
        SetDiagramUnits(diagram2, page.pixelsPerUnit);
    }
    // One factor for both directions keeps the picture's proportions.
    dc.SetUserScale(dc.GetUserScaleX() * page.pixelsPerUnit, dc.GetUserScaleY() * page.pixelsPerUnit);
}
