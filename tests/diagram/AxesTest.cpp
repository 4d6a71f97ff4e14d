#include "DiagramTestSupport.h"
#include "diagram/DiagObj.h"
#include "diagram/RecordingPainter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>

namespace {

const PenRec Heavy{0, 30, PenStyle::Solid};
const PenRec Thin{0, 0, PenStyle::Solid};
const PenRec Dotted{0x646464, 0, PenStyle::Dot};

// Texts drawn character by character, joined per anchor row (y axis) or column (x axis).
std::map<int, std::wstring> Labels(const RecordingPainter& p, bool byRow) {
    std::map<int, std::wstring> labels;
    std::map<int, std::wstring> result;
    int key = 0;
    for (const PaintCall& c : p.Calls()) {
        if (c.kind != PaintCall::Text && c.kind != PaintCall::RotatedText) continue;
        if (byRow) key = c.points[0].y;
        else if (labels.empty() || c.points[0].x != key) key = c.points[0].x;
        result[byRow ? key : c.points[0].x] += c.text;
        labels[key] = L"";
    }
    if (byRow) return result;
    // For the x axis merge the characters of one label: they follow each other.
    std::map<int, std::wstring> merged;
    int start = std::numeric_limits<int>::min();
    int next = start;
    for (const auto& [x, text] : result) {
        if (x != next) start = x;
        merged[start] += text;
        next = x + 8 * static_cast<int>(text.size());
    }
    return merged;
}

std::wstring Trim(const std::wstring& s) {
    const auto a = s.find_first_not_of(L' ');
    if (a == std::wstring::npos) return L"";
    return s.substr(a, s.find_last_not_of(L' ') - a + 1);
}

// Horizontal lines by row with their pen.
std::map<int, PenRec> RowLines(const RecordingPainter& p) {
    std::map<int, PenRec> rows;
    for (const PaintCall& c : p.CallsOf(PaintCall::Line))
        if (c.points[0].y == c.points[1].y) rows[c.points[0].y] = c.pen;
    return rows;
}

struct AxisFixture : ::testing::Test {
    TestPlot t{0, 10, false, 0, 10, false};
    DiagObj d;
    RecordingPainter p{8, 16};
    // Rows 0..200: 20 rows per unit.
    void SetUp() override { t.Attach(d, 100, 600, 0, 200); }
    SkalRec& Y() { return t.plot.YAxis.Skal[0]; }
};

}  // namespace

TEST(LinearTickStep, StepsFollowTheSpanAndTheDigits) {
    struct Case { double min, max; int digits; double step; int subdivisions; } cases[] = {
        {0, 10, 3, 2, 2},  {0, 1, 3, 0.2, 2},  {0, 3, 3, 0.5, 2},  {0, 7, 3, 1, 2},
        {0, 9, 3, 2, 4},   {0, 100, 3, 20, 2}, {-1e6, 1e6, 3, 2e5, 2},
        {1000, 1001, 3, 2, 4},   // far from zero: m 10 becomes 100
        {1000, 1001, 5, 0.2, 2}, // enough digits: no coarsening
        {1e-9, 3e-9, 3, 2e-10, 2}, {-1e307, 1e307, 3, 2e306, 2},
    };
    for (const Case& c : cases) {
        double step = 0;
        int sub = 0;
        ASSERT_TRUE(LinearTickStep(c.min, c.max, c.digits, step, sub)) << c.min << ".." << c.max;
        EXPECT_NEAR(c.step, step, c.step * 1e-9) << c.min << ".." << c.max;
        EXPECT_EQ(c.subdivisions, sub) << c.min << ".." << c.max;
    }
    double step = 0;
    int sub = 0;
    EXPECT_FALSE(LinearTickStep(5, 5, 3, step, sub));
    EXPECT_FALSE(LinearTickStep(5, 1, 3, step, sub));
    EXPECT_FALSE(LinearTickStep(0, std::numeric_limits<double>::infinity(), 3, step, sub));
    EXPECT_FALSE(LinearTickStep(-1e308, 1e308, 3, step, sub));  // the span overflows
}

TEST_F(AxisFixture, LinearLabelsFallOnMultiplesOfTheIntervalCountedFromZero) {
    Y().LabelHeight = 40;  // 44 rows of room over 40 rows per step: every second tick
    ASSERT_TRUE(d.DrawLinearAxis(Y(), true, p, true, 0));
    const auto labels = Labels(p, true);
    ASSERT_EQ(3u, labels.size());
    // Label rows are the tick row + LabelHeight / 2, bottom-aligned: the text starts 16 above.
    EXPECT_EQ(L"0.00", Trim(labels.at(200 + 20 - 16)));
    EXPECT_EQ(L"4.00", Trim(labels.at(120 + 20 - 16)));
    EXPECT_EQ(L"8.00", Trim(labels.at(40 + 20 - 16)));
    const auto rows = RowLines(p);
    EXPECT_EQ(Heavy, rows.at(200));   // labelled 0
    EXPECT_EQ(Thin, rows.at(120));
    EXPECT_EQ(Dotted, rows.at(160));  // the unlabelled major tick 2
    EXPECT_EQ(Dotted, rows.at(180));  // minor tick 1
    EXPECT_EQ(Dotted, rows.at(0));    // 10
    EXPECT_EQ(11u, rows.size());
    // Labelled lines carry a tick out of the area; grid lines run across it.
    for (const PaintCall& c : p.CallsOf(PaintCall::Line)) {
        EXPECT_EQ(c.pen == Dotted ? 100 : 0, c.points[0].x);
        EXPECT_EQ(600, c.points[1].x);
    }
    EXPECT_EQ(PenStyle::None, p.GetPen().Style);
}

TEST_F(AxisFixture, AnUnlabelledZeroGetsTheDottedPenAndNegativeRangesCountFromZero) {
    SetRange(Y(), -5, 5);
    t.Attach(d, 100, 600, 0, 200);
    t.plot.YAxis.Current = 0;
    Y().LabelHeight = 40;
    // step 2: ticks -4 .. 4; labels on multiples of 4 from zero: -4, 0, 4
    ASSERT_TRUE(d.DrawLinearAxis(Y(), true, p, true, 0));
    std::vector<std::wstring> texts;
    for (const auto& [row, text] : Labels(p, true)) texts.push_back(Trim(text));
    EXPECT_EQ((std::vector<std::wstring>{L"4.00", L"0.00", L"-4.00"}), texts);

    RecordingPainter q;
    Y().LabelHeight = 100;  // every third tick, counted from zero: -6 is out, so 0 and 6
    SetRange(Y(), -2, 10);
    t.Attach(d, 100, 600, 0, 240);
    t.plot.YAxis.Current = 0;
    Y().LabelHeight = 100;
    ASSERT_TRUE(d.DrawLinearAxis(Y(), true, q, true, 0));
    texts.clear();
    for (const auto& [row, text] : Labels(q, true)) texts.push_back(Trim(text));
    EXPECT_EQ((std::vector<std::wstring>{L"6.00", L"0.00"}), texts);
}

TEST_F(AxisFixture, EndValuesLabelTheEndsAndSuppressLabelsNearThem) {
    d.Mode = DiagObj::PlotEndValues;
    Y().LabelHeight = 16;  // every tick has room
    ASSERT_TRUE(d.DrawLinearAxis(Y(), true, p, true, 0));
    std::map<int, std::wstring> labels;
    for (const auto& [row, text] : Labels(p, true)) labels[row] = Trim(text);
    // The ends carry Min and Max in mode 4 instead of the ticks 0 and 10, which lie within
    // 1.1 label heights of them; 2 .. 8 keep their labels.
    EXPECT_EQ(6u, labels.size());
    EXPECT_EQ(labels.at(200 + 8 - 16), L"0.00");
    EXPECT_EQ(labels.at(160 + 8 - 16), L"2.00");
    EXPECT_EQ(labels.at(40 + 8 - 16), L"8.00");
    EXPECT_EQ(labels.at(0 + 8 - 16), L"10.0");
}

TEST_F(AxisFixture, LogarithmicAxesThinTheirLinesAndLabelsByRange) {
    struct Case {
        double max;
        std::vector<int> lines;  // mantissas with lines in the first decade
        std::vector<std::wstring> labels;
    } cases[] = {
        {1e6, {1, 3, 5, 7, 9}, {L"1.00", L"10.0", L"100", L"1.00K", L"10.0K", L"100K", L"1.00M"}},
        {200, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {L"1.00", L"3.00", L"10.0", L"30.0", L"100"}},
        {5, {1, 2, 3, 4, 5}, {L"1.00", L"2.00", L"3.00", L"4.00", L"5.00"}},
    };
    for (const Case& c : cases) {
        TestPlot t(1, 10, false, 1, c.max, true);
        DiagObj d;
        t.Attach(d, 100, 600, 0, 4000);  // tall enough for every label
        t.plot.YAxis.Skal[0].LabelHeight = 16;
        RecordingPainter p;
        ASSERT_TRUE(d.DrawLogAxis(t.plot.YAxis.Skal[0], true, p, true, 0));
        std::vector<int> lines;
        for (int m = 1; m <= 9 && m <= c.max; ++m)
            if (RowLines(p).count(d.YToPixel(m))) lines.push_back(m);
        EXPECT_EQ(c.lines, lines) << c.max;
        std::vector<std::wstring> labels;
        const auto byRow = Labels(p, true);
        for (auto it = byRow.rbegin(); it != byRow.rend(); ++it) labels.push_back(Trim(it->second));
        EXPECT_EQ(c.labels, labels) << c.max;
    }
}

TEST(Axes, BadRangesEndTheAxisAtOnceWithAnError) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case { double min, max; bool log; } cases[] = {
        {10, 0, false}, {5, 5, false}, {0, inf, false}, {-inf, 0, false}, {nan, 1, false},
        {1, nan, false}, {-1, 10, true}, {0, 10, true}, {1, inf, true}, {10, 1, true},
        {nan, nan, true}, {1e-320, 1e-319, false},
    };
    for (const Case& c : cases) {
        for (bool yAxis : {true, false}) {
            TestPlot t(1, 10, false, 1, 10, false);
            SetRange(yAxis ? t.plot.YAxis.Skal[0] : t.plot.XAxis.Skal[0], c.min, c.max, c.log);
            DiagObj d;
            RecordingPainter p;
            OuterRectRec rect{0, 1000, 0, 800};
            const auto start = std::chrono::steady_clock::now();
            const bool ok = d.Setup(rect, t.plot.XAxis, t.plot.YAxis, FontRec(L"Arial", 12),
                                    FontRec(L"Arial", 12), FontRec(L"Arial", 12), 0xFFFFFF,
                                    DefaultNumListFormat, 0, 3, p);
            const bool drawn = d.DrawFrame(p, true);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
            const bool expectOk = c.min == 1e-320;  // tiny but drawable
            EXPECT_EQ(expectOk, ok) << c.min << ".." << c.max << " log " << c.log << " y " << yAxis;
            EXPECT_EQ(expectOk, drawn) << c.min << ".." << c.max << " log " << c.log;
            EXPECT_LT(p.Calls().size(), 5000u);
        }
    }
}

TEST(Axes, AllLinesKeepsTheEvenMantissasOfAWideLogarithmicAxis) {
    TestPlot t(1, 10, false, 1, 1e6, true);
    DiagObj d;
    d.Mode = DiagObj::PlotAllLinesY;
    t.Attach(d, 100, 600, 0, 4000);
    RecordingPainter p;
    ASSERT_TRUE(d.DrawLogAxis(t.plot.YAxis.Skal[0], true, p, true, 0));
    for (int m = 1; m <= 9; ++m) EXPECT_EQ(1u, RowLines(p).count(d.YToPixel(m))) << m;
}

TEST(Axes, RightAxisLabelsBeginWithABlankOnLogarithmicScalesToo) {
    TestPlot t(1, 10, false, 1, 100, true);
    t.plot.YAxis.Skal[0].Options |= SkalRec::RightSide;
    DiagObj d;
    t.Attach(d, 100, 600, 0, 400);
    t.plot.YAxis.Skal[0].LabelHeight = 16;
    RecordingPainter p;
    ASSERT_TRUE(d.DrawLogAxis(t.plot.YAxis.Skal[0], true, p, true, 25));
    const auto texts = p.CallsOf(PaintCall::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(L" ", texts[0].text);
    EXPECT_EQ(600 + 100 + 25, texts[0].points[0].x);
    // The axis line of a right axis stands at Right + offset.
    bool axisLine = false;
    for (const PaintCall& c : p.CallsOf(PaintCall::Line))
        axisLine = axisLine || (c.points[0] == PaintPoint{625, 0} && c.points[1] == PaintPoint{625, 400});
    EXPECT_TRUE(axisLine);
}

TEST(Axes, VerticalXValuesAreDrawnRotatedBelowTheAxis) {
    TestPlot t(0, 10, false, 0, 10, false);
    DiagObj d;
    d.Mode = DiagObj::PlotXValuesVert;
    t.Attach(d, 100, 600, 0, 400);
    t.plot.XAxis.Skal[0].LabelWidth = 16;
    t.plot.XAxis.Skal[0].LabelHeight = 160;
    RecordingPainter p;
    ASSERT_TRUE(d.DrawLinearAxis(t.plot.XAxis.Skal[0], false, p, true, 0));
    const auto rotated = p.CallsOf(PaintCall::RotatedText);
    ASSERT_FALSE(rotated.empty());
    EXPECT_TRUE(p.CallsOf(PaintCall::Text).empty());
    // Tick 0 at column 100, centred: the box is 16 wide; the text reads upwards from its
    // lower end, a quarter label width below Bottom + TextGap plus the text's length.
    EXPECT_EQ(100 - 8, rotated[0].points[0].x);
    EXPECT_GT(rotated[0].points[0].y, 400 + 100 + 4);
    // Labelled x lines carry the tick below the area.
    bool tick = false;
    for (const PaintCall& c : p.CallsOf(PaintCall::Line))
        tick = tick || (c.points[0] == PaintPoint{100, 500} && c.points[1] == PaintPoint{100, 0});
    EXPECT_TRUE(tick);
}

// An end label that would reach past the diagram's outer rectangle (the window's edge) moves
// inward just enough to be whole; the others stay where they are.
TEST_F(AxisFixture, EndLabelsMoveInwardInsteadOfBeingCut) {
    d.Mode = DiagObj::PlotEndValues;
    d.OuterRect = {0, 610, 0, 400};
    Y().LabelHeight = 16;
    ASSERT_TRUE(d.DrawLinearAxis(Y(), true, p, true, 0));
    std::map<int, std::wstring> rows;
    for (const auto& [row, text] : Labels(p, true)) rows[row] = Trim(text);
    EXPECT_EQ(L"10.0", rows[0]);                 // its box began 8 rows above the window
    EXPECT_EQ(L"0.00", rows[200 + 8 - 16]);      // room enough: unmoved
    EXPECT_EQ(L"8.00", rows[40 + 8 - 16]);

    p.Clear();
    ASSERT_TRUE(d.DrawLinearAxis(t.plot.XAxis.Skal[0], false, p, true, 0));
    std::map<int, wchar_t> columns;  // the labels' characters by column
    for (const PaintCall& c : p.CallsOf(PaintCall::Text)) columns[c.points[0].x] = c.text[0];
    const auto at = [&](int x) {
        std::wstring text;
        for (int i = 0; i < 4; ++i) text += columns.count(x + 8 * i) ? columns[x + 8 * i] : L'?';
        return text;
    };
    EXPECT_EQ(L"10.0", at(610 - 32));  // centred on 600 it would end at 616
    EXPECT_EQ(L"0.00", at(100 - 16));
    EXPECT_LE(columns.rbegin()->first + 8, 610);
}

// A range zoomed out and in again ends a rounding error away from 0: its end is labelled 0, as
// the tick there would be. Values that are really there keep their labels.
TEST_F(AxisFixture, EndValuesWithinRoundingOfZeroAreLabelledZero) {
    d.Mode = DiagObj::PlotEndValues;
    const struct {
        double min, max;
        const wchar_t* bottom;
        const wchar_t* top;
    } cases[] = {
        {-2.220446049250313e-16, 3, L"0.00", L"3.00"},  // 0..3 decreased, then increased
        {-3, 4.440892098500626e-16, L"-3.00", L"0.00"},
        {-0.01, 3, L"-10.0m", L"3.00"},
        {1e-12, 3e-12, L"1.00p", L"3.00p"},  // small, but at a step as small
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.min);
        SetRange(Y(), c.min, c.max);
        t.Attach(d, 100, 600, 0, 200);
        t.plot.YAxis.Current = 0;
        Y().LabelHeight = 16;
        RecordingPainter q{8, 16};
        ASSERT_TRUE(d.DrawLinearAxis(Y(), true, q, true, 0));
        const auto labels = Labels(q, true);
        ASSERT_TRUE(labels.count(200 + 8 - 16) && labels.count(0 + 8 - 16));
        EXPECT_EQ(c.bottom, Trim(labels.at(200 + 8 - 16)));
        EXPECT_EQ(c.top, Trim(labels.at(0 + 8 - 16)));
    }
}
