/*
 * Checks how expression texts are scanned, split and rewritten, using tables of a text, the
 * expected result and often the expected end position. Scanners such as LookupBuiltinName and
 * ClassifyToken take a position by reference and move it over what they accept, so result and
 * position are compared separately. ScanOperand also rewrites its text, so it gets a fresh ZTPStr
 * for each call. Tests that need a function list fill a FunctionArrObj and select an entry,
 * counted from 1. The last two tests run the services on cut-off texts and on two threads sharing
 * one parser.
 */
#include "expr/BuiltinFunctionTable.h"
#include "expr/FunctionArrObj.h"
#include "expr/ParserBaseObj.h"
#include "expr/TermText.h"
#include "tests/expr/ParserTestLists.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Matching ignores case and needs no word boundary: "sinx" gives BiSIN and ends at 3, and "LOG10"
// gives BiLOG with the digits left unread. Where one name begins another the longer wins, so
// "SINH(" ends at 4. Without a match the position stays where it was.
TEST(TermText, LookupBuiltinNameTakesTheLongestName) {
    struct Case {
        const wchar_t* text;
        unsigned char index;
        unsigned end;
    } cases[] = {
        {L"sin", BiSIN, 3},     {L"SIN(X)", BiSIN, 3},  {L"Sin", BiSIN, 3},     {L"SINH(", BiSINH, 4},
        {L"sinx", BiSIN, 3},    {L"ARSINH", BiARSINH, 6}, {L"DIFF", BiDIFF, 4}, {L"D", BiD, 1},
        {L"Q", BuiltinNone, 0}, {L"LOG10", BiLOG, 3},   {L"EXP", BiEXP, 3},     {L"PIX", BiPI, 2},
        {L"", BuiltinNone, 0},  {L"XLF(", BiXLF, 3},    {L"1", BuiltinNone, 0}, {L"+", BuiltinNone, 0},
    };
    for (const Case& c : cases) {
        unsigned pos = 0;
        EXPECT_EQ(c.index, LookupBuiltinName(pos, c.text)) << c.text;
        EXPECT_EQ(c.end, pos) << c.text;
    }
    unsigned pos = 2;
    EXPECT_EQ(BiCOS, LookupBuiltinName(pos, L"1*cos"));
    EXPECT_EQ(5u, pos);
}

TEST(TermText, BlanksCommentsAndTopLevelCharacters) {
    unsigned pos = 0;
    EXPECT_EQ(0u, SkipBlanksAndStrings(L"  \"a(\" \"b\" x", pos));
    EXPECT_EQ(11u, pos);
    pos = 1;
    // The string that opens at index 2 never closes, so the result is nonzero and the position
    // runs to the end of the text, 7. With closed strings, as above, the result is 0.
    EXPECT_EQ(2u, SkipBlanksAndStrings(L"x \"open", pos));
    EXPECT_EQ(7u, pos);

    struct Case {
        const wchar_t* text;
        int equals;
    } cases[] = {
        {L"a=b=c", 3}, {L"y=(a=b)", 1}, {L"(a=b)", -1}, {L"a\"=\"b", -1}, {L"[a=b]", -1}, {L"f=", 1}, {L"", -1},
    };
    // Signs inside brackets, parentheses or strings are passed over, so "y=(a=b)" gives 1. Since 0
    // is a valid index, -1 stands for none.
    for (const Case& c : cases) EXPECT_EQ(c.equals, FindLastTopLevelEquals(c.text)) << c.text;

    // The scan ends behind an unmatched ')', where an '=' still counts, or inside brackets.
    struct UnbalancedCase {
        const wchar_t* text;
        int equals;
        bool unbalanced;
    } unbalancedCases[] = {
        {L"a=(b", 1, true},  {L"a)=b", 2, true},  {L"a=b)=c=d", 4, true}, {L"x)", -1, true},
        {L"(a)=b", 3, false}, {L"a=(b)=c", 5, false}, {L"a=[b", 1, false},  {L"a=\"b=", 1, false},
    };
    for (const UnbalancedCase& c : unbalancedCases) {
        // Starts as the opposite of the expected flag, so the check fails unless the function
        // writes it in both cases.
        bool unbalanced = !c.unbalanced;
        // In "a=b)=c=d" the sign at 4 directly follows the unmatched parenthesis and counts, while
        // the one at 6 lies past the end of the scan. The flag concerns parentheses: "a=(b" sets
        // it, but the open square bracket in "a=[b" does not.
        EXPECT_EQ(c.equals, FindLastTopLevelEquals(c.text, &unbalanced)) << c.text;
        EXPECT_EQ(c.unbalanced, unbalanced) << c.text;
    }

    pos = 0;
    // True reports an unmatched closing parenthesis, with the position behind it. In the next call
    // the comma at 3 is hidden by parentheses, so the scan stops on the one at 6 and returns
    // false.
    EXPECT_TRUE(SkipToTopLevelChar(L"a)b", pos, L','));
    EXPECT_EQ(2u, pos);
    pos = 0;
    EXPECT_FALSE(SkipToTopLevelChar(L"f(a,b),c", pos, L','));
    EXPECT_EQ(6u, pos);
}

TEST(TermText, FormatCodesHoldNoEquals) {
    // A format code's flag and size characters are stepped over, whatever they look like.
    struct CodeCase {
        const wchar_t* text;
        int equals;
    } codeCases[] = {
        {L"a=b\fA=c", 1}, {L"f\fA(=1", 4}, {L"f\fA\"=1", 4}, {L"x\fP=1", 3},
        {L"x\f0=1", 3},   {L"x=\fA", 1},   {L"x=\f", 1},
    };
    // The character behind the form feed decides how much is skipped. A takes one more, so in the
    // first case the sign at 5 is its size and the result stays 1. P and 0 take no more, so the
    // sign at 3 counts.
    for (const CodeCase& c : codeCases) EXPECT_EQ(c.equals, FindLastTopLevelEquals(c.text)) << c.text;
}

TEST(TermText, CheckBrackets) {
    struct Case {
        const wchar_t* term;
        bool balanced;
    } cases[] = {
        {L"[a]*(b)", true}, {L"[[a]]", false}, {L")(", false}, {L"\"(\"+1", true}, {L"(a", false},
        {L"[a", false},     {L"a]", false},    {L"", true},    {L"\"[", true},
    };
    FunctionArrObj list;
    for (const Case& c : cases) {
        FillList(list, {{L"", L"", c.term}});
        list.Select(1);
        // Square brackets may not nest, and order matters, so ")(" fails although its counts
        // agree. Text in a string is ignored even if the string never closes.
        EXPECT_EQ(c.balanced, list.CheckBrackets()) << c.term;
    }
}

class ParserTextTest : public ::testing::Test {
protected:
    ParserCpxObj parser;
    FunctionArrObj list;
};

// Names come back in square brackets, added where missing, while single quotes are kept. Leading
// blanks are dropped but a trailing one stays, so "(a ;b)" gives "[a ]". A missing closing
// parenthesis returns false yet keeps the name already read.
TEST_F(ParserTextTest, SplitParametersWithSemicolon) {
    parser.ListSeparator = L";";
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> names;
        bool complete;
    } cases[] = {
        {L"(a;[b];'c')", {L"[a]", L"[b]", L"'c'"}, true},
        {L"(a; b)", {L"[a]", L"[b]"}, true},
        {L"(a ;b)", {L"[a ]", L"[b]"}, true},
        {L"(a", {L"[a]"}, false},
        {L"([a;b])", {L"[a;b]"}, true},
        {L"([a)", {}, false},
        {L"(\"x\" a)", {L"[a]"}, true},
    };
    for (const Case& c : cases) {
        ParamsObj params;
        // A leftover name shows that the call replaces the list instead of adding to it, even when
        // it fails.
        params.Names.emplace_back(L"[old]");
        EXPECT_EQ(c.complete, parser.SplitParameters(c.text, &params)) << c.text;
        std::vector<std::wstring> names;
        for (const ZTPStr& n : params.Names) names.emplace_back(n.c_str());
        EXPECT_EQ(c.names, names) << c.text;
    }
    EXPECT_EQ(3, ParserObj::FindParameterList(L"[f](a;b)"));
    // The parenthesis at 2 lies inside the label's brackets, so the one behind them, at 6, is the
    // answer; 0 means there is no list.
    EXPECT_EQ(6, ParserObj::FindParameterList(L"[f(x)](a)"));
    EXPECT_EQ(0, ParserObj::FindParameterList(L"[f]"));
}

TEST_F(ParserTextTest, MalformedParameterLabelDropsTheEntrysOwnList) {
    FillList(list, {{L"[f]", L"([a)", L"1"}});
    parser.SetFunctionList(&list);
    list.Select(1);
    list.Current().Params = std::make_unique<ParamsObj>();
    EXPECT_FALSE(parser.SplitParameters());
    EXPECT_EQ(nullptr, list.Current().Params);
}

TEST_F(ParserTextTest, LabelsAreFoundByTheirLastEntryAndTheCursorStays) {
    FillList(list, {{L"a", L"", L""}, {L"[f]", L"", L""}, {L"b", L"", L""}, {L"c", L"", L""}, {L"f", L"", L""}});
    parser.SetFunctionList(&list);
    list.Select(3);
    // Entries 2 and 5 match either spelling, as brackets do not count in the comparison, and the
    // later one wins. Entries count from 1, which leaves 0 free for not found.
    EXPECT_EQ(5, parser.FindLabel(L"f"));
    EXPECT_EQ(5, parser.FindLabel(L"[f]"));
    EXPECT_EQ(0, parser.FindLabel(L"g"));
    EXPECT_EQ(0, parser.FindLabel(L"["));
    EXPECT_EQ(3, list.Index());
}

TEST_F(ParserTextTest, ClassifyToken) {
    struct Case {
        const wchar_t* text;
        unsigned short kind;
        unsigned end;
        unsigned char builtin;
    } cases[] = {
        {L"-12.5*2", ParserObj::TokenNumber, 5, BuiltinNone},
        {L"[x]+1", ParserObj::TokenLabel, 3, BuiltinNone},
        {L"'x'", ParserObj::TokenLabel, 3, BuiltinNone},
        {L"(1+(2))", ParserObj::TokenGroup, 7, BuiltinNone},
        {L"(1+(2)", ParserObj::TokenError, 6, BuiltinNone},
        {L"(", ParserObj::TokenError, 1, BuiltinNone},
        {L"SIN(X)", ParserObj::TokenBuiltin, 3, BiSIN},
        {L"QQ", ParserObj::TokenError, 0, BuiltinNone},
        {L"[x", ParserObj::TokenError, 2, BuiltinNone},
        {L"-", ParserObj::TokenError, 1, BuiltinNone},
    };
    for (const Case& c : cases) {
        unsigned pos = 0;
        unsigned char builtin = 0;
        // The end covers the token alone, so SIN(X) ends at 3, before its argument. On an error it
        // shows how far the scan got: 0 for "QQ", but 6 for the group that lacks a parenthesis.
        EXPECT_EQ(c.kind, parser.ClassifyToken(c.text, pos, builtin)) << c.text;
        EXPECT_EQ(c.end, pos) << c.text;
        EXPECT_EQ(c.builtin, builtin) << c.text;
        pos = 0;
        EXPECT_EQ(c.kind != ParserObj::TokenError, parser.SkipToken(c.text, pos)) << c.text;
    }
}

// A parallel chain becomes product over sum: 3 and 6 give 18\9, which is 2. Longer chains nest
// from the right. A power of a product or quotient is spread over its factors, and exponents
// already there are multiplied, so [b]^3 squared becomes [b]^(3*2). The bar binds tighter than the
// star, which makes [a]|[b] one factor in ([a]|[b]*[c])^2.
TEST_F(ParserTextTest, ScanOperandRewritesChains) {
    struct Case {
        const wchar_t* text;
        unsigned short kind;
        const wchar_t* rewritten;
    } cases[] = {
        {L"[a]|[b]", ParserObj::TokenParallelChain, L"([a]*[b])\\([a]+[b])"},
        {L"[a] ||[b]", ParserObj::TokenParallelChain, L"([a]*[b])\\([a]+[b])"},
        {L"[a]^", ParserObj::TokenError, L"[a]^"},
        {L"([a]*[b])^2", ParserObj::TokenDistributedPower, L"([a]^2*[b]^2)"},
        {L"([a]/[b]^3)^2", ParserObj::TokenDistributedPower, L"([a]^2/[b]^(3*2))"},
        {L"[a]^2", ParserObj::TokenPowerChain, L"[a]^2"},
        {L"[x]^2^3", ParserObj::TokenPowerChain, L"[x]^(2*3)"},
        {L"([a]|[b])^2", ParserObj::TokenPowerChain, L"(([a]*[b])\\([a]+[b]))^2"},
        {L"([a]|[b]*[c])^2", ParserObj::TokenDistributedPower, L"((([a]*[b])\\([a]+[b]))^2*[c]^2)"},
        {L"[a]|[b]|[c]", ParserObj::TokenParallelChain,
         L"([a]*([b]*[c])\\([b]+[c]))\\([a]+([b]*[c])\\([b]+[c]))"},
        {L"SIN(X)+1", ParserObj::TokenBuiltin, L"SIN(X)+1"},
        {L"[f](1)(2)*3", ParserObj::TokenLabel, L"[f](1)(2)*3"},
    };
    for (const Case& c : cases) {
        ZTPStr text(c.text);
        unsigned pos = 0;
        EXPECT_EQ(c.kind, parser.ScanOperand(text, pos, true, true)) << c.text;
        EXPECT_STREQ(c.rewritten, text.c_str()) << c.text;
    }
    ZTPStr text(L"[a]^ 2");
    unsigned pos = 0;
    EXPECT_EQ(ParserObj::TokenLabel, parser.ScanOperand(text, pos, false, false));
    EXPECT_EQ(3u, pos);
}

TEST_F(ParserTextTest, ResetsKeepTheCursor) {
    FillList(list, {{L"a", L"", L"1", 15}, {L"b", L"", L"2", 15}});
    list.Select(2);
    parser.SetFunctionList(&list);
    EXPECT_EQ(2, list.Index());
    // SetFunctionList resets Flags to 8 in an entry with a label and to 0 in one without.
    for (const CpxObj& e : list) EXPECT_EQ(e.Label.IsEmpty() ? 0u : 8u, e.Flags);
    for (CpxObj& e : list) e.Flags = 15;
    list.Select(1);
    parser.ClearComputedFlags();
    EXPECT_EQ(1, list.Index());
    for (const CpxObj& e : list) EXPECT_EQ(13u, e.Flags);
}

// Every prefix of awkward texts, so that each service meets a text that ends anywhere.
TEST_F(ParserTextTest, TruncatedTextsStayInside) {
    const std::wstring texts[] = {
        L"\"ab\"[c](d(e,\"f\")g)", L"SIN(COS X)|[a]^(2)^[b", L"%#=(", L"((a)*[b]^c)^2|'d'", L"1.5e3k V",
        std::wstring(L"\x7F\xFFFF\x10FFFF"),
    };
    for (const std::wstring& full : texts) {
        for (std::size_t n = 0; n <= full.size(); ++n) {
            std::wstring cut = full.substr(0, n);
            const wchar_t* t = cut.c_str();
            unsigned pos = 0;
            unsigned char builtin;
            parser.ClassifyToken(t, pos, builtin);
            pos = 0;
            SkipBlanksAndStrings(t, pos);
            pos = 0;
            SkipToTopLevelChar(t, pos, L',');
            FindLastTopLevelEquals(t);
            FunctionArrObj::CheckBrackets(t);
            ParamsObj params;
            parser.SplitParameters(t, &params);
            for (unsigned start = 0; start <= n; ++start) {
                ZTPStr text(t);
                pos = start;
                parser.ScanOperand(text, pos, true, true);
                // Compared with the length after the call, not with n, because rewriting can make
                // the text longer than the prefix.
                EXPECT_LE(pos, text.Length());
                pos = start;
                LookupBuiltinName(pos, t);
            }
        }
    }
}

TEST_F(ParserTextTest, StatelessServicesRunOnTwoThreadsAtOnce) {
    const wchar_t* terms[] = {L"([a]*[b])^2", L"[a]|[b]", L"SIN(X)^2", L"-12.5", L"(1+(2)", L"\"c\" [x]"};
    // Both threads call the fixture's one parser, while text copies, positions and the result
    // vector belong to each run.
    auto work = [&](std::vector<std::wstring>& out) {
        for (int round = 0; round < 300; ++round) {
            for (const wchar_t* term : terms) {
                ZTPStr text(term);
                unsigned pos = 0;
                unsigned short kind = parser.ScanOperand(text, pos, true, true);
                unsigned char builtin;
                unsigned p2 = 0;
                parser.ClassifyToken(term, p2, builtin);
                unsigned p3 = 0;
                SkipBlanksAndStrings(term, p3);
                bool ok = FunctionArrObj::CheckBrackets(term);
                // One round is enough to compare; the others only give the threads more time to
                // overlap.
                if (round == 0)
                    out.push_back(std::wstring(text.c_str()) + L"|" + std::to_wstring(kind) + L"|" +
                                  std::to_wstring(p2) + L"|" + std::to_wstring(p3) + (ok ? L"1" : L"0"));
            }
        }
    };
    std::vector<std::wstring> first, second, alone;
    std::thread a(work, std::ref(first));
    std::thread b(work, std::ref(second));
    a.join();
    b.join();
    work(alone);
    EXPECT_EQ(alone, first);
    EXPECT_EQ(alone, second);
}

}  // namespace
