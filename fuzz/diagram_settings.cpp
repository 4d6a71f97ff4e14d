// Whatever a document says about a diagram's scales and calculation settings, the scale
// helpers and the function calculation never crash, and every calculation ends.

#include "document/DiagDataObj.h"
#include "document/PlotScales.h"
#include "document/TQMFunktionCalc.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// A cursor over the input that never fails: once the bytes are used up, every further Take gives
// zero. Callers need no length checks.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    T Take() {
        // Zeroed first because the copy may be shorter than the value: with two bytes left, an
        // int32_t gets those two and zeros for the others. T must be trivially copyable for the
        // memcpy.
        T value{};
        std::size_t n = sizeof value < size_ ? sizeof value : size_;
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }
    // A double that is often a small, ordinary number and sometimes anything at all.
    double Number() {
        std::uint8_t kind = Take<std::uint8_t>();
        // Reads the byte as signed, giving -32 to 31.75 in steps of 0.25; 0xFF becomes -0.25. An
        // exhausted input ends up here too and gives 0.
        if (kind < 200) return static_cast<std::int8_t>(Take<std::uint8_t>()) / 4.0;
        return Take<double>();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Cheap stand-in for the evaluator that ends the calculation after a fixed number of calls,
// so that legitimately long calculations do not look like hangs.
class CountingEvaluator : public ParserObj {
public:
    CountingEvaluator() : ParserObj(DefaultNumListFormat) {}
    bool Calculate(std::complex<double>& result, double x, std::complex<double> y,
                   FehlerRec* status, double hi, bool, std::vector<bool>*) override {
        // Call 20001 is the first to report an error, and all later ones do too. The status
        // pointer must be valid by then.
        if (++calls > 20000) status->Code = 101;
        result = std::complex<double>(x + hi, y.real());
        return false;
    }
    long calls = 0;
};

void FuzzScales(Bytes& in, DiagDataObj& diagram) {
    for (PlotRec& plot : diagram.Plot) {
        plot.NumDigits = in.Take<std::int8_t>();
        plot.Conversion = in.Take<std::uint8_t>() % 10;
        // Takes any signed byte, so the helpers below also meet negative and far too large
        // indices.
        plot.XAxis.Current = in.Take<std::int8_t>();
        plot.YAxis.Current = in.Take<std::int8_t>();
        for (AxisRec* axis : {&plot.XAxis, &plot.YAxis}) {
            SkalRec& s = axis->Skal[in.Take<std::uint8_t>() % AxisRec::ScaleCount];
            s.Options = in.Take<std::uint8_t>();
            s.Min = in.Number();
            s.Max = in.Number();
            // Zooming comes before the limits are ordered, so it has to cope with Min above Max.
            ZoomScale(plot, s, in.Take<std::uint8_t>() % 2 ? ZoomInFactor : ZoomOutFactor);
            OrderScaleLimits(plot, s);
        }
        double x = in.Number();
        ConvertToPlotValue(plot, {in.Number(), in.Number()}, x);
    }
}

void FuzzCalculation(Bytes& in, DiagDataObj& diagram) {
    // The remainder keeps the sign, so the count lies between -2999 and 2999; -3001 gives -1.
    diagram.Points = in.Take<std::int32_t>() % 3000;
    diagram.XMode = in.Take<std::uint8_t>() % 2;
    diagram.XLog = in.Take<std::uint8_t>() % 2;
    diagram.CXMin = in.Number();
    diagram.CXMax = in.Number();
    diagram.Debug = in.Take<std::uint8_t>() % 2;
    HiParamRec& hi = diagram.Hi;
    hi.Mode = in.Take<std::uint8_t>() % 7;
    hi.Start = in.Number();
    hi.End = in.Number();
    hi.Step = in.Number();
    // One element longer than the loop fills, so the last stays zero and ends the string.
    wchar_t list[8] = {};
    for (int i = 0; i < 7; ++i) list[i] = L" ,0123456789.-x"[in.Take<std::uint8_t>() % 15];
    hi.ParList = list;

    GraphDataObj target;
    // One byte serves twice: the remainder by 8 is the point count, the top bit decides whether
    // the target is used. 0x85 gives five points and a target, 0x05 five points without one.
    std::uint8_t targetPoints = in.Take<std::uint8_t>();
    target.SetPointCount(targetPoints % 8);
    target.XAxisIndex[0] = in.Take<std::uint8_t>() % 7;

    CountingEvaluator evaluator;
    ParserObj::FehlerRec status;
    TQMFunktionCalcData data(&diagram, L"[f]", &status);
    data.TargetGraph = targetPoints & 0x80 ? &target : nullptr;
    data.Probe = in.Take<std::uint8_t>() % 4 == 0;
    TQMFunktionCalc calc(&evaluator, &data);
    ZTPStr name;
    for (long steps = 0; !calc.IsFinished() && steps < 400000; ++steps) {
        // Read before Step, so that a changed pass afterwards shows that a curve has just ended
        // and can be titled and appended.
        int pass = calc.Pass();
        bool more = calc.Step();
        calc.GetProgress();
        if (calc.Pass() != pass && calc.PointIndex() > 1) {
            calc.GetCurveTitle(name);
            calc.AppendNewGraph(name);
        }
        // Tested after the append, so a last step that also changes the pass still has its curve
        // stored.
        if (!more) break;
    }
    if (calc.PointIndex() > 1) calc.ReplaceCurrentGraph();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    DiagDataObj diagram;
    FuzzScales(in, diagram);
    // The scale helpers have seen the raw values by now; the calculation starts from validated
    // scales.
    diagram.ValidateAxisScales();
    FuzzCalculation(in, diagram);
    return 0;
}
