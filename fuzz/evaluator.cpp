// Arbitrary function lists through the evaluator and the term analysis. The first byte picks
// the arithmetic, the separators and the modes; every further line is one definition
// "label(parameters) = term", split as the editor splits its lines.

#include "expr/FunctionArrObj.h"
#include "expr/ParserBaseObj.h"
#include "expr/TermText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Splits at the last top-level equals sign. With "f(x)=x+1" the sign is at 4, the term is "x+1",
// the bracket is at 1, the parameters are "(x)" with their brackets, and the label is "f". A line
// without such a sign is all term.
void AddEntry(FunctionArrObj& list, const std::wstring& line) {
    list.AppendNew();
    CpxObj& entry = list.Current();
    int equals = FindLastTopLevelEquals(line.c_str());
    if (equals < 0) {
        entry.Term = line.c_str();
        return;
    }
    std::wstring left = line.substr(0, static_cast<std::size_t>(equals));
    entry.Term = line.c_str() + equals + 1;
    int bracket = ParserObj::FindParameterList(left.c_str());
    // A bracket at 0 would leave no label, so the left side is then kept whole as the label. The
    // parameters are taken before resize cuts them off.
    if (bracket > 0) {
        entry.Parameters = left.c_str() + bracket;
        left.resize(static_cast<std::size_t>(bracket));
    }
    entry.Label = left.c_str();
}

void Analyse(const ParserObj& parser, const std::wstring& term) {
    ZTPStr text(term.c_str());
    unsigned pos = 0;
    while (pos < text.Length()) {
        unsigned before = pos;
        parser.ScanOperand(text, pos, true, true);
        // Forces at least one character of progress, so the scan ends even where ScanOperand does
        // not advance.
        if (pos <= before) pos = before + 1;
    }
    FunctionArrObj::CheckBrackets(term.c_str());
}

// One evaluator with its list. Two of them run side by side: one through the programs it makes
// of compiled terms, one reading the text every time; they must agree in everything.
struct Side {
    // After SetFunctionList the parser holds the address of the list beside it, so a Side must
    // stay where it is from then on.
    std::unique_ptr<ParserObj> parser;
    FunctionArrObj list;
};

// Stricter than == on zeros and looser on NaN: 0.0 and -0.0 differ, while two NaNs match whatever
// their bits.
bool SameValue(double a, double b) { return a == b ? std::signbit(a) == std::signbit(b) : a != a && b != b; }

void Compare(const Side& fast, const Side& text) {
    // Equal counts come first, since the loop below advances an iterator over the fast list in
    // step with the other one.
    if (fast.list.Count() != text.list.Count() || fast.list.Index() != text.list.Index()) __builtin_trap();
    auto a = fast.list.begin();
    for (const CpxObj& entry : text.list) {
        if (a->Flags != entry.Flags || !(a->Term == entry.Term.c_str())) __builtin_trap();
        // Values are compared only where the flag marks them as computed. The flags were found
        // equal just above, so testing one side is enough.
        if (entry.Flags & CpxComputed)
            if (!SameValue(a->Value.real(), entry.Value.real()) || !SameValue(a->Value.imag(), entry.Value.imag()))
                __builtin_trap();
        ++a;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The mode byte is needed, and the upper limit keeps a single input short.
    if (size < 1 || size > 4096) return 0;
    std::uint8_t mode = data[0];
    Side sides[2];
    for (Side& side : sides) {
        if (mode & 1) side.parser = std::make_unique<ParserDoubleObj>();
        else side.parser = std::make_unique<ParserCpxObj>();
        if (mode & 2) {
            side.parser->ListSeparator = L";";
            side.parser->DecimalSeparator = L",";
        }
        // Entry 0 comes before the definitions, which is why the loops below start at 1.
        side.list.AppendNew();
    }
    // The only difference in setup between the two sides, so any disagreement comes from the
    // compiled programs.
    sides[1].parser->SetProgramsEnabled(false);
    std::wstring line;
    // Runs one step past the data to add the last line, which needs no line feed. The test for i
    // == size comes first, so data[size] is never read.
    for (std::size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            for (Side& side : sides) AddEntry(side.list, line);
            Analyse(*sides[0].parser, line);
            line.clear();
            // Stops after twelve definitions: with entry 0 the count is then 13. This bounds the
            // nested loops below.
            if (sides[0].list.Count() > 12) break;
        } else if (data[i] != 0) {
            line += static_cast<wchar_t>(data[i]);
        }
    }
    ParamsObj params;
    for (const CpxObj& entry : sides[0].list) sides[0].parser->SplitParameters(entry.Parameters.c_str(), &params);

    // Done once both lists are complete, so no entry is appended while a parser works on them.
    for (Side& side : sides) side.parser->SetFunctionList(&side.list);
    bool plainFirst = mode & 4;
    // 0.5 returns after another x, so a value kept from an earlier point would show, and -0.0
    // tests the sign that SameValue looks at.
    const double xs[] = {0.0, 0.5, -1.0, 0.5, -0.0, 2.0};
    for (int pass = 0; pass < 3; ++pass) {
        // The first two passes use both settings of plain, in the order set by the mode bit; the
        // third is always false. Flags are cleared per pass, not per x, so state carried from one
        // x to the next is tested too.
        bool plain = pass == 0 ? plainFirst : pass == 1 ? !plainFirst : false;
        for (Side& side : sides) side.parser->ClearComputedFlags();
        for (double x : xs) {
            for (int n = 1; n < sides[0].list.Count(); ++n) {
                std::complex<double> results[2];
                ParserObj::FehlerRec status[2];
                bool changed[2];
                for (int k = 0; k < 2; ++k) {
                    sides[k].list.Select(n);
                    changed[k] = sides[k].parser->Calculate(results[k], x, std::complex<double>(x, 1.0), &status[k],
                                                            0.25, plain, nullptr);
                    if (sides[k].list.Index() != n) __builtin_trap();  // the caller's entry stays current
                }
                if (changed[0] != changed[1] || status[0].Code != status[1].Code ||
                    status[0].Position != status[1].Position || status[0].Function != status[1].Function ||
                    status[0].LastXValid != status[1].LastXValid)
                    __builtin_trap();
                // Results count only without an error. The codes already agree here, so one side's
                // code is enough.
                if (status[0].Code == 0 && (!SameValue(results[0].real(), results[1].real()) ||
                                            !SameValue(results[0].imag(), results[1].imag())))
                    __builtin_trap();
                // Checked after each call, because evaluating one entry can also change the flags
                // and values of others.
                Compare(sides[0], sides[1]);
            }
        }
    }
    // Runs of points on the first side against the text, one point at a time, on the second.
    // Values with long fractions too, whose squares and cubes are rounded.
    const double sweep[] = {-2.0, -1.0, -0.5, -0.0, 0.0, 0.25, 0.5, 1.0, 2.0, 1e300, 3.0,
                            0.1, -1.7, 0.7071067811865476, 1e-300, 123456.789};
    constexpr std::size_t SweepLength = sizeof(sweep) / sizeof(sweep[0]);
    for (int n = 1; n < sides[0].list.Count(); ++n) {
        // Has no increment: each round moves i to the end of the run just checked.
        for (std::size_t i = 0; i < SweepLength;) {
            std::complex<double> runResults[SweepLength];
            ParserObj::FehlerRec runStatus, status;
            bool runChanged = false, changed = false;
            sides[0].list.Select(n);
            std::size_t done = sides[0].parser->CalculateRun(sweep + i, SweepLength - i, runResults, 0.5, 0.25,
                                                             &runStatus, runChanged);
            // A run that stops on an error has also used up the failing point. With i = 0, three
            // points done and an error, end is 4: points 0 to 2 are compared by value, point 3 by
            // status only, and the next run starts at 4.
            std::size_t end = i + done + (runStatus.Code != 0 ? 1 : 0);
            // A run without progress would repeat forever, and one past the end would make the
            // loop below read outside sweep.
            if (end <= i || end > SweepLength) __builtin_trap();
            for (std::size_t k = i; k < end; ++k) {
                std::complex<double> value;
                // Reset for each point, so after the loop status and changed describe the last
                // point of the run, which is what the run's own status is compared with.
                status = ParserObj::FehlerRec();
                sides[1].list.Select(n);
                changed = sides[1].parser->Calculate(value, sweep[k], 0.5, &status, 0.25, false, nullptr);
                // Run results count from the start of the run, hence k - i. Every point the run
                // reports as done must also succeed when read as text.
                if (k < i + done && (status.Code != 0 || !SameValue(value.real(), runResults[k - i].real()) ||
                                     !SameValue(value.imag(), runResults[k - i].imag())))
                    __builtin_trap();
            }
            if (runStatus.Code != status.Code || runStatus.Position != status.Position ||
                runStatus.Function != status.Function || runChanged != changed)
                __builtin_trap();
            // After a whole run the first list must look as if its points had been calculated one
            // by one.
            Compare(sides[0], sides[1]);
            i = end;
        }
    }
    double texts[2];
    for (int k = 0; k < 2; ++k) texts[k] = sides[k].parser->EvaluateText(line.c_str(), 1.0);
    if (!SameValue(texts[0], texts[1])) __builtin_trap();
    return 0;
}
