/*
 * Steps curve calculations through to their end against a scripted evaluator and checks the
 * points, titles, progress, stored graphs and refusals that come out. The fixture ties a diagram,
 * a status record and the calculation data together; a test changes these first and then builds
 * the calculator, which takes over or refuses the settings on construction. After that Step drives
 * the work, while Pass and PointIndex tell where it stands. A finished curve has to be read or
 * stored as soon as Pass changes, before the next Step goes on with the following curve.
 */
#include "document/DiagDataObj.h"
#include "document/TQMFunktionCalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;

// Stands in for the evaluator: computes a given function of x, Y and Hi, records its calls and
// fails at a chosen call.
class FakeEvaluator : public ParserObj {
public:
    FakeEvaluator() : ParserObj(DefaultNumListFormat) {}

    // The calls are kept in the order they arrive, so tests can read the warm-up from the sequence
    // of x values and the cost of a mode from the number of entries.
    struct Call {
        double x;
        Complex y;
        double hi;
        bool plain;
        // Only the pointer is kept, so that a test can tell whether the calculator handed on its
        // own bit vector or null.
        std::vector<bool>* computed;
    };

    // A failure is told by status->Code, not by the return value: a successful call returns the
    // changed flag, which is false by default. On success the status is left as it was.
    bool Calculate(Complex& result, double x, Complex y, FehlerRec* status, double hi, bool plain,
                   std::vector<bool>* computed) override {
        // Recorded before the failure check, so the failing call is counted too and failAtCall
        // counts from 1. Its default of -1 matches no call, since the size is at least 1 here.
        calls.push_back({x, y, hi, plain, computed});
        if (static_cast<int>(calls.size()) == failAtCall) {
            status->Code = 103;
            result = 0.0;
            return false;
        }
        result = f(x, y, hi);
        return changed;
    }

    // The real part depends on x and hi and the imaginary part on x alone, so a result shows which
    // values went in: x = 1 with hi = 2 gives (3, -1).
    std::function<Complex(double, Complex, double)> f = [](double x, Complex, double hi) {
        return Complex(x * x + hi, -x);
    };
    std::vector<Call> calls;
    int failAtCall = -1;
    // What a successful Calculate returns; the probe test expects to find it again in data.Probe.
    bool changed = false;
};

struct Curve {
    std::wstring name;
    std::vector<double> x;
    std::vector<Complex> y;
};

// Copies the points out, because later steps or a store change the calculator's result.
Curve CurrentCurve(const TQMFunktionCalc& calc) {
    Curve curve;
    ZTPStr name;
    calc.GetCurveTitle(name);
    curve.name = name.c_str();
    const GraphDataObj& result = calc.Result();
    // The index counts the points of the pass and can be larger than what the result holds: after
    // a store the result's PointCount is 0. The smaller of the two keeps the copy inside the
    // arrays.
    unsigned n = std::min<unsigned>(calc.PointIndex(), result.PointCount);
    curve.x.assign(result.X.begin(), result.X.begin() + n);
    curve.y.assign(result.Y.begin(), result.Y.begin() + n);
    return curve;
}

// Drives a calculation the way the progress dialog does; at most maxSteps steps.
std::vector<Curve> RunToEnd(TQMFunktionCalc& calc, int maxSteps = 100000) {
    std::vector<Curve> curves;
    // Refused settings, or zero points, leave the calculator finished from the start; such a run
    // has no curves, not one empty curve.
    if (calc.IsFinished()) return curves;
    for (int i = 0; i < maxSteps; ++i) {
        // Pass has to be read before Step, as the step that completes a curve also moves Pass on.
        // At that moment title, index and result still describe the completed curve, so it is
        // copied before the next Step.
        int pass = calc.Pass();
        bool more = calc.Step();
        if (calc.Pass() != pass) curves.push_back(CurrentCurve(calc));
        // The last curve is not followed by a change of Pass, so it is collected here. Both
        // conditions count: Step may return false, or the calculator may report that it is
        // finished.
        if (!more || calc.IsFinished()) {
            curves.push_back(CurrentCurve(calc));
            return curves;
        }
    }
    // Reached only when maxSteps is used up, so settings that never end fail the test instead of
    // hanging it.
    ADD_FAILURE() << "the calculation did not end";
    return curves;
}

class Calculation : public testing::Test {
protected:
    // data receives pointers to diagram and status, which are members declared before it and so
    // are built earlier and destroyed later. Five points over the range 0 to 1 put x at 0, 0.25,
    // 0.5, 0.75 and 1.
    Calculation() : data(&diagram, L"[f]", &status) {
        diagram.Points = 5;
        diagram.Plot[0].XAxis.Skal[0].Min = 0;
        diagram.Plot[0].XAxis.Skal[0].Max = 1;
    }
    void SetHi(int mode, double start, double end, double step) {
        diagram.Hi.Mode = mode;
        diagram.Hi.Start = start;
        diagram.Hi.End = end;
        diagram.Hi.Step = step;
    }
    // Stores every curve as a new graph, the way the progress dialog does.
    void StoreFamily();
    // Uses the diagram's own AppendValueText, so the title checks don't depend on how a number is
    // written.
    std::wstring ValueText(double value) {
        ZTPStr text;
        diagram.Hi.AppendValueText(text, value, evaluator);
        return text.c_str();
    }

    FakeEvaluator evaluator;
    DiagDataObj diagram;
    ParserObj::FehlerRec status;
    TQMFunktionCalcData data;
};

}  // namespace

TEST_F(Calculation, LinearXOverTheFirstPlotsScaleWithWarmUp) {
    // A value other than 0, to see that constructing the calculator sets the axis back to its
    // first scale.
    diagram.Plot[0].XAxis.Current = 3;
    TQMFunktionCalc calc(&evaluator, &data);
    EXPECT_EQ(0, diagram.Plot[0].XAxis.Current);
    std::vector<Curve> curves = RunToEnd(calc);
    ASSERT_EQ(1u, curves.size());
    EXPECT_EQ((std::vector<double>{0, 0.25, 0.5, 0.75, 1}), curves[0].x);
    // With x = 0.25 and a helper value of 0 the evaluator gives 0.25 * 0.25 = 0.0625 and -0.25.
    EXPECT_EQ(Complex(0.0625, -0.25), curves[0].y[1]);
    EXPECT_EQ(L"f", curves[0].name);
    // The first two points are evaluated twice.
    std::vector<double> xs;
    for (const auto& call : evaluator.calls) xs.push_back(call.x);
    EXPECT_EQ((std::vector<double>{0, 0.25, 0, 0.25, 0.5, 0.75, 1}), xs);
    EXPECT_TRUE(evaluator.calls[0].plain);  // Debug 1 is the default
}

TEST_F(Calculation, LogarithmicXOverTheCalculationsOwnRange) {
    // XMode 1 takes the range from CXMin and CXMax instead of the plot's scale. Three logarithmic
    // points from 1 to 100 lie a factor of 10 apart: 1, 10, 100.
    diagram.XMode = 1;
    diagram.XLog = 1;
    diagram.CXMin = 1;
    diagram.CXMax = 100;
    diagram.Points = 3;
    diagram.Debug = 0;
    TQMFunktionCalc calc(&evaluator, &data);
    std::vector<Curve> curves = RunToEnd(calc);
    ASSERT_EQ(3u, curves[0].x.size());
    EXPECT_DOUBLE_EQ(1, curves[0].x[0]);
    EXPECT_NEAR(10, curves[0].x[1], 1e-12);
    EXPECT_NEAR(100, curves[0].x[2], 1e-10);
    EXPECT_FALSE(evaluator.calls[0].plain);
}

TEST_F(Calculation, TargetGraphGivesXYAndThePointCount) {
    GraphDataObj target;
    // The target's four points win over the 200 set in the diagram below, and its x axis index 2
    // becomes the current scale of the first plot.
    target.SetPointCount(4);
    for (unsigned i = 0; i < 4; ++i) {
        target.X[i] = 10 + i;
        target.Y[i] = Complex(i, 1);
    }
    target.XAxisIndex[0] = 2;
    data.TargetGraph = &target;
    diagram.Points = 200;
    diagram.Hi.Mode = HiParamRec::SumCounter;  // no warm-up: one call per point
    // Start and end are equal, so the sum has a single term and the results are the plain function
    // values.
    diagram.Hi.Start = diagram.Hi.End = 0;
    diagram.Hi.Step = 1;
    // Adding Y to x shows that the target's Y reaches the evaluator: the last point has x = 13 and
    // Y = (3, 1), which gives (16, 1).
    evaluator.f = [](double x, Complex y, double) { return y + x; };
    TQMFunktionCalc calc(&evaluator, &data);
    EXPECT_EQ(2, diagram.Plot[0].XAxis.Current);
    std::vector<Curve> curves = RunToEnd(calc);
    ASSERT_EQ(4u, curves[0].x.size());
    EXPECT_EQ(13, curves[0].x[3]);
    EXPECT_EQ(Complex(16, 1), curves[0].y[3]);
    EXPECT_EQ(4u, evaluator.calls.size());
}

TEST_F(Calculation, ParameterFamily) {
    SetHi(HiParamRec::Parameter, 1, 3, 1);
    diagram.Points = 4;
    TQMFunktionCalc calc(&evaluator, &data);
    std::vector<Curve> curves = RunToEnd(calc);
    ASSERT_EQ(3u, curves.size());
    // The first curve's title comes without the brackets, the later ones keep them; each carries
    // the helper value of its own pass.
    EXPECT_EQ(L"f" + ValueText(1), curves[0].name);
    EXPECT_EQ(L"[f]" + ValueText(2), curves[1].name);
    EXPECT_EQ(L"[f]" + ValueText(3), curves[2].name);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(4u, curves[i].y.size());
        // The last of the points is x = 1, where the curves for 1, 2 and 3 have the real parts 2,
        // 3 and 4.
        EXPECT_EQ(Complex(1 + i + 1, -1), curves[i].y[3]);
    }
    EXPECT_EQ(3u * (4 + 2), evaluator.calls.size());  // each pass warms up
}

TEST_F(Calculation, SumOverTheHelperValues) {
    SetHi(HiParamRec::SumCounter, 1, 3, 1);
    TQMFunktionCalc calc(&evaluator, &data);
    std::vector<Curve> curves = RunToEnd(calc);
    ASSERT_EQ(1u, curves.size());
    // Adding x * x + hi for hi = 1, 2, 3 gives 3 * x * x + 6, so x = 0.5 must give (6.75, -1.5).
    for (size_t i = 0; i < 5; ++i) {
        double x = curves[0].x[i];
        EXPECT_EQ(Complex(3 * x * x + 6, -3 * x), curves[0].y[i]);
    }
    EXPECT_NE(std::wstring::npos, curves[0].name.find(L" S "));
    // Five points with three terms each, and no warm-up in this mode.
    EXPECT_EQ(15u, evaluator.calls.size());
}

TEST_F(Calculation, FourierSynthesis) {
    // The counter runs over 1, 3 and 5. The evaluator is asked once for each coefficient, with the
    // counter as both x and hi, and the points are then put together from the coefficients without
    // further calls.
    SetHi(HiParamRec::FourierCounter, 1, 5, 2);
    evaluator.f = [](double, Complex, double) { return Complex(1, 0); };
    TQMFunktionCalc calc(&evaluator, &data);
    EXPECT_TRUE(calc.IsSampling());
    std::vector<Curve> curves = RunToEnd(calc);
    ASSERT_EQ(1u, curves.size());
    ASSERT_EQ(3u, evaluator.calls.size());  // one evaluation per coefficient
    EXPECT_EQ(5, evaluator.calls[2].hi);
    EXPECT_EQ(5, evaluator.calls[2].x);
    // With coefficients of 1, the term for counter k is sin(2 * pi * k * x) / k. At x = 0.25 the
    // three sines are 1, -1 and 1, hence 1 - 1/3 + 1/5.
    auto exact = [](double x) {
        const double pi = 3.141592653589793;
        return std::sin(2 * pi * x) + std::sin(6 * pi * x) / 3 + std::sin(10 * pi * x) / 5;
    };
    EXPECT_EQ((std::vector<double>{0, 0.25, 0.5, 0.75, 1}), curves[0].x);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(exact(curves[0].x[i]), curves[0].y[i].real(), 1e-3) << i;
        EXPECT_EQ(0, curves[0].y[i].imag());
    }
    EXPECT_NEAR(1 - 1.0 / 3 + 1.0 / 5, curves[0].y[1].real(), 1e-3);

    // An x between the repeating angles moves slightly.
    diagram.Points = 11;
    evaluator.calls.clear();
    TQMFunktionCalc moved(&evaluator, &data);
    std::vector<Curve> curves11 = RunToEnd(moved);
    // Eleven points over 0 to 1 would put index 3 at 0.3. The curve is compared at the x that was
    // reported, because the stored x has to match the angle the value was computed for.
    double x = curves11[0].x[3];
    EXPECT_NE(0.3, x);
    EXPECT_NEAR(0.3, x, 1e-3);
    EXPECT_NEAR(exact(x), curves11[0].y[3].real(), 1e-3);
}

TEST_F(Calculation, ProbeMakesOneEvaluationInEveryMode) {
    for (int mode = 0; mode <= 5; ++mode) {
        SetHi(mode, 1, 3, 1);
        // Needed for the value list mode, which takes its values from this text; the other modes
        // use start, end and step.
        SetFixedText(diagram.Hi.ParList, L"1, 2, 3");
        evaluator.calls.clear();
        evaluator.changed = mode % 2 == 0;
        // Set again in each round, because the calculation overwrites it with the evaluator's
        // answer: 1 for changed, 0 otherwise.
        data.Probe = 1;
        TQMFunktionCalc calc(&evaluator, &data);
        EXPECT_FALSE(calc.Step()) << mode;
        EXPECT_TRUE(calc.IsFinished()) << mode;
        EXPECT_FALSE(calc.Step()) << mode;
        EXPECT_EQ(1u, evaluator.calls.size()) << mode;
        EXPECT_EQ(evaluator.changed ? 1 : 0, data.Probe) << mode;
        EXPECT_EQ(0, status.Code);
    }
}

TEST_F(Calculation, ErrorKeepsThePointsBeforeIt) {
    diagram.Points = 100;
    // Calls 1 and 2 are the warm-up and calls 3 to 8 compute the indexes 0 to 5, so call 9 fails
    // at index 6.
    evaluator.failAtCall = 2 + 7;  // after the warm-up's two calls, the point with index 6
    TQMFunktionCalc calc(&evaluator, &data);
    int steps = 0;
    while (calc.Step()) ++steps;
    EXPECT_EQ(6, steps);
    EXPECT_EQ(103, status.Code);
    EXPECT_TRUE(calc.IsFinished());
    EXPECT_EQ(6u, calc.PointIndex());
    // A hundred points have 99 gaps, so the last point kept, index 5, lies at 5/99.
    EXPECT_DOUBLE_EQ(5.0 / 99, calc.Result().X[5]);
    EXPECT_FALSE(calc.Step());
    // The Step after the failure must not evaluate again: the count stays at the nine calls made
    // up to the error.
    EXPECT_EQ(9u, evaluator.calls.size());
}

TEST_F(Calculation, ProgressAndComputedBits) {
    diagram.Points = 200;
    std::vector<bool> bits(3);
    data.ComputedBits = &bits;
    TQMFunktionCalc calc(&evaluator, &data);
    EXPECT_EQ(10, calc.GetProgressRange());
    EXPECT_EQ(-1, calc.GetProgress());
    // Twenty of 200 points are one tenth, which is progress 0; before the first tenth is complete
    // it is -1, and at the end 9.
    for (int i = 0; i < 20; ++i) calc.Step();
    EXPECT_EQ(0, calc.GetProgress());
    // The bit vector goes to the first evaluation only, and the pointer in data is cleared, so a
    // caller who wants the bits again has to set it again.
    EXPECT_EQ(&bits, evaluator.calls[0].computed);
    EXPECT_EQ(nullptr, evaluator.calls[1].computed);
    EXPECT_EQ(nullptr, data.ComputedBits);
    while (calc.Step()) {
    }
    EXPECT_EQ(200u, calc.PointIndex());
    EXPECT_EQ(9, calc.GetProgress());
}

// The progress after every step is the tenths of the pass done, minus one, also for point
// counts that tenths do not divide and when a new pass of a family starts again at 0.
TEST_F(Calculation, ProgressAfterEveryStepIsTheTenthsOfThePass) {
    SetHi(HiParamRec::Parameter, 1, 2, 1);
    for (int points : {1, 3, 7, 10, 23, 101}) {
        SCOPED_TRACE(points);
        diagram.Points = points;
        TQMFunktionCalc calc(&evaluator, &data);
        int passes = 0;
        bool more = true;
        while (more && !calc.IsFinished()) {
            const int pass = calc.Pass();
            more = calc.Step();
            // The helper values 1 and 2 make two curves, so Pass changes exactly once.
            passes += calc.Pass() != pass;
            const int64_t done = calc.PointIndex();
            // For 23 points with 12 done, 120 / 23 is 5 in whole numbers, so the progress is 4.
            // The result is -1 while less than a tenth is done.
            const int expected = static_cast<int>(std::clamp<int64_t>(done * 10 / points - 1, -1, 9));
            ASSERT_EQ(expected, calc.GetProgress()) << done << " points of pass " << calc.Pass();
        }
        EXPECT_EQ(1, passes);
    }
}

TEST_F(Calculation, StoringCurvesIntoTheDiagram) {
    for (const wchar_t* name : {L"f", L"g"}) {
        TQMFunktionCalc calc(&evaluator, &data);
        RunToEnd(calc);
        // The name given here gives way to the one passed to AppendNewGraph, while the options and
        // the style reach the stored graph.
        calc.SetResultAttributes(L"ignored", 1, 0x1, 2);
        calc.AppendNewGraph(name);
        EXPECT_EQ(0u, calc.Result().PointCount);  // the points moved into the diagram
    }
    ASSERT_EQ(2, diagram.Graphs.Graphs().Count());
    // AkGraph counts from 1, so 2 is the graph appended last, at list index 1.
    EXPECT_EQ(2, diagram.AkGraph);
    const GraphDataObj& g = diagram.Graphs.Graphs()[1];
    EXPECT_STREQ(L"g", g.Name);
    EXPECT_EQ(5u, g.PointCount);
    EXPECT_EQ(1.0, g.X[4]);
    EXPECT_EQ(0x1 | 0x4 | 0x8, g.Options);
    EXPECT_EQ(2, g.Style);
    EXPECT_EQ(0x00BF00u, g.Color);
    EXPECT_EQ(0x0000FFu, diagram.Graphs.Graphs()[0].Color);

    // Replacing the current graph takes the working graph's attributes.
    diagram.Points = 3;
    evaluator.f = [](double x, Complex, double) { return Complex(7 * x); };
    TQMFunktionCalc calc(&evaluator, &data);
    RunToEnd(calc);
    diagram.Graphs.SelectFirst();
    // Colour and axis index are changed on the working graph only; ReplaceCurrentGraph must carry
    // them into the stored graph.
    diagram.Graphs.WorkingGraph().Color = 0x123456;
    diagram.Graphs.WorkingGraph().YAxisIndex[1] = 3;
    // Cleared to see that ReplaceCurrentGraph sets the number of the graph it replaced.
    diagram.AkGraph = 0;
    calc.SetResultAttributes(L"f again", 0, 0, 0);
    calc.ReplaceCurrentGraph();
    EXPECT_EQ(1, diagram.AkGraph);
    const GraphDataObj& replaced = diagram.Graphs.Graphs()[0];
    EXPECT_EQ(0x123456u, replaced.Color);
    EXPECT_EQ(3, replaced.YAxisIndex[1]);
    EXPECT_STREQ(L"f again", replaced.Name);
    EXPECT_EQ(2, replaced.Style);  // the working graph's
    ASSERT_EQ(3u, replaced.PointCount);
    // Three points over 0 to 1 put index 1 at x = 0.5, and 7 * 0.5 is 3.5.
    EXPECT_EQ(Complex(3.5), replaced.Y[1]);

    // Selected lazily, the graph's own attributes are the working graph's, and the graph is
    // stored with the new name and points.
    TQMFunktionCalc again(&evaluator, &data);
    RunToEnd(again);
    ASSERT_TRUE(diagram.Graphs.SelectGraphLazily(2));
    again.SetResultAttributes(L"g again", 0, 0, 0);
    again.ReplaceCurrentGraph();
    EXPECT_EQ(0x00BF00u, diagram.Graphs.Graphs()[1].Color);
    const GraphDataObj& stored = diagram.Graphs.Graphs()[1];
    EXPECT_STREQ(L"g again", stored.Name);
    ASSERT_EQ(3u, stored.PointCount);
    EXPECT_EQ(Complex(3.5), stored.Y[1]);
}

TEST_F(Calculation, FamilyCurvesStoredAtEachPassChange) {
    SetHi(HiParamRec::Parameter, 1, 3, 1);
    // Storing moves the points out of the calculator, so a later pass has to fill a new result. A
    // curve stored late or twice would show in the count of graphs or in the last points checked
    // below.
    StoreFamily();
    ASSERT_EQ(3, diagram.Graphs.Graphs().Count());
    for (int i = 0; i < 3; ++i) {
        const GraphDataObj& g = diagram.Graphs.Graphs()[i];
        ASSERT_EQ(5u, g.PointCount) << i;
        EXPECT_EQ(Complex(1 + i + 1, -1), g.Y[4]) << i;
    }
}

// The entry that cannot be read ends the list: two curves, each stored once with its points.
TEST_F(Calculation, ValueListEndingInAnUnreadableEntry) {
    SetHi(HiParamRec::ParameterList, 0, 0, 0);
    SetFixedText(diagram.Hi.ParList, L"1, 2, x");
    StoreFamily();
    ASSERT_EQ(2, diagram.Graphs.Graphs().Count());
    for (int i = 0; i < 2; ++i) {
        const GraphDataObj& g = diagram.Graphs.Graphs()[i];
        ASSERT_EQ(5u, g.PointCount) << i;
        EXPECT_EQ(Complex(1 + i + 1, -1), g.Y[4]) << i;
    }
}

// Pass is compared around Step as in RunToEnd, but the curve is moved into the diagram instead of
// copied. The title is fetched before the store, while it still belongs to the completed pass.
void Calculation::StoreFamily() {
    TQMFunktionCalc calc(&evaluator, &data);
    ZTPStr name;
    for (;;) {
        int pass = calc.Pass();
        bool more = calc.Step();
        if (calc.Pass() != pass) {
            calc.GetCurveTitle(name);
            calc.AppendNewGraph(name);
        }
        if (!more || calc.IsFinished()) break;
    }
    // Stores the last curve, which no change of Pass announces. If the final step also changed
    // Pass, its curve is already stored and this call adds nothing.
    calc.GetCurveTitle(name);
    calc.AppendNewGraph(name);
    calc.AppendNewGraph(name);  // a second store of the same curve does nothing
}

// Settings that would never end, divide by zero or write outside the coefficients are
// refused up front or end with a defined result.
TEST_F(Calculation, DegenerateSettingsAreRefusedOrBounded) {
    // For refused settings the constructor must set code 102 and finish at once, so they yield no
    // curves; zero points yield none either but are no error. Some steps are refused because
    // adding them changes nothing: in a double, 1e20 + 1 is still 1e20, so the counter would never
    // get to its end.
    struct Case {
        const char* what;
        int mode;
        double start, end, step;
        int points;
        bool refused;
        size_t curves;
    } cases[] = {
        {"Fourier end far below start", 3, 10, -1e6, 1, 5, false, 1},
        {"Fourier start 0", 3, 0, 5, 1, 5, true, 0},
        {"Fourier start below 0", 3, -1, 5, 1, 5, true, 0},
        {"Fourier step 0", 3, 1, 5, 0, 5, true, 0},
        {"Fourier range shorter than a step", 3, 1, 1.5, 1, 5, false, 1},
        {"Fourier with too many coefficients", 3, 1, 1e7, 1, 5, true, 0},
        {"sum step 0", 0, 1, 3, 0, 5, true, 0},
        {"sum step negative", 0, 1, 3, -1, 5, true, 0},
        {"sum step below the resolution", 0, 1, 3, 1e-20, 5, true, 0},
        {"sum step below the resolution of the end", 0, 1, 1e20, 1, 5, true, 0},
        {"sum of a single value", 0, 3, 1, -1, 5, false, 1},
        {"sum over too many values", 0, 1, 2e6, 1, 5, true, 0},
        {"parameter step 0", 1, 2, 2, 0, 5, true, 0},
        {"parameter step walking away", 1, 5, 1, -10, 5, true, 0},
        {"parameter end below start", 1, 5, 1, 1, 5, false, 1},
        {"parameter start not a number", 1, NAN, 1, 1, 5, true, 0},
        {"unknown mode steps like a parameter", 6, 1, 3, 1, 5, false, 3},
        {"unknown mode with a step that never ends", 6, 0, 1, 4.3e-312, 0, true, 0},
        {"unknown mode with a step 0", -1, 0, 1, 0, 5, true, 0},
        {"negative points", 4, 0, 0, 0, -5, true, 0},
        {"too many points", 4, 0, 0, 0, 2000001, true, 0},
        {"no points", 4, 0, 0, 0, 0, false, 0},
        {"one point", 4, 0, 0, 0, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetHi(c.mode, c.start, c.end, c.step);
        diagram.Points = c.points;
        TQMFunktionCalc calc(&evaluator, &data);
        // The status record is shared by the cases, so the 0 expected after a refused case also
        // needs the earlier code to have been cleared by then.
        EXPECT_EQ(c.refused ? 102 : 0, status.Code);
        // Asked before the first step and for refused settings too, where a point count of zero
        // must not be divided by.
        int progress = calc.GetProgress();
        EXPECT_TRUE(progress >= -1 && progress <= 9);
        std::vector<Curve> curves = RunToEnd(calc, 1000);
        EXPECT_EQ(c.curves, curves.size());
        EXPECT_TRUE(calc.IsFinished());
        EXPECT_FALSE(calc.Step());
    }
}

TEST_F(Calculation, OnePointSitsAtTheStartOfTheRange) {
    diagram.Points = 1;
    // A single point has no gap to divide the range by, so x must be the start itself, here 2.
    diagram.Plot[0].XAxis.Skal[0].Min = 2;
    TQMFunktionCalc calc(&evaluator, &data);
    std::vector<Curve> curves = RunToEnd(calc);
    EXPECT_EQ(std::vector<double>{2}, curves[0].x);
}

TEST_F(Calculation, LogarithmicXThroughZeroIsRefused) {
    // The fixture's scale starts at 0, which has no logarithm, so the refusal has to come before
    // the evaluator is called.
    diagram.Plot[0].XAxis.Skal[0].Options |= SkalRec::Logarithmic;
    TQMFunktionCalc calc(&evaluator, &data);
    EXPECT_EQ(102, status.Code);
    EXPECT_TRUE(calc.IsFinished());
    EXPECT_TRUE(evaluator.calls.empty());
}

TEST_F(Calculation, FourierEndBelowStartEvaluatesAtTheStart) {
    SetHi(HiParamRec::FourierCounter, 10, 1, 1);
    TQMFunktionCalc calc(&evaluator, &data);
    std::vector<Curve> curves = RunToEnd(calc);
    ASSERT_EQ(1u, curves.size());
    // Without a range to run over, the mode gives an ordinary curve with the helper value fixed at
    // the start: x = 1 and hi = 10 give (11, -1).
    EXPECT_EQ(Complex(1 + 10, -1), curves[0].y[4]);
}

// A caller that stores the points mid-pass and steps on: the later points land at their own
// index of a fresh result, and each store holds what was computed since the last one.
TEST_F(Calculation, SteppingOnAfterAStoreMidPass) {
    TQMFunktionCalc calc(&evaluator, &data);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(calc.Step());
    calc.AppendNewGraph(L"first");
    while (calc.Step()) {
    }
    // The index belongs to the pass and not to the result, so it goes on from 3 to 5 after the
    // store.
    EXPECT_EQ(5u, calc.PointIndex());
    calc.AppendNewGraph(L"second");
    ASSERT_EQ(2, diagram.Graphs.Graphs().Count());
    const GraphDataObj& first = diagram.Graphs.Graphs()[0];
    const GraphDataObj& second = diagram.Graphs.Graphs()[1];
    ASSERT_EQ(3u, first.PointCount);
    EXPECT_EQ(0.5, first.X[2]);
    // The second graph has the full five points although only indexes 3 and 4 were computed after
    // the store; the places before them stay at zero.
    ASSERT_EQ(5u, second.PointCount);
    EXPECT_EQ(0.0, second.X[2]);  // went into the first graph
    EXPECT_EQ(0.75, second.X[3]);
    EXPECT_EQ(Complex(1, -1), second.Y[4]);
}

// A family makes one graph per helper value: the largest family is computed whole, one value
// more is refused before any curve is computed, and so is a range of billions of values.
TEST_F(Calculation, ParameterFamiliesAreBounded) {
    // Counting from 0 in steps of 1, this end gives exactly MaxFamilyCurves values. Two points per
    // curve keep the run short, and the second, at x = 1, shows the helper value as 1 + hi.
    const double last = TQMFunktionCalc::MaxFamilyCurves - 1;
    diagram.Points = 2;
    SetHi(HiParamRec::Parameter, 0, last, 1);
    StoreFamily();
    EXPECT_EQ(0, status.Code);
    ASSERT_EQ(TQMFunktionCalc::MaxFamilyCurves, diagram.Graphs.Graphs().Count());
    EXPECT_EQ(Complex(1 + last, -1), diagram.Graphs.Graphs()[static_cast<int>(last)].Y[1]);

    for (double end : {last + 1, 1.57e11}) {
        SCOPED_TRACE(end);
        // The first range has one value too many. The second has about 12.8 billion, more than a
        // 32-bit integer holds, so a count cut to that width could slip under the limit.
        SetHi(HiParamRec::Parameter, 0, end, end > last + 1 ? 12.25 : 1);
        evaluator.calls.clear();
        TQMFunktionCalc calc(&evaluator, &data);
        EXPECT_EQ(102, status.Code);
        EXPECT_TRUE(calc.IsFinished());
        EXPECT_FALSE(calc.Step());
        EXPECT_TRUE(evaluator.calls.empty());
    }
}
