// Opening and saving a large document through the program's view beside the data model alone,
// in the same run: 20,000 function lines, 20 diagrams with 100,000 points each, 10 equations
// windows and 5 pictures. Opening through the view reads the file and builds the function
// editor's text and every window; the yardstick reads the same file into the data model only.
// Saving through the view gathers the windows back and writes; the yardstick writes the data
// model it read. Each figure is the median of several interleaved runs (five unless asked). With "comments" every
// function line ends in a comment, which the editor lays out in a font of its own.
// With "windows" it opens instead documents of 1,000 and 4,000 equations windows and of 1,000
// and 4,000 diagrams, one below the other, and gives the ratio of the two sizes (linear: near 4)
// for opening and for closing. A third number compares a document of that many windows with the
// 4,000 case the way a user meets both: each opened once, first thing, by a freshly started
// program (five such programs for 4,000, one for the large count). Opened again in one program,
// later runs find their memory already taken from the system, which a first open does not.
// The fresh programs end without closing (closing thousands of windows still costs the toolkit
// time in their number squared).
// With "memory" it compares, each figure the median of five freshly started programs, the
// resident memory of 4,000 diagrams at one place with 4,000 one below the other (at most 1.5),
// and the peak memory of opening a document whose one function line is 10 MB of
// "X+SIN(X)*2-" per byte of that line (at most 60).
// QM_BENCH_ONLY=equations or =diagrams measures one kind only. Needs a display:
//     xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/bench/bench/open [runs] [comments]
//     xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/bench/bench/open windows [runs] [count]
//     xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/bench/bench/open first count diagrams|equations
//     xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/bench/bench/open memory

#include "bench/median.h"
#include "app/MyApp.h"
#include "app/PictureXpm.h"
#include "app/QMDocManager.h"
#include "app/TQMView.h"
#include "platform/AtomicFileStream.h"
#include "platform/AtomicFileWriter.h"
#include "document/DocumentXml.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/stdpaths.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FunctionLines = 20000;
constexpr int Diagrams = 20;
constexpr unsigned PointsPerGraph = 100000;
constexpr int EquationsWindows = 10;
constexpr int Pictures = 5;

double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Pump(wxEventLoopBase& loop) {
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
}

GraphDataObj Wave(int k) {
    GraphDataObj g;
    g.SetName(wxString::Format("wave%d", k).wc_str());
    g.SetPointCount(PointsPerGraph);
    for (unsigned i = 0; i < PointsPerGraph; ++i) {
        g.X[i] = 10.0 * i / PointsPerGraph;
        g.Y[i] = {std::sin(g.X[i] * (k + 1)), 0.0};
    }
    g.Options = GraphDataObj::OptPlot1;
    return g;
}

// A picture with as many colours as pixels, the hardest case for its XPM form.
wxImage SamplePicture() {
    wxImage image(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) image.SetRGB(x, y, x % 256, y, (x * y) % 256);
    return image;
}

void WriteLargeDocument(const std::string& path, bool comments) {
    QMDaten data(DefaultNumListFormat);
    for (int n = 0; n < FunctionLines; ++n) {
        data.Functions->AppendNew();
        data.Functions->Current().Label = L"f";
        data.Functions->Current().Parameters = L"(x)";
        data.Functions->Current().Term =
            comments ? L"sin(a*x) + x^2/3 \"a comment\"" : L"sin(a*x) + x^2/3";
    }
    DiagDataPtArrObj diagrams;
    for (int n = 0; n < Diagrams; ++n) {
        data.Diagrams->AppendNew();
        DiagDataObj& d = data.Diagrams->Current();
        d.WinYPos = 300 * n;
        d.Graphs.AppendGraph(Wave(n), true);
        diagrams.AppendNew();
        diagrams.Current() = &d;
    }
    for (int n = 0; n < EquationsWindows; ++n) {
        data.EquationsWindows->AppendNew();
        data.EquationsWindows->Current().Equations = L"x + y = 3\r\nx - y = 1";
        data.EquationsWindows->Current().WinYPos = 250 * n;
    }
    const wxImage image = SamplePicture();
    for (int n = 0; n < Pictures; ++n) {
        data.Pictures->AppendNew();
        PictureObj& picture = data.Pictures->Current();
        PictureXpm::Store(picture, image);
        picture.WinXPos = 500;
        picture.WinYPos = 400 * n;
        picture.WinWidth = 320;
        picture.WinHeight = 200;
    }
    std::ofstream out(path, std::ios::binary);
    WriteDocumentXml(data, out, diagrams);
}

// Many small windows and nothing else: equations windows holding "a=b", or empty diagrams.
void WriteWindowsDocument(const std::string& path, int count, bool diagrams) {
    QMDaten data(DefaultNumListFormat);
    DiagDataPtArrObj written;
    for (int n = 0; n < count; ++n) {
        if (diagrams) {
            data.Diagrams->AppendNew();
            DiagDataObj& d = data.Diagrams->Current();
            d.WinYPos = 20 * n;
            written.AppendNew();
            written.Current() = &d;
        } else {
            data.EquationsWindows->AppendNew();
            EquationsObj& e = data.EquationsWindows->Current();
            e.Equations = L"a=b";
            e.WinYPos = 20 * n;
            e.WinWidth = 200;
            e.WinHeight = 60;
        }
    }
    std::ofstream out(path, std::ios::binary);
    WriteDocumentXml(data, out, written);
}

QMDocManager& Manager() { return *wxGetApp().DocManager; }

void CloseAll(wxEventLoopBase& loop) {
    for (wxDocument* document : Manager().GetDocumentsVector()) document->Modify(false);
    Manager().CloseDocuments(true);
    for (int i = 0; i < 20; ++i) Pump(loop);
}

void WriteModel(TQMDocument& model, const std::string& path) {
    DiagDataPtArrObj diagrams;
    for (DiagDataObj& d : *model.Diagrams) {
        diagrams.AppendNew();
        diagrams.Current() = &d;
    }
    // What the document's own save does around the writer: texts to the file's notation and back.
    model.FunctionsToFileNotation();
    model.EquationsToFileNotation();
    model.PostProcTermsToFileNotation(diagrams);
    AtomicFileWriter file(path);
    bool written = file.Open();
    if (written) {
        AtomicFileStream out(file);
        written = WriteDocumentXml(model, out, diagrams) && file.Commit();
    }
    if (!written) std::fprintf(stderr, "the model was not written\n");
    model.FunctionsFromFileNotation();
    model.EquationsFromFileNotation();
    model.PostProcTermsFromFileNotation(diagrams);
}

// Seconds to open the document through the view; the number of windows it got in *windows
// (-1: it did not open).
double OpenAndCount(wxEventLoopBase& loop, const std::string& path, int* windows) {
    const double seconds = Seconds([&] {
        Manager().CreateDocument(path, wxDOC_SILENT);
        Pump(loop);
    });
    auto* view = dynamic_cast<TQMView*>(Manager().GetCurrentView());
    *windows = view && view->functionEditor ? static_cast<int>(view->functionEditor->GetChildren().size()) : -1;
    return seconds;
}

// The same, then closes it; the seconds its closing took in *closing.
double OpenThroughView(wxEventLoopBase& loop, const std::string& path, int* windows, double* closing = nullptr) {
    const double seconds = OpenAndCount(loop, path, windows);
    const double closed = Seconds([&] { CloseAll(loop); });
    if (closing) *closing = closed;
    return seconds;
}

// Started as "open first <count> diagrams|equations": opens one such document and prints its
// seconds, then ends without closing it.
int OpenFirst(wxEventLoopBase& loop, const std::string& folder, int count, bool diagrams) {
    const std::string path = folder + "/windows.mcx";
    WriteWindowsDocument(path, count, diagrams);
    int windows = 0;
    const double seconds = OpenAndCount(loop, path, &windows);
    if (windows < count) {
        std::fprintf(stderr, "%d windows opened as %d\n", count, windows);
        return 1;
    }
    std::printf("%.6f\n", seconds);
    std::fflush(stdout);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    std::_Exit(0);
}

// The seconds a freshly started copy of this benchmark takes to open the document; 0 on failure.
double OpenInFreshProgram(int count, bool diagrams) {
    const std::string program = wxStandardPaths::Get().GetExecutablePath().ToStdString();
    const std::string command = "'" + program + "' first " + std::to_string(count) + (diagrams ? " diagrams" : " equations");
    FILE* child = popen(command.c_str(), "r");
    if (!child) return 0;
    double seconds = 0;
    if (std::fscanf(child, "%lf", &seconds) != 1) seconds = 0;
    return pclose(child) == 0 ? seconds : 0;
}

int OpenWindowDocuments(wxEventLoopBase& loop, const std::string& folder, int runs, int large) {
    const int sizes[] = {1000, 4000};
    for (const bool diagrams : {false, true}) {
        if (std::getenv("QM_BENCH_ONLY") && std::string(std::getenv("QM_BENCH_ONLY")) != (diagrams ? "diagrams" : "equations"))
            continue;
        const char* kind = diagrams ? "diagrams" : "equations windows";
        double median[2], closeMedian[2];
        for (int s = 0; s < 2; ++s) {
            const std::string path = folder + "/windows.mcx";
            WriteWindowsDocument(path, sizes[s], diagrams);
            std::vector<double> times, closings;
            for (int run = 0; run < runs; ++run) {
                int windows = 0;
                double closing = 0;
                times.push_back(OpenThroughView(loop, path, &windows, &closing));
                if (std::getenv("QM_BENCH_EACH")) std::printf("  run %d: open %.1f ms, close %.1f ms\n", run, times.back() * 1e3, closing * 1e3);
                closings.push_back(closing);
                if (windows < sizes[s]) {
                    std::fprintf(stderr, "%d %s opened as %d windows\n", sizes[s], kind, windows);
                    return 1;
                }
            }
            median[s] = Median(times);
            closeMedian[s] = Median(closings);
            std::printf("%5d %s: open %.1f ms, close %.1f ms\n", sizes[s], kind, median[s] * 1e3,
                        closeMedian[s] * 1e3);
        }
        std::printf("ratio 4000/1000: open %.2f (at most 4.4), close %.2f\n", median[1] / median[0],
                    closeMedian[1] / closeMedian[0]);
        if (large > 0) {
            std::vector<double> fresh;
            for (int run = 0; run < 5; ++run) fresh.push_back(OpenInFreshProgram(4000, diagrams));
            const double seconds = OpenInFreshProgram(large, diagrams);
            if (Median(fresh) <= 0 || seconds <= 0) return 1;
            std::printf("first open in a fresh program: 4000 %s %.2f s (median of five), %d: %.1f s, "
                        "linear from 4000: %.1f s, ratio %.2f\n",
                        kind, Median(fresh), large, seconds, Median(fresh) * large / 4000.0,
                        seconds / (Median(fresh) * large / 4000.0));
            std::fflush(stdout);
        }
    }
    return 0;
}

// Kilobytes of a line of /proc/self/status.
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

// Diagrams without a place of their own (all at the default one), or one below the other.
void WritePileDocument(const std::string& path, int count, bool spread) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Document version=\"5.31\">\n";
    for (int n = 1; n <= count; ++n) {
        out << "<Diagram" << n << "><Points>2</Points>";
        if (spread) out << "<WinYPos>" << 400 * n << "</WinYPos>";
        out << "</Diagram" << n << ">\n";
    }
    out << "</Quarvelmatix_Document>\n";
}

// One function line of about the given bytes.
std::size_t WriteLongLineDocument(const std::string& path, std::size_t bytes) {
    std::string line;
    while (line.size() + 11 < bytes) line += "X+SIN(X)*2-";
    line += "X";
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Document version=\"5.31\">\n"
        << "<Functions count=\"1\"><Function1>" << line << "</Function1></Functions>\n</Quarvelmatix_Document>\n";
    return line.size();
}

// Started as "open measure pile|spread|line": opens one such document, lets the program paint
// and settle, and prints kilobytes resident (pile, spread) or peak bytes per byte of the line.
int MeasureMemory(wxEventLoopBase& loop, const std::string& folder, const std::string& kind) {
    const std::string path = folder + "/memory.mcx";
    std::size_t lineBytes = 0;
    if (kind == "line")
        lineBytes = WriteLongLineDocument(path, 10 * 1000 * 1000);
    else
        WritePileDocument(path, 4000, kind == "spread");
    const long before = StatusKb("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";
    Manager().CreateDocument(path, wxDOC_SILENT);
    const auto settle = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < settle) {
        Pump(loop);
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
    if (kind == "line")
        std::printf("%.3f\n", (StatusKb("VmHWM") - before) * 1024.0 / static_cast<double>(lineBytes));
    else
        std::printf("%ld\n", StatusKb("VmRSS"));
    std::fflush(stdout);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    std::_Exit(0);
}

// The median of five freshly started programs measuring one kind; 0 on failure.
double MemoryInFreshPrograms(const std::string& program, const std::string& kind) {
    std::vector<double> figures;
    for (int run = 0; run < 5; ++run) {
        FILE* child = popen(("'" + program + "' measure " + kind).c_str(), "r");
        if (!child) return 0;
        double figure = 0;
        if (std::fscanf(child, "%lf", &figure) != 1) figure = 0;
        if (pclose(child) != 0 || figure <= 0) return 0;
        figures.push_back(figure);
    }
    return Median(figures);
}

int CompareMemory(const std::string& program) {
    const double pile = MemoryInFreshPrograms(program, "pile");
    const double spread = MemoryInFreshPrograms(program, "spread");
    const double line = MemoryInFreshPrograms(program, "line");
    if (pile <= 0 || spread <= 0 || line <= 0) return 1;
    std::printf("4000 diagrams at one place %.0f MB resident, one below the other %.0f MB, ratio %.2f (at most 1.5)\n",
                pile / 1024, spread / 1024, pile / spread);
    std::printf("a 10 MB function line: peak %.1f bytes per byte (at most 60)\n", line);
    return 0;
}

void Finish(wxEventLoopBase& loop, const std::string& folder) {
    if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close(true);
    for (int i = 0; i < 200 && !wxTopLevelWindows.empty(); ++i) {
        Pump(loop);
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

}  // namespace

int main(int argc, char** argv) {
    char** const programArgv = argv;
    const bool first = argc > 3 && std::string(argv[1]) == "first";
    const bool measure = argc > 2 && std::string(argv[1]) == "measure";
    if (argc > 1 && std::string(argv[1]) == "memory") return CompareMemory(argv[0]);
    const bool windowsOnly = argc > 1 && std::string(argv[1]) == "windows";
    if (windowsOnly) {
        --argc;
        ++argv;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool comments = argc > 2 && std::string(argv[2]) == "comments";
    const int large = windowsOnly && argc > 2 ? std::atoi(argv[2]) : 0;
    std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qm-open-XXXXXX";
    if (!mkdtemp(folder.data())) return 1;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    // The toolkit's list of recently used files too: rewriting a long one after each open
    // would land in the timings.
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 0);
    wxApp::SetInstance(new MyApp);
    int programArgc = 1;
    if (!wxEntryStart(programArgc, programArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "The toolkit did not start (is there a display?)\n");
        return 1;
    }
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    CloseAll(loop);

    if (measure) return MeasureMemory(loop, folder, programArgv[2]);
    if (first) return OpenFirst(loop, folder, std::atoi(programArgv[2]), std::string(programArgv[3]) == "diagrams");
    if (windowsOnly) {
        const int failed = OpenWindowDocuments(loop, folder, runs, large);
        Finish(loop, folder);
        return failed;
    }

    const std::string path = folder + "/large.mcx";
    WriteLargeDocument(path, comments);
    std::vector<double> modelOpens, viewOpens, modelSaves, viewSaves, encodes, decodes;
    const wxImage picture = SamplePicture();
    int windows = 0;
    for (int run = 0; run < runs; ++run) {
        std::vector<unsigned char> xpm;
        encodes.push_back(Seconds([&] { xpm = PictureXpm::Encode(picture); }));
        decodes.push_back(Seconds([&] { PictureXpm::Decode(xpm.data(), xpm.size()); }));
        TQMDocument model;
        modelOpens.push_back(Seconds([&] { model.ReadDocumentFile(path); }));
        modelSaves.push_back(Seconds([&] { WriteModel(model, folder + "/model.mcx"); }));

        viewOpens.push_back(Seconds([&] {
                                Manager().CreateDocument(path, wxDOC_SILENT);
                                Pump(loop);
                            }));
        auto* view = dynamic_cast<TQMView*>(Manager().GetCurrentView());
        if (!view || !view->functionEditor) {
            std::fprintf(stderr, "the document did not open\n");
            return 1;
        }
        windows = static_cast<int>(view->functionEditor->GetChildren().size());
        viewSaves.push_back(Seconds([&] { view->document->OnSaveDocument(folder + "/view.mcx"); }));
        CloseAll(loop);
    }
    const double modelOpen = Median(modelOpens), viewOpen = Median(viewOpens), modelSave = Median(modelSaves),
                 viewSave = Median(viewSaves), encode = Median(encodes), decode = Median(decodes);
    std::printf("document: %d function lines%s, %d diagrams of %u points, %d equations windows, %d pictures\n",
                FunctionLines, comments ? " with comments" : "", Diagrams, PointsPerGraph, EquationsWindows,
                Pictures);
    std::printf("embedded windows built: %d\n", windows);
    std::printf("open:  data model %.1f ms, through the view %.1f ms, ratio %.2f (at most 1.5)\n",
                modelOpen * 1e3, viewOpen * 1e3, viewOpen / modelOpen);
    std::printf("one picture of 320x200 pixels in as many colours: XPM written %.1f ms, read %.1f ms\n",
                encode * 1e3, decode * 1e3);
    std::printf("save:  data model %.1f ms, through the view %.1f ms, ratio %.2f (at most 1.5)\n",
                modelSave * 1e3, viewSave * 1e3, viewSave / modelSave);
    // Every run's ratios too: on a busy machine the spread tells how far the median can be trusted.
    std::printf("runs (open ratio / save ratio):");
    for (std::size_t i = 0; i < viewOpens.size(); ++i)
        std::printf(" %.2f/%.2f", viewOpens[i] / modelOpens[i], viewSaves[i] / modelSaves[i]);
    std::printf("\n");

    Finish(loop, folder);
    return 0;
}
