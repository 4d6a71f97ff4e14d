// The new-graph command computing a graph of 10^6 points through the progress dialog, beside
// the bare calculation loop for the same function and diagram settings, in one run of the
// program's own application object; and how soon the dialog handles a click on its Cancel
// button while a calculation runs. Needs a display (run it under xvfb-run with GDK_BACKEND=x11).
//
//   calculate_command [points [term]]
//
// Without arguments two cases run: "SIN(X)", over before the dialog's delay, and a term slow
// enough that the dialog appears. Each case says in how many runs the dialog appeared. The
// Cancel trace always uses the slow term at the diagram's most points.

#include "app/MyApp.h"
#include "app/QMDocManager.h"
#include "app/TQMBerechnenDlg.h"
#include "app/TQMView.h"
#include "bench/program_run.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/TQMFunktionCalc.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"
#include "platform/FpGuard.h"

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/generic/progdlgg.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Rounds = 5;
constexpr const wchar_t* SlowTerm = L"SIN(X)*COS(X/3)+SQRT(X+1)-LN(X+2)";

// Counts the progress dialog windows that appear (the toolkit shows one while it is still being
// made, as its generic base).
class ProgressWindows : public wxEventFilter {
public:
    ProgressWindows() { wxEvtHandler::AddFilter(this); }
    ~ProgressWindows() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() &&
            dynamic_cast<wxGenericProgressDialog*>(event.GetEventObject()))
            ++shown;
        return Event_Skip;
    }
    int shown = 0;
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void Pump(wxEventLoopBase& loop, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    do {
        while (loop.Pending()) loop.Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    } while (Clock::now() < end);
}

void ClearGraphs(TQMGraphControl& diagram) {
    // As in a new diagram: no working copy either (the undo state would copy a stale one).
    diagram.DiagData.Graphs.DeleteAll();
    diagram.DiagData.Graphs.WorkingGraph() = GraphDataObj();
    diagram.UndoList.DeleteAll();
    diagram.UndoIndex = 0;
    diagram.GraphsChanged();
}

// The command as its key gives it: a menu command routed through the document's child frame.
double CommandSeconds(TQMView& view, TQMGraphControl& diagram, wxEventLoopBase& loop, int* shown = nullptr) {
    ClearGraphs(diagram);
    view.functionEditor->SetFocus();
    Pump(loop, 50);
    ProgressWindows windows;
    wxCommandEvent command(wxEVT_MENU, wxXmlResource::GetXRCID("CMD_NEWGRAPH"));
    const auto start = Clock::now();
    view.GetFrame()->GetEventHandler()->ProcessEvent(command);
    const double seconds = Since(start);
    if (shown) *shown += windows.shown > 0;
    if (diagram.DiagData.Graphs.Graphs().Count() != 1) std::fprintf(stderr, "the command stored no graph\n");
    return seconds;
}

// The same calculation without the command, the dialog and the view: the calculation's own
// protocol, storing the curve as a new graph of a copy of the diagram. It starts without the
// fault flags that toolkit code leaves behind: they double the cost of every guarded point.
double BareSeconds(TQMView& view, TQMGraphControl& diagram) {
    DiagDataObj copy;
    copy.SetDefaults();
    copy.CopySettings(diagram.DiagData, true, false);
    view.CollectFunctions(nullptr, true, nullptr);
    std::vector<bool> used(static_cast<size_t>(view.functionList->Count()), false);
    ClearFpeFaults();
    const auto start = Clock::now();
    ParserObj::FehlerRec status;
    TQMFunktionCalcData data(&copy, view.functionList->Current().Label.c_str(), &status);
    data.ComputedBits = &used;
    TQMFunktionCalc calc(view.document->Parser.get(), &data);
    if (!calc.IsFinished())
        while (calc.Step() && !calc.IsFinished()) {
        }
    ZTPStr title;
    calc.GetCurveTitle(title);
    calc.SetResultAttributes(title.c_str(), 0, 1, 1);
    calc.AppendNewGraph(title.c_str());
    return Since(start);
}

// The parts of the command's time beyond the calculation: a progress dialog shown (without its
// delay), updated ten times and destroyed with nothing computed, as a calculation that shows it
// pays; and the automatic ranges over the stored graph.
double DialogAloneSeconds(wxEventLoopBase& loop, TQMView& view) {
    Pump(loop, 50);
    const auto delay = TQMBerechnenDlg::ShowDelay();
    TQMBerechnenDlg::SetShowDelay(std::chrono::milliseconds(0));
    const auto start = Clock::now();
    {
        TQMBerechnenDlg dialog(wxGetApp().GetTopWindow(), 3007, "Calculate 's'", view.document->Parser.get());
        dialog.Report(0, "Value calculation");
        for (int progress = 1; progress < TQMFunktionCalc::ProgressRange; ++progress)
            dialog.Report(progress, wxEmptyString);
        dialog.Hide();
    }
    const double seconds = Since(start);
    TQMBerechnenDlg::SetShowDelay(delay);
    return seconds;
}

double RangesSeconds(TQMView& view, TQMGraphControl& diagram, wxEventLoopBase& loop) {
    CommandSeconds(view, diagram, loop);
    const auto start = Clock::now();
    diagram.AutoAdjustRanges();
    return Since(start);
}

// Clicks Cancel once the dialog has appeared, with the time of the click and of the button's
// handler.
struct CancelTrace {
    Clock::time_point clicked;
    Clock::time_point handled;
    bool sent = false;
    bool seen = false;
};

double CancelLatencyMs(TQMView& view, TQMGraphControl& diagram, wxEventLoopBase& loop) {
    ClearGraphs(diagram);
    CancelTrace trace;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxProgressDialog* dialog = view.calcDlg ? view.calcDlg->Window() : nullptr;
        if (!dialog || trace.sent || !dialog->IsShown()) return;
        wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
        if (!cancel) return;
        cancel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
            if (!trace.seen) trace.handled = Clock::now();
            trace.seen = true;
            event.Skip();
        });
        wxUIActionSimulator sim;
        sim.MouseMove(cancel->GetScreenRect().GetPosition() + wxPoint(5, 5));
        trace.clicked = Clock::now();
        sim.MouseClick();
        trace.sent = true;
    });
    view.functionEditor->SetFocus();
    Pump(loop, 50);
    timer.Start(5);
    wxCommandEvent command(wxEVT_MENU, wxXmlResource::GetXRCID("CMD_NEWGRAPH"));
    view.GetFrame()->GetEventHandler()->ProcessEvent(command);
    timer.Stop();
    if (!trace.sent || !trace.seen) return -1;
    return std::chrono::duration<double, std::milli>(trace.handled - trace.clicked).count();
}

void SetCase(TQMView& view, TQMGraphControl& diagram, int points, const std::wstring& term) {
    BruchArrObj& lines = view.functionEditor->Lines();
    lines.Select(1);
    lines.Current().text = (L"[s] = " + term).c_str();
    view.functionEditor->RefreshAll(true);
    diagram.DiagData.Points = points;
}

void RunCase(TQMView& view, TQMGraphControl& diagram, wxEventLoopBase& loop, int points, const std::wstring& term) {
    SetCase(view, diagram, points, term);
    std::vector<double> command;
    std::vector<double> bare;
    int shown = 0;
    for (int round = 0; round < Rounds; ++round) {
        command.push_back(CommandSeconds(view, diagram, loop, &shown));
        bare.push_back(BareSeconds(view, diagram));
    }
    const double bestCommand = *std::min_element(command.begin(), command.end());
    const double bestBare = *std::min_element(bare.begin(), bare.end());
    std::printf("graph of %d points, \"%ls\", best of %d interleaved runs\n", points, term.c_str(), Rounds);
    std::printf("  new-graph command with the progress dialog: %8.2f ms (the dialog appeared in %d of %d runs)\n",
                bestCommand * 1e3, shown, Rounds);
    std::printf("  bare calculation loop:                      %8.2f ms\n", bestBare * 1e3);
    std::printf("  ratio: %.3f (goal <= 1.10)\n", bestCommand / bestBare);
}

int Run(wxEventLoopBase& loop, int points, const std::wstring& term, bool bothCases) {
    MyApp& app = wxGetApp();
    if (!app.DocManager->CreateDocument(wxEmptyString, wxDOC_NEW)) return 1;
    Pump(loop, 300);
    auto* view = dynamic_cast<TQMView*>(app.DocManager->GetCurrentView());
    if (!view) return 1;
    view->GetFrame()->SetSize(900, 700);

    DiagDataObj stored;
    stored.SetDefaults();
    stored.Points = points;
    stored.AutoMode = 0;
    auto* diagram = new TQMGraphControl(view->functionEditor, 2001, stored, *view->document->Parser,
                                        wxPoint(20, 60), wxSize(500, 354), wxCLIP_SIBLINGS);
    view->SetActiveDiagram(diagram);
    // The pointer rests on the editor, whose focus the command asks for.
    wxUIActionSimulator sim;
    sim.MouseMove(view->functionEditor->GetScreenRect().GetPosition() + wxPoint(300, 10));
    Pump(loop, 300);

    std::printf("the progress dialog appears after %lld ms of calculation\n",
                static_cast<long long>(TQMBerechnenDlg::ShowDelay().count()));
    RunCase(*view, *diagram, loop, points, term);
    if (bothCases) RunCase(*view, *diagram, loop, points, SlowTerm);

    SetCase(*view, *diagram, points, term);
    std::vector<double> dialog;
    std::vector<double> ranges;
    for (int round = 0; round < Rounds; ++round) {
        dialog.push_back(DialogAloneSeconds(loop, *view));
        ranges.push_back(RangesSeconds(*view, *diagram, loop));
    }
    std::printf("the dialog alone (shown at once, 10 updates, closed): %6.2f ms\n",
                *std::min_element(dialog.begin(), dialog.end()) * 1e3);
    std::printf("the automatic ranges over the new graph of the first case: %6.2f ms\n",
                *std::min_element(ranges.begin(), ranges.end()) * 1e3);

    SetCase(*view, *diagram, TQMFunktionCalc::MaxPoints, SlowTerm);
    std::vector<double> latency;
    for (int round = 0; round < Rounds; ++round) latency.push_back(CancelLatencyMs(*view, *diagram, loop));
    std::printf("Cancel click to the button's handler, %d points of \"%ls\" (ms, goal <= 100):",
                TQMFunktionCalc::MaxPoints, SlowTerm);
    for (double ms : latency) std::printf(" %.1f", ms);
    std::printf("\n");

    view->document->Modify(false);
    app.DocManager->CloseDocuments(true);
    Pump(loop, 100);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int points = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const std::wstring term = argc > 2 ? std::wstring(wxString(argv[2]).wc_str()) : L"SIN(X)";
    return RunInProgram(argv, [&](wxGUIEventLoop& loop) { return Run(loop, points, term, argc <= 2); });
}
