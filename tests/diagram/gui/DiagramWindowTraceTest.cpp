/*
 * Drives a diagram window's trace cursor, reference mark, graph selection and focus frame, and
 * compares the results with status texts, pixels and the window's marker layer. A test adds its
 * graphs first, builds the window from them, renders it, then moves markers or clicks and looks at
 * the state left behind. Markers, handles and frames are laid over the finished image and taken
 * away by drawing them a second time, so several tests compare whole images before and after. The
 * last test follows the points from the graph list into the working graph.
 */
#include "diagram/gui/DCPainter.h"
#include "tests/diagram/gui/DiagramWindowFixture.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>

namespace {

constexpr uint32_t Green = 0x008000;

// The size test comes first because memcmp needs the same byte count on both sides; wxImage keeps
// three bytes per pixel, which gives width * height * 3.
bool SameImage(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), a.GetWidth() * a.GetHeight() * 3) == 0;
}

class DiagramTraceTest : public DiagramWindowTest {
protected:
    // Graph 1: five points; graph 2: none; graph 3: a parabola.
    TQMGraphControl& BuildThreeGraphs() {
        // The x values start at 1 and go up by 2, so points 0 to 4 lie at x 1, 3, 5, 7 and 9; the
        // zeros from MakeCurve are overwritten with these y values.
        const double ys[] = {0.5, -1.0, 1.5, -0.5, 1.0};
        GraphDataObj five = MakeCurve(L"five", 5, 1.0, 2.0, [](double) { return 0.0; }, Green);
        for (int i = 0; i < 5; ++i) five.Y[i] = {ys[i], 0};
        AddGraph(five);
        AddGraph(MakeCurve(L"empty", 0, 0, 1, [](double) { return 0.0; }, 0x800000));
        // 41 points from x 1 to 9 in steps of 0.2. The lowest, y -1, is point 20 at x 5, and both
        // ends stand at (4 * 4) / 10 - 1 = 0.6.
        AddGraph(MakeCurve(L"para", 41, 1.0, 0.2, [](double x) { return (x - 5) * (x - 5) / 10 - 1; },
                           0x000080));
        return Build();
    }

    // Numbers and separator come from the window's own parser, so the expected text follows the
    // same settings as the readout. Build must have run, since window is used here.
    wxString Expected(double x, double y) {
        ZTPStr a, b;
        window->Parser.FormatValue(a, x, 0, 0);
        window->Parser.FormatValue(b, y, 0, 0);
        return wxString(L" X:") + a.c_str() + window->Parser.ListSeparator.c_str() + L" Y:" +
               b.c_str();
    }

    // n counts from 1. The markers are hidden while they still belong to the old graph and shown
    // again after the switch, all within one overlay painter; in another order the old marks would
    // stay in the image.
    void Select(int n) {
        window->WithOverlayPainter([&](DCPainter& dc) {
            window->ShowMarkers(false, dc);
            window->SelectGraph(n, dc);
            window->ShowMarkers(true, dc);
        });
    }
};

TEST_F(DiagramTraceTest, StepsMoveTheMarkerAndTheReadoutInStatusFieldTwo) {
    TQMGraphControl& w = BuildThreeGraphs();
    Rendered();
    QMDiagObj& d = w.Diagram1;
    w.MoveTraceCursor(QMDiagObj::StepLast);
    EXPECT_EQ(4u, d.TracePoint);
    EXPECT_TRUE(d.TraceMarker.IsVisible());
    EXPECT_EQ(Expected(9, 1.0), services.status[2]);
    EXPECT_EQ(d.XToPixel(9), d.TraceMarker.X);
    EXPECT_EQ(d.YToPixel(1.0), d.TraceMarker.Y);
    w.MoveTraceCursor(QMDiagObj::StepNext);  // past the end: back on the last point
    EXPECT_EQ(4u, d.TracePoint);
    w.MoveTraceCursor(QMDiagObj::StepMinimum);
    EXPECT_EQ(1u, d.TracePoint);
    EXPECT_EQ(Expected(3, -1.0), services.status[2]);
    w.MoveTraceCursor(QMDiagObj::StepNextExtremum);
    EXPECT_EQ(2u, d.TracePoint);
    // x 6.5 lies between point 2 at 5 and point 3 at 7; point 3 is nearer, 0.5 against 1.5.
    w.MoveTraceCursor(QMDiagObj::StepToColumn, d.XToPixel(6.5));
    EXPECT_EQ(3u, d.TracePoint);
    // Ten back from point 3 would be -7; the cursor stops at point 0.
    w.MoveTraceCursor(QMDiagObj::StepTenBack);
    EXPECT_EQ(0u, d.TracePoint);

    // The graph without points counts as no graph: nothing moves, nothing is read.
    Select(2);
    EXPECT_EQ(1, w.DiagData.Graphs.Graphs().Index());
    // Runs through every step code from 0 to StepNextExtremum, with a column in the plot for the
    // step that needs one.
    for (unsigned step = 0; step <= QMDiagObj::StepNextExtremum; ++step)
        w.MoveTraceCursor(step, d.XToPixel(5));
    w.SetReferenceMark(true);
    d.UpdateReadout(false);
    EXPECT_TRUE(d.PointText.IsEmpty());

    Select(3);
    // Both ends of the parabola are equally high; the first of them is expected.
    w.MoveTraceCursor(QMDiagObj::StepMaximum);
    EXPECT_EQ(0u, d.TracePoint);
    w.MoveTraceCursor(QMDiagObj::StepMinimum);
    EXPECT_EQ(20u, d.TracePoint);
    EXPECT_EQ(0x000080u, d.TraceMarker.Colour);
    qmtest::SaveScreenshot(w, "trace");
}

TEST_F(DiagramTraceTest, ReferenceMarkTurnsTheReadoutIntoDifferences) {
    TQMGraphControl& w = BuildThreeGraphs();
    Rendered();
    QMDiagObj& d = w.Diagram1;
    w.MoveTraceCursor(QMDiagObj::StepNext);  // point 1: (3, -1)
    w.SetReferenceMark(true);
    EXPECT_TRUE(d.RefMarker.IsVisible());
    w.MoveTraceCursor(QMDiagObj::StepNext);  // point 2: (5, 1.5)
    // From (3, -1) to (5, 1.5): dX = 5 - 3 = 2, dY = 1.5 + 1 = 2.5 and the ratio 2.5 / 2 = 1.25.
    ZTPStr dx, dy, ratio;
    w.Parser.FormatValue(dx, 2, 0, 0);
    w.Parser.FormatValue(dy, 2.5, 0, 0);
    w.Parser.FormatValue(ratio, 1.25, 0, 0);
    const wxString sep = w.Parser.ListSeparator.c_str();
    EXPECT_EQ(wxString(L"dX:") + dx.c_str() + sep + L" dY:" + dy.c_str() + sep + L" dY/dX:" +
                  ratio.c_str(),
              services.status[2]);
    // Taking the mark away brings the plain coordinates back at once, without another step of the
    // cursor.
    w.SetReferenceMark(false);
    EXPECT_FALSE(d.RefMarker.IsVisible());
    EXPECT_EQ(Expected(5, 1.5), services.status[2]);
}

TEST_F(DiagramTraceTest, TogglingMarkersHandlesAndFocusFrameTwiceRestoresTheImage) {
    TQMGraphControl& w = BuildThreeGraphs();
    // The mark stays on point 1 while the cursor goes on to point 2, so the two markers cover
    // different pixels and each can be tested alone.
    w.MoveTraceCursor(QMDiagObj::StepNext);
    w.SetReferenceMark(true);
    w.MoveTraceCursor(QMDiagObj::StepNext);
    const wxImage base = Rendered();
    qmtest::SaveScreenshot(w, "markers");
    QMDiagObj& d = w.Diagram1;

    // A marker over the white plot shows the graph's colour.
    int green = 0;
    // The rows of the frame itself are left out. A quarter of the column is enough, as the marker
    // line has gaps.
    for (int y = d.Top + 1; y < d.Bottom; ++y) green += PixelAt(base, d.TraceMarker.X, y) == Green;
    EXPECT_GT(green, (d.Bottom - d.Top) / 4);

    const std::function<void()> toggles[] = {
        [&] { w.WithOverlayPainter([&](DCPainter& dc) { d.TraceMarker.Draw(dc, true); }); },
        [&] { w.WithOverlayPainter([&](DCPainter& dc) { d.RefMarker.Draw(dc, true); }); },
        [&] { w.WithOverlayPainter([&](DCPainter& dc) { w.DrawDiagramFocusFrame(dc); }); },
        [&] { w.DrawHandles(); },
    };
    int i = 0;
    for (const auto& toggle : toggles) {
        toggle();
        // The first toggle must change something; otherwise the comparison after the second would
        // also pass for a toggle that draws nothing.
        EXPECT_FALSE(SameImage(base, Rendered())) << i;
        toggle();
        EXPECT_TRUE(SameImage(base, Rendered())) << i;
        ++i;
    }
    // What the marker moves left equals a fresh rendering of the same state.
    w.InvalidateContent();
    EXPECT_TRUE(SameImage(base, Rendered()));
}

TEST_F(DiagramTraceTest, SelectingTheWindowShowsTheCurrentGraphAndTheFocusFrame) {
    stored.Plot[1].Conversion = 0;  // second diagram on
    TQMGraphControl& w = BuildThreeGraphs();
    w.SetSize(wxSize(354, 500));
    ui.Click(w, wxPoint(w.GetClientSize().x / 3, w.GetClientSize().y / 3));
    // The click is a real event that the window handles later, so the test pumps events until the
    // selection has happened.
    qmtest::PumpUntil([&] { return w.IsSelected(); });
    ASSERT_TRUE(w.IsSelected());
    Shot();
    qmtest::SaveScreenshot(w, "selected");
    // The focus frame lies 4 pixels outside the plot on every side, hence 8 more in width and
    // height: a plot from 40 to 240 gives a frame starting at 36 and 208 wide.
    auto frameOf = [](const QMDiagObj& d) {
        return InvertLayer::DottedFrame(d.Left - 4, d.Top - 4, d.Right - d.Left + 8,
                                        d.Bottom - d.Top + 8);
    };
    EXPECT_TRUE(w.GetMarkerLayer().Contains(frameOf(w.Diagram1)));
    // This index counts from 0, as GetSelectedDiagram does, while SelectDiagramAt returns a number
    // counted from 1: index 1 comes back as 2.
    const uint8_t second = 1;
    int found = 0;
    w.WithOverlayPainter(
        [&](DCPainter& dc) { found = w.SelectDiagramAt(wxPoint(0, 0), dc, true, &second); });
    EXPECT_EQ(2, found);
    EXPECT_EQ(1, w.GetSelectedDiagram());
    EXPECT_FALSE(w.GetMarkerLayer().Contains(frameOf(w.Diagram1)));
    EXPECT_TRUE(w.GetMarkerLayer().Contains(frameOf(w.Diagram2)));
    // A fresh rendering agrees.
    const wxImage kept = Rendered();
    w.InvalidateContent();
    EXPECT_TRUE(SameImage(kept, Rendered()));
}

// The crosshair that a click in the plot area puts on the graph stays inside the plot frame:
// none of its pixels lies left of the frame's left line or below its bottom line (where the
// tick labels stand), nor beyond its top or right line.
TEST_F(DiagramTraceTest, TheCrosshairStaysInsideThePlotFrame) {
    AddGraph(MakeCurve(L"f", 101, 0.0, 0.1, [](double x) { return std::sin(x); }, Green));
    TQMGraphControl& w = Build(wxSize(378, 267));
    const QMDiagObj& d = w.Diagram1;
    const wxPoint middle((d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2);
    ui.Click(w, middle);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return w.IsSelected(); }));
    // The first click only selected the window. Taking this image after it keeps the focus frame
    // out of the difference, which then holds just what the second click drew.
    const wxImage before = Shot();
    ui.Click(w, middle);
    qmtest::Settle();
    ASSERT_TRUE(d.TraceMarker.LineX && d.TraceMarker.LineY);
    const wxImage after = Shot();
    qmtest::SaveScreenshot(w, "crosshair");
    // The frame's lines are FrameWidth wide around its edges.
    const int half = (d.FrameWidth + 1) / 2;
    // Grows to the bounding box of all changed pixels; Union with a still empty rectangle yields
    // the other one.
    wxRect changed;
    for (int y = 0; y < after.GetHeight(); ++y)
        for (int x = 0; x < after.GetWidth(); ++x)
            if (PixelAt(before, x, y) != PixelAt(after, x, y)) changed.Union(wxRect(x, y, 1, 1));
    ASSERT_FALSE(changed.IsEmpty());
    EXPECT_GE(changed.GetLeft(), d.Left - half);
    EXPECT_LE(changed.GetRight(), d.Right + half);
    EXPECT_GE(changed.GetTop(), d.Top - half);
    EXPECT_LE(changed.GetBottom(), d.Bottom + half);
    // Both lines run the whole way across.
    EXPECT_LE(changed.GetLeft(), d.Left + half);
    // The lower end may fall into a gap of the dashes, so one dash length is allowed for.
    EXPECT_GE(changed.GetBottom(), d.Bottom - d.DashLength - half);
}

// A selected window selects its current graph on every rendering; the points are copied into
// the working graph (and post-processed) only when something they depend on changed.
TEST_F(DiagramTraceTest, SelectedWindowLoadsItsGraphAgainOnlyAfterAChange) {
    stored.PostProc = 1;
    stored.PostProcTerm = L"Y+10";
    TQMGraphControl& w = BuildThreeGraphs();
    // AkGraph counts from 1, the list's Index from 0; graph 3 is therefore index 2 in the checks
    // below.
    w.DiagData.AkGraph = 3;
    ui.Click(w, wxPoint(w.GetClientSize().x / 3, w.GetClientSize().y / 3));
    qmtest::PumpUntil([&] { return w.IsSelected(); });
    ASSERT_TRUE(w.IsSelected());
    Rendered();
    GraphManagerObj& graphs = w.DiagData.Graphs;
    const GraphDataObj& working = graphs.WorkingGraph();
    ASSERT_TRUE(graphs.Graphs().Select(2));
    // A reference into the list, apart from the working graph: changing it changes the source the
    // working graph is copied from.
    GraphDataObj& para = graphs.Graphs().Current();
    const double y0 = para.Y[0].real();
    // Every rendering has to end with the third graph in the working graph, whatever the change
    // before it selected.
    auto render = [&] {
        w.InvalidateGraphs();
        Rendered();
        EXPECT_EQ(2, graphs.Graphs().Index());
        EXPECT_STREQ(L"para", working.Name);
    };
    render();
    // The first y is (1 - 5)² / 10 - 1 = 0.6, so the term Y+10 gives 10.6. Applied twice it would
    // give 20.6.
    EXPECT_DOUBLE_EQ(y0 + 10, working.Y[0].real());

    // Unchanged: a mark left in the working graph shows that nothing was copied, and the
    // post processor was not applied twice.
    graphs.WorkingGraph().Y[1] = {1234.5, 0};
    render();
    EXPECT_EQ(1234.5, working.Y[1].real());
    EXPECT_DOUBLE_EQ(y0 + 10, working.Y[0].real());

    // The changes build on each other, so their order counts: y[0] becomes 7 and reads 7 + 10 =
    // 17, then 7 + 20 = 27 with the new term, and 7 once the post processor is off.
    struct Change {
        const char* what;
        std::function<void()> make;
        double expected;  // working y[0] afterwards
    };
    const Change changes[] = {
        {"points", [&] { para.Y[0] = {7, 0}; w.GraphsChanged(); }, 17},
        {"another graph loaded from outside", [&] { graphs.SelectGraph(1); }, 17},
        {"cursor moved", [&] { graphs.Graphs().Select(0); }, 17},
        {"term", [&] { w.Functions.Current().Term = L"Y+20"; }, 27},
        {"post processor off", [&] { graphs.PostProcMode = 0; }, 7},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // The mark is set anew for each change; a reload overwrites it, so its absence afterwards
        // proves that the points were copied again.
        graphs.WorkingGraph().Y[1] = {1234.5, 0};
        c.make();
        render();
        EXPECT_DOUBLE_EQ(c.expected, working.Y[0].real());
        EXPECT_NE(1234.5, working.Y[1].real());
    }
}

}  // namespace
