// Evaluation speed of the real and the complex evaluator against muParser over a fixed list of
// expressions, with the number of heap allocations per evaluation after the first.
// Each figure is the best of five interleaved runs.
// Usage: evaluator [points [expression]]   (default 1000000 points, every expression)

#include "bench/median.h"
#include "expr/FunctionArrObj.h"
#include "expr/ParserBaseObj.h"

#include <muParser.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Every heap allocation of the process goes through these.
static std::size_t allocations = 0;
// These are glibc's own entry points. The replacements below forward to them, because a call to
// malloc from inside malloc would recurse without end.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
// Defined in the executable, this takes the place of the library's malloc for the whole process,
// so memory that operator new gets through malloc is counted too. Since free is not replaced, the
// blocks have to keep coming from glibc's allocator.
extern "C" void* malloc(std::size_t n) {
    ++allocations;
    return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    ++allocations;
    return __libc_calloc(n, size);
}
// Each call counts as one allocation, even when the block could grow in place.
extern "C" void* realloc(void* p, std::size_t n) {
    ++allocations;
    return __libc_realloc(p, n);
}

namespace {

// One formula in both notations. The two sides must be numerically equal, or the row ends in DIFF.
struct Expression {
    const wchar_t* ours;
    const char* muparser;
};

// The bracketed names get their meaning from the definitions in RunOurs. On muParser's side a and
// b are variables, while [sq] and [f] are written out by hand: [f](X,2) with the body [u]*[v]+1
// becomes x*2+1. A changed definition has to be carried over here.
const Expression expressions[] = {
    {L"X+1", "x+1"},
    {L"X*X-2*X+1", "x*x-2*x+1"},
    {L"(X+1)*(X-1)/(X+2)", "(x+1)*(x-1)/(x+2)"},
    {L"X^2+X^3", "x^2+x^3"},
    {L"2^X", "2^x"},
    {L"((((X+1)*2)-3)/4)+5", "((((x+1)*2)-3)/4)+5"},
    {L"1.5*X^3-2.25*X^2+0.75*X-4", "1.5*x^3-2.25*x^2+0.75*x-4"},
    {L"X/(1+X)^2", "x/(1+x)^2"},
    {L"SIN(X)", "sin(x)"},
    {L"SIN(X)^2+COS(X)^2", "sin(x)^2+cos(x)^2"},
    {L"EXP(-X*X/2)", "exp(-x*x/2)"},
    {L"LN(X+2)", "ln(x+2)"},
    {L"SQRT(X*X+1)", "sqrt(x*x+1)"},
    {L"TAN(X/3)+ATAN(X)", "tan(x/3)+atan(x)"},
    {L"SINH(X)-COSH(X)", "sinh(x)-cosh(x)"},
    {L"ABS(X-0.5)*3", "abs(x-0.5)*3"},
    {L"MAX(X,0.5)+MIN(X,0.25)", "max(x,0.5)+min(x,0.25)"},
    {L"[a]*X+[b]", "a*x+b"},
    {L"[sq]+1", "(x*x)+1"},
    {L"[f](X,2)", "x*2+1"},
    {L"((((2*X+3)*X-4)*X+5)*X-6)*X+7", "((((2*x+3)*x-4)*x+5)*x-6)*x+7"},
    {L"[f](X,2)+[f](X,3)+[f](2,X)", "(x*2+1)+(x*3+1)+(2*x+1)"},
    {L"SIN(X)*EXP(-X/10)", "sin(x)*exp(-x/10)"},
    {L"(X<0.5)*X+1", "(x<0.5)*x+1"},
};

// The checksum is the sum of the results over all points, by which main tells whether the
// evaluators agree.
struct Figures {
    double nsPerEval;
    double allocationsPerEval;
    double checksum;
};

// Evaluates the term at points x = i / points, as the graph computation does: in runs of
// points. With single set, one call a point.
template <typename Parser>
Figures RunOurs(const wchar_t* term, int points, bool single) {
    Parser parser;
    FunctionArrObj list;
    const wchar_t* defs[][3] = {
        {L"[a]", L"", L"3"}, {L"[b]", L"", L"4"}, {L"[sq]", L"", L"X*X"}, {L"[f]", L"(u,v)", L"[u]*[v]+1"},
        {L"", L"", term},
    };
    // One entry stays unfilled ahead of the five definitions.
    list.AppendNew();
    for (auto& d : defs) {
        list.AppendNew();
        list.Current().Label = d[0];
        list.Current().Parameters = d[1];
        list.Current().Term = d[2];
    }
    parser.SetFunctionList(&list);
    // The measured term is the last row of defs and so the last entry of the list; a definition
    // added after it would be selected in its place.
    list.Select(list.Count() - 1);
    std::complex<double> result;
    ParserObj::FehlerRec status;
    parser.Calculate(result, 0.0, 0.0, &status, 0.0, false, nullptr);  // compiles the terms
    if (status.Code) std::printf("error %d in %ls\n", status.Code, term);
    constexpr int Block = 1024;
    std::vector<double> xs(Block);
    std::vector<std::complex<double>> ys(Block);
    // The buffers are made before the count starts: a graph's storage is the caller's.
    bool changed = false;
    // A run of one point, at x = 0 since the vector starts zeroed, puts first-use work of the run
    // path ahead of the allocation snapshot.
    parser.CalculateRun(xs.data(), 1, ys.data(), 0.0, 0.0, &status, changed);
    // Clears whatever the two warm-up calls left, so that a later message shows a code from the
    // measured loop.
    status = ParserObj::FehlerRec();
    double sum = 0.0;
    std::size_t before = allocations;
    auto start = std::chrono::steady_clock::now();
    if (single) {
        for (int i = 0; i < points; ++i) {
            // With 4 points x is 0, 0.25, 0.5 and 0.75; 1 is never reached. The other loops use
            // the same division, so every evaluator sees identical inputs.
            double x = static_cast<double>(i) / points;
            parser.Calculate(result, x, 0.0, &status, 0.0, false, nullptr);
            sum += result.real();
        }
    } else {
        for (int first = 0; first < points; first += Block) {
            // The last run may be shorter: 2500 points give runs of 1024, 1024 and 452.
            int count = std::min(Block, points - first);
            for (int k = 0; k < count; ++k) xs[k] = static_cast<double>(first + k) / points;
            std::size_t done = parser.CalculateRun(xs.data(), count, ys.data(), 0.0, 0.0, &status, changed);
            if (done < static_cast<std::size_t>(count)) std::printf("error %d in %ls\n", status.Code, term);
            // Adding in point order, as the one-call loop does, lets main compare the two sums
            // exactly.
            for (int k = 0; k < count; ++k) sum += ys[k].real();
        }
    }
    auto end = std::chrono::steady_clock::now();
    double ns = std::chrono::duration<double, std::nano>(end - start).count() / points;
    return {ns, static_cast<double>(allocations - before) / points, sum};
}

Figures RunMuParser(const char* expression, int points) {
    mu::Parser parser;
    double x = 0.0, a = 3.0, b = 4.0;
    // muParser keeps the address, so assigning x in the loop is enough to change the next result.
    parser.DefineVar("x", &x);
    parser.DefineVar("a", &a);
    parser.DefineVar("b", &b);
    parser.SetExpr(expression);
    // muParser parses the expression on the first evaluation, which is therefore kept out of the
    // time and the count.
    parser.Eval();
    double sum = 0.0;
    std::size_t before = allocations;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < points; ++i) {
        x = static_cast<double>(i) / points;
        sum += parser.Eval();
    }
    auto end = std::chrono::steady_clock::now();
    double ns = std::chrono::duration<double, std::nano>(end - start).count() / points;
    return {ns, static_cast<double>(allocations - before) / points, sum};
}

constexpr int Repeats = 5;

// Time and checksum come from the quicker run, but allocations from the worse one: 50 ns with 0
// and 60 ns with 1 give 50 ns with 1.
Figures Faster(const Figures& a, const Figures& b) {
    Figures best = a.nsPerEval <= b.nsPerEval ? a : b;
    best.allocationsPerEval = std::max(a.allocationsPerEval, b.allocationsPerEval);
    return best;
}

}  // namespace

struct Ratio {
    double value;
    const wchar_t* expression;
};

int main(int argc, char** argv) {
    int points = argc > 1 ? std::atoi(argv[1]) : 1000000;
    // Text that is no number reads as 0 and also gets the default, which keeps the divisions by
    // points valid.
    if (points <= 0) points = 1000000;
    std::wstring only = argc > 2 ? std::wstring(argv[2], argv[2] + std::strlen(argv[2])) : std::wstring();
    std::printf("%-34s %8s %8s %8s %7s %7s %8s %8s %5s %5s\n", "expression", "real ns", "cpx ns", "muP ns",
                "real/mu", "cpx/mu", "1-call r", "1-call c", "alloc", "check");
    std::vector<double> realRatios, complexRatios;
    Ratio worstReal{0.0, L""}, worstComplex{0.0, L""};
    for (const Expression& e : expressions) {
        // The filter needs the exact spelling of our notation, "X+1" and not "x+1".
        if (!only.empty() && only != e.ours) continue;
        // The best of a few interleaved runs each: a busy machine slows single runs unevenly.
        Figures real = RunOurs<ParserDoubleObj>(e.ours, points, false);
        Figures cpx = RunOurs<ParserCpxObj>(e.ours, points, false);
        Figures mu = RunMuParser(e.muparser, points);
        Figures realCall = RunOurs<ParserDoubleObj>(e.ours, points, true);
        Figures cpxCall = RunOurs<ParserCpxObj>(e.ours, points, true);
        // Starts at 1 because the runs above were the first of the five.
        for (int repeat = 1; repeat < Repeats; ++repeat) {
            real = Faster(real, RunOurs<ParserDoubleObj>(e.ours, points, false));
            cpx = Faster(cpx, RunOurs<ParserCpxObj>(e.ours, points, false));
            mu = Faster(mu, RunMuParser(e.muparser, points));
            realCall = Faster(realCall, RunOurs<ParserDoubleObj>(e.ours, points, true));
            cpxCall = Faster(cpxCall, RunOurs<ParserCpxObj>(e.ours, points, true));
        }
        // Above 1 means slower than muParser: 30 ns against 20 ns gives 1.5.
        realRatios.push_back(real.nsPerEval / mu.nsPerEval);
        complexRatios.push_back(cpx.nsPerEval / mu.nsPerEval);
        if (realRatios.back() > worstReal.value) worstReal = {realRatios.back(), e.ours};
        if (complexRatios.back() > worstComplex.value) worstComplex = {complexRatios.back(), e.ours};
        // Against muParser a small relative difference passes, about 0.001 for a sum of a million.
        // Block runs and single calls must match exactly. A NaN sum fails the comparison and shows
        // as DIFF.
        bool same = std::abs(real.checksum - mu.checksum) <= 1e-9 * (1.0 + std::abs(mu.checksum)) &&
                    real.checksum == realCall.checksum && cpx.checksum == cpxCall.checksum;
        std::printf("%-34ls %8.1f %8.1f %8.1f %7.2f %7.2f %8.1f %8.1f %5.2g %5s\n", e.ours, real.nsPerEval,
                    cpx.nsPerEval, mu.nsPerEval, realRatios.back(), complexRatios.back(), realCall.nsPerEval,
                    cpxCall.nsPerEval, std::max(real.allocationsPerEval, cpx.allocationsPerEval),
                    same ? "same" : "DIFF");
    }
    std::printf("median ratio: real %.2f, complex %.2f\n", Median(realRatios), Median(complexRatios));
    std::printf("worst ratio: real %.2f (%ls), complex %.2f (%ls)\n", worstReal.value, worstReal.expression,
                worstComplex.value, worstComplex.expression);
    return 0;
}
