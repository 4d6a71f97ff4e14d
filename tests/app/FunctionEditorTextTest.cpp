/*
 * Checks how a function list becomes the editor's text and where that text's lines start. MakeList
 * builds the lists with entry 0 as a placeholder whose term must stay out of the text, so an
 * expected text begins with entry 1.
 */
#include "app/FunctionEditorText.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
    const wchar_t* label;
    const wchar_t* parameters;
    const wchar_t* term;
};

// The last entry appended is current on return, so a test that needs another one selects it
// itself.
FunctionArrObj MakeList(std::initializer_list<Entry> entries)
{
    FunctionArrObj list;
    list.AppendNew();  // the placeholder
    list.Current().Term = L"never shown";
    for (const Entry& e : entries) {
        list.AppendNew();
        list.Current().Label = e.label;
        list.Current().Parameters = e.parameters;
        list.Current().Term = e.term;
    }
    return list;
}

TEST(FunctionEditorText, BuildsOneLinePerEntryAfterThePlaceholder)
{
    struct Case {
        const char* name;
        std::initializer_list<Entry> entries;
        const wchar_t* text;
    } cases[] = {
        {"empty list", {}, L""},
        {"named term", {{L"f", L"", L"x^2"}}, L"f = x^2\r\n"},
        {"parameter part", {{L"g", L"(a;b)", L"a+b"}}, L"g(a;b) = a+b\r\n"},
        {"unnamed term", {{L"", L"", L"3*4"}}, L"3*4\r\n"},
        {"text line", {{L"", L"", L"\"a comment\""}}, L"\"a comment\"\r\n"},
        {"label without term", {{L"h", L"(x)", L""}}, L"h(x)\r\n"},
        {"empty line", {{L"", L"", L""}}, L"\r\n"},
        {"several",
         {{L"a", L"", L"1"}, {L"", L"", L""}, {L"", L"", L"a+1"}},
         L"a = 1\r\n\r\na+1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::wstring(c.text), FunctionEditorText::Build(MakeList(c.entries)));
    }
}

TEST(FunctionEditorText, LeavesTheCurrentEntryAlone)
{
    FunctionArrObj list = MakeList({{L"a", L"", L"1"}, {L"b", L"", L"2"}, {L"c", L"", L"3"}});
    // Entry 2 is b, in the middle, so a Build that leaves the list on its first or last entry is
    // noticed.
    list.Select(2);
    FunctionEditorText::Build(list);
    EXPECT_EQ(2, list.Index());
    EXPECT_EQ(std::wstring(L"2"), list.Current().Term.c_str());
}

TEST(FunctionEditorText, LineStartsCountEachLineEndAsTwo)
{
    EXPECT_EQ((std::vector<unsigned>{0}), FunctionEditorText::LineStarts(L""));
    // The first line has 7 characters and a line end of 2, giving 9; the empty line gives 11, and
    // a+1 gives 16.
    EXPECT_EQ((std::vector<unsigned>{0, 9, 11, 16}),
              FunctionEditorText::LineStarts(L"f = x^2\r\n\r\na+1\r\n"));
}

}  // namespace
