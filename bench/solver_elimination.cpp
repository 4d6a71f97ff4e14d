// B4: pairs of sides that share a product or a sum factor, each divided by it with the
// common-factor elimination; SymPy cancels the quotients of the same pairs in one subprocess
// (its start-up subtracted). Beside it: the largest search the size estimate admits (five
// summands, seven distinct single factors, no common factor, so that the search runs to its
// end), the first one it refuses (eight factors), and the time until a stop request ends a
// search that would run for a very long time.

#include "bench/solver_elimination.h"
#include "bench/solver_timing.h"

#include "solver/SolverObj.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int Pairs = 500;
constexpr int Rounds = 5;

struct Pair {
    std::wstring left, right;
    std::string sympy;  // "left/right" for SymPy
};

struct Summand {
    bool negative;
    std::string product;
};

class PairMaker {
public:
    explicit PairMaker(unsigned seed) : random_(seed) {}

    std::vector<Summand> Sum(const char* labels, int maxSummands, int maxFactors) {
        std::vector<Summand> sum(1 + Pick(maxSummands));
        for (Summand& s : sum) {
            s.negative = Pick(3) == 0;
            int factors = 1 + Pick(maxFactors);
            for (int f = 0; f < factors; ++f) {
                if (f) s.product += '*';
                s.product += labels[Pick(static_cast<int>(std::strlen(labels)))];
            }
        }
        return sum;
    }
    // Factor times cofactor, multiplied out; labels in brackets for ours.
    static void Product(const std::vector<Summand>& factor, const std::vector<Summand>& cofactor,
                        std::wstring& ours, std::string& sympy) {
        for (const Summand& c : cofactor)
            for (const Summand& f : factor) {
                bool negative = f.negative != c.negative;
                if (negative || !sympy.empty()) sympy += negative ? '-' : '+';
                sympy += f.product + '*' + c.product;
            }
        for (char ch : sympy) {
            if (ch >= 'a' && ch <= 'z') {
                ours += L'[';
                ours += static_cast<wchar_t>(ch);
                ours += L']';
            } else {
                ours += static_cast<wchar_t>(ch);
            }
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::mt19937 random_;
};

std::vector<Pair> MakePairs() {
    PairMaker maker(34);
    std::vector<Pair> pairs;
    for (int i = 0; i < Pairs; ++i) {
        auto factor = maker.Sum("abc", 2, 2);
        Pair pair;
        std::string left, right;
        PairMaker::Product(factor, maker.Sum("pqrs", 2, 2), pair.left, left);
        PairMaker::Product(factor, maker.Sum("pqrs", 2, 2), pair.right, right);
        pair.sympy = "(" + left + ")/(" + right + ")";
        pairs.push_back(pair);
    }
    return pairs;
}

// Tokenises and eliminates every pair; the number of pairs with a condition line comes back.
double TimeOurs(ParserObj& parser, const std::vector<Pair>& pairs, int& eliminated) {
    FunctionArrObj equations;
    SolverObj solver(&equations, L"", L"", L"", SolverShorting, &parser, nullptr, nullptr);
    eliminated = 0;
    auto start = std::chrono::steady_clock::now();
    for (const Pair& pair : pairs) {
        ZTPStr left(pair.left.c_str());
        ZTPStr right(pair.right.c_str());
        solver.conditionsText.Clear();
        solver.TokeniseEquation(left, right, true);
        solver.EliminateCommonFactor(left, right);
        eliminated += !solver.conditionsText.IsEmpty();
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

// One elimination of a readable pair; the time, and whether it wrote a condition.
double TimeOne(ParserObj& parser, const std::wstring& leftText, const std::wstring& rightText,
               bool& eliminated, double stopAfterSeconds = -1.0, double* stopLatency = nullptr) {
    FunctionArrObj equations;
    SolverObj solver(&equations, L"", L"", L"", SolverShorting, &parser, nullptr, nullptr);
    ZTPStr left(leftText.c_str());
    ZTPStr right(rightText.c_str());
    solver.TokeniseEquation(left, right, true);
    std::chrono::steady_clock::time_point requested{};
    std::thread stopper;
    if (stopAfterSeconds >= 0.0) {
        stopper = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(stopAfterSeconds));
            requested = std::chrono::steady_clock::now();
            solver.stopRequested = true;
        });
    }
    auto start = std::chrono::steady_clock::now();
    solver.EliminateCommonFactor(left, right);
    auto end = std::chrono::steady_clock::now();
    if (stopper.joinable()) stopper.join();
    if (stopLatency) *stopLatency = requested < end ? Seconds(end - requested) : -1.0;
    eliminated = !solver.conditionsText.IsEmpty();
    return Seconds(end - start);
}

std::wstring Repeated(const wchar_t* label, int times) {
    std::wstring text;
    for (int i = 0; i < times; ++i) text += (i ? L"*" : L"") + std::wstring(label);
    return text;
}

}  // namespace

void RunB4(ParserObj& parser, const std::string& folder) {
    const std::vector<Pair> pairs = MakePairs();
    {
        std::ofstream out(folder + "/b4.txt");
        for (const Pair& pair : pairs) out << pair.sympy << '\n';
        std::ofstream script(folder + "/b4.py");
        script << "import sys\n"
                  "from sympy import cancel\n"
                  "from sympy.parsing.sympy_parser import parse_expr\n"
                  "lines = open(sys.argv[1]).read().split('\\n') if len(sys.argv) > 1 else []\n"
                  "for line in lines:\n"
                  "    if line:\n"
                  "        cancel(parse_expr(line))\n";
    }
    const std::string start = std::string(Python) + " " + folder + "/b4.py";
    double ours = 1e9, sympyStart = 1e9, sympyBatch = 1e9;
    int eliminated = 0;
    for (int round = 0; round < Rounds; ++round) {
        ours = std::min(ours, TimeOurs(parser, pairs, eliminated));
        sympyStart = std::min(sympyStart, TimeCommand(start));
        sympyBatch = std::min(sympyBatch, TimeCommand(start + " " + folder + "/b4.txt"));
    }
    const double sympy = sympyBatch - sympyStart;
    std::printf("B4 common factor of %d side pairs (%d eliminated; best of %d)\n", Pairs,
                eliminated, Rounds);
    std::printf("  Quarvelmatix  %9.3f ms  (tokenise + eliminate)\n", ours * 1e3);
    std::printf("  SymPy cancel  %9.3f ms  (start-up %.0f ms subtracted)\n", sympy * 1e3,
                sympyStart * 1e3);
    std::printf("  ratio Quarvelmatix / SymPy: %.4f (target at most 0.1)\n", ours / sympy);

    // Five summands, each factor at most once per summand, no common factor.
    const std::wstring seven[] = {L"[a]*[b]*[c]+[d]*[e]", L"[f]*[g]+[a]*[d]+[b]*[e]*[g]"};
    const std::wstring eight[] = {L"[a]*[b]*[c]+[d]*[e]", L"[f]*[g]+[a]*[d]+[b]*[e]*[h]"};
    double largest = 1e9, refused = 1e9;
    bool any = false;
    for (int round = 0; round < Rounds; ++round) {
        largest = std::min(largest, TimeOne(parser, seven[0], seven[1], any));
        refused = std::min(refused, TimeOne(parser, eight[0], eight[1], any));
    }
    std::printf("B4 largest admitted search (5 summands, 7 distinct factors, estimate 78125): "
                "%.3f ms (limit 3 s)\n", largest * 1e3);
    // Four labels cubed across five summands: repeated factors give each factor many states.
    const std::wstring cubesLeft = L"[a]*[a]*[a]*[b]*[b]*[b]+[c]*[c]*[c]*[d]*[d]*[d]";
    const std::wstring cubesRight = L"[a]*[a]*[b]*[c]*[c]*[c]*[d]+[a]*[b]*[b]*[b]*[d]*[d]+"
                                    L"[c]*[c]*[a]*[a]*[a]";
    double cubes = 1e9;
    for (int round = 0; round < Rounds; ++round)
        cubes = std::min(cubes, TimeOne(parser, cubesLeft, cubesRight, any));
    std::printf("B4 four labels cubed across 5 summands, no common factor (estimate 50625): "
                "%.3f ms\n", cubes * 1e3);
    std::printf("B4 first refused search (8 factors, estimate 390625): %.3f ms\n", refused * 1e3);

    // Repeated factors whose search space is far too large to finish: stopped from a second
    // thread.
    const std::wstring longLeft =
        Repeated(L"[a]", 10) + L"*" + Repeated(L"[b]", 10) + L"*" + Repeated(L"[c]", 10);
    double worst = 0.0;
    int stopped = 0;
    for (int round = 0; round < Rounds; ++round) {
        double latency = -1.0;
        TimeOne(parser, longLeft, L"[d]", any, 0.05 * (round + 1), &latency);
        if (latency >= 0.0) {
            ++stopped;
            worst = std::max(worst, latency);
        }
    }
    std::printf("B4 stop request during a search too long to finish: %d of %d runs stopped, "
                "returned at most %.3f ms after the request (limit 250 ms)\n",
                stopped, Rounds, worst * 1e3);
}
