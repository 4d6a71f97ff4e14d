// Time of a full paint of a diagram window with one graph of 10^6 points against bare polyline
// calls of the same graph, of a trace-cursor step against the full paint, and of a mouse motion
// during a zoom or legend drag (readout and repaint of the damage included) against the full
// paint, all drawn into a 1000 x 700 memory bitmap. Then copying all graphs to the clipboard
// against building their payload alone, the paste command's update-UI against one real
// question to the clipboard, and deleting all of eleven graphs (and its undo) against copying
// their points once. Needs a display (run it under xvfb-run).
//
//   diagram [points [periods]]     (default 1000000 points, a sine of 10 periods)

#include "bench/median.h"
#include "diagram/GraphClipboardPayload.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/QMGraphDropTarget.h"
#include "diagram/gui/TQMGraphControl.h"
#include "expr/ParserBaseObj.h"
#include "platform/gui/ClipboardState.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const wxSize Area(1000, 700);
constexpr int Rounds = 7;
constexpr int ManyGraphs = 11;

double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

GraphDataObj Wave(unsigned n, double periods) {
    GraphDataObj g;
    g.SetName(L"wave");
    g.SetPointCount(n);
    for (unsigned i = 0; i < n; ++i) {
        g.X[i] = 10.0 * i / n;
        g.Y[i] = {1.5 * std::sin(2 * M_PI * periods * g.X[i] / 10), 0.0};
    }
    g.Color = 0xFF0000;
    g.Options = GraphDataObj::OptPlot1;
    g.Style = 1;
    g.Symbol = 1;
    return g;
}

std::vector<wxPoint> PixelPolyline(const QMDiagObj& d, const GraphDataObj& g, bool merged) {
    std::vector<wxPoint> points;
    points.reserve(merged ? 100000 : g.PointCount);
    for (unsigned i = 0; i < g.PointCount; ++i) {
        const wxPoint p(d.XToPixel(g.X[i]), d.YToPixel(g.Y[i].real()));
        if (!merged || points.empty() || points.back() != p) points.push_back(p);
    }
    return points;
}

double DrawLinesSeconds(const std::vector<wxPoint>& points, int penWidth) {
    wxBitmap bitmap(Area, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(*wxBLUE, penWidth));
    return Seconds([&] { dc.DrawLines(static_cast<int>(points.size()), points.data()); });
}

// The damage a marker move leaves: the shapes that came or went.
std::vector<wxRect> Damage(const InvertLayer& before, const InvertLayer& after) {
    std::vector<wxRect> areas;
    for (const auto& s : before.Shapes())
        if (!after.Contains(s)) areas.push_back(InvertLayer::Bounds(s));
    for (const auto& s : after.Shapes())
        if (!before.Contains(s)) areas.push_back(InvertLayer::Bounds(s));
    return areas;
}

class ZoomToolServices : public DiagramServices {
public:
    void SetStatusText(const wxString& text, int field) override {
        if (field == 1) readout = text;
    }
    bool IsZoomInToolChecked() override { return zoomTool; }
    wxString readout;
    bool zoomTool = false;
};

void Mouse(TQMGraphControl& window, wxEventType type, const wxPoint& p) {
    wxMouseEvent event(type);
    event.SetPosition(p);
    event.SetEventObject(&window);
    event.m_leftDown = type != wxEVT_LEFT_UP;
    window.GetEventHandler()->ProcessEvent(event);
}

// Seconds per motion event of a drag started at `from` (the readout and the repaint of what the
// motion changed in the window's invert layer included), over `count` motions.
double MotionSeconds(TQMGraphControl& window, wxDC& dc, const wxPoint& from, int count,
                     ZoomToolServices& services) {
    Mouse(window, wxEVT_LEFT_DOWN, from);
    const double total = Seconds([&] {
        for (int i = 0; i < count; ++i) {
            const wxPoint p = from + wxPoint(40 + i % 60, 30 + (i * 7) % 50);
            const InvertLayer before = window.GetInvertLayer();
            Mouse(window, wxEVT_MOTION, p);
            // The readout runs only while the window has the focus: here it always runs.
            if (services.readout.empty()) window.ShowMouseReadout(p);
            window.RenderAreas(dc, Damage(before, window.GetInvertLayer()));
            services.readout.clear();
        }
    });
    // Back to the press point, so that the release commits nothing.
    Mouse(window, wxEVT_MOTION, from);
    Mouse(window, wxEVT_LEFT_UP, from);
    return total / count;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned n = argc > 1 ? static_cast<unsigned>(std::atol(argv[1])) : 1000000u;
    const double periods = argc > 2 ? std::atof(argv[2]) : 10.0;
    wxApp::SetInstance(new wxApp());
    // The toolkit must not see our arguments.
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    frame->SetClientSize(Area + wxSize(20, 20));
    DiagDataObj stored;
    stored.SetDefaults();
    stored.Plot[0].XAxis.Skal[0].Min = 0;
    stored.Plot[0].XAxis.Skal[0].Max = 10;
    stored.Plot[0].YAxis.Skal[0].Min = -2;
    stored.Plot[0].YAxis.Skal[0].Max = 2;
    const GraphDataObj wave = Wave(n, periods);
    stored.Graphs.AppendGraph(wave, true);
    ParserBaseObj<double> parser;
    auto* window = new TQMGraphControl(frame, 1, stored, parser, wxPoint(0, 0), Area, 0);
    window->SetClientSize(Area);

    wxBitmap target(Area, 24);
    wxMemoryDC dc(target);
    const std::vector<wxRect> whole{wxRect(Area)};
    // The first paint lays out and builds the cached drawing.
    const double first = Seconds([&] { window->RenderAreas(dc, whole); });
    const QMDiagObj& d = window->Diagram1;
    const GraphDataObj& g = window->DiagData.Graphs.Graphs().Current();
    const std::vector<wxPoint> merged = PixelPolyline(d, g, true);
    const std::vector<wxPoint> all = PixelPolyline(d, g, false);
    const int pen = d.GraphPenWidth;

    double paint = 1e9, bareMerged = 1e9, bareAll = 1e9, step = 1e9, blit = 1e9, empty = 1e9;
    double over = 1e9, overKept = 1e9;
    window->MoveTraceCursor(QMDiagObj::StepFirst);
    window->MoveTraceCursor(QMDiagObj::StepRedraw);
    window->RenderAreas(dc, whole);
    for (int r = 0; r < Rounds; ++r) {
        paint = std::min(paint, Seconds([&] {
            window->InvalidateContent();
            window->RenderAreas(dc, whole);
        }));
        // The first graph repaint after a full paint draws frame and axes once more and keeps
        // them; later ones draw over the kept copy.
        over = std::min(over, Seconds([&] {
            window->InvalidateGraphs();
            window->RenderAreas(dc, whole);
        }));
        overKept = std::min(overKept, Seconds([&] {
            window->InvalidateGraphs();
            window->RenderAreas(dc, whole);
        }));
        blit = std::min(blit, Seconds([&] { window->RenderAreas(dc, whole); }));
        bareMerged = std::min(bareMerged, DrawLinesSeconds(merged, pen));
        bareAll = std::min(bareAll, DrawLinesSeconds(all, pen));
        step = std::min(step, Seconds([&] {
            const InvertLayer before = window->GetMarkerLayer();
            window->MoveTraceCursor(QMDiagObj::StepTenOn);
            window->RenderAreas(dc, Damage(before, window->GetMarkerLayer()));
        }));
    }
    std::printf("graph of %u points (%g periods), %zu pixel points after merging, area %d x %d\n",
                n, periods, merged.size(), Area.x, Area.y);
    std::printf("first paint (layout, cache built)  %9.3f ms\n", first * 1e3);
    std::printf("full paint (cached drawing)         %9.3f ms\n", paint * 1e3);
    std::printf("bare DrawLines, merged polyline     %9.3f ms   paint / this = %.2f (limit 2)\n",
                bareMerged * 1e3, paint / bareMerged);
    std::printf("bare DrawLines, all points          %9.3f ms   paint / this = %.3f (limit 0.25)\n",
                bareAll * 1e3, paint / bareAll);
    std::printf("first graph repaint after full      %9.3f ms   / merged = %.2f, / all = %.3f\n",
                over * 1e3, over / bareMerged, over / bareAll);
    std::printf("repaint over kept frame and axes    %9.3f ms   / merged = %.2f, / all = %.3f\n",
                overKept * 1e3, overKept / bareMerged, overKept / bareAll);
    std::printf("trace step (marker, readout, damage) %8.3f ms   step / paint = %.4f (limit 0.05)\n",
                step * 1e3, step / paint);
    std::printf("showing the kept rendering          %9.3f ms\n", blit * 1e3);
    {
        // The same window without its graph: frame, axes, legend and texts alone.
        window->DiagData.Graphs.Graphs().Current().Options = 0;
        for (int r = 0; r < Rounds; ++r)
            empty = std::min(empty, Seconds([&] {
                window->InvalidateContent();
                window->RenderAreas(dc, whole);
            }));
        window->DiagData.Graphs.Graphs().Current().Options = GraphDataObj::OptPlot1;
    }
    std::printf("full paint without the graph        %9.3f ms\n", empty * 1e3);
    std::printf("cached graph drawings built: %lu, content renderings: %lu\n",
                window->GraphDrawingRebuilds(), window->ContentRenderings());
    {
        // Motion during a drag: a zoom rectangle and the legend's band, each against a full
        // paint timed in the same round; the median of five rounds.
        ZoomToolServices services;
        DiagramServices* previous = SetDiagramServices(&services);
        frame->Show();
        wxTheApp->Yield();
        window->ShowHandles(true);
        window->RenderAreas(dc, whole);
        const QMDiagObj& diag = window->Diagram1;
        const wxPoint plot(diag.Left + (diag.Right - diag.Left) / 4, diag.Top + (diag.Bottom - diag.Top) / 4);
        wxPoint legend(-1, -1);
        const FunkMenueObj& menu = window->FunctionMenu;
        for (int y = menu.Top; y <= menu.Bottom && legend.x < 0; ++y)
            for (int x = menu.Left; x <= menu.Right && legend.x < 0; ++x)
                if (menu.HitTest(x, y) == FunkMenueObj::HitSelector) legend = wxPoint(x, y);
        const unsigned long renderings = window->ContentRenderings();
        std::vector<double> zoomRatio, legendRatio, zoomMs, legendMs, paintMs;
        for (int r = 0; r < 5; ++r) {
            const double full = Seconds([&] {
                window->InvalidateContent();
                window->RenderAreas(dc, whole);
            });
            services.zoomTool = true;
            const double zoom = MotionSeconds(*window, dc, plot, 200, services);
            services.zoomTool = false;
            window->RenderAreas(dc, whole);
            const double band = legend.x < 0 ? 0 : MotionSeconds(*window, dc, legend, 200, services);
            window->RenderAreas(dc, whole);
            paintMs.push_back(full * 1e3);
            zoomMs.push_back(zoom * 1e3);
            legendMs.push_back(band * 1e3);
            zoomRatio.push_back(zoom / full);
            legendRatio.push_back(band / full);
        }
        std::printf("full paint, motion rounds (median)  %9.3f ms\n", Median(paintMs));
        std::printf("motion in a zoom drag (median)      %9.3f ms   motion / paint = %.4f (limit 0.02)\n",
                    Median(zoomMs), Median(zoomRatio));
        std::printf("motion in a legend drag (median)    %9.3f ms   motion / paint = %.4f (limit 0.02)\n",
                    Median(legendMs), Median(legendRatio));
        // Five full paints, and the legend drawn grey at each press and normal after each release.
        std::printf("content renderings in the motion rounds: %lu\n",
                    window->ContentRenderings() - renderings);
        SetDiagramServices(previous);
    }
    {
        // Copying all graphs (the payload built with the post processor, handed to the
        // clipboard) against building the payload alone, each the median of five runs.
        std::vector<double> copyMs, buildMs;
        std::size_t bytes = 0;
        for (int r = 0; r < 5; ++r) {
            buildMs.push_back(1e3 * Seconds([&] {
                bytes = GraphClipboardPayload::Build(window->DiagData.Graphs, window->Parser).size();
            }));
            copyMs.push_back(1e3 * Seconds([&] { window->CopyToClipboard(TQMGraphControl::CopyAllGraphs); }));
        }
        std::printf("payload of all graphs: %zu bytes\n", bytes);
        std::printf("building the payload (median)       %9.3f ms\n", Median(buildMs));
        std::printf("copying all graphs (median)         %9.3f ms   copy / build = %.3f (limit 1.5)\n",
                    Median(copyMs), Median(copyMs) / Median(buildMs));

        // The paste command's update-UI, per request, against one real format question (open,
        // ask, close), each the median of five runs.
        std::vector<double> updateUs, queryUs;
        const wxDataFormat graphFormat = GraphClipboardFormat();
        constexpr int Updates = 10000;
        for (int r = 0; r < 5; ++r) {
            queryUs.push_back(1e6 * Seconds([&] {
                if (wxTheClipboard->Open()) {
                    (void)wxTheClipboard->IsSupported(graphFormat);
                    wxTheClipboard->Close();
                }
            }));
            int enabled = 0;
            updateUs.push_back(1e6 / Updates * Seconds([&] {
                for (int i = 0; i < Updates; ++i) {
                    wxUpdateUIEvent event(wxID_PASTE);
                    window->UpdatePasteUI(event);
                    enabled += event.GetEnabled() ? 1 : 0;
                }
            }));
            if (enabled != Updates) std::printf("paste was not enabled in every request\n");
        }
        std::printf("one clipboard format question       %9.3f us\n", Median(queryUs));
        std::printf("paste update-UI (median)            %9.3f us   update / question = %.4f (limit 0.05)\n",
                    Median(updateUs), Median(updateUs) / Median(queryUs));
    }
    {
        // "Delete all graphs" on eleven graphs, which stores them as an undo state, against
        // copying their points once (a copy of the graph list), and the undo that brings them
        // back, each the median of five runs.
        DiagDataObj many = stored;
        for (int i = 1; i < ManyGraphs; ++i) many.Graphs.AppendGraph(wave, false);
        auto* big = new TQMGraphControl(frame, 2, many, parser, wxPoint(0, 0), Area, 0);
        many = DiagDataObj();
        std::vector<double> copyMs, deleteMs, undoMs;
        // The yardstick copies into a list of the same shape, whose memory is in place: memory
        // the system has yet to hand out costs far more than the copy on some machines, and
        // whether an allocation meets such memory depends on what was freed before.
        DatFeldObj copy = std::as_const(big->DiagData.Graphs).Graphs();
        for (int r = 0; r < 5; ++r) {
            copyMs.push_back(1e3 * Seconds([&] { copy = std::as_const(big->DiagData.Graphs).Graphs(); }));
            wxCommandEvent deleteAll(wxEVT_MENU, XRCID("CMD_DELETEALLGRAPHS"));
            deleteMs.push_back(1e3 * Seconds([&] { big->GetEventHandler()->ProcessEvent(deleteAll); }));
            if (big->DiagData.Graphs.HasGraphs()) std::printf("delete all left graphs\n");
            undoMs.push_back(1e3 * Seconds([&] { big->UndoRedo(false); }));
            if (std::as_const(big->DiagData.Graphs).Graphs().Count() != ManyGraphs)
                std::printf("undo did not bring the graphs back\n");
        }
        std::printf("copying %d graphs' points (median)  %9.3f ms\n", ManyGraphs, Median(copyMs));
        std::printf("delete all graphs (median)          %9.3f ms   delete / copy = %.3f (limit 1.5)\n",
                    Median(deleteMs), Median(deleteMs) / Median(copyMs));
        std::printf("undo of the deletion (median)       %9.3f ms   undo / copy = %.3f\n", Median(undoMs),
                    Median(undoMs) / Median(copyMs));
        big->Destroy();
    }
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}
