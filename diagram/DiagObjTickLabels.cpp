// Tick labels of DiagObj: formatting, measuring and drawing beside the axis.

#include "diagram/DiagObj.h"
#include "diagram/SaturatingInt.h"

#include <algorithm>

// With pad the text gets one blank on the chosen side unless it already has one there. Without pad
// the blanks go from both ends, so " 2.5 " becomes "2.5" and a text of blanks alone becomes empty.
void DiagObj::FormatTickValue(double value, ZTPStr& out, bool pad, int mode,
                              bool padFront) const {
    FormatValue(out, value, mode, NumDigits);
    if (pad) {
        if (!padFront && out[out.Length() - 1] != L' ') out.AppendChar(L' ');
        if (padFront && out[0] != L' ') out.InsertChar(0, L' ');
        return;
    }
    unsigned end = out.Length();
    while (end > 0 && out[end - 1] == L' ') --end;
    out.Truncate(end);
    unsigned start = 0;
    while (start < out.Length() && out[start] == L' ') ++start;
    out.Remove(0, start);
}

void DiagObj::MeasureTickLabel(Painter& dc, const ZTPStr& text, bool yAxis) {
    const PaintSize e = dc.GetTextExtent(text.c_str());
    if (yAxis) {
        SkalRec& s = CurrentY();
        // The sizes only grow, so after a measuring pass they hold the largest label of the axis.
        s.LabelWidth = std::max(s.LabelWidth, e.width + TextGap);
        s.LabelHeight = std::max(s.LabelHeight, e.height);
        return;
    }
    SkalRec& s = CurrentX();
    // Vertical labels swap the roles: the text height counts as width, and the text width plus a
    // gap and two blanks counts as height.
    if (Mode & PlotXValuesVert) {
        const int blanks = dc.GetTextExtent(L"  ").width;
        s.LabelWidth = std::max(s.LabelWidth, e.height);
        s.LabelHeight = std::max(s.LabelHeight, e.width + TextGap + blanks);
    } else {
        s.LabelWidth = std::max(s.LabelWidth, e.width);
        s.LabelHeight = std::max(s.LabelHeight, e.height * 3 / 2 + TextGap);
    }
}

void DiagObj::DrawTickLabel(bool yAxis, int position, const wchar_t* text, TextAlignObj& work,
                            int offset, bool rightSide, Painter& dc) {
    work.Text = text;
    work.Measure(dc);
    int x;
    int y;
    if (yAxis) {
        y = position + CurrentY().LabelHeight / 2;
        x = rightSide ? Right + TextGap + offset : Left - TextGap - offset;
    } else {
        // In vertical mode LabelWidth holds the text height, as MeasureTickLabel stored it.
        const SkalRec& s = CurrentX();
        x = position;
        y = Bottom + TextGap + ((Mode & PlotXValuesVert) ? s.LabelWidth : s.LabelHeight) / 4;
    }
    KeepInsideOuterRect(work, x, y);
    work.Draw(dc, x, y);
}

// A label at an end of an axis may reach past the diagram's outer rectangle, where the window
// would cut it: it moves inward just enough to be whole.
void DiagObj::KeepInsideOuterRect(const TextAlignObj& work, int& x, int& y) const {
    const OuterRectRec& r = OuterRect;
    // An empty rectangle gives no bounds to keep to, so the label stays where it is.
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    const PaintPoint origin = work.GetAlignedOrigin(x, y);
    const long long left = origin.x;
    const long long top = origin.y;
    const long long right = left + work.BoxWidth();
    const long long bottom = top + work.BoxHeight();
    long long dx = 0;
    long long dy = 0;
    // The left and top checks come second and win when a label is larger than the rectangle.
    // Within 0 to 400, a label from 380 to 410 moves by -10; one from 0 to 450 first gets -50,
    // which the left check sets back to 0.
    if (right > r.Right) dx = r.Right - right;
    if (left + dx < r.Left) dx = r.Left - left;
    if (bottom > r.Bottom) dy = r.Bottom - bottom;
    if (top + dy < r.Top) dy = r.Top - top;
    x = SaturateToInt(x + dx);
    y = SaturateToInt(y + dy);
}
