// Compiled terms run as programs must give exactly what reading their text gives: values to
// the last bit, errors with their positions, entry flags and cached values.

#include "expr/ParserBaseObj.h"
#include "platform/FpGuard.h"
#include "tests/expr/ParserTestLists.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace {

using Cpx = std::complex<double>;

// One parser with a list of its own. The two sides cannot share a list, since calculating changes
// the entries: their flags, their programs and the stored form of their terms.
struct Side {
    Side(bool real, bool programs) {
        if (real) parser = std::make_unique<ParserDoubleObj>();
        else parser = std::make_unique<ParserCpxObj>();
        parser->SetProgramsEnabled(programs);
    }
    std::unique_ptr<ParserObj> parser;
    FunctionArrObj list;
};

// Plain == would take 0.0 and -0.0 as equal, so the sign bits are compared as well. Two NaNs count
// as the same, though == says they differ.
bool Same(double a, double b) { return a == b ? std::signbit(a) == std::signbit(b) : a != a && b != b; }

// Evaluates every entry at every x three times over, with programs and by text, and expects
// the two to agree in everything observable.
void ExpectProgramsAgree(bool real, std::initializer_list<TestEntry> entries, const std::vector<double>& xs) {
    Side fast(real, true), text(real, false);
    for (Side* side : {&fast, &text}) {
        FillList(side->list, entries);
        side->parser->SetFunctionList(&side->list);
    }
    // Lists and parsers live on through the rounds, so later rounds meet entries that were already
    // compiled and calculated, at an x other than the last one used.
    for (int round = 0; round < 3; ++round) {
        for (double x : xs) {
            for (int n = 1; n < fast.list.Count(); ++n) {
                Cpx value[2];
                ParserObj::FehlerRec status[2];
                bool changed[2];
                // Index 0 is the side with programs, index 1 the text side, whose results are the
                // expected ones below.
                Side* sides[2] = {&fast, &text};
                for (int k = 0; k < 2; ++k) {
                    // Calculate works on the selected entry, so both lists are set to entry n
                    // before each call.
                    sides[k]->list.Select(n);
                    changed[k] = sides[k]->parser->Calculate(value[k], x, Cpx(0.5, 0.25), &status[k], 1.5, false,
                                                             nullptr);
                }
                std::wstring where = sides[1]->list.Current().Term.c_str();
                std::string at = "entry " + std::to_string(n) + " x " + std::to_string(x) + " round " +
                                 std::to_string(round) + " term " + std::string(where.begin(), where.end());
                EXPECT_EQ(status[1].Code, status[0].Code) << at;
                EXPECT_EQ(status[1].Position, status[0].Position) << at;
                EXPECT_EQ(status[1].Function, status[0].Function) << at;
                EXPECT_EQ(changed[1], changed[0]) << at;
                // References make the evaluation visit other entries; both sides must end on the
                // same one, after an error too.
                EXPECT_EQ(text.list.Index(), fast.list.Index()) << at;
                // Values count only when the term succeeded; the codes were already compared
                // above.
                if (status[1].Code == 0) {
                    EXPECT_TRUE(Same(value[1].real(), value[0].real())) << at << ": " << value[0] << " " << value[1];
                    EXPECT_TRUE(Same(value[1].imag(), value[0].imag())) << at << ": " << value[0] << " " << value[1];
                }
                // The flags of the whole list are compared, not just those of entry n, because a
                // reference can change the entries it leads to. Both lists were filled from the
                // same entries, so the two iterators stay in step.
                auto f = fast.list.begin();
                for (const CpxObj& e : text.list) {
                    EXPECT_EQ(e.Flags, f->Flags) << at << " flags of " << std::wstring(e.Term.c_str()).size();
                    ++f;
                }
            }
        }
    }
    // Without this check the test would pass even if no program were ever made, as it would then
    // compare the text reading with itself.
    int runnable = 0;
    for (const CpxObj& e : fast.list) runnable += e.Program && e.Program->Runnable;
    EXPECT_GT(runnable, 0) << "the programs were never used";
}

// Chosen for the edges: both zeros, a denormal number and one near the upper end. In 1e200*X*1e200
// the value 0.5 overflows, 0 gives 0, and 1e-320 gives a finite value near 1e80, so one term both
// fails and succeeds within a round.
const std::vector<double> Xs = {0.0, 0.5, -1.0, -0.0, 2.0, 1e-320, 1e300};

// At X = 0.5, 1/(1e200*X*1e200) would be 1 divided by infinity, a harmless looking 0, so the
// overflow has to be noticed before the division hides it. X/(X-0.5) divides by zero at that same
// X. The terms with a bracket too few or too many are there for the code and position they yield.
TEST(TermProgram, ArithmeticAndQuirksAgreeWithTheText) {
    for (bool real : {false, true}) {
        ExpectProgramsAgree(real,
                            {{L"", L"", L"X+1"},
                             {L"", L"", L"-X"},
                             {L"", L"", L"X*-1+0"},
                             {L"", L"", L"2*X-3/X\\4"},
                             {L"", L"", L"((((X+1)*2)-3)/4)+5"},
                             {L"", L"", L"X^2^0.5+2^X"},
                             {L"", L"", L"X|2||3+1|X"},
                             {L"", L"", L"X<1+X>=2*X<>0.5=X<=X"},
                             {L"", L"", L"X<PI+X>E"},
                             {L"", L"", L"W+F+T+HI+Y"},
                             {L"", L"", L"J*X"},
                             {L"", L"", L" \"note\" X * 3 \"end\""},
                             {L"", L"", L"(X+1"},
                             {L"", L"", L"X+1)"},
                             {L"", L"", L"X/(X-0.5)"},
                             {L"", L"", L"X/0"},
                             {L"", L"", L"1e200*X*1e200"},
                             {L"", L"", L"(-X)^0.5"},
                             {L"", L"", L"X*X*X*1e-320"},
                             // faults whose infinity or NaN would vanish before the result
                             {L"", L"", L"1/(1e200*X*1e200)"},
                             {L"", L"", L"1/(1e200*X+1)"},
                             {L"", L"", L"(1e200*X*1e200)<1"},
                             {L"", L"", L"2^(1e200*X*1e200)+(1e200*X*1e200)^0"},
                             {L"", L"", L"SIN(1e200*X*1e200)+ATAN(1e200*X*1e200)"},
                             {L"", L"", L"MAX(1e200*X*1e200,1)+MIN(0,0*(1e200*X*1e200))"},
                             {L"", L"", L"(1e200*X*1e200)|0"}},
                            Xs);
    }
}

// The points of Xs lead the functions across their limits: EXP(X*1000) fits at 0.5, where it is
// e^500, and overflows at 2.
TEST(TermProgram, BuiltinsAgreeWithTheText) {
    for (bool real : {false, true}) {
        ExpectProgramsAgree(real,
                            {{L"", L"", L"SIN(X)^2+COS(X)^2"},
                             {L"", L"", L"LN(X)+SQRT(X-1)"},
                             {L"", L"", L"SIN SIN SIN X"},
                             {L"", L"", L"MAX(X,0.5)+MIN(X,0.25)"},
                             {L"", L"", L"CPA(X,2,3)+CPX(X,1)+CDV(X,2)"},
                             {L"", L"", L"XC(X)+XL(X)+CTI(X)"},
                             {L"", L"", L"TAN(X/3)+ATAN(X)+SINH(X)-COSH(X)"},
                             {L"", L"", L"EXP(X*1000)"},
                             {L"", L"", L"FAC(X+3)+SGN(X)+INT(X)+ODD(X)"},
                             {L"", L"", L"ARCOSH(X)+ARTANH(X)"},
                             {L"", L"", L"ANG SIN -X"},
                             {L"", L"", L"ANG TAN -X"},
                             {L"", L"", L"SIN(J*X)+EXP(X+J)+COS(X*J)"},
                             {L"", L"", L"IF(X,1,2)+D(X)"},
                             {L"", L"", L"S(X,Y)"}},
                            Xs);
    }
}

// At X = 2, [sq] is 4, [f](X,[sq]) is 2*4+1 = 9 and [g] of that is 9^2+3 = 84. The list also holds
// calls with too few arguments, a function that calls itself, two entries that refer to each other
// and a name without a definition. [c] ignores its argument, so an overflow in that argument does
// not show in the value 3.
TEST(TermProgram, ReferencesAgreeWithTheText) {
    for (bool real : {false, true}) {
        ExpectProgramsAgree(real,
                            {{L"[a]", L"", L"3"},
                             {L"[sq]", L"", L"X*X"},
                             {L"[f]", L"(u,v)", L"[u]*[v]+1"},
                             {L"[g]", L"(p)", L"[p]^2+[a]"},
                             {L"", L"", L"[a]*X+[sq]"},
                             {L"", L"", L"[f](X,2)+[f]([a],X)"},
                             {L"", L"", L"[g]([f](X,[sq]))"},
                             {L"", L"", L"[f](X)"},
                             {L"", L"", L"[f]"},
                             {L"[h]", L"(a)", L"[h]([a])+1"},
                             {L"", L"", L"[h](X)"},
                             {L"[k]", L"", L"[m]+1"},
                             {L"[m]", L"", L"[k]+1"},
                             {L"", L"", L"[nothing]+X"},
                             {L"", L"", L"[f](1/X,2)"},
                             {L"[c]", L"(u)", L"3"},
                             {L"", L"", L"[c](1e200*X*1e200)"}},
                            Xs);
    }
}

TEST(TermProgram, DeepNestingAgreesWithTheText) {
    // These strings must live until ExpectProgramsAgree returns, as the entries hold only pointers
    // to their text.
    std::wstring deep, sins;
    for (int i = 0; i < 25; ++i) deep += L"(";
    deep += L"X";
    for (int i = 0; i < 25; ++i) deep += L")";
    for (int i = 0; i < 30; ++i) sins += L"SIN ";
    sins += L"X";
    std::wstring chain = L"X";
    for (int i = 0; i < 210; ++i) chain += L"^1";
    std::wstring nested20, nested21;
    // 19 brackets around [d], whose own term adds two more, so the depth builds up across a
    // reference.
    for (int i = 0; i < 19; ++i) nested20 += L"(";
    nested20 += L"[d]";
    for (int i = 0; i < 19; ++i) nested20 += L")";
    ExpectProgramsAgree(false,
                        {{L"[d]", L"", L"((X))"},
                         {L"", L"", deep.c_str()},
                         {L"", L"", sins.c_str()},
                         {L"", L"", chain.c_str()},
                         {L"", L"", nested20.c_str()}},
                        {0.5, 2.0});
}

TEST(TermProgram, AnEditedTermOrNotationIsReadAgain) {
    ParserCpxObj parser;
    FunctionArrObj list;
    FillList(list, {{L"[a]", L"", L"2"}, {L"", L"", L"[a]*X+1"}});
    parser.SetFunctionList(&list);
    list.Select(2);
    Cpx value;
    ParserObj::FehlerRec status;
    parser.Calculate(value, 3.0, 0.0, &status, 0.0, false, nullptr);
    // The second call makes sure that a runnable program exists before the term is edited;
    // otherwise the edit would prove nothing.
    parser.Calculate(value, 3.0, 0.0, &status, 0.0, false, nullptr);
    ASSERT_TRUE(list.Current().Program && list.Current().Program->Runnable);
    EXPECT_EQ(Cpx(7.0), value);

    list.Current().Term = L"X-1";
    // The old program would still give 3*2+1 = 7; the new term gives 3-1 = 2. The call is repeated
    // to check the newly compiled form too.
    parser.Calculate(value, 3.0, 0.0, &status, 0.0, false, nullptr);
    EXPECT_EQ(Cpx(2.0), value);
    parser.Calculate(value, 3.0, 0.0, &status, 0.0, false, nullptr);
    EXPECT_EQ(Cpx(2.0), value);

    // Term and separators change together: with the old notation, the semicolon would not separate
    // the two arguments.
    list.Current().Term = L"MAX(X;1)";
    parser.ListSeparator = L";";
    parser.DecimalSeparator = L",";
    for (int i = 0; i < 2; ++i) {
        parser.Calculate(value, 3.0, 0.0, &status, 0.0, false, nullptr);
        EXPECT_EQ(0, status.Code);
        EXPECT_EQ(Cpx(3.0), value);
    }
    list.Current().Term = L"[a]+X";
    for (int i = 0; i < 2; ++i) parser.Calculate(value, 3.0, 0.0, &status, 0.0, false, nullptr);
    EXPECT_EQ(Cpx(5.0), value);
    // In the text as typed, position 2 holds the closing bracket, so a plus sign there shows that
    // the term is now stored in compiled form.
    ASSERT_EQ(L'+', list.Current().Term[2]);  // "%1+=1" compiled
    list.Current().Term.SetAt(2, L'-');        // edited in place: read again all the same
    // 2-3 = -1; a program kept from before the edit would still give 5.
    parser.Calculate(value, 3.0, 0.0, &status, 0.0, false, nullptr);
    EXPECT_EQ(Cpx(-1.0), value);
}

// Terms whose value differs from the rounded-to-nearest one in every other rounding mode.
TEST(TermProgram, AForeignRoundingModeIsNeitherUsedNorLost) {
    const wchar_t* const term = L"X/3+X/7+X/10+X/11+X/13";
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(mode);
        ParserDoubleObj parser;
        FunctionArrObj list;
        FillList(list, {{L"", L"", term}});
        parser.SetFunctionList(&list);
        list.Select(1);
        Cpx nearest, value;
        ParserObj::FehlerRec status;
        // The reference value is taken in the default mode, and the two calls leave a runnable
        // program, so the loop below tests programs as well.
        for (int i = 0; i < 2; ++i) parser.Calculate(nearest, 1.0, 0.0, &status, 0.0, false, nullptr);
        ASSERT_TRUE(list.Current().Program && list.Current().Program->Runnable);

        std::fesetround(mode);
        // Volatile keeps the compiler from working out the sum in advance, which would miss the
        // mode set at run time.
        volatile double x = 1.0;
        const double inMode = x / 3 + x / 7 + x / 10 + x / 11 + x / 13;
        if (mode != FE_TONEAREST) ASSERT_NE(nearest.real(), inMode);  // the mode shows
        for (int i = 0; i < 2; ++i) {
            parser.Calculate(value, 1.0, 0.0, &status, 0.0, false, nullptr);
            // The caller's mode must not affect the result, and the next check wants that mode
            // still set after the call.
            EXPECT_EQ(nearest, value) << i;
            EXPECT_EQ(mode, std::fegetround());
        }
        std::fesetround(FE_TONEAREST);
        ForeignFpControlSeen = false;  // this test's own doing
    }
}

}  // namespace
