/*
 * Carries one plot's settings through an edit in three stages: the constructor copies them from
 * the window into record_, CheckAttempt normalises and tests the edited record, and Apply writes
 * it back. The constructor also keeps the scales and the attempt state it found, for comparing and
 * for restoring later. CheckAttempt already changes the window, so an edit given up after it needs
 * PutState with Before() to leave the window as it was.
 */
#include "diagram/DiagramPropertiesEdit.h"

#include "document/PlotScales.h"
#include "expr/HiParamRec.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr uint8_t ConversionOff = 8;
constexpr uint8_t ConversionLogAbsolute = 3;

// How many steps each counting Hi mode allows per unit of its range.
double StepsFactor(int32_t mode) {
    switch (mode) {
    case HiParamRec::FourierCounter: return 1000000.0;
    case HiParamRec::SumCounter: return 1000.0;
    case HiParamRec::Parameter: return 100.0;
    default: return 0.0;
    }
}

// Looks at the limits alone: switching a scale's Options, for instance to logarithmic, does not
// count as a changed range.
bool RangeChanged(const SkalRec& a, const SkalRec& b) { return a.Min != b.Min || a.Max != b.Max; }

// A logarithmic scale below 0 that is fitted automatically gets a plain range of its own; one
// the user typed is reported instead. Returns the failed check, if any.
bool CheckScale(const PlotRec& plot, SkalRec& scale, bool automatic,
                DiagramPropertiesEdit::Check& failed) {
    if (scale.IsLogarithmic() && scale.Min < 0 && automatic) {
        scale.Min = 1;
        scale.Max = 10;
    }
    if (scale.IsLogarithmic() && scale.Min < 0) {
        failed = DiagramPropertiesEdit::Check::LogPositive;
        return false;
    }
    if (!IsValidScaleRange(plot, scale)) {
        failed = DiagramPropertiesEdit::Check::InvalidRange;
        return false;
    }
    return true;
}

}  // namespace

// A selected value other than 1 means plot 0, and a page or axis out of range becomes 0, so the
// record starts with usable indices whatever the caller passes.
DiagramPropertiesEdit::DiagramPropertiesEdit(const DiagDataBaseObj& window, int selected, int page,
                                             int axis)
    : selected_(selected == 1 ? 1 : 0) {
    const PlotRec& plot = window.Plot[selected_];
    DarstellungsData& r = record_;
    r.Mode = plot.Mode;
    r.Title = plot.Title;
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        // The second copy stays as it is while record_ is edited; CheckAttempt needs it to tell
        // which limits were changed.
        r.XAxis[i] = xBefore_[i] = plot.XAxis.Skal[i];
        r.YAxis[i] = yBefore_[i] = plot.YAxis.Skal[i];
    }
    r.XIndex = r.YIndex = 0;
    r.NumDigits = plot.NumDigits;
    // A switched-off diagram is offered as "Real part": confirming switches it on.
    r.Conversion = plot.Conversion == ConversionOff ? 0 : plot.Conversion;
    r.FontAxis = window.FontAxis;
    r.FontTitle = window.FontTitle;
    r.FontAxisLabels = window.FontAxisLabels;
    r.Einst = static_cast<const EinstData&>(window);
    r.PostProcTerm = window.PostProcTerm;
    r.Colour = window.Colour;
    r.PostProc = window.PostProc != 0;
    r.Page = page >= 0 && page <= DarstellungsData::PageHi ? page : 0;
    r.AxisNumber = axis >= 0 && axis < AxisRec::ScaleCount ? axis : 0;
    before_ = StateOf(window);
}

DiagramPropertiesEdit::AttemptState DiagramPropertiesEdit::StateOf(
    const DiagDataBaseObj& window) const {
    // The window itself initialises the Einst member, which copies just its EinstData base part.
    return {window.AutoMode, window.Plot[selected_].NumDigits, window};
}

void DiagramPropertiesEdit::PutState(DiagDataBaseObj& window, const AttemptState& state) const {
    window.AutoMode = state.AutoMode;
    window.Plot[selected_].NumDigits = state.NumDigits;
    static_cast<EinstData&>(window) = state.Einst;
}

std::vector<DiagramPropertiesEdit::Failure> DiagramPropertiesEdit::CheckAttempt(
    DiagDataBaseObj& window) {
    PlotRec& plot = window.Plot[selected_];
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        OrderScaleLimits(plot, record_.XAxis[i]);
        // One changed scale is enough to end automatic fitting for the whole axis. The bit is
        // never set again here, so it stays cleared through repeated attempts until PutState
        // restores it.
        if (RangeChanged(record_.XAxis[i], xBefore_[i])) window.AutoMode &= ~AutoFitX;
    }
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        OrderScaleLimits(plot, record_.YAxis[i]);
        if (RangeChanged(record_.YAxis[i], yBefore_[i])) window.AutoMode &= ~AutoFitY;
    }
    std::vector<Failure> failures;
    CheckCalculation(failures);
    plot.NumDigits = record_.NumDigits;
    // This runs before the axis checks, so the calculation settings can already be in the window
    // when the attempt then fails on a scale.
    if (failures.empty()) static_cast<EinstData&>(window) = record_.Einst;
    CheckAxes(window, failures);
    return failures;
}

void DiagramPropertiesEdit::CheckCalculation(std::vector<Failure>& failures) {
    EinstData& e = record_.Einst;
    HiParamRec& hi = e.Hi;
    // Turns the range round to run in the direction of the step: 0 to 10 with step -1 becomes 10
    // to 0.
    if ((hi.Start < hi.End && hi.Step < 0) || (hi.Start > hi.End && hi.Step > 0))
        std::swap(hi.Start, hi.End);
    const double factor = StepsFactor(hi.Mode);
    if (factor > 0) {
        // Whole units of the span count; in doubles, so that no span can overflow an integer.
        const double n = std::trunc(std::fabs(hi.End - hi.Start));
        // In SumCounter mode a span of 5000 needs a step above 5, since 1000 * 5 is not greater
        // than 5000. The negated comparison also reports a NaN. Modes with factor 0 skip the test.
        if (!(factor * hi.Step > n)) failures.push_back({Check::HiSteps, NoScale});
    }
    // As unsigned, a negative count becomes huge (-1 turns into 4294967295) and fails the upper
    // limit.
    const uint32_t points = static_cast<uint32_t>(e.Points);
    if (points < 2 || points > static_cast<uint32_t>(MaxPoints))
        failures.push_back({Check::Points, NoScale});
    // Reversed limits are corrected silently in the record; only equal ones are reported.
    if (e.CXMin > e.CXMax) std::swap(e.CXMin, e.CXMax);
    if (e.CXMin == e.CXMax) failures.push_back({Check::XRange, NoScale});
}

void DiagramPropertiesEdit::CheckAxes(const DiagDataBaseObj& window,
                                      std::vector<Failure>& failures) {
    const PlotRec& plot = window.Plot[selected_];
    // Holds a meaningful value only after CheckScale has returned false.
    Check failed{};
    for (int n = 0; n < AxisRec::ScaleCount; ++n) {
        SkalRec& scale = record_.YAxis[n];
        // The flag has to be set before CheckScale, or a negative lower limit would miss the
        // logarithmic test.
        if (record_.Conversion == ConversionLogAbsolute) scale.Options |= SkalRec::Logarithmic;
        if (!CheckScale(plot, scale, (window.AutoMode & AutoFitY) != 0, failed))
            failures.push_back({failed, n});
    }
    if (!CheckScale(plot, record_.XAxis[0], (window.AutoMode & AutoFitX) != 0, failed))
        failures.push_back({failed, XScale});
}

// Tests nothing itself, so it belongs after a CheckAttempt that returned no failures. The
// EinstData part is not written here because that attempt has already stored it.
void DiagramPropertiesEdit::Apply(DiagDataBaseObj& window) const {
    const DarstellungsData& r = record_;
    window.FontAxis = r.FontAxis;
    window.FontTitle = r.FontTitle;
    window.FontAxisLabels = r.FontAxisLabels;
    window.Colour = r.Colour;
    PlotRec& plot = window.Plot[selected_];
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        plot.XAxis.Skal[i] = r.XAxis[i];
        plot.YAxis.Skal[i] = r.YAxis[i];
    }
    plot.XAxis.Current = plot.YAxis.Current = 0;
    SetPlotDisplay(plot, r.Conversion, plot.PlotNumber, r.Mode, r.Title, r.NumDigits);
    window.PostProc = r.PostProc ? 1 : 0;
    window.PostProcTerm = r.PostProcTerm;
}
