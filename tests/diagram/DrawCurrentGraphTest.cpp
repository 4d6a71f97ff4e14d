/*
 * Draws graphs through QMDiagObj onto a painter that records its calls, then checks the recorded
 * lines, rectangles and pens. The fixture maps x to columns 0 to 4000 and y from 0 to 10 to rows 0
 * to 1000, so the flat test graphs at y = 5 lie on row 500. Symbols are recognised by their
 * seven-point outline, and their centres are worked out from its first point. Expected pixels come
 * from the diagram's own XToPixel or, for round numbers, are written out.
 */
#include "DiagramTestSupport.h"
#include "diagram/DrawSymbol.h"
#include "diagram/RecordingPainter.h"
#include "expr/GraphManagerObj.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32_t Background = 0xFFFFFF;
constexpr uint32_t Red = 0x0000FF;

// Spaces X evenly, or by a constant ratio if geometric, which needs a nonzero x0. With 400 points
// from 0 to 399, X[i] is i; from 1 to 1000 geometrically, each X is about 1.017 times the one
// before. A single point sits at x0, which avoids dividing by n - 1 = 0.
GraphDataObj MakeGraph(unsigned n, double x0, double x1, bool geometric, double y = 5) {
    GraphDataObj g;
    g.SetPointCount(n);
    for (unsigned i = 0; i < n; ++i) {
        const double f = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        g.X[i] = geometric ? x0 * std::pow(x1 / x0, f) : x0 + (x1 - x0) * f;
        g.Y[i] = y;
    }
    g.Symbol = 0;
    g.Style = 1;
    g.Options = GraphDataObj::OptPlot1;
    return g;
}

// A diagram over columns 0..4000 and rows 0..1000 whose window holds the given graphs; the
// last one is current and in the working graph.
struct GraphFixture {
    // The diagram holds pointers to the plot and the graph manager in this object. They are
    // declared before d and so outlive it; a copied fixture would still point into the original.
    TestPlot t;
    GraphManagerObj graphs;
    QMDiagObj d;
    RecordingPainter p;

    GraphFixture(double xMin, double xMax, bool xLog)
        : t(xMin, xMax, xLog, 0, 10, false) {
        d.Plot = &t.plot;
        d.Graphs = &graphs;
        t.Attach(d, 0, 4000, 0, 1000);
    }
    // Appending alone is not enough: LoadCurrent brings the graph into the working graph.
    void Add(const GraphDataObj& g) {
        graphs.AppendGraph(g, true);
        graphs.LoadCurrent();
    }
    void Draw() { d.DrawCurrentGraph(Red, p, Background); }

    // The centres of the symbols drawn: the third pass of each, drawn with the graph's pen.
    std::vector<PaintPoint> SymbolCentres(int shape) const {
        // A graph line of exactly seven points in the red pen would be taken for a symbol too, so
        // graphs in these tests need another point count. The shape passed in must be the one
        // drawn, or the centres come out shifted.
        std::vector<PaintPoint> centres;
        for (const PaintCall& c : p.CallsOf(PaintCall::Lines))
            if (c.points.size() == 7 && c.pen.Colour == Red) {
                // The third pass places unit (ux, uy) at ux x size from the centre.
                const int size = d.GraphMargin;
                // For shape 1 the first point lies at (-size, +size) from the centre, so the
                // centre is (first.x + size, first.y - size).
                const PaintPoint first = c.points[0];
                const int ux[SymbolShapeCount] = {1, -1, -1, 0, 0, 0, -1, -1, -1, -1, -1};
                const int uy[SymbolShapeCount] = {1, 1, -1, -1, -1, -1, -1, -1, -1, 0, 0};
                centres.push_back({first.x - ux[shape] * size, first.y - uy[shape] * size});
            }
        return centres;
    }
};

}  // namespace

TEST(DrawCurrentGraph, SymbolsOnALinearAxisGoOnEveryTwentiethPoint) {
    GraphFixture f(0, 399, false);
    f.Add(MakeGraph(400, 0, 399, false));
    f.Draw();
    const auto centres = f.SymbolCentres(1);
    // X[i] equals i, so the symbols sit at 20, 40, up to 380: 380 / 20 = 19. The first point gets
    // none.
    ASSERT_EQ(19u, centres.size());
    for (int k = 0; k < 19; ++k)
        EXPECT_EQ((PaintPoint{f.d.XToPixel(20.0 * (k + 1)), 500}), centres[k]) << k;
    // The line is one polyline in the graph's pen, drawn before the symbols.
    const PaintCall& line = f.p.Calls()[0];
    EXPECT_EQ(PaintCall::Lines, line.kind);
    EXPECT_EQ((PenRec{Red, 20, PenStyle::Solid}), line.pen);
    // Drawing leaves the painter with an empty pen, not the graph's.
    EXPECT_EQ(PenStyle::None, f.p.GetPen().Style);
}

TEST(DrawCurrentGraph, EachSymbolIsClearedTwiceThenDrawnWithTheGraphPen) {
    GraphFixture f(0, 399, false);
    f.Add(MakeGraph(400, 0, 399, false));
    f.Draw();
    const auto lines = f.p.CallsOf(PaintCall::Lines);
    // One call for the graph line, then three passes for each of the 19 symbols; the first symbol
    // is therefore in calls 1 to 3.
    ASSERT_EQ(1u + 3 * 19, lines.size());
    for (int pass = 0; pass < 3; ++pass) {
        const PaintCall& c = lines[1 + pass];
        const uint32_t colour = pass < 2 ? Background : Red;
        const int width = pass < 2 ? f.d.GraphMargin : f.d.GraphPenWidth;
        EXPECT_EQ((PenRec{colour, width, PenStyle::Solid}), c.pen) << pass;
        // Square, k = pass + 1: from the first point to itself, then around.
        const int u = (pass + 1) * 70 / 3;
        const int cx = f.d.XToPixel(20.0);
        EXPECT_EQ((PaintPoint{cx - u, 500 + u}), c.points[0]);
        EXPECT_EQ(c.points[0], c.points[1]);
        EXPECT_EQ((PaintPoint{cx + u, 500 + u}), c.points[2]);
    }
}

TEST(DrawCurrentGraph, SymbolsAreOffWhenBitOneOfSymbolIsSet) {
    // All three values are odd; the 2 tested below leaves the lowest bit clear and keeps its
    // symbols. The one remaining call is the graph line.
    for (int16_t symbol : {1, 3, 0x41}) {
        GraphFixture f(0, 399, false);
        GraphDataObj g = MakeGraph(400, 0, 399, false);
        g.Symbol = symbol;
        f.Add(g);
        f.Draw();
        EXPECT_EQ(1u, f.p.Calls().size()) << symbol;
    }
    GraphFixture f(0, 399, false);
    GraphDataObj g = MakeGraph(400, 0, 399, false);
    g.Symbol = 2;
    f.Add(g);
    f.Draw();
    EXPECT_EQ(19u, f.SymbolCentres(1).size());
}

TEST(DrawCurrentGraph, TheShapeFollowsTheGraphsPositionModuloEleven) {
    GraphFixture f(0, 399, false);
    for (int i = 0; i < 13; ++i) f.Add(MakeGraph(400, 0, 399, false));
    // The remainders are 1, 10, 0, 1 and 2, so graph 11 gets shape 0 and graph 12 repeats the
    // shape of graph 1.
    for (int number : {1, 10, 11, 12, 13}) {
        f.graphs.SelectGraph(number);
        // The painter collects calls across draws, so those of the previous graph must go.
        f.p.Clear();
        f.Draw();
        EXPECT_EQ(19u, f.SymbolCentres(number % SymbolShapeCount).size()) << number;
        EXPECT_EQ((PaintPoint{f.d.XToPixel(20.0), 500}),
                  f.SymbolCentres(number % SymbolShapeCount)[0]) << number;
    }
}

TEST(DrawCurrentGraph, SymbolsOnALogarithmicAxisFollowTheStepRatio) {
    GraphFixture f(1, 1000, true);
    f.Add(MakeGraph(400, 1, 1000, true));
    f.Draw();
    // more than 400 / 20 = 20 steps between symbols
    const auto centres = f.SymbolCentres(1);
    // Symbols fall on points 21, 42, up to 378, which is 18 x 21. Point 399 is the next multiple,
    // but it lies on the right border.
    ASSERT_EQ(18u, centres.size());
    EXPECT_EQ(f.d.XToPixel(f.graphs.WorkingGraph().X[21]), centres[0].x);
}

TEST(DrawCurrentGraph, SymbolsStayWithinTheShrunkAreaAndOneSpanOfTheRange) {
    GraphFixture f(100, 299, false);  // the graph runs from 0 to 399
    f.Add(MakeGraph(400, 0, 399, false));
    f.Draw();
    const auto centres = f.SymbolCentres(1);
    ASSERT_FALSE(centres.empty());
    for (const PaintPoint& c : centres) {
        EXPECT_GE(c.x, f.d.GraphMargin);
        EXPECT_LE(c.x, 4000 - f.d.GraphMargin);
    }
    // 120, 140, ... 280; 100 lies on the left edge, inside the margin
    EXPECT_EQ(9u, centres.size());
}

TEST(DrawCurrentGraph, MarkedPointsGetSquaresAtLeastTwoPixelsInside) {
    GraphFixture f(0, 10, false);
    GraphDataObj g = MakeGraph(3, 0, 10, false);
    g.Style = 2;  // joined and marked
    g.Symbol = 1;
    g.Options |= GraphDataObj::OptBold;
    f.Add(g);
    f.Draw();
    const auto squares = f.p.CallsOf(PaintCall::Rectangle);
    ASSERT_EQ(1u, squares.size());  // the end points lie on the borders
    // The first pair is the top left corner, the second the size: 40 pixels to each side of (2000,
    // 500) plus the centre make 81.
    EXPECT_EQ((std::vector<PaintPoint>{{2000 - 40, 500 - 40}, {81, 81}}), squares[0].points);
    const auto lines = f.p.CallsOf(PaintCall::Lines);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(f.d.LineWidth, lines[0].pen.Width);
    EXPECT_EQ((std::vector<PaintPoint>{{0, 500}, {2000, 500}, {4000, 500}}), lines[0].points);
}

TEST(DrawCurrentGraph, PointsBeyondThreeSpansAreSkipped) {
    GraphFixture f(0, 10, false);
    GraphDataObj g = MakeGraph(5, 0, 10, false);
    // Keeps five entries to match the point count. The range spans 10, so -50 lies five spans
    // below it and 41 lies 3.1 above. The skipped 41 does not split the line between 6 and 7.
    g.X = {-50, 5, 6, 41, 7};
    g.Symbol = 1;
    f.Add(g);
    f.Draw();
    const auto lines = f.p.CallsOf(PaintCall::Lines);
    ASSERT_EQ(1u, lines.size());
    // Neither -50 nor 41 takes part: 5, 6 and 7 form one line.
    EXPECT_EQ((std::vector<PaintPoint>{{2000, 500}, {2400, 500}, {2800, 500}}), lines[0].points);
}

TEST(DrawCurrentGraph, EmptyAndOnePointGraphsDrawSafely) {
    GraphFixture empty(0, 10, false);
    empty.Add(MakeGraph(0, 0, 10, false));
    empty.graphs.WorkingGraph().PointCount = 0;
    empty.Draw();
    EXPECT_TRUE(empty.p.Calls().empty());

    GraphFixture log(1, 100, true);
    // x = 10 is the middle of the logarithmic range 1 to 100. Symbols are switched on here, yet a
    // single point gets none.
    GraphDataObj g = MakeGraph(1, 10, 10, false);
    g.Style = 0;
    g.Symbol = 0;
    log.Add(g);
    log.Draw();
    ASSERT_EQ(1u, log.p.Calls().size());  // its square, and no symbol
    EXPECT_EQ(PaintCall::Rectangle, log.p.Calls()[0].kind);
}

TEST(DrawCurrentGraph, InTheXYPlaneSymbolsFollowTheStepRatioOfTheParameter) {
    GraphFixture f(0, 1000, false);
    f.t.plot.Conversion = 7;
    GraphDataObj g = MakeGraph(400, 1, 1000, true);
    for (unsigned i = 0; i < 400; ++i) g.Y[i] = {g.X[i], 5.0};  // plotted at x = the real part
    f.Add(g);
    f.Draw();
    std::vector<PaintPoint> expected;
    // X is the parameter, so the step of 21 points is that of the logarithmic case although the
    // axis is linear. The margin removes symbols at both ends: X[21] is about 1.4, near column 6,
    // and point 399 is on the right border.
    for (int i = 21; i < 400; i += 21) {
        const int px = f.d.XToPixel(g.X[i]);
        if (px >= f.d.GraphMargin && px <= 4000 - f.d.GraphMargin) expected.push_back({px, 500});
    }
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, f.SymbolCentres(1));
}
