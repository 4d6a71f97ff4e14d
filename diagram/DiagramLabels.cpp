/*
 * Places, measures and draws the text boxes attached to points of either diagram. The anchor comes
 * from converting the label's values to pixels on its own diagram, and the box is moved from there
 * by offsets relative to the plot size. DrawLabels and HitTestLabel work with the Width and Height
 * stored in each label, so MeasureLabels has to run first, and again after a change of text, font
 * or number format.
 */
#include "diagram/DiagramLabels.h"

#include "diagram/ClipSegmentEnd.h"
#include "diagram/QMDiagObj.h"
#include "diagram/SaturatingInt.h"
#include "expr/WideText.h"
#include "expr/ZahlFormatObj.h"
#include "platform/FpGuard.h"

#include <cmath>

namespace {

constexpr uint32_t Black = 0x000000;
constexpr uint32_t LightGrey = 0xC0C0C0;

// Indexes outside the axis, such as the -1 default, and a missing axis fall back to the current
// scale.
const SkalRec& ScaleOf(const AxisRec* axis, int index, const SkalRec& current) {
    if (!axis || index < 0 || index >= AxisRec::ScaleCount) return current;
    return axis->Skal[index];
}

}  // namespace

void DiagramLabels::DrawLabelText(Painter& dc, LabelObj& label, int x, int y, bool draw) {
    const ZahlFormatObj notation(GetNumListFormat());
    dc.SetFont(Selected().MakeFont(label.Font));
    const int m = dc.GetTextExtent(L"Mg").height;
    long long width = 0;
    long long height = 0;
    // Measuring and drawing share this path, so the box matches the text; height is the row's top
    // until it is increased.
    auto line = [&](const wchar_t* text) {
        PaintSize e = dc.GetTextExtent(text);
        if (*text == 0) e = {0, dc.GetTextExtent(L" ").height};  // an empty line keeps its row
        if (draw)
            dc.DrawText(text, SaturateToInt(static_cast<double>(x) + m / 4),
                        SaturateToInt(static_cast<double>(y) + height + m / 16));
        width = std::max<long long>(width, e.width);
        height += e.height;
    };
    if (label.Flags & LabelShowText) {
        const unsigned count = CountLines(label.Text.c_str());
        ZTPStr text;
        for (unsigned n = 0; n < count && GetLine(label.Text.c_str(), text, n); ++n) line(text.c_str());
    }
    const int mode = NumberMode != 0 ? 1 : 3;
    const double values[2] = {label.XPos, label.YPos};
    const wchar_t* const names[2] = {L"X = ", L"Y = "};
    const int32_t flags[2] = {LabelShowX, LabelShowY};
    for (int k = 0; k < 2; ++k) {
        if (!(label.Flags & flags[k])) continue;
        ZTPStr number;
        notation.FormatValue(number, values[k], mode, 0);
        ZTPStr text = names[k];
        text.Append(number);
        line(text.c_str());
    }
    // Text is inset by m/4 and m/16, and the box grows by twice that: with m = 16 the text starts
    // 4 right and 1 down, and the box is 8 wider and 2 taller than the lines.
    label.Width = SaturateToInt(static_cast<double>(width) + m / 2);
    label.Height = SaturateToInt(static_cast<double>(height) + m / 8);
    dc.SetNullFont();
}

void DiagramLabels::MeasureLabels(Painter& dc) {
    for (LabelObj& label : labels_) DrawLabelText(dc, label, 0, 0, false);
}

PaintPoint DiagramLabels::GetLabelPosition(const LabelObj& label, bool withOffset,
                                           bool* fault) const {
    FpeGuard guard;
    const int which = (label.Flags & LabelDiagram2) ? 1 : 0;
    const QMDiagObj& d = which == 1 ? diagram2_ : diagram1_;
    // Coordinates not yet computed when a fault shows stay 0.
    PaintPoint p;
    // Assumed until the end is reached, so both early returns report a fault.
    if (fault) *fault = true;
    const int x = d.XToPixel(label.XPos, ScaleOf(d.XScales, XScale[which], d.CurrentX()));
    if (FpeFaultPending()) return p;
    p.x = x;
    const int y = d.YToPixel(label.YPos, ScaleOf(d.YScales, YScale[which], d.CurrentY()));
    if (FpeFaultPending()) return p;
    p.y = y;
    if (withOffset) {
        // Offsets are thousandths of the plot extent: XOffs 250 in a plot 400 pixels wide moves
        // the box 100 pixels, and the distance scales with the plot.
        const double dx = label.XOffs * (static_cast<double>(d.Right) - d.Left) * 0.001;
        const double dy = label.YOffs * (static_cast<double>(d.Bottom) - d.Top) * 0.001;
        p.x = SaturateToInt(static_cast<double>(p.x) + SaturateToInt(dx));
        p.y = SaturateToInt(static_cast<double>(p.y) + SaturateToInt(dy));
    }
    if (fault) *fault = false;
    return p;
}

void DiagramLabels::DrawArrow(Painter& dc, const LabelObj& label, PaintPoint box) {
    const PaintPoint a = GetLabelPosition(label, false);
    const double e = static_cast<double>(Selected().Right) - Selected().Left;
    const double cx = box.x + label.Width / 2;
    const double cy = box.y + label.Height / 2;
    double sx = 0;
    double sy = 0;
    ClipSegmentEnd(sx, sy, cx, cy, a.x, a.y, box.x, SaturateToInt(box.x + label.Width - 1.0),
                   box.y, SaturateToInt(box.y + label.Height - 1.0), false);
    const PaintPoint s{SaturateToInt(sx), SaturateToInt(sy)};
    const BrushRec brush = dc.GetBrush();
    dc.SetPen({Black, 1, PenStyle::Solid});
    dc.DrawLine(a.x, a.y, s.x, s.y);
    const double dx = static_cast<double>(s.x) - a.x;
    const double dy = static_cast<double>(s.y) - a.y;
    double len = std::sqrt(dx * dx + dy * dy);
    // When the segment's end falls on the anchor the direction is zero; a length of 1 avoids
    // dividing by zero, and the head collapses onto the anchor.
    if (len < 1) len = 1;
    const double ux = dx / len;
    const double uy = dy / len;
    // (ux, uy) points from the anchor towards the box and (-uy, ux) is at right angles to it. For
    // e = 600 and a horizontal arrow with the box to the right, the corners lie 10 pixels along
    // and 4 to either side.
    auto corner = [&](double side) {
        return PaintPoint{SaturateToInt(a.x + e * ux / 60 - side * e * uy / 150),
                          SaturateToInt(a.y + e * uy / 60 + side * e * ux / 150)};
    };
    // The tip lies on the anchor; the head is 1/60 of the plot width long, 1/150 half wide.
    dc.SetBrush({Black, BrushStyle::Solid});
    dc.DrawPolygon({a, corner(1), corner(-1), a});
    dc.SetNullPen();
    dc.SetBrush(brush);
}

void DiagramLabels::DrawLabels(Painter& dc) {
    const uint32_t textColour = dc.GetTextForeground();
    for (LabelObj& label : labels_) {
        if (!IsShown(label)) continue;
        const PaintPoint p = GetLabelPosition(label, true);
        dc.SetTextForeground(label.Font.Color);
        const bool transparent = (label.Flags & LabelTransparent) != 0;
        const bool frame = (label.Flags & LabelFrame) != 0;
        if (!transparent || frame) {
            const BrushRec brush = dc.GetBrush();
            // Without a frame the outline takes the background colour, so no black border shows.
            dc.SetPen({frame ? Black : Background, 1, PenStyle::Solid});
            const bool dragged = DraggingLabel && SelectedLabel == &label;
            if (transparent)
                dc.SetBrush({0, BrushStyle::Transparent});
            else
                dc.SetBrush({dragged ? LightGrey : Background, BrushStyle::Solid});
            dc.DrawRectangle(p.x, p.y, label.Width, label.Height);
            dc.SetNullPen();
            dc.SetBrush(brush);
        }
        DrawLabelText(dc, label, p.x, p.y, true);
        if (label.Flags & LabelArrow) DrawArrow(dc, label, p);
    }
    dc.SetNullFont();
    dc.SetTextForeground(textColour);
}

int DiagramLabels::HitTestLabel(int x, int y) {
    int number = 0;
    for (const LabelObj& label : labels_) {
        // Counted before the shown test, so that the number stays the label's position in the
        // array even with hidden labels ahead of it.
        ++number;
        if (!IsShown(label)) continue;
        const PaintPoint p = GetLabelPosition(label, true);
        if (p.x <= x && x <= static_cast<long long>(p.x) + label.Width && p.y <= y &&
            y <= static_cast<long long>(p.y) + label.Height)
            return number;
    }
    return 0;
}
