/*
 * Tests the low-level scanning of tokenised terms: cutting a side into summands and a summand into
 * factors, putting factors into normal order and writing factor lists back as term text. The
 * scanners work as cursors, with a position owned by the caller that moves forward on each call
 * until an empty piece marks the end. The remaining tests cover the trace log with a clock set by
 * the test, and that separate tool objects can render without disturbing each other, also from two
 * threads.
 */
#include <gtest/gtest.h>

#include "tests/solver/SolverTestSupport.h"

#include <thread>
#include <vector>

namespace {

TEST_F(SolverTest, NextSummandCopiesEachSummandWithoutItsSign) {
    ZTPStr term = Term(L"+(#2-#3)*#4-#5*-#6/+#7+%2");
    struct Step {
        const wchar_t* summand;
        wchar_t sign;
        bool bracket;
    } steps[] = {{L"(#2-#3)*#4", L'+', true}, {L"#5*-#6/+#7", L'-', false}, {L"%2", L'+', false}};
    // Carried from call to call. The returned bool tells whether the summand holds a bracket, not
    // whether one was found, so the end shows as an empty summand with sign 0. Signs after * or /,
    // as in #5*-#6/+#7, belong to the factor and start no new summand.
    unsigned pos = 0;
    ZTPStr summand;
    wchar_t sign = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(s.bracket, tools_.NextSummand(term, summand, pos, sign));
        EXPECT_EQ(s.summand, Pattern(summand));
        EXPECT_EQ(s.sign, sign);
    }
    EXPECT_FALSE(tools_.NextSummand(term, summand, pos, sign));
    EXPECT_TRUE(summand.IsEmpty());
    EXPECT_EQ(0, sign);
    EXPECT_EQ(0, tools_.errorCode);

    // Index units that look like operators are stepped over with their token.
    ZTPStr tricky = Term(L"#1");
    // Adds a second token whose index unit is '+'. Splitting there would give a length of 3
    // instead of 4.
    tricky.AppendChar(L'#');
    tricky.AppendChar(L'+');
    pos = 0;
    tools_.NextSummand(tricky, summand, pos, sign);
    EXPECT_EQ(4u, summand.Length());

    pos = 0;
    tools_.NextSummand(Term(L"(#2+#3"), summand, pos, sign);
    EXPECT_EQ(202, tools_.errorCode);
}

TEST_F(SolverTest, NextFactorCopiesOperatorAndSign) {
    ZTPStr summand = Term(L"#2*-#3/(#4+#5)*P6");
    // The first factor has no operator in the summand and is given '*', so each piece can be read
    // alone. Operators inside a bracket do not split it.
    const wchar_t* factors[] = {L"*#2", L"*-#3", L"/(#4+#5)", L"*P6"};
    unsigned pos = 0;
    ZTPStr factor;
    for (const wchar_t* f : factors) {
        tools_.NextFactor(summand, factor, pos);
        EXPECT_EQ(f, Pattern(factor));
    }
    tools_.NextFactor(summand, factor, pos);
    EXPECT_TRUE(factor.IsEmpty());
    pos = 0;
    tools_.NextFactor(Term(L"(#2*#3"), factor, pos);
    EXPECT_EQ(202, tools_.errorCode);
}

// A leading divisor moves behind the multipliers; if there is none, #1 is put in front. Signs are
// merged into one: in -/#2*-#3 the two minus signs give +#3/#2.
TEST_F(SolverTest, NormaliseSummandPutsAMultiplierFirst) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"-/#2*#3/#4", L"-#3/#4/#2"}, {L"/#2", L"#1/#2"},      {L"--#2", L"+#2"},
        {L"+-#2", L"-#2"},             {L"-*#2", L"-#2"},       {L"*#2*#3", L"#2*#3"},
        {L"/#2/#3", L"#1/#2/#3"},      {L"-/#2*-#3", L"+#3/#2"}, {L"#2/#3", L"#2/#3"},
        {L"-", L"-"},                  {L"", L""},
    };
    for (const Case& c : cases) {
        ZTPStr summand = Term(c.in);
        tools_.NormaliseSummand(summand);
        EXPECT_EQ(c.out, Pattern(summand)) << c.in;
    }
}

// Every factor in the list carries its operator. A '*' right after the sign is dropped, while a
// '/' there gets #1 before it. Unlike in NormaliseSummand the order stays, so -/%4*%5 becomes
// -#1/%4*%5.
TEST_F(SolverTest, JoinFactorListsWritesTermText) {
    ZTPStr target;
    JoinFactorLists(target, Term(L"+*%2*%3-/%4*%5+*#6"));
    EXPECT_EQ(L"+%2*%3-#1/%4*%5+#6", Pattern(target));
    target.Clear();
    JoinFactorLists(target, Term(L"+*%2*"));  // a truncated list ends the join
    EXPECT_EQ(L"+%2", Pattern(target));
}

TEST_F(SolverTest, TraceWritesCodeAndSecondsOnlyWithALog) {
    std::uint32_t now = 1000;
    // Captures by reference, so assigning to now moves the time.
    tools_.SetClock([&now] { return now; });
    tools_.Trace(L" ABS");
    EXPECT_EQ(0u, tools_.lastTraceTime);
    ZTPStr log;
    tools_.traceLog = &log;
    tools_.Trace(L" ABS");
    // The first entry shows 0 seconds, having no predecessor; this one shows 1003 - 1000 = 3.
    now = 1003;
    tools_.Trace(L" AML");
    EXPECT_EQ(L" ABS 0 AML 3", std::wstring(log.c_str()));
    EXPECT_EQ(1003u, tools_.lastTraceTime);
    log.Clear();
    ZTPStr term(L"[a]+");
    tools_.TokeniseTerm(term, true);  // a syntax error traces the side
    ZTPStr expected(L" ABS 0");
    expected.Append(Term(L"%2+"));
    expected.Append(L" 0");
    EXPECT_EQ(std::wstring(expected.c_str()), std::wstring(log.c_str()));
}

TEST_F(SolverTest, EachObjectRendersIntoItsOwnBuffer) {
    SolverTools other(&parser_);
    other.ResetSymbols();
    ZTPStr a(L"[a]+[b]");
    ZTPStr b(L"[c]*2");
    tools_.TokeniseTerm(a, true);
    other.TokeniseTerm(b, true);
    const wchar_t* first = tools_.RenderTerm(a);
    other.RenderTerm(b);
    // The first pointer is read after the other object has rendered; a common buffer would now
    // hold [c]*2.
    EXPECT_EQ(L"[a]+[b]", std::wstring(first));
}

// Run once under ThreadSanitizer by hand: two objects rendering at the same time share nothing.
TEST(SolverThreads, TwoObjectsTokeniseAndRenderAtOnce) {
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", L".", 1));
    auto work = [&parser](const wchar_t* side, std::wstring* out) {
        SolverTools tools(&parser);
        for (int i = 0; i < 2000; ++i) {
            ZTPStr term(side);
            tools.TokeniseTerm(term, true);
            *out = tools.RenderTerm(term);
        }
    };
    // One result string per thread, read after both joins. The expected texts differ from the
    // input because 2^(3+[y]) is split into 8*2^[y] and the mixed number 1 1/2 becomes 3\2.
    std::wstring a;
    std::wstring b;
    std::thread first(work, L"[a]*[x]^2+2^(3+[y])", &a);
    std::thread second(work, L"([p]-[q])\\1 1/2", &b);
    first.join();
    second.join();
    EXPECT_EQ(L"[a]*[x]^2+(8*2^[y])", a);
    EXPECT_EQ(L"([p]-[q])\\(3\\2)", b);
}

}  // namespace
