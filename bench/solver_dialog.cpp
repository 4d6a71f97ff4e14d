// The systems of the solver's SymPy corpus solved through the solver dialog without protocol
// (each elimination step on its worker thread, chained from idle time, the results shown in the
// protocol editor), beside the same elimination steps called directly, in one run of the
// program's own application object; and how long a stop request takes to end a long step
// (request to join). Beside them the floor no dialog can go below while it runs each step on a
// thread of its own and shows its result before the next starts: an empty thread started and
// joined as a step is, and the steps' texts inserted into an editor once per step. Needs a
// display (run it under xvfb-run with GDK_BACKEND=x11).

#include "app/MyApp.h"
#include "app/QMDocManager.h"
#include "app/QMSolverThread.h"
#include "app/SolverStepRunner.h"
#include "app/TQMSolverDlg.h"
#include "editor/gui/TQMEdit.h"
#include "editor/gui/TQMEditDlg.h"
#include "expr/FunctionArrObj.h"
#include "expr/ParserObj.h"
#include "expr/WideText.h"
#include "bench/median.h"
#include "bench/program_run.h"
#include "bench/solver_corpus.h"
#include "solver/SolverObj.h"

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Rounds = 5;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void Pump(wxGUIEventLoop& loop) {
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Lets the windows finish what a closed dialog left them (the main window repaints where the
// dialog was), so that it does not fall into the next system's measured time. Returns the time
// it slept waiting for more.
double Settle(wxGUIEventLoop& loop) {
    double slept = 0;
    for (int quiet = 0, i = 0; quiet < 3 && i < 100; ++i) {
        Pump(loop);
        quiet = loop.Pending() ? 0 : quiet + 1;
        const Clock::time_point sleep = Clock::now();
        wxMilliSleep(1);
        slept += Since(sleep);
    }
    return slept;
}

// The dialog's own steps: as OnIdle chains them, until a step did no work or failed.
int SolveDirectly(const std::vector<CorpusSystem>& blocks, ParserObj& parser) {
    int solved = 0;
    for (const CorpusSystem& block : blocks) {
        FunctionArrObj list;
        FillEquations(list, block);
        ParserObj stepParser(parser.NumFormat());
        SolverObj solver(&list, block.label.c_str(), block.keep.c_str(), L"", 0, &stepParser, nullptr,
                         nullptr);
        solver.Init();
        do solver.EliminationStep();
        while (solver.errorCode == 0 && solver.stepDone);
        solved += solver.succeeded ? 1 : 0;
    }
    return solved;
}

// The same steps, each on a worker thread of its own started and joined by the step runner as
// the dialog's are, without any window: what a thread per step costs, the steps' own slower
// start on a fresh thread included.
int SolveOnThreads(const std::vector<CorpusSystem>& blocks, ParserObj& parser) {
    int solved = 0;
    SolverStepRunner runner;
    for (const CorpusSystem& block : blocks) {
        FunctionArrObj list;
        FillEquations(list, block);
        ParserObj stepParser(parser.NumFormat());
        SolverObj solver(&list, block.label.c_str(), block.keep.c_str(), L"", 0, &stepParser, nullptr,
                         nullptr);
        solver.Init();
        do {
            if (runner.Start(new QMSolverThread(&solver), solver) != SolverStepRunner::StartResult::Started)
                return -1;
            runner.WaitForEnd(Clock::now() + std::chrono::minutes(1));
            runner.Finish();
        } while (solver.errorCode == 0 && solver.stepDone);
        solved += solver.succeeded ? 1 : 0;
    }
    return solved;
}

// What the dialog inserts after each step of a chain without protocol: the step's result and
// its description lines (the benchmark has no catalogue, so they stay untranslated).
std::vector<std::vector<std::wstring>> StepTexts(const std::vector<CorpusSystem>& blocks, ParserObj& parser) {
    std::vector<std::vector<std::wstring>> texts;
    for (const CorpusSystem& block : blocks) {
        FunctionArrObj list;
        FillEquations(list, block);
        ParserObj stepParser(parser.NumFormat());
        ZTPStr description;
        SolverObj solver(&list, block.label.c_str(), block.keep.c_str(), L"", 0, &stepParser, nullptr,
                         &description);
        solver.Init();
        texts.emplace_back();
        do {
            solver.EliminationStep();
            if (solver.errorCode != 0 || !solver.stepDone) break;
            std::wstring text = solver.resultText.c_str();
            ZTPStr line;
            for (unsigned n = 0; n + 1 < CountLines(description.c_str()); ++n)
                if (GetLine(description.c_str(), line, n) && line.Length() > 0)
                    text += L" " + std::wstring(line.c_str()) + L"\r\n";
            description.Clear();
            texts.back().push_back(text);
        } while (true);
    }
    return texts;
}

// One insertion per step into the editor of a dialog made as the solver dialog is (not shown).
double InsertTexts(const std::vector<std::vector<std::wstring>>& texts, wxGUIEventLoop& loop) {
    double total = 0;
    for (const std::vector<std::wstring>& system : texts) {
        auto* dialog = new TQMEditDlg;
        dialog->Create(wxTheApp->GetTopWindow(), 3001, "Solve functions");
        const Clock::time_point start = Clock::now();
        for (const std::wstring& text : system) dialog->Editor()->InsertText(text.c_str(), false, false, false);
        total += Since(start);
        dialog->Destroy();
        Pump(loop);
    }
    return total;
}

class EmptyStep : public wxThread {
public:
    EmptyStep() : wxThread(wxTHREAD_JOINABLE) {}

protected:
    ExitCode Entry() override { return nullptr; }
};

// count empty threads, each made, started and joined as the runner does a step's.
double EmptyThreads(int count) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) {
        auto* thread = new EmptyStep;
        thread->Create();
        thread->SetPriority(75);
        thread->Run();
        thread->Wait();
        delete thread;
    }
    return Since(start);
}

// stepsTime receives the time from the end of Create (the first step has started) until the
// last result is shown: the part that threads, idle polling and the protocol add to the steps;
// settleTime the time slept between systems, which the whole dialog's figure leaves out.
int SolveThroughDialog(const std::vector<CorpusSystem>& blocks, ParserObj& parser, wxGUIEventLoop& loop,
                       double& stepsTime, double& settleTime) {
    int solved = 0;
    stepsTime = 0;
    settleTime = 0;
    for (const CorpusSystem& block : blocks) {
        FunctionArrObj list;
        FillEquations(list, block);
        auto* dialog = new TQMSolverDlg(&list, block.label.c_str(), block.keep.c_str(), L"", 0, &parser);
        dialog->Create(wxTheApp->GetTopWindow(), 3001, "Solve functions");
        const Clock::time_point steps = Clock::now();
        while (dialog->StepRunning() || (!dialog->ButtonsEnabled() && dialog->Solver().errorCode == 0))
            Pump(loop);
        stepsTime += Since(steps);
        dialog->Show();
        Pump(loop);
        solved += dialog->Solver().succeeded ? 1 : 0;
        dialog->Destroy();
        settleTime += Settle(loop);
    }
    return solved;
}

// A step that multiplies out a product of many sums, stopped soon after it started.
double StopLatency(ParserObj& parser, wxGUIEventLoop& loop, int factors) {
    std::wstring product;
    for (int i = 0; i < factors; ++i) product += L"([a" + std::to_wstring(i) + L"]+[b" + std::to_wstring(i) + L"])*";
    product += L"[x]";
    FunctionArrObj list;
    list.AppendNew();
    list.AppendNew();
    list.Current().Label = product.c_str();
    list.Current().Term = L"[y]";
    auto* dialog = new TQMSolverDlg(&list, L"x", L"", L"", 0, &parser);
    dialog->Create(wxTheApp->GetTopWindow(), 3001, "Solve functions");
    dialog->Show();
    // Optimised, the step reaches the engine's size limit after some 10 ms: the request comes
    // well before.
    wxMilliSleep(3);
    const bool running = dialog->StepRunning();
    const Clock::time_point request = Clock::now();
    dialog->OnCancel();
    const double latency = Since(request);
    dialog->Destroy();
    Pump(loop);
    return running ? latency : -1.0;
}

int Run(wxGUIEventLoop& loop) {
    const std::vector<CorpusSystem> blocks = ReadCorpus(QM_SOLVER_CORPUS);
    if (blocks.empty()) {
        std::printf("the corpus %s has no systems\n", QM_SOLVER_CORPUS);
        return 1;
    }
    ParserObj parser(GetNumListFormat());
    const std::vector<std::vector<std::wstring>> texts = StepTexts(blocks, parser);
    std::size_t stepCount = 0;
    for (const auto& system : texts) stepCount += system.size() + 1;  // the last step shows no result
    std::vector<double> dialogTimes, stepTimes, directTimes, ratios, stops, threadFloors, insertFloors,
        threadedTimes;
    int solvedDialog = 0, solvedDirect = 0;
    for (int round = 0; round < Rounds; ++round) {
        Clock::time_point start = Clock::now();
        solvedDirect = SolveDirectly(blocks, parser);
        directTimes.push_back(Since(start));
        start = Clock::now();
        double steps = 0, settle = 0;
        solvedDialog = SolveThroughDialog(blocks, parser, loop, steps, settle);
        dialogTimes.push_back(Since(start) - settle);
        stepTimes.push_back(steps);
        ratios.push_back(steps / directTimes.back());
        stops.push_back(StopLatency(parser, loop, 16));
        threadFloors.push_back(EmptyThreads(static_cast<int>(stepCount)));
        start = Clock::now();
        SolveOnThreads(blocks, parser);
        threadedTimes.push_back(Since(start));
        insertFloors.push_back(InsertTexts(texts, loop));
    }
    std::printf("solver dialog: %zu systems of the corpus (%d solved; directly %d), median of %d runs\n",
                blocks.size(), solvedDialog, solvedDirect, Rounds);
    std::printf("  dialog steps (end of Create to last result)  %8.2f ms\n", Median(stepTimes) * 1e3);
    std::printf("  elimination directly                         %8.2f ms\n", Median(directTimes) * 1e3);
    std::printf("  ratio                                        %8.2f (target <= 1.2)\n", Median(ratios));
    std::printf("  whole dialog (made, shown, destroyed per system) %8.1f ms\n", Median(dialogTimes) * 1e3);
    std::printf("floor: %zu steps; %zu empty threads made, started and joined  %8.2f ms (%.1f us each)\n",
                stepCount, stepCount, Median(threadFloors) * 1e3, Median(threadFloors) * 1e6 / stepCount);
    std::printf("       the steps' texts inserted once per step               %8.2f ms\n",
                Median(insertFloors) * 1e3);
    std::printf("       the steps on a thread each, no window                 %8.2f ms (ratio %.2f)\n",
                Median(threadedTimes) * 1e3, Median(threadedTimes) / Median(directTimes));
    std::printf("       threads + insertion: ratio %.2f\n",
                (Median(threadedTimes) + Median(insertFloors)) / Median(directTimes));
    std::printf("stop latency of a long step (product of 16 sums times the label), request to join: "
                "median %.2f ms (target < 250 ms; -1000: the step had ended)\n",
                Median(stops) * 1e3);
    return 0;
}

}  // namespace

int main(int, char** argv) {
    return RunInProgram(argv, Run);
}
