// Time per point of the function calculation against the bare evaluator on the same terms, and
// the heap the calculation needs beside the points it stores.
//
//   calculation [points]     (default 1000000)

#include "document/DiagDataObj.h"
#include "document/TQMFunktionCalc.h"
#include "expr/ParserBaseObj.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Definition {
    const wchar_t* label;
    const wchar_t* parameters;
    const wchar_t* term;
};

const Definition Definitions[] = {
    {L"[f]", L"", L"SIN(X)*X+2"},
    {L"[h]", L"(a)", L"[a]*[a]+1"},
    {L"[g]", L"", L"[h](X)+X"},
    {L"[p]", L"", L"SIN(X*HI)+HI"},
};

void FillList(FunctionArrObj& list) {
    list.DeleteAll();
    list.AppendNew();
    for (const Definition& d : Definitions) {
        list.AppendNew();
        list.Current().Label = d.label;
        list.Current().Parameters = d.parameters;
        list.Current().Term = d.term;
    }
}

struct Case {
    const char* name;
    int entry;
    int curves;  // more than 1: a family over Hi = 1 .. curves
};

size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;  // large blocks are mapped apart from the heap
}

// Seconds for the bare evaluator on the calculation's x values, points in total: one call a
// point, or (runs) in runs of points as the calculation evaluates them.
double BareSeconds(ParserObj& parser, FunctionArrObj& list, const Case& c, unsigned points, bool runs) {
    FillList(list);
    parser.SetFunctionList(&list);
    list.Select(c.entry);
    unsigned perCurve = points / c.curves;
    double step = 9.0 / (perCurve - 1);
    ParserObj::FehlerRec status;
    std::complex<double> y, sink;
    constexpr unsigned Block = 1024;
    std::vector<double> xs(Block);
    std::vector<std::complex<double>> ys(Block);
    bool changed = false;
    auto start = Clock::now();
    for (int curve = 1; curve <= c.curves; ++curve) {
        // Hi as the calculation has it: the family's value, else the diagram's start value 0.
        double hi = c.curves > 1 ? curve : 0.0;
        if (!runs) {
            for (unsigned i = 0; i < perCurve; ++i) {
                parser.Calculate(y, 1.0 + i * step, 0.0, &status, hi, false, nullptr);
                sink += y;
            }
            continue;
        }
        for (unsigned first = 0; first < perCurve; first += Block) {
            unsigned count = std::min(Block, perCurve - first);
            for (unsigned k = 0; k < count; ++k) xs[k] = 1.0 + (first + k) * step;
            parser.CalculateRun(xs.data(), count, ys.data(), 0.0, hi, &status, changed);
            sink += ys[0];
        }
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status.Code != 0 || !std::isfinite(sink.real())) std::printf("  bare evaluation failed\n");
    return seconds;
}

struct CalculationFigures {
    double seconds;
    double setupSeconds;  // of which constructing (the result graph's memory)
    double storeSeconds;  // of which storing the curves into the diagram
    size_t peakHeap;  // above the heap in use before the calculation
    size_t stored;    // bytes of the points stored into the diagram
};

CalculationFigures CalculationSeconds(ParserObj& parser, FunctionArrObj& list, const Case& c,
                                      unsigned points) {
    FillList(list);
    parser.SetFunctionList(&list);
    list.Select(c.entry);
    DiagDataObj diagram;
    diagram.Debug = 0;
    diagram.Points = static_cast<int32_t>(points / c.curves);
    diagram.Plot[0].XAxis.Skal[0].Min = 1;
    diagram.Plot[0].XAxis.Skal[0].Max = 10;
    if (c.curves > 1) {
        diagram.Hi.Mode = HiParamRec::Parameter;
        diagram.Hi.Start = 1;
        diagram.Hi.End = c.curves;
        diagram.Hi.Step = 1;
    }
    ParserObj::FehlerRec status;
    TQMFunktionCalcData data(&diagram, Definitions[c.entry - 1].label, &status);

    size_t before = HeapInUse();
    size_t peak = before;
    Clock::duration storing{};
    auto store = [&](TQMFunktionCalc& calc, ZTPStr& name) {
        auto t = Clock::now();
        calc.GetCurveTitle(name);
        calc.AppendNewGraph(name);
        storing += Clock::now() - t;
        peak = std::max(peak, HeapInUse());
    };
    auto start = Clock::now();
    double setup = 0;
    {
        TQMFunktionCalc calc(&parser, &data);
        setup = std::chrono::duration<double>(Clock::now() - start).count();
        peak = std::max(peak, HeapInUse());
        ZTPStr name;
        unsigned steps = 0;
        while (!calc.IsFinished()) {
            int pass = calc.Pass();
            bool more = calc.Step();
            if (calc.Pass() != pass) store(calc, name);
            if (!more) break;
            if (++steps % 65536 == 0) peak = std::max(peak, HeapInUse());
        }
        store(calc, name);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status.Code != 0) std::printf("  calculation failed with %d\n", status.Code);
    size_t stored = 0;
    for (const GraphDataObj& g : diagram.Graphs.Graphs())
        stored += g.PointCount * (sizeof(double) + sizeof(std::complex<double>));
    return {seconds, setup, std::chrono::duration<double>(storing).count(), peak - before, stored};
}

}  // namespace

int main(int argc, char** argv) {
    unsigned points = argc > 1 ? static_cast<unsigned>(std::atol(argv[1])) : 1000000;
    if (points < 100) points = 100;
    const Case cases[] = {
        {"plain term", 1, 1},
        {"reference with an argument", 3, 1},
        {"family of 10 curves", 4, 10},
    };
    ParserCpxObj parser;
    FunctionArrObj list;
    std::printf("%u points per case, compiled terms, complex arithmetic\n", points);
    std::printf("%-28s %11s %11s %11s %9s %11s %11s %12s\n", "case", "1-call ns/pt", "bare ns/pt",
                "calc ns/pt", "overhead", "of it setup", "of it store", "heap/stored");
    for (const Case& c : cases) {
        // Alternate the measurements and keep the best of nine of each: a shared machine's
        // speed can change within a second. The bare figure evaluates in runs of points, as the
        // calculation does; the one-call figure one point a call, as the calculation used to.
        double single = 1e300, bare = 1e300;
        CalculationFigures best{1e300, 0, 0, 0, 0};
        for (int round = 0; round < 9; ++round) {
            single = std::min(single, BareSeconds(parser, list, c, points, false));
            bare = std::min(bare, BareSeconds(parser, list, c, points, true));
            CalculationFigures f = CalculationSeconds(parser, list, c, points);
            if (f.seconds < best.seconds) best = f;
        }
        double singleNs = single * 1e9 / points;
        double bareNs = bare * 1e9 / points;
        double calcNs = best.seconds * 1e9 / points;
        std::printf("%-28s %11.1f %11.1f %11.1f %8.1f%% %11.1f %11.1f %12.2f\n", c.name, singleNs, bareNs,
                    calcNs, (calcNs / bareNs - 1) * 100, best.setupSeconds * 1e9 / points,
                    best.storeSeconds * 1e9 / points,
                    static_cast<double>(best.peakHeap) / best.stored);
    }
    return 0;
}
