/*
 * Drives a diagram's trace cursor, reference mark and readout texts without a window, with a
 * recording painter as the drawing surface. A test first appends graphs to the shared manager and
 * then calls Attach, which selects the first graph and sets the diagram up on the fixture's plot,
 * menu and parser. From there it sends step codes or graph numbers and checks the cursor's index,
 * the marker's pixel and the texts. Expected numbers go through the same parser that the diagram
 * is given.
 */
#include "diagram/FunkMenueObj.h"
#include "diagram/QMDiagObj.h"
#include "diagram/RecordingPainter.h"
#include "expr/GraphManagerObj.h"
#include "expr/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

namespace {

// Needs at least as many ys as xs, because the loop reads ys at each index of xs. Two empty lists
// give a graph with a name and no points.
GraphDataObj Graph(const wchar_t* name, const std::vector<double>& xs,
                   const std::vector<std::complex<double>>& ys) {
    GraphDataObj g;
    g.SetName(name);
    // The loop below writes by index and appends nothing, so the count has to be set first.
    g.SetPointCount(static_cast<unsigned>(xs.size()));
    for (size_t i = 0; i < xs.size(); ++i) {
        g.X[i] = xs[i];
        g.Y[i] = ys[i];
    }
    g.Color = 0x123456;
    return g;
}

std::vector<std::complex<double>> Reals(const std::vector<double>& v) {
    // An iterator does not convert to a complex number, so the braces pick the range constructor
    // and each value gets an imaginary part of 0.
    return {v.begin(), v.end()};
}

// Count(3, 5) gives 5, 6, 7; an n of 0 or less gives an empty list.
std::vector<double> Count(int n, double from = 0) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(from + i);
    return v;
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (SkalRec& s : plot.XAxis.Skal) { s.Min = 0; s.Max = 20; }
        for (SkalRec& s : plot.YAxis.Skal) { s.Min = -10; s.Max = 10; }
        graphs.Init(parser, 0);
    }

    // Call this after the graphs are appended: SelectFirst makes the first of them current before
    // Setup receives the manager.
    void Attach() {
        graphs.SelectFirst();
        OuterRectRec rect{0, 1000, 0, 700};
        FontRec font(L"Arial", 12);
        diagram.WindowParser = &parser;
        diagram.Setup(rect, &graphs, &menu, &plot, font, font, font, 0xFFFFFF,
                      DefaultNumListFormat, dc, nullptr, 0);
    }

    void Step(unsigned step, int x = 0) { diagram.MoveTraceCursor(step, x, dc); }

    // Formats as the diagram's parser does, so the expected texts hold whatever number format that
    // parser uses.
    std::wstring Number(double v) {
        ZTPStr s;
        parser.FormatValue(s, v, 0, 0);
        return s.c_str();
    }

    PlotRec plot;
    GraphManagerObj graphs;
    ParserBaseObj<double> parser;
    FunkMenueObj menu;
    // Declared after the objects whose addresses Attach passes to it, so it is destroyed before
    // them.
    QMDiagObj diagram;
    RecordingPainter dc;
};

// The y values hold ties on purpose: 1 stands at indexes 1 and 3, and 9 at 5, 12 and 14, so
// minimum and maximum must stop at the first. Ten on from 6 would be 16 and ends at 14. From 13 no
// inner extremum follows, so the search wraps round to index 1.
TEST_F(TraceTest, StepsFollowTheTable) {
    graphs.AppendGraph(Graph(L"g", Count(15), Reals({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9})),
                       true);
    Attach();
    const struct {
        unsigned start;
        unsigned step;
        unsigned expected;
    } cases[] = {
        {0, QMDiagObj::StepNext, 1},        {14, QMDiagObj::StepNext, 14},
        {0, QMDiagObj::StepPrevious, 0},    {5, QMDiagObj::StepPrevious, 4},
        {7, QMDiagObj::StepFirst, 0},       {0, QMDiagObj::StepLast, 14},
        {9, QMDiagObj::StepMinimum, 1},     {0, QMDiagObj::StepMaximum, 5},
        {2, QMDiagObj::StepTenOn, 12},      {6, QMDiagObj::StepTenOn, 14},
        {12, QMDiagObj::StepTenBack, 2},    {9, QMDiagObj::StepTenBack, 0},
        {10, QMDiagObj::StepTenBack, 0},    {0, QMDiagObj::StepNextExtremum, 1},
        {2, QMDiagObj::StepNextExtremum, 3}, {13, QMDiagObj::StepNextExtremum, 1},
        {4, QMDiagObj::StepRedraw, 4},
    };
    for (const auto& c : cases) {
        // Setting the index directly keeps each case independent of where the one before it ended.
        diagram.TracePoint = c.start;
        Step(c.step);
        EXPECT_EQ(c.expected, diagram.TracePoint) << c.start << " step " << c.step;
    }
}

TEST_F(TraceTest, FewPointsAndColumnSteps) {
    graphs.AppendGraph(Graph(L"g", {2, 4, 6, 8, 10}, Reals({0, 1, 2, 3, 4})), true);
    Attach();
    diagram.TracePoint = 2;
    Step(QMDiagObj::StepTenOn);
    EXPECT_EQ(4u, diagram.TracePoint);
    // Left of the plot: the first point at or above Min; right of it: past the last point.
    Step(QMDiagObj::StepToColumn, diagram.Left - 50);
    EXPECT_EQ(0u, diagram.TracePoint);
    // x = 5 lies between 4 at index 1 and 6 at index 2; the cursor takes the first point at or
    // above the column.
    Step(QMDiagObj::StepToColumn, diagram.XToPixel(5));
    EXPECT_EQ(2u, diagram.TracePoint);
    Step(QMDiagObj::StepToColumn, diagram.Right + 50);
    EXPECT_EQ(4u, diagram.TracePoint);
    // Step 0 on the last point draws the marker again on it.
    dc.Clear();
    Step(QMDiagObj::StepNext);
    EXPECT_EQ(4u, diagram.TracePoint);
    // The recorder was emptied just before the step, so whatever it holds was drawn by that step.
    EXPECT_FALSE(dc.Calls().empty());
    EXPECT_EQ(diagram.XToPixel(10), diagram.TraceMarker.X);
}

TEST_F(TraceTest, GraphWithoutPointsIsNoGraph) {
    graphs.AppendGraph(Graph(L"none", {}, {}), true);
    Attach();
    for (unsigned step = 0; step <= QMDiagObj::StepNextExtremum; ++step) {
        // A stale index beyond the empty graph: no step may use it to read a point or show a
        // marker.
        diagram.TracePoint = 3;
        Step(step, 10);
        EXPECT_FALSE(diagram.TraceMarker.IsVisible()) << step;
    }
    diagram.SetReferenceMark(dc, true);
    EXPECT_FALSE(diagram.RefMarker.IsVisible());
    diagram.UpdateReadout(false);
    EXPECT_TRUE(diagram.PointText.IsEmpty());
    EXPECT_TRUE(diagram.DeltaText.IsEmpty());
}

// With three graphs, -1 moves from index 0 to 1, to 2 and back to 0, and the wrapping call returns
// false. Number 7 names no graph, so the selection stays and the result is still true.
TEST_F(TraceTest, SelectGraphCyclesAndKeepsOnMissingNumbers) {
    for (const wchar_t* name : {L"a", L"b", L"c"})
        graphs.AppendGraph(Graph(name, {1, 2}, Reals({1, 2})), true);
    Attach();
    EXPECT_TRUE(diagram.SelectGraph(-1, 0, dc));
    EXPECT_EQ(1, graphs.Graphs().Index());
    EXPECT_TRUE(diagram.SelectGraph(-1, 0, dc));
    EXPECT_EQ(2, graphs.Graphs().Index());
    EXPECT_FALSE(diagram.SelectGraph(-1, 0, dc));
    EXPECT_EQ(0, graphs.Graphs().Index());
    EXPECT_TRUE(diagram.SelectGraph(7, 0, dc));
    EXPECT_EQ(0, graphs.Graphs().Index());
    diagram.SelectGraph(3, 0, dc);
    EXPECT_TRUE(diagram.SelectGraph(0, 0, dc));
    EXPECT_EQ(0, graphs.Graphs().Index());
}

TEST_F(TraceTest, ReadoutTextsAbsoluteAndRelative) {
    // x returns to 1 at the third point, so against a mark on the first point dX is 0 and dY is 5
    // - 2 = 3.
    graphs.AppendGraph(Graph(L"g", {1, 3, 1.0000}, Reals({2, 6, 5})), true);
    Attach();
    Step(QMDiagObj::StepRedraw);
    const std::wstring sep = parser.ListSeparator.c_str();
    EXPECT_EQ(L" X:" + Number(1) + sep + L" Y:" + Number(2), diagram.PointText.c_str());
    diagram.SetReferenceMark(dc, true);
    Step(QMDiagObj::StepNext);
    EXPECT_EQ(L"dX:" + Number(2) + sep + L" dY:" + Number(4) + sep + L" dY/dX:" + Number(2),
              diagram.DeltaText.c_str());
    Step(QMDiagObj::StepNext);  // back at x = 1: no ratio
    EXPECT_EQ(L"dX:" + Number(0) + sep + L" dY:" + Number(3), diagram.DeltaText.c_str());
    diagram.UpdateReadout(true);
    EXPECT_TRUE(diagram.DeltaText.IsEmpty());
    EXPECT_FALSE(diagram.PointText.IsEmpty());
}

// The marker is placed from y = 2 + 3i as column 2 and row 3, while the text shows the stored x of
// 100, which lies outside the axis range of 0 to 20.
TEST_F(TraceTest, XYPlaneMarkerStandsOnTheCurveAndReadsTheStoredX) {
    plot.Conversion = 7;
    graphs.AppendGraph(Graph(L"g", {100, 200}, {{2, 3}, {4, 5}}), true);
    Attach();
    Step(QMDiagObj::StepRedraw);
    EXPECT_EQ(diagram.XToPixel(2), diagram.TraceMarker.X);
    EXPECT_EQ(diagram.YToPixel(3), diagram.TraceMarker.Y);
    EXPECT_EQ(0, std::wstring(diagram.PointText.c_str()).find(L" X:" + Number(100)));
}

}  // namespace
