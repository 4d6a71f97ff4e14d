#include "document/PlotScales.h"

#include "platform/CheckedMath.h"
#include "platform/FpGuard.h"

#include <cmath>
#include <utility>

namespace {

constexpr double InvPi = 0.3183098861837907;
constexpr double Pi = 3.141592653589793;

void ResetAxis(AxisRec& axis) {
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        SkalRec& s = axis.Skal[i];
        SetFixedText(s.Unit, L"");
        s.Min = 1.0;
        s.Max = 10.0;
        if (i == 0)
            s.Options |= SkalRec::Shown;
        else
            s.Options &= ~SkalRec::Shown;
        axis.Current = i;
    }
}

// 10^(digits - 1), kept finite so that absurd digit counts cannot raise an overflow.
double DigitPrecision(int32_t digits) {
    if (digits <= 1) return 1.0;
    if (digits > 301) return 1e300;
    return std::pow(10.0, digits - 1);
}

double Phase(double re, double im) {
    if (std::fabs(im) > 1000.0 * std::fabs(re)) return im > 0 ? Pi / 2 : -Pi / 2;
    if (std::fabs(re) < 1e-30 && std::fabs(im) < 1e-30) return 0.0;
    double phi = CheckedAtan(im / re);
    if (re < 0 && im <= 0) phi -= Pi;
    if (re < 0 && im > 0) phi += Pi;
    return phi;
}

// Math-library errors count as faults here: a dB value of nothing is no more drawable than
// an overflow.
class ConversionGuard {
public:
    ConversionGuard() : pendingBefore_(LastMathError) { LastMathError = 0; }
    ~ConversionGuard() { LastMathError = pendingBefore_; }
    ConversionGuard(const ConversionGuard&) = delete;
    ConversionGuard& operator=(const ConversionGuard&) = delete;
    bool Failed() const { return FpeFaultPending() || LastMathError != 0; }

private:
    FpeGuard guard_;
    int pendingBefore_;
};

double Convert(uint8_t conversion, std::complex<double> y, double& x) {
    double re = y.real();
    double im = y.imag();
    switch (conversion) {
    case 1: return im;
    case 2:
    case 3: return CheckedSqrt(re * re + im * im);
    case 4: return 20.0 * CheckedLog10(CheckedSqrt(re * re + im * im));
    case 5: return Phase(re, im) * 180.0 * InvPi;
    case 6: return InvPi * (Phase(re, im) / x) * 0.5;
    case 7: x = re; return im;
    default: return re;
    }
}

}  // namespace

void ResetAxisScales(PlotRec& plot) {
    ResetAxis(plot.XAxis);
    ResetAxis(plot.YAxis);
}

void SetPlotDisplay(PlotRec& plot, uint8_t conversion, uint8_t plotNumber, int32_t mode,
                    const wchar_t* title, int32_t digits) {
    plot.Conversion = conversion;
    plot.PlotNumber = plotNumber;
    plot.Mode = mode;
    SetFixedText(plot.Title, title);
    plot.NumDigits = digits;
}

bool IsValidScaleRange(const PlotRec& plot, const SkalRec& scale) {
    double p = DigitPrecision(plot.NumDigits);
    if (scale.IsLogarithmic() && (scale.Min <= 1e-50 || 2 * scale.Min > scale.Max)) return false;
    if (!(scale.Min < scale.Max) || !(std::fabs(scale.Max) < 1e50)) return false;
    return scale.Max - scale.Min > std::fabs(scale.Max + scale.Min) / p;
}

void OrderScaleLimits(PlotRec&, SkalRec& scale) {
    if (scale.Max < scale.Min) std::swap(scale.Min, scale.Max);
}

bool ZoomScale(const PlotRec& plot, SkalRec& scale, double factor) {
    FpeGuard guard;
    if (!(std::fabs(scale.Max) < 1e100) || !(std::fabs(scale.Min) < 1e100)) return false;
    SkalRec zoomed = scale;
    double span = zoomed.Max - zoomed.Min;
    if (span < 1e-12) span = 1.0;
    if (!zoomed.IsLogarithmic()) {
        zoomed.Min -= (1.0 - factor) * span;
        zoomed.Max += (1.0 - factor) * span;
    } else {
        if (!(std::fabs(zoomed.Min) > 1e-100 && std::fabs(zoomed.Max) > 1e-100)) return false;
        double d = factor > 1.0 ? 2.0 : 0.5;
        zoomed.Min = d * zoomed.Min;
        zoomed.Max = zoomed.Max / d;
    }
    if (FpeFaultPending() || !IsValidScaleRange(plot, zoomed)) return false;
    scale.Min = zoomed.Min;
    scale.Max = zoomed.Max;
    return true;
}

double ConvertToPlotValue(const PlotRec& plot, std::complex<double> y, double& x) {
    ConversionGuard guard;
    double shownX = x;
    double value = Convert(plot.Conversion, y, shownX);
    if (!guard.Failed()) {
        x = shownX;
        return value;
    }
    bool logarithmic = plot.Conversion == 3 || plot.Conversion == 4 ||
                       plot.YAxis.CurrentScale().IsLogarithmic();
    return logarithmic ? 1e-30 : 0.0;
}

int CountActiveYAxes(PlotRec& plot) {
    int count = 1;
    for (int i = 1; i < AxisRec::ScaleCount; ++i) {
        plot.YAxis.Current = i;
        if (plot.YAxis.Skal[i].Options & SkalRec::Shown) ++count;
    }
    return count;
}
