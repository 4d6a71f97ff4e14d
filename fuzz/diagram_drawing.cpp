// Whatever ranges, log flags, rectangles, conversions, digits, mode bits and point values a
// diagram meets, its transforms, clipping, layout, axes and graph drawing never crash, every
// run ends, and every pixel they produce is bounded.

#include "diagram/ClipSegmentEnd.h"
#include "diagram/DiagramLabels.h"
#include "diagram/DiagramMetrics.h"
#include "diagram/FunkMenueObj.h"
#include "diagram/QMDiagObj.h"
#include "diagram/RecordingPainter.h"
#include "diagram/SaturatingInt.h"
#include "document/PlotScales.h"
#include "expr/GraphManagerObj.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned MaxPoints = 3000;

// Often a small, ordinary number, sometimes any double at all.
double Number(FuzzedDataProvider& in) {
    // About 70 percent of the kinds give multiples of 1/8 from -250 to 250, which a double holds
    // exactly.
    const uint8_t kind = in.ConsumeIntegral<uint8_t>();
    if (kind < 180) return in.ConsumeIntegralInRange<int>(-2000, 2000) / 8.0;
    // The exponents overshoot the range of a double at both ends: 2^-1080 becomes zero and 2^1030
    // infinity.
    if (kind < 220) return std::ldexp(1.0, in.ConsumeIntegralInRange<int>(-1080, 1030));
    // The remaining kinds take raw bytes, so NaN and infinities occur. Near the end of the input
    // fewer than eight bytes may come back, and the bytes not copied keep the zero set here.
    double v = 0;
    const auto bytes = in.ConsumeBytes<uint8_t>(sizeof v);
    if (!bytes.empty()) std::memcpy(&v, bytes.data(), bytes.size());
    return v;
}

// Half the draws are near ordinary window sizes, the others span the full int range to provoke
// overflow in pixel arithmetic.
int Coordinate(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return in.ConsumeIntegralInRange<int>(-3000, 3000);
    return in.ConsumeIntegral<int>();
}

// Min and Max are drawn independently, so they may be reversed, equal or NaN. Unit and LabelWidth
// are written only on a set flag and otherwise keep what the axis already held.
void FillAxis(FuzzedDataProvider& in, AxisRec& axis) {
    for (SkalRec& s : axis.Skal) {
        s.Options = in.ConsumeIntegralInRange<int32_t>(0, 7);
        s.Min = Number(in);
        s.Max = Number(in);
        if (in.ConsumeBool()) SetFixedText(s.Unit, in.ConsumeBool() ? L"V" : L"long unit text");
        if (in.ConsumeBool()) s.LabelWidth = in.ConsumeIntegral<int32_t>();
    }
}

FontRec Font(FuzzedDataProvider& in) {
    return FontRec(L"Arial", in.ConsumeIntegralInRange<int32_t>(-100, 1000),
                   in.ConsumeIntegralInRange<int32_t>(0, 7));
}

// Each coordinate is widened before std::abs, because the absolute value of the smallest int does
// not fit in an int. The limit is computed in long long for the same reason.
void Check(const RecordingPainter& p) {
    for (const PaintCall& c : p.Calls())
        for (const PaintPoint& q : c.points)
            if (std::abs(static_cast<long long>(q.x)) > 4LL * PixelLimit ||
                std::abs(static_cast<long long>(q.y)) > 4LL * PixelLimit)
                std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    PlotRec plot;
    // Must run before FillAxis, which leaves some fields of each scale untouched.
    ResetAxisScales(plot);
    FillAxis(in, plot.XAxis);
    FillAxis(in, plot.YAxis);
    plot.Conversion = in.ConsumeIntegralInRange<uint8_t>(0, 8);
    plot.NumDigits = in.ConsumeIntegralInRange<int>(-2, 20);

    QMDiagObj d;
    RecordingPainter p;
    GraphManagerObj graphs;
    // The diagram refers to this function's plot and graphs, so later writes to plot are visible
    // through d.Plot.
    d.Plot = &plot;
    d.Graphs = &graphs;
    const bool two = in.ConsumeBool();
    QMDiagObj other;
    ComputeLayoutMetrics(p, d, other, two, in.ConsumeBool() ? Coordinate(in) : 0,
                         Coordinate(in), {Coordinate(in), Coordinate(in)});
    if (in.ConsumeBool()) d.SetScale(Number(in));
    d.SetScales(Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in), plot.XAxis,
                plot.YAxis);
    // Changed only after SetScales, so the transforms below may meet another current scale than
    // the one SetScales was given.
    plot.XAxis.Current = in.ConsumeIntegralInRange<int>(0, 4);
    plot.YAxis.Current = in.ConsumeIntegralInRange<int>(0, 4);

    // The results are dropped on purpose: these calls only have to return, for infinite and NaN
    // values too. Pixel bounds are checked further down, on what the painter records.
    for (int i = 0; i < 8; ++i) {
        const double v = Number(in);
        d.XToPixel(v);
        d.YToPixel(v);
        d.PixelToX(Coordinate(in));
        d.PixelToY(Coordinate(in));
        double x = 0, y = 0;
        ClipSegmentEnd(x, y, Number(in), Number(in), Number(in), Number(in), Coordinate(in),
                       Coordinate(in), Coordinate(in), Coordinate(in), in.ConsumeBool());
        d.HitTestYAxis(Coordinate(in), Coordinate(in));
    }

    // Optional, so that the graph at the end is drawn both with and without a preceding Setup. The
    // digits from -5 to 400 go well beyond the range used for plot.NumDigits.
    if (in.ConsumeBool()) {
        OuterRectRec rect{Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in)};
        d.TitleText = in.ConsumeBool() ? L"Title" : L"";
        const FontRec numbers = Font(in);
        const FontRec title = Font(in);
        const FontRec axis = Font(in);
        const int32_t mode = in.ConsumeIntegral<int32_t>();
        const int digits = in.ConsumeIntegralInRange<int>(-5, 400);
        d.Setup(rect, plot.XAxis, plot.YAxis, numbers, title, axis, 0xFFFFFF,
                DefaultNumListFormat, mode, digits, p);
        d.DrawFrame(p, true);
        // Check reads the recorded calls, so it has to come before Clear.
        Check(p);
        p.Clear();
    }

    if (in.ConsumeBool()) {
        LabelArrObj list;
        QMDiagObj second;
        second.SetScales(Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in),
                         plot.XAxis, plot.YAxis);
        DiagramLabels labels(list, d, second);
        // The two choices are independent, so the second diagram can be selected while it is
        // switched off.
        labels.SecondDiagramOn = in.ConsumeBool();
        labels.SelectedDiagram = in.ConsumeIntegralInRange<int>(0, 1);
        for (int i = in.ConsumeIntegralInRange<int>(0, 3); i > 0; --i) {
            list.AppendNew();
            LabelObj& l = list.Current();
            // Mixes both kinds of line end and closes with one, so measuring meets a trailing
            // empty line; the other choice is no text at all.
            l.Text = in.ConsumeBool() ? L"a\r\nbc\n" : L"";
            l.Flags = in.ConsumeIntegral<uint8_t>();
            l.XPos = Number(in);
            l.YPos = Number(in);
            l.XOffs = in.ConsumeIntegral<int32_t>();
            l.YOffs = in.ConsumeIntegral<int32_t>();
            l.Font = Font(in);
        }
        labels.MeasureLabels(p);
        labels.DrawLabels(p);
        labels.HitTestLabel(Coordinate(in), Coordinate(in));
        FunkMenueObj menu;
        menu.BeginLayout(Coordinate(in), in.ConsumeBool(), &d, p);
        // Counts down, so with three items the first one added gets 3 and the last gets 1. With
        // zero items an empty menu is drawn and hit-tested.
        for (int i = in.ConsumeIntegralInRange<int>(0, 13); i > 0; --i)
            menu.AddItem(i, in.ConsumeBool() ? L"f_1 x" : L"g", 0xFF, in.ConsumeIntegral<int16_t>(),
                         in.ConsumeIntegral<int16_t>(), in.ConsumeBool(), p);
        menu.Draw(0, 0xFFFFFF, in.ConsumeBool(), p);
        menu.HitTest(Coordinate(in), Coordinate(in));
        Check(p);
        p.Clear();
    }

    GraphDataObj g;
    // Only the low three bits of the style are kept, while symbol and options may be any 16-bit
    // value, negative ones included.
    g.Style = in.ConsumeIntegral<uint16_t>() & 7;
    g.Symbol = in.ConsumeIntegral<int16_t>();
    g.Options = in.ConsumeIntegral<int16_t>();
    const unsigned n = in.ConsumeIntegralInRange<unsigned>(0, MaxPoints);
    g.SetPointCount(n);
    // Ends early when the input runs out. The count stays n, so the points not reached keep what
    // SetPointCount left in them.
    for (unsigned i = 0; i < n && in.remaining_bytes() > 0; ++i) {
        // Scaling by the index makes x values that tend to spread out along the curve; the other
        // choice jumps about freely.
        g.X[i] = in.ConsumeBool() ? i * Number(in) : Number(in);
        g.Y[i] = {Number(in), Number(in)};
    }
    const int copies = in.ConsumeIntegralInRange<int>(1, 13);
    // Appends the same graph up to 13 times, then loads the current one before drawing it.
    for (int i = 0; i < copies; ++i) graphs.AppendGraph(g, true);
    graphs.LoadCurrent();
    d.DrawCurrentGraph(0x123456, p, 0xFFFFFF);
    Check(p);
    return 0;
}
