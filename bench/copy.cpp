// Copy of large selections through the whole program, each beside a yardstick measured in the
// same run:
//  - "definitions": N lines "[fK] = SIN(X)*K" pasted into the function editor of a new document
//    (the yardstick), then all of them selected and copied (Edit > Copy); target: the copy takes
//    no more processor time than the paste.
//  - "table": a document with a graph of P points; Diagram > Graph > Copy graph (the yardstick),
//    then the value table opened, all of it selected and copied with the dialog's Copy button;
//    target: at most 2 times the yardstick, and at most 60 bytes of resident memory at the
//    copy's peak per character of the table.
// Each run in a process of its own, median of five; times are the processor time the program
// spent. Needs a display:
//     xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/bench/bench/copy [runs] [N] [P]
// A single run: "copy once definitions N" or "copy once table P" prints
// "run COPY-SECONDS YARDSTICK-SECONDS PEAK-BYTES CHARACTERS".

#include "bench/child_run.h"
#include "bench/event_pump.h"
#include "bench/graph_document.h"
#include "bench/median.h"
#include "bench/program_run.h"
#include "bench/resident_memory.h"
#include "app/QMDocManager.h"
#include "app/TQMView.h"
#include "diagram/gui/TQMGraphControl.h"
#include "diagram/gui/TQMWerteDlg.h"
#include "document/DocumentXml.h"
#include "editor/gui/TQMEditSearch.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include <time.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Processor time of the process: on a machine shared with other work the wall clock says more
// about the neighbours than about the program.
double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Pump(int quietMilliseconds) { PumpUntilQuiet(quietMilliseconds, LONG_MAX, true); }

void Report(double copy, double yardstick, double peak, double characters) {
    std::printf("run %.6f %.6f %.0f %.0f\n", copy, yardstick, peak, characters);
    std::fflush(stdout);
}

std::wstring Definitions(int count) {
    std::wstring text;
    text.reserve(static_cast<std::size_t>(count) * 24);
    for (int k = 1; k <= count; ++k) {
        if (k > 1) text += L'\n';
        text += L"[f" + std::to_wstring(k) + L"] = SIN(X)*" + std::to_wstring(k);
    }
    return text;
}

int CopyDefinitions(int count) {
    if (!wxGetApp().DocManager->CreateDocument(wxEmptyString, wxDOC_NEW)) return 1;
    auto* view = dynamic_cast<TQMView*>(wxGetApp().DocManager->GetCurrentView());
    if (!view || !view->functionEditor || !view->GetFrame()) return 1;
    TQMEditSearch* editor = view->functionEditor;
    editor->SetFocus();
    Pump(100);
    const std::wstring text = Definitions(count);
    PictureClipboard::Put(new wxTextDataObject(wxString(text)));

    double start = ProcessorSeconds();
    editor->PasteFromClipboard();
    Pump(20);
    const double paste = ProcessorSeconds() - start;
    if (editor->LineCount() < count) {
        std::fprintf(stderr, "the paste gave %d lines\n", editor->LineCount());
        return 1;
    }

    ResetResidentPeak();
    const double before = ResidentBytes("VmRSS:");
    start = ProcessorSeconds();
    editor->SetSelection(0, editor->GetTextLength(), true);
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    view->GetFrame()->GetEventHandler()->ProcessEvent(copy);
    Pump(20);
    const double copied = ProcessorSeconds() - start;
    Report(copied, paste, ResidentBytes("VmHWM:") - before, static_cast<double>(text.size()));
    CloseDocumentsUnasked();
    Pump(20);
    return 0;
}

int CopyTable(unsigned points) {
    const std::string folder = wxFileName::CreateTempFileName("qm-copy").ToStdString();
    const std::string path = folder + ".mcx";
    WriteGraphDocument(path, points);
    wxGetApp().DocManager->CreateDocument(path, wxDOC_SILENT);
    Pump(100);
    std::remove(path.c_str());
    std::remove(folder.c_str());
    auto* view = dynamic_cast<TQMView*>(wxGetApp().DocManager->GetCurrentView());
    TQMGraphControl* diagram = nullptr;
    if (view && view->functionEditor)
        for (wxWindow* child : view->functionEditor->GetChildren())
            if (auto* d = dynamic_cast<TQMGraphControl*>(child)) diagram = d;
    if (!diagram) {
        std::fprintf(stderr, "the document did not open\n");
        return 1;
    }
    double start = ProcessorSeconds();
    wxCommandEvent copyGraph(wxEVT_MENU, XRCID("CMD_GRAPHCOPY"));
    copyGraph.SetEventObject(diagram);
    diagram->GetEventHandler()->ProcessEvent(copyGraph);
    Pump(20);
    const double yardstick = ProcessorSeconds() - start;

    double copied = -1, peak = 0, characters = 0;
    wxTheApp->CallAfter([&] {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<TQMWerteDlg*>(top)) {
                Pump(50);
                TQMEdit* editor = dialog->Editor();
                characters = editor->GetTextLength();
                ResetResidentPeak();
                const double before = ResidentBytes("VmRSS:");
                const double begun = ProcessorSeconds();
                // Ctrl+A, then the dialog's Copy button.
                editor->SetSelection(0, editor->GetTextLength(), true);
                wxCommandEvent copy(wxEVT_BUTTON, wxID_NO);
                copy.SetEventObject(dialog);
                dialog->GetEventHandler()->ProcessEvent(copy);
                Pump(20);
                copied = ProcessorSeconds() - begun;
                peak = ResidentBytes("VmHWM:") - before;
                dialog->EndModal(wxID_CANCEL);
            }
    });
    diagram->EditValueTable(L"f", false);
    if (copied < 0) {
        std::fprintf(stderr, "the value table did not open\n");
        return 1;
    }
    Report(copied, yardstick, peak, characters);
    CloseDocumentsUnasked();
    Pump(20);
    return 0;
}

struct Run {
    double copy = 0, yardstick = 0, peak = 0, characters = 0;
};

bool RunChild(const std::string& command, Run& run) {
    std::vector<double> figures;
    if (!ReadChildRun(command, 4, figures)) return false;
    run = {figures[0], figures[1], figures[2], figures[3]};
    return true;
}

// Medians of copy, yardstick and peak bytes per character over the runs; false when a run failed.
bool Measure(const std::string& program, const std::string& what, long size, int runs, double& copy,
             double& yardstick, double& perCharacter) {
    std::vector<double> copies, yardsticks, bytes;
    for (int run = 0; run < runs; ++run) {
        Run r;
        if (!RunChild("'" + program + "' once " + what + " " + std::to_string(size), r)) {
            std::fprintf(stderr, "a run of %s %ld failed\n", what.c_str(), size);
            return false;
        }
        std::printf("    run %d: copy %.3f s, yardstick %.3f s, peak %.1f bytes per character\n", run, r.copy,
                    r.yardstick, r.peak / std::max(r.characters, 1.0));
        std::fflush(stdout);
        copies.push_back(r.copy);
        yardsticks.push_back(r.yardstick);
        bytes.push_back(r.peak / std::max(r.characters, 1.0));
    }
    copy = Median(copies);
    yardstick = Median(yardsticks);
    perCharacter = Median(bytes);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "once") {
        const std::string what = argv[2];
        const long size = std::atol(argv[3]);
        return RunInProgram(argv, [&](wxGUIEventLoop&) {
            return what == "table" ? CopyTable(static_cast<unsigned>(size)) : CopyDefinitions(static_cast<int>(size));
        });
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const long definitions = argc > 2 ? std::atol(argv[2]) : 10000;
    const long rows = argc > 3 ? std::atol(argv[3]) : 100000;

    double copy = 0, yardstick = 0, perCharacter = 0;
    std::printf("select all + copy of %ld definitions, beside pasting them (median of %d, each in a process of "
                "its own)\n", definitions, runs);
    if (!Measure(argv[0], "definitions", definitions, runs, copy, yardstick, perCharacter)) return 1;
    std::printf("  copy %.3f s, paste %.3f s, ratio %.2f (target <= 1)\n", copy, yardstick, copy / yardstick);
    std::printf("copy of the value table of %ld rows, beside Copy graph of the same graph (median of %d)\n", rows,
                runs);
    if (!Measure(argv[0], "table", rows, runs, copy, yardstick, perCharacter)) return 1;
    std::printf("  copy %.3f s, copy graph %.3f s, ratio %.2f (target <= 2); peak %.1f bytes per character "
                "(target <= 60)\n",
                copy, yardstick, copy / yardstick, perCharacter);
    return 0;
}
