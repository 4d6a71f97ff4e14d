// Many distinct definitions through the whole program, as a user meets them: N lines
// "[fK] = SIN(X)*K" pasted into the function editor of a new document, then the value request
// that the hover timer sends for the last line (on a modified document it also runs the
// automatic update of the diagrams), then the update of all graphs (Ctrl+L).
// For N = 10,000, 40,000 and 400,000, each run in a process of its own, median of five:
// each 4-fold step within 5.5 times the time, the 10-fold step within 13 times; beside it the
// resident memory the work added per byte of text (target: at most 60), after the work and at
// its peak. Times are the processor time the program spent. Needs a display:
//     xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/bench/bench/definitions [runs] [N...]
// A single run: "definitions once N" prints "run SECONDS ADDED PEAK TEXTBYTES", and the steps
// apart on the error output.

#include "bench/child_run.h"
#include "bench/event_pump.h"
#include "bench/median.h"
#include "bench/program_run.h"
#include "bench/resident_memory.h"
#include "app/QMDocManager.h"
#include "app/TQMView.h"
#include "editor/gui/TQMEditSearch.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include <malloc.h>
#include <time.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Processor time of the process: on a machine shared with other work the wall clock says more
// about the neighbours than about the program.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = duration;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
};

std::wstring Definitions(int count) {
    std::wstring text;
    text.reserve(static_cast<std::size_t>(count) * 24);
    for (int k = 1; k <= count; ++k) {
        if (k > 1) text += L'\n';
        text += L"[f" + std::to_wstring(k) + L"] = SIN(X)*" + std::to_wstring(k);
    }
    return text;
}

void Pump(int quietMilliseconds) { PumpUntilQuiet(quietMilliseconds, LONG_MAX, true); }

int Once(char** argv, int count) {
    return RunInProgram(argv, [&](wxGUIEventLoop&) {
        if (!wxGetApp().DocManager->CreateDocument(wxEmptyString, wxDOC_NEW)) return 1;
        auto* view = dynamic_cast<TQMView*>(wxGetApp().DocManager->GetCurrentView());
        if (!view || !view->functionEditor || !view->GetFrame()) return 1;
        TQMEditSearch* editor = view->functionEditor;
        editor->SetFocus();
        Pump(100);
        const std::wstring text = Definitions(count);
        PictureClipboard::Put(new wxTextDataObject(wxString(text)));
        ResetResidentPeak();
        const double before = ResidentBytes("VmRSS:");
        const auto start = Clock::now();

        editor->PasteFromClipboard();
        Pump(20);
        const auto pasted = Clock::now();
        const double afterPaste = ResidentBytes("VmRSS:");
        // What the editor's hover timer sends when the mouse rests on the last line.
        wxCommandEvent ask(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
        ask.SetInt(count);
        ask.SetEventObject(editor);
        editor->GetParent()->GetEventHandler()->ProcessEvent(ask);
        Pump(20);
        const auto valued = Clock::now();
        const double afterValue = ResidentBytes("VmRSS:");
        wxCommandEvent update(wxEVT_MENU, XRCID("CMD_UPDATEALLGRAPHS"));
        view->GetFrame()->GetEventHandler()->ProcessEvent(update);
        Pump(20);

        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        // The steps apart, for the curious (the parent reads only the "run" line).
        std::fprintf(stderr,
                     "  paste %.1f ms, value request %.1f ms, update all graphs %.1f ms; resident memory added "
                     "%.0f, %.0f, %.0f MB\n",
                     ms(pasted - start), ms(valued - pasted), ms(end - valued), (afterPaste - before) / 1e6,
                     (afterValue - afterPaste) / 1e6, (ResidentBytes("VmRSS:") - afterValue) / 1e6);
        if (editor->LineCount() < count) {
            std::fprintf(stderr, "the paste gave %d lines\n", editor->LineCount());
            return 1;
        }
        std::printf("run %.6f %.0f %.0f %zu\n", seconds, ResidentBytes("VmRSS:") - before,
                    ResidentBytes("VmHWM:") - before, text.size());
        std::fflush(stdout);
        CloseDocumentsUnasked();
        Pump(20);
        return 0;
    });
}

struct Run {
    double seconds = 0, added = 0, peak = 0, bytes = 0;
};

bool RunChild(const std::string& command, Run& run) {
    std::vector<double> figures;
    if (!ReadChildRun(command, 4, figures)) return false;
    run = {figures[0], figures[1], figures[2], figures[3]};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "once") return Once(argv, std::atoi(argv[2]));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {10000, 40000, 400000};

    std::printf("paste N definitions, value request for the last line, update all graphs "
                "(median of %d, each in a process of its own)\n", runs);
    std::vector<double> medians;
    for (const int count : counts) {
        std::vector<double> seconds, added, peak;
        double bytes = 0;
        for (int run = 0; run < runs; ++run) {
            Run r;
            if (!RunChild("'" + std::string(argv[0]) + "' once " + std::to_string(count), r)) {
                std::fprintf(stderr, "a run of %d definitions failed\n", count);
                return 1;
            }
            seconds.push_back(r.seconds);
            added.push_back(r.added);
            peak.push_back(r.peak);
            bytes = r.bytes;
        }
        medians.push_back(Median(seconds));
        std::printf("  %7d definitions (%.1f MB): %9.1f ms; resident memory per byte of text %.1f "
                    "(peak %.1f) (target <= 60)\n",
                    count, bytes / 1e6, medians.back() * 1e3, Median(added) / bytes, Median(peak) / bytes);
        if (medians.size() > 1) {
            const double factor = static_cast<double>(count) / counts[medians.size() - 2];
            const double ratio = medians.back() / medians[medians.size() - 2];
            std::printf("    ratio to the previous size (%.0f times the definitions): %.2f (target <= %.1f)\n", factor,
                        ratio, factor <= 4 ? 5.5 : 13.0);
        }
        std::fflush(stdout);
    }
    return 0;
}
