#pragma once
// Computes one function of the document point by point into a graph of a diagram. One Step
// computes one point (or one Fourier coefficient) so that the caller can show progress and
// honour Cancel between steps. The helper variable sums the function over its values, makes a
// family of curves (one pass per value), stays constant, or supplies Fourier coefficients.
//
// Protocol of a full calculation: construct; stop at once when IsFinished; otherwise call Step
// until it returns false or IsFinished. When Pass() changed across a Step, one curve of a family
// is complete: name it with GetCurveTitle while HelperValue() still holds its value, and store
// it. Finally store the last curve. Store only curves of more than one point.

#include "document/TQMFunktionCalcData.h"
#include "expr/FastString.h"
#include "expr/GraphDataObj.h"
#include "expr/HiParamRec.h"
#include "expr/ParserObj.h"

#include <complex>
#include <cstdint>
#include <vector>

class GraphManagerObj;

class TQMFunktionCalc {
public:
    static constexpr int ProgressRange = 10;
    // The diagram's settings accept no more points than this.
    static constexpr int32_t MaxPoints = 2000000;
    // Bound on the values of a sum (all evaluated at every point) and on the Fourier
    // coefficients (kept in memory, one per value).
    static constexpr int64_t MaxHelperValues = 1000000;
    // Bound on the curves of a parameter family: more could not be told apart in a diagram,
    // and each one is a stored graph.
    static constexpr int64_t MaxFamilyCurves = 1000;

    // The function to compute is the current entry of the evaluator's function list.
    TQMFunktionCalc(ParserObj* evaluator, TQMFunktionCalcData* data);
    virtual ~TQMFunktionCalc() = default;
    TQMFunktionCalc(const TQMFunktionCalc&) = delete;
    TQMFunktionCalc& operator=(const TQMFunktionCalc&) = delete;

    // Advances by one point or one coefficient; false when finished or failed. Most steps
    // compute one point of a pass that is under way and take the short path.
    bool Step() {
        if (pointIndex_ < shortPathEnd_ && StatusOk() && !data_->TargetGraph)
            return ComputeShortPathPoint();
        return StepGeneral();
    }
    bool IsFinished() const {
        return !StatusOk() || probed_ || (pointIndex_ >= n_ && !MoreHelperValues());
    }
    // -1 to 9.
    int GetProgress() const;
    int GetProgressRange() const { return ProgressRange; }
    void GetCurveTitle(ZTPStr& target) const { GetCurveTitle(target, helperValue_); }
    void GetCurveTitle(ZTPStr& target, double helperValue) const;

    void SetResultAttributes(const wchar_t* name, int16_t symbol, int16_t options, uint16_t style);
    // Storing moves the computed points into the diagram; storing a curve again does nothing.
    // Into the diagram's current graph, with the working graph's attributes:
    void ReplaceCurrentGraph();
    // As a new graph with a colour of its own:
    void AppendNewGraph(const wchar_t* name);

    int Pass() const { return pass_; }
    bool IsSampling() const { return sampling_; }
    double HelperValue() const { return helperValue_; }
    unsigned PointIndex() const { return pointIndex_; }
    const GraphDataObj& Result() const { return result_; }

private:
    bool Refuse(int code);
    bool StepGeneral();
    bool Advance();
    bool ComputeShortPathPoint();
    bool ComputeRun();
    bool StopAtRunError();
    static void DropForeignFaultFlags();
    void SetShortPathEnd();
    bool CheckHelperVariable();
    int64_t CountHelperValues(int64_t limit) const;
    bool PrepareFourier();
    bool PrepareXRange(DiagDataObj& diagram);
    void WarmUp();
    bool ComputePoint();
    bool SampleFourierValue();
    void SetPointX();
    std::complex<double> Evaluate(double helperValue);
    std::complex<double> Sum();
    double FourierSynthesis(double& x);
    bool EndProbe();
    void MovePointsInto(GraphManagerObj& graphs, unsigned n);
    bool MoreHelperValues() const;
    bool StatusOk() const { return status_->Code == 0; }
    unsigned StoredPoints() const { return pointIndex_ < n_ ? pointIndex_ : n_; }

    bool warmedUp_ = false;
    unsigned n_ = 0;
    std::complex<double> previousY_;
    double x_ = 0.0;
    double step_ = 0.0;  // linear step, or the factor between neighbours in logarithmic spacing
    unsigned pointIndex_ = 0;
    int32_t sampleIndex_ = 0;
    int32_t stride_ = 1;        // Fourier: difference between neighbouring harmonic numbers
    int32_t sampleCount_ = 0;   // Fourier: index of the last coefficient used
    bool sampling_ = false;
    std::vector<std::complex<double>> samples_;
    ZTPStr title_;
    double helperValue_ = 0.0;
    ParserObj* evaluator_;
    bool logarithmic_ = false;
    int pass_ = 1;
    int startedPass_ = 1;
    HiParamRec hi_;
    double xMin_ = 0.0;
    double xMax_ = 0.0;
    bool plain_ = false;
    GraphDataObj result_;
    TQMFunktionCalcData* data_;
    ParserObj::FehlerRec ownStatus_;
    ParserObj::FehlerRec* status_;
    bool probing_ = false;
    bool probed_ = false;
    bool lastChanged_ = false;
    bool stored_ = false;  // the curve's points went into the diagram
    // Points below this index are computed by the short path: one evaluation at the
    // calculation's own x, stored straight into the result. 0 while anything else is due.
    unsigned shortPathEnd_ = 0;
    // Points below this index, from the current one on, were computed ahead in one run of the
    // evaluator; the short path steps over them. 0 when none are.
    unsigned runEnd_ = 0;
    // The error the run stopped at, at the point runEnd_; code 0 when it stopped without one.
    ParserObj::FehlerRec runError_;
};

inline bool TQMFunktionCalc::ComputeShortPathPoint() {
    if (pointIndex_ < runEnd_ && !data_->ComputedBits) {
        x_ = result_.X[pointIndex_];  // computed with the run of points it belongs to
        ++pointIndex_;
        stored_ = false;
        return true;
    }
    // The run already evaluated the failing point: evaluating it again would start from the
    // state it left (a derivative's previous point would be the point itself).
    if (runError_.Code != 0 && pointIndex_ == runEnd_ && !data_->ComputedBits) return StopAtRunError();
    runEnd_ = 0;
    runError_.Code = 0;
    if (!data_->ComputedBits && ComputeRun()) return ComputeShortPathPoint();
    if (!logarithmic_)
        x_ = xMin_ + pointIndex_ * step_;
    else
        x_ = pointIndex_ == 0 ? xMin_ : x_ * step_;
    DropForeignFaultFlags();
    // An evaluation that fails leaves its result beyond the points kept.
    evaluator_->Calculate(result_.Y[pointIndex_], x_, previousY_, status_, helperValue_, plain_,
                          data_->ComputedBits);
    data_->ComputedBits = nullptr;
    if (!StatusOk()) return false;
    result_.X[pointIndex_] = x_;
    ++pointIndex_;
    stored_ = false;
    return true;
}

