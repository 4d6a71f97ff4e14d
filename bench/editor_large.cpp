// Large text in the editor, each run in a process of its own so that its memory is its own:
// - pasting 10 MB of function lines (LF ends) into an empty editor against pasting 1 MB
//   (target: at most 11 times);
// - opening a document whose one function line is 10 MB through the program against one whose
//   line is 1 MB (target: at most 11 times).
// Each figure is the median of five runs; beside it the resident memory the text added, per
// character of text (target: at most 60 bytes), measured after the work and at its peak.
// Part of the editor_window program:
//     editor_window 0 0 0 large [runs]
// - playing a macro recorded from pasting 10 MB of function lines (CR LF ends) into the function
//   editor of a new document, from loading the file to its last command, against one of 1 MB
//   (target: at most 11 times; peak resident memory at most 60 bytes per character):
//     editor_window 0 0 0 macro-text [runs] [small large]   (characters, default 1e6 1e7)
// Single runs: "paste-once CHARACTERS", "open-once FILE", "macro-once FILE"; "document FILE
// CHARACTERS" writes a document with one function line of about that length, "macro FILE
// CHARACTERS" such a macro.
// Needs a display.

#include "bench/event_pump.h"
#include "bench/median.h"
#include "bench/program_run.h"
#include "bench/resident_memory.h"
#include "app/QMDocManager.h"
#include "app/TQMView.h"
#include "controls/MyMacroRecorder.h"
#include "document/DocumentXml.h"
#include "document/QMDaten.h"
#include "editor/gui/TQMEdit.h"
#include "editor/gui/TQMEditSearch.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/xrc/xmlres.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const wchar_t* const Lines[] = {
    L"f1(x)=[A_0]*exp(-x\\[tau])*sin(2*pi*[f_r]*x)",
    L"g(x) = (x^2+1)\\(x^3-2*x+1) + sqrt(x)\\2",
    L"h(x)=1\\(1+1\\(1+x^2))",
    L"y=max(x;0)^(1\\3)-[k_1]*x\\([k_2]+x)",
};

// The term of a function line: sums of fractions and powers, as long as asked.
std::wstring LongTerm(std::size_t characters)
{
    const std::wstring piece = L"(x^2+1)\\(x^3-2*x+1)+sin(a*x)\\3-[k_1]*x^(1\\3)+";
    std::wstring term;
    term.reserve(characters + piece.size());
    while (term.size() + piece.size() < characters) term += piece;
    term += L"x";
    return term;
}

std::wstring LinesOf(std::size_t characters)
{
    std::wstring text;
    text.reserve(characters + 64);
    for (int i = 0; text.size() < characters; ++i) {
        if (i > 0) text += L'\n';
        text += Lines[i % 4];
    }
    return text;
}

void Pump(int quietMilliseconds) { PumpUntilQuiet(quietMilliseconds, LONG_MAX, true); }

// One run's figures, as a child prints them: seconds, resident bytes added after the work
// and at its peak.
struct Run {
    double seconds = 0, added = 0, peak = 0;
};

void PrintRun(double seconds, double before)
{
    std::printf("run %.6f %.0f %.0f\n", seconds, ResidentBytes("VmRSS:") - before,
                ResidentBytes("VmHWM:") - before);
}

// Closes every document without asking to save it.
void CloseUnsaved()
{
    CloseDocumentsUnasked();
    Pump(20);
}

int PasteOnce(std::size_t characters)
{
    setenv("GDK_BACKEND", "x11", 0);
    wxApp::SetInstance(new wxApp);
    int one = 1;
    char name[] = "editor_window";
    char* args[] = {name, nullptr};
    if (!wxEntryStart(one, args) || !wxTheApp->CallOnInit()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxDefaultSize);
        frame->SetClientSize(800, 600);
        frame->Show();
        auto* editor = new TQMEdit(frame, 1000, wxPoint(0, 0), frame->GetClientSize(),
                                   wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, "QM_Edit", nullptr,
                                   EditMode::FunctionEditor);
        Pump(100);
        PictureClipboard::Put(new wxTextDataObject(wxString(LinesOf(characters))));
        ResetResidentPeak();
        const double before = ResidentBytes("VmRSS:");
        const auto start = Clock::now();
        editor->PasteFromClipboard();
        Pump(50);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        PrintRun(seconds, before);
        frame->Destroy();
        Pump(20);
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

int OpenOnce(char** argv, const std::string& path)
{
    return RunInProgram(argv, [&](wxGUIEventLoop&) {
        Pump(100);
        ResetResidentPeak();
        const double before = ResidentBytes("VmRSS:");
        const auto start = Clock::now();
        wxGetApp().DocManager->CreateDocument(path, wxDOC_SILENT);
        Pump(50);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        auto* view = dynamic_cast<TQMView*>(wxGetApp().DocManager->GetCurrentView());
        if (!view || !view->functionEditor) {
            std::fprintf(stderr, "the document did not open\n");
            return 1;
        }
        PrintRun(seconds, before);
        CloseUnsaved();
        return 0;
    });
}

// Plays the macro file into the function editor of a new document, from loading the file to
// the end of its last command.
int MacroOnce(char** argv, const std::string& path)
{
    return RunInProgram(argv, [&](wxGUIEventLoop&) {
        if (!wxGetApp().DocManager->CreateDocument(wxEmptyString, wxDOC_NEW)) return 1;
        auto* view = dynamic_cast<TQMView*>(wxGetApp().DocManager->GetCurrentView());
        if (!view || !view->functionEditor) return 1;
        Pump(100);
        ResetResidentPeak();
        const double before = ResidentBytes("VmRSS:");
        const auto start = Clock::now();
        if (!CurrentMacroRecorder().LoadMacro(path)) {
            std::fprintf(stderr, "the macro did not load\n");
            return 1;
        }
        wxCommandEvent step(wxEVT_MENU, XRCID("ICM_MACRO"));
        wxPostEvent(view, step);
        while (CurrentMacroRecorder().Playing()) RunPending();
        Pump(50);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (view->functionEditor->GetTextLength() == 0) {
            std::fprintf(stderr, "the macro inserted nothing\n");
            return 1;
        }
        PrintRun(seconds, before);
        CloseUnsaved();
        return 0;
    });
}

// A macro as recording a paste of that many characters of function lines into the function
// editor gives it: one insertion per line, a line break between lines.
void WriteMacro(const std::string& path, std::size_t characters)
{
    std::wstring text = LinesOf(characters);
    std::wstring crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n') crlf += L'\r';
        crlf += c;
    }
    MyMacroRecorder recorder;
    recorder.StartRecording();
    recorder.RecordInsertText(crlf.c_str(), 1000, 0, 1);
    recorder.FinishMacro(wxString::FromUTF8(path));
}

void WriteOneLineDocument(const std::string& path, std::size_t characters)
{
    QMDaten data(DefaultNumListFormat);
    data.Functions->AppendNew();
    data.Functions->Current().Label = L"f";
    data.Functions->Current().Parameters = L"(x)";
    data.Functions->Current().Term = LongTerm(characters).c_str();
    DiagDataPtArrObj diagrams;
    std::ofstream out(path, std::ios::binary);
    WriteDocumentXml(data, out, diagrams);
}

bool RunChild(const std::string& command, Run& run)
{
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    char line[256];
    bool found = false;
    while (std::fgets(line, sizeof line, child))
        if (std::sscanf(line, "run %lf %lf %lf", &run.seconds, &run.added, &run.peak) == 3) found = true;
    return pclose(child) == 0 && found;
}

struct Figures {
    std::vector<double> seconds, added, peak;
    void Add(const Run& run)
    {
        seconds.push_back(run.seconds);
        added.push_back(run.added);
        peak.push_back(run.peak);
    }
};

void Report(const char* what, const Figures& small, const Figures& large, double smallChars,
            double largeChars)
{
    const double s = Median(small.seconds), l = Median(large.seconds);
    std::printf("%s (median of %zu, each in a process of its own)\n", what, large.seconds.size());
    std::printf("  %4.0f MB %9.1f ms, %4.0f MB %9.1f ms, ratio %.2f (target <= 11)\n", smallChars / 1e6,
                s * 1e3, largeChars / 1e6, l * 1e3, l / s);
    std::printf("  resident memory added per character: %4.0f MB %.1f bytes (peak %.1f), %4.0f MB %.1f"
                " bytes (peak %.1f) (target <= 60)\n",
                smallChars / 1e6, Median(small.added) / smallChars, Median(small.peak) / smallChars,
                largeChars / 1e6, Median(large.added) / largeChars, Median(large.peak) / largeChars);
}

int MeasureMacro(char** argv, int runs, double small, double large)
{
    std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qm-macro-XXXXXX";
    if (!mkdtemp(folder.data())) return 1;
    const std::string smallMacro = folder + "/small.xml", largeMacro = folder + "/large.xml";
    WriteMacro(smallMacro, static_cast<std::size_t>(small));
    WriteMacro(largeMacro, static_cast<std::size_t>(large));
    const std::string self = std::string("'") + argv[0] + "' 0 0 0 macro-once '";
    Figures smallRuns, largeRuns;
    bool failed = false;
    for (int run = 0; run < runs && !failed; ++run) {
        Run r;
        failed = !RunChild(self + smallMacro + "'", r);
        smallRuns.Add(r);
        failed = failed || !RunChild(self + largeMacro + "'", r);
        largeRuns.Add(r);
    }
    std::remove(smallMacro.c_str());
    std::remove(largeMacro.c_str());
    std::remove(folder.c_str());
    if (failed) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    Report("playing a macro recorded from pasting function lines into a new document", smallRuns,
           largeRuns, small, large);
    return 0;
}

} // namespace

int MeasureLargeText(char** argv, int argc, int first)
{
    const std::string mode = argv[first];
    if (mode == "paste-once" && argc > first + 1) return PasteOnce(std::strtoull(argv[first + 1], nullptr, 10));
    if (mode == "open-once" && argc > first + 1) return OpenOnce(argv, argv[first + 1]);
    if (mode == "macro-once" && argc > first + 1) return MacroOnce(argv, argv[first + 1]);
    if (mode == "macro" && argc > first + 2) {
        WriteMacro(argv[first + 1], std::strtoull(argv[first + 2], nullptr, 10));
        return 0;
    }
    if (mode == "document" && argc > first + 2) {
        WriteOneLineDocument(argv[first + 1], std::strtoull(argv[first + 2], nullptr, 10));
        return 0;
    }
    const int runs = argc > first + 1 ? std::max(1, std::atoi(argv[first + 1])) : 5;
    if (mode == "macro-text")
        return MeasureMacro(argv, runs, argc > first + 3 ? std::atof(argv[first + 2]) : 1e6,
                            argc > first + 3 ? std::atof(argv[first + 3]) : 1e7);

    std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qm-large-XXXXXX";
    if (!mkdtemp(folder.data())) return 1;
    const double small = 1e6, large = 1e7;
    const std::string smallDoc = folder + "/line1.mcx", largeDoc = folder + "/line10.mcx";
    WriteOneLineDocument(smallDoc, static_cast<std::size_t>(small));
    WriteOneLineDocument(largeDoc, static_cast<std::size_t>(large));
    const std::string self = std::string("'") + argv[0] + "' 0 0 0 ";

    Figures pasteSmall, pasteLarge, openSmall, openLarge;
    bool failed = false;
    for (int run = 0; run < runs && !failed; ++run) {
        Run r;
        failed = !RunChild(self + "paste-once 1000000", r);
        pasteSmall.Add(r);
        failed = failed || !RunChild(self + "paste-once 10000000", r);
        pasteLarge.Add(r);
        failed = failed || !RunChild(self + "open-once '" + smallDoc + "'", r);
        openSmall.Add(r);
        failed = failed || !RunChild(self + "open-once '" + largeDoc + "'", r);
        openLarge.Add(r);
    }
    std::remove(smallDoc.c_str());
    std::remove(largeDoc.c_str());
    std::remove(folder.c_str());
    if (failed) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    Report("paste of function lines with LF ends into an empty editor", pasteSmall, pasteLarge, small, large);
    Report("opening a document whose one function line is long", openSmall, openLarge, small, large);
    return 0;
}
