#include "document/TQMFunktionCalc.h"

#include "document/CalcXRange.h"
#include "document/DiagDataObj.h"
#include "platform/CheckedMath.h"
#include "platform/FpGuard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int ErrOverflow = 101;
constexpr int ErrInvalid = 102;
constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;

// Sine and cosine by a short polynomial: the synthesis needs many of them per point and
// little precision.
void ApproxSinCos(double theta, double& sine, double& cosine) {
    double t = theta - TwoPi * std::floor(theta * 0.3183098861837907 * 0.5);
    double v = t > Pi ? TwoPi - t : t;
    if (v > Pi / 2) v = Pi - v;
    double a = v * v;
    sine = v * (a * (a * (1.0 / 120 - a / 5040) - 1.0 / 6) + 1);
    if (t > Pi) sine = -sine;
    cosine = std::sqrt(1 - sine * sine);
    if (t > 1.5707963267948966 && t < 4.71238898038469) cosine = -cosine;
}

// Modes that step from start to end; the helper variable steps so in any mode it does not know
// (a file may hold one), and such a mode makes one curve per value like a parameter.
bool IsRangeMode(int32_t mode) {
    return mode != HiParamRec::Variable && mode != HiParamRec::Disabled &&
           mode != HiParamRec::ParameterList;
}

bool IsFamilyRange(int32_t mode) {
    return IsRangeMode(mode) && mode != HiParamRec::SumCounter && mode != HiParamRec::FourierCounter;
}

bool UsesWarmUp(int32_t mode) {
    return mode == HiParamRec::Parameter || mode == HiParamRec::Variable ||
           mode == HiParamRec::Disabled || mode == HiParamRec::ParameterList;
}

}  // namespace

TQMFunktionCalc::TQMFunktionCalc(ParserObj* evaluator, TQMFunktionCalcData* data)
    : evaluator_(evaluator), data_(data), status_(data->Status ? data->Status : &ownStatus_) {
    DiagDataObj& diagram = *data->Diagram;
    *status_ = ParserObj::FehlerRec();
    probing_ = data->Probe != 0;
    plain_ = diagram.Debug == 1;
    hi_ = diagram.Hi;
    evaluator_->ForgetPreviousPoints();

    if (!data->TargetGraph && (diagram.Points < 0 || diagram.Points > MaxPoints)) {
        Refuse(ErrInvalid);
        return;
    }
    if (!PrepareXRange(diagram)) return;

    const ZTPStr& label = data->Label;
    unsigned length = label.Length();
    if (length >= 2 && label[0] == L'[' && label[length - 1] == L']')
        title_.Append(label.c_str() + 1, length - 2);
    else
        title_ = label;
    hi_.AppendRangeText(title_, *evaluator_);

    if (data->TargetGraph) n_ = data->TargetGraph->PointCount;
    if (!CheckHelperVariable()) return;
    helperValue_ = hi_.FirstValue();
    if (hi_.Mode == HiParamRec::FourierCounter && !PrepareFourier()) return;
    result_.SetPointCount(n_);
    // The graph is computed over this range now; a probe computes none.
    if (!probing_ && !data->TargetGraph) RememberCalcXRange(diagram, {xMin_, xMax_, logarithmic_});
}

bool TQMFunktionCalc::Refuse(int code) {
    status_->Code = code;
    return false;
}

bool TQMFunktionCalc::PrepareXRange(DiagDataObj& diagram) {
    PlotRec& plot = diagram.Plot[0];
    const GraphDataObj* target = data_->TargetGraph;
    if (!target)
        plot.XAxis.Current = 0;
    else if (target->XAxisIndex[0] < AxisRec::ScaleCount)
        plot.XAxis.Current = target->XAxisIndex[0];
    const CalcXRange range = ChooseCalcXRange(diagram);
    xMin_ = range.Min;
    xMax_ = range.Max;
    logarithmic_ = range.Logarithmic;
    n_ = diagram.Points > 0 ? static_cast<unsigned>(diagram.Points) : 0;
    // A target graph supplies the x values; the range is then of no concern.
    if (target) return true;

    if (!std::isfinite(xMin_) || !std::isfinite(xMax_)) return Refuse(ErrInvalid);
    if (logarithmic_ && !(xMin_ > 0 && xMax_ > 0)) return Refuse(ErrInvalid);
    if (n_ < 2) {
        step_ = logarithmic_ ? 1.0 : 0.0;
        return true;
    }
    FpeGuard guard;
    if (logarithmic_)
        step_ = CheckedExp(CheckedLog(xMax_ / xMin_) / (n_ - 1));
    else
        step_ = (xMax_ - xMin_) / (n_ - 1);
    bool usable = std::isfinite(step_) && !FpeFaultPending() && (!logarithmic_ || step_ > 0);
    return usable || Refuse(ErrInvalid);
}

// Range modes step by repeated addition: a step that cannot carry the value from start to end
// would never finish, so such settings are refused unless the range holds a single value. A sum
// evaluates every value at each point, so its count is bounded to keep one Step short; a
// family makes one curve per value, so its count is bounded before any curve is computed.
bool TQMFunktionCalc::CheckHelperVariable() {
    if (!IsRangeMode(hi_.Mode)) return true;
    if (!std::isfinite(hi_.Start) || !std::isfinite(hi_.End) || !std::isfinite(hi_.Step))
        return Refuse(ErrInvalid);
    bool severalValues = hi_.Start + hi_.Step <= hi_.End;
    bool advances = hi_.Start + hi_.Step > hi_.Start && hi_.End + hi_.Step > hi_.End;
    if (severalValues && !advances) return Refuse(ErrInvalid);
    if (hi_.Mode == HiParamRec::SumCounter && CountHelperValues(MaxHelperValues) > MaxHelperValues)
        return Refuse(ErrInvalid);
    if (IsFamilyRange(hi_.Mode) && CountHelperValues(MaxFamilyCurves) > MaxFamilyCurves)
        return Refuse(ErrInvalid);
    return true;
}

// The values a range mode steps through, counted the way the calculation steps; stops
// counting above the limit.
int64_t TQMFunktionCalc::CountHelperValues(int64_t limit) const {
    HiParamRec counter = hi_;
    double value = hi_.Start;
    int64_t count = 1;
    while (count <= limit && counter.NextValue(value)) ++count;
    return count;
}

bool TQMFunktionCalc::PrepareFourier() {
    sampling_ = true;
    stride_ = 1;
    sampleCount_ = 0;
    if (hi_.End < hi_.Start) {  // a single coefficient and no synthesis
        samples_.assign(10, 0.0);
        return true;
    }
    // The start is the base harmonic and the step over the start the harmonic stride.
    if (!(hi_.Start > 0) || !(hi_.Step > 0)) return Refuse(ErrInvalid);
    double stride = std::ceil(hi_.Step / hi_.Start);
    if (!(stride <= std::numeric_limits<int32_t>::max())) return Refuse(ErrInvalid);
    stride_ = static_cast<int32_t>(stride);

    int64_t count = CountHelperValues(MaxHelperValues);
    double last = std::trunc((hi_.End - hi_.Start) / hi_.Step);
    if (count > MaxHelperValues || !(last <= MaxHelperValues)) return Refuse(ErrInvalid);
    sampleCount_ = static_cast<int32_t>(last);
    samples_.assign(static_cast<size_t>(std::max<int64_t>(sampleCount_, count)) + 10, 0.0);
    return true;
}

// Fault flags left pending by other code (the toolkit's painting between steps) would make
// every guarded point write the control register twice, which about doubles the cost of a
// cheap term; nobody reads them, so they are dropped before points are computed.
void TQMFunktionCalc::DropForeignFaultFlags() { ClearFpeFaults(); }

// Pass changes, warm-up, sums, Fourier, target graphs and probes; decides whether the next
// steps may take the short path.
bool TQMFunktionCalc::StepGeneral() {
    DropForeignFaultFlags();
    bool more = Advance();
    SetShortPathEnd();
    return more;
}

// Computes the next points of the pass ahead, at the x values the short path would give them,
// in one run of the evaluator. An error ends the run before its point; the short path reports
// it when it reaches that point.
bool TQMFunktionCalc::ComputeRun() {
    constexpr unsigned RunLength = 1024;
    if (plain_) return false;  // runs compute compiled terms only
    unsigned first = pointIndex_;
    unsigned end = std::min(shortPathEnd_, first + RunLength);
    if (end <= first + 1) return false;
    DropForeignFaultFlags();
    double x = x_;
    for (unsigned k = first; k < end; ++k) {
        if (!logarithmic_)
            x = xMin_ + k * step_;
        else
            x = k == 0 ? xMin_ : x * step_;
        result_.X[k] = x;
    }
    ParserObj::FehlerRec status;
    bool changed = false;
    std::size_t done = evaluator_->CalculateRun(&result_.X[first], end - first, &result_.Y[first], previousY_,
                                                helperValue_, &status, changed);
    runEnd_ = first + static_cast<unsigned>(done);
    runError_ = status;
    return done > 0 || status.Code != 0;
}

bool TQMFunktionCalc::StopAtRunError() {
    x_ = result_.X[pointIndex_];
    *status_ = runError_;
    runError_.Code = 0;
    runEnd_ = 0;
    return false;
}

void TQMFunktionCalc::SetShortPathEnd() {
    runEnd_ = 0;
    runError_.Code = 0;
    bool oneEvaluationPerPoint = !probing_ && !sampling_ &&
                                 hi_.Mode != HiParamRec::SumCounter &&
                                 hi_.Mode != HiParamRec::FourierCounter;
    bool passUnderWay = warmedUp_ && pass_ == startedPass_;
    bool resultSized = result_.X.size() >= n_ && result_.Y.size() >= n_;
    shortPathEnd_ = oneEvaluationPerPoint && passUnderWay && resultSized ? n_ : 0;
}

bool TQMFunktionCalc::Advance() {
    if (probed_) return false;
    if (pass_ != startedPass_ && hi_.NextValue(helperValue_)) {
        title_ = data_->Label;
        pointIndex_ = 0;
        result_.SetPointCount(n_);
        evaluator_->ForgetPreviousPoints();
        warmedUp_ = false;
        startedPass_ = pass_;
    }
    if (!StatusOk() || (pointIndex_ >= n_ && !MoreHelperValues())) return false;
    if (pointIndex_ == 0 && !warmedUp_) {
        WarmUp();
        if (!StatusOk()) return false;
    }
    if (sampling_) {
        if (SampleFourierValue()) return true;
        if (!StatusOk() || probed_) return false;
        sampling_ = false;
        return true;
    }
    if (pointIndex_ < n_ && ComputePoint()) return true;
    if (StatusOk() && !probed_ && MoreHelperValues()) {
        ++pass_;
        return true;
    }
    return false;
}

// The first points of a pass are computed twice, the first time only for their effect on the
// evaluator (derivatives and integrals take their previous point from it). They are computed one
// at a time, never in a run: a run would leave the evaluator at the state of its last point.
void TQMFunktionCalc::WarmUp() {
    warmedUp_ = true;
    if (probing_ || !UsesWarmUp(hi_.Mode)) return;
    double helperValue = helperValue_;
    for (int i = 0; i < 2 && pointIndex_ < n_; ++i) {
        DropForeignFaultFlags();
        if (!ComputePoint()) break;
    }
    pointIndex_ = 0;
    sampleIndex_ = 0;
    previousY_ = 0.0;
    helperValue_ = helperValue;
}

// Once the coefficients are taken, the Fourier synthesis is a single pass. A value list whose
// next entry is not a number ends here, so that the last curve does not look complete twice.
bool TQMFunktionCalc::MoreHelperValues() const {
    if (hi_.Mode == HiParamRec::FourierCounter && !sampling_) return false;
    if (hi_.Mode != HiParamRec::ParameterList) return hi_.HasNextValue(helperValue_);
    HiParamRec peek = hi_;
    double value = helperValue_;
    return peek.NextValue(value);
}

int TQMFunktionCalc::GetProgress() const {
    int64_t done = sampling_ ? sampleIndex_ : pointIndex_;
    int64_t total = sampling_ ? sampleCount_ : n_;
    int64_t progress = done * ProgressRange / std::max<int64_t>(total, 1) - 1;
    return static_cast<int>(std::clamp<int64_t>(progress, -1, ProgressRange - 1));
}

void TQMFunktionCalc::GetCurveTitle(ZTPStr& target, double helperValue) const {
    target = title_;
    hi_.AppendValueText(target, helperValue, *evaluator_);
}

void TQMFunktionCalc::SetPointX() {
    const GraphDataObj* target = data_->TargetGraph;
    if (target) {
        size_t i = pointIndex_ < target->PointCount ? pointIndex_ : 0;
        x_ = target->X[i];
        previousY_ = target->Y[i];
    } else if (!logarithmic_) {
        x_ = xMin_ + pointIndex_ * step_;
    } else {
        x_ = pointIndex_ == 0 ? xMin_ : x_ * step_;
    }
}

std::complex<double> TQMFunktionCalc::Evaluate(double helperValue) {
    std::complex<double> y;
    lastChanged_ = evaluator_->Calculate(y, x_, previousY_, status_, helperValue, plain_,
                                         data_->ComputedBits);
    return y;
}

std::complex<double> TQMFunktionCalc::Sum() {
    std::complex<double> sum;
    helperValue_ = hi_.Start;
    for (;;) {
        sum += Evaluate(helperValue_);
        if (!StatusOk() || probing_ || !hi_.NextValue(helperValue_)) break;
    }
    return sum;
}

bool TQMFunktionCalc::ComputePoint() {
    SetPointX();
    double shownX = x_;  // the synthesis may move it; logarithmic spacing goes on from x_
    std::complex<double> y;
    if (hi_.Mode == HiParamRec::SumCounter)
        y = Sum();
    else if (hi_.Mode == HiParamRec::FourierCounter && hi_.End >= hi_.Start)
        y = FourierSynthesis(shownX);
    else
        y = Evaluate(helperValue_);
    data_->ComputedBits = nullptr;
    if (probing_) return EndProbe();
    if (pointIndex_ >= n_ || !StatusOk()) return false;
    if (result_.X.size() < n_) result_.SetPointCount(n_);  // the points were stored mid-pass
    result_.X[pointIndex_] = shownX;
    result_.Y[pointIndex_] = y;
    ++pointIndex_;
    stored_ = false;
    return true;
}

bool TQMFunktionCalc::SampleFourierValue() {
    if (static_cast<size_t>(sampleIndex_) >= samples_.size()) return false;
    x_ = helperValue_;
    const GraphDataObj* target = data_->TargetGraph;
    if (target) previousY_ = target->Y[pointIndex_ < target->PointCount ? pointIndex_ : 0];
    samples_[sampleIndex_] = Evaluate(helperValue_);
    data_->ComputedBits = nullptr;
    if (probing_) return EndProbe();
    bool more = hi_.NextValue(helperValue_);
    ++sampleIndex_;
    return more && StatusOk();
}

// A probe makes exactly one evaluation and then ends the calculation in every mode.
bool TQMFunktionCalc::EndProbe() {
    pointIndex_ = n_ + 1;
    data_->Probe = lastChanged_ ? 1 : 0;
    probed_ = true;
    return false;
}

// The sum over the coefficients c_i of Im(c_i e^(j k_i theta0)) / k_i with harmonic numbers
// k_i = 1 + i s. When x gives angles that repeat after b harmonics (x moved slightly to make
// them repeat), coefficients b apart share one sine and cosine.
double TQMFunktionCalc::FourierSynthesis(double& x) {
    FpeGuard guard;
    const double base = hi_.Start;
    const double s = stride_;
    const double harmonicStep = 1.0 / s;
    double sign = x >= 0 ? 1.0 : -1.0;
    double scaled = std::fabs(x) * base;
    double g = std::floor(scaled);
    double r = scaled - g;
    if (stride_ > 64 && r >= harmonicStep) {  // skip most of the walk below for wide strides
        double whole = std::floor(r * s) - 1;
        if (whole > 0) {
            r -= whole * harmonicStep;
            g += whole * harmonicStep;
        }
    }
    while (r >= harmonicStep) {
        r -= harmonicStep;
        g += harmonicStep;
    }
    int64_t block = r >= 0.0001 ? static_cast<int64_t>(1000 / (r * s)) : 0;
    double theta0;
    if (block == 0) {
        theta0 = x * TwoPi * base;
    } else {
        double u = (g + 1000 / (block * s)) * sign;
        x = u / base;
        theta0 = u * TwoPi;
    }

    const int64_t last = sampleCount_;
    double k = 1;
    double theta = theta0;
    double sum = 0;
    for (int64_t i = 0; i <= last && (block == 0 || i < block); ++i) {
        double sine, cosine;
        ApproxSinCos(theta, sine, cosine);
        if (block == 0) {
            sum += (samples_[i].real() * sine + samples_[i].imag() * cosine) / k;
        } else {
            for (int64_t j = i; j <= last; j += block)
                sum += (samples_[j].real() * sine + samples_[j].imag() * cosine) /
                       (k + (j - i) * s);
        }
        theta += s * theta0;
        k += s;
    }
    if (FpeFaultPending()) status_->Code = ErrOverflow;
    return sum;
}

void TQMFunktionCalc::SetResultAttributes(const wchar_t* name, int16_t symbol, int16_t options,
                                          uint16_t style) {
    result_.SetName(name);
    result_.Symbol = symbol;
    result_.Options = options | GraphDataObj::OptPlot1 | GraphDataObj::OptPlot2;
    result_.Style = style;
    result_.SetFileName(L"");
}

// The points move into the diagram's graph instead of being copied: a curve of two million
// points is stored without a second copy in memory. The result keeps its attributes.
void TQMFunktionCalc::MovePointsInto(GraphManagerObj& graphs, unsigned n) {
    graphs.MovePointsIntoCurrent(result_, n);
    stored_ = true;
    shortPathEnd_ = 0;
    runEnd_ = 0;
    runError_.Code = 0;
}

void TQMFunktionCalc::ReplaceCurrentGraph() {
    DiagDataObj& diagram = *data_->Diagram;
    GraphManagerObj& graphs = diagram.Graphs;
    if (stored_ || !graphs.HasGraphs()) return;
    // Only the attributes are read: the graph's old points are not copied for them.
    const GraphDataObj& working = graphs.WorkingGraphAttributes();
    result_.Symbol = working.Symbol;
    result_.Options = working.Options;
    result_.Style = working.Style;
    result_.Color = working.Color;
    std::copy(std::begin(working.XAxisIndex), std::end(working.XAxisIndex), result_.XAxisIndex);
    std::copy(std::begin(working.YAxisIndex), std::end(working.YAxisIndex), result_.YAxisIndex);
    unsigned n = StoredPoints();
    diagram.AkGraph = std::as_const(graphs).Graphs().Index() + 1;
    result_.PointCount = 0;  // attributes only; the points follow
    graphs.StoreCurrent(result_, false, false);
    MovePointsInto(graphs, n);
}

void TQMFunktionCalc::AppendNewGraph(const wchar_t* name) {
    if (stored_) return;
    DiagDataObj& diagram = *data_->Diagram;
    result_.SetName(name);
    result_.SetFileName(L"");
    unsigned n = StoredPoints();
    result_.PointCount = 0;  // attributes only; the points follow
    diagram.Graphs.AppendGraph(result_, false);
    diagram.AkGraph = std::as_const(diagram.Graphs).Graphs().Index() + 1;
    MovePointsInto(diagram.Graphs, n);
}
