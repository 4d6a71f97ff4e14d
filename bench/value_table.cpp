// The value table of a graph of 10^6 points against copying that graph as text, in the whole
// program: a document with one diagram and that graph is opened, the graph copied to the
// clipboard, then the value table opened (until its modal loop runs and the dialog has painted)
// and cancelled. Each run is a freshly started program; the figures are medians of five:
// seconds of both, their ratio (at most 4) and the resident memory the value table took at its
// peak per character of the table text (at most 60), and the resident memory it still held once
// it had closed. Needs a display:
//     xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/release/bench/value_table [points]

#include "bench/graph_document.h"
#include "bench/median.h"
#include "bench/program_run.h"
#include "app/TQMView.h"
#include "diagram/gui/TQMGraphControl.h"
#include "diagram/gui/TQMWerteDlg.h"
#include "document/DocumentXml.h"
#include "editor/gui/TQMEditSearch.h"

#include <wx/stdpaths.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Kilobytes of a line of /proc/self/status.
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size() + 1);
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void Pump(wxEventLoopBase& loop) {
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
}

// One run: prints "copy-seconds table-seconds bytes-per-character".
int MeasureOnce(wxGUIEventLoop& loop, unsigned points) {
    const std::string folder = wxFileName::CreateTempFileName("qm-table").ToStdString();
    const std::string path = folder + ".mcx";
    WriteGraphDocument(path, points);
    wxGetApp().DocManager->CreateDocument(path, wxDOC_SILENT);
    Pump(loop);
    auto* view = dynamic_cast<TQMView*>(wxGetApp().DocManager->GetCurrentView());
    TQMGraphControl* diagram = nullptr;
    if (view && view->functionEditor)
        for (wxWindow* child : view->functionEditor->GetChildren())
            if (auto* d = dynamic_cast<TQMGraphControl*>(child)) diagram = d;
    if (!diagram) {
        std::fprintf(stderr, "the document did not open\n");
        return 1;
    }
    auto start = Clock::now();
    diagram->CopyToClipboard(TQMGraphControl::CopyCurrentGraph);
    const double copy = Seconds(start);

    ZTPStr text;
    diagram->DiagData.Graphs.ExportText(nullptr, &text, false, false, false, false);
    double table = 0;
    bool shown = false;
    wxTheApp->CallAfter([&] {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<TQMWerteDlg*>(top)) {
                dialog->Update();
                table = Seconds(start);
                shown = true;
                dialog->EndModal(wxID_CANCEL);
            }
    });
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    start = Clock::now();
    diagram->EditValueTable(L"f", false);
    const long peak = StatusKb("VmHWM:");
    const long after = StatusKb("VmRSS:");
    if (!shown) {
        std::fprintf(stderr, "the value table did not open\n");
        return 1;
    }
    std::printf("%.6f %.6f %.3f %.1f\n", copy, table, (peak - before) * 1024.0 / text.Length(),
                (after - before) / 1024.0);
    std::fflush(stdout);
    std::remove(path.c_str());
    std::remove(folder.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool once = argc > 1 && std::string(argv[1]) == "once";
    const unsigned points = static_cast<unsigned>(std::atol(argc > (once ? 2 : 1) ? argv[once ? 2 : 1] : "1000000"));
    if (once) {
        std::fflush(stdout);
        return RunInProgram(argv, [&](wxGUIEventLoop& loop) { return MeasureOnce(loop, points ? points : 1000000); });
    }
    const std::string program = argv[0];
    std::vector<double> copies, tables, bytes, kept;
    for (int run = 0; run < 5; ++run) {
        const std::string command = "'" + program + "' once " + std::to_string(points ? points : 1000000);
        FILE* child = popen(command.c_str(), "r");
        double c = 0, t = 0, b = 0, k = 0;
        const bool read = child && std::fscanf(child, "%lf %lf %lf %lf", &c, &t, &b, &k) == 4;
        if (child) pclose(child);
        if (!read) {
            std::fprintf(stderr, "run %d failed\n", run);
            return 1;
        }
        std::printf("  run %d: copy %.2f s, value table %.2f s, %.1f bytes per character, %.0f MB kept after it closed\n",
                    run, c, t, b, k);
        copies.push_back(c);
        tables.push_back(t);
        bytes.push_back(b);
        kept.push_back(k);
    }
    const double copy = Median(copies), table = Median(tables);
    std::printf("value table of %u points: %.2f s, copy as text %.2f s, ratio %.2f (at most 4); "
                "peak memory %.1f bytes per character of its text (at most 60); resident memory kept after "
                "it closed %.0f MB\n",
                points ? points : 1000000, table, copy, table / copy, Median(bytes), Median(kept));
    return 0;
}
