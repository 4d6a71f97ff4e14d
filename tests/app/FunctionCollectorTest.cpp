/*
 * Tests the way from editor lines to a function list and from there to graph names and back.
 * SplitDefinitionLine takes one line apart, CollectFunctions does so for a whole editor or a
 * selection, and the graph tests add the helper variable's text to a function's name and strip it
 * again. Entry 0 of a collected list stands for no line, so line k of a full collection is entry k
 * + 1, and 0 can mean "not found".
 */
#include "app/FunctionCollector.h"

#include "expr/ParserObj.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring Text(const ZTPStr& s) { return s.c_str(); }

struct EditorLine {
    const wchar_t* text;
    bool changed = false;
};

// An editor's lines as the editor model holds them (element k is line k - 1).
void Fill(BruchArrObj& lines, const std::vector<EditorLine>& content) {
    lines.DeleteAll();
    lines.AppendNew();  // the hidden head line
    for (const auto& line : content) {
        lines.AppendNew();
        lines.Current().text = line.text;
        lines.Current().changed = line.changed ? 1 : 0;
    }
}

// An equals sign inside brackets, parentheses or quotes does not split, and of several outside the
// last one does: "a = b = 3" gives the name "a = b". A line starting with a blank or tab is a
// heading and stays whole as the name; a line without an equals sign is all term. termStart skips
// blanks, so "f(x) = SIN(X)" gives 7.
TEST(SplitDefinitionLine, SplitsNameParametersAndTermAtTheLastTopLevelEquals) {
    struct Case {
        const wchar_t* line;
        bool functionEditor;
        const wchar_t* name;
        const wchar_t* parameters;
        const wchar_t* term;
        unsigned termStart;
    } cases[] = {
        {L"f(x) = SIN(X)", true, L"f", L"(x)", L"SIN(X)", 7},
        {L"f(x) = SIN(X)", false, L"f(x)", L"", L"SIN(X)", 7},
        {L"[g]=X^2", true, L"[g]", L"", L"X^2", 4},
        {L"a = b = 3", true, L"a = b", L"", L"3", 8},
        {L"h = IF(X=1;2;3)", true, L"h", L"", L"IF(X=1;2;3)", 4},
        {L"k = 1 \"note = 2\"", true, L"k", L"", L"1 \"note = 2\"", 4},
        {L"[a(b)=c] = X", true, L"[a(b)=c]", L"", L"X", 11},
        {L"[a(1)]('g') =   X", true, L"[a(1)]", L"('g')", L"X", 16},
        {L"(x) = 2", true, L"(x)", L"", L"2", 6},
        {L"SIN(X)+1", true, L"", L"", L"SIN(X)+1", 0},
        {L" a heading = not a definition", true, L" a heading = not a definition", L"", L"", 0},
        {L"\tindented", true, L"\tindented", L"", L"", 0},
        {L"", true, L"", L"", L"", 0},
        {L"f =", true, L"f", L"", L"", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.line, c.line + std::wcslen(c.line)));
        CpxObj entry;
        // Old contents in all three fields show that the split overwrites each one, also with
        // empty text.
        entry.Label = L"old";
        entry.Parameters = L"(old)";
        entry.Term = L"old";
        SplitDefinitionLine(c.line, entry, c.functionEditor);
        EXPECT_EQ(Text(entry.Label), c.name);
        EXPECT_EQ(Text(entry.Parameters), c.parameters);
        EXPECT_EQ(Text(entry.Term), c.term);
        EXPECT_EQ(DefinitionTermStart(c.line), c.termStart);
    }
}

TEST(CollectFunctions, EntryKIsLineKAndNamedDefinitionsGetBrackets) {
    BruchArrObj lines;
    Fill(lines, {{L"f(x) = SIN(X)", true},
                 {L""},
                 {L" Heading text", true},
                 {L"[g] = 2"},
                 {L"COS(X)"},
                 {L"h ="},
                 {L""}});
    FunctionArrObj list;
    CollectScope all;
    all.caretLine = 3;
    ASSERT_TRUE(CollectFunctions(list, lines, all));

    struct Row {
        const wchar_t* name;
        const wchar_t* parameters;
        const wchar_t* term;
        unsigned flags;
    } expected[] = {
        {L"", L"", L"", 0},
        {L"[f]", L"(x)", L"SIN(X)", CpxChanged},
        {L"", L"", L"", 0},
        {L" Heading text", L"", L"", CpxChanged},
        {L"[g]", L"", L"2", 0},
        {L"", L"", L"COS(X)", 0},
        {L"h", L"", L"", 0},
    };
    ASSERT_EQ(list.Count(), 7);  // the empty last line gives no entry
    EXPECT_EQ(list.Index(), 4);
    for (int k = 0; k < list.Count(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Text(list[k].Label), expected[k].name);
        EXPECT_EQ(Text(list[k].Parameters), expected[k].parameters);
        EXPECT_EQ(Text(list[k].Term), expected[k].term);
        EXPECT_EQ(list[k].Flags, expected[k].flags);
    }
}

TEST(CollectFunctions, OtherEditorsKeepTheLeftSideWholeAndUnbracketed) {
    BruchArrObj lines;
    Fill(lines, {{L"y(t) = 2*t"}});
    FunctionArrObj list;
    CollectScope scope;
    scope.functionEditor = false;
    CollectFunctions(list, lines, scope);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(Text(list[1].Label), L"y(t)");
    EXPECT_EQ(Text(list[1].Parameters), L"");
}

TEST(CollectFunctions, ASelectionTakesItsLinesAndALineStartEndsBeforeThatLine) {
    BruchArrObj lines;
    Fill(lines, {{L"a = 1"}, {L"b = 2"}, {L"c = 3"}, {L"d = 4"}});
    struct Case {
        int startLine, endLine;
        unsigned endPosition, endLineStart;
        std::vector<std::wstring> names;
    } cases[] = {
        {1, 1, 7, 7, {L"[b]"}},                   // caret only: its line
        {1, 2, 14, 14, {L"[b]"}},                 // ends at the start of line 2
        {1, 2, 15, 14, {L"[b]", L"[c]"}},         // reaches into line 2
        {0, 3, 28, 21, {L"[a]", L"[b]", L"[c]", L"[d]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startLine << "-" << c.endLine);
        CollectScope scope = SelectedLines(c.startLine, c.endLine, c.endPosition, c.endLineStart);
        scope.caretLine = c.startLine;
        FunctionArrObj list;
        CollectFunctions(list, lines, scope);
        ASSERT_EQ(list.Count(), static_cast<int>(c.names.size()) + 1);
        for (size_t k = 0; k < c.names.size(); ++k)
            EXPECT_EQ(Text(list[static_cast<int>(k) + 1].Label), c.names[k]);
    }
}

TEST(CollectFunctions, ACaretLineBeyondTheEntriesLeavesTheCurrentEntryAlone) {
    BruchArrObj lines;
    Fill(lines, {{L"a = 1"}, {L""}});
    FunctionArrObj list;
    CollectScope scope;
    scope.caretLine = 1;  // the empty last line, which gives no entry
    CollectFunctions(list, lines, scope);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Index(), 1);
}

// The label is appended to the text already in name, and brackets go only if the joined text
// starts with "[" and ends with "]". "x " plus "[f]" starts with x and keeps them, and "[a]b]"
// loses just the outer pair.
TEST(GetCurrentFunctionName, TakesTheBracketsOffTheWholeText) {
    struct Case {
        const wchar_t* before;
        const wchar_t* label;
        const wchar_t* result;
    } cases[] = {
        {L"", L"[f]", L"f"},
        {L"", L"f", L"f"},
        {L"", L"[a]b]", L"a]b"},
        {L"", L"[", L"["},
        {L"", L"[]", L""},
        {L"", L"", L""},
        {L"x ", L"[f]", L"x [f]"},
    };
    for (const auto& c : cases) {
        FunctionArrObj list;
        list.AppendNew();
        list.Current().Label = c.label;
        ZTPStr name(c.before);
        GetCurrentFunctionName(list, name);
        EXPECT_EQ(Text(name), c.result);
    }
}

class GraphNaming : public testing::Test {
protected:
    ParserObj notation_{ZahlFormatObj::NumListFormat(L";", L".", 1)};

    static HiParamRec Helper(int mode, const wchar_t* label) {
        HiParamRec hi;
        hi.Mode = mode;
        hi.Start = 1;
        hi.End = 3;
        hi.Step = 1;
        hi.Label = label;
        hi.ParList = L"2.5, 4";
        return hi;
    }
};

// Each mode adds its own text, built from the start value 1, the range 1 to 3 or the first list
// value 2.5; without a label, "Hi" or "S" stands in. FunctionNameOfGraph needs the same helper
// settings to take the text off again.
TEST_F(GraphNaming, TheFunctionNameCarriesTheHelperTextAndLosesItAgain) {
    struct Case {
        int mode;
        const wchar_t* label;
        const wchar_t* graph;
    } cases[] = {
        {HiParamRec::Disabled, L"a", L"f"},
        {HiParamRec::Parameter, L"a", L"f a= 1.00 "},
        {HiParamRec::Parameter, L"", L"f Hi= 1.00 "},
        {HiParamRec::Variable, L"a", L"f a= 1.00 "},
        {HiParamRec::ParameterList, L"a", L"f a= 2.50 "},
        {HiParamRec::SumCounter, L"", L"f S  1.00 - 3.00  d 1.00 "},
        {HiParamRec::SumCounter, L"n", L"f n"},
        {HiParamRec::FourierCounter, L"", L"f F Hi= 1.00 - 3.00  d 1.00 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        FunctionArrObj list;
        list.AppendNew();
        list.Current().Label = L"[f]";
        const HiParamRec hi = Helper(c.mode, c.label);
        const ZTPStr graph = GraphNameOfCurrentFunction(list, hi, notation_);
        EXPECT_EQ(Text(graph), c.graph);
        EXPECT_EQ(Text(FunctionNameOfGraph(graph.c_str(), hi, notation_)), L"f");
    }
}

// Curves of a family differ in the value, so the cut is made at the helper's label and not at its
// exact text. "g b=1 a=2" loses only the a part, and " a=1" stays whole because nothing would be
// left as a name.
TEST_F(GraphNaming, EveryCurveOfAFamilyLeadsBackToItsFunction) {
    const HiParamRec hi = Helper(HiParamRec::Parameter, L"a");
    struct Case {
        const wchar_t* graph;
        const wchar_t* function;
    } cases[] = {
        {L"f a=3", L"f"},
        {L"g b=1 a=2", L"g b=1"},
        {L"plain", L"plain"},
        {L" a=1", L" a=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(FunctionNameOfGraph(c.graph, hi, notation_)), c.function);
}

TEST_F(GraphNaming, TheCurrentCurveOfAFamilyFindsTheLastDefinitionOfItsFunction) {
    BruchArrObj lines;
    Fill(lines, {{L"f = X"}, {L"g = 1"}, {L"f(x) = X^2"}});
    // The parser is given the list's address, so the list is declared first and outlives it.
    FunctionArrObj list;
    CollectFunctions(list, lines, CollectScope());
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", L".", 1));
    parser.SetFunctionList(&list);
    const HiParamRec hi = Helper(HiParamRec::Parameter, L"a");
    // Function f is defined in entries 1 and 3, and the later one wins, with its parameters
    // playing no part. An unknown or empty graph name gives 0.
    struct Case {
        const wchar_t* graph;
        int entry;
    } cases[] = {
        {L"f a= 2.00 ", 3},
        {L"f a= 1.00 ", 3},
        {L"g a=7", 2},
        {L"f", 3},
        {L"h a= 1.00 ", 0},
        {L"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FindFunctionOfGraph(parser, c.graph, hi), c.entry);
}

// Without a label the helper text is left out as well, so the result is empty and not a bare " a=
// 1.00 ".
TEST_F(GraphNaming, AnUnnamedEntryHasNoGraphName) {
    FunctionArrObj list;
    list.AppendNew();
    list.Current().Term = L"SIN(X)";
    EXPECT_EQ(Text(GraphNameOfCurrentFunction(list, Helper(HiParamRec::Parameter, L"a"), notation_)), L"");
}

}  // namespace
