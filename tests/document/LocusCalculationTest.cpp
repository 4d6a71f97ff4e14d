// The x range a calculation steps over in a locus diagram, whose x axis shows real parts: the
// same function with the same settings gives the same curve however the display was fitted,
// and the range the graphs were computed over survives a save.

#include "DocumentXmlSupport.h"
#include "document/CalcXRange.h"
#include "document/DiagDataObj.h"
#include "document/DiagramXml.h"
#include "document/PlotScales.h"
#include "document/TQMFunktionCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;

// h(x) = 1 / (1 + jx): an arc whose real part runs from 0.5 (x = 1) down to 0.0099 (x = 10).
class LowPass : public ParserObj {
public:
    LowPass() : ParserObj(DefaultNumListFormat) {}
    bool Calculate(Complex& result, double x, Complex, FehlerRec*, double, bool,
                   std::vector<bool>*) override {
        result = 1.0 / Complex(1.0, x);
        return false;
    }
};

class LocusCalculation : public testing::Test {
protected:
    LocusCalculation() { diagram.Points = 20; }  // over the x scale 1 to 10 of a new diagram

    // Computes h into the diagram the way the calculation commands do: a new graph the first
    // time, the graph of the same name afterwards; then the ranges are fitted as after every
    // command. Returns the x values computed.
    std::vector<double> ComputeH() {
        ParserObj::FehlerRec status;
        TQMFunktionCalcData data(&diagram, L"[h]", &status);
        TQMFunktionCalc calc(&evaluator, &data);
        while (calc.Step() && !calc.IsFinished()) {
        }
        EXPECT_EQ(0, status.Code);
        const GraphDataObj& result = calc.Result();
        std::vector<double> x(result.X.begin(), result.X.begin() + calc.PointIndex());
        if (diagram.Graphs.FindGraphByName(L"h")) {
            diagram.Graphs.SelectFirst();
            calc.ReplaceCurrentGraph();
        } else {
            calc.AppendNewGraph(L"h");
        }
        FitRanges();
        return x;
    }
    void FitRanges() { AutoScalePlot(diagram.Plot[0], diagram.AutoMode, evaluator, diagram.Graphs); }
    // The locus conversion, then the automatic x range tool.
    void ShowAsLocus() {
        diagram.Plot[0].Conversion = PlotRec::XYPlane;
        diagram.AutoMode |= AutoFitX;
        FitRanges();
    }
    const SkalRec& XScale() const { return diagram.Plot[0].XAxis.Skal[0]; }

    LowPass evaluator;
    DiagDataObj diagram;
};

}  // namespace

TEST_F(LocusCalculation, EveryUpdateComputesOverTheRangeTheGraphsWereComputedOver) {
    const std::vector<double> first = ComputeH();
    ASSERT_EQ(20u, first.size());
    EXPECT_DOUBLE_EQ(1.0, first.front());
    EXPECT_NEAR(10.0, first.back(), 1e-12);

    ShowAsLocus();
    EXPECT_NEAR(0.0099, XScale().Min, 0.001) << "the x axis shows the real parts";
    EXPECT_NEAR(0.5, XScale().Max, 0.01);
    for (int update = 1; update <= 3; ++update) {
        EXPECT_EQ(first, ComputeH()) << "update " << update;
        EXPECT_NEAR(0.0099, XScale().Min, 0.001) << "update " << update;
        EXPECT_NEAR(0.5, XScale().Max, 0.01) << "update " << update;
    }
    // The graph drawn is the arc of x 1 to 10, unchanged.
    const GraphDataObj* h = diagram.Graphs.FindGraphByName(L"h");
    ASSERT_NE(nullptr, h);
    EXPECT_NEAR(0.5, h->Y.front().real(), 1e-12);
    EXPECT_NEAR(1.0 / 101, h->Y[h->PointCount - 1].real(), 1e-12);
}

TEST_F(LocusCalculation, AProbeLeavesTheRangeTheGraphsWereComputedOver) {
    ComputeH();
    diagram.Plot[0].XAxis.Skal[0].Min = 2;  // zoomed, not computed again
    diagram.Plot[0].XAxis.Skal[0].Max = 5;
    ParserObj::FehlerRec status;
    TQMFunktionCalcData probe(&diagram, L"[h]", &status);
    probe.Probe = 1;
    TQMFunktionCalc(&evaluator, &probe).Step();
    ShowAsLocus();
    const std::vector<double> x = ComputeH();
    EXPECT_DOUBLE_EQ(1.0, x.front());
    EXPECT_NEAR(10.0, x.back(), 1e-12);
}

// Where the range comes from, by the diagram's settings and what it holds.
TEST_F(LocusCalculation, TheRangeComesFromTheSettingsTheScaleOrTheGraphs) {
    GraphDataObj linear;
    linear.SetPointCount(4);
    linear.X = {2, 4, 6, 8};
    GraphDataObj logarithmic;
    logarithmic.SetPointCount(4);
    logarithmic.X = {0.1, 1, 10, 100};
    GraphDataObj otherPlot = logarithmic;
    otherPlot.Options = GraphDataObj::OptPlot2;
    otherPlot.X = {-50, 0, 50, 500};

    struct Case {
        const char* what;
        uint8_t conversion;
        int32_t xMode;
        CalcXRange computed;
        std::vector<const GraphDataObj*> graphs;
        CalcXRange expected;
    };
    const Case cases[] = {
        {"other conversions use the x scale", 0, 0, {3, 4, true}, {&linear}, {1, 10, false}},
        {"the own range wins in a locus diagram too", PlotRec::XYPlane, 1, {3, 4, false}, {}, {-1, 7, true}},
        {"a locus diagram uses the range computed over", PlotRec::XYPlane, 0, {3, 4, true}, {&linear}, {3, 4, true}},
        {"an older file's locus diagram uses its graphs' x", PlotRec::XYPlane, 0, {}, {&linear}, {2, 8, false}},
        {"logarithmically spaced graphs", PlotRec::XYPlane, 0, {}, {&logarithmic}, {0.1, 100, true}},
        {"graphs of the first plot only", PlotRec::XYPlane, 0, {}, {&otherPlot, &linear}, {2, 8, false}},
        {"nothing computed: the x scale", PlotRec::XYPlane, 0, {}, {&otherPlot}, {1, 10, false}},
    };
    for (const Case& c : cases) {
        DiagDataObj d;
        d.Plot[0].Conversion = c.conversion;
        d.XMode = c.xMode;
        d.CXMin = -1;
        d.CXMax = 7;
        d.XLog = 1;
        RememberCalcXRange(d, c.computed);
        for (const GraphDataObj* graph : c.graphs) d.Graphs.AppendGraph(*graph, false);
        const CalcXRange range = ChooseCalcXRange(d);
        EXPECT_EQ(c.expected.Min, range.Min) << c.what;
        EXPECT_EQ(c.expected.Max, range.Max) << c.what;
        EXPECT_EQ(c.expected.Logarithmic, range.Logarithmic) << c.what;
    }
}

TEST_F(LocusCalculation, TheComputedRangeIsSavedOnceThereIsOne) {
    const auto saved = [](const DiagDataObj& d) {
        return FragmentXml(L"D", [&](QMXmlNode& e) { WriteDiagramSettingsXml(d, e, nullptr); });
    };
    EXPECT_EQ(std::string::npos, saved(diagram).find("ComputedX"))
        << "a diagram that computed nothing is written as before";

    ComputeH();
    ShowAsLocus();
    const std::string xml = saved(diagram);
    EXPECT_NE(std::string::npos, xml.find("<ComputedXMin> 1.00000 </ComputedXMin>")) << xml;

    DiagDataObj reopened;
    ReadDiagramXml(reopened, *ParseFragment(xml)->GetRoot());
    EXPECT_EQ(1.0, reopened.ComputedXMin);
    EXPECT_EQ(10.0, reopened.ComputedXMax);
    EXPECT_EQ(0, reopened.ComputedXLog);
    EXPECT_EQ(saved(diagram), saved(reopened));
}
