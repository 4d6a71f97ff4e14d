// Cost of one repaint after a one-character change in a realized editor window: the caret line
// changed, laid out and repainted, the scroll bars set. A document of 20,000 lines against one
// of 100, the caret in the middle of each; the ratio shows whether the cost grows with the
// document. Counters show how many lines were laid out and drawn per change.
// The typing case does the same through the key handlers: a character typed and then taken
// back with Backspace, each delivered as the toolkit does (a character or key event processed
// by the editor), with the undo record, layout and repaint that follow.
// The printing cases, on the large document on A4: counting its pages (the print layout
// included) against one full relayout of the screen, and drawing its last page into a memory DC
// against drawing its first; each the median of five.
// The clipboard cases: pasting 1 MB of text with LF line ends against inserting the same text
// with CR LF directly (target: paste <= 1.2 x insert), and copying 800 lines offering every
// flavour (text, marker, metafile, PNG, SVG) against drawing them into a memory bitmap at zoom
// 1 (target: copy <= 4 x draw), with the time the metafile takes when asked for afterwards;
// each the median of five runs.
// Needs a display (run under xvfb-run with GDK_BACKEND=x11).
//
//   editor_window [large lines] [small lines] [changes] [clipboard]   (defaults 20000 100 400;
//   "clipboard" runs only the clipboard cases, "paste" only the paste case, "copy" only the
//   copy case, "search" only replace all and the text strip, "large" only the large text cases,
//   "macro-text" only the large macro case)

#include "bench/event_pump.h"
#include "bench/median.h"
#include "editor/gui/QMPrintOut.h"
#include "editor/gui/TQMEdit.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

const wchar_t* const Kinds[] = {
    L" Damped oscillation of the circuit, with the values measured on the bench",
    L" \fq\x18Results\f0 of the second series",
    L"f1(x)=[A_0]*exp(-x\\[tau])*sin(2*pi*[f_r]*x)",
    L"g(x) = (x^2+1)\\(x^3-2*x+1) + sqrt(x)\\2",
    L"h(x)=1\\(1+1\\(1+x^2))",
    L"y=max(x;0)^(1\\3)-[k_1]*x\\([k_2]+x)",
    L"",
    L"p(x)=(a+b)*(c+d)\\e+x^2\\3-1 1\\2",
    L"\fP",
};

void Settle() { PumpUntilQuiet(60, 3000); }

struct Result {
    double microseconds = 0;  // per change, the best of several rounds
    double laidOut = 0;       // lines laid out per change
    double drawn = 0;         // lines drawn per change
    bool synchronous = true;  // every repaint happened inside Update
};

TQMEdit* MakeEditor(wxFrame& frame, int lines)
{
    auto* editor = new TQMEdit(&frame, 1000, wxPoint(0, 0), frame.GetClientSize(),
                               wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, "QM_Edit", nullptr,
                               EditMode::FunctionEditor);
    BruchArrObj& list = editor->Lines();
    list.Reset();
    list.Select(1);
    for (int i = 0; i < lines; ++i) {
        if (i > 0) list.AppendNew();
        list.Current().text = Kinds[i % (sizeof Kinds / sizeof *Kinds)];
    }
    editor->BeginMeasuring();
    editor->LayoutLines(1, editor->LineCount(), false);
    editor->EndMeasuring();
    return editor;
}

// The median of five runs of f; after runs the untimed work that resets what f changed.
template <class F, class G>
double MedianMs(F f, G after)
{
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        f();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        after();
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

template <class F>
double MedianMs(F f)
{
    return MedianMs(f, [] {});
}

void MeasurePrinting(wxFrame& frame, int lines)
{
    TQMEdit* editor = MakeEditor(frame, lines);
    editor->SetPageSettings(210, 297, 15, 15, 15, 15, false, false);
    Settle();
    const double relayout = MedianMs([&] {
        editor->BeginMeasuring();
        editor->LayoutLines(1, editor->LineCount(), false);
        editor->EndMeasuring();
    });
    QMPrintOut out(editor, "bench");
    const double count =
        MedianMs([&] { out.CountPages(nullptr); }, [&] { editor->RestoreScreenLayout(); });

    const PageGeometry page = editor->PagePixels();
    wxBitmap bitmap(page.width, page.height, 24);
    wxMemoryDC dc(bitmap);
    out.CountPages(&dc);
    const int last = out.PageCount();
    const double first = MedianMs([&] { editor->DrawPage(dc, 1); });
    const double lastPage = MedianMs([&] { editor->DrawPage(dc, last); });
    const double walked = MedianMs([&] {
        editor->ForgetPageStarts();
        editor->DrawPage(dc, last);
    });
    editor->RestoreScreenLayout();
    dc.SelectObject(wxNullBitmap);
    std::printf("printing %d lines on A4 (%d pages, %d with content; median of 5)\n", lines, last,
                out.PrintedPages());
    std::printf("  counting pages, print layout included: %8.2f ms; full screen relayout: %8.2f ms;"
                " ratio %.2f (target <= 1.5)\n",
                count, relayout, count / relayout);
    std::printf("  drawing the last page: %8.3f ms; the first: %8.3f ms; ratio %.2f (target <= 2)\n",
                lastPage, first, lastPage / first);
    std::printf("  the last page without the kept page starts: %8.3f ms\n", walked);
    editor->Destroy();
    Settle();
}

Result Measure(wxFrame& frame, int lines, int changes, bool typing)
{
    TQMEdit* editor = MakeEditor(frame, lines);
    BruchArrObj& list = editor->Lines();
    // The caret on a function line in the middle, shown.
    int middle = lines / 2;
    while (middle % 9 != 4) ++middle;
    editor->Selection().Set(TextPos{1, middle + 1}, TextPos{1, middle + 1}, false);
    editor->ScrollToLine(std::max(1, middle - 5), false);
    editor->RefreshAll(true);
    editor->SetFocus();
    Settle();

    Result result;
    result.microseconds = 1e30;
    const int line = middle + 1;
    for (int round = 0; round < 5; ++round) {
        const long long laidOut = editor->LinesLaidOut();
        const long long drawn = editor->LinesDrawn();
        const auto start = Clock::now();
        if (typing) {
            list.Select(line);
            list.Current().text = Kinds[4];
            editor->Selection().Set(TextPos{1, line}, TextPos{1, line}, false);
        }
        for (int i = 0; i < changes && typing; ++i) {
            // A character typed, then taken back with Backspace, so the line stays alike.
            wxKeyEvent typed(i % 2 == 0 ? wxEVT_CHAR : wxEVT_KEY_DOWN);
            typed.m_keyCode = i % 2 == 0 ? 'z' : WXK_BACK;
            typed.m_uniChar = i % 2 == 0 ? 'z' : WXK_BACK;
            typed.SetEventObject(editor);
            const long long paints = editor->Paints();
            editor->GetEventHandler()->ProcessEvent(typed);
            if (editor->Paints() == paints) {
                result.synchronous = false;
                while (editor->Paints() == paints) RunPending();
            }
        }
        for (int i = 0; i < changes && !typing; ++i) {
            list.Select(line);
            FormatStrObj& text = list.Current().text;
            // Type a character and take it back on alternate changes, so the line stays alike.
            if (i % 2 == 0)
                text.InsertChar(1, L'z');
            else
                text.Remove(1, 1);
            editor->Selection().previousCaret = editor->Selection().end;
            editor->BeginMeasuring();
            editor->LayoutLines(line, line, true);
            editor->EndMeasuring();
            const long long paints = editor->Paints();
            editor->RedrawCaretLine();
            if (editor->Paints() == paints) {
                result.synchronous = false;
                while (editor->Paints() == paints) RunPending();
            }
            editor->UpdateScrollbars(true, 0, true);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        result.microseconds = std::min(result.microseconds, seconds * 1e6 / changes);
        result.laidOut = double(editor->LinesLaidOut() - laidOut) / changes;
        result.drawn = double(editor->LinesDrawn() - drawn) / changes;
        Settle();
    }
    editor->Destroy();
    Settle();
    return result;
}

TQMEdit* NewEditor(wxFrame& frame)
{
    auto* editor = new TQMEdit(&frame, 1000, wxPoint(0, 0), frame.GetClientSize(),
                               wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, "QM_Edit", nullptr,
                               EditMode::FunctionEditor);
    Settle();
    return editor;
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of this thread in seconds: unlike the elapsed time, it does not count the
// time other programs on a busy machine take, so the ratios it gives are steadier.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The runs in milliseconds, in the order they ran.
std::string Runs(const std::vector<double>& seconds)
{
    std::string text;
    for (double s : seconds) {
        char one[32];
        std::snprintf(one, sizeof one, "%s%.1f", text.empty() ? "" : " ", s * 1e3);
        text += one;
    }
    return text;
}

// Function lines of about a megabyte, joined with the given line end.
std::wstring Megabyte(const wchar_t* lineEnd)
{
    std::wstring text;
    for (int i = 0; text.size() < 1000000; ++i) {
        if (i > 0) text += lineEnd;
        const wchar_t* kind = Kinds[2 + i % 4];
        text += kind;
    }
    return text;
}

void MeasurePaste(wxFrame& frame)
{
    const std::wstring lf = Megabyte(L"\n");
    std::wstring crlf;
    for (wchar_t c : lf) {
        if (c == L'\n') crlf += L'\r';
        crlf += c;
    }
    std::vector<double> paste, insert, pasteCpu, insertCpu;
    int lines = -1;
    const auto timeInsert = [&] {
        TQMEdit* editor = NewEditor(frame);
        const auto start = Clock::now();
        const double cpu = ThreadSeconds();
        editor->InsertText(crlf.c_str(), true, true, false);
        insert.push_back(Seconds(start));
        insertCpu.push_back(ThreadSeconds() - cpu);
        if (lines >= 0 && editor->LineCount() != lines) std::printf("  (inserted %d lines, pasted %d)\n", editor->LineCount(), lines);
        lines = editor->LineCount();
        editor->Destroy();
        Settle();
    };
    const auto timePaste = [&] {
        TQMEdit* editor = NewEditor(frame);
        PictureClipboard::Put(new wxTextDataObject(wxString(lf)));
        const auto start = Clock::now();
        const double cpu = ThreadSeconds();
        editor->PasteFromClipboard();
        paste.push_back(Seconds(start));
        pasteCpu.push_back(ThreadSeconds() - cpu);
        if (lines >= 0 && editor->LineCount() != lines) std::printf("  (pasted %d lines, inserted %d)\n", editor->LineCount(), lines);
        lines = editor->LineCount();
        editor->Destroy();
        Settle();
    };
    // Each goes first in turn: the first of a pair meets the memory the other has just freed.
    for (int run = 0; run < 5; ++run) {
        if (run % 2 == 0) {
            timeInsert();
            timePaste();
        } else {
            timePaste();
            timeInsert();
        }
    }
    const double p = Median(paste), i = Median(insert);
    std::printf("paste of %zu characters with LF ends against InsertText with CR LF (median of 5)\n",
                lf.size());
    std::printf("  paste %8.1f ms, insert %8.1f ms, ratio %.2f (target <= 1.2)\n", p * 1e3, i * 1e3,
                p / i);
    std::printf("  runs: paste %s; insert %s ms\n", Runs(paste).c_str(), Runs(insert).c_str());
    std::printf("  processor time: paste %8.1f ms, insert %8.1f ms, ratio %.2f; runs: paste %s; insert %s ms\n",
                Median(pasteCpu) * 1e3, Median(insertCpu) * 1e3, Median(pasteCpu) / Median(insertCpu),
                Runs(pasteCpu).c_str(), Runs(insertCpu).c_str());
}

void MeasureCopy(wxFrame& frame)
{
    TQMEdit* editor = NewEditor(frame);
    BruchArrObj& list = editor->Lines();
    list.Reset();
    list.Select(1);
    // As many lines as a picture of them can hold: a copy of more offers its text alone.
    const int lines = 800;
    for (int i = 0; i < lines; ++i) {
        if (i > 0) list.AppendNew();
        list.Current().text = Kinds[i % (sizeof Kinds / sizeof *Kinds)];
    }
    editor->BeginMeasuring();
    editor->LayoutLines(1, editor->LineCount(), false);
    editor->EndMeasuring();
    list.Select(lines);
    editor->Selection().Set(TextPos{0, 1},
                            TextPos{static_cast<int>(list.Current().text.VisibleLength()), lines}, false);
    wxSize size;
    {
        wxBitmap probe(1, 1, 24);
        wxMemoryDC dc(probe);
        size = editor->DrawSelectedLines(dc);
    }
    if (!PictureClipboard::FitsBitmap(size)) {
        std::printf("the picture of %d lines (%dx%d) does not fit a bitmap: the copy would offer text only\n", lines,
                    size.x, size.y);
        editor->Destroy();
        Settle();
        return;
    }
    std::vector<double> copy, draw, asked, copyCpu, drawCpu, askedCpu;
    size_t metafileBytes = 0;
    for (int run = 0; run < 5; ++run) {
        auto start = Clock::now();
        double cpu = ThreadSeconds();
        {
            wxBitmap bitmap(size.x, size.y, 24);
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            editor->DrawSelectedLines(dc);
        }
        draw.push_back(Seconds(start));
        drawCpu.push_back(ThreadSeconds() - cpu);
        start = Clock::now();
        cpu = ThreadSeconds();
        editor->CopyToClipboard(false);
        copy.push_back(Seconds(start));
        copyCpu.push_back(ThreadSeconds() - cpu);
        Settle();
        // The metafile as a program asks for it: drawn then.
        start = Clock::now();
        cpu = ThreadSeconds();
        {
            wxClipboardLocker lock;
            wxCustomDataObject metafile(PictureClipboard::EmfFormat());
            if (!!lock && wxTheClipboard->GetData(metafile)) metafileBytes = metafile.GetSize();
        }
        asked.push_back(Seconds(start));
        askedCpu.push_back(ThreadSeconds() - cpu);
        Settle();
    }
    editor->Destroy();
    Settle();
    const double c = Median(copy), d = Median(draw);
    std::printf("copy of %d lines offering every flavour (text, marker, metafile, PNG, SVG) against drawing them "
                "at zoom 1 into a %dx%d bitmap (median of 5)\n", lines, size.x, size.y);
    std::printf("  copy %8.1f ms, draw %8.1f ms, ratio %.2f (target <= 4)\n", c * 1e3, d * 1e3, c / d);
    std::printf("  runs: copy %s; draw %s ms\n", Runs(copy).c_str(), Runs(draw).c_str());
    std::printf("  processor time: copy %8.1f ms, draw %8.1f ms, ratio %.2f; runs: copy %s; draw %s ms\n",
                Median(copyCpu) * 1e3, Median(drawCpu) * 1e3, Median(copyCpu) / Median(drawCpu),
                Runs(copyCpu).c_str(), Runs(drawCpu).c_str());
    std::printf("  the metafile (%zu bytes) drawn when asked for through the clipboard: %8.1f ms, processor time "
                "%8.1f ms (this thread's; runs %s ms)\n",
                metafileBytes, Median(asked) * 1e3, Median(askedCpu) * 1e3, Runs(askedCpu).c_str());
}

} // namespace

void MeasureSearchAndStrip(wxWindow& parent);
int MeasureLargeText(char** argv, int argc, int first);

int main(int argc, char** argv)
{
    const int large = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int small = argc > 2 ? std::atoi(argv[2]) : 100;
    const int changes = argc > 3 ? std::atoi(argv[3]) : 400;
    // Large text (editor_large.cpp) runs its cases in processes of their own.
    if (argc > 4 && (std::string(argv[4]) == "large" || std::string(argv[4]) == "paste-once" ||
                     std::string(argv[4]) == "open-once" || std::string(argv[4]) == "document" ||
                     std::string(argv[4]) == "macro" || std::string(argv[4]) == "macro-once" ||
                     std::string(argv[4]) == "macro-text"))
        return MeasureLargeText(argv, argc, 4);
    setenv("GDK_BACKEND", "x11", 0);
    wxApp::SetInstance(new wxApp);
    int one = 1;
    char name[] = "editor_window";
    char* args[] = {name, nullptr};
    if (!wxEntryStart(one, args)) {
        std::fprintf(stderr, "The toolkit did not start (is there a display?)\n");
        return 1;
    }
    int status = 1;
    if (wxTheApp->CallOnInit()) {
        wxInitAllImageHandlers();  // the clipboard's picture flavours are PNG
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxDefaultSize);
        frame->SetClientSize(800, 600);
        frame->Show();
        Settle();
        const std::string only = argc > 4 ? argv[4] : "";
        const bool onlyClipboard = only == "clipboard" || only == "paste" || only == "copy";
        // Replace all and the text strip (editor_search.cpp); "search" runs only them.
        if (only.empty() || only == "search") MeasureSearchAndStrip(*frame);
        if (only == "search") {
            frame->Destroy();
            Settle();
            wxTheApp->OnExit();
            wxEntryCleanup();
            return 0;
        }
        if (only != "copy") MeasurePaste(*frame);
        if (only != "paste") MeasureCopy(*frame);
        for (const bool typing : {false, true}) {
            if (onlyClipboard) break;
            const Result big = Measure(*frame, large, changes, typing);
            const Result little = Measure(*frame, small, changes, typing);
            if (typing)
                std::printf("keystrokes through the key handlers, typed character and Backspace (best of 5 x %d)\n", changes);
            else
                std::printf("one-character change, laid out, repainted, scroll bars set "
                            "(best of 5 x %d)\n", changes);
            std::printf("  %6d lines: %9.1f us per change, %.2f lines laid out, %.2f lines drawn%s\n",
                        large, big.microseconds, big.laidOut, big.drawn,
                        big.synchronous ? "" : " (repaint waited for)");
            std::printf("  %6d lines: %9.1f us per change, %.2f lines laid out, %.2f lines drawn%s\n",
                        small, little.microseconds, little.laidOut, little.drawn,
                        little.synchronous ? "" : " (repaint waited for)");
            std::printf("  ratio large / small: %.2f (target <= 1.5)\n",
                        big.microseconds / little.microseconds);
        }
        if (!onlyClipboard) MeasurePrinting(*frame, large);
        frame->Destroy();
        Settle();
        status = 0;
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
