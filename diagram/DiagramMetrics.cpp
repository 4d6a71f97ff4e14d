#include "diagram/DiagramMetrics.h"

#include "diagram/QMDiagObj.h"

#include <algorithm>

namespace {

void SetDiagramScale(QMDiagObj& diagram, double scale) {
    diagram.SetScale(scale);
    diagram.TraceMarker.SetScale(scale);
    diagram.RefMarker.SetScale(scale);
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
    if (output)
        dc.SetUserScale(static_cast<double>(pageWidth) * dc.GetUserScaleX() / page.width,
                        static_cast<double>(pageHeight) * dc.GetUserScaleY() / page.height);
}
