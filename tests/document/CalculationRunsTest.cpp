// A calculation whose evaluator computes runs of points must give the same graphs, steps,
// errors and computed bits as one that evaluates one point a step.

#include "document/DiagDataObj.h"
#include "document/TQMFunktionCalc.h"
#include "expr/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;

// Evaluates every point by itself, as the calculation did before runs.
class SinglePointEvaluator : public ParserCpxObj {
public:
    std::size_t CalculateRun(const double*, std::size_t, Complex*, Complex, double, FehlerRec*, bool&) override {
        return 0;
    }
};

struct Trace {
    std::vector<double> x;
    std::vector<Complex> y;
    std::vector<unsigned> pointIndexes;
    std::vector<std::vector<bool>> bits;
    int code = 0;
    int steps = 0;
};

struct Case {
    const wchar_t* term;
    int points;
    bool logarithmic;
    int hiMode;
    int bitsAtStep;  // -1: never
};

bool SameBits(double a, double b) { return a == b ? std::signbit(a) == std::signbit(b) : a != a && b != b; }

Trace RunCalculation(ParserObj& evaluator, const Case& setup) {
    FunctionArrObj list;
    list.AppendNew();
    for (auto def : {std::pair<const wchar_t*, const wchar_t*>{L"[a]", L"3"}, {L"[sq]", L"X*X"},
                     {L"[f]", setup.term}}) {
        list.AppendNew();
        list.Current().Label = def.first;
        list.Current().Term = def.second;
    }
    evaluator.SetFunctionList(&list);
    DiagDataObj diagram;
    diagram.Debug = 0;
    diagram.Points = setup.points;
    diagram.XMode = 1;
    diagram.XLog = setup.logarithmic ? 1 : 0;
    diagram.CXMin = setup.logarithmic ? 0.01 : -2;
    diagram.CXMax = 3;
    if (setup.hiMode != 0) {
        diagram.Hi.Mode = setup.hiMode;
        diagram.Hi.Start = 1;
        diagram.Hi.End = 3;
        diagram.Hi.Step = 1;
    }
    ParserObj::FehlerRec status;
    TQMFunktionCalcData data(&diagram, L"[f]", &status);
    std::vector<bool> bits(4);
    Trace trace;
    TQMFunktionCalc calc(&evaluator, &data);
    for (int step = 0; step < 100000; ++step) {
        if (step == setup.bitsAtStep) data.ComputedBits = &bits;
        bool more = calc.Step();
        ++trace.steps;
        trace.pointIndexes.push_back(calc.PointIndex());
        if (step == setup.bitsAtStep) trace.bits.push_back(bits);
        if (!more || calc.IsFinished()) break;
    }
    const GraphDataObj& result = calc.Result();
    unsigned n = std::min<unsigned>(calc.PointIndex(), result.PointCount);
    trace.x.assign(result.X.begin(), result.X.begin() + n);
    trace.y.assign(result.Y.begin(), result.Y.begin() + n);
    trace.code = status.Code;
    return trace;
}

TEST(CalculationRuns, GiveTheGraphsOfSinglePoints) {
    const Case setups[] = {
        {L"SIN(X)*X+2", 3000, false, 0, -1},
        {L"[a]*X+[sq]", 2500, true, 0, -1},
        {L"1/(X-0.5)", 2001, false, 0, -1},    // x passes 0.5 exactly: an error mid-run
        {L"X^HI+1", 1500, false, HiParamRec::Parameter, -1},
        {L"[sq]-X", 2000, false, 0, 1500},    // computed bits asked for inside a run
        {L"LN(X)", 1200, false, 0, -1},       // complex built-in: no runs, one point a step
    };
    for (const Case& setup : setups) {
        std::wstring term = setup.term;
        std::string name(term.begin(), term.end());
        ParserCpxObj runs;
        SinglePointEvaluator single;
        Trace a = RunCalculation(runs, setup), b = RunCalculation(single, setup);
        EXPECT_EQ(a.code, b.code) << name;
        EXPECT_EQ(a.steps, b.steps) << name;
        EXPECT_EQ(a.pointIndexes, b.pointIndexes) << name;
        EXPECT_EQ(a.bits, b.bits) << name;
        ASSERT_EQ(a.x.size(), b.x.size()) << name;
        for (std::size_t i = 0; i < a.x.size(); ++i) {
            ASSERT_TRUE(SameBits(a.x[i], b.x[i])) << name << " x at " << i;
            ASSERT_TRUE(SameBits(a.y[i].real(), b.y[i].real()) && SameBits(a.y[i].imag(), b.y[i].imag()))
                << name << " y at " << i;
        }
    }
}

}  // namespace
