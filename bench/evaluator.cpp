// Evaluation speed of the real and the complex evaluator against muParser over a fixed list of
// expressions, with the number of heap allocations per evaluation after the first.
// Each figure is the best of five interleaved runs.
// Usage: evaluator [points]   (default 1000000)

#include "expr/FunctionArrObj.h"
#include "expr/ParserBaseObj.h"

#include <muParser.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Every heap allocation of the process goes through these.
static std::size_t allocations = 0;
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* malloc(std::size_t n) {
    ++allocations;
    return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    ++allocations;
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t n) {
    ++allocations;
    return __libc_realloc(p, n);
}

namespace {

struct Expression {
    const wchar_t* ours;
    const char* muparser;
};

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
};

struct Figures {
    double nsPerEval;
    double allocationsPerEval;
    double checksum;
};

template <typename Parser>
Figures RunOurs(const wchar_t* term, int points) {
    Parser parser;
    FunctionArrObj list;
    const wchar_t* defs[][3] = {
        {L"[a]", L"", L"3"}, {L"[b]", L"", L"4"}, {L"[sq]", L"", L"X*X"}, {L"[f]", L"(u,v)", L"[u]*[v]+1"},
        {L"", L"", term},
    };
    list.AppendNew();
    for (auto& d : defs) {
        list.AppendNew();
        list.Current().Label = d[0];
        list.Current().Parameters = d[1];
        list.Current().Term = d[2];
    }
    parser.SetFunctionList(&list);
    list.Select(list.Count() - 1);
    std::complex<double> result;
    ParserObj::FehlerRec status;
    parser.Calculate(result, 0.0, 0.0, &status, 0.0, false, nullptr);  // compiles the terms
    if (status.Code) std::printf("error %d in %ls\n", status.Code, term);
    double sum = 0.0;
    std::size_t before = allocations;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < points; ++i) {
        double x = static_cast<double>(i) / points;
        parser.Calculate(result, x, 0.0, &status, 0.0, false, nullptr);
        sum += result.real();
    }
    auto end = std::chrono::steady_clock::now();
    double ns = std::chrono::duration<double, std::nano>(end - start).count() / points;
    return {ns, static_cast<double>(allocations - before) / points, sum};
}

Figures RunMuParser(const char* expression, int points) {
    mu::Parser parser;
    double x = 0.0, a = 3.0, b = 4.0;
    parser.DefineVar("x", &x);
    parser.DefineVar("a", &a);
    parser.DefineVar("b", &b);
    parser.SetExpr(expression);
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

Figures Faster(const Figures& a, const Figures& b) {
    Figures best = a.nsPerEval <= b.nsPerEval ? a : b;
    best.allocationsPerEval = std::max(a.allocationsPerEval, b.allocationsPerEval);
    return best;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
    int points = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (points <= 0) points = 1000000;
    std::printf("%-28s %9s %9s %9s %7s %7s %6s %6s\n", "expression", "real ns", "cpx ns", "muP ns", "real/mu",
                "cpx/mu", "alloc", "check");
    std::vector<double> realRatios, complexRatios;
    for (const Expression& e : expressions) {
        // The best of a few interleaved runs each: a busy machine slows single runs unevenly.
        Figures real = RunOurs<ParserDoubleObj>(e.ours, points);
        Figures cpx = RunOurs<ParserCpxObj>(e.ours, points);
        Figures mu = RunMuParser(e.muparser, points);
        for (int repeat = 1; repeat < Repeats; ++repeat) {
            real = Faster(real, RunOurs<ParserDoubleObj>(e.ours, points));
            cpx = Faster(cpx, RunOurs<ParserCpxObj>(e.ours, points));
            mu = Faster(mu, RunMuParser(e.muparser, points));
        }
        realRatios.push_back(real.nsPerEval / mu.nsPerEval);
        complexRatios.push_back(cpx.nsPerEval / mu.nsPerEval);
        bool same = std::abs(real.checksum - mu.checksum) <= 1e-9 * (1.0 + std::abs(mu.checksum));
        std::printf("%-28ls %9.1f %9.1f %9.1f %7.2f %7.2f %6.2g %6s\n", e.ours, real.nsPerEval, cpx.nsPerEval,
                    mu.nsPerEval, realRatios.back(), complexRatios.back(),
                    std::max(real.allocationsPerEval, cpx.allocationsPerEval), same ? "same" : "DIFF");
    }
    std::printf("median ratio: real %.2f, complex %.2f\n", Median(realRatios), Median(complexRatios));
    return 0;
}
