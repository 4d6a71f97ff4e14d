/*
 * Checks how the solver multiplies out an equation: readable sides are tokenised, rewritten in
 * place by MultiplyOut and rendered back to text for comparison. Both sides share the solver's
 * symbols, so the left side is tokenised first with a reset and the right side then adds to the
 * same table. Clearing a divisor also leaves a condition text, checked beside the two sides.
 */
#include <gtest/gtest.h>

#include "tests/solver/SolverTestSupport.h"

#include <string>
#include <vector>

namespace {

class SolverRulesTest : public ::testing::Test {
protected:
    ParserObj parser_{ZahlFormatObj::NumListFormat(L";", L".", 1)};
    FunctionArrObj list_;
    ZTPStr description_;
    // Declared last because it is given the addresses of the members above: they are constructed
    // before it and destroyed after it.
    SolverObj solver_{&list_, L"x", L"", L"", SolverShowRules, &parser_, nullptr, &description_};

    void SetUp() override { solver_.ResetSymbols(); }

    // Tokenises readable sides one after the other (the first with a reset).
    ZTPStr Tok(const wchar_t* side, bool reset = false) {
        ZTPStr term(side);
        solver_.TokeniseTerm(term, reset);
        EXPECT_EQ(0, solver_.errorCode) << side;
        return term;
    }
    std::wstring Show(const ZTPStr& term) { return solver_.RenderTerm(term); }
    std::wstring Conditions() { return solver_.conditionsText.c_str(); }
};

TEST_F(SolverRulesTest, MultiplyOutExpandsAndTidies) {
    struct Case {
        const wchar_t* left;
        const wchar_t* right;
        const wchar_t* leftOut;
        const wchar_t* rightOut;
    } cases[] = {
        {L"[a]*([b]+[c])", L"[d]", L"+[a]*[b]+[a]*[c]", L"+[d]"},
        {L"-([a]-[b])", L"[d]", L"-[a]+[b]", L"+[d]"},
        {L"([a]+[b])*([c]+[d])", L"[e]", L"+[a]*[c]+[a]*[d]+[b]*[c]+[b]*[d]", L"+[e]"},
        {L"[a]*-([b]+[c])", L"[d]", L"-[a]*[b]-[a]*[c]", L"+[d]"},
        {L"1+[a]-1", L"[d]", L"+[a]", L"+[d]"},
        {L"1-1", L"[d]", L"+0", L"+[d]"},
        // Summands that cancel leave an empty side, which means 0.
        {L"[a]-[a]", L"[d]", L"", L"+[d]"},
    };
    for (const Case& c : cases) {
        // Reset per row, so that an error in one equation is not reported again for the next.
        solver_.errorCode = 0;
        ZTPStr left = Tok(c.left, true);
        ZTPStr right = Tok(c.right);
        solver_.MultiplyOut(left, right);
        EXPECT_EQ(0, solver_.errorCode) << c.left;
        EXPECT_EQ(c.leftOut, Show(left)) << c.left;
        EXPECT_EQ(c.rightOut, Show(right)) << c.left;
    }
}

// Dividing the left side by [c] becomes multiplying the right side by [c], which holds only while
// [c] is not 0; hence the recorded condition. A sum as divisor is spread over the right side, but
// its condition keeps the bracket.
TEST_F(SolverRulesTest, MultiplyOutClearsDivisors) {
    ZTPStr left = Tok(L"([a]+[b])\\[c]", true);
    ZTPStr right = Tok(L"[d]");
    solver_.MultiplyOut(left, right);
    EXPECT_EQ(L"+[a]+[b]", Show(left));
    EXPECT_EQ(L"+[c]*[d]", Show(right));
    EXPECT_EQ(L" ElimDiv: [c] <> 0\r\n", Conditions());

    // Emptied so that the comparison below sees the second equation's condition alone.
    solver_.conditionsText.Clear();
    left = Tok(L"[a]\\([b]+[c])", true);
    right = Tok(L"[d]");
    solver_.MultiplyOut(left, right);
    EXPECT_EQ(0, solver_.errorCode);
    EXPECT_EQ(L"+[a]", Show(left));
    EXPECT_EQ(L"+[b]*[d]+[c]*[d]", Show(right));
    EXPECT_EQ(L" ElimDiv: ([b]+[c]) <> 0\r\n", Conditions());
}

}  // namespace
