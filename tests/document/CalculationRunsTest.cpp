// A calculation whose evaluator computes runs of points must give the same graphs, steps,
// errors and computed bits as one that evaluates one point a step.

#include "document/DiagDataObj.h"
#include "document/TQMFunktionCalc.h"
#include "expr/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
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

// A calculation driven to its end the way the progress dialog drives it: every curve of a
// family, the point index after every step, and the error it stopped with.
struct Outcome {
    std::vector<std::vector<double>> x;
    std::vector<std::vector<Complex>> y;
    std::vector<unsigned> pointIndexes;
    ParserObj::FehlerRec status;
};

struct Setting {
    const wchar_t* term;
    int hiMode;
    int points;
    bool logarithmic;
};

void TakeCurve(const TQMFunktionCalc& calc, Outcome& outcome) {
    const GraphDataObj& result = calc.Result();
    unsigned n = std::min<unsigned>(calc.PointIndex(), result.PointCount);
    outcome.x.emplace_back(result.X.begin(), result.X.begin() + n);
    outcome.y.emplace_back(result.Y.begin(), result.Y.begin() + n);
}

Outcome Calculate(ParserObj& evaluator, const Setting& setting) {
    FunctionArrObj list;
    list.AppendNew();
    for (auto def : {std::pair<const wchar_t*, const wchar_t*>{L"[a]", L"3"}, {L"[sq]", L"X*X"},
                     {L"[d]", L"D(X^3)"}, {L"[f]", setting.term}}) {
        list.AppendNew();
        list.Current().Label = def.first;
        list.Current().Term = def.second;
    }
    evaluator.SetFunctionList(&list);
    DiagDataObj diagram;
    diagram.Debug = 0;
    diagram.Points = setting.points;
    diagram.XMode = 1;
    diagram.XLog = setting.logarithmic ? 1 : 0;
    diagram.CXMin = setting.logarithmic ? 0.01 : -2;
    diagram.CXMax = 3;
    if (setting.hiMode != 0) {
        diagram.Hi.Mode = setting.hiMode;
        diagram.Hi.Start = 1;
        diagram.Hi.End = 3;
        diagram.Hi.Step = 1;
    }
    Outcome outcome;
    TQMFunktionCalcData data(&diagram, L"[f]", &outcome.status);
    TQMFunktionCalc calc(&evaluator, &data);
    if (calc.IsFinished()) return outcome;
    for (int step = 0; step < 100000; ++step) {
        int pass = calc.Pass();
        bool more = calc.Step();
        outcome.pointIndexes.push_back(calc.PointIndex());
        if (calc.Pass() != pass) TakeCurve(calc, outcome);
        if (!more || calc.IsFinished()) break;
    }
    TakeCurve(calc, outcome);
    return outcome;
}

void ExpectSameOutcome(const Outcome& a, const Outcome& b) {
    EXPECT_EQ(a.status.Code, b.status.Code);
    EXPECT_EQ(a.status.Position, b.status.Position);
    EXPECT_EQ(a.status.Function, b.status.Function);
    EXPECT_EQ(a.status.LastXValid, b.status.LastXValid);
    EXPECT_TRUE(SameBits(a.status.LastX, b.status.LastX));
    EXPECT_EQ(a.pointIndexes, b.pointIndexes);
    ASSERT_EQ(a.x.size(), b.x.size());
    for (std::size_t c = 0; c < a.x.size(); ++c) {
        ASSERT_EQ(a.x[c].size(), b.x[c].size()) << "curve " << c;
        for (std::size_t i = 0; i < a.x[c].size(); ++i) {
            ASSERT_TRUE(SameBits(a.x[c][i], b.x[c][i])) << "curve " << c << " x at " << i;
            ASSERT_TRUE(SameBits(a.y[c][i].real(), b.y[c][i].real()) &&
                        SameBits(a.y[c][i].imag(), b.y[c][i].imag()))
                << "curve " << c << " y at " << i;
        }
    }
}

}  // namespace

// Every term of this table is computed at each point count, below, at and above one run, on
// both scales, in runs and one point a step, and must give the same curves bit for bit, stop
// at the same step and report the same error. A new built-in gets its rows here; those that
// carry state from point to point need them most, since a run computes points ahead.
struct TermRow {
    const wchar_t* term;
    int hiMode;
};

const TermRow TermRows[] = {
    {L"SIN(X)*X+2", 0},
    {L"[a]*X+[sq]", 0},
    {L"LN(X)+1", 0},            // no program: one point at a time inside the run
    {L"EXP(400*X)-X", 0},       // overflows partway on both scales
    {L"D(X^2)", 0},
    {L"S(0, X+3)", 0},
    {L"DIFF(1, Y)", 0},
    {L"AVG(0, 2+SIN(X))", 0},
    {L"SIN(D(X^3)*[sq])+1", 0},
    {L"2*DIFF(1, [a]+Y)", 0},
    {L"SIN(D(X^3))*[sq]+2*S(1, [a])", 0},  // refused: one such built-in per computation
    {L"[d]+[sq]", 0},           // the state belongs to a referenced entry
    {L"SIN(D(X^2))+EXP(400*X)", 0},  // the derivative moves on before the error partway
    {L"S(0, 1/(3.000001-X))", 0},  // no convergence at the last point: the error carries its x
    {L"D(X^HI)", HiParamRec::Parameter},
    {L"DIFF(HI, Y*HI)", HiParamRec::Parameter},
    {L"[d]*HI+X", HiParamRec::Parameter},
    {L"AVG(0, HI+[sq])", HiParamRec::Parameter},
    {L"S(HI, X)+EXP(400*X)", HiParamRec::Parameter},
};

void PrintTo(const TermRow& row, std::ostream* out) {
    std::wstring term = row.term;
    *out << std::string(term.begin(), term.end());
}

class TermsInRuns : public testing::TestWithParam<TermRow> {};

TEST_P(TermsInRuns, GiveTheCurvesOfSinglePointsAtEveryCount) {
    const TermRow& row = GetParam();
    std::wstring term = row.term;
    for (int points : {1, 2, 1023, 1024, 1025, 3000}) {
        for (bool logarithmic : {false, true}) {
            const Setting setting{row.term, row.hiMode, points, logarithmic};
            SCOPED_TRACE(std::string(term.begin(), term.end()) + " at " + std::to_string(points) +
                         (logarithmic ? " points, logarithmic" : " points, linear"));
            ParserCpxObj runs;
            SinglePointEvaluator single;
            ExpectSameOutcome(Calculate(runs, setting), Calculate(single, setting));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CalculationRuns, TermsInRuns, testing::ValuesIn(TermRows));
