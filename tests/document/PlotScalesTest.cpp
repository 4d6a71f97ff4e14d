/*
 * Checks how the axis scales of a plot are reset, validated, zoomed and fitted to graphs, and how
 * a complex result becomes the value drawn. Tables of cases cover the plain functions; two
 * fixtures build graphs in memory for AutoScalePlot, one without and one with a post processor.
 * Zooming and fitting share a rule: a new range is taken only if it is valid for the plot's number
 * of digits, otherwise the old limits stay. Several tests also pin side effects, such as which
 * scale or graph is current afterwards.
 */
#include "document/PlotScales.h"
#include "expr/FunctionArrObj.h"
#include "expr/GraphManagerObj.h"
#include "expr/ParserBaseObj.h"
#include "expr/ParserObj.h"
#include "platform/FpGuard.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The reset comes first so that every scale has known limits; the digits then decide how narrow a
// range may be.
PlotRec PlotWithDigits(int digits) {
    PlotRec plot;
    ResetAxisScales(plot);
    plot.NumDigits = digits;
    return plot;
}

// Options is assigned as a whole, so the scale is not marked as shown and callers add further bits
// afterwards.
SkalRec Scale(double min, double max, bool logarithmic = false) {
    SkalRec s;
    s.Min = min;
    s.Max = max;
    s.Options = logarithmic ? SkalRec::Logarithmic : 0;
    return s;
}

}  // namespace

TEST(PlotScales, ResetGivesEveryScaleTheDefaultRangeAndShowsOnlyScaleZero) {
    PlotRec plot;
    for (AxisRec* axis : {&plot.XAxis, &plot.YAxis})
        for (SkalRec& s : axis->Skal) {
            // Every field starts away from its default, and 0x40 is set as well, to tell what the
            // reset clears from what it must keep.
            s.Options = SkalRec::Logarithmic | SkalRec::Shown | 0x40;
            SetFixedText(s.Unit, L"V");
            s.Min = -3;
            s.Max = 7;
        }
    ResetAxisScales(plot);
    for (const AxisRec* axis : {&plot.XAxis, &plot.YAxis}) {
        EXPECT_EQ(4, axis->Current);
        for (int i = 0; i < AxisRec::ScaleCount; ++i) {
            const SkalRec& s = axis->Skal[i];
            EXPECT_EQ(1.0, s.Min);
            EXPECT_EQ(10.0, s.Max);
            EXPECT_EQ(L'\0', s.Unit[0]);
            // Only the Shown bit changes: scale 0 keeps it and the others lose it, while
            // Logarithmic and 0x40 survive on all of them.
            int expected = SkalRec::Logarithmic | 0x40 | (i == 0 ? SkalRec::Shown : 0);
            EXPECT_EQ(expected, s.Options) << i;
        }
    }
    EXPECT_EQ(1, CountActiveYAxes(plot));
    plot.YAxis.Skal[2].Options |= SkalRec::Shown;
    plot.YAxis.Skal[4].Options |= SkalRec::Shown;
    // Counting moves the current scale: it is set to 0 here and stands at 4 afterwards. Scales 0,
    // 2 and 4 are shown, hence 3.
    plot.YAxis.Current = 0;
    EXPECT_EQ(3, CountActiveYAxes(plot));
    EXPECT_EQ(4, plot.YAxis.Current);
}

TEST(PlotScales, SetPlotDisplayKeepsAtMost99TitleCharacters) {
    PlotRec plot;
    // A title that is too long is cut, not refused, and the other settings are still taken.
    std::wstring longTitle(150, L'T');
    SetPlotDisplay(plot, 5, 1, 0x30, longTitle.c_str(), 4);
    EXPECT_EQ(5, plot.Conversion);
    EXPECT_EQ(1, plot.PlotNumber);
    EXPECT_EQ(0x30, plot.Mode);
    EXPECT_EQ(4, plot.NumDigits);
    EXPECT_EQ(std::wstring(99, L'T'), plot.Title.c_str());
}

// A linear range must be wider than the size of min + max divided by p, where p grows with the
// digits: 1000 to 1001 fails at p = 100 but passes at five digits. With one digit, -1 to 1 passes
// because its sum is 0. A logarithmic range needs a minimum above 0 and a large enough ratio: 3 to
// 5 is refused, 3 to 6 accepted. NaN in either limit is refused.
TEST(PlotScales, ValidRanges) {
    struct Case {
        double min, max;
        bool logarithmic;
        int digits;
        bool valid;
    } cases[] = {
        {1, 10, false, 3, true},
        {1000, 1001, false, 3, false},  // 1 is not above 2001/100
        {1000, 1001, false, 5, true},
        {5, 5, false, 3, false},
        {10, 1, false, 3, false},
        {0, 10, true, 3, false},
        {3, 5, true, 3, false},
        {3, 6, true, 3, true},
        {-1e50, 1e49, false, 3, true},
        {1, 1e50, false, 3, false},
        {-1, 1, false, 1, true},
        {1, 2, false, 0, false},  // digits <= 1 give p = 1: 1 is not above 3
        {1, 2, false, 100000, true},
        {NAN, 1, false, 3, false},
        {0, NAN, false, 3, false},
    };
    for (const Case& c : cases) {
        PlotRec plot = PlotWithDigits(c.digits);
        EXPECT_EQ(c.valid, IsValidScaleRange(plot, Scale(c.min, c.max, c.logarithmic)))
            << c.min << " " << c.max << " log " << c.logarithmic << " digits " << c.digits;
    }
}

TEST(PlotScales, OrderSwapsOnlyReversedLimits) {
    PlotRec plot;
    SkalRec s = Scale(10, -2);
    OrderScaleLimits(plot, s);
    EXPECT_EQ(-2, s.Min);
    EXPECT_EQ(10, s.Max);
    // A second call must not swap limits that are already in order.
    OrderScaleLimits(plot, s);
    EXPECT_EQ(-2, s.Min);
}

// On a linear scale each end moves by a share of the span: zooming out adds a fifth, so 0 to 10
// becomes -2 to 12, and zooming in removes a seventh, which would bring -2 to 12 back to 0 to 10.
// On a logarithmic scale the limits are halved and doubled instead, whatever their ratio, so
// zooming in on 1 to 3 would cross over and is refused.
TEST(PlotScales, Zoom) {
    struct Case {
        double min, max;
        bool logarithmic;
        double factor;
        bool taken;
        double newMin, newMax;
    } cases[] = {
        {0, 10, false, ZoomOutFactor, true, -2, 12},
        {0, 10, false, ZoomInFactor, true, 1.4285714285714286, 8.5714285714285714},
        {1, 100, true, ZoomOutFactor, true, 0.5, 200},
        {1, 100, true, ZoomInFactor, true, 2, 50},
        {0, 0, false, 0.98, true, -0.02, 0.02},  // empty span counts as 1
        {5, 5, false, 0.98, false, 5, 5},        // 4.98 to 5.02 is too narrow for 3 digits
        {1, 1e100, false, 0.8, false, 1, 1e100},
        {-1e100, 1, false, 0.8, false, -1e100, 1},
        {0, 10, true, 0.8, false, 0, 10},  // log scale through 0
        {1, 3, true, ZoomOutFactor, true, 0.5, 6},
        {1, 3, true, ZoomInFactor, false, 1, 3},  // 2 to 1.5
    };
    for (const Case& c : cases) {
        PlotRec plot = PlotWithDigits(3);
        SkalRec s = Scale(c.min, c.max, c.logarithmic);
        SetFixedText(s.Unit, L"Hz");
        s.Options |= 0x20;
        bool taken = ZoomScale(plot, s, c.factor);
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max << " by " << c.factor);
        EXPECT_EQ(c.taken, taken);
        // For a refused zoom the table repeats the old limits, so this also proves that nothing
        // was half changed.
        EXPECT_NEAR(c.newMin, s.Min, 1e-12);
        EXPECT_NEAR(c.newMax, s.Max, 1e-12);
        EXPECT_STREQ(L"Hz", s.Unit);
    }
}

TEST(PlotScales, ConvertToPlotValue) {
    PlotRec plot = PlotWithDigits(3);
    // For 3 + 4j, conversion 4 gives 20 log10(5) = 13.979 and conversion 5 the angle in degrees,
    // where -1 comes out as -180 and not 180. Conversion 7 returns the imaginary part and puts the
    // real part into x. Numbers without a conversion of their own, such as 200, give the real
    // part.
    struct Case {
        int conversion;
        std::complex<double> y;
        double x;
        double value;
        double xAfter;
    } cases[] = {
        {0, {3, 4}, 2, 3, 2},
        {1, {3, 4}, 2, 4, 2},
        {2, {3, 4}, 2, 5, 2},
        {3, {3, 4}, 2, 5, 2},
        {4, {3, 4}, 2, 13.979400086720377, 2},
        {5, {3, 4}, 2, 53.13010235415598, 2},
        {5, {-1, 0}, 2, -180, 2},
        {5, {-1, 1}, 2, 135, 2},
        {5, {0, 1}, 2, 90, 2},
        {5, {0, -1}, 2, -90, 2},
        {5, {0, 0}, 2, 0, 2},
        {6, {0, 1}, 0.25, 1, 0.25},  // pi/2 / (2 pi 0.25)
        {7, {3, 4}, 2, 4, 3},
        {8, {3, 4}, 2, 3, 2},
        {200, {3, 4}, 2, 3, 2},
        // Faults fall back: 1e-30 where a logarithm is taken, 0 elsewhere.
        {4, {0, 0}, 2, 1e-30, 2},
        {3, {1e200, 1e200}, 2, 1e-30, 2},
        {2, {1e200, 1e200}, 2, 0, 2},
        {6, {-1, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        plot.Conversion = static_cast<uint8_t>(c.conversion);
        // The conversion takes x by reference and may overwrite it, so each case passes a copy.
        double x = c.x;
        EXPECT_NEAR(c.value, ConvertToPlotValue(plot, c.y, x), 1e-12) << c.conversion << " " << c.y;
        EXPECT_EQ(c.xAfter, x);
    }
    // The fallback also depends on the current y scale: the same fault that gave 0 above gives
    // 1e-30 once scale 2, which is logarithmic, is current, since 0 could not be drawn there.
    plot.Conversion = 6;
    plot.YAxis.Current = 2;
    plot.YAxis.Skal[2].Options = SkalRec::Logarithmic;
    double x = 0;
    EXPECT_EQ(1e-30, ConvertToPlotValue(plot, {-1, 0}, x));
}

// Both calls run into a fault, the logarithm of 0 and then 0 divided by 0. Neither may leave a
// floating-point flag raised or replace the error code the caller had stored.
TEST(PlotScales, GuardedWorkLeavesTheCallersStateAlone) {
    std::feclearexcept(FE_ALL_EXCEPT);
    LastMathError = MathErrorDomain;
    PlotRec plot = PlotWithDigits(3);
    plot.Conversion = 4;
    double x = 0;
    EXPECT_EQ(1e-30, ConvertToPlotValue(plot, 0.0, x));
    plot.Conversion = 6;
    EXPECT_EQ(0, ConvertToPlotValue(plot, 1.0, x));
    EXPECT_EQ(0, std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW));
    EXPECT_EQ(MathErrorDomain, LastMathError);
    // The error code outlives this test, so it is put back to 0 for the tests that follow.
    LastMathError = 0;
}

namespace {

// A diagram's graphs with straight lines y = a x + b over the points given.
class AutoScale : public testing::Test {
protected:
    // The x scale is set to -1 to 1, while the y scales keep 1 to 10 from the reset; a y scale
    // still at 1 to 10 after a fit was therefore not changed.
    AutoScale() : parser(DefaultNumListFormat) {
        ResetAxisScales(plot);
        plot.NumDigits = 3;
        plot.XAxis.Skal[0].Min = -1;
        plot.XAxis.Skal[0].Max = 1;
    }
    // Fills a graph with one point per x and appends it; yIndex picks the y scale it is drawn on
    // and so the scale its values are fitted to.
    void AddLine(std::vector<double> xs, double a, double b, int yIndex = 0, int16_t options = 13) {
        GraphDataObj graph;
        graph.SetPointCount(static_cast<unsigned>(xs.size()));
        for (size_t i = 0; i < xs.size(); ++i) {
            graph.X[i] = xs[i];
            graph.Y[i] = a * xs[i] + b;
        }
        graph.YAxisIndex[0] = static_cast<unsigned char>(yIndex);
        graph.Options = options;
        graphs.AppendGraph(graph, true);
    }

    PlotRec plot;
    ParserObj parser;
    GraphManagerObj graphs;
};

}  // namespace

TEST_F(AutoScale, FitsYWithTwoPercentOnEachSideAndRounds) {
    AddLine({-1, 0, 1}, 1, 0);
    // Within -1 to 1 the values run from 8 to 12; two percent of the span 4 is 0.08, hence 7.92 to
    // 12.08. The point at x = 5 would have raised the maximum to 20.
    AddLine({-1, 0.5, 1, 5}, 2, 10, 2);  // only x within -1 to 1 counts
    AddLine({-1, 1}, 100, 0, 1, 0x8);    // shown in the second plot only
    EXPECT_TRUE(AutoScalePlot(plot, AutoFitY, parser, graphs));
    EXPECT_DOUBLE_EQ(-1.04, plot.YAxis.Skal[0].Min);
    EXPECT_DOUBLE_EQ(1.04, plot.YAxis.Skal[0].Max);
    EXPECT_DOUBLE_EQ(7.92, plot.YAxis.Skal[2].Min);
    EXPECT_DOUBLE_EQ(12.08, plot.YAxis.Skal[2].Max);
    // Scale 1 belongs only to the graph of the second plot, so it keeps the limits from the reset.
    EXPECT_EQ(1, plot.YAxis.Skal[1].Min);
    EXPECT_EQ(10, plot.YAxis.Skal[1].Max);
    EXPECT_EQ(-1, plot.XAxis.Skal[0].Min);
    EXPECT_EQ(4, plot.XAxis.Current);
    EXPECT_EQ(4, plot.YAxis.Current);
}

// A constant has no span, so the margin is taken from a span of 1. Around 5 that gives 4.98 to
// 5.02, too narrow for three digits, and the fit reports failure; around 0 the same margin is
// accepted.
TEST_F(AutoScale, ConstantValues) {
    AddLine({-1, 1}, 0, 5);
    EXPECT_FALSE(AutoScalePlot(plot, AutoFitY, parser, graphs));
    EXPECT_EQ(1, plot.YAxis.Skal[0].Min);
    EXPECT_EQ(10, plot.YAxis.Skal[0].Max);

    // Without this the line at 5 would be fitted together with the line at 0.
    graphs.DeleteAll();
    AddLine({-1, 1}, 0, 0);
    EXPECT_TRUE(AutoScalePlot(plot, AutoFitY, parser, graphs));
    EXPECT_DOUBLE_EQ(-0.02, plot.YAxis.Skal[0].Min);
    EXPECT_DOUBLE_EQ(0.02, plot.YAxis.Skal[0].Max);
}

TEST_F(AutoScale, FitsXWithoutWidening) {
    AddLine({-3, 0, 7.123456789}, 1, 0);
    EXPECT_TRUE(AutoScalePlot(plot, AutoFitX, parser, graphs));
    EXPECT_EQ(-3, plot.XAxis.Skal[0].Min);
    EXPECT_DOUBLE_EQ(7.12345, plot.XAxis.Skal[0].Max);  // six digits, truncated
    EXPECT_EQ(1, plot.YAxis.Skal[0].Min);               // y not fitted

    // A logarithmic scale cannot start at the x = 0 of the next line, so the fit must fail and
    // leave 1 to 100 in place.
    plot.XAxis.Skal[0].Options |= SkalRec::Logarithmic;
    plot.XAxis.Skal[0].Min = 1;
    plot.XAxis.Skal[0].Max = 100;
    graphs.DeleteAll();
    AddLine({0, 10}, 1, 1);
    EXPECT_FALSE(AutoScalePlot(plot, AutoFitX, parser, graphs));
    EXPECT_EQ(1, plot.XAxis.Skal[0].Min);
    EXPECT_EQ(100, plot.XAxis.Skal[0].Max);
}

// In this conversion the x axis shows real parts, here 2 to 4, and the y axis imaginary parts,
// here -1 to 3. Only y is widened, by 0.08 on each side. The x scale has to become linear because
// real parts can be zero or negative.
TEST_F(AutoScale, XYPlaneMakesTheXScaleLinearAndUsesEveryPoint) {
    plot.Conversion = 7;
    plot.XAxis.Skal[0].Options |= SkalRec::Logarithmic;
    GraphDataObj graph;
    graph.SetPointCount(2);
    graph.X[0] = 50;  // outside the x scale, used all the same
    graph.Y[0] = {2, -1};
    graph.X[1] = 60;
    graph.Y[1] = {4, 3};
    graphs.AppendGraph(graph, true);
    EXPECT_TRUE(AutoScalePlot(plot, AutoFitX | AutoFitY, parser, graphs));
    EXPECT_FALSE(plot.XAxis.Skal[0].IsLogarithmic());
    EXPECT_EQ(2, plot.XAxis.Skal[0].Min);
    EXPECT_EQ(4, plot.XAxis.Skal[0].Max);
    EXPECT_DOUBLE_EQ(-1.08, plot.YAxis.Skal[0].Min);
    EXPECT_DOUBLE_EQ(3.08, plot.YAxis.Skal[0].Max);
}

namespace {

// Graphs of a diagram whose post processor doubles y: graph "a" (y = x, post-processed), "b"
// (y = 3x on y scale 2, exempt from the post processor) and "c" (y = 100x, second plot only).
class AutoScalePostProcessed : public testing::Test {
protected:
    AutoScalePostProcessed() {
        ResetAxisScales(plot);
        plot.NumDigits = 3;
        plot.XAxis.Skal[0].Min = -1;
        plot.XAxis.Skal[0].Max = 1;
        list.AppendNew();  // entry 0 is a placeholder
        list.AppendNew();
        // The term goes into the entry appended last, not into the placeholder.
        list.Current().Term = L"Y*2";
        // The parser is given the address of the list, so the list is declared before it and is
        // destroyed after it.
        parser.SetFunctionList(&list);
        graphs.PostProcMode = 1;
        Add(L"a", 1, 0, 13);
        Add(L"b", 3, 2, 13 | GraphDataObj::OptNoPostProcessor);
        Add(L"c", 100, 0, 9);
    }
    void Add(const wchar_t* name, double slope, int yIndex, int16_t options) {
        GraphDataObj graph;
        graph.SetName(name);
        graph.SetPointCount(3);
        for (int i = 0; i < 3; ++i) {
            graph.X[i] = i - 1;
            graph.Y[i] = slope * (i - 1);
        }
        graph.YAxisIndex[0] = static_cast<unsigned char>(yIndex);
        graph.Options = options;
        graphs.AppendGraph(graph, true);
    }
    // Reads the graph as kept in the list, not the working copy, so a test can tell whether
    // post-processing reached the stored values.
    std::vector<double> StoredYs(int n) {
        const GraphDataObj& g = graphs.Graphs()[n];
        std::vector<double> ys;
        for (unsigned i = 0; i < g.PointCount; ++i) ys.push_back(g.Y[i].real());
        return ys;
    }

    PlotRec plot;
    FunctionArrObj list;
    ParserCpxObj parser;
    GraphManagerObj graphs;
};

}  // namespace

// Doubling turns -1 to 1 into -2 to 2, with a margin of 0.08. Graph "b" stays at -3 to 3, with a
// margin of 0.12.
TEST_F(AutoScalePostProcessed, FitsTheProcessedValuesAndKeepsTheStoredOnes) {
    EXPECT_TRUE(AutoScalePlot(plot, AutoFitY, parser, graphs));
    EXPECT_DOUBLE_EQ(-2.08, plot.YAxis.Skal[0].Min);  // "a" doubled; "c" not in this plot
    EXPECT_DOUBLE_EQ(2.08, plot.YAxis.Skal[0].Max);
    EXPECT_DOUBLE_EQ(-3.12, plot.YAxis.Skal[2].Min);  // "b" as stored
    EXPECT_DOUBLE_EQ(3.12, plot.YAxis.Skal[2].Max);
    EXPECT_EQ((std::vector<double>{-1, 0, 1}), StoredYs(0));
}

// What the fitting leaves behind whatever it fits: the last graph current with its working copy
// loaded (post-processed when the plot shows it), every limit rounded, the last scales current.
TEST_F(AutoScalePostProcessed, LeavesTheLastGraphLoadedWhateverItFits) {
    struct Case {
        const char* what;
        int32_t flags;
        bool lastShown;
        double workingY;  // of the last graph's third point
    };
    const Case cases[] = {
        {"nothing fitted, last graph not shown", 0, false, 100},
        {"nothing fitted, last graph shown", 0, true, 200},
        {"x fitted", AutoFitX, true, 200},
        {"y fitted", AutoFitY, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one plot, so the limits an earlier case fitted or rounded are set again
        // first.
        ResetAxisScales(plot);
        plot.XAxis.Skal[0].Min = -1;
        plot.XAxis.Skal[0].Max = 1;
        // No graph uses y scale 3, so a change in its limits comes from the rounding alone.
        plot.YAxis.Skal[3].Min = 1.23456789;
        plot.YAxis.Skal[3].Max = 987654.321;
        // 13 and 9 differ only in bit 4, which shows the graph in this plot. With it the working
        // copy is post-processed and its third point is 200; without it the point stays at 100.
        graphs.Graphs()[2].Options = static_cast<int16_t>(c.lastShown ? 13 : 9);
        // Starting from the first graph makes sure that ending on index 2 is the work of the
        // fitting.
        graphs.SelectFirst();
        EXPECT_TRUE(AutoScalePlot(plot, c.flags, parser, graphs));
        EXPECT_EQ(2, std::as_const(graphs).Graphs().Index());
        EXPECT_STREQ(L"c", graphs.WorkingGraph().Name);
        EXPECT_DOUBLE_EQ(c.workingY, graphs.WorkingGraph().Y[2].real());
        EXPECT_EQ((std::vector<double>{-100, 0, 100}), StoredYs(2));
        EXPECT_DOUBLE_EQ(1.23456, plot.YAxis.Skal[3].Min);  // six digits, truncated
        EXPECT_DOUBLE_EQ(987654, plot.YAxis.Skal[3].Max);
        EXPECT_EQ(4, plot.XAxis.Current);
        EXPECT_EQ(4, plot.YAxis.Current);
    }
}

TEST_F(AutoScalePostProcessed, TheXYPlaneMakesTheGraphsXScalesLinearWithoutFitting) {
    plot.Conversion = 7;
    for (SkalRec& scale : plot.XAxis.Skal) scale.Options |= SkalRec::Logarithmic;
    // Graph "b" moves to x scale 3, so scales 0 and 3 are in use and must become linear even
    // though no fitting is asked for. Scale 1 has no graph and stays logarithmic.
    graphs.Graphs()[1].XAxisIndex[0] = 3;
    EXPECT_TRUE(AutoScalePlot(plot, 0, parser, graphs));
    EXPECT_FALSE(plot.XAxis.Skal[0].IsLogarithmic());
    EXPECT_FALSE(plot.XAxis.Skal[3].IsLogarithmic());
    EXPECT_TRUE(plot.XAxis.Skal[1].IsLogarithmic());
}
