// The work the program does after a user's action, for nobody, through the whole program: each
// figure the median of several runs (five unless asked), each run in a process of its own, beside
// a yardstick measured in the same run. Times are the processor time the program spent.
//   tip N:  N lines "[fK] = SIN(X)*K" pasted into the function editor (the view ends at the last
//           line), the mouse rests on a definition until its value tip shows (target: at most
//           50 ms). Yardstick: the same wait with the mouse resting where no tip comes.
//   jump N: the same N lines and the page scrolled back to its diagram, the mouse jumps from the
//           window's corner onto the diagram (target: at most 30 ms). Yardstick: the same
//           wait with the mouse jumping to another place outside the window.
//   moves N: the same N lines, 100 small moves of the mouse over the text, each handled before
//           the next, until the program is quiet again. Yardstick: the same number of waits
//           for one event of the program's own, the mouse outside the window.
//   paint:  a full repaint of the editor over a page of definitions, fractions, comments and
//           indexed labels (target: at most 3 times the yardstick), beside the toolkit's plain
//           drawing of the same lines, one DrawText per line, in a window of the same size.
//   idle N: N diagrams one below the other, the function editor focused, the program left
//           alone: processor ticks (1/100 s) per second (target: at most 0.5). Yardsticks: the
//           same with a diagram focused, where no caret blinks, and with one diagram.
// Needs a display with a window manager (without one, no mouse event reaches a diagram on the
// page), e.g. Xvfb with openbox:
//     Xvfb :77 -screen 0 1280x1024x24 -dpi 96 & DISPLAY=:77 openbox &
//     DISPLAY=:77 build/bench/bench/after_action [runs]
// A single run: "after_action once tip|jump|moves|paint|idle [N]" prints "run FIGURE YARDSTICK".

#include "bench/child_run.h"
#include "bench/event_pump.h"
#include "bench/median.h"
#include "bench/program_run.h"
#include "app/QMDocManager.h"
#include "app/TQMView.h"
#include "document/DocumentXml.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"
#include "editor/gui/ToolWindow.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/dataobj.h>
#include <wx/eventfilter.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <time.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

double CpuMilliseconds(const std::function<void()>& work) {
    const double start = CpuSeconds();
    work();
    return (CpuSeconds() - start) * 1e3;
}

void Pump(int quietMilliseconds) { PumpUntilQuiet(quietMilliseconds, 20000, true); }

TQMView* NewDocument() {
    if (!wxGetApp().DocManager->CreateDocument(wxEmptyString, wxDOC_NEW)) return nullptr;
    auto* view = dynamic_cast<TQMView*>(wxGetApp().DocManager->GetCurrentView());
    return view && view->functionEditor && view->GetFrame() ? view : nullptr;
}

void Paste(TQMEditSearch& editor, const std::wstring& text) {
    PictureClipboard::Put(new wxTextDataObject(wxString(text)));
    editor.PasteFromClipboard();
    Pump(50);
}

std::wstring Definitions(int count) {
    std::wstring text;
    for (int k = 1; k <= count; ++k) {
        if (k > 1) text += L'\n';
        text += L"[f" + std::to_wstring(k) + L"] = SIN(X)*" + std::to_wstring(k);
    }
    return text;
}

// The four kinds of lines, over and over: definitions, fractions, comments, indexed labels.
std::vector<std::wstring> MixedLines(int count) {
    std::vector<std::wstring> lines;
    for (int k = 1; k <= count; ++k) {
        const std::wstring n = std::to_wstring(k);
        switch (k % 4) {
        case 1: lines.push_back(L"[f" + n + L"] = SIN(X)*" + n); break;
        case 2: lines.push_back(L"[g" + n + L"] = (X+" + n + L")\\(X-1)+1\\2"); break;
        case 3: lines.push_back(L"\"A comment on the line " + n + L" and what follows\""); break;
        default: lines.push_back(L"[v_" + n + L"] = 3*[a_max]+[b_" + n + L"]"); break;
        }
    }
    return lines;
}

void CloseAll() {
    CloseDocumentsUnasked();
    Pump(20);
}

// Runs the program's own event loop, as it waits for the user, until done() holds after some
// event or limitMilliseconds pass; then for settleMilliseconds more. False when done() never held.
// No timer ticks meanwhile: each would wake the program's idle work.
class LoopUntil : public wxEventFilter {
public:
    explicit LoopUntil(const std::function<bool()>& done) : done_(done) { wxEvtHandler::AddFilter(this); }
    ~LoopUntil() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent&) override {
        if (!held_ && done_()) {
            held_ = true;
            onHeld();
        }
        return Event_Skip;
    }
    bool held_ = false;
    std::function<void()> onHeld;

private:
    std::function<bool()> done_;
};

bool RunLoop(const std::function<bool()>& done, int limitMilliseconds, int settleMilliseconds) {
    wxGUIEventLoop loop;
    wxTimer limit, settle;
    limit.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    settle.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    LoopUntil until(done);
    until.onHeld = [&] {
        limit.Stop();
        settle.StartOnce(std::max(settleMilliseconds, 1));
    };
    limit.StartOnce(limitMilliseconds);
    loop.Run();
    return until.held_;
}

// A new document with count definitions pasted into its function editor, the view at the end.
TQMEditSearch* PastedDocument(int count) {
    TQMView* view = NewDocument();
    if (!view) return nullptr;
    TQMEditSearch& editor = *view->functionEditor;
    view->GetFrame()->SetSize(900, 700);
    editor.SetFocus();
    Pump(100);
    Paste(editor, Definitions(count));
    Pump(300);
    return &editor;
}

// Processor time of one value tip, and of the same wait where no tip comes.
int TipRun(int count) {
    TQMEditSearch* pasted = PastedDocument(count);
    if (!pasted) return 1;
    TQMEditSearch& editor = *pasted;
    wxUIActionSimulator mouse;
    const wxRect client(editor.GetClientSize());
    const auto onLine = [&](int eighths) { return editor.ClientToScreen(wxPoint(60, client.height * eighths / 8)); };
    const wxPoint away = editor.GetParent()->GetScreenRect().GetBottomRight() + wxPoint(20, 20);
    const auto tipShown = [&] { return editor.TipWindow() != nullptr && editor.TipWindow()->IsShown(); };
    const auto moveAway = [&] {
        mouse.MouseMove(away);
        return RunLoop([&] { return editor.TipWindow() == nullptr; }, 6000, 200);
    };
    const auto rest = [&](const wxPoint& at) {
        if (!moveAway()) return -1.0;
        bool shown = false;
        const long long paints = editor.Paints(), lines = editor.LinesDrawn(), runs = editor.RunsDrawn(),
                        pixels = editor.PaintedPixels();
        const double ms = CpuMilliseconds([&] {
            mouse.MouseMove(at);
            shown = RunLoop(tipShown, 3000, 300);
        });
        std::fprintf(stderr, "  tip %.1f ms, %lld paints of %lld pixels, %lld lines and %lld runs drawn\n", ms,
                     editor.Paints() - paints, editor.PaintedPixels() - pixels, editor.LinesDrawn() - lines,
                     editor.RunsDrawn() - runs);
        return shown ? ms : -1.0;
    };
    // The first tip also brings the diagrams up to date after the paste.
    if (rest(onLine(4)) < 0) {
        std::fprintf(stderr, "no tip came\n");
        return 1;
    }
    std::vector<double> tips;
    for (int eighths : {2, 5, 7}) {
        const double ms = rest(onLine(eighths));
        if (ms < 0) {
            std::fprintf(stderr, "no tip came\n");
            return 1;
        }
        tips.push_back(ms);
    }
    // The wait alone: the mouse resting outside the editor as long as a tip takes.
    moveAway();
    const long long paints = editor.Paints(), lines = editor.LinesDrawn();
    const double wait = CpuMilliseconds([&] { RunLoop([] { return false; }, 800, 0); });
    std::fprintf(stderr, "  wait %.1f ms, %lld paints, %lld lines drawn\n", wait, editor.Paints() - paints,
                 editor.LinesDrawn() - lines);
    std::printf("run %.3f %.3f\n", Median(tips), wait);
    std::fflush(stdout);
    CloseAll();
    return 0;
}

// Counts the motion events that reach a window or one inside it.
class MotionCount : public wxEventFilter {
public:
    explicit MotionCount(wxWindow& target) : target_(target) { wxEvtHandler::AddFilter(this); }
    ~MotionCount() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_MOTION) return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (window && (window == &target_ || target_.IsDescendant(window))) ++count;
        return Event_Skip;
    }
    long count = 0;

private:
    wxWindow& target_;
};

// A run that cannot go on: the documents go unasked, so that no question holds up the end.
int Fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    CloseAll();
    return 1;
}

wxPoint Away(wxWindow& editor) { return editor.GetParent()->GetScreenRect().GetBottomRight() + wxPoint(20, 20); }

// Processor time of the mouse jumping from the window's corner onto the diagram until the
// program is quiet again, beside a jump to another place outside the window.
int JumpRun(int count) {
    TQMEditSearch* pasted = PastedDocument(count);
    if (!pasted) return 1;
    TQMEditSearch& editor = *pasted;
    editor.ScrollToLine(1, false);
    Pump(300);
    wxWindow* diagram = nullptr;
    for (wxWindow* child : editor.GetChildren())
        if (child->IsShown() && editor.GetClientRect().Contains(child->GetRect().GetPosition())) diagram = child;
    if (!diagram) return Fail("no diagram in view");
    wxUIActionSimulator mouse;
    const wxPoint away = Away(editor);
    const wxRect onDiagram = diagram->GetScreenRect();
    // Left alone for a while, so that the paste's late work is done before the first jump.
    mouse.MouseMove(away);
    RunLoop([] { return false; }, 1000, 0);
    std::vector<double> jumps, waits;
    for (int round = 0; round < 3; ++round) {
        mouse.MouseMove(away);
        RunLoop([] { return false; }, 400, 0);
        MotionCount motions(*diagram);
        const double ms = CpuMilliseconds([&] {
            mouse.MouseMove(onDiagram.GetPosition() + wxPoint(onDiagram.width / 2 + round * 7, onDiagram.height / 2));
            if (!RunLoop([&] { return motions.count > 0; }, 3000, 300)) motions.count = -1;
        });
        if (motions.count < 0) return Fail("the diagram saw no move");
        jumps.push_back(ms);
        mouse.MouseMove(away);
        RunLoop([] { return false; }, 400, 0);
        waits.push_back(CpuMilliseconds([&] {
            mouse.MouseMove(away + wxPoint(40 + round * 7, 10));
            RunLoop([] { return false; }, 300, 0);
        }));
        std::fprintf(stderr, "  jump %.1f ms, wait %.1f ms\n", jumps.back(), waits.back());
    }
    std::printf("run %.3f %.3f\n", Median(jumps), Median(waits));
    std::fflush(stdout);
    CloseAll();
    return 0;
}

// Processor time of 100 small moves over the text, each handled before the next, until the
// program is quiet again; beside as many waits for an event of the program's own.
int MovesRun(int count) {
    TQMEditSearch* pasted = PastedDocument(count);
    if (!pasted) return 1;
    TQMEditSearch& editor = *pasted;
    wxUIActionSimulator mouse;
    const wxPoint away = Away(editor);
    const wxPoint start = editor.ClientToScreen(wxPoint(60, editor.GetClientSize().y / 3));
    mouse.MouseMove(away);
    RunLoop([] { return false; }, 1000, 0);
    constexpr int Moves = 100;
    std::vector<double> moves, waits;
    for (int round = 0; round < 3; ++round) {
        mouse.MouseMove(away);
        RunLoop([&] { return editor.TipWindow() == nullptr; }, 6000, 400);
        MotionCount motions(editor);
        bool handled = true;
        const double ms = CpuMilliseconds([&] {
            for (int i = 0; i < Moves && handled; ++i) {
                const long before = motions.count;
                mouse.MouseMove(start + wxPoint(2 * i, i % 3));
                handled = RunLoop([&] { return motions.count > before; }, 3000, 1);
            }
            RunLoop([] { return false; }, 300, 0);
        });
        if (!handled) return Fail("a move did not reach the editor");
        moves.push_back(ms);
        mouse.MouseMove(away);
        RunLoop([&] { return editor.TipWindow() == nullptr; }, 6000, 400);
        wxTimer tick;
        long ticks = 0;
        tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
        waits.push_back(CpuMilliseconds([&] {
            for (int i = 0; i < Moves; ++i) {
                const long before = ticks;
                tick.StartOnce(1);
                RunLoop([&] { return ticks > before; }, 3000, 1);
            }
            RunLoop([] { return false; }, 300, 0);
        }));
        std::fprintf(stderr, "  %d moves %.1f ms, %d waits %.1f ms\n", Moves, moves.back(), Moves, waits.back());
    }
    std::printf("run %.3f %.3f\n", Median(moves), Median(waits));
    std::fflush(stdout);
    CloseAll();
    return 0;
}

// The yardstick of the paint: the same lines, one DrawText per line in the editor's font.
class PlainLines : public wxWindow {
public:
    PlainLines(wxWindow* parent, const std::vector<std::wstring>& lines, const wxFont& font, int step)
        : wxWindow(parent, wxID_ANY), lines_(lines), step_(step) {
        SetFont(font);
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(GetFont());
            int y = 0;
            for (const std::wstring& line : lines_) {
                if (y > GetClientSize().y) break;
                dc.DrawText(line, 8, y);
                y += step_;
            }
            ++paints;
        });
    }
    long paints = 0;

private:
    std::vector<std::wstring> lines_;
    int step_;
};

double PaintMilliseconds(wxWindow& window, int times) {
    window.Refresh();
    window.Update();
    return CpuMilliseconds([&] {
        for (int i = 0; i < times; ++i) {
            window.Refresh();
            window.Update();
        }
    }) / times;
}

int PaintRun() {
    TQMView* view = NewDocument();
    if (!view) return 1;
    TQMEditSearch& editor = *view->functionEditor;
    view->GetFrame()->SetSize(900, 700);
    editor.SetFocus();
    Pump(100);
    const std::vector<std::wstring> lines = MixedLines(200);
    std::wstring text;
    for (const std::wstring& line : lines) text += (text.empty() ? L"" : L"\n") + line;
    Paste(editor, text);
    editor.ScrollToLine(1, false);
    Pump(200);
    const wxSize size = editor.GetClientSize();
    auto* plainFrame = new wxFrame(nullptr, wxID_ANY, "plain lines");
    auto* plain = new PlainLines(plainFrame, lines, editor.GetFont(), editor.HalfUnit() * 2);
    plainFrame->SetClientSize(size);
    plain->SetSize(size);
    plainFrame->Show();
    Pump(200);
    constexpr int Times = 30;
    std::vector<double> edited, plainTimes;
    for (int round = 0; round < 3; ++round) {
        edited.push_back(PaintMilliseconds(editor, Times));
        plainTimes.push_back(PaintMilliseconds(*plain, Times));
    }
    if (plain->paints < Times) {
        std::fprintf(stderr, "the plain window did not paint\n");
        return 1;
    }
    std::printf("run %.3f %.3f\n", Median(edited), Median(plainTimes));
    std::fflush(stdout);
    plainFrame->Destroy();
    Pump(20);
    CloseAll();
    return 0;
}

void WriteDiagrams(const std::string& path, int count) {
    QMDaten data(DefaultNumListFormat);
    DiagDataPtArrObj written;
    for (int n = 0; n < count; ++n) {
        data.Diagrams->AppendNew();
        DiagDataObj& d = data.Diagrams->Current();
        d.WinYPos = 20 * n;
        written.AppendNew();
        written.Current() = &d;
    }
    std::ofstream out(path, std::ios::binary);
    WriteDocumentXml(data, out, written);
}

// Processor ticks per second the program's own event loop spends while left alone.
double IdleTicksPerSecond(int seconds) {
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(seconds * 1000);
    return CpuMilliseconds([&] { loop.Run(); }) / 10.0 / seconds;
}

int IdleRun(int count) {
    const std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const std::string path = folder + "/qm-bench-idle-" + std::to_string(getpid()) + ".mcx";
    WriteDiagrams(path, count);
    wxGetApp().DocManager->CreateDocument(path, wxDOC_SILENT);
    std::remove(path.c_str());
    Pump(500);
    auto* view = dynamic_cast<TQMView*>(wxGetApp().DocManager->GetCurrentView());
    if (!view || !view->functionEditor) return 1;
    TQMEditSearch& editor = *view->functionEditor;
    if (static_cast<int>(editor.GetChildren().size()) < count) {
        std::fprintf(stderr, "%d diagrams opened as %zu windows\n", count, editor.GetChildren().size());
        return 1;
    }
    editor.SetFocus();
    Pump(300);
    IdleTicksPerSecond(1);
    const double caret = IdleTicksPerSecond(4);
    wxWindow* diagram = editor.GetChildren().front();
    diagram->SetFocus();
    Pump(300);
    IdleTicksPerSecond(1);
    const double none = IdleTicksPerSecond(4);
    std::printf("run %.3f %.3f\n", caret, none);
    std::fflush(stdout);
    // Closing thousands of windows costs the toolkit time in their number squared: the run ends here.
    std::_Exit(0);
}

struct Run {
    double figure = 0, yardstick = 0;
};

bool RunChild(const std::string& command, Run& run) {
    std::vector<double> figures;
    if (!ReadChildRun(command, 2, figures)) return false;
    run = {figures[0], figures[1]};
    return true;
}

bool Medians(const char* self, const std::string& what, int runs, double& figure, double& yardstick) {
    std::vector<double> figures, yardsticks;
    for (int i = 0; i < runs; ++i) {
        Run r;
        if (!RunChild("'" + std::string(self) + "' once " + what, r)) {
            std::fprintf(stderr, "a run of \"%s\" failed\n", what.c_str());
            return false;
        }
        figures.push_back(r.figure);
        yardsticks.push_back(r.yardstick);
    }
    figure = Median(figures);
    yardstick = Median(yardsticks);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "once") {
        const std::string what = argv[2];
        const int count = argc > 3 ? std::atoi(argv[3]) : 0;
        return RunInProgram(argv, [&](wxGUIEventLoop&) {
            if (what == "tip") return TipRun(count);
            if (what == "jump") return JumpRun(count);
            if (what == "moves") return MovesRun(count);
            if (what == "paint") return PaintRun();
            if (what == "idle") return IdleRun(count);
            return 1;
        });
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("work after an action, through the program (median of %d, each in a process of its own)\n", runs);
    double figure = 0, yardstick = 0;
    for (const int count : {100, 10000}) {
        if (!Medians(argv[0], "tip " + std::to_string(count), runs, figure, yardstick)) return 1;
        std::printf("  value tip, %5d definitions, view at the end: %8.1f ms (target <= 50); the wait alone %.1f ms\n",
                    count, figure, yardstick);
        std::fflush(stdout);
    }
    if (!Medians(argv[0], "jump 100", runs, figure, yardstick)) return 1;
    std::printf("  the mouse onto a diagram, 100 definitions: %8.1f ms (target <= 30); a jump outside %.1f ms\n",
                figure, yardstick);
    if (!Medians(argv[0], "moves 100", runs, figure, yardstick)) return 1;
    std::printf("  100 small moves over the text, 100 definitions: %8.1f ms; as many waits alone %.1f ms\n",
                figure, yardstick);
    std::fflush(stdout);
    if (!Medians(argv[0], "paint", runs, figure, yardstick)) return 1;
    std::printf("  full repaint of a page of the editor: %.2f ms; plain DrawText per line %.2f ms; ratio %.2f "
                "(target <= 3)\n",
                figure, yardstick, figure / yardstick);
    std::fflush(stdout);
    double one = 0, oneFocused = 0;
    if (!Medians(argv[0], "idle 2000", runs, figure, yardstick) || !Medians(argv[0], "idle 1", runs, one, oneFocused))
        return 1;
    std::printf("  idle, 2000 diagrams, editor focused: %.2f ticks per second (target <= 0.5); a diagram "
                "focused %.2f; one diagram, editor focused %.2f\n",
                figure, yardstick, one);
    return 0;
}
