// The rules one by one on the examples their behaviour is defined by.

#include <gtest/gtest.h>

#include "solver/SolverDriver.h"
#include "solver/TermPieces.h"
#include "tests/solver/SolverTestSupport.h"

#include <functional>
#include <string>
#include <vector>

using TermPieces::Body;

namespace {

// Takes a typed side through one rule: Tok makes the token form the rules work on, the rule
// changes it in place, and Show renders it back to text. Token numbers refer to the symbols of the
// current solver, so a term made before Fresh must not be used after it.
class RuleTables : public ::testing::Test {
protected:
    ParserObj parser_{ZahlFormatObj::NumListFormat(L";", L".", 1)};
    FunctionArrObj list_;
    ZTPStr description_;
    std::unique_ptr<SolverObj> solver_;

    void SetUp() override { Fresh(); }
    // The searched label is [x] and the kept ones are [a] and [b]; several expected results below
    // depend on this choice.
    void Fresh(const wchar_t* keepTogether = L"") {
        solver_ = std::make_unique<SolverObj>(&list_, L"x", L"[a];[b]", keepTogether, SolverShowRules,
                                              &parser_, nullptr, &description_);
        solver_->Init();
        solver_->ResetSymbols();
        // The description belongs to the fixture and outlives the replaced solver, so it is
        // emptied last, after Init, for the tests that compare it whole.
        description_.Clear();
    }
    // TokeniseTerm rewrites its argument, so it works on a copy of the side. A side that cannot be
    // read fails here, not as a wrong result of the rule.
    ZTPStr Tok(const wchar_t* side) {
        ZTPStr term(side);
        solver_->TokeniseTerm(term, false);
        EXPECT_EQ(0, solver_->errorCode) << side;
        return term;
    }
    std::wstring Show(const ZTPStr& term) { return solver_->RenderTerm(term); }

    struct Case {
        const wchar_t* in;
        const wchar_t* out;
        int error;
    };
    // Each case gets a new solver, as an error code left from one case would stop the rules in the
    // next. Where an error is expected only the code is compared, and the case's output text is
    // ignored.
    void Check(const char* rule, const std::vector<Case>& cases,
               const std::function<void(SolverObj&, ZTPStr&)>& apply) {
        for (const Case& c : cases) {
            Fresh();
            ZTPStr term = Tok(c.in);
            apply(*solver_, term);
            EXPECT_EQ(c.error, solver_->errorCode) << rule << " " << std::wstring(c.in).size() << " " << c.in;
            if (!c.error) EXPECT_EQ(c.out, Show(term)) << rule << ": " << c.in;
        }
    }
};

// Terms are collected inside each summand: equal factors cancel, numbers combine, and powers join
// when they share a base or an exponent. [x]\[x]^2 becomes [x]^(1-2), that is [x]^(-1). A plain
// [x]*[x] stays, since turning repeated factors into a power is the work of MergeRepeatedFactors.
TEST_F(RuleTables, CollectTerms) {
    // A summand vanishes when its numbers combine to 0, as in 0*[x]*2, but the lone 0 in 0*[x] has
    // no partner and stays. In the same way 2\0 is error 207 while [x]\0 is left as it is.
    // 123457*100003 is 12346070371, written with ten significant digits, and 1E+200*1E+200 exceeds
    // the range of a double, which gives 204. One failing summand fails the whole term.
    Check("CollectTerms",
          {
              {L"[x]\\[x]", L"1", 0},
              {L"[x]*[y]\\[x]", L"[y]", 0},
              {L"[x]\\[x]*[y]", L"[y]", 0},
              {L"2*3", L"6", 0},
              {L"2\\4", L"1\\2", 0},
              {L"4\\2", L"2", 0},
              {L"0*[x]*2", L"", 0},
              {L"0*[x]", L"0*[x]", 0},
              {L"2\\0", L"", 207},
              {L"[x]\\0", L"[x]\\0", 0},
              {L"3*[x]\\3", L"[x]", 0},
              {L"1*[x]", L"[x]", 0},
              {L"[x]*1", L"[x]", 0},
              {L"1", L"1", 0},
              {L"[x]^2*[x]", L"[x]^3", 0},
              {L"[x]^2\\[x]", L"[x]", 0},
              {L"[x]\\[x]^2", L"[x]^(-1)", 0},
              {L"[x]^2\\[x]^2*[y]", L"[y]", 0},
              {L"[a]^[n]*[b]^[n]", L"([a]*[b])^[n]", 0},
              {L"[a]^[n]\\[b]^[n]", L"([a]\\[b])^[n]", 0},
              {L"[x]*[x]", L"[x]*[x]", 0},
              {L"", L"", 0},
              {L"[a]+[b]*2*3", L"[a]+[b]*6", 0},
              {L"123456*100000", L"12.3456G", 0},
              {L"123457*100003", L"1.234607037E+10", 0},
              {L"1E+200*1E+200", L"", 204},
              {L"2\\0*[x]+[y]", L"", 207},
          },
          [](SolverObj& s, ZTPStr& t) { s.CollectTerms(t); });
}

TEST_F(RuleTables, CollectTermsWritesConditions) {
    // Cancelling [x] holds only where it is not 0, so it leaves a condition; 3\3 is a plain number
    // and leaves none.
    ZTPStr term = Tok(L"[x]*[y]\\[x]+3*[z]\\3");
    solver_->CollectTerms(term);
    EXPECT_EQ(L" ElimSame: [x] <> 0\r\n", std::wstring(solver_->conditionsText.c_str()));
    Fresh();
    term = Tok(L"[x]^2*[x]");
    solver_->CollectTerms(term);
    EXPECT_EQ(L"Combined two exponential expressions with same base (Base^Exp1*Base^Exp2 -> "
              L"Base^(Exp1+Exp2))\r\n",
              std::wstring(description_.c_str()));
}

// The minus of a number stands in the term as its own character and the symbol holds the size
// alone: (-2)^3 becomes '-' followed by the symbol 8.
TEST_F(RuleTables, NegativeConstantsKeepTheirSignAsASignUnit) {
    // A number folded from a power of a negative base, and numbers combined across '*' and '/'.
    Check("negative",
          {
              {L"[a]*(-2)^3*[b]", L"[a]*-8*[b]", 0},
              {L"2*-3", L"-6", 0},
              {L"[x]\\-4*2", L"-[x]\\2", 0},
          },
          [](SolverObj& s, ZTPStr& t) {
              s.CollectTerms(t);
          });
    Fresh();
    ZTPStr left = Tok(L"(-2)^3*[a]+2*3");
    ZTPStr right = Tok(L"-4\\2");
    // The same must hold when MultiplyOut does the folding, on both sides: -8*[a]+6 on the left,
    // and -4\2 = -2 on the right.
    solver_->MultiplyOut(left, right);
    EXPECT_EQ(0, solver_->errorCode);
    EXPECT_EQ(L"-8*[a]+6", Show(left));
    EXPECT_EQ(L"-2", Show(right));
    for (int i = 1; i < solver_->SymbolCount(); ++i)
        EXPECT_NE(L'-', solver_->Symbol(static_cast<wchar_t>(i))[0]);
}

// Constants are added as fractions, so 1\3+1\6 gives 1\2 and not a rounded decimal. The sum goes
// behind the other summands, in brackets if it is a fraction there (0.5\3 is 1\6), and disappears
// when it is 0.
TEST_F(RuleTables, SumConstants) {
    Check("SumConstants",
          {
              {L"1\\3+1\\6", L"+1\\2", 0},
              {L"[a]+1-1", L"[a]", 0},
              {L"[a]-2-3", L"[a]-5", 0},
              {L"0.5\\3+[b]", L"+[b]+(1\\6)", 0},
              {L"2\\0", L"", 207},
          },
          [](SolverObj& s, ZTPStr& t) { s.SumConstants(t); });
}

TEST_F(RuleTables, SortingAndMerging) {
    // Summands are compared after their factors are sorted, so [a]*[b] equals [b]*[a], and a sign
    // inside a product counts for the whole summand. The number of equal summands becomes a last
    // factor. 2*[a] and 3*[a] differ in their factors and stay apart; the 3 moves behind [a]
    // because its symbol was created later. An empty result stands for 0.
    Check("MergeEqualSummands",
          {
              {L"[a]*[b]-[b]*[a]", L"", 0},
              {L"[a]*[b]+[b]*[a]", L"+[a]*[b]*2", 0},
              {L"[a]+[a]+[a]", L"+[a]*3", 0},
              {L"2*[a]+3*[a]", L"+2*[a]+[a]*3", 0},
              {L"1+1", L"+2", 0},
              {L"[a]*-[b]+[b]*[a]", L"", 0},
          },
          [](SolverObj& s, ZTPStr& t) { s.MergeEqualSummands(t); });
    // Multiplied repeats are counted into a power, also inside brackets; a factor and an equal
    // divisor are left for CollectTerms. [x]^2 repeated is taken as a base of its own and gives
    // ([x]^2)^2.
    Check("MergeRepeatedFactors",
          {
              {L"[x]*[x]*[x]", L"[x]^3", 0},
              {L"[x]*[y]*[x]", L"[x]^2*[y]", 0},
              {L"[x]\\[x]", L"[x]\\[x]", 0},
              {L"([x]*[x])", L"([x]^2)", 0},
              {L"[x]^2*[x]^2", L"([x]^2)^2", 0},
              {L"-[a]+[b]*[b]", L"-[a]+[b]^2", 0},
          },
          [](SolverObj& s, ZTPStr& t) { s.MergeRepeatedFactors(t); });
}

TEST_F(RuleTables, SortFactorsOrdersBySymbolBracketsLast) {
    // Symbol 1 is the constant one; the labels are numbered from 2 as they first appear: [x] 2,
    // [a] 3, [b] 4, [y] 5. The patterns below rely on this.
    ZTPStr term = Tok(L"[x]*([a]+[b])*[y]*1-[y]*-[x]");
    std::vector<ZTPStr> list(1);
    solver_->SortFactors(term, list, true);
    // Element 0 is a placeholder, so two summands make three elements. Each starts with the
    // summand's sign and '*'; a minus on a factor stays with that factor, as before %2 in the
    // second one.
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(L"+*#1*%2*%5*(%3+%4)", Pattern(list[1]));
    EXPECT_EQ(L"-*-%2*%5", Pattern(list[2]));
    list.assign(1, ZTPStr());
    // With false the factor 1 is dropped from the product.
    solver_->SortFactors(term, list, false);
    EXPECT_EQ(L"+*%2*%5*(%3+%4)", Pattern(list[1]));
}

// A product of sums runs through the operand's summands one after the other, which fixes the
// order: both terms times [c], then both times [d]. Dividing by a product gives one divisor for
// each factor, while a sum stays together in its bracket. An empty term or operand gives an empty
// result.
TEST_F(RuleTables, MultiplyBy) {
    struct Case {
        const wchar_t* term;
        wchar_t op;
        const wchar_t* operand;
        const wchar_t* out;
    } cases[] = {
        {L"[a]+[b]", L'*', L"[c]+[d]", L"+[a]*[c]+[b]*[c]+[a]*[d]+[b]*[d]"},
        {L"[a]-[b]", L'*', L"-", L"-[a]+[b]"},
        {L"[a]", L'/', L"[b]*[c]", L"+[a]\\[b]\\[c]"},
        {L"[a]", L'/', L"-[b]", L"-[a]\\[b]"},
        {L"[a]", L'/', L"[b]+[c]", L"+[a]\\([b]+[c])"},
        {L"[a]", L'*', L"", L""},
        {L"[a]", L'/', L"", L""},
        {L"", L'*', L"[a]", L""},
    };
    for (const Case& c : cases) {
        Fresh();
        ZTPStr term = Tok(c.term);
        ZTPStr operand(c.operand);
        // A lone '-' asks for a change of sign and is no term, so it is handed on without
        // tokenising.
        if (operand != L"-") operand = Tok(c.operand);
        solver_->MultiplyBy(term, c.op, operand.c_str());
        EXPECT_EQ(c.out, Show(term)) << c.term << c.op << c.operand;
    }
}

TEST_F(RuleTables, DivisorsAndFactors) {
    ZTPStr left = Tok(L"[a]\\[x]+[b]");
    ZTPStr right = Tok(L"[c]");
    ZTPStr x = Tok(L"[x]");
    // Both sides are multiplied by [x]: [a]\[x] loses its divisor and the other summands gain a
    // factor. The result is true because a divisor was found and removed.
    EXPECT_TRUE(solver_->EliminateDivisor(left, right, x.c_str()));
    EXPECT_EQ(L"[a]+[b]*[x]", Show(left));
    EXPECT_EQ(L"[c]*[x]", Show(right));
    EXPECT_EQ(L" ElimDiv: [x] <> 0\r\n", std::wstring(solver_->conditionsText.c_str()));
    // A result of false does not mean that nothing changed: no summand was divided by [x], yet the
    // left side has been multiplied by it again.
    EXPECT_FALSE(solver_->EliminateDivisor(left, right, x.c_str()));
    EXPECT_EQ(L"[a]*[x]+[b]*[x]*[x]", Show(left));

    ZTPStr twice = Tok(L"[a]\\[x]\\[x]");
    ZTPStr empty;
    // One call removes one divisor from a summand, so a repeated divisor needs a call for each
    // time it stands there.
    solver_->EliminateDivisor(twice, empty, x.c_str());
    EXPECT_EQ(L"[a]\\[x]", Show(twice));
    EXPECT_TRUE(empty.IsEmpty());  // 0 times the divisor stays 0

    ZTPStr divisor;
    solver_->FindFirstDivisor(Tok(L"[a]*[b]+[c]\\[d]\\[e]"), divisor);
    EXPECT_EQ(L"\\[d]", Show(divisor));
    // The divisor still holds \[d] from the call before and must come back empty when the term has
    // none.
    solver_->FindFirstDivisor(Tok(L"[a]+[b]"), divisor);
    EXPECT_TRUE(divisor.IsEmpty());

    ZTPStr summand = Tok(L"[a]*[b]*[b]");
    EXPECT_TRUE(solver_->RemoveFactor(summand, Tok(L"*[b]")));
    EXPECT_EQ(L"[a]*[b]", Show(summand));
    summand = Tok(L"[a]");
    ZTPStr factor(L"*");
    factor.Append(Tok(L"[a]"));
    // Taking away the only factor leaves 1, since an empty term would mean 0.
    EXPECT_TRUE(solver_->RemoveFactor(summand, factor));
    EXPECT_EQ(L"1", Show(summand));
    summand = Tok(L"[a]*[b]");
    EXPECT_FALSE(solver_->RemoveFactor(summand, Tok(L"*[c]")));
    EXPECT_EQ(L"[a]*[b]", Show(summand));

    wchar_t sign = 0;
    EXPECT_TRUE(solver_->IsSingleSummand(Tok(L"-[a]*[b]").c_str(), sign));
    EXPECT_EQ(L'-', sign);
    // An empty term counts as a single summand.
    EXPECT_TRUE(solver_->IsSingleSummand(L"", sign));
    EXPECT_FALSE(solver_->IsSingleSummand(Tok(L"[a]+[b]").c_str(), sign));

    // The result can be appended to a product as it stands. A minus or a sum is bracketed so that
    // the multiplication covers all of it, a leading plus is dropped, and an empty term gives a
    // bare '*'.
    struct { const wchar_t* in; const wchar_t* out; } factors[] = {
        {L"[a]*[b]", L"*[a]*[b]"}, {L"+[a]*[b]", L"*[a]*[b]"}, {L"-[a]", L"*(-[a])"},
        {L"[a]+[b]", L"*([a]+[b])"}, {L"", L"*"},
    };
    for (const auto& f : factors) {
        ZTPStr term = Tok(f.in);
        solver_->AsFactor(term);
        EXPECT_EQ(f.out, Show(term)) << f.in;
    }
}

TEST_F(RuleTables, CancelCommonFactorsNeverTheConstantOne) {
    ZTPStr left = Tok(L"[a]*[x]");
    ZTPStr right = Tok(L"[a]*[y]");
    solver_->CancelCommonFactors(left, right);
    EXPECT_EQ(L"+[x]", Show(left));
    EXPECT_EQ(L"+[y]", Show(right));
    // Each side notes the condition for itself, so the same line stands here twice.
    EXPECT_EQ(L" ElimSame: [a] <> 0\r\n ElimSame: [a] <> 0\r\n",
              std::wstring(solver_->conditionsText.c_str()));
    left = Tok(L"1*[x]");
    right = Tok(L"1*[y]");
    // The 1 stands on both sides as well but is left in place.
    solver_->CancelCommonFactors(left, right);
    EXPECT_EQ(L"1*[x]", Show(left));
}

TEST_F(RuleTables, FactorOut) {
    // A summand that consists of the common factor alone leaves a 1 behind: [a]*[x]+[x] gives
    // ([a]+1)*[x]. Factoring repeats on what it has found: [a]*[x]+[a]*[y]+[x]+[y] first gives
    // ([x]+[y])*[a], then the remaining [x]+[y] is recognised as that bracket times 1. The
    // remainder -[x]-[y] matches with its sign turned and gives [a]-1.
    Check("FactorOut",
          {
              {L"[a]*[x]+[a]*[y]", L"+([x]+[y])*[a]", 0},
              {L"[a]*[x]+[x]", L"+([a]+1)*[x]", 0},
              {L"2*[x]+2*[y]", L"+([x]+[y])*2", 0},
              {L"2*[a]*[x]+2*[a]*[y]", L"+([x]+[y])*2*[a]", 0},
              {L"[a]*[x]+[a]*[y]+[x]+[y]", L"+([x]+[y])*([a]+1)", 0},
              {L"[a]*[x]+[a]*[y]-[x]-[y]", L"+([x]+[y])*([a]-1)", 0},
              {L"[a]*[x]+[a]*[y]+[b]*([x]+[y])", L"+([x]+[y])*([a]+[b])", 0},
              {L"[a]*[x]+[b]*[y]", L"+[a]*[x]+[b]*[y]", 0},
              {L"1\\[a]+1", L"+1\\[a]+1", 0},
          },
          [](SolverObj& s, ZTPStr& t) { s.FactorOut(t); });
    // A label in the keep-together list is not factored out, although both summands hold it.
    Fresh(L"[a]");
    ZTPStr term = Tok(L"[a]*[x]+[a]*[y]");
    solver_->FactorOut(term);
    EXPECT_EQ(L"+[a]*[x]+[a]*[y]", Show(term));
}

TEST_F(RuleTables, MatchingHelpers) {
    Tok(L"[a]+[b]+[c]+[x]+[y]");  // fixes the symbol order
    // Builds the list form SortFactors produces: a placeholder first, then for each summand its
    // sign, '*' and the factors. The first character of an item is the sign, so the rest is
    // tokenised from the second on.
    auto list = [&](std::initializer_list<const wchar_t*> items) {
        std::vector<ZTPStr> out(1);
        for (const wchar_t* item : items) {
            ZTPStr body = Tok(item + 1);
            ZTPStr element;
            element.AppendChar(item[0]);
            element.AppendChar(L'*');
            element.Append(body);
            out.push_back(element);
        }
        return out;
    };
    ZTPStr ab = Tok(L"[a]+[b]");
    std::vector<ZTPStr> l = list({L"+[a]", L"+[b]", L"+[c]"});
    // The summands of [a]+[b] are taken out of the list and the unmatched [c] stays behind the
    // placeholder.
    EXPECT_EQ(1, solver_->MatchSummands(ab, l, false));
    ASSERT_EQ(2u, l.size());
    // The element begins with "+*"; the '*' is cut out here to compare the sign and the label.
    EXPECT_EQ(L"+[c]", Show(l[1]).substr(0, 1) + Show(Term(Pattern(l[1]).substr(2).c_str())));
    l = list({L"-[a]", L"-[b]"});
    // -1 says that every summand matched with the opposite sign, as -[a]-[b] is -([a]+[b]). Mixed
    // signs are no match and must leave the list as it was.
    EXPECT_EQ(-1, solver_->MatchSummands(ab, l, false));
    l = list({L"+[a]", L"-[b]"});
    EXPECT_EQ(0, solver_->MatchSummands(ab, l, false));
    EXPECT_EQ(3u, l.size());
    l = list({L"+[a]", L"+[b]", L"+[c]"});
    // With true the list may hold nothing beyond the sum, so the extra [c] prevents the match.
    EXPECT_EQ(0, solver_->MatchSummands(ab, l, true));

    ZTPStr xy = Tok(L"[x]+[y]");
    l = list({L"+[b]*([x]+[y])"});
    ZTPStr cofactor;
    EXPECT_EQ(1, solver_->TakeSummandWithBracket(xy, l, cofactor));
    EXPECT_EQ(L"+[b]", Show(cofactor));
    l = list({L"+[b]*(-[x]-[y])"});
    // [b]*(-[x]-[y]) equals -[b]*([x]+[y]), so the bracket is found with its sign turned and the
    // cofactor carries the minus.
    EXPECT_EQ(-1, solver_->TakeSummandWithBracket(xy, l, cofactor));
    EXPECT_EQ(L"-[b]", Show(cofactor));
}

TEST_F(RuleTables, ConstantTermsAndCommonFactors) {
    // [a] and [b] are kept, [x] is searched.
    struct { const wchar_t* term; bool constant; } cases[] = {
        {L"[a]", false}, {L"[a]*[b]", true}, {L"[a]*[x]", false}, {L"[a]*-[x]", false},
        {L"[a]*([b]+2)", true}, {L"[a]*[c]", false}, {L"[a]*[@x-0]", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.constant, solver_->IsConstantTerm(Tok(c.term))) << c.term;
    std::vector<ZTPStr> common = solver_->FindCommonFactors(Tok(L"[a]*[b]*[b]+[b]*[a]"), Tok(L"[b]*[a]*[b]"));
    // [b] stands twice in the right side's first summand and in every summand: it stays twice.
    ASSERT_EQ(4u, common.size());
    EXPECT_EQ(L"[b]", Show(Body(common[1])));
    EXPECT_EQ(L"[b]", Show(Body(common[2])));
    EXPECT_EQ(L"[a]", Show(Body(common[3])));
}

TEST_F(RuleTables, NormaliseTermAndFolding) {
    // A sum or a signed term comes back in brackets, a single label without them, and an empty
    // term as 0, so the result can stand as one factor.
    Check("NormaliseTerm",
          {
              // Divisors outside brackets stay: only bracket groups start the division.
              {L"[a]\\[b]+[c]\\[d]", L"([a]\\[b]+[c]\\[d])", 0},
              {L"([a]+[b])\\[c]+[d]", L"([a]\\[c]+[b]\\[c]+[d])", 0},
              {L"([a]+[b])\\[c]", L"([a]\\[c]+[b]\\[c])", 0},
              {L"[a]", L"[a]", 0},
              {L"-[a]", L"(-[a])", 0},
              {L"", L"0", 0},
          },
          [](SolverObj& s, ZTPStr& t) { s.NormaliseTerm(t, true); });
    // Tokenising folds exponents through the normal form.
    struct { const wchar_t* side; const wchar_t* out; } folds[] = {
        {L"2^(3+[x])", L"(8*2^[x])"}, {L"[x]^(2-1)", L"[x]"}, {L"[x]^(1+1)", L"[x]^2"},
        {L"[x]^(3-3)", L"1"}, {L"([a]+[b])^2", L"([a]+[b])^2"}, {L"2^(1 1/2+[x])", nullptr},
    };
    // 2^(3+[x]) splits into 2^3*2^[x], which gives 8*2^[x], and [x]^(3-3) has exponent 0 and gives
    // 1. The case without an expected text checks only that no error arises.
    for (const auto& f : folds) {
        Fresh();
        ZTPStr side(f.side);
        solver_->TokeniseTerm(side, true);
        EXPECT_EQ(0, solver_->errorCode) << f.side;
        if (f.out) EXPECT_EQ(f.out, Show(side)) << f.side;
    }
    ZTPStr bracket = Tok(L"-[a]");
    // Brackets are added only where they are needed: a signed term gets them, a single label does
    // not.
    SolverTools::BracketTerm(bracket);
    EXPECT_EQ(L"(-[a])", Show(bracket));
    bracket = Tok(L"[a]");
    SolverTools::BracketTerm(bracket);
    EXPECT_EQ(L"[a]", Show(bracket));
}

}  // namespace

namespace {

// The first pass sets an error and the second a stop request; either must turn all the rules
// called below into no-ops. A stop is not an error, so the code stays 0 in that pass.
TEST_F(RuleTables, NoRuleRunsAfterAnErrorOrAStopRequest) {
    for (int stop = 0; stop < 2; ++stop) {
        Fresh();
        // The two terms give the rules something to do: a bracket to multiply out, a repeated
        // factor and a cancelling one. A rule that still ran could change a pattern or add a
        // condition.
        ZTPStr left = Tok(L"[a]*([b]+[c])\\[d]");
        ZTPStr right = Tok(L"[x]*[x]+[x]\\[x]");
        const std::wstring leftBefore = Pattern(left), rightBefore = Pattern(right);
        if (stop)
            solver_->stopRequested = true;
        else
            solver_->errorCode = 201;
        solver_->MultiplyOut(left, right);
        solver_->CollectTerms(right);
        solver_->MergeEqualSummands(right);
        solver_->MergeRepeatedFactors(right);
        solver_->FactorOut(left);
        solver_->NormaliseTerm(left, true);
        solver_->MultiplyBy(right, L'*', left.c_str());
        EXPECT_EQ(leftBefore, Pattern(left));
        EXPECT_EQ(rightBefore, Pattern(right));
        EXPECT_EQ(stop ? 0 : 201, solver_->errorCode);
        EXPECT_TRUE(solver_->conditionsText.IsEmpty());
    }
}

TEST(SolverDriver, AppliesOneRule) {
    SolverDriverInput input;
    input.equations = {L"[q] = [a]*[x]+[a]*[y]"};
    // The driver picks the rule by its name, written in lower case, and applies it to the right
    // side, leaving [q] alone.
    input.rule = L"factorout";
    std::wstring report = SolverDriver::Run(input);
    EXPECT_EQ(0u, report.find(L"[rule]\n[q]=+([x]+[y])*[a]\t0\n")) << report;
    EXPECT_NE(std::wstring::npos, report.find(L" AUS 0")) << report;
}

}  // namespace

namespace {

TEST_F(RuleTables, ASummandThatFitsNoCaseIsLeftAlone) {
    // Creates the symbols the patterns below refer to: %2 is [a], %3 [b], %4 [c] and %5 [d].
    Tok(L"[a]+[b]+[c]+[d]");
    // A token directly before a group (the tokeniser never makes this) fits none of the cases.
    ZTPStr left = Term(L"%2(%3+%4)+(%4+%5)");
    ZTPStr right = Term(L"%5");
    solver_->MultiplyOut(left, right);
    EXPECT_EQ(0, solver_->errorCode);
    // Only this piece is looked for, so the test does not fix how the second summand is written.
    EXPECT_NE(std::wstring::npos, Show(left).find(L"[a]([b]+[c])")) << Show(left);
}

}  // namespace
