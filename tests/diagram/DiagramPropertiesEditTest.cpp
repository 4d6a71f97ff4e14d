/*
 * Checks the data side of a properties dialog: copying a diagram window's settings into an
 * editable record, validating what was typed, and writing it back. The constructor fills the
 * record for one plot, the test changes it as a user would, CheckAttempt lists the failures, and
 * Apply stores the rest. CheckAttempt already changes the window and the record, for instance by
 * swapping reversed ranges, so it is more than a query. The last tests cover conversion between
 * field text and values.
 */
#include "diagram/DarstellungsFields.h"
#include "diagram/DiagramPropertiesEdit.h"
#include "document/DiagDataObj.h"
#include "document/PlotScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Check = DiagramPropertiesEdit::Check;
using Failure = DiagramPropertiesEdit::Failure;
// Failures carry a y scale's index 0 to 4, or one of these two values when the fault is in the
// calculation settings or on the x axis.
constexpr int NoScale = DiagramPropertiesEdit::NoScale;
constexpr int XScale = DiagramPropertiesEdit::XScale;

// Joins the failures in their order, for example "LogPositive@3 ", so one string comparison covers
// kind, scale and sequence. The names must stay in the order of the Check values that index them.
std::string Describe(const std::vector<Failure>& failures) {
    static const char* const names[] = {"HiSteps", "Points", "XRange", "LogPositive", "InvalidRange"};
    std::string s;
    for (const Failure& f : failures)
        s += std::string(names[static_cast<int>(f.check)]) + "@" + std::to_string(f.scale) + " ";
    return s;
}

// A new diagram's settings: every scale 1 to 10, 3 digits, automatic y range, 200 points,
// calculation range 1 to 10, Hi disabled.
DiagDataObj NewWindow() { return DiagDataObj(); }

}  // namespace

TEST(DiagramPropertiesEdit, FillsTheRecordFromTheSelectedPlotAndTheSharedSettings) {
    DiagDataObj w = NewWindow();
    w.Plot[1].Mode = 0x22;
    w.Plot[1].Title = L"second";
    w.Plot[1].NumDigits = 6;
    w.Plot[1].YAxis.Skal[2].Max = 77;
    w.Plot[1].YAxis.Current = 3;
    w.PostProc = 5;
    w.PostProcTerm = L"y*2";
    w.Hi.Mode = HiParamRec::ParameterList;
    w.Hi.ParList = L"1.5,2";
    w.Points = 321;
    // Conversion 8 is the switched-off state, which a new window has for its second plot.
    EXPECT_EQ(8, w.Plot[1].Conversion);

    DiagramPropertiesEdit edit(w, 1, 3, 2);
    const DarstellungsData& r = edit.Record();
    EXPECT_EQ(0x22, r.Mode);
    EXPECT_EQ(std::wstring(L"second"), r.Title.c_str());
    EXPECT_EQ(6, r.NumDigits);
    EXPECT_EQ(77, r.YAxis[2].Max);
    // The record starts at y scale 0 although the plot's Current was set to 3.
    EXPECT_EQ(0u, r.YIndex);
    EXPECT_EQ(0, r.Conversion) << "a switched-off diagram is offered as real part";
    EXPECT_TRUE(r.PostProc);
    EXPECT_EQ(std::wstring(L"y*2"), r.PostProcTerm.c_str());
    EXPECT_EQ(std::wstring(L"1.5,2"), r.Einst.Hi.ParList.c_str());
    EXPECT_EQ(321, r.Einst.Points);
    EXPECT_EQ(w.FontTitle.Size, r.FontTitle.Size);
    EXPECT_EQ(3, r.Page);
    EXPECT_EQ(2, r.AxisNumber);
    // Out-of-range page and axis choices fall back to the first.
    DiagramPropertiesEdit odd(w, 0, 9, -1);
    EXPECT_EQ(0, odd.Record().Page);
    EXPECT_EQ(0, odd.Record().AxisNumber);
}

TEST(DiagramPropertiesEdit, ChecksReportInTheirOrderAndSwapWhatIsReversed) {
    using Record = std::function<void(DarstellungsData&)>;
    using Window = std::function<void(DiagDataObj&)>;
    using After = std::function<void(const DarstellungsData&, const DiagDataObj&)>;
    // Each case runs in the order of these members. `before` shapes the window and `typed` the
    // record, so a difference between the two is what counts as a change by the user.
    struct Case {
        const char* name;
        Window before;  // the window's settings before the record is filled
        Record typed;   // what the dialog returned
        std::vector<Failure> expected;
        After after;
    };
    // The step count depends on the mode. From 0 to 10 by 0.05 is 200 steps, too many for
    // Parameter but accepted for SumCounter and FourierCounter. A step of 0 is rejected for the
    // counters, yet passes for Variable, which needs no steps.
    auto hi = [](int mode, double start, double end, double step) -> Record {
        return [=](DarstellungsData& r) {
            r.Einst.Hi.Mode = mode;
            r.Einst.Hi.Start = start;
            r.Einst.Hi.End = end;
            r.Einst.Hi.Step = step;
        };
    };
    // Adds the logarithmic bit and leaves the scale's other options as they are.
    auto logY = [](int n, double min, double max) -> Record {
        return [=](DarstellungsData& r) {
            r.YAxis[n].Min = min;
            r.YAxis[n].Max = max;
            r.YAxis[n].Options |= SkalRec::Logarithmic;
        };
    };
    const Case cases[] = {
        {"unchanged", {}, {}, {}, {}},
        {"hi reversed range is put in order", {}, hi(HiParamRec::Parameter, 5, 1, 1), {},
         [](const DarstellungsData& r, const DiagDataObj& w) {
             // The swapped range shows up in the record and in the window before any Apply,
             // because accepted calculation settings are stored during the check.
             EXPECT_EQ(1, r.Einst.Hi.Start);
             EXPECT_EQ(5, w.Hi.End);
         }},
        {"hi negative step counting down", {}, hi(HiParamRec::SumCounter, 10, 0, -1),
         {{Check::HiSteps, NoScale}}, {}},
        {"hi span below one counts as 0", {}, hi(HiParamRec::Parameter, 0, 0.5, 0.001), {}, {}},
        {"hi parameter 0.05 over 10", {}, hi(HiParamRec::Parameter, 0, 10, 0.05),
         {{Check::HiSteps, NoScale}}, {}},
        {"hi sum counter 0.05 over 10", {}, hi(HiParamRec::SumCounter, 0, 10, 0.05), {}, {}},
        {"hi fourier 0.05 over 10", {}, hi(HiParamRec::FourierCounter, 0, 10, 0.05), {}, {}},
        {"hi step 0 in fourier mode", {}, hi(HiParamRec::FourierCounter, 0, 10, 0),
         {{Check::HiSteps, NoScale}}, {}},
        {"hi step 0 as variable", {}, hi(HiParamRec::Variable, 0, 10, 0), {}, {}},
        {"hi huge span", {}, hi(HiParamRec::SumCounter, -1e300, 1e300, 1), {{Check::HiSteps, NoScale}}, {}},
        {"one point", {}, [](DarstellungsData& r) { r.Einst.Points = 1; }, {{Check::Points, NoScale}}, {}},
        {"2000000 points", {}, [](DarstellungsData& r) { r.Einst.Points = 2000000; }, {}, {}},
        {"2000001 points", {}, [](DarstellungsData& r) { r.Einst.Points = 2000001; },
         {{Check::Points, NoScale}}, {}},
        {"negative points count as huge", {}, [](DarstellungsData& r) { r.Einst.Points = -5; },
         {{Check::Points, NoScale}}, {}},
        {"calculation range reversed", {},
         [](DarstellungsData& r) {
             r.Einst.CXMin = 3;
             r.Einst.CXMax = 1;
         },
         {},
         [](const DarstellungsData&, const DiagDataObj& w) {
             EXPECT_EQ(1, w.CXMin);
             EXPECT_EQ(3, w.CXMax);
         }},
        {"empty calculation range, even with the diagram's range", {},
         [](DarstellungsData& r) {
             // XMode 0 doesn't excuse the empty range. The 50 points would be valid alone, but
             // calculation settings are stored together or not at all.
             r.Einst.CXMin = r.Einst.CXMax = 2;
             r.Einst.XMode = 0;
             r.Einst.Points = 50;
         },
         {{Check::XRange, NoScale}},
         [](const DarstellungsData&, const DiagDataObj& w) {
             EXPECT_EQ(200, w.Points) << "rejected calculation settings stay out of the window";
         }},
        {"two calculation faults in order", {},
         [&](DarstellungsData& r) {
             // The first fault doesn't stop the check, so the user sees both at once.
             hi(HiParamRec::SumCounter, 0, 10, 0)(r);
             r.Einst.Points = 1;
         },
         {{Check::HiSteps, NoScale}, {Check::Points, NoScale}}, {}},
        {"log y axis below 0 fitted automatically becomes 1 to 10",
         [](DiagDataObj& w) { w.Plot[0].YAxis.Skal[3].Min = -1; }, logY(3, -1, 10), {},
         [](const DarstellungsData& r, const DiagDataObj&) {
             // Here the window already held -1, so the typed range is no change, automatic fitting
             // stays on and the range is replaced. In the next case the same numbers differ from
             // the window's, which turns fitting off and reports them.
             EXPECT_EQ(1, r.YAxis[3].Min);
             EXPECT_EQ(10, r.YAxis[3].Max);
         }},
        {"log y axis typed below 0 clears the automatic bit and is reported", {},
         logY(3, -1, 10), {{Check::LogPositive, 3}},
         [](const DarstellungsData&, const DiagDataObj& w) { EXPECT_EQ(0, w.AutoMode & AutoFitY); }},
        {"3 digits reject 1000 to 1001", {},
         [](DarstellungsData& r) {
             // At three significant digits 1000 and 1001 are the same number, so the range would
             // be empty.
             r.YAxis[0].Min = 1000;
             r.YAxis[0].Max = 1001;
         },
         {{Check::InvalidRange, 0}},
         [](const DarstellungsData&, const DiagDataObj& w) { EXPECT_EQ(3, w.Plot[0].NumDigits); }},
        {"5 digits typed in the same attempt accept it", {},
         [](DarstellungsData& r) {
             // The typed digit count must take effect before the ranges are judged, or this range
             // would be measured with the old 3 digits.
             r.YAxis[0].Min = 1000;
             r.YAxis[0].Max = 1001;
             r.NumDigits = 5;
         },
         {},
         [](const DarstellungsData&, const DiagDataObj& w) { EXPECT_EQ(5, w.Plot[0].NumDigits); }},
        {"log axis from 0 and from 1 to 1.5", {},
         [&](DarstellungsData& r) {
             // A lower end of exactly 0 is reported as an invalid range, whereas a negative one
             // gives LogPositive. From 1 to 1.5 is positive but too narrow for a logarithmic
             // scale.
             logY(1, 0, 10)(r);
             logY(4, 1, 1.5)(r);
         },
         {{Check::InvalidRange, 1}, {Check::InvalidRange, 4}}, {}},
        {"hidden axes are checked as well, reversed ones put in order", {},
         [](DarstellungsData& r) {
             r.YAxis[2].Min = r.YAxis[2].Max = 5;
             r.YAxis[1].Min = 8;
             r.YAxis[1].Max = 2;
         },
         {{Check::InvalidRange, 2}},
         [](const DarstellungsData& r, const DiagDataObj&) { EXPECT_EQ(2, r.YAxis[1].Min); }},
        {"x axis typed below 0 while logarithmic", {},
         [](DarstellungsData& r) {
             r.XAxis[0].Min = -3;
             r.XAxis[0].Options |= SkalRec::Logarithmic;
         },
         {{Check::LogPositive, XScale}},
         [](const DarstellungsData&, const DiagDataObj& w) { EXPECT_EQ(0, w.AutoMode & AutoFitX); }},
        {"x axis log below 0 but fitted automatically",
         [](DiagDataObj& w) {
             // The y range is fitted automatically by default, the x range is not, so the bit is
             // set here. With the range untouched, -3 is then not reported.
             w.AutoMode |= AutoFitX;
             w.Plot[0].XAxis.Skal[0].Min = -3;
         },
         [](DarstellungsData& r) { r.XAxis[0].Options |= SkalRec::Logarithmic; }, {}, {}},
        {"x axis beyond 1e50 after a y fault", {},
         [](DarstellungsData& r) {
             // Faults on y scales come before the x axis, although the x values were typed first
             // here.
             r.XAxis[0].Max = 1e60;
             r.YAxis[0].Max = 1;
         },
         {{Check::InvalidRange, 0}, {Check::InvalidRange, XScale}}, {}},
        {"conversion 3 makes every y axis logarithmic", {},
         [](DarstellungsData& r) {
             // The range 0.5 to 0.9 is positive and would do on a linear scale; it fails because
             // the conversion turns scale 2 logarithmic before the check.
             r.Conversion = 3;
             r.YAxis[2].Min = 0.5;
             r.YAxis[2].Max = 0.9;
         },
         {{Check::InvalidRange, 2}},
         [](const DarstellungsData& r, const DiagDataObj&) {
             for (const SkalRec& s : r.YAxis) EXPECT_TRUE(s.IsLogarithmic());
         }},
        {"unchanged ranges keep the automatic bits", [](DiagDataObj& w) { w.AutoMode |= AutoFitX; },
         [](DarstellungsData& r) { r.Title = L"t"; }, {},
         [](const DarstellungsData&, const DiagDataObj& w) {
             EXPECT_EQ(AutoFitX | AutoFitY, w.AutoMode & (AutoFitX | AutoFitY));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, since CheckAttempt writes into it.
        DiagDataObj w = NewWindow();
        if (c.before) c.before(w);
        DiagramPropertiesEdit edit(w, 0, 0, 0);
        if (c.typed) c.typed(edit.Record());
        const std::vector<Failure> failures = edit.CheckAttempt(w);
        EXPECT_EQ(Describe(c.expected), Describe(failures));
        if (c.after) c.after(edit.Record(), w);
    }
}

TEST(DiagramPropertiesEdit, ApplyWritesTheSelectedPlotAndTheSharedSettings) {
    DiagDataObj w = NewWindow();
    // A copy made before the edit, to show at the end that the other plot's conversion and mode
    // stay untouched.
    const PlotRec first = w.Plot[0];
    DiagramPropertiesEdit edit(w, 1, 0, 0);
    DarstellungsData& r = edit.Record();
    r.Conversion = 4;
    r.Mode = 0x3;
    r.Title = L"Bode";
    r.NumDigits = 4;
    r.YAxis[2].Options |= SkalRec::Shown | SkalRec::RightSide;
    r.YIndex = 2;
    r.FontAxis = FontRec(L"Serif", 9, 1, 0x123456);
    r.Colour = 0x00ABCDEF;
    r.PostProc = true;
    r.PostProcTerm = L"y+1";
    // Apply follows a check without failures, on the same window and the same record.
    ASSERT_TRUE(edit.CheckAttempt(w).empty());
    edit.Apply(w);
    const PlotRec& p = w.Plot[1];
    EXPECT_EQ(4, p.Conversion) << "the second diagram is switched on";
    EXPECT_EQ(1, p.PlotNumber);
    EXPECT_EQ(0x3, p.Mode);
    EXPECT_EQ(std::wstring(L"Bode"), p.Title.c_str());
    EXPECT_EQ(4, p.NumDigits);
    EXPECT_EQ(SkalRec::Shown | SkalRec::RightSide, p.YAxis.Skal[2].Options & (SkalRec::Shown | SkalRec::RightSide));
    // YIndex 2 was the choice inside the dialog and is not carried over as the plot's current
    // scale.
    EXPECT_EQ(0, p.YAxis.Current);
    EXPECT_EQ(std::wstring(L"Serif"), w.FontAxis.FaceName.c_str());
    EXPECT_EQ(0x00ABCDEFu, w.Colour);
    EXPECT_EQ(1, w.PostProc);
    EXPECT_EQ(std::wstring(L"y+1"), w.PostProcTerm.c_str());
    EXPECT_EQ(first.Conversion, w.Plot[0].Conversion);
    EXPECT_EQ(first.Mode, w.Plot[0].Mode);
}

TEST(DarstellungsFields, NumberFieldsEvaluateFormulasAndGiveZeroOnFaults) {
    // Syntax errors, division by zero and overflow all give 0, so a field never yields infinity or
    // NaN here. The names x and hi count as 0 in a formula, and a unit letter scales: "2k" is
    // 2000.
    DarstellungsFields fields(DefaultNumListFormat);
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {
        {L"2.5", 2.5}, {L"1/4+sqrt(16)", 4.25}, {L"abc", 0}, {L"", 0}, {L"1/0", 0}, {L"0/0", 0},
        {L"10^400", 0}, {L"x+3", 3}, {L"hi+1", 1}, {L"-1e-3", -0.001}, {L"2k", 2000}, {L"(1", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.value, fields.EvaluateNumber(c.text)) << c.text;
    // What the fields show reads back as the value to the precision of the display mode
    // (unit letters and exponents included).
    const struct {
        int mode;
        double precision;
    } modes[] = {{0, 1e-5}, {1, 1e-3}, {5, 1e-12}, {6, 1e-12}};
    for (double v : {0.0, 1.0, -2.5, 0.001, 1234567.0, 1e-9, 3.3e12, 0.1}) {
        for (const auto& m : modes) {
            const std::wstring shown = fields.FormatNumber(v, m.mode);
            // The tolerance is relative to the value, so 0 has to come back exactly.
            EXPECT_NEAR(v, fields.EvaluateNumber(shown.c_str()), std::fabs(v) * m.precision)
                << "mode " << m.mode;
        }
    }
}

TEST(DarstellungsFields, PointsAreClampedSoThatTheCheckRejectsOutsideValues) {
    // Values outside the limits become 1 or 2000001, both of which CheckAttempt rejects. "1.9" is
    // cut to 1 rather than rounded up to a valid 2, and "2000000.5" goes to 2000001 so that
    // cutting can't make it valid. Text after a number is ignored.
    DarstellungsFields dot(DefaultNumListFormat);
    const struct {
        const wchar_t* text;
        int32_t points;
    } cases[] = {
        {L"1e7", 2000001}, {L"1.9", 1}, {L"2.9", 2}, {L"abc", 1}, {L"", 1}, {L"2000000", 2000000},
        {L"2000000.5", 2000001}, {L"-4", 1}, {L"1e400", 1}, {L"500 points", 500},
    };
    for (const auto& c : cases) EXPECT_EQ(c.points, dot.PointsFromText(c.text)) << c.text;
    DarstellungsFields comma(ZahlFormatObj::NumListFormat(L";", L",", 0));
    EXPECT_EQ(1, comma.PointsFromText(L"1,9"));
    EXPECT_EQ(2, comma.PointsFromText(L"2,9"));
}

TEST(DarstellungsFields, HiListAndConversionMapBothWays) {
    DarstellungsFields comma(ZahlFormatObj::NumListFormat(L";", L",", 0));
    // This notation drops the 0 before the decimal separator; the file notation writes it.
    EXPECT_EQ(L"1,5;2;,25", comma.HiListForScreen(L"1.5,2,0.25"));
    // The separators must be exchanged together: the comma is the decimal mark on screen but
    // separates values in the file.
    EXPECT_EQ(L"1.5,2,0.25", comma.HiListForFile(L"1,5;2;0,25"));
    // Typed without the 0, the stored list still reads as the same values.
    HiParamRec hi;
    hi.Mode = HiParamRec::ParameterList;
    hi.ParList = comma.HiListForFile(L"1,5;2;,25").c_str();
    std::vector<double> values{hi.FirstValue()};
    // NextValue advances `v` to the entry after it and returns false at the end of the list.
    for (double v = values[0]; hi.NextValue(v);) values.push_back(v);
    EXPECT_EQ((std::vector<double>{1.5, 2, 0.25}), values);
    EXPECT_EQ(L"1.5,2", comma.HiListForFile(comma.HiListForScreen(L"1.5,2").c_str()));

    const struct {
        // Conversions 2 and 3 share entry 2, so 3 comes back as 2 and the later ones sit one entry
        // lower, such as 4 at entry 3. Values beyond 7 are shown as entry 0.
        int conversion;
        int entry;
        int stored;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 2, 2}, {4, 3, 4},
                 {5, 4, 5}, {6, 5, 6}, {7, 6, 7}, {8, 0, 0}, {200, 0, 0}};
    for (const auto& c : cases) {
        const int entry = DarstellungsFields::ConversionEntry(c.conversion);
        EXPECT_EQ(c.entry, entry) << c.conversion;
        EXPECT_EQ(c.stored, DarstellungsFields::ConversionFromEntry(entry, 9)) << c.conversion;
    }
    // Entries outside 0 to 6, such as -1 for no selection, return the second argument unchanged.
    EXPECT_EQ(9, DarstellungsFields::ConversionFromEntry(-1, 9));
    EXPECT_EQ(9, DarstellungsFields::ConversionFromEntry(7, 9));
}
