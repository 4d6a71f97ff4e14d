/*
 * These tests run sides of equations through the solver's tokeniser and look at the result from
 * two directions: Pattern shows the class units and indices left in the term, RenderTerm the text
 * a reader gets back. The indices point into a symbol table held by the tools object, so what a
 * test sees depends on whether the call before it reset that table. RoundTrip clears the error
 * code, resets and renders in one go. Tests that call TokeniseTerm themselves check the code
 * before they trust the term. The later tests cover number texts, the table's limit, stopping and
 * very long input.
 */
#include <gtest/gtest.h>

#include "tests/solver/SolverTestSupport.h"

#include <cmath>

namespace {

// After a reset the table already holds the empty text at 0 and "1" at 1, so the first operand
// gets index 2 and three operands make a count of 5. A power is stored whole: [x]^2 is one symbol,
// marked by its own class unit.
TEST_F(SolverTest, TokenisesOperandsIntoTokensAndSymbols) {
    ZTPStr side(L"[a]*[x]^2+[b]");
    tools_.TokeniseTerm(side, true);
    ASSERT_EQ(0, tools_.errorCode);
    EXPECT_EQ(L"%2*P3+%4", Pattern(side));
    ASSERT_EQ(5, tools_.SymbolCount());
    EXPECT_EQ(L"", std::wstring(tools_.Symbol(0).c_str()));
    EXPECT_EQ(L"1", std::wstring(tools_.Symbol(1).c_str()));
    EXPECT_EQ(L"[a]", std::wstring(tools_.Symbol(2).c_str()));
    EXPECT_EQ(L"[x]^2", std::wstring(tools_.Symbol(3).c_str()));
    EXPECT_EQ(L"[b]", std::wstring(tools_.Symbol(4).c_str()));
    EXPECT_EQ(L"[a]*[x]^2+[b]", std::wstring(tools_.RenderTerm(side)));
}

// Indices belong to texts, not to places: [a] is 2 and the number 2 is 3 on both sides. SIN([a])
// becomes one token of its own, and the [a] inside it does not show in the pattern.
TEST_F(SolverTest, SameTextsShareOneSymbolAcrossSides) {
    ZTPStr left(L"[a]+2");
    ZTPStr right(L"2*[a]-SIN([a])");
    tools_.TokeniseEquation(left, right, true);
    ASSERT_EQ(0, tools_.errorCode);
    EXPECT_EQ(L"%2+#3", Pattern(left));
    EXPECT_EQ(L"#3*%2-=4", Pattern(right));
    // The right side does not reset: a second equation without reset keeps the indices.
    ZTPStr more(L"[a]");
    tools_.TokeniseTerm(more, false);
    EXPECT_EQ(L"%2", Pattern(more));
    // With a reset the table starts afresh, so [b] now gets the index that [a] had. A term
    // tokenised before a reset must therefore not be rendered after it.
    tools_.TokeniseTerm(more = L"[b]", true);
    EXPECT_EQ(L"%2", Pattern(more));
}

// Tokenising already rewrites some forms, so the rendered text may differ from the input. Both
// division signs come back as a backslash, quoted comments and spaces vanish, and 1 1/2 becomes
// the fraction 3\2 in parentheses. An outer exponent is spread over a product but kept on a sum.
TEST_F(SolverTest, RendersTheReadableSide) {
    struct Case {
        const wchar_t* side;
        const wchar_t* rendered;
    } cases[] = {
        {L"[a]\\[b]", L"[a]\\[b]"},
        {L"[a]/[b]", L"[a]\\[b]"},
        {L"[a]*-[b]", L"[a]*-[b]"},
        {L"[a]-*[b]", L"[a]-*[b]"},
        {L"-([a]+[b])*[c]", L"-([a]+[b])*[c]"},
        {L" [a] +  \"a comment\" [b] \"two\"\"more\" ", L"[a]+[b]"},
        {L"1 1/2*[a]", L"(3\\2)*[a]"},
        {L"2k+1.5", L"2k+1.5"},
        {L"[my label]+sin([x])", L"[my label]+sin([x])"},
        {L"[x]^2", L"[x]^2"},
        {L"[x] ^ 2 * ( [a] * \"c\" [b] ) ^ 2", L"[x]^2*([a]^2*[b]^2)"},
        {L"[x]^-1", L"[x]^(-1)"},
        {L"([a]+[b])^2", L"([a]+[b])^2"},
        {L"[a]|[b]", L"([a]*[b])\\([a]+[b])"},
        {L"([a]*[b])^2", L"([a]^2*[b]^2)"},
        {L"([a]|[b])^2", L"(([a]^2*[b]^2)\\([a]+[b])^2)"},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rendered, RoundTrip(c.side)) << c.side;
}

// In these cases 202 stands for a closing parenthesis too many, while one left open gives 201 like
// the other syntax errors. A sign after * is accepted elsewhere, but after + it is refused. The
// bare # is refused too, although it is a class unit inside tokenised terms.
TEST_F(SolverTest, RejectsBadSidesWithSyntaxOrParenthesisErrors) {
    struct Case {
        const wchar_t* side;
        int error;
    } cases[] = {
        {L"[a]++[b]", 201}, {L"[a]*/[b]", 201}, {L"[a]+-[b]", 201},
        {L"[a])", 202},     {L"([a]+[b]", 201}, {L"([a]+[b]))", 202},
        {L"(*[a])", 201},   {L"'a'+1", 201},    {L".5", 201},
        {L"[a]^[b]^", 201}, {L"[a", 201},       {L"\"open", 201},
        {L"[a]+", 201},     {L"[a]*", 201},     {L"([a]-)", 201},
        {L"()", 201},       {L"[a][b]", 201},   {L"([a])[b]", 201},
        {L"[a]^(2^[b])", 201}, {L"[a]\x000C[b]", 201}, {L"[a]=[b]", 201},
        {L"[a]&[b]", 201},  {L"[a]\x10FFFF", 201}, {L"#", 201},
        {L"Q+1", 201},
    };
    // RoundTrip returns the error as text, so a side that is wrongly accepted shows its rendering
    // in the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(L"error " + std::to_wstring(c.error), RoundTrip(c.side)) << c.side;
}

TEST_F(SolverTest, DescribesTheRewrittenChains) {
    ZTPStr log;
    tools_.descriptionLog = &log;
    // The description states the rewrite that was made: the product over the sum.
    EXPECT_EQ(L"([a]*[b])\\([a]+[b])", RoundTrip(L"[a]|[b]"));
    EXPECT_EQ(L"Resolved Parallel expression (A || B -> (A*B)/(A+B))\r\n", std::wstring(log.c_str()));
    // Without clearing, the next comparison would also see the entry of the parallel rewrite.
    log.Clear();
    RoundTrip(L"([a]*[b])^2");
    EXPECT_EQ(L"Exponents multiplied (Base^Exp1^Exp2 -> Base^(Exp1*Exp2))\r\n", std::wstring(log.c_str()));
}

// The sign of a folded power stays outside its number token: (-2)^3 gives -#2 with the text 8.
// After a plus the result needs parentheses, because +- is not valid input, while *-8 can stand
// bare. Powers without a finite real value stay as written, such as 10^400, which exceeds a
// double, and (-8)^0.5.
TEST_F(SolverTest, FoldsNumberPowers) {
    struct Case {
        const wchar_t* side;
        const wchar_t* rendered;
        const wchar_t* pattern;  // null: not checked
    } cases[] = {
        {L"2^(3+[x])", L"(8*2^[x])", L"(#2*P3)"},
        {L"2^3", L"8", L"#2"},
        {L"2^(-3)", L"125m", nullptr},
        {L"(-2)^3", L"-8", L"-#2"},
        {L"[a]+(-2)^3", L"[a]+(-8)", L"%2+(-#3)"},
        {L"[a]*(-2)^3", L"[a]*-8", L"%2*-#3"},
        {L"(-2)^(3+[x])", L"(-8*(-2)^[x])", nullptr},
        {L"2^0", L"1", L"#1"},
        {L"1^[x]", L"1^[x]", nullptr},
        {L"[x]^1", L"[x]", L"%2"},
        {L"3*[x]^1*[x]", L"3*[x]*[x]", L"#2*%3*%3"},
        {L"10^400", L"10^400", nullptr},
        {L"(-8)^0.5", L"(-8)^0.5", nullptr},
        {L"0^2", L"0", nullptr},
        {L"7^(1 1/2)", nullptr, nullptr},
        {L"3^20", L"3.486784401E+09", L"#2"},
    };
    for (const Case& c : cases) {
        ZTPStr term(c.side);
        tools_.errorCode = 0;
        tools_.TokeniseTerm(term, true);
        ASSERT_EQ(0, tools_.errorCode) << c.side;
        // A case with both expectations null, like 7^(1 1/2), still has to tokenise without an
        // error and pass the symbol checks below.
        if (c.rendered) EXPECT_EQ(c.rendered, std::wstring(tools_.RenderTerm(term))) << c.side;
        if (c.pattern) EXPECT_EQ(c.pattern, Pattern(term)) << c.side;
        // No number token holds a negative text or a value that is not finite.
        for (int i = 1; i < tools_.SymbolCount(); ++i) {
            std::wstring text = tools_.Symbol(static_cast<wchar_t>(i)).c_str();
            EXPECT_NE(L'-', text[0]) << c.side;
            EXPECT_EQ(std::wstring::npos, text.find(L"INF")) << c.side;
            EXPECT_EQ(std::wstring::npos, text.find(L"NaN")) << c.side;
        }
    }
}

TEST_F(SolverTest, FoldingDescribesTheConstantAndRefusesZeroToANegativePower) {
    ZTPStr log;
    tools_.descriptionLog = &log;
    RoundTrip(L"2^(3+[x])");
    EXPECT_EQ(L"Constant extracted from exponent (Base^(Exp+Const) -> Base^Const*Base^Exp)\r\n",
              std::wstring(log.c_str()));
    EXPECT_EQ(L"error 207", RoundTrip(L"0^(-2)"));
    // The exponent 2-3 is negative only once it is summed, so the refusal must go by its value and
    // not by a written minus sign.
    EXPECT_EQ(L"error 207", RoundTrip(L"[a]+0^(2-3)"));
}

// The loop makes MaxSymbols - 2 distinct labels, which together with the two preset entries fill
// the table exactly.
TEST_F(SolverTest, ATwoHundredFiftySixthSymbolIsAMemoryOverflow) {
    std::wstring side;
    for (int i = 2; i < SolverTools::MaxSymbols; ++i) side += L"+[s" + std::to_wstring(i) + L"]";
    ZTPStr term(side.c_str());
    tools_.TokeniseTerm(term, true);
    ASSERT_EQ(0, tools_.errorCode);
    EXPECT_EQ(SolverTools::MaxSymbols, tools_.SymbolCount());
    EXPECT_EQ(side, std::wstring(tools_.RenderTerm(term)));
    side += L"+[one more]";
    term = side.c_str();
    // The reset matters here: the table is filled again from its preset entries, and only the last
    // label finds no room. The count stays at the limit after the error.
    tools_.TokeniseTerm(term, true);
    EXPECT_EQ(200, tools_.errorCode);
    EXPECT_EQ(SolverTools::MaxSymbols, tools_.SymbolCount());
}

// 3486784401 has ten digits before the point, so it takes the exponent form with one digit before
// and nine after. One third has no finite decimal text and is kept exactly as the fraction 0 1/3.
TEST_F(SolverTest, NumberTextsKeepEveryDigit) {
    // The compact text where it reads back exactly; else a text that the reader takes back to
    // the same double (it reads nine digits on each side of the point); else the nearest text
    // the reader takes, since a text it cannot read would stop the next step.
    struct Case {
        double value;
        const wchar_t* text;
        bool readable;
    } cases[] = {
        {0.5, L"500m", true},
        {2.0, L"2", true},
        {1500.0, L"1.5K", true},
        {0.125, L"125m", true},
        {1234.5678, L"1234.5678", true},
        {3486784401.0, L"3.486784401E+09", true},
        {1e20, L"1.000E+20", true},
        {1.0 / 3.0, L"0 1/3", true},
        {22.0 / 7.0, L"3 1/7", true},
        {1234567.0, L"1234567", true},
        {0.0, L"0", true},
        {123456789012345678.0, L"1.23456789E+17", false},
        {3.141592653589793, L"3 11080585/78256779", true},
        {1e-20 / 3.0, L"3.333333333E-21", false},
        {5 * 1.066436, L"5.33218", false},
    };
    for (const Case& c : cases) {
        ZTPStr text;
        ASSERT_TRUE(tools_.NumberText(text, c.value));
        EXPECT_EQ(c.text, std::wstring(text.c_str())) << c.value;
        double back = 0.0;
        // The comparison is exact on purpose: a text that reads back as a neighbouring double
        // counts as not readable, just like one that cannot be read.
        bool read = tools_.ReadWholeNumber(text.c_str(), back) && back == c.value;
        EXPECT_EQ(c.readable, read) << c.value;
    }
    ZTPStr text;
    EXPECT_FALSE(tools_.NumberText(text, INFINITY));
    EXPECT_FALSE(tools_.NumberText(text, NAN));
    // The decimal separator comes from the parser's number format, so the same value needs a
    // second tools object built on a comma parser.
    ParserObj comma(ZahlFormatObj::NumListFormat(L";", L",", 1));
    SolverTools tools(&comma);
    ASSERT_TRUE(tools.NumberText(text, 1234.5678));
    EXPECT_EQ(L"1234,5678", std::wstring(text.c_str()));
    ASSERT_TRUE(tools.NumberText(text, 2.5));
    EXPECT_EQ(L"2,5", std::wstring(text.c_str()));
}

// The flag is set before the walk begins, so the term keeps its plain text. An error code of 0
// alone therefore does not prove that a term was tokenised.
TEST_F(SolverTest, AStopRequestEndsTheWalkWithoutAnError) {
    std::atomic<bool> stop{true};
    struct Stoppable : SolverTools {
        Stoppable(ParserObj* parser, std::atomic<bool>* flag) : SolverTools(parser) { stopFlag_ = flag; }
    } tools(&parser_, &stop);
    ZTPStr term(L"[a]+[b]");
    tools.TokeniseTerm(term, true);
    EXPECT_EQ(0, tools.errorCode);
    EXPECT_EQ(L"[a]+[b]", std::wstring(term.c_str()));
}

}  // namespace

namespace {

// The 2000 products share two symbols, [a] and 2, so length alone does not fill the table.
// Tokenising neither collects the equal summands nor strips the 1000 redundant pairs of
// parentheses.
TEST_F(SolverTest, VeryLongSidesTokeniseOrFailCleanly) {
    std::wstring sum;
    for (int i = 0; i < 2000; ++i) sum += i ? L"+[a]*2" : L"[a]*2";
    EXPECT_EQ(sum, RoundTrip(sum.c_str()));
    std::wstring open(1000, L'(');
    EXPECT_EQ(L"error 201", RoundTrip((open + L"[a]").c_str()));
    std::wstring deep = open + L"[a]" + std::wstring(1000, L')');
    EXPECT_EQ(deep, RoundTrip(deep.c_str()));
    std::wstring label = L"[" + std::wstring(100000, L'x');
    EXPECT_EQ(L"error 201", RoundTrip(label.c_str()));
}

}  // namespace
