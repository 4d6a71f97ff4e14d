// Arbitrary solver runs: the whole elimination to its end, then each both-sides operator. The
// first byte is the option word (low four bits) and picks the decimal separator (bit 4); the
// rest is text lines: the searched label, the labels to keep, the labels to keep together, the
// operand of the both-sides operation, then one equation "left = right" per line.
//
// Checks: no crash; every step ends, or stops soon after a stop request (a watchdog asks for
// a stop after a time budget and reports a step still running 250 ms later); every side the
// solver rewrote tokenises again without error; the list grows only by used-marked entries.

#include "expr/FunctionArrObj.h"
#include "expr/ParserObj.h"
#include "expr/TermText.h"
#include "solver/SolverObj.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Budget = std::chrono::milliseconds(1500);
constexpr auto StopGrace = std::chrono::milliseconds(250);
// Entries of the input carry this flag; the solver's own entries do not.
constexpr unsigned InputMark = 0x100;

std::mutex watched;
SolverObj* running = nullptr;
Clock::time_point started;
Clock::time_point stopAsked;
bool stopSent = false;

void StartWatchdog() {
    static bool on = false;
    if (on) return;
    on = true;
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard<std::mutex> lock(watched);
            if (!running) continue;
            auto now = Clock::now();
            if (!stopSent && now - started > Budget) {
                running->stopRequested = true;
                stopAsked = now;
                stopSent = true;
            } else if (stopSent && now - stopAsked > StopGrace) {
                std::fprintf(stderr, "solver_solve: a step did not stop within 250 ms\n");
                std::abort();
            }
        }
    }).detach();
}

// Runs one call under the watchdog.
template <class Call>
auto Watched(SolverObj& solver, Call call) {
    {
        std::lock_guard<std::mutex> lock(watched);
        running = &solver;
        started = Clock::now();
        stopSent = false;
    }
    auto result = call();
    std::lock_guard<std::mutex> lock(watched);
    running = nullptr;
    return result;
}

std::vector<std::wstring> Lines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::wstring> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else if (data[i] && data[i] != '\r') {
            lines.back() += static_cast<wchar_t>(data[i]);
        }
    }
    while (lines.size() < 4) lines.emplace_back();
    return lines;
}

void Fill(FunctionArrObj& list, const std::vector<std::wstring>& lines) {
    list.AppendNew();
    for (std::size_t i = 4; i < lines.size(); ++i) {
        const std::wstring& line = lines[i];
        int equals = FindLastTopLevelEquals(line.c_str());
        list.AppendNew();
        CpxObj& entry = list.Current();
        entry.Label = equals < 0 ? line.c_str() : line.substr(0, static_cast<std::size_t>(equals)).c_str();
        entry.Term = equals < 0 ? L"" : line.c_str() + equals + 1;
        entry.Flags = InputMark;
    }
}

// After a run without error: what the solver wrote must read again, and what it added is marked.
void Check(ParserObj& parser, FunctionArrObj& list, const std::vector<std::wstring>& lines) {
    for (int i = 1; i < list.Count(); ++i) {
        CpxObj& entry = list[i];
        if (!(entry.Flags & InputMark) && !(entry.Flags & SolverUsedMark)) {
            std::fprintf(stderr, "solver_solve: an entry was added without the used mark\n");
            std::abort();
        }
        bool original = false;
        FunctionArrObj input;
        Fill(input, lines);
        for (int l = 1; l < input.Count() && !original; ++l)
            original = input[l].Label == entry.Label.c_str() && input[l].Term == entry.Term.c_str();
        if (original || entry.Label.IsEmpty() || entry.Label[0] == L' ' || entry.Label[0] < 32) continue;
        SolverTools tools(&parser);
        ZTPStr left = entry.Label, right = entry.Term;
        tools.TokeniseEquation(left, right, true);
        if (tools.errorCode != 0 && tools.errorCode != 200) {
            std::fprintf(stderr, "solver_solve: a returned side does not read again (%d)\n", tools.errorCode);
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 2048) return 0;
    StartWatchdog();
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", data[0] & 16 ? L"," : L".", 1));
    const unsigned options = data[0] & 15;
    const std::vector<std::wstring> lines = Lines(data + 1, size - 1);

    {
        FunctionArrObj list;
        Fill(list, lines);
        SolverObj solver(&list, lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), options,
                         &parser, nullptr, nullptr);
        solver.Init();
        for (int step = 0; step < 400; ++step) {
            bool more = Watched(solver, [&] { return solver.EliminationStep(); });
            if (!more || solver.finished || solver.stopRequested) break;
        }
        if (solver.errorCode == 0 && !solver.stopRequested) Check(parser, list, lines);
    }
    for (wchar_t op : {L'=', L'+', L'-', L'*', L'/'}) {
        FunctionArrObj list;
        Fill(list, lines);
        SolverObj solver(&list, lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), options,
                         &parser, nullptr, nullptr);
        bool done = Watched(solver, [&] { return solver.ApplyToBothSides(lines[3].c_str(), op); });
        if (done && solver.errorCode == 0 && !solver.stopRequested) Check(parser, list, lines);
    }
    return 0;
}
