// Layout and frame of DiagObj: the plot rectangle from the measured texts and tick labels,
// the plot background, the axes in turn, the frame, the title and the axis texts.

#include "diagram/DiagObj.h"
#include "diagram/SaturatingInt.h"

#include <cmath>

namespace {

bool IsActive(const SkalRec& s) { return (s.Options & SkalRec::Shown) != 0; }
bool IsRight(const SkalRec& s) { return (s.Options & SkalRec::RightSide) != 0; }

// Takes long long so that margins and columns can be summed first and cut to
// -PixelLimit..PixelLimit once, at the end.
int Clamped(long long v) {
    return static_cast<int>(v > PixelLimit ? PixelLimit : v < -PixelLimit ? -PixelLimit : v);
}

// An index outside the scales, negative ones included, falls back to scale 0.
int ValidIndex(int i) { return i >= 0 && i < AxisRec::ScaleCount ? i : 0; }

// A product truncated toward zero.
long long Part(double factor, int value) {
    // For example 1.2 times 37 is 44.4 and gives 44.
    return SaturateToInt(factor * value);
}

}  // namespace

// Works on the scale that YScales->Current names, so callers set Current first. The column takes
// 1.2 times the widest tick label and, when the axis has a text, 1.2 times its height, since that
// text is vertical: label width 37 and text height 16 give 44 + 19 = 63.
int DiagObj::AxisColumnWidth() {
    if (!YScales) return 0;
    const int i = ValidIndex(YScales->Current);
    const SkalRec& s = YScales->Skal[i];
    if (!IsActive(s)) return 0;
    long long width = Part(1.2, s.LabelWidth);
    const TextAlignObj& text = YTexts.At(i);
    if (!text.Text.IsEmpty()) width += Part(1.2, text.Height);
    return Clamped(width);
}

// rect comes in as the outer rectangle and goes out as the plot rectangle. The margins depend on
// measured sizes, so the settings are stored first, DrawFrame measures with them, and then the
// margins are taken off. Both axis records are kept by pointer and must stay alive for later
// DrawFrame calls.
bool DiagObj::Setup(OuterRectRec& rect, AxisRec& xScales, AxisRec& yScales,
                    const FontRec& numbers, const FontRec& title, const FontRec& axis,
                    uint32_t background, const NumListFormat& format, int32_t mode, int digits,
                    Painter& dc) {
    SetNumFormat(format);
    Background = background;
    NumbersFont = numbers;
    TitleFont = title;
    AxisFont = axis;
    XScales = &xScales;
    YScales = &yScales;
    Mode = mode;
    NumDigits = digits;
    bool rightActive = false;
    // MeasureTickLabel only raises these sizes, so without the reset the largest label of an
    // earlier layout would still set the margins.
    for (AxisRec* a : {&xScales, &yScales})
        for (SkalRec& s : a->Skal) s.LabelWidth = s.LabelHeight = 0;
    for (const SkalRec& s : yScales.Skal) rightActive = rightActive || (IsActive(s) && IsRight(s));

    // The label sizes and text heights read below are valid only after this measuring pass.
    const bool ok = DrawFrame(dc, false);

    // Kept before rect is overwritten below; KeepInsideOuterRect holds tick labels within it.
    OuterRect = rect;
    xScales.Current = 0;
    const SkalRec& x0 = xScales.Skal[0];
    long long right = rect.Right;
    long long top = rect.Top;
    long long bottom = rect.Bottom - Part(1.2, x0.LabelHeight);
    const TextAlignObj& xText = XTexts.At(0);
    if (!xText.Text.IsEmpty()) bottom -= Part(1.2, xText.Height);
    top += Part(1.5, Title.Height);
    // (The gap of 5 is pixels of the window, also in a picture laid out in other units.)
    if (!rightActive) right -= SaturateToInt(1.2 * x0.LabelWidth * 0.5) + InUnits(5, PixelsPerUnit);
    // The label columns of the y axes; the outer rectangle starts at column 0 of the DC.
    long long left = 0;
    // AxisColumnWidth reads Current, so it is set for each scale first. DrawTexts later sums the
    // stored widths to place the axis texts.
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        yScales.Current = i;
        AxisWidths[i] = AxisColumnWidth();
        if (!IsActive(yScales.Skal[i])) continue;
        if (IsRight(yScales.Skal[i]))
            right -= AxisWidths[i];
        else
            left += AxisWidths[i];
    }
    SetRect(Clamped(left), Clamped(right), Clamped(top), Clamped(bottom));
    rect = {Left, Right, Top, Bottom};
    return ok;
}

void DiagObj::MeasureTexts(Painter& dc, const FontDesc& titleFont, const FontDesc& axisFont) {
    dc.SetTextForeground(TitleFont.Color);
    dc.SetFont(titleFont);
    Title.Text = TitleText;
    Title.Measure(dc);
    Title.HAlign = TextAlignObj::AlignCentre;
    Title.VAlign = TextAlignObj::AlignBottom;

    dc.SetFont(axisFont);
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        TextAlignObj& t = XTexts.At(i);
        t.Text = XScales->Skal[i].Unit;
        t.Measure(dc);
        t.HAlign = TextAlignObj::AlignCentre;
        t.VAlign = TextAlignObj::AlignBottom;
    }
    // Scale 0 counts even when inactive, so the texts get a number such as "[1] " as soon as one
    // scale above 0 is active.
    int count = 1;
    for (int i = 1; i < AxisRec::ScaleCount; ++i) count += IsActive(YScales->Skal[i]) ? 1 : 0;
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        TextAlignObj& t = YTexts.At(i);
        t.Text.Clear();
        if (count > 1) {
            t.Text.AppendChar(L'[');
            t.Text.AppendChar(static_cast<wchar_t>(L'0' + i));
            t.Text.Append(L"] ");
        }
        t.Text.Append(YScales->Skal[i].Unit);
        t.Measure(dc);
        t.HAlign = TextAlignObj::AlignLeft;
        t.VAlign = TextAlignObj::AlignMiddle;
        t.Vertical = true;
    }
}

void DiagObj::DrawTexts(Painter& dc, const FontDesc& titleFont, const FontDesc& axisFont) {
    if (Mode & PlotFrame) {
        dc.SetPen({0x000000, FrameWidth, PenStyle::Solid});
        dc.DrawLine(Left, Top, Right, Top);
        dc.DrawLine(Right, Top, Right, Bottom);
        dc.DrawLine(Right, Bottom, Left, Bottom);
        dc.DrawLine(Left, Bottom, Left, Top);
        dc.SetNullPen();
    }
    const int centre = Left + (Right - Left) / 2;
    dc.SetTextForeground(TitleFont.Color);
    dc.SetFont(titleFont);
    // Setup leaves 1.5 title heights above the plot: for a height of 20 that is 30, and the title
    // is placed 5 above Top.
    Title.Draw(dc, centre, Top - Title.Height / 4);

    dc.SetTextForeground(AxisFont.Color);
    dc.SetFont(axisFont);
    // With a label height of 30 and a text height of 20, Setup keeps 36 + 24 = 60 below the plot,
    // and the text is placed at 22 + 30 = 52.
    const TextAlignObj& xText = XTexts.At(0);
    if (!xText.Text.IsEmpty())
        xText.Draw(dc, centre, Bottom + xText.Height * 11 / 10 + XScales->Skal[0].LabelHeight);

    const int row = Top + (Bottom - Top) / 2;
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        const SkalRec& s = YScales->Skal[i];
        TextAlignObj& t = YTexts.At(i);
        if (!IsActive(s) || t.Text.IsEmpty()) continue;
        const int h = t.Height / 5;
        long long column = 0;
        if (IsRight(s)) {
            for (int k = 0; k <= i; ++k)
                if (IsActive(YScales->Skal[k]) && IsRight(YScales->Skal[k])) column += AxisWidths[k];
            column = Right + column - h;
            t.HAlign = TextAlignObj::AlignRight;
        } else {
            // Left columns run outward from the plot with rising index, so those of higher index
            // come before this one. With widths 60 and 50 for scales 0 and 1, text 0 starts at 50
            // + h and text 1 at h.
            for (int k = i + 1; k < AxisRec::ScaleCount; ++k)
                if (IsActive(YScales->Skal[k]) && !IsRight(YScales->Skal[k])) column += AxisWidths[k];
            column += h;
            t.HAlign = TextAlignObj::AlignLeft;
        }
        t.VAlign = TextAlignObj::AlignMiddle;
        t.Draw(dc, Clamped(column), row);
    }
}

// Serves two passes over the same axis code: with draw false it measures for Setup, with draw true
// it paints into the rectangle and columns Setup worked out. A failed axis makes the result false,
// but the remaining axes are still done.
bool DiagObj::DrawFrame(Painter& dc, bool draw) {
    if (!XScales || !YScales) return false;
    const FontDesc numbersFont = MakeFont(NumbersFont);
    const FontDesc axisFont = MakeFont(AxisFont);
    const FontDesc titleFont = MakeFont(TitleFont);
    const uint32_t textColour = dc.GetTextForeground();
    if (draw) {
        const BrushRec brush = dc.GetBrush();
        dc.SetPen({Background, 1, PenStyle::Solid});
        dc.SetBrush({Background, BrushStyle::Solid});
        dc.DrawRectangle(Left, Top, Right - Left, Bottom - Top);
        dc.SetNullPen();
        dc.SetBrush(brush);
    } else {
        MeasureTexts(dc, titleFont, axisFont);
    }

    // MeasureTexts leaves the axis font selected, so the font of the numbers has to be set after
    // it.
    dc.SetTextForeground(NumbersFont.Color);
    dc.SetFont(numbersFont);
    bool ok = true;
    int offsets[2] = {0, 0};  // left, right
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        YScales->Current = i;
        SkalRec& s = YScales->Skal[i];
        int& offset = offsets[IsRight(s) ? 1 : 0];
        if (IsActive(s))
            ok &= s.IsLogarithmic() ? DrawLogAxis(s, true, dc, draw, offset)
                                    : DrawLinearAxis(s, true, dc, draw, offset);
        // The next axis on this side starts beyond this column; an inactive scale adds 0.
        offset = ClampPixel(offset + AxisColumnWidth());
    }
    XScales->Current = 0;
    SkalRec& x = XScales->Skal[0];
    ok &= x.IsLogarithmic() ? DrawLogAxis(x, false, dc, draw, 0) : DrawLinearAxis(x, false, dc, draw, 0);

    if (draw) DrawTexts(dc, titleFont, axisFont);
    dc.SetNullFont();
    dc.SetTextForeground(textColour);
    return ok;
}
