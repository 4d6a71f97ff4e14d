#include "diagram/gui/DCPainter.h"
#include "tests/diagram/gui/DiagramWindowFixture.h"

#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr uint32_t Blue = 0xFF0000;
constexpr uint32_t Red = 0x0000FF;
constexpr uint32_t Black = 0x000000;

TEST_F(DiagramWindowTest, DefaultWindowPaintsPlotBackgroundAndFrameRedWhileActive) {
    TQMGraphControl& w = Build();
    EXPECT_TRUE(w.IsLayoutValid());
    EXPECT_EQ(0u, w.GraphDrawingRebuilds());
    const wxImage idle = Shot();
    qmtest::SaveScreenshot(w, "idle");
    EXPECT_EQ(Black, PixelAt(idle, 0, 0));
    const wxSize size = w.GetClientSize();
    EXPECT_EQ(Black, PixelAt(idle, size.x - 1, size.y / 2));
    const QMDiagObj& d = w.Diagram1;
    ASSERT_LT(d.Left + 5, d.Right - 5);
    EXPECT_EQ(0xFFFFFFu, PixelAt(idle, (d.Left + d.Right) / 2 + 3, (d.Top + d.Bottom) / 2 + 3));

    w.SetActive(true);
    const wxImage active = Shot();
    qmtest::SaveScreenshot(w, "active");
    EXPECT_EQ(Red, PixelAt(active, 0, 0));
    EXPECT_EQ(Red, PixelAt(active, size.x - 1, size.y / 2));
    EXPECT_EQ(0u, w.GraphDrawingRebuilds());
}

TEST_F(DiagramWindowTest, StoredPointsAppearOnTheirPixelsAndNeverOutsideThePlot) {
    GraphDataObj g;
    g.SetName(L"p");
    const double xs[] = {1, 2.5, 5, 7.5, 9, 4};
    const double ys[] = {0, 1.5, -1, 0.5, -1.5, 9};  // the last point lies above the range
    g.SetPointCount(6);
    for (int i = 0; i < 6; ++i) {
        g.X[i] = xs[i];
        g.Y[i] = {ys[i], 0};
    }
    g.Color = Blue;
    g.Options = GraphDataObj::OptPlot1;
    g.Style = 0;  // marked points only
    g.Symbol = 1;
    AddGraph(g);
    TQMGraphControl& w = Build();
    const wxImage image = Shot();
    qmtest::SaveScreenshot(w, "points");
    const QMDiagObj& d = w.Diagram1;
    // Each point is a small square around its pixel (its corner is truncated, so the centre
    // may lie one pixel off).
    const int half = static_cast<int>(40 * d.Scale) + 2;
    for (int i = 0; i < 5; ++i) {
        const int px = d.XToPixel(xs[i]);
        const int py = d.YToPixel(ys[i]);
        wxRect box;
        for (int y = py - half; y <= py + half; ++y)
            for (int x = px - half; x <= px + half; ++x)
                if (PixelAt(image, x, y) == Blue) box.Union(wxRect(x, y, 1, 1));
        ASSERT_FALSE(box.IsEmpty()) << i;
        EXPECT_LE(std::abs(box.x + box.width / 2 - px), 1) << i;
        EXPECT_LE(std::abs(box.y + box.height / 2 - py), 1) << i;
    }
    // Only the legend's sample shows the graph colour outside the plot.
    const FunkMenueObj& legend = w.FunctionMenu;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (PixelAt(image, x, y) == Blue && !legend.Contains(x, y))
                ASSERT_TRUE(d.Contains(x, y)) << x << "," << y;
}

// Each segment drawn by itself, on white, with the graph pen.
wxImage SegmentBySegment(const TQMGraphControl& w, const GraphDataObj& g, wxSize size) {
    wxBitmap bitmap(size, 24);
    wxMemoryDC dc(bitmap);
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const QMDiagObj& d = w.Diagram1;
    dc.SetPen(wxPen(wxColour(g.Color & 0xFF, (g.Color >> 8) & 0xFF, g.Color >> 16),
                    d.GraphPenWidth));
    for (unsigned i = 1; i < g.PointCount; ++i)
        dc.DrawLine(d.XToPixel(g.X[i - 1]), d.YToPixel(g.Y[i - 1].real()), d.XToPixel(g.X[i]),
                    d.YToPixel(g.Y[i].real()));
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

TEST_F(DiagramWindowTest, CachedMergedDrawingMatchesDrawingEverySegment) {
    const struct {
        const wchar_t* name;
        unsigned n;
        std::function<double(double)> f;
    } curves[] = {
        {L"sine", 2000, [](double x) { return 1.5 * std::sin(x); }},
        {L"dense", 20000, [](double x) { return std::sin(40 * x); }},
        {L"steps", 300, [](double x) { return std::floor(x) / 5 - 1; }},
    };
    for (const auto& c : curves) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        stored.Graphs.DeleteAll();
        const GraphDataObj g = MakeCurve(c.name, c.n, 0.2, 9.6 / c.n, c.f, Blue);
        GraphDataObj bold = g;
        bold.Options = GraphDataObj::OptPlot1;  // not bold: the thin graph pen
        AddGraph(bold);
        TQMGraphControl& w = Build();
        const wxImage first = Rendered();
        const unsigned long built = w.GraphDrawingRebuilds();
        EXPECT_EQ(1u, built);
        w.InvalidateContent();
        const wxImage replayed = Rendered();
        EXPECT_EQ(built, w.GraphDrawingRebuilds());
        ASSERT_EQ(0, memcmp(first.GetData(), replayed.GetData(),
                            first.GetWidth() * first.GetHeight() * 3));
        const wxImage reference = SegmentBySegment(w, bold, w.GetClientSize());
        // A pixel of one drawing that the other has not within one pixel counts as differing:
        // a polyline's joins and single segments' ends are rasterised a little differently.
        const QMDiagObj& d = w.Diagram1;
        auto near = [&](const wxImage& image, int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (PixelAt(image, x + dx, y + dy) == Blue) return true;
            return false;
        };
        long differ = 0;
        long inked = 0;
        for (int y = d.Top + 2; y < d.Bottom - 1; ++y)
            for (int x = d.Left + 2; x < d.Right - 1; ++x) {
                const bool a = PixelAt(first, x, y) == Blue;
                const bool b = PixelAt(reference, x, y) == Blue;
                inked += b;
                differ += (a && !near(reference, x, y)) || (b && !near(first, x, y));
            }
        EXPECT_GT(inked, 100);
        EXPECT_LE(differ, inked / 100 + 2) << "of " << inked;
        window->Destroy();
        window = nullptr;
        qmtest::Pump(20);
    }
}

TEST_F(DiagramWindowTest, ChangedRangesOrGraphsRebuildTheCachedDrawingOnly) {
    AddGraph(MakeCurve(L"f", 500, 0.5, 0.018, [](double x) { return std::cos(x); }, Blue));
    TQMGraphControl& w = Build();
    Rendered();
    EXPECT_EQ(1u, w.GraphDrawingRebuilds());
    w.SetActive(true);  // frame colour only
    Rendered();
    EXPECT_EQ(1u, w.GraphDrawingRebuilds());
    w.DiagData.Plot[0].YAxis.Skal[0].Max = 3;
    w.InvalidateLayout();
    Rendered();
    EXPECT_EQ(2u, w.GraphDrawingRebuilds());
    w.SetSize(w.GetSize() + wxSize(40, 28));
    qmtest::Settle();
    Rendered();
    EXPECT_EQ(3u, w.GraphDrawingRebuilds());
    w.GraphsChanged();
    Rendered();
    EXPECT_EQ(4u, w.GraphDrawingRebuilds());
}

bool SameImage(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), a.GetWidth() * a.GetHeight() * 3) == 0;
}

// Frame and axes drawn anew go straight into the shown rendering; graph changes after that
// keep a copy of them. Whichever way a rendering is made, it shows the current frame.
TEST_F(DiagramWindowTest, GraphRepaintsShowTheCurrentFrameAndAxes) {
    AddGraph(MakeCurve(L"f", 500, 0.5, 0.018, [](double x) { return std::cos(x); }, Blue));
    TQMGraphControl& w = Build();
    GraphDataObj& g = w.DiagData.Graphs.Graphs().Current();
    const wxImage blue = Rendered();
    g.Color = Red;
    w.InvalidateGraphs();
    EXPECT_FALSE(SameImage(blue, Rendered()));
    g.Color = Blue;
    w.InvalidateGraphs();
    EXPECT_TRUE(SameImage(blue, Rendered()));

    // New axes while a copy of the old ones is kept: the next graph repaint must not use it.
    w.DiagData.Plot[0].YAxis.Skal[0].Max = 3;
    w.InvalidateLayout();
    const wxImage wider = Rendered();
    EXPECT_FALSE(SameImage(blue, wider));
    w.InvalidateGraphs();
    EXPECT_TRUE(SameImage(wider, Rendered()));
    w.InvalidateGraphs();
    EXPECT_TRUE(SameImage(wider, Rendered()));
    w.InvalidateContent();
    EXPECT_TRUE(SameImage(wider, Rendered()));
}

}  // namespace

namespace {

TEST_F(DiagramWindowTest, SecondDiagramOffLeavesGraphsOfTheSecondUndrawn) {
    GraphDataObj only2 = MakeCurve(L"two", 100, 0.5, 0.09, [](double x) { return x / 10; }, Blue);
    only2.Options = GraphDataObj::OptPlot2;
    AddGraph(only2);
    TQMGraphControl& w = Build();
    const wxImage image = Rendered();
    const QMDiagObj& d = w.Diagram1;
    int blue = 0;
    for (int y = d.Top + 1; y < d.Bottom; ++y)
        for (int x = d.Left + 1; x < d.Right; ++x) blue += PixelAt(image, x, y) == Blue;
    EXPECT_EQ(0, blue);
    EXPECT_EQ(0u, w.GraphDrawingRebuilds());
    // Activating with the state the window has draws nothing.
    const unsigned long renderings = w.ContentRenderings();
    w.SetActive(false);
    Rendered();
    EXPECT_EQ(renderings, w.ContentRenderings());
}

TEST_F(DiagramWindowTest, SelectDiagramAtWithoutSelectMovesTheSelectedDiagramsTrace) {
    stored.Plot[1].Conversion = 0;
    AddGraph(MakeCurve(L"f", 11, 0, 1, [](double x) { return x / 10; }, Blue));
    TQMGraphControl& w = Build(wxSize(354, 500));
    Rendered();
    int found = 0;
    // A point in the second diagram still answers the selected first one.
    const wxPoint inSecond(w.Diagram2.XToPixel(7), (w.Diagram2.Top + w.Diagram2.Bottom) / 2);
    w.WithOverlayPainter(
        [&](DCPainter& dc) { found = w.SelectDiagramAt(inSecond, dc, false, nullptr); });
    EXPECT_EQ(1, found);
    EXPECT_EQ(7u, w.Diagram1.TracePoint);
    EXPECT_TRUE(w.Diagram1.TraceMarker.IsVisible());
    EXPECT_FALSE(services.status[2].empty());
    // With select, the point picks the diagram it lies in.
    w.WithOverlayPainter(
        [&](DCPainter& dc) { found = w.SelectDiagramAt(inSecond, dc, true, nullptr); });
    EXPECT_EQ(2, found);
    EXPECT_EQ(1, w.GetSelectedDiagram());
    w.WithOverlayPainter(
        [&](DCPainter& dc) { found = w.SelectDiagramAt(wxPoint(-50, -50), dc, true, nullptr); });
    EXPECT_EQ(0, found);
    EXPECT_EQ(1, w.GetSelectedDiagram());
}

}  // namespace

// Steep curves, curves far outside the range, bold pens, splines and symbols: at every zoom no
// pixel of a graph's colour lies outside the plot rectangle (the legend's samples aside).
TEST_F(DiagramWindowTest, GraphsNeverShowOutsideThePlotAtAnyZoom) {
    const uint32_t colours[] = {0xFF00FF, 0x00C000, 0x0080C0, 0xC0C000};
    GraphDataObj steep = MakeCurve(L"steep", 400, 0, 0.025, [](double x) { return 40 * std::sin(9 * x); }, colours[0]);
    steep.Options |= GraphDataObj::OptBold;
    GraphDataObj cubic = MakeCurve(L"cubic", 60, -3, 0.25, [](double x) { return x * x * x - 5; }, colours[1]);
    cubic.Style = 2 | 0x4;  // joined, marked, a spline
    cubic.Options |= GraphDataObj::OptBold;
    GraphDataObj tangent = MakeCurve(L"tan", 300, 0, 0.035, [](double x) { return std::tan(x); }, colours[2]);
    tangent.Symbol = 0;  // with symbols
    GraphDataObj edge = MakeCurve(L"edge", 50, 0, 0.21, [](double x) { return 2.0 + 0 * x; }, colours[3]);
    edge.Style = 0;  // marked points on the top border and past the right end
    for (const GraphDataObj* g : {&steep, &cubic, &tangent, &edge}) AddGraph(*g);
    TQMGraphControl& w = Build(wxSize(320, 230));
    for (float zoom : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        w.GetZoomGeometry().Apply(w, zoom, 10, 10, 10, 10);
        qmtest::Settle();
        const wxImage image = Shot();
        SaveImage(image, "zoom-" + std::to_string(static_cast<int>(zoom * 100)));
        const QMDiagObj& d = w.Diagram1;
        const FunkMenueObj& legend = w.FunctionMenu;
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                const uint32_t pixel = PixelAt(image, x, y);
                if (std::find(std::begin(colours), std::end(colours), pixel) == std::end(colours)) continue;
                if (d.Contains(x, y)) ++inside;
                else if (!legend.Contains(x, y)) ++outside;
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(0, outside);
    }
}

// Diagrams piled at one place: only what shows is rendered and kept, however many lie below,
// and a window keeps nothing once others cover it. Uncovered or raised, a window renders again.
TEST_F(DiagramWindowTest, DiagramsUnderOthersKeepNoRendering) {
    AddGraph(MakeCurve(L"f", 200, 0.5, 0.045, [](double x) { return std::sin(x); }, Blue));
    std::vector<TQMGraphControl*> pile;
    for (int i = 0; i < 40; ++i) {
        pile.push_back(new TQMGraphControl(&Page(), 1, stored, documentParser, wxPoint(10, 10),
                                           wxSize(300, 220), wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE));
        // Painted as it comes, so that the ones below had something to keep before.
        pile.back()->Update();
    }
    TQMGraphControl& top = *pile.back();
    const auto keeping = [&] {
        int n = 0;
        for (const TQMGraphControl* w : pile) n += w->KeepsContent();
        return n;
    };
    for (TQMGraphControl* w : pile) w->Refresh(false);
    qmtest::Settle();
    unsigned long renderings = 0;
    for (const TQMGraphControl* w : pile) renderings += w->ContentRenderings();
    EXPECT_EQ(1, keeping());
    EXPECT_TRUE(top.KeepsContent());
    // The page shows the top window's content.
    window = &top;
    EXPECT_TRUE(SameImage(Rendered(), qmtest::CaptureClient(top)));
    window = nullptr;
    // Repainting the pile again renders nothing anew.
    for (TQMGraphControl* w : pile) w->Refresh(false);
    qmtest::Settle();
    unsigned long again = 0;
    for (const TQMGraphControl* w : pile) again += w->ContentRenderings();
    EXPECT_EQ(renderings, again);

    // Moved aside, the top one uncovers the next, which renders and keeps its content.
    top.Move(330, 10);
    qmtest::Settle();
    EXPECT_TRUE(pile[pile.size() - 2]->KeepsContent());
    EXPECT_EQ(2, keeping());
    // Raised, the lowest one comes on top.
    pile.front()->Raise();
    pile.front()->Refresh(false);
    qmtest::Settle();
    EXPECT_TRUE(pile.front()->KeepsContent());
    EXPECT_LE(keeping(), 3);
    for (TQMGraphControl* w : pile) w->Destroy();
}
