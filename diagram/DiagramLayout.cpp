/*
 * Computes where the legend and the diagrams go on a page. PlaceLegend yields the diagrams' top
 * and the width reserved at the right, SplitPage takes such values to cut the outer rectangles,
 * and AlignPlotAreas evens out the plot areas of the two diagrams. Sums run in long long and are
 * limited when stored as pixels.
 */
#include "diagram/DiagramLayout.h"

#include "diagram/QMDiagObj.h"
#include "diagram/SaturatingInt.h"
#include "expr/WideText.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

constexpr int32_t OwnTitle = 0x1;
constexpr uint8_t XYPlane = 7;

int ToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, -PixelLimit, PixelLimit));
}

void AppendTranslated(ZTPStr& text, const wchar_t* original) {
    text.Append(wxGetTranslation(original).wc_str());
}

}  // namespace

ZTPStr LegendItemText(const wchar_t* name, int yIndex1, int yIndex2, int activeY1, int activeY2,
                      bool secondDiagramOn, const wchar_t* listSeparator) {
    ZTPStr text;
    // The second diagram counts only while it is on. With separator ";", indexes 0 and 1 and both
    // diagrams on, the text becomes "[0;1] name".
    const bool prefix = activeY1 > 1 || yIndex1 != 0 ||
                        (secondDiagramOn && (activeY2 > 1 || yIndex2 != 0));
    if (prefix) {
        text.AppendChar(L'[');
        AppendInt(text, yIndex1);
        if (secondDiagramOn) {
            text.Append(listSeparator);
            AppendInt(text, yIndex2);
        }
        text.Append(L"] ");
    }
    text.Append(name);
    return text;
}

LegendPlacement PlaceLegend(PaintSize page, PaintSize legend, int legX, int legY, bool onTop,
                            bool secondDiagramOn) {
    const long long W = page.width;
    const long long H = page.height;
    const long long marginX = SaturateToInt(0.02 * W);
    const long long marginY = SaturateToInt(0.02 * H);
    LegendPlacement p;
    if (onTop) {
        p.LegendLeft = 20;
        p.LegendTop = ToInt(marginY);
        p.DiagramsTop = ToInt(marginY + legend.height);
        p.ReservedRight = ToInt(marginX);
        return p;
    }
    // A negative legX first shrinks the reserve and moves the legend left once -d exceeds its
    // width. With W = 1000, a legend 200 wide and legX = -1000, d is -100, the legend stays at 780
    // and the reserve is 120; at legX = -5000 it sits at 480 and nothing is reserved.
    const long long d = static_cast<long long>(legX) * W / 10000;
    const long long t = std::max<long long>(legend.width, -d) + marginX;
    const long long reserved = legend.width + d;
    p.ReservedRight = ToInt(reserved > 0 ? reserved + marginX : 0);
    p.LegendLeft = ToInt(W - t);
    // legY 0 centres the legend vertically.
    p.LegendTop = ToInt(H / 2 - legend.height / 2 +
                        static_cast<long long>(legY) * H / (secondDiagramOn ? 14140 : 7070));
    p.DiagramsTop = 0;
    return p;
}

DiagramRects SplitPage(PaintSize page, int top, int reservedRight, bool secondDiagramOn) {
    const long long m = top + (static_cast<long long>(page.height) - top) / 2;
    const int right = ToInt(static_cast<long long>(page.width) - reservedRight);
    DiagramRects r;
    r.First = {0, right, top, secondDiagramOn ? ToInt(m) : page.height};
    // Filled in even while the second diagram is off; First then reaches the bottom of the page.
    r.Second = {0, right, ToInt(m), page.height};
    return r;
}

void AlignPlotAreas(QMDiagObj& first, QMDiagObj& second) {
    // Both limits are taken before the loop, since SetRect changes the rectangles they come from.
    const int left = std::max(first.Left, second.Left);
    const int right = std::min(first.Right, second.Right);
    for (QMDiagObj* d : {&first, &second}) {
        const int top = d->Top;
        const int bottom = d->Bottom;
        d->SetRect(left, right, top, bottom);
        d->TraceMarker.SetRect(left, right, top, bottom);
        d->RefMarker.SetRect(left, right, top, bottom);
    }
}

void GetPlotCaption(PlotRec& plot, ZTPStr& caption) {
    caption.Clear();
    if (plot.Mode & OwnTitle) {
        caption = plot.Title;
        return;
    }
    plot.XAxis.Current = 0;
    plot.YAxis.Current = 0;
    if (plot.Conversion == XYPlane)
        AppendTranslated(caption, L"X: Real ");
    else if (plot.XAxis.Skal[0].IsLogarithmic())
        AppendTranslated(caption, L"X: Logarithmic ");
    else
        AppendTranslated(caption, L"X: Linear ");
    static const wchar_t* const yParts[] = {
        L"Y: Real",     L"Y: Imaginary",    L"Y: Absolute", L"Y: Absolute",
        L"Y: Absolute, dB", L"Y: Phase",    L"Y: Delay",    L"Y: Imaginary",
    };
    // Conversion indexes the table, so a value of 8 or more adds no y part.
    if (plot.Conversion < 8) AppendTranslated(caption, yParts[plot.Conversion]);
    if (plot.YAxis.Skal[0].IsLogarithmic()) AppendTranslated(caption, L", log.");
}
