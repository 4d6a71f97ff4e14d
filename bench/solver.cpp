// Solver benchmarks, each beside SymPy doing the same work in the same run.
//
// B1: tokenise and render 1,000 equation sides of up to 50 tokens; SymPy parses and prints the
// same sides. SymPy runs as one subprocess per batch; the time of a subprocess that only starts
// up and imports SymPy is subtracted. Every figure is the best of several interleaved runs.

#include "expr/ParserObj.h"
#include "solver/SolverTools.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Sides = 1000;
constexpr int MaxTokens = 50;
constexpr int Rounds = 5;
const char* const Python = "/usr/bin/python3";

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
    int budget = tokens(random);
    int open = 0;
    bool operand = false;
    while (budget > 0 || open > 0 || !operand) {
        if (operand) {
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
                int exponent = 2 + pick(random) % 3;
                side.ours += L'^' + std::to_wstring(exponent);
                side.sympy += "**" + std::to_string(exponent);
                budget -= 2;
            }
        } else {
            int number = 1 + pick(random) % 999;
            side.ours += std::to_wstring(number);
            side.sympy += std::to_string(number);
        }
        operand = true;
        --budget;
    }
    return side;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double TimeOurs(const std::vector<Side>& sides, ParserObj& parser, std::size_t& checksum,
                int& errors) {
    errors = 0;
    SolverTools tools(&parser);
    auto start = std::chrono::steady_clock::now();
    for (const Side& side : sides) {
        ZTPStr term(side.ours.c_str());
        tools.errorCode = 0;
        tools.TokeniseTerm(term, true);
        checksum += std::wcslen(tools.RenderTerm(term));
        errors += tools.errorCode != 0;
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

double TimeCommand(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double elapsed = Seconds(std::chrono::steady_clock::now() - start);
    return status == 0 ? elapsed : -1.0;
}

}  // namespace

int main() {
    std::mt19937 random(20261214);
    std::vector<Side> sides;
    for (int i = 0; i < Sides; ++i) sides.push_back(MakeSide(random));

    const std::string folder = "/tmp/qm_bench_solver";
    std::system(("mkdir -p " + folder).c_str());
    {
        std::ofstream out(folder + "/sides.txt");
        for (const Side& side : sides) out << side.sympy << '\n';
        std::ofstream script(folder + "/b1.py");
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

    ParserObj parser(ZahlFormatObj::NumListFormat(L";", L".", 1));
    double ours = 1e9, sympyStart = 1e9, sympyBatch = 1e9;
    std::size_t checksum = 0;
    int errors = 0;
    for (int round = 0; round < Rounds; ++round) {
        ours = std::min(ours, TimeOurs(sides, parser, checksum, errors));
        double start = TimeCommand(startCommand);
        double batch = TimeCommand(batchCommand);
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
    return 0;
}
