// A run of points must leave everything as the same points evaluated one by one: values to the
// last bit, the point where it stops, and afterwards the flags, kept values and argument
// values of every entry.

#include "expr/ParserBaseObj.h"
#include "tests/expr/ParserTestLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Cpx = std::complex<double>;

// Stricter than ==, which takes 0.0 and -0.0 as equal: here they differ by their sign bit. It is
// also looser for NaN, where any two NaNs count as the same whatever their bits.
bool Same(double a, double b) { return a == b ? std::signbit(a) == std::signbit(b) : a != a && b != b; }
bool Same(Cpx a, Cpx b) { return Same(a.real(), b.real()) && Same(a.imag(), b.imag()); }

std::unique_ptr<ParserObj> MakeParser(bool real) {
    if (real) return std::make_unique<ParserDoubleObj>();
    return std::make_unique<ParserCpxObj>();
}

// Walks both lists side by side without comparing their lengths, so the two must have been filled
// from the same entries. A failed ASSERT leaves only this function; the caller goes on.
void ExpectSameEntries(const FunctionArrObj& run, const FunctionArrObj& single, const std::string& at) {
    auto s = single.begin();
    for (const CpxObj& r : run) {
        EXPECT_EQ(r.Flags, s->Flags) << at;
        // Without the flag the kept value is not compared. Testing the flag in one list is enough,
        // since the line above has compared the flags of both.
        if (r.Flags & CpxComputed) EXPECT_TRUE(Same(r.Value, s->Value)) << at;
        // Both must have argument values or neither. This has to be an ASSERT, because the code
        // below reads through both pointers.
        ASSERT_EQ(!r.Params, !s->Params) << at;
        if (r.Params) {
            ASSERT_EQ(r.Params->Values.size(), s->Params->Values.size()) << at;
            for (std::size_t i = 0; i < r.Params->Values.size(); ++i)
                EXPECT_TRUE(Same(r.Params->Values[i], s->Params->Values[i])) << at;
        }
        ++s;
    }
}

// Sweeps every entry over xs twice, in runs (falling back to single points where a run stops)
// and point by point, comparing after every run.
void ExpectRunsAgree(bool real, std::initializer_list<TestEntry> entries, const std::vector<double>& xs) {
    // Each side gets its own list, because evaluation leaves flags, kept values and argument
    // values in the entries and a shared list would hide a difference. The lists are declared
    // before the parsers that point to them, so they are destroyed after them.
    FunctionArrObj runList, singleList;
    FillList(runList, entries);
    FillList(singleList, entries);
    auto runParser = MakeParser(real), singleParser = MakeParser(real);
    runParser->SetFunctionList(&runList);
    singleParser->SetFunctionList(&singleList);
    std::size_t pointsInRuns = 0;
    // The second pass starts with whatever flags and kept values the first one left in the
    // entries, so stale state that changes a result shows up here.
    for (int pass = 0; pass < 2; ++pass) {
        for (int n = 1; n < runList.Count(); ++n) {
            runList.Select(n);
            singleList.Select(n);
            std::wstring term = runList.Current().Term.c_str();
            // Narrows the term letter by letter for the messages, which works because the terms in
            // these tests are plain ASCII.
            std::string name(term.begin(), term.end());
            std::vector<Cpx> results(xs.size());
            // There is no step in the loop head: i moves to end, past the points the run has done
            // and past the one that failed.
            for (std::size_t i = 0; i < xs.size();) {
                std::string at = name + " from point " + std::to_string(i) + (real ? " real" : " complex");
                ParserObj::FehlerRec runStatus, singleStatus;
                bool runChanged = false, singleChanged = false;
                // The run writes its results from position i on, so results[k] belongs to xs[k] in
                // every round. It may stop early without an error, and then the next round starts
                // a new run at the first point left over.
                std::size_t done = runParser->CalculateRun(xs.data() + i, xs.size() - i, results.data() + i,
                                                           Cpx(0.5, 0.25), 1.5, &runStatus, runChanged);
                pointsInRuns += done;
                // If a run from point 0 does 300 points and then reports an error, end is 301, so
                // the single parser also evaluates point 300 and must fail in the same way.
                std::size_t end = i + done + (runStatus.Code != 0 ? 1 : 0);  // with the point of the error
                // A run that does no point and reports no error would leave i where it is, and the
                // loop would never end.
                ASSERT_GT(end, i) << at << ": nothing evaluated";
                for (std::size_t k = i; k < end; ++k) {
                    Cpx value;
                    // The status is made new for each point, so after the loop it describes only
                    // the last one. That is the failing point if the run stopped on an error, and
                    // the comparison with runStatus below relies on it.
                    singleStatus = ParserObj::FehlerRec();
                    singleChanged = singleParser->Calculate(value, xs[k], Cpx(0.5, 0.25), &singleStatus, 1.5,
                                                            false, nullptr);
                    // Points the run has done must be free of errors and equal to the last bit.
                    // The value of a failing point is not compared, only its status.
                    if (k < i + done) {
                        EXPECT_EQ(singleStatus.Code, 0) << at << ": a run went past an error at " << k;
                        EXPECT_TRUE(Same(value, results[k])) << at << " x " << xs[k];
                    }
                }
                EXPECT_EQ(runStatus.Code, singleStatus.Code) << at;
                EXPECT_EQ(runStatus.Position, singleStatus.Position) << at;
                EXPECT_EQ(runStatus.Function, singleStatus.Function) << at;
                EXPECT_EQ(runChanged, singleChanged) << at;
                EXPECT_EQ(runList.Index(), singleList.Index()) << at;
                ExpectSameEntries(runList, singleList, at);
                if (runStatus.Code != 0) {
                    runList.Select(n);  // an error may leave another entry current
                    singleList.Select(n);
                }
                i = end;
            }
        }
    }
    // Guards against a test that passes for nothing: if each run stopped at once with an error,
    // the comparisons above could still hold.
    EXPECT_GT(pointsInRuns, 0u) << "no run computed anything";
}

std::vector<double> Sweep() {
    std::vector<double> xs;
    for (int i = 0; i < 700; ++i) xs.push_back((i - 300) / 64.0);  // passes 0 at point 300
    // A negative zero, a subnormal whose reciprocal overflows, and two values whose squares
    // overflow. The closing 0.5 shows whether an ordinary point still comes out right after them.
    for (double x : {-0.0, 1e-320, 1e300, -1e300, 0.5}) xs.push_back(x);
    return xs;
}

TEST(CalculateRun, ArithmeticAgreesWithSinglePoints) {
    for (bool real : {false, true}) {
        // Beside plain arithmetic the terms mix faults that depend on x with faults that do not:
        // 1/X fails at single points, while (X+1e308)+1e308 passes the double range at ordinary x
        // as well.
        ExpectRunsAgree(real,
                        {{L"", L"", L"X+1"},
                         {L"", L"", L"-X*-1+0-W+HI+Y"},
                         {L"", L"", L"((((X+1)*2)-3)/4)+5"},
                         {L"", L"", L"1.5*X^3-2.25*X^2+0.75*X-4"},
                         {L"", L"", L"2*X-3/X\\4"},
                         {L"", L"", L"X/(X-0.5)+1/X"},
                         {L"", L"", L"2/(1/(X-0.5))"},
                         {L"", L"", L"X^2^0.5+2^X+(-X)^0.5"},
                         {L"", L"", L"X|2||3+1|X"},
                         {L"", L"", L"X<1+X>=2*X<>0.5=X<=X"},
                         {L"", L"", L"J*X+X"},
                         {L"", L"", L"1e200*X*1e200"},
                         {L"", L"", L"1/(1e200*X*1e200)+(1e200*X*1e200)<1"},
                         {L"", L"", L"X*X*X*1e-320"},
                         {L"", L"", L"(X*X+1)*(X-X-1)+(X+1e308)+1e308-(X-2)*(X+2)*3"},
                         {L"", L"", L"SIN(X)^2+COS(X)^2+LN(X)+SQRT(X-1)"},
                         {L"", L"", L"EXP(-X*X/2)+ABS(X-0.5)*3+MAX(X,0.5)+MIN(X,0.25)+SQR(X)"},
                         {L"", L"", L"SIN(J*X)+FAC(X+3)"}},
                        Sweep());
    }
}

TEST(CalculateRun, ReferencesAgreeWithSinglePoints) {
    for (bool real : {false, true}) {
        // Covers references with and without arguments, nested calls, a missing name and the pair
        // [k] and [m], which refer to each other. [c] ignores its argument, so an overflow in
        // 1e200*X*1e200 cannot be seen in its value 3 and has to be noticed while the argument is
        // worked out.
        ExpectRunsAgree(real,
                        {{L"[a]", L"", L"3"},
                         {L"[sq]", L"", L"X*X"},
                         {L"[f]", L"(u,v)", L"[u]*[v]+1"},
                         {L"[g]", L"(p)", L"[p]^2+[a]"},
                         {L"", L"", L"[a]*X+[sq]"},
                         {L"", L"", L"[f](X,2)+[f]([a],X)"},
                         {L"", L"", L"[g]([f](X,[sq]))"},
                         {L"", L"", L"[f](X,2)+[f]"},
                         {L"", L"", L"[f](1/X,2)"},
                         {L"[k]", L"", L"[m]+1"},
                         {L"[m]", L"", L"[k]+1"},
                         {L"", L"", L"[nothing]+X"},
                         {L"[c]", L"(u)", L"3"},
                         {L"", L"", L"[c](1e200*X*1e200)+[c](X)"}},
                        Sweep());
    }
}

// Parts of a term that do not depend on x are worked out once for the whole block; their
// faults must still stop the run where the points one by one stop.
TEST(CalculateRun, PartsWithoutXAgreeWithSinglePoints) {
    for (bool real : {false, true}) {
        // Some constant parts fault, such as 1/(3-3) or 1E200*1E200, and others hide a sign: in
        // double arithmetic (0-0)*(0-1) is -0.0, so adding X*0 gives -0.0 for negative x and 0.0
        // for positive x. Same tells these apart.
        ExpectRunsAgree(real,
                        {{L"[a]", L"", L"3"},
                         {L"[f]", L"(u,v)", L"[u]*[v]+1"},
                         {L"", L"", L"7"},
                         {L"", L"", L"[a]"},
                         {L"", L"", L"X+1/0"},
                         {L"", L"", L"X+1/(3-3)+X"},
                         {L"", L"", L"1/(0*(0-1))+X"},
                         {L"", L"", L"(0-0)*(0-1)+X*0"},
                         {L"", L"", L"(X)*(0-1)"},
                         {L"", L"", L"X+1E200*1E200"},
                         {L"", L"", L"X*0+(1E200*1E200<1)"},
                         {L"", L"", L"X+SQR(1E200)+SQR(3)"},
                         {L"", L"", L"X+LN(0-1)"},
                         {L"", L"", L"X+LN(2)*SIN(3)"},
                         {L"", L"", L"X+(0-2)^0.5"},
                         {L"", L"", L"X+2^0.5+2|3+MAX(2,3)"},
                         {L"", L"", L"X+2|(0-2)"},
                         {L"", L"", L"HI*Y+X-Y*J"},
                         {L"", L"", L"[f](2,3)+X"},
                         {L"", L"", L"[f](1E200*1E200,2)+X"},
                         {L"", L"", L"[f](X,1E200)*[f](2,1E200)"}},
                        Sweep());
    }
}

// Squares and cubes are worked out by products where those give pow's value: over x values of
// every magnitude, including those that overflow, vanish or lie near halfway between doubles.
TEST(CalculateRun, SquaresAndCubesAgreeWithSinglePoints) {
    std::vector<double> xs = Sweep();
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(5);
    for (int i = 0; i < 3000; ++i) {
        // Shifting by 12 keeps 52 random bits, as many as a double's fraction has, so the mantissa
        // covers [1, 2) without rounding.
        double mantissa = 1.0 + static_cast<double>(random() >> 12) * 0x1p-52;
        // Exponents run from -350 to 349. A cube can thus reach about 2^1050, past the double
        // limit of 2^1024, or fall to about 2^-1050, where only subnormals are left.
        xs.push_back(std::ldexp(random() & 1 ? mantissa : -mantissa, static_cast<int>(random() % 700) - 350));
    }
    for (bool real : {false, true}) {
        ExpectRunsAgree(real,
                        {{L"[p]", L"(u)", L"[u]^3"},
                         {L"", L"", L"X^2+X^3"},
                         {L"", L"", L"(0-X)^3-(X*1E100)^2"},
                         {L"", L"", L"[p](X)+[p](2)+2^2"},
                         {L"", L"", L"X^2^3+(X+J)^2"}},
                        xs);
    }
}

// Complex built-ins computed by their own code run with the others where the argument is real,
// and leave the other points to that code.
TEST(CalculateRun, ComplexBuiltinsOfRealArgumentsAgreeWithSinglePoints) {
    std::vector<double> xs = Sweep();
    // The first two are the smallest normal double and the largest subnormal, on either side of
    // the border where precision starts to drop; the last lies just below the largest double in
    // magnitude.
    for (double x : {2.2250738585072014e-308, 2.2250738585072009e-308, -4e-308, 1.5e300, -1.7e308})
        xs.push_back(x);
    // Only the complex parser is tested. The terms mix real arguments with others such as X+J, and
    // 1E308*X*10 stays finite up to x = 11/64 but overflows from 12/64 on, so one sweep changes
    // between both cases.
    ExpectRunsAgree(false,
                    {{L"[sq]", L"", L"X*X"},
                     {L"", L"", L"ABS(X)+CAB(X-1)+ABS([sq])"},
                     {L"", L"", L"LN(X)*J+LN(0-X)+LN(X*X)"},
                     {L"", L"", L"SQRT(X)+SQT(0-X)*J+SQRT(X*1E300)+SQRT(X*1E-300)"},
                     {L"", L"", L"MAX(X,J*X)+MIN(J,X)+MAX(X,0.5)"},
                     {L"", L"", L"LN(X+J)+SQRT(J*X)+ABS(J-X)"},
                     {L"", L"", L"LN(1E308*X*10)"}},
                    xs);
}

}  // namespace
