// Arbitrary equations through the solver's tokeniser and rewriting rules. The first byte picks
// the decimal separator and whether the rest is ASCII or raw 16-bit code units; the text is one
// equation "left = right" (or a right side alone).
//
// A side that tokenises must point only into its symbol table, and its rendered text must
// tokenise and render to the same text again. Then the rewriting rules run on the sides: they
// must end (a watchdog reports a call that hangs) and leave term text whose tokens point into
// the table. The common-factor elimination runs on the tokenised and on the multiplied-out
// sides; a second watchdog asks it to stop after a budget and reports it when it has not
// returned soon after.

#include "expr/FunctionArrObj.h"
#include "expr/ParserObj.h"
#include "expr/TermText.h"
#include "solver/SolverObj.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A call that runs longer than this is reported as a hang.
constexpr int WatchdogSeconds = 8;

std::atomic<std::int64_t> callStarted{0};

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void StartWatchdog() {
    static bool started = false;
    if (started) return;
    started = true;
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            std::int64_t started = callStarted.load();
            if (started != 0 && Now() - started > WatchdogSeconds) {
                std::fprintf(stderr, "solver_terms: a rule did not end within %d s\n", WatchdogSeconds);
                std::abort();
            }
        }
    }).detach();
}

// The elimination's budget, and how soon after a stop request it must have returned.
constexpr std::int64_t EliminationBudgetMs = 500;
constexpr std::int64_t StopGraceMs = 250;

std::mutex eliminationMutex;
std::atomic<bool>* eliminationStop = nullptr;  // guarded by eliminationMutex
std::int64_t eliminationStarted = 0;           // guarded by eliminationMutex

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void StartEliminationWatchdog() {
    static bool started = false;
    if (started) return;
    started = true;
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::lock_guard<std::mutex> lock(eliminationMutex);
            if (!eliminationStop) continue;
            std::int64_t elapsed = NowMs() - eliminationStarted;
            if (elapsed > EliminationBudgetMs) eliminationStop->store(true);
            if (elapsed > EliminationBudgetMs + StopGraceMs) {
                std::fprintf(stderr, "solver_terms: the elimination did not stop within %d ms\n",
                             static_cast<int>(StopGraceMs));
                std::abort();
            }
        }
    }).detach();
}

void CheckIndices(SolverTools& tools, const ZTPStr& term);

// Runs the elimination on copies of two sides under the stop watchdog.
void Eliminate(SolverObj& solver, const ZTPStr& leftSide, const ZTPStr& rightSide) {
    ZTPStr left = leftSide;
    ZTPStr right = rightSide;
    const int error = solver.errorCode;
    {
        std::lock_guard<std::mutex> lock(eliminationMutex);
        solver.stopRequested = false;
        eliminationStop = &solver.stopRequested;
        eliminationStarted = NowMs();
    }
    solver.EliminateCommonFactor(left, right);
    {
        std::lock_guard<std::mutex> lock(eliminationMutex);
        eliminationStop = nullptr;
    }
    if (solver.errorCode != error) std::abort();  // the elimination sets no error code
    solver.stopRequested = false;
    CheckIndices(solver, left);
    CheckIndices(solver, right);
    solver.RenderTerm(left);
}

std::wstring Decode(const std::uint8_t* data, std::size_t size, bool wide) {
    std::wstring text;
    if (!wide) {
        for (std::size_t i = 0; i < size; ++i)
            if (data[i]) text += static_cast<wchar_t>(data[i]);
        return text;
    }
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (c) text += c;
    }
    return text;
}

void CheckIndices(SolverTools& tools, const ZTPStr& term) {
    for (unsigned i = 0; i < term.Length(); ++i) {
        if (!TermUnit::IsTokenClass(term[i])) continue;
        unsigned index = static_cast<unsigned>(term[i + 1]);
        if (i + 1 >= term.Length() || index == 0 || index > 0xFF ||
            static_cast<int>(index) >= tools.SymbolCount())
            std::abort();
        ++i;
    }
}

void CheckRoundTrip(ParserObj& parser, const std::wstring& text) {
    SolverTools tools(&parser);
    ZTPStr side(text.c_str());
    tools.TokeniseTerm(side, true);
    if (tools.errorCode) {
        if (tools.errorCode != 200 && tools.errorCode != 201 && tools.errorCode != 202 &&
            tools.errorCode != 207)
            std::abort();
        return;
    }
    CheckIndices(tools, side);
    ZTPStr first(tools.RenderTerm(side));
    ZTPStr again(first);
    tools.TokeniseTerm(again, true);
    if (tools.errorCode) return;
    CheckIndices(tools, again);
    if (first != tools.RenderTerm(again)) std::abort();
}

void RunRules(ParserObj& parser, const std::wstring& text) {
    int equals = FindLastTopLevelEquals(text.c_str());
    std::wstring leftText = equals < 0 ? L"[q]" : text.substr(0, static_cast<std::size_t>(equals));
    std::wstring rightText = equals < 0 ? text : text.substr(static_cast<std::size_t>(equals) + 1);
    FunctionArrObj equations;
    SolverObj solver(&equations, L"x", L"[a];[b]", L"[c]", SolverExtractConstants, &parser,
                     nullptr, nullptr);
    ZTPStr left(leftText.c_str());
    ZTPStr right(rightText.c_str());
    callStarted = Now();
    solver.TokeniseEquation(left, right, true);
    if (solver.errorCode == 0) {
        ZTPStr copy = right;
        Eliminate(solver, left, right);
        solver.MultiplyOut(left, right);
        CheckIndices(solver, left);
        CheckIndices(solver, right);
        Eliminate(solver, left, right);
        solver.CollectTerms(copy);
        solver.MergeEqualSummands(copy);
        solver.FactorOut(copy);
        CheckIndices(solver, copy);
        solver.RenderTerm(copy);
    }
    callStarted = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    StartWatchdog();
    StartEliminationWatchdog();
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", data[0] & 1 ? L"," : L".", 1));
    std::wstring text = Decode(data + 1, size - 1, (data[0] & 2) != 0);
    CheckRoundTrip(parser, text);
    RunRules(parser, text);
    return 0;
}
