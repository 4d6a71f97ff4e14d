// The axes of DiagObj: ticks, grid lines and tick labels of linear and logarithmic axes.
// Both run twice, once measuring the tick labels and once drawing. A range that cannot be
// drawn (empty, reversed, not finite, or a logarithmic one that reaches zero) ends its axis
// at once and is reported to the caller; every loop has a fixed bound.

#include "diagram/DiagObj.h"
#include "diagram/SaturatingInt.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr PenRec ThinPen{0x000000, 0, PenStyle::Solid};
constexpr PenRec DottedPen{0x646464, 0, PenStyle::Dot};
// More than the ticks of any drawable range (about 5700 on a logarithmic axis over the whole
// range of doubles, about 50 major ticks on a linear one).
constexpr int MaxTicks = 10000;
// Exponents beyond the range of doubles.
constexpr int MaxExponent = 400;
// Integer tick counters beyond this no longer step through the doubles.
constexpr double MaxTickIndex = 1e15;

double Pow10(int k) { return std::pow(10.0, k); }

}  // namespace

// Scales the span by 10^k to a number m of two digits and picks the unit from m: 0 to 5 with 3
// digits gives k = 1, m = 50 and unit 10, so a step of 1 with 2 subdivisions.
bool LinearTickStep(double min, double max, int digits, double& step, int& subdivisions) {
    const double span = max - min;
    if (!(span > 0) || !std::isfinite(span)) return false;
    // c is the distance of the range's middle from zero, counted in spans; the larger it is, the
    // more leading digits neighbouring labels share. 1000 to 1005 with 3 digits gives c = 200 and
    // r = 1000 / 200 = 5, so m grows from 50 to 100 and the step is 2 instead of 1.
    double c = std::trunc(std::fabs(max + min) * 0.5 / span);
    const double p = digits <= 1 ? 10.0 : Pow10(digits > 300 ? 300 : digits);
    for (int g = 0; c > p && g < 2 * MaxExponent; ++g) c = std::trunc(c / 10);
    if (!std::isfinite(c)) return false;
    if (c < 1) c = 1;
    const double r = std::trunc(p / c);
    int k = 0;
    while (span * Pow10(k) < 10 && k < MaxExponent) ++k;
    while (span * Pow10(k) >= 100 && k > -MaxExponent) --k;
    double m = std::trunc(span * Pow10(k));
    if (r < 10) m = std::trunc(m * 10 / r);
    double unit = 20;
    subdivisions = 4;
    if (m <= 20) {
        unit = 2;
        subdivisions = 2;
    } else if (m <= 40) {
        unit = 5;
        subdivisions = 2;
    } else if (m <= 80) {
        unit = 10;
        subdivisions = 2;
    }
    step = unit * Pow10(-k);
    return std::isfinite(step) && step > 0;
}

double LinearEndValue(double value, double step) {
    // Far below what a label of any digit count shows at this step, far above rounding.
    constexpr double RoundingOfZero = 1e-9;
    // At step 0.2 whatever is smaller than 2e-10 in size becomes 0, so -2.2E-16 does and 0.001
    // stays.
    return std::fabs(value) < step * RoundingOfZero ? 0.0 : value;
}

struct DiagObj::AxisPass {
    Painter& dc;
    const SkalRec& rec;
    bool yAxis;
    bool draw;
    int offset;
    bool rightSide;
    // Copied when the run starts, so a drawing run needs the label sizes that the measuring run
    // has gathered into the scale.
    int extent;  // label extent along the axis
    TextAlignObj work;
    ZTPStr text;

    AxisPass(Painter& p, const SkalRec& r, bool y, bool d, int o, bool vertical)
        : dc(p), rec(r), yAxis(y), draw(d), offset(o),
          rightSide((r.Options & SkalRec::RightSide) != 0),
          extent(y ? r.LabelHeight : r.LabelWidth) {
        if (!yAxis)
            work = TextAlignObj(TextAlignObj::AlignCentre, TextAlignObj::AlignTop, vertical);
        else if (rightSide)
            work = TextAlignObj(TextAlignObj::AlignLeft, TextAlignObj::AlignBottom);
        else
            work = TextAlignObj(TextAlignObj::AlignRight, TextAlignObj::AlignBottom);
    }
    // Ticks are labelled every n steps, so that labels keep 1.1 extents apart.
    long long LabelInterval(double pixelsPerStep) const {
        // An extent of 40 at 22 pixels a step gives 44 / 22 + 1 = 3, a label every 66 pixels. The
        // lower bound of 1 also keeps the modulo in DrawLinearAxis defined.
        const int n = SaturateToInt(extent * 1.1 / pixelsPerStep + 1);
        return n < 1 ? 1 : n;
    }
};

void DiagObj::DrawYGridLine(Painter& dc, int row, bool labelled, int offset, bool rightSide) {
    // Only a left axis at offset 0 draws its lines across the plot; the others get no more than
    // the short tick beside their own column.
    const int tick = labelled ? TextGap : 0;
    if (rightSide)
        dc.DrawLine(Right + offset, row, Right + tick + offset, row);
    else
        dc.DrawLine(Left - tick - offset, row, offset == 0 ? Right : Left - offset, row);
    dc.SetNullPen();
}

void DiagObj::DrawXGridLine(Painter& dc, int column, bool labelled) {
    dc.DrawLine(column, Bottom + (labelled ? TextGap : 0), column, Top);
    dc.SetNullPen();
}

// Matters when end values are shown: the label of a tick this close to an end would run into the
// one already drawn there.
bool DiagObj::NearEnd(const AxisPass& a, int pixel) const {
    const double room = 1.1 * a.extent;
    if (a.yAxis) return pixel + room > Bottom || pixel - room < Top;
    return pixel - room < Left || pixel + room > Right;
}

void DiagObj::DrawEndValues(const SkalRec& rec, AxisPass& a, double step) {
    if (!(Mode & PlotEndValues)) return;
    // A logarithmic axis passes step 0 and keeps its ends as they are, since its range cannot hold
    // zero.
    const double values[2] = {step > 0 ? LinearEndValue(rec.Min, step) : rec.Min,
                              step > 0 ? LinearEndValue(rec.Max, step) : rec.Max};
    const int ends[2] = {a.yAxis ? Bottom : Left, a.yAxis ? Top : Right};
    for (int e = 0; e < 2; ++e) {
        FormatTickValue(values[e], a.text, a.yAxis, 4, a.rightSide);
        if (a.draw)
            DrawTickLabel(a.yAxis, ends[e], a.text.c_str(), a.work, a.offset, a.rightSide, a.dc);
        else
            MeasureTickLabel(a.dc, a.text, a.yAxis);
    }
}

void DiagObj::DrawTick(AxisPass& a, bool labelled, int pixel, bool heavy) {
    PenRec pen = labelled ? ThinPen : DottedPen;
    if (heavy) pen = {0x000000, LineWidth, PenStyle::Solid};
    a.dc.SetPen(pen);
    if (a.yAxis)
        DrawYGridLine(a.dc, pixel, labelled, a.offset, a.rightSide);
    else
        DrawXGridLine(a.dc, pixel, labelled);
}

void DiagObj::DrawAxisLine(const AxisPass& a) {
    if (!a.draw || !a.yAxis || (a.offset == 0 && !a.rightSide)) return;
    const int column = a.rightSide ? Right + a.offset : Left - a.offset;
    a.dc.SetPen(ThinPen);
    a.dc.DrawLine(column, Top, column, Bottom);
    a.dc.SetNullPen();
}

bool DiagObj::DrawLinearAxis(SkalRec& rec, bool yAxis, Painter& dc, bool draw, int offset) {
    const double span = rec.Max - rec.Min;
    // Finite ends can still have a difference that overflows, as -1e308 and 1e308 do, so the span
    // is checked too.
    if (!std::isfinite(rec.Min) || !std::isfinite(rec.Max) || !(span > 0) || !std::isfinite(span))
        return false;
    double step = 0;
    int subdivisions = 2;
    if (!LinearTickStep(rec.Min, rec.Max, NumDigits, step, subdivisions)) return false;
    double i = std::trunc(rec.Min / step);
    if (!(std::fabs(i) < MaxTickIndex)) return false;
    // i must be the last step strictly below Min, so that the first pass can draw the subdivisions
    // ahead of the first major tick: at step 1, Min = -1.5 gives -2 and Min = 0 gives -1.
    if (i * step >= rec.Min) i -= 1;

    AxisPass a(dc, rec, yAxis, draw, offset, (Mode & PlotXValuesVert) != 0);
    const long long n = a.LabelInterval(rec.Factor * step);
    long long counter = n;
    // Starts the count so that zero, when the axis reaches it, gets a label. With n = 3 and i = -3
    // the counter starts at 3 - 2 % 3 = 1, so the ticks -2, -1 and 0 get 2, 3 and 1, and 1 means
    // labelled.
    if (draw && i < 0) counter = n - static_cast<long long>(std::fabs(i + 1)) % n;
    DrawEndValues(rec, a, step);

    // j becomes the first subdivision not below Min. If there is none before the next major tick,
    // 0 switches the minor ticks off for the first pass.
    int j = 0;
    while (j < subdivisions && i * step + j * step / subdivisions < rec.Min) ++j;
    if (j == subdivisions) j = 0;
    for (int ticks = 0; i * step < rec.Max; ++ticks) {
        if (ticks > MaxTicks) return false;
        for (int minor = j; draw && j > 0 && minor < subdivisions; ++minor) {
            const double t = i * step + minor * step / subdivisions;
            if (t > rec.Max) continue;
            DrawTick(a, false, yAxis ? YToPixel(t) : XToPixel(t), false);
        }
        i += 1;
        if (i * step > rec.Max) break;
        // Multiplied from the whole number i instead of summed step by step, so rounding errors do
        // not pile up and zero is met exactly.
        const double t = i * step;
        FormatTickValue(t, a.text, yAxis, 7, a.rightSide);
        if (!draw) MeasureTickLabel(dc, a.text, yAxis);
        counter = counter + 1 > n ? 1 : counter + 1;
        const bool labelled = counter == 1;
        if (draw) {
            const int pixel = yAxis ? YToPixel(t) : XToPixel(t);
            if (labelled && !((Mode & PlotEndValues) && NearEnd(a, pixel)))
                DrawTickLabel(yAxis, pixel, a.text.c_str(), a.work, offset, a.rightSide, dc);
            DrawTick(a, labelled, pixel, labelled && i == 0);
        }
        j = 1;
    }
    DrawAxisLine(a);
    return true;
}

bool DiagObj::DrawLogAxis(SkalRec& rec, bool yAxis, Painter& dc, bool draw, int offset) {
    if (!(rec.Min > 0) || !std::isfinite(rec.Min) || !std::isfinite(rec.Max) || !(rec.Max > rec.Min))
        return false;
    AxisPass a(dc, rec, yAxis, draw, offset, (Mode & PlotXValuesVert) != 0);
    // The product is the length of a decade in pixels, so n counts decades here.
    const long long n = a.LabelInterval(std::log(10.0) * rec.Factor);
    DrawEndValues(rec, a, 0);

    const bool allLines = (Mode & (yAxis ? PlotAllLinesY : PlotAllLinesX)) != 0;
    const bool thinOut = rec.Max > 100000 * rec.Min;
    // e ends at the power of ten at or below Min, 1 for Min = 20; the loop then skips that
    // decade's ticks below Min.
    int e = 1;
    while (Pow10(e) < rec.Min && e < MaxExponent) ++e;
    while (Pow10(e) > rec.Min && e > -MaxExponent) --e;
    long long counter = n;
    double lastLabel = 0;
    int d = 1;
    // Mantissas 1 to 9 of each decade: after 9 comes 1 of the next one.
    for (int ticks = 0;; ++ticks, d = d == 9 ? 1 : d + 1, e += d == 1 ? 1 : 0) {
        if (ticks > MaxTicks) return false;
        const double t = d * Pow10(e);
        if (!(t <= rec.Max)) break;
        const int pixel = draw ? (yAxis ? YToPixel(t) : XToPixel(t)) : 0;
        if (t < rec.Min) continue;
        if (!draw) {
            FormatTickValue(t, a.text, yAxis, 7, a.rightSide);
            MeasureTickLabel(dc, a.text, yAxis);
            continue;
        }
        if (thinOut && d % 2 == 0 && !allLines) continue;
        DrawTick(a, d == 1, pixel, false);
        // Powers of ten may carry a label on any range, the 3s only when Max is below 300 times
        // Min, and all mantissas within less than a decade. Such ticks are unevenly spaced, so the
        // counter alone cannot keep labels apart and the distance from the last one is tested as
        // well.
        const bool candidate = d == 1 || (d == 3 && rec.Max < 300 * rec.Min) || rec.Max < 10 * rec.Min;
        if (!candidate) continue;
        counter = counter + 1 > n ? 1 : counter + 1;
        if (counter != 1 || ((Mode & PlotEndValues) && NearEnd(a, pixel)) ||
            std::fabs(pixel - lastLabel) < 1.1 * a.extent)
            continue;
        // Formatted only here: most ticks of a wide axis carry no label.
        FormatTickValue(t, a.text, yAxis, 7, a.rightSide);
        DrawTickLabel(yAxis, pixel, a.text.c_str(), a.work, offset, a.rightSide, dc);
        lastLabel = pixel;
    }
    DrawAxisLine(a);
    return true;
}
