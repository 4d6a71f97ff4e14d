// Solver benchmarks, each beside SymPy doing the same work in the same run.
//
// B1: tokenise and render 1,000 equation sides of up to 50 tokens; SymPy parses and prints the
// same sides.
// B2: multiply out a product of 8 and of 10 sums of two labels; SymPy expands the same products.
// With 10 factors a second thread also asks the run to stop and the time until it returns is
// measured.
// B3: solve the seeded corpus of the SymPy comparison by elimination to the end, under option
// words 0 and 1; SymPy's solve does the same systems. B4 (solver_elimination.cpp): the
// common-factor elimination. SymPy runs as one subprocess per batch; the time of a subprocess
// that only starts up and imports SymPy is subtracted. Every figure is the best of several
// interleaved runs, B3's the median of several.

#include "bench/median.h"
#include "bench/solver_corpus.h"
#include "bench/solver_elimination.h"
#include "bench/solver_timing.h"
#include "expr/ParserObj.h"
#include "solver/SolverObj.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Sides = 1000;
// Bounds only the budget a side starts with. The finished side can be longer, since closing
// brackets cost nothing and the last operand may overdraw the budget.
constexpr int MaxTokens = 50;
constexpr int Rounds = 5;

// The same side in two notations, built in step by MakeSide: a label a squared is [a]^2 in ours
// and a**2 in sympy. An addition to one string needs its counterpart in the other, or the two
// programs would be timed on different work.
struct Side {
    std::wstring ours;
    std::string sympy;
};

// A random well-formed side: operands (labels, numbers, small powers) joined by operators,
// with bracket groups.
Side MakeSide(std::mt19937& random) {
    std::uniform_int_distribution<int> tokens(3, MaxTokens);
    std::uniform_int_distribution<int> pick(0, 99);
    const char* labels = "abcdefgh";
    Side side;
    // Labels, numbers, operators and opening brackets each cost 1, and a power costs 2 more. With
    // a budget of 1, a label with a power leaves -2, so the tests below compare with <= 0 rather
    // than with 0.
    int budget = tokens(random);
    int open = 0;
    bool operand = false;
    // Spending the budget is not enough to stop: open groups must be closed, and a side may not
    // end on an operator. Once the budget is gone, a missing operand is supplied first, then the
    // brackets close one per pass.
    while (budget > 0 || open > 0 || !operand) {
        if (operand) {
            // Closing is allowed only right after an operand, so a group is never empty and never
            // ends on an operator. With budget left, a group closes in about one case in five;
            // without it, always.
            if (open > 0 && (budget <= 0 || pick(random) < 20)) {
                side.ours += L')';
                side.sympy += ')';
                --open;
                continue;
            }
            const char* ops = "+-*/";
            char op = ops[pick(random) % 4];
            side.ours += static_cast<wchar_t>(op);
            side.sympy += op;
            operand = false;
            --budget;
            continue;
        }
        int kind = pick(random);
        // A group needs budget for some content and nests at most four deep. When the budget or
        // depth forbids one, a kind below 15 falls through to the label branch and, being below 25
        // too, becomes a label with a power.
        if (kind < 15 && budget > 4 && open < 4) {
            side.ours += L'(';
            side.sympy += '(';
            ++open;
            --budget;
            continue;
        }
        if (kind < 60) {
            char label = labels[pick(random) % 8];
            side.ours += L'[';
            side.ours += static_cast<wchar_t>(label);
            side.ours += L']';
            side.sympy += label;
            if (kind < 25) {
                // Exponents run from 2 to 4, which keeps the powers small.
                int exponent = 2 + pick(random) % 3;
                side.ours += L'^' + std::to_wstring(exponent);
                side.sympy += "**" + std::to_string(exponent);
                budget -= 2;
            }
        } else {
            // Adding 1 keeps a literal zero out of the side, where it could follow a division
            // sign.
            int number = 1 + pick(random) % 999;
            side.ours += std::to_wstring(number);
            side.sympy += std::to_string(number);
        }
        operand = true;
        --budget;
    }
    return side;
}

// Sets errors anew but adds to checksum, so over several rounds the caller ends with the error
// count of the last round and the checksum of all rounds together. The tools are built before the
// clock starts; making each term from its text is timed.
double TimeOurs(const std::vector<Side>& sides, ParserObj& parser, std::size_t& checksum,
                int& errors) {
    errors = 0;
    SolverTools tools(&parser);
    auto start = std::chrono::steady_clock::now();
    for (const Side& side : sides) {
        ZTPStr term(side.ours.c_str());
        // One tools object serves all sides, so the code is cleared here; otherwise an error left
        // by one side could be counted again for the next.
        tools.errorCode = 0;
        tools.TokeniseTerm(term, true);
        // The rendered length goes into the checksum that main prints, so the result of the
        // rendering is used and the work cannot be dropped as dead code.
        checksum += std::wcslen(tools.RenderTerm(term));
        errors += tools.errorCode != 0;
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

// For 2 factors this gives ([a0]+[b0])*([a1]+[b1]). All labels differ, so no summands merge and n
// factors expand to 2^n summands: 256 for 8, 1024 for 10.
std::wstring Product(int factors) {
    std::wstring text;
    for (int i = 0; i < factors; ++i) {
        if (i) text += L'*';
        text += L"([a" + std::to_wstring(i) + L"]+[b" + std::to_wstring(i) + L"])";
    }
    return text;
}

std::string ProductSympy(int factors) {
    std::string text;
    for (int i = 0; i < factors; ++i) {
        if (i) text += '*';
        text += "(a" + std::to_string(i) + "+b" + std::to_string(i) + ")";
    }
    return text;
}

// Tokenises [q] = product and multiplies out; the summand count of the right side comes back.
double TimeMultiplyOut(ParserObj& parser, int factors, std::size_t& summands,
                       double stopAfterSeconds = -1.0, double* stopLatency = nullptr) {
    FunctionArrObj equations;
    SolverObj solver(&equations, L"", L"", L"", 0, &parser, nullptr, nullptr);
    ZTPStr left(L"[q]");
    ZTPStr right(Product(factors).c_str());
    auto start = std::chrono::steady_clock::now();
    // Written by the second thread and read here only after the join, which makes the plain
    // variable sufficient.
    std::chrono::steady_clock::time_point stoppedAt{};
    std::thread stopper;
    // The negative default means a plain timing run without a second thread. The delay counts from
    // the start of that thread, just before tokenising begins, so the request can also fall into
    // the tokenising.
    if (stopAfterSeconds >= 0.0) {
        stopper = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(stopAfterSeconds));
            stoppedAt = std::chrono::steady_clock::now();
            solver.stopRequested = true;
        });
    }
    solver.TokeniseEquation(left, right, true);
    solver.MultiplyOut(left, right);
    // Taken before the join: if the work ends first, the rest of the other thread's sleep must not
    // count as working time.
    auto end = std::chrono::steady_clock::now();
    // The thread uses solver and stoppedAt by reference, so it has to end before they go out of
    // scope; destroying a thread that is still joinable would also terminate the program.
    if (stopper.joinable()) stopper.join();
    if (stopLatency) {
        *stopLatency = solver.stopRequested && stoppedAt < end ? Seconds(end - stoppedAt) : -1.0;
    }
    summands = 0;
    // Counts the additive operators of the expanded side, outside the measured time. A token class
    // unit takes the unit after it along, so that one is skipped and not mistaken for an operator.
    for (unsigned i = 0; i < right.Length(); ++i)
        if (TermUnit::IsTokenClass(right[i]))
            ++i;
        else if (TermUnit::IsAdditive(right[i]))
            ++summands;
    return Seconds(end - start);
}

void RunB2(ParserObj& parser, const std::string& folder) {
    {
        // The enclosing block closes the stream, so the script is completely on disk before Python
        // reads it.
        std::ofstream script(folder + "/b2.py");
        script << "import sys\n"
                  "from sympy import expand\n"
                  "from sympy.parsing.sympy_parser import parse_expr\n"
                  "for line in sys.argv[1:]:\n"
                  "    len(expand(parse_expr(line)).args)\n";
    }
    // Without an argument the script's loop has nothing to do, so this command measures start-up
    // and imports alone.
    const std::string start = std::string(Python) + " " + folder + "/b2.py";
    for (int factors : {8, 10}) {
        double ours = 1e9, sympyBatch = 1e9, sympyStart = 1e9;
        std::size_t summands = 0;
        for (int round = 0; round < Rounds; ++round) {
            ours = std::min(ours, TimeMultiplyOut(parser, factors, summands));
            sympyStart = std::min(sympyStart, TimeCommand(start));
            // The quotes keep the shell from interpreting the brackets and asterisks of the
            // product.
            sympyBatch = std::min(sympyBatch, TimeCommand(start + " '" + ProductSympy(factors) + "'"));
        }
        std::printf("B2 multiply out a product of %d sums (%zu summands, best of %d)\n", factors,
                    summands, Rounds);
        std::printf("  Quarvelmatix  %9.3f ms\n", ours * 1e3);
        std::printf("  SymPy expand  %9.3f ms  (start-up %.0f ms subtracted)\n",
                    (sympyBatch - sympyStart) * 1e3, sympyStart * 1e3);
    }
    double worst = 0.0;
    int stopped = 0;
    for (int round = 0; round < Rounds; ++round) {
        double latency = -1.0;
        std::size_t summands = 0;
        // The request comes after 2, 4, 6, 8 and 10 ms in turn, so it meets the work at different
        // stages. A run that ended before its request reports -1 and is left out of both the count
        // and the worst latency.
        TimeMultiplyOut(parser, 10, summands, 0.002 * (round + 1), &latency);
        if (latency >= 0.0) {
            ++stopped;
            worst = std::max(worst, latency);
        }
    }
    std::printf("B2 stop request during 10 factors: %d of %d runs stopped early, "
                "returned at most %.3f ms after the request (limit 250 ms)\n",
                stopped, Rounds, worst * 1e3);
}

// One pass over the corpus; the number of systems solved comes back.
double SolveCorpus(const std::vector<CorpusSystem>& blocks, ParserObj& parser, unsigned options, int& solved) {
    // Starts from zero on each pass, so repeated passes report the systems of one pass, not their
    // sum.
    solved = 0;
    auto start = std::chrono::steady_clock::now();
    for (const CorpusSystem& block : blocks) {
        // Declared before the solver, which holds a pointer to it, and so destroyed after it.
        // Filling the list and setting up the solver are part of the measured time.
        FunctionArrObj list;
        FillEquations(list, block);
        SolverObj solver(&list, block.label.c_str(), block.keep.c_str(), L"", options, &parser, nullptr,
                         nullptr);
        solver.Init();
        // The step does the work inside the condition; the loop ends when a step returns false or
        // the solver reports that it has finished.
        while (solver.EliminationStep() && !solver.finished) {
        }
        solved += solver.succeeded;
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

void RunB3(ParserObj& parser, const std::string& folder) {
    // The seeded corpus of the forms users write, as the SymPy comparison checks it.
    const std::string corpus = folder + "/generated_corpus.txt";
    if (std::system((std::string(Python) + " " + QM_SOLVER_GENERATOR + " " + corpus).c_str()) != 0) {
        std::printf("B3: the corpus generator did not run\n");
        return;
    }
    const std::vector<CorpusSystem> blocks = ReadCorpus(corpus.c_str());
    const std::string checker = std::string(Python) + " " + QM_SOLVER_CHECKER + " --sympy-only ";
    // The option word, 0 or 1, is also the index into ours and solved.
    std::vector<double> ours[2], sympy;
    int solved[2] = {0, 0};
    constexpr int Passes = 5;
    for (int round = 0; round < Rounds; ++round) {
        for (unsigned option : {0u, 1u}) {
            double pass = 0;
            // Each round contributes the mean of five passes as one value, which evens out the
            // short times before the median is taken over the rounds.
            for (int p = 0; p < Passes; ++p) pass += SolveCorpus(blocks, parser, option, solved[option]);
            ours[option].push_back(pass / Passes);
        }
        // An empty corpus makes the checker start up without a system to solve. The difference is
        // taken within each round, so both commands ran close together, whereas B1 and B2 subtract
        // the best start-up from the best batch.
        double start = TimeCommand(checker + "/dev/null");
        double batch = TimeCommand(checker + corpus);
        if (start < 0 || batch < 0) {
            std::printf("B3: SymPy did not run\n");
            return;
        }
        sympy.push_back(batch - start);
    }
    const double theirs = Median(sympy);
    std::printf("B3 solve the %zu systems of the generated corpus by elimination (median of %d)\n",
                blocks.size(), Rounds);
    for (unsigned option : {0u, 1u})
        std::printf("  Quarvelmatix, option word %u  %9.3f ms  (%d systems solved; mean of %d passes)\n",
                    option, Median(ours[option]) * 1e3, solved[option], Passes);
    std::printf("  SymPy solve                  %9.3f ms  (start-up subtracted)\n", theirs * 1e3);
    // Our time divided by SymPy's, the inverse of the B1 ratio: 5 ms against 100 ms gives 0.05, so
    // smaller is better.
    for (unsigned option : {0u, 1u})
        std::printf("  ratio Quarvelmatix / SymPy, option word %u: %.4f (target at most 0.05)\n", option,
                    Median(ours[option]) / theirs);
}

}  // namespace

int main() {
    // The fixed seed repeats the same sides on each run, so figures from separate runs built with
    // the same standard library can be compared.
    std::mt19937 random(20261214);
    std::vector<Side> sides;
    for (int i = 0; i < Sides; ++i) sides.push_back(MakeSide(random));

    const std::string folder = "/tmp/qm_bench_solver";
    std::system(("mkdir -p " + folder).c_str());
    {
        // Both streams close at the end of this block, before the timed commands read the files.
        std::ofstream out(folder + "/sides.txt");
        for (const Side& side : sides) out << side.sympy << '\n';
        std::ofstream script(folder + "/b1.py");
        // Without a file argument the list of lines is empty and only start-up is timed.
        // evaluate=False keeps SymPy from simplifying, so it parses and prints the side as
        // written.
        script << "import sys\n"
                  "from sympy.parsing.sympy_parser import parse_expr\n"
                  "lines = open(sys.argv[1]).read().split('\\n') if len(sys.argv) > 1 else []\n"
                  "total = 0\n"
                  "for line in lines:\n"
                  "    if line:\n"
                  "        total += len(str(parse_expr(line, evaluate=False)))\n"
                  "print(total, file=open('/dev/null', 'w'))\n";
    }
    const std::string startCommand = std::string(Python) + " " + folder + "/b1.py";
    const std::string batchCommand = startCommand + " " + folder + "/sides.txt";

    // One parser, with one number format, serves all four benchmarks.
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", L".", 1));
    double ours = 1e9, sympyStart = 1e9, sympyBatch = 1e9;
    std::size_t checksum = 0;
    int errors = 0;
    for (int round = 0; round < Rounds; ++round) {
        ours = std::min(ours, TimeOurs(sides, parser, checksum, errors));
        double start = TimeCommand(startCommand);
        double batch = TimeCommand(batchCommand);
        // A negative time means the command failed. Leaving here also skips the later benchmarks,
        // which need SymPy as well.
        if (start < 0 || batch < 0) {
            std::printf("B1: SymPy did not run (%s with python3-sympy needed)\n", Python);
            return 1;
        }
        sympyStart = std::min(sympyStart, start);
        sympyBatch = std::min(sympyBatch, batch);
    }
    double sympy = sympyBatch - sympyStart;
    std::printf("B1 tokenise and render %d sides of up to %d tokens (best of %d)\n", Sides,
                MaxTokens, Rounds);
    std::printf("  Quarvelmatix  %9.3f ms  (%.2f us per side)\n", ours * 1e3, ours * 1e6 / Sides);
    std::printf("  SymPy         %9.3f ms  (parse_expr + str; start-up %.0f ms subtracted)\n",
                sympy * 1e3, sympyStart * 1e3);
    std::printf("  ratio SymPy / Quarvelmatix: %.1f\n", sympy / ours);
    std::printf("  (sides with an error: %d; checksum %zu)\n", errors, checksum);
    RunB2(parser, folder);
    RunB3(parser, folder);
    RunB4(parser, folder);
    return 0;
}
