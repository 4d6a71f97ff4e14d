/*
 * Runs formula terms through the real and the complex parser and compares value, error code, error
 * position and the flag for a changed result. A test puts entries into a list, hands the list to a
 * parser and evaluates one entry by number. Terms run either plain, which leaves the text alone,
 * or compiled, which rewrites the entry's term into tokens. The list and parser keep state between
 * runs: compiled text, cached constants, computed values and the previous points of derivatives
 * and integrals. The order of runs inside a test is therefore part of what it checks.
 */
#include "expr/BuiltinFunctionTable.h"
#include "expr/ParserBaseObj.h"
#include "platform/FpGuard.h"
#include "tests/expr/ParserTestLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>

namespace {

using Cpx = std::complex<double>;
const Cpx J(0.0, 1.0);

// Collects what one Calculate call hands back by three routes: the value by reference, the status
// by pointer and the changed flag as the return value.
struct Outcome {
    Cpx value;
    ParserObj::FehlerRec status;
    bool changed = false;
};

// A parser of either arithmetic over a list the test fills.
class Evaluator {
public:
    explicit Evaluator(bool real) {
        if (real) parser = std::make_unique<ParserDoubleObj>();
        else parser = std::make_unique<ParserCpxObj>();
    }
    // Must come before Run, since the parser works on the list it is given here. Entries are
    // numbered from 1 in the order written; number 0 is an empty placeholder. Calling it again
    // replaces the entries, so entry 1 is then the new term.
    void Set(std::initializer_list<TestEntry> entries) {
        FillList(list, entries);
        parser->SetFunctionList(&list);
    }
    // Calculate takes no entry number but works on the current entry, hence the Select first. The
    // default is compiled mode, so a second Run of the same entry reads the tokens that the first
    // one left in the list.
    Outcome Run(int entry, double x = 0.0, bool plain = false, Cpx y = 0.0) {
        list.Select(entry);
        Outcome out;
        out.changed = parser->Calculate(out.value, x, y, &out.status, 0.0, plain, nullptr);
        return out;
    }
    // Replaces the whole list by one entry without a label and evaluates it. The default here is
    // plain mode, the opposite of Run, so tests of compiled behaviour have to pass false.
    Outcome Term(const wchar_t* term, double x = 0.0, bool plain = true) {
        Set({{L"", L"", term}});
        return Run(1, x, plain);
    }
    std::unique_ptr<ParserObj> parser;
    FunctionArrObj list;
};

struct ValueCase {
    const wchar_t* term;
    Cpx value;
};

// Checks each term in plain and in compiled mode, twice each. One evaluator serves all the cases
// of a mode, so a term also runs after the leftovers of the one before it. The imaginary part is
// compared too, which makes the real parser deliver zero there.
void ExpectValues(bool real, std::initializer_list<ValueCase> cases, double x = 0.0) {
    for (bool plain : {true, false}) {
        Evaluator e(real);
        for (const ValueCase& c : cases) {
            // Pass 0 goes through Term, which sets the text anew; pass 1 calls Run alone, because
            // setting the term again would discard the tokens it is meant to read.
            for (int pass = 0; pass < 2; ++pass) {  // compiled mode reads its tokens the second time
                Outcome out = pass == 0 ? e.Term(c.term, x, plain) : e.Run(1, x, plain);
                EXPECT_EQ(0, out.status.Code) << (real ? "real " : "complex ") << (plain ? "plain " : "compiled ")
                                              << "pass " << pass << ": " << std::wstring(c.term).c_str();
                EXPECT_NEAR(c.value.real(), out.value.real(), 1e-12) << std::wstring(c.term).c_str();
                EXPECT_NEAR(c.value.imag(), out.value.imag(), 1e-12) << std::wstring(c.term).c_str();
            }
        }
    }
}

TEST(Evaluator, PrecedenceAndQuirksInBothArithmetics) {
    for (bool real : {false, true}) {
        // The expected numbers fix the binding order. Powers group from the right: 2^3^2 is 2^9 =
        // 512, and -2^2 is -(2^2). The parallel operator binds weaker than a power: 2|2^2 is
        // 2*4/(2+4) = 4/3. A comparison binds tighter than a sum: 1<2+3 is (1<2)+3 = 4. A function
        // without brackets takes just the next operand, so SIN X^2 is the square of SIN X. Quoted
        // text is skipped together with any bracket in it, and EXP(-1000) may underflow to 0
        // without an error.
        ExpectValues(real, {
                               {L"2^3^2", 512},          {L"(2^3)^2", 64},       {L"-2^2", -4},
                               {L"2^-2", 0.25},          {L"2*-3", -6},          {L"8/4/2", 1},
                               {L"8\\4\\2", 1},          {L"2|2", 1},            {L"2||2", 1},
                               {L"2|2^2", 4.0 / 3.0},    {L"1<2+3", 4},          {L"1+(2<1)", 1},
                               {L"5=5", 1},              {L"(1<>1)", 0},         {L"(2<=2)+(3>=4)", 1},
                               {L"(2>1)*(1<2)", 1},      {L" - 3 * - 2 ", 6},    {L"3*--2", 6},
                               {L"3*-SIN(X)", -3 * std::sin(2.0)},              {L"SIN X^2", std::pow(std::sin(2.0), 2)},
                               {L"sin(x)+2.5", std::sin(2.0) + 2.5},            {L"2*\"note (\"3", 6},
                               {L"PI-E", 3.141592653589793 - 2.718281828459045}, {L"W/X", 2 * 3.141592653589793},
                               {L"IF(X>1, 10, 20)", 10}, {L"IF(X<1, 10, 20)", 20}, {L"MAX(1, 5)+MIN(2, 3)", 7},
                               {L"MAX (1, 5)", 5},       {L"2^0.5", std::sqrt(2.0)}, {L"EXP(-1000)", 0},
                               {L"((((((((((((((((((((1))))))))))))))))))))", 1},
                           },
                     2.0);
    }
    // Results that need complex numbers. 3<4+J again compares first, giving 1+J. MAX works on real
    // and imaginary parts separately: from 1+5*J and 2+3*J it takes 2 and 5, a number that was
    // neither argument.
    ExpectValues(false, {
                            {L"3<4+J", Cpx(1, 1)},
                            {L"1/J", -J},
                            {L"J^2", Cpx(-1, 0)},
                            {L"0^J", 0},
                            {L"(5+J)=(5+J)", 1},
                            {L"SQRT(-4)", Cpx(0, 2)},
                            {L"LN(-1)", Cpx(0, 3.141592653589793)},
                            {L"MAX(1+5*J, 2+3*J)", Cpx(2, 5)},
                            {L"CPX(1, 2)", Cpx(1, 2)},
                        });
}

// Expected failure of one term. The position counts characters from 0 and may equal the length of
// the text: "1+" fails at 2, where the missing operand should begin.
struct ErrorCase {
    const wchar_t* term;
    int code;
    int position;  // in plain mode
};

// Each case gets its own evaluator, so no error can affect the next term. The failing function is
// 1 because Term puts its text into entry 1.
void ExpectErrors(bool real, std::initializer_list<ErrorCase> cases) {
    for (const ErrorCase& c : cases) {
        Evaluator e(real);
        Outcome out = e.Term(c.term, 1.0, true);
        EXPECT_EQ(c.code, out.status.Code) << (real ? "real: " : "complex: ") << std::wstring(c.term).c_str();
        EXPECT_EQ(c.position, out.status.Position) << std::wstring(c.term).c_str();
        EXPECT_EQ(1, out.status.Function) << std::wstring(c.term).c_str();
        // The same term compiled fails with the same code at the same place of the text given,
        // though the part before the error is rewritten by then.
        Outcome compiled = e.Term(c.term, 1.0, false);
        // Term has set the text again before this run, so compilation starts from the term as
        // typed and not from what the plain run left.
        EXPECT_EQ(c.code, compiled.status.Code) << "compiled: " << std::wstring(c.term).c_str();
        EXPECT_EQ(c.position, compiled.status.Position) << "compiled: " << std::wstring(c.term).c_str();
    }
}

TEST(Evaluator, ErrorCodesAndPlainPositions) {
    for (bool real : {false, true}) {
        // Codes and positions are the same in both arithmetics. "SINUS" fails at 3, behind the
        // name SIN that was recognised, while "QQ" fails at 0. "1e308" counts as an overflow
        // although a double could hold it. (-8)^(1/3) gives 108 even for complex numbers, and the
        // deeply nested brackets stop with 111 at offset 21.
        ExpectErrors(real, {
                               {L"1/0", 103, 3},        {L"1\\(X-1)", 103, 7},  {L"1|-1", 101, 4},
                               {L"1e200*1e200", 101, 11}, {L"1e308", 101, 5},   {L"1 2", 104, 2},       {L"1+2)", 107, 4},
                               {L"(1+2", 107, 4},       {L"1,2", 107, 1},       {L"1;2", 104, 1},
                               {L"QQ", 104, 0},         {L"SINUS", 104, 3},     {L"1+", 102, 2},
                               {L"SIN", 102, 3},        {L"(1,2)", 107, 2},     {L"LN(0)", 109, 5},
                               {L"EXP(1000)", 101, 9},  {L"(-8)^(1/3)", 108, 10}, {L"[nobody]", 106, 8},
                               {L"D(X)+D(X)", 112, 9},  {L"S(0)+1", 112, 4},   {L"X^", 102, 2},
                               {L"((((((((((((((((((((((1)))))))))))))))))))))", 111, 21},
                           });
    }
    // Terms that fail for real numbers alone. LN(-1) and SQRT(-4) have values in the complex cases
    // above; here they give 108, and the imaginary unit itself is refused with 117.
    ExpectErrors(true, {{L"J", 117, 1}, {L"(-1)^0.5", 108, 8}, {L"LN(-1)", 108, 6}, {L"SQRT(-4)", 108, 8}});
}

TEST(Evaluator, MessagesOfTheCodes) {
    // Messages are compared character by character, so rewording one means changing it here too.
    // Codes without a text of their own, such as 110 and 0, fall back to the unknown error.
    EXPECT_STREQ(L"Overflow !", ParserObj::ErrorMessage(101));
    EXPECT_STREQ(L"Parenthesis error !", ParserObj::ErrorMessage(107));
    EXPECT_STREQ(L"Unknown error !", ParserObj::ErrorMessage(110));
    EXPECT_STREQ(L"Syntax error occured !", ParserObj::ErrorMessage(114));
    EXPECT_STREQ(L"Result is not defined for real numbers !", ParserObj::ErrorMessage(117));
    EXPECT_STREQ(L"Unknown error !", ParserObj::ErrorMessage(0));
}

TEST(Evaluator, CompiledTextAndConstantCache) {
    Evaluator e(false);
    e.Set({{L"", L"", L"SIN(X)+2.5"}});
    Outcome first = e.Run(1, 1.0);
    // A token is a marker character followed by an index character: '=' with 25 stands for SIN,
    // '=' with 1 for X, and '#' with 1 for the first cached constant. The operators and brackets
    // stay as typed, and the final 0 ends the string for the comparison.
    const wchar_t expected[] = {L'=', 25, L'(', L'=', 1, L')', L'+', L'#', 1, 0};
    EXPECT_STREQ(expected, e.list.Current().Term.c_str());
    Outcome second = e.Run(1, 1.0);
    EXPECT_EQ(first.value, second.value);
    // Compared exactly, not within a tolerance: the cached constant has to be the same double as
    // the literal 2.5.
    EXPECT_EQ(std::sin(1.0) + 2.5, second.value.real());

    // Plain mode leaves the text alone.
    Outcome plain = e.Term(L"SIN(X)+2.5", 1.0, true);
    EXPECT_STREQ(L"SIN(X)+2.5", e.list.Current().Term.c_str());
    EXPECT_EQ(first.value, plain.value);

    // 254 literals are cached; the rest stay text and are read at every evaluation.
    std::wstring many = L"1";
    // Builds 300 ones joined by 299 plus signs, more literals than the cache takes.
    for (int i = 0; i < 299; ++i) many += L"+1";
    e.Set({{L"", L"", many.c_str()}});
    EXPECT_EQ(300.0, e.Run(1).value.real());
    EXPECT_EQ(300.0, e.Run(1).value.real());
    std::wstring compiled = e.list.Current().Term.c_str();
    // 254 cached literals of two characters make 508, the remaining 46 ones stay one character
    // each, and 299 plus signs bring the total to 853.
    EXPECT_EQ(254u * 2 + 46 + 299, compiled.size());
    EXPECT_EQ(L'#', compiled[0]);
    EXPECT_EQ(L"+1+1", compiled.substr(compiled.size() - 4));

    // Leftover text and scan errors keep their place in the text given.
    Outcome leftOver = e.Term(L"1+2)", 0.0, false);
    EXPECT_EQ(107, leftOver.status.Code);
    EXPECT_EQ(4, leftOver.status.Position);
    Outcome unknown = e.Term(L"SIN(X)+QQ", 0.0, false);
    EXPECT_EQ(104, unknown.status.Code);
    EXPECT_EQ(7, unknown.status.Position);
}

TEST(Evaluator, ReferencesArgumentsAndCaching) {
    Evaluator e(false);
    // The comments give the numbers that Run uses. Some entries are meant to fail: [h] passes one
    // argument to a function of two, [self] refers to itself, [p] and [q] refer to each other, and
    // [k] names a label without its brackets.
    e.Set({
        {L"[c]", L"", L"5"},                 // 1
        {L"[f]", L"(a, b)", L"[a]*10+[b]"},  // 2
        {L"[g]", L"", L"[c]+[f](1, 2)"},     // 3
        {L"[c]", L"", L"7"},                 // 4: the later of two equal labels wins
        {L"[h]", L"", L"[f](1)"},            // 5
        {L"[self]", L"", L"1+[self]"},       // 6
        {L"[p]", L"", L"[q]"},               // 7
        {L"[q]", L"", L"[p]"},               // 8
        {L"[x2]", L"", L"X*2"},              // 9
        {L"[k]", L"", L"c+[x2]"},            // 10: a label written without brackets
        {L"[last]", L"", L"[f]"},            // 11: no arguments: the most recent call's
    });
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain" : "compiled");
        // [f](1, 2) is 1*10+2 = 12, and the later [c] adds 7, which gives 19; the first [c] would
        // give 17.
        EXPECT_EQ(Cpx(19), e.Run(3, 0.0, plain).value);
        // Has to follow the run of entry 3: [f] without arguments uses those of the latest call, 1
        // and 2, and gives 12 again.
        EXPECT_EQ(Cpx(12), e.Run(11, 0.0, plain).value);
        Outcome wrongCount = e.Run(5, 0.0, plain);
        EXPECT_EQ(113, wrongCount.status.Code);
        // A wrong number of arguments is reported in the calling entry, 5, and not in [f].
        EXPECT_EQ(5, wrongCount.status.Function);
        Outcome self = e.Run(6, 0.0, plain);
        EXPECT_EQ(111, self.status.Code);
        EXPECT_EQ(0, self.status.Position);
        EXPECT_EQ(111, e.Run(7, 0.0, plain).status.Code);
        EXPECT_EQ(104, e.Run(10, 3.0, plain).status.Code);
    }
}

TEST(Evaluator, CachingAndTheChangedFlag) {
    Evaluator e(false);
    // CpxChanged is set on [v] alone, so [use] depends on a changed entry while [plain] depends
    // only on the constant [c].
    e.Set({
        {L"[c]", L"", L"5"},
        {L"[v]", L"", L"X", CpxChanged},
        {L"[use]", L"", L"[c]+[v]"},
        {L"[plain]", L"", L"[c]*2"},
    });
    std::vector<bool> computed;
    Cpx value;
    ParserObj::FehlerRec status;
    e.list.Select(3);
    EXPECT_TRUE(e.parser->Calculate(value, 1.0, 0.0, &status, 0.0, false, &computed));
    EXPECT_EQ(Cpx(6), value);
    // The vector has one element for each list entry, with the placeholder first. Entry 3 was
    // evaluated and pulled in 1 and 2; entry 4 was not needed and stays false.
    EXPECT_EQ((std::vector<bool>{false, true, true, true, false}), computed);
    // The constant entry is not evaluated again during the sweep: a changed term is not seen.
    e.list[1].Term = L"1000";
    // [v] follows the new x, but [c] keeps its value: 5+2 = 7, where reading the new term would
    // give 1002.
    EXPECT_EQ(Cpx(7), e.Run(3, 2.0).value);
    // The running flag tells the two kinds of entry apart: clear on the constant [c], set on
    // [use], which depends on X.
    EXPECT_EQ(0u, e.list[1].Flags & CpxRunning);
    EXPECT_NE(0u, e.list[3].Flags & CpxRunning);
    // Only entries that use a changed one report a change.
    EXPECT_FALSE(e.Run(4).changed);
    EXPECT_TRUE(e.Run(3, 1.0).changed);
}

TEST(Evaluator, DerivativeAndIntegrals) {
    Evaluator e(false);
    // Evaluates one term at a series of x values. D, S, DIFF and AVG work from the points before,
    // so the xs must come in order through one evaluator, and the flags are cleared first so that
    // the first x starts a new series.
    auto sweep = [&](const wchar_t* term, std::initializer_list<double> xs) {
        e.Set({{L"", L"", term}});
        e.parser->ClearComputedFlags();
        std::vector<Cpx> values;
        for (double x : xs) {
            Outcome out = e.Run(1, x);
            EXPECT_EQ(0, out.status.Code) << std::wstring(term).c_str() << " at " << x;
            values.push_back(out.value);
        }
        return values;
    };
    // The derivative is the slope from the previous point: 0 at the first, then (4-1)/(2-1) = 3
    // and (16-4)/(4-2) = 6.
    std::vector<Cpx> d = sweep(L"D(X^2)", {1.0, 2.0, 4.0});
    EXPECT_EQ(Cpx(0), d[0]);
    EXPECT_EQ(Cpx(3), d[1]);
    EXPECT_EQ(Cpx(6), d[2]);

    // The first argument of S is the value at the first point. Integrating 1 from 0.5 then gives
    // the distance covered: 1 at 1.5 and 3 at 3.5.
    std::vector<Cpx> s = sweep(L"S(0, 1)", {0.5, 1.5, 3.5});
    EXPECT_EQ(Cpx(0), s[0]);
    EXPECT_NEAR(1.0, s[1].real(), 1e-12);
    EXPECT_NEAR(3.0, s[2].real(), 1e-12);

    // Solves y' = y from the starting value 1; after two steps of 0.5 the result must be within
    // 0.01 of e.
    std::vector<Cpx> diff = sweep(L"DIFF(1, Y)", {0.0, 0.5, 1.0});
    EXPECT_NEAR(std::exp(1.0), diff[2].real(), 0.01);

    // The mean of X from 1 to 3 is 2; at the first point, with no interval yet, the result is the
    // first argument.
    std::vector<Cpx> avg = sweep(L"AVG(0, X)", {1.0, 3.0});
    EXPECT_EQ(Cpx(0), avg[0]);
    EXPECT_NEAR(2.0, avg[1].real(), 0.01);

    // The integrand is read only from the second point on; a malformed one fails there.
    e.Set({{L"", L"", L"S 0, 1"}});
    e.parser->ClearComputedFlags();
    EXPECT_EQ(0, e.Run(1, 0.0).status.Code);
    EXPECT_EQ(107, e.Run(1, 1.0).status.Code);

    // D at a repeated x divides by zero.
    e.Set({{L"", L"", L"D(X)"}});
    e.Run(1, 1.0);
    // The code is 101, not the 103 that a division written as 1/0 gives.
    EXPECT_EQ(101, e.Run(1, 1.0).status.Code);

    // An integrand that keeps changing gives 116 with the last x.
    e.Set({{L"", L"", L"S(0, 1/(2.000001-X))"}});
    // The integrand rises from about 0.5 at x = 0 to about a million at x = 2, so refining the
    // step does not settle.
    e.parser->ClearComputedFlags();
    e.Run(1, 0.0);
    Outcome stuck = e.Run(1, 2.0);
    EXPECT_EQ(116, stuck.status.Code);
    EXPECT_TRUE(stuck.status.LastXValid);
    EXPECT_EQ(2.0, stuck.status.LastX);
}

// Forgetting the previous points visits only the entries the parser marked; it must leave none
// behind, as clearing every entry does, also when entries came or went meanwhile.
TEST(Evaluator, ForgettingPreviousPointsLeavesNoneBehind) {
    Evaluator e(false);
    // Entries 1, 2 and 4 keep a previous point of their own. Entry 3 merely refers to [a] and must
    // not be marked.
    e.Set({{L"[a]", L"", L"D(X^2)"}, {L"[b]", L"", L"S(0, 1)"}, {L"[c]", L"", L"X+[a]"}, {L"[d]", L"", L"AVG(0, X)"}});
    // Counts from the placeholder at 0, so the numbers it returns match those given to Run.
    const auto marked = [&] {
        std::vector<int> entries;
        int n = 0;
        for (const CpxObj& entry : e.list) {
            if (entry.Flags & CpxPreviousPoint) entries.push_back(n);
            ++n;
        }
        return entries;
    };
    // Round 0 forgets on an untouched list, round 1 after the list was edited, and round 2 on
    // entries that were set anew, which must be marked again as at the start.
    for (int round = 0; round < 3; ++round) {
        for (int n = 1; n <= 4; ++n) e.Run(n, 1.0 + round);
        EXPECT_EQ((std::vector<int>{1, 2, 4}), marked());
        if (round == 1) {
            e.list.Select(1);
            e.list.InsertNew();  // the marked entries move on by one
            e.list.Current().Label = L"[e]";
            e.list.Current().Term = L"1";
            // After the insertion the old entry 4 is number 5. Deleting it removes a marked entry,
            // so what the parser noted about it no longer fits the list.
            e.list.Select(5);
            e.list.DeleteCurrent();
            e.list.LabelsChanged();
        }
        e.parser->ForgetPreviousPoints();
        EXPECT_TRUE(marked().empty()) << "round " << round;
        if (round == 1) e.Set({{L"[a]", L"", L"D(X^2)"}, {L"[b]", L"", L"S(0, 1)"}, {L"[c]", L"", L"X+[a]"}, {L"[d]", L"", L"AVG(0, X)"}});
    }
}

TEST(Evaluator, ValSelectsEntriesByNumber) {
    Evaluator e(false);
    // VAL(n) reads entry n+1: VAL(0) is entry 1 with 10, and VAL(1) is entry 2, which gives 15.
    e.Set({{L"", L"", L"10"}, {L"", L"", L"VAL(0)+VAL(5)"}, {L"", L"", L"VAL(1)"}, {L"", L"", L"VAL(255)+1"}});
    EXPECT_EQ(Cpx(15), e.Run(2).value);  // VAL(5) is beyond the list: its argument
    EXPECT_EQ(Cpx(15), e.Run(3).value);
    EXPECT_EQ(102, e.Run(4).status.Code);  // entry 0: the empty placeholder
}

TEST(Evaluator, EvaluateTextAndCalculateAt) {
    ParserDoubleObj parser;
    EXPECT_EQ(7.0, parser.EvaluateText(L"1+2*X", 3.0));
    // A failing text yields 0.0, so the return value alone does not tell an error from a true
    // zero.
    EXPECT_EQ(0.0, parser.EvaluateText(L"1/0", 3.0));
    FunctionArrObj list;
    FillList(list, {{L"", L"", L"Y*2"}});
    parser.SetFunctionList(&list);
    list.Select(1);
    Cpx result;
    // Takes the point as x, then y, and evaluates the entry selected in the list: 4*2 = 8.
    EXPECT_TRUE(parser.CalculateAt(0.0, 4.0, result));
    EXPECT_EQ(Cpx(8), result);
    // The caller's list and its compiled constants survive a text evaluation in between.
    FillList(list, {{L"", L"", L"2.5*X"}});
    parser.SetFunctionList(&list);
    list.Select(1);
    EXPECT_TRUE(parser.CalculateAt(2.0, 0.0, result));
    // This text has constants of its own. If its 1.5 took the place of the cached 2.5, the next
    // evaluation would give 3 instead of 5.
    EXPECT_EQ(3.0, parser.EvaluateText(L"1.5+1.5", 0.0));
    EXPECT_TRUE(parser.CalculateAt(2.0, 0.0, result));
    EXPECT_EQ(Cpx(5), result);
}

// ---- faults of the original design that must not come back ----

TEST(EvaluatorMended, TypedTokenCharactersAreNoTokens) {
    // Texts that contain the marker characters as typed input. "=" followed by \x19, which is 25,
    // looks exactly like the token for SIN, and "#\x01" like the first constant; others end right
    // after a marker or carry an index as large as \xFFFF. Each must end in an error, with a
    // position inside the text or at its end.
    const std::wstring typed[] = {
        L"1+%", L"#", L"%", L"=", L"1+=", L"2*#\x01", std::wstring(L"%\x05"), std::wstring(L"=\x19(1)"),
        std::wstring(L"1+=\xFFFF"), std::wstring(L"#\xFF"), L"X+(1=",
    };
    for (bool real : {false, true}) {
        for (const std::wstring& term : typed) {
            for (bool plain : {true, false}) {
                Evaluator e(real);
                Outcome out = e.Term(term.c_str(), 0.0, plain);
                EXPECT_NE(0, out.status.Code) << "term of length " << term.size();
                EXPECT_LE(out.status.Position, static_cast<int>(e.list.Current().Term.Length()));
            }
        }
    }
}

TEST(EvaluatorMended, CompiledComparisonBeforeAName) {
    for (bool real : {false, true}) {
        Evaluator e(real);
        // Name tokens begin with '=', so a compiled "X<PI" has "<" directly before "=" and could
        // be misread as "<=". Passes 1 and 2 read such text; the plain value, taken first, is the
        // reference.
        for (const wchar_t* term : {L"X<PI", L"X>PI", L"(X<PI)+(X>E)", L"X=E"}) {
            e.Set({{L"", L"", term}});
            Outcome plain = e.Run(1, 1.0, true);
            for (int pass = 0; pass < 3; ++pass) {
                Outcome compiled = e.Run(1, 1.0, false);
                EXPECT_EQ(0, compiled.status.Code) << std::wstring(term).c_str();
                EXPECT_EQ(plain.value, compiled.value) << std::wstring(term).c_str();
            }
        }
    }
}

TEST(EvaluatorMended, SkippedBranchesStepOverTokensWhole) {
    // CAB's index is the code of "(", so its token looks like an opening bracket.
    Evaluator e(false);
    e.Set({{L"", L"", L"IF(X, CAB(2), 7)+1"}, {L"", L"", L"S(0, CAB(1))+1"}});
    // Takes the first branch, which compiles CAB: 2+1 = 3. The next run, with X = 0, has to skip
    // that token as marker plus index; counting its index as a bracket would miss the end of the
    // branch and the 7 behind it.
    EXPECT_EQ(Cpx(3), e.Run(1, 1.0).value);
    Outcome other = e.Run(1, 0.0);
    EXPECT_EQ(0, other.status.Code);
    EXPECT_EQ(Cpx(8), other.value);

    // The first point returns the starting value 0 plus 1, the second adds an integral of 1 over a
    // distance of 1. Clearing the flags makes the next run a first point again, now with the
    // integrand already compiled.
    e.parser->ClearComputedFlags();
    EXPECT_EQ(Cpx(1), e.Run(2, 0.0).value);
    EXPECT_EQ(Cpx(2), e.Run(2, 1.0).value);  // compiles the integrand
    e.parser->ClearComputedFlags();
    Outcome restart = e.Run(2, 0.0);          // skips the compiled integrand
    EXPECT_EQ(0, restart.status.Code);
    EXPECT_EQ(Cpx(1), restart.value);
}

// None of these terms has a bracket, yet each operator or function makes the parser descend one
// level further. 5000 levels must end in error 111 instead of exhausting the stack, while three
// nested sines are accepted.
TEST(EvaluatorMended, HiddenNestingEndsAtTheRecursionLimit) {
    std::wstring sines;
    for (int i = 0; i < 5000; ++i) sines += L"SIN ";
    sines += L"X";
    std::wstring powers = L"1";
    for (int i = 0; i < 5000; ++i) powers += L"^1";
    std::wstring parallels = L"1";
    for (int i = 0; i < 5000; ++i) parallels += L"|1";
    for (const std::wstring& term : {sines, powers, parallels}) {
        for (bool plain : {true, false}) {
            Evaluator e(false);
            EXPECT_EQ(111, e.Term(term.c_str(), 0.0, plain).status.Code);
        }
    }
    Evaluator e(false);
    EXPECT_EQ(0, e.Term(L"SIN SIN SIN X").status.Code);
}

TEST(EvaluatorMended, AnErrorInAReferenceLeavesTheCallersEntryCurrent) {
    Evaluator e(false);
    e.Set({{L"[bad]", L"", L"LN(X-X)"}, {L"[user]", L"", L"1+[bad]"}, {L"[other]", L"", L"2"}});
    Outcome failed = e.Run(2, 1.0);
    EXPECT_EQ(109, failed.status.Code);
    // The status names the entry where the error arose, [bad], while the list still points at
    // [user], the entry that was asked for.
    EXPECT_EQ(1, failed.status.Function);
    EXPECT_EQ(2, e.list.Index());
    Cpx value;
    ParserObj::FehlerRec status;
    // Called without a Select, so it depends on the current entry having been restored by the run
    // before.
    e.parser->Calculate(value, 1.0, 0.0, &status, 0.0, false, nullptr);
    EXPECT_EQ(109, status.Code);
    EXPECT_EQ(2, e.list.Index());
}

TEST(EvaluatorMended, ParameterNamedLikeAGlobalLabelStaysAParameter) {
    Evaluator e(false);
    e.Set({{L"[a]", L"", L"10"}, {L"[f]", L"(a)", L"[a]*2"}, {L"[g]", L"", L"[f](3)+[f](4)"}});
    EXPECT_EQ(Cpx(20), e.Run(2).value);  // called without arguments: the global [a]
    // The parameter hides the global [a] during a call: 3*2+4*2 = 14. The repetition reads the
    // compiled text.
    EXPECT_EQ(Cpx(14), e.Run(3).value);
    EXPECT_EQ(Cpx(14), e.Run(3).value);
    // [a] stays text because its meaning depends on how [f] is called; a token for the global
    // entry would be wrong for calls with an argument. The literal 2 is compiled as usual.
    EXPECT_STREQ(L"[a]*#\x02", e.list[2].Term.c_str());
}

TEST(Evaluator, GuardStateAndMathErrorAreCleanAfterwards) {
    Evaluator e(false);
    // A floating-point flag raised by the caller before an evaluation must still be set after it,
    // whereas flags raised inside, as by the division below, must not reach the caller.
    std::feraiseexcept(FE_OVERFLOW);
    e.Term(L"1e308*10");
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    std::feclearexcept(FE_ALL_EXCEPT);
    e.Term(L"1/(X-X)");
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
    e.Term(L"LN(0)");
    EXPECT_EQ(0, LastMathError);
    Outcome next = e.Term(L"1+1");
    EXPECT_EQ(0, next.status.Code);
}

}  // namespace

namespace {

// Point after point, a parser that forgets only the values it computed that depend on the point
// must give what a parser that computes every entry afresh at every point gives, bit for bit.
TEST(Evaluator, ValuesThatDependOnThePointAreComputedAgainAtEachPoint) {
    for (const bool plain : {false, true}) {
        Evaluator kept(false);
        Evaluator fresh(false);
        // Mixes entries that depend on x directly, through references or through arguments with
        // others that are constant, and one that also uses y.
        const std::initializer_list<TestEntry> entries = {
            {L"[c]", L"", L"2+3"},          {L"[r]", L"", L"X*[c]"},         {L"[s]", L"", L"[c]+SIN([r])"},
            {L"[g]", L"(a)", L"a*X+[c]"},   {L"[t]", L"", L"[g](2)+[g](X)"}, {L"[k]", L"", L"7"},
            {L"[y]", L"", L"Y+[k]*X"},
        };
        kept.Set(entries);
        fresh.Set(entries);
        for (int point = 0; point < 12; ++point) {
            // Runs from -1 to 1.75 in quarters, which a double holds exactly, so both parsers get
            // identical points.
            const double x = 0.25 * point - 1.0;
            if (point == 6) {
                // Entries come and go between points.
                for (Evaluator* e : {&kept, &fresh}) {
                    e->list.AppendNew();
                    e->list.Current().Label = L"[u]";
                    e->list.Current().Term = L"[s]*X";
                    e->list.LabelsChanged();
                }
            }
            // Last entry first: each meets the values its references kept from the point before.
            for (int n = kept.list.Count() - 1; n >= 1; --n) {
                // Clearing the computed flag on each entry before each run forces the reference
                // parser to evaluate everything again; the other parser has to decide by itself
                // what is out of date.
                for (CpxObj& entry : fresh.list) entry.Flags &= ~CpxComputed;
                const Outcome a = kept.Run(n, x, plain, 0.5);
                const Outcome b = fresh.Run(n, x, plain, 0.5);
                EXPECT_EQ(b.status.Code, a.status.Code) << "entry " << n << " at " << x;
                EXPECT_EQ(b.value, a.value) << "entry " << n << " at " << x << (plain ? " plain" : "");
            }
        }
    }
}

}  // namespace
