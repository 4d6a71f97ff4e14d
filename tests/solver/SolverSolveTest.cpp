// Isolating a label, solving for a label with its inversions, the elimination step, the final
// solve and the both-sides operation, on readable equations.

#include <gtest/gtest.h>

#include "expr/ParserBaseObj.h"
#include "solver/SolverDriver.h"
#include "solver/TermPieces.h"
#include "tests/solver/SolverTestSupport.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// Cuts each wide character down to one char, which is enough for the ASCII equations here; the
// result goes into failure messages only.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Holds the equation list that the solver reads and rewrites in place, so tests check both the
// solver's fields and the list entries. Tests of the elimination step add their equations first
// and then call Make, which runs Init on the filled list.
class SolveTest : public ::testing::Test {
protected:
    ParserObj parser_{ZahlFormatObj::NumListFormat(L";", L".", 1)};
    FunctionArrObj list_;
    ZTPStr description_;
    // Built on demand, because the options and the searched label differ between tests. As the
    // last member it is destroyed before the list, parser and description it points to.
    std::unique_ptr<SolverObj> solver_;

    // Entry 0 is a placeholder that holds no equation; the first one added gets index 1.
    void SetUp() override { list_.AppendNew(); }

    void Add(const wchar_t* left, const wchar_t* right) {
        list_.AppendNew();
        list_.Current().Label = left;
        list_.Current().Term = right;
    }

    // The returned reference lasts until the next Make, which replaces the object. Tests that call
    // it twice therefore go on with a new reference.
    SolverObj& Make(const wchar_t* searched, const wchar_t* keep = L"", unsigned options = 0) {
        solver_ = std::make_unique<SolverObj>(&list_, searched, keep, L"", options | SolverShowRules,
                                              &parser_, nullptr, &description_);
        solver_->Init();
        return *solver_;
    }

    // A solver for direct solving: the searched label is not kept, as in the final solve.
    SolverObj& MakeForSolve(const wchar_t* searched, const wchar_t* keep = L"", unsigned options = 0) {
        Make(searched, keep, options);
        // Init puts the searched label among the kept ones, so that elimination steps do not use
        // it up. SolveForLabel refuses kept labels, so without this line [x] could not be solved
        // for.
        solver_->keptLabels.erase(solver_->searchedLabel);
        return *solver_;
    }

    // "left=right" after solving, with the label solved for.
    std::wstring Solve(const wchar_t* left, const wchar_t* right, std::wstring& label,
                       bool choose = false) {
        // Works on copies, since SolveForLabel rewrites both sides and the label. The label comes
        // back as the one solved for, or empty if none could be isolated, so callers must set it
        // again before another call.
        ZTPStr l(left), r(right), lab(label.c_str());
        solver_->SolveForLabel(l, r, lab, choose, solver_->extractConstants, false);
        label = lab.c_str();
        return std::wstring(l.c_str()) + L"=" + r.c_str();
    }

    // A leading "* " shows the used mark, which lets one string comparison cover flag, label and
    // term.
    std::wstring Entry(int i) {
        CpxObj& e = list_[i];
        return std::wstring((e.Flags & SolverUsedMark) ? L"* " : L"") + e.Label.c_str() + L"=" +
               e.Term.c_str();
    }
};

struct SolveCase {
    const wchar_t* left;
    const wchar_t* right;
    const wchar_t* expected;  // "" when the label cannot be isolated
    const wchar_t* extra;     // the second solution appended, or ""
};

TEST_F(SolveTest, SolvesForTheSearchedLabel) {
    // Results stay exact: 2^[x]=8 gives ln(8)\ln(2), not 3. An even power has a second solution
    // with the opposite sign, which is appended to the list as a used entry; the cube has one
    // solution here. In [a]*[x]+[x] the coefficients are collected to [a]+1 before dividing.
    const SolveCase cases[] = {
        {L"2*[x]", L"6", L"[x]=3", L""},
        {L"[x]\\2", L"3", L"[x]=6", L""},
        {L"1\\[x]", L"2", L"[x]=1\\2", L""},
        {L"[a]*[x]+[x]", L"[b]", L"[x]=[b]\\([a]+1)", L""},
        {L"[b]", L"-[x]", L"[x]=-[b]", L""},
        {L"-[x]", L"[b]", L"[x]=-[b]", L""},
        {L"sin([x])", L"[y]", L"[x]=ASIN([y])", L""},
        {L"exp([x])", L"[y]", L"[x]=LN([y])", L""},
        {L"sqrt([x])", L"[y]", L"[x]=SQR([y])", L""},
        {L"2^[x]", L"8", L"[x]=ln(8)\\ln(2)", L""},
        {L"[x]^3", L"8", L"[x]=8^(1\\3)", L""},
        {L"[x]^2", L"4", L"[x]=4^(1\\2)", L"* [x]=-4^(1\\2)"},
        {L"[x]*[x]", L"4", L"[x]=4^(1\\2)", L"* [x]=-4^(1\\2)"},
        // The root of a sum covers the whole sum.
        {L"[x]^2", L"[y]+1", L"[x]=([y]+1)^(1\\2)", L"* [x]=-([y]+1)^(1\\2)"},
        {L"abs([x])", L"2", L"", L""},
        {L"[y]", L"3", L"", L""},
    };
    for (const SolveCase& c : cases) {
        // Back to the placeholder alone, so a second solution always lands at index 1 and does not
        // add to the count of the next row.
        list_.DeleteAll();
        list_.AppendNew();
        MakeForSolve(L"x", L"a;b;y");
        std::wstring label = L"[x]";
        std::wstring result = Solve(c.left, c.right, label);
        SCOPED_TRACE(Narrow(c.left) + " = " + Narrow(c.right));
        EXPECT_EQ(0, solver_->errorCode);
        if (*c.expected) {
            EXPECT_EQ(L"[x]", label);
            EXPECT_EQ(c.expected, result);
        } else {
            // A label that cannot be isolated is no error: the code stays 0 and the emptied label
            // is the only sign of it.
            EXPECT_EQ(L"", label);
        }
        if (*c.extra) {
            ASSERT_EQ(2, list_.Count());
            EXPECT_EQ(c.extra, Entry(1));
        } else {
            EXPECT_EQ(1, list_.Count());
        }
    }
}

TEST_F(SolveTest, WritesTheDescriptionOfEachInversion) {
    MakeForSolve(L"x");
    std::wstring label = L"[x]";
    Solve(L"sin([x])", L"[y]", label);
    label = L"[x]";
    Solve(L"2^[x]", L"8", label);
    label = L"[x]";
    Solve(L"[x]^2", L"4", label);
    label = L"[x]";
    Solve(L"[x]*[x]+[x]", L"6", label);
    // The description grows over the four calls, so one search at the end covers them all.
    // Searching for parts leaves room for other text between them.
    const std::wstring log = description_.c_str();
    for (const wchar_t* text :
         {L"Solve by using arcus function (B = func(A) -> A = func^-1(B))",
          L"Solve for exponent using ln (ln(Base^Exp) -> Exp*ln(Base))",
          L"Removed exponent by applying its inversion (Base^Exp^(1/Exp) -> Base)",
          L"Solved square expression (A*x^2+B*x+C = 0 -> x1/2 = (-B+-sqrt(B^2-4*A*C)/(2*A))"})
        EXPECT_NE(std::wstring::npos, log.find(text)) << Narrow(text);
}

TEST_F(SolveTest, QuadraticGivesBothRoots) {
    // The equation is x^2+x-6=0, so A=1, B=1, C=-6. The root of 1+24 is 5, and (-1-5)/2=-3 and
    // (-1+5)/2=2 are the solutions: the first is returned, the second appended.
    MakeForSolve(L"x");
    std::wstring label = L"[x]";
    std::wstring result = Solve(L"[x]*[x]+[x]", L"6", label);
    EXPECT_EQ(L"[x]", label);
    ASSERT_EQ(2, list_.Count());
    ParserBaseObj<double> evaluator;
    // Compares the roots by value, so the test does not depend on how their formulas are written.
    // The term sits at index 1 behind a placeholder, as in the solver's list.
    auto value = [&](const std::wstring& text) {
        FunctionArrObj values;
        values.AppendNew();
        values.AppendNew();
        values.Current().Term = text.c_str();
        evaluator.SetFunctionList(&values);
        values.Select(1);
        std::complex<double> out;
        ParserObj::FehlerRec status;
        evaluator.Calculate(out, 0.0, 0.0, &status, 0.0, true, nullptr);
        // The list is local to this call while the evaluator lives on, so it is detached before
        // the list goes away.
        evaluator.SetFunctionList(nullptr);
        EXPECT_EQ(0, status.Code) << Narrow(text);
        return out.real();
    };
    // Skips the four characters of "[x]=".
    EXPECT_NEAR(-3.0, value(result.substr(4)), 1e-9) << Narrow(result);
    EXPECT_NEAR(2.0, value(list_[1].Term.c_str()), 1e-9);
    EXPECT_TRUE(list_[1].Flags & SolverUsedMark);
}

// The same shape with [x] gives two roots. For a label other than the searched one the solver
// gives up quietly: no label, no error code and no appended solution.
TEST_F(SolveTest, APowerOfAnotherLabelIsNotSolved) {
    MakeForSolve(L"x");
    std::wstring label = L"[y]";
    Solve(L"[y]*[y]", L"4", label);
    EXPECT_EQ(L"", label);
    EXPECT_EQ(0, solver_->errorCode);
    EXPECT_EQ(1, list_.Count());
}

TEST_F(SolveTest, ALabelAsFactorAndDivisorIsRetriedOnceMultiplied) {
    MakeForSolve(L"x", L"a;b");
    ZTPStr left(L"[x]*[a]"), right(L"[b]\\[x]");
    ZTPStr token;
    // Isolation alone reports the mixed occurrence.
    solver_->TokeniseEquation(left, right, true);
    unsigned index = 0;
    // Tokenising has already entered [x], so this looks up its existing index.
    solver_->FindOrAddSymbol(L"[x]", index);
    token = TermPieces::Token(TermUnit::Label, index);
    solver_->IsolateLabel(left, right, token, false);
    EXPECT_EQ(205, solver_->errorCode);
    // The code from the direct call would otherwise remain. SolveForLabel then copes with the same
    // equation: multiplying by [x] gives [a]*[x]^2=[b], which can be solved by a root.
    solver_->errorCode = 0;
    std::wstring label = L"[x]";
    EXPECT_EQ(L"[x]=([b]\\[a])^(1\\2)", Solve(L"[x]*[a]", L"[b]\\[x]", label));
    EXPECT_EQ(0, solver_->errorCode);
}

// The coefficient [a]*[b] moves into a list entry of its own and the result divides by that
// entry's label. A second call with the same coefficient does not reuse the entry but gets the
// next number. The final count of 3 is the placeholder plus these two entries.
TEST_F(SolveTest, AConstantCoefficientBecomesAnAuxiliaryLabel) {
    MakeForSolve(L"x", L"a;b", SolverExtractConstants);
    std::wstring label = L"[x]";
    EXPECT_EQ(L"[x]=[y]\\[@x-0]", Solve(L"[a]*[b]*[x]", L"[y]", label));
    ASSERT_EQ(2, list_.Count());
    EXPECT_EQ(L"* [@x-0]=([a]*[b])", Entry(1));
    label = L"[x]";
    EXPECT_EQ(L"[x]=[y]\\[@x-1]", Solve(L"[a]*[b]*[x]", L"[y]", label));
    // A single token is never replaced.
    label = L"[x]";
    EXPECT_EQ(L"[x]=[y]\\2", Solve(L"2*[x]", L"[y]", label));
    EXPECT_EQ(3, list_.Count());
}

TEST_F(SolveTest, ChooseTakesTheFirstLabelThatIsNeitherKeptNorAuxiliary) {
    // Uses Make, so [x] stays kept as it is during elimination. On the left side [@x-0] is
    // auxiliary and [a] is kept, which leaves [b] as the first choice. The second equation has
    // only kept labels, so the label comes back empty.
    Make(L"x", L"a");
    std::wstring label = L"[x]";
    std::wstring result = Solve(L"[@x-0]+[a]+[b]+[c]", L"[x]", label, true);
    EXPECT_EQ(L"[b]", label);
    EXPECT_EQ(L"[b]=-[@x-0]-[a]-[c]+[x]", result);
    label = L"[x]";
    Solve(L"[a]", L"[x]", label, true);
    EXPECT_EQ(L"", label);
}

TEST_F(SolveTest, ShortingRemovesACommonFactorOfRestAndCoefficient) {
    for (bool shorting : {false, true}) {
        // A new solver per pass also starts with empty conditions. Both passes end at [x]=[c],
        // since [a]+[b] is a factor of both sides; only the written form of the condition tells
        // the two ways apart.
        MakeForSolve(L"x", L"a;b;c", shorting ? SolverShorting : 0);
        std::wstring label = L"[x]";
        std::wstring result = Solve(L"[a]*[x]+[b]*[x]", L"[a]*[c]+[b]*[c]", label);
        EXPECT_EQ(L"[x]", label);
        EXPECT_EQ(L"[x]=[c]", result);
        // Without shorting the sum comes to light when both sides are factored out.
        EXPECT_EQ(shorting ? L" Elim: -[a]-[b] <> 0\r\n" : L" Elim: ([a]+[b]) <> 0\r\n",
                  std::wstring(solver_->conditionsText.c_str()));
    }
}

TEST_F(SolveTest, AKeptLabelIsNeverSolvedFor) {
    MakeForSolve(L"x", L"a");
    std::wstring label = L"[a]";
    Solve(L"2*[a]", L"6", label);
    EXPECT_EQ(L"", label);
}

// Neither the plus before the label nor the minus before a zero survives in the result.
TEST_F(SolveTest, SignsAndZeroOfTheResult) {
    MakeForSolve(L"x");
    std::wstring label = L"[x]";
    EXPECT_EQ(L"[x]=0", Solve(L"+[x]", L"-0", label));
}

TEST_F(SolveTest, OnlyTheExactLabelTokenIsAnOccurrence) {
    MakeForSolve(L"x");
    ZTPStr left(L"2*[x]"), right(L"([x]+1)");
    solver_->TokeniseEquation(left, right, true);
    unsigned index = 0;
    solver_->FindOrAddSymbol(L"[x]", index);
    // A token is told apart by its class as well as its index. Matching the index alone would take
    // [x] for this function token; instead the token comes back empty, without an error.
    ZTPStr token = TermPieces::Token(TermUnit::Function, index);  // right index, other class
    solver_->IsolateLabel(left, right, token, false);
    EXPECT_TRUE(token.IsEmpty());
    EXPECT_EQ(0, solver_->errorCode);
}

// Divides the rest by the coefficient and keeps the quotient as a fraction: 6 by -4 is shortened
// to -3\2 with the sign in front, and 1E+20 by 3\4 becomes 4E+20 over 3. A zero coefficient ends
// with code 207.
TEST_F(SolveTest, DivideByCoefficientWritesExactConstantsAndRefusesZero) {
    MakeForSolve(L"x");
    struct Case {
        const wchar_t* coefficient;
        const wchar_t* rest;
        const wchar_t* expected;
        int error;
    } cases[] = {
        {L"3", L"1", L"1\\3", 0},
        {L"-4", L"6", L"-3\\2", 0},
        {L"7", L"123456789", L"123456789\\7", 0},
        {L"3\\4", L"1E+20", L"4.000E+20\\3", 0},
        {L"0", L"5", L"", 207},
    };
    for (const Case& c : cases) {
        solver_->errorCode = 0;
        ZTPStr coefficient(c.coefficient), rest(c.rest);
        solver_->TokeniseEquation(coefficient, rest, true);
        solver_->DivideByCoefficient(coefficient, rest, false);
        SCOPED_TRACE(Narrow(c.coefficient) + " " + Narrow(c.rest));
        EXPECT_EQ(c.error, solver_->errorCode);
        if (c.error == 0) EXPECT_EQ(c.expected, std::wstring(solver_->RenderTerm(rest)));
    }
    // A quotient beyond the doubles: 1E200 / 1E-200.
    solver_->errorCode = 0;
    solver_->ResetSymbols();
    unsigned big = 0, small = 0;
    solver_->FindOrAddSymbol(L"1E200", big);
    solver_->FindOrAddSymbol(L"1E-200", small);
    ZTPStr rest = TermPieces::Token(TermUnit::Number, big);
    ZTPStr coefficient = TermPieces::Token(TermUnit::Number, small);
    // The quotient would be 1E400, while a double ends near 1.8E308, so the division reports 204
    // instead of storing an infinity.
    solver_->DivideByCoefficient(coefficient, rest, false);
    EXPECT_EQ(204, solver_->errorCode);
}

TEST_F(SolveTest, ATwoHundredFiftySixthSymbolIsAMemoryOverflow) {
    MakeForSolve(L"x");
    std::wstring left = L"[x]";
    // Together with [x] this asks for 301 different labels. The solver must end with code 200 and
    // an empty label rather than return a partly read equation.
    for (int i = 0; i < 300; ++i) left += L"+[l" + std::to_wstring(i) + L"]";
    std::wstring label = L"[x]";
    Solve(left.c_str(), L"1", label);
    EXPECT_EQ(200, solver_->errorCode);
    EXPECT_EQ(L"", label);
}

// --- elimination step and final solve ---

TEST_F(SolveTest, EliminationSubstitutesRemovesTheUsedEquationAndSolves) {
    // [x] is kept, so the first equation is solved for [y], giving 3-[x]. Put into the second this
    // makes 2*[x]-3=1 and finally [x]=2.
    Add(L"[x]+[y]", L"3");
    Add(L"[x]-[y]", L"1");
    SolverObj& s = Make(L"x", L"", SolverStepProtocol);
    s.resultText.Clear();
    ASSERT_TRUE(s.EliminationStep());
    EXPECT_TRUE(s.stepDone);
    EXPECT_EQ(2, list_.Count());  // the used equation is gone
    // Removing the used equation moves the next one up to index 1, so the position must not
    // advance past it.
    EXPECT_EQ(1, s.currentEquation);
    // A find result of 0 means that the text begins with this heading.
    EXPECT_EQ(0, std::wstring(s.resultText.c_str()).find(L"[y] :\r\n"));
    EXPECT_TRUE(s.keptLabels.count(ZTPStr(L"[y]")));
    ASSERT_TRUE(s.EliminationStep());  // nothing left to eliminate: the searched label is reached
    ASSERT_TRUE(s.EliminationStep());  // the final solve
    EXPECT_TRUE(s.finished);
    EXPECT_TRUE(s.succeeded);
    // Equality shows that the final solve replaces the text of the earlier steps.
    EXPECT_EQ(L"-> [x] :\r\n[x]=2\r\n", std::wstring(s.resultText.c_str()));
    EXPECT_EQ(L"* [x]=2", Entry(1));
    // After the end a further call returns false and clears stepDone, which a calling loop can use
    // to stop.
    EXPECT_FALSE(s.EliminationStep());
    EXPECT_FALSE(s.stepDone);
}

TEST_F(SolveTest, AStepWithoutSubstitutionWritesNoProtocolLines) {
    // No other equation contains [y], so there is nothing to substitute. The equation is then
    // marked as used and stays in the list; it is removed only after a substitution.
    Add(L"[y]", L"2*[z]");
    Add(L"[x]", L"3");
    SolverObj& s = Make(L"x", L"", SolverStepProtocol);
    s.resultText.Clear();
    ASSERT_TRUE(s.EliminationStep());
    EXPECT_EQ(L"", std::wstring(s.resultText.c_str()));
    EXPECT_EQ(L"* [y]=2*[z]", Entry(1));
    EXPECT_EQ(3, list_.Count());
    // Without the protocol the step names its label.
    list_.DeleteAll();
    list_.AppendNew();
    Add(L"[y]", L"2*[z]");
    SolverObj& t = Make(L"x");
    t.EliminationStep();
    EXPECT_EQ(L"[y]\r\n", std::wstring(t.resultText.c_str()));
}

TEST_F(SolveTest, AnEquationWithoutAnIsolableLabelIsPassedOver) {
    // Its only label is kept, so the step goes on to the second equation. That one gives
    // [b]=3-[x], which turns [b]=1 into -[x]+3=1.
    Add(L"abs([a])", L"2");
    Add(L"[x]+[b]", L"3");
    Add(L"[b]", L"1");
    SolverObj& s = Make(L"x", L"a");
    ASSERT_TRUE(s.EliminationStep());
    // Both examined in one call; [b] was substituted into the third equation and its own
    // equation removed, so the next step starts at that third equation, now second.
    EXPECT_EQ(2, s.currentEquation);
    EXPECT_EQ(3, list_.Count());
    EXPECT_EQ(L"-[x]+3=1", Entry(2));
    EXPECT_EQ(L"abs([a])=2", Entry(1));
}

TEST_F(SolveTest, TheFinalSolveNeedsTheLabelAloneOnTheLeft) {
    // [x] stays on the right side: not solved, though the left side is the label.
    Add(L"[x]", L"[x]^2*[y]+[x]^3");
    SolverObj& s = Make(L"x", L"y");
    // Sets the position behind the last equation, so the next call goes straight to the final
    // solve.
    s.currentEquation = list_.Count();
    ASSERT_TRUE(s.EliminationStep());
    EXPECT_EQ(206, s.errorCode);
    EXPECT_FALSE(s.succeeded);
    // An unsolved label is headed with "!" where a solved one has ":". The remaining equation is
    // still written below it.
    EXPECT_EQ(0, std::wstring(s.resultText.c_str()).find(L"-> [x] !\r\n"));
    EXPECT_NE(std::wstring::npos, std::wstring(s.resultText.c_str()).find(L"\r\n[x]="));
}

TEST_F(SolveTest, AnErrorInsideAStepStoresNothing) {
    Add(L"[z]", L"(1+[x]");
    Add(L"[y]", L"2*[z]");
    SolverObj& s = Make(L"x", L"", SolverStepProtocol);
    s.resultText.Clear();
    // The return value is true even though the step fails; the failure shows in errorCode. The
    // unclosed bracket gives 202, and both equations keep their text and stay without a used mark.
    ASSERT_TRUE(s.EliminationStep());
    EXPECT_EQ(202, s.errorCode);
    EXPECT_EQ(L"[z]=(1+[x]", Entry(1));
    EXPECT_EQ(L"[y]=2*[z]", Entry(2));
    EXPECT_EQ(1u, s.keptLabels.size());  // the searched label only
    EXPECT_EQ(L"[x] !\r\n[z]=(1+[x]\r\n[y]=2*[z]\r\n", std::wstring(s.resultText.c_str()));
    // An error raised while solving: the equation stays as it was.
    list_.DeleteAll();
    list_.AppendNew();
    // The divisor 0 gives 207. A further call still finishes the run, but without success.
    Add(L"[y]", L"2\\0*[z]");
    SolverObj& t = Make(L"x");
    ASSERT_TRUE(t.EliminationStep());
    EXPECT_EQ(207, t.errorCode);
    EXPECT_EQ(L"[y]=2\\0*[z]", Entry(1));
    EXPECT_EQ(1u, t.keptLabels.size());
    ASSERT_TRUE(t.EliminationStep());
    EXPECT_TRUE(t.finished);
    EXPECT_FALSE(t.succeeded);
}

TEST_F(SolveTest, AStopEndsAStepWithoutACode) {
    Add(L"[x]+[y]", L"3");
    Add(L"[x]-[y]", L"1");
    SolverObj& s = Make(L"x");
    s.stopRequested = true;
    EXPECT_TRUE(s.EliminationStep());
    EXPECT_EQ(0, s.errorCode);
    EXPECT_EQ(L"[x]+[y]=3", Entry(1));
    EXPECT_EQ(L"[x]-[y]=1", Entry(2));
    // Stopped work returns false here with code 0, so false alone does not mean an error.
    // EliminationStep, in contrast, returns true when stopped.
    EXPECT_FALSE(s.ApplyToBothSides(L"2", L'*'));
    EXPECT_EQ(L"[x]+[y]=3", Entry(1));
}

// --- both sides ---

TEST_F(SolveTest, ApplyToBothSidesWithEachOperator) {
    struct Case {
        wchar_t op;
        const wchar_t* operand;
        const wchar_t* first;
        const wchar_t* second;
    } cases[] = {
        {L'*', L"2", L"(([a]+[b])*2)=([c]*2)", L"([y]*2)=([x]*2)"},
        {L'/', L"[d]", L"(([a]+[b])\\[d])=([c]\\[d])", L"([y]\\[d])=([x]\\[d])"},
        {L'+', L"1", L"([a]+[b]+1)=([c]+1)", L"([y]+1)=([x]+1)"},
        {L'-', L"[a]", L"[b]=([c]-[a])", L"([y]-[a])=([x]-[a])"},
        {L'=', L"[a]", L"[a]=-[b]+[c]", L"[y]=[x]"},
    };
    // The operation runs over all equations. Subtracting [a] cancels it in the first and leaves
    // [b] without a bracket. With '=' the operand is the label to solve for, so the second
    // equation, which lacks [a], stays as it is.
    for (const Case& c : cases) {
        list_.DeleteAll();
        list_.AppendNew();
        Add(L"[a]+[b]", L"[c]");
        Add(L"[y]", L"[x]");
        Make(L"");
        SCOPED_TRACE(std::string(1, static_cast<char>(c.op)));
        EXPECT_TRUE(solver_->ApplyToBothSides(c.operand, c.op));
        EXPECT_EQ(c.first, Entry(1));
        EXPECT_EQ(c.second, Entry(2));
    }
}

TEST_F(SolveTest, ApplyToBothSidesStopsAtAnError) {
    Add(L"[a]", L"(1");
    Make(L"");
    EXPECT_FALSE(solver_->ApplyToBothSides(L"2", L'*'));
    EXPECT_EQ(202, solver_->errorCode);
    // The left side could have been multiplied, but the equation is written back as a whole or not
    // at all.
    EXPECT_EQ(L"[a]=(1", Entry(1));
}

TEST_F(SolveTest, AStopFromAnotherThreadEndsTheStepSoon) {
    // A product of many sums: multiplying out runs long unless it is stopped.
    std::wstring left;
    // Ten sums of two labels multiply out to 2^10 = 1024 summands.
    for (int i = 0; i < 10; ++i) left += L"([a" + std::to_wstring(i) + L"]+[b" + std::to_wstring(i) + L"])*";
    left += L"[x]";
    Add(left.c_str(), L"[y]");
    SolverObj& s = Make(L"x");
    std::thread stopper([&s] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        s.stopRequested = true;
    });
    auto start = std::chrono::steady_clock::now();
    s.EliminationStep();
    // Joined before the checks, so the thread no longer uses the solver; the measured time
    // therefore includes its sleep of at least 5 ms. The limit comes to 5 + 250 * 8 = 2005 ms.
    stopper.join();
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(5 + 250 * 8));  // generous under sanitizers
    EXPECT_EQ(0, s.errorCode);
}

}  // namespace

namespace {

// Runs the whole path from equation text to report. Step 1 eliminates [y], step 2 finds nothing
// left to eliminate and writes no text, and step 3 solves for [x]. The result section repeats only
// the text of that last step.
TEST(SolverDriverRuns, EliminatesStepByStepAndAppliesToBothSides) {
    SolverDriverInput input;
    input.equations = {L"[x]+[y] = 3", L"[x]-[y] = 1"};
    input.searchedLabel = L"x";
    input.eliminate = true;
    EXPECT_EQ(L"[equations]\n* [x]=2\n"
              L"[steps]\nstep 1\n[y]\r\nstep 2\nstep 3\n-> [x] :\r\n[x]=2\r\nfinished 1 succeeded 1\n"
              L"[result]\n-> [x] :\r\n[x]=2\r\n[conditions]\n[description]\n[error]\n0\n",
              SolverDriver::Run(input));
    // Reuses the input: the report shows that the first run left its equations unchanged. Number
    // sides are worked out, so 3*2 appears as 6, and two spaces stand where a used equation has
    // its star.
    input.eliminate = false;
    input.searchedLabel.clear();
    input.applyOperator = L'*';
    input.applyOperand = L"2";
    EXPECT_EQ(L"[equations]\n  (([x]+[y])*2)=6\n  (([x]-[y])*2)=2\n[applied]\ntrue\n"
              L"[result]\n[conditions]\n[description]\n[error]\n0\n",
              SolverDriver::Run(input));
}

}  // namespace
