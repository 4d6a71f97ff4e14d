/*
 * Tests the function list a user picks from: which names each category shows, which labels the
 * definitions add, and what text goes into the editor. The steps build on each other:
 * CatalogueLabels gathers names from the definitions, CatalogueNames lists them with the built-in
 * entries, ChooseCatalogueEntry turns a listed name into a call template, and CatalogueInsertText
 * yields the final text and selection.
 */
#include "app/FunctionCatalogue.h"

#include "expr/BuiltinFunctionTable.h"
#include "expr/FunctionArrObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

bool Lists(const std::vector<std::wstring>& names, const wchar_t* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(FunctionCatalogue, CategoriesListTheirEntriesInTableOrderAndAllListsEveryEntry) {
    const std::vector<std::wstring> all = CatalogueNames(CategoryAll, false, {});
    ASSERT_EQ(78u, all.size());
    EXPECT_EQ(L"X", all.front());
    EXPECT_EQ(L">", all.back());
    // Equal totals mean that no entry is missing from the categories or counted in two of them.
    // Without labels the labels category adds nothing to the sum.
    size_t total = 0;
    for (int category = 1; category < FunctionCategoryCount; ++category)
        total += CatalogueNames(category, false, {}).size();
    EXPECT_EQ(all.size(), total);

    const std::vector<std::wstring> operators = CatalogueNames(CategoryOperators, false, {});
    EXPECT_TRUE(Lists(operators, L"+"));
    EXPECT_TRUE(Lists(operators, L"<>"));
    EXPECT_FALSE(Lists(operators, L"SIN"));
    EXPECT_TRUE(CatalogueNames(CategoryLabels, false, {}).empty());

    const std::vector<std::wstring> lower = CatalogueNames(CategoryAngular, true, {});
    EXPECT_TRUE(Lists(lower, L"sin"));
    EXPECT_FALSE(Lists(lower, L"SIN"));
}

TEST(FunctionCatalogue, LabelsFollowTheEntriesOfAllAndAloneMakeTheLabelsCategory) {
    // The set sorts by character code, so capitals come first: F, then "a b", then g. They follow
    // the 78 built-in entries, which makes 81.
    const std::set<std::wstring> labels{L"g", L"F", L"a b"};
    const std::vector<std::wstring> all = CatalogueNames(CategoryAll, false, labels);
    ASSERT_EQ(81u, all.size());
    EXPECT_EQ((std::vector<std::wstring>{L"F", L"a b", L"g"}), std::vector<std::wstring>(all.end() - 3, all.end()));
    EXPECT_EQ((std::vector<std::wstring>{L"F", L"a b", L"g"}), CatalogueNames(CategoryLabels, false, labels));
    EXPECT_EQ(CatalogueNames(CategoryGeneral, false, {}), CatalogueNames(CategoryGeneral, false, labels));
}

// Both sides of every definition give their labels, once each, without brackets; the list's
// entry 0 stands for no line and strings give none.
TEST(FunctionCatalogue, LabelsAreGatheredFromBothSidesOfEveryDefinition) {
    FunctionArrObj list;
    const wchar_t* lines[][2] = {{L"[zero]", L"[ignored]"}, {L"[y]", L"[a]*X + [b]"},
                                 {L"[b]", L"\"[note]\" + [c]"}, {L"", L"[]"}};
    // Selecting the index equal to Count adds one entry, so the first pair lands in entry 0 and is
    // ignored. Of the rest, X has no brackets, [note] stands inside a string and [] is empty,
    // while b occurs twice and is kept once.
    for (const auto& line : lines) {
        list.SelectGrowing(list.Count());
        list.Current().Label = line[0];
        list.Current().Term = line[1];
    }
    EXPECT_EQ((std::set<std::wstring>{L"a", L"b", L"c", L"y"}), CatalogueLabels(list));
}

// The lowerCase choice decides whether "sin" is looked up as the built-in function or taken as a
// label, so it must be the same one the list was made with.
TEST(FunctionCatalogue, ChoosingANameOffersItsCallTemplateInTheListSeparator) {
    const struct {
        const wchar_t* listed;
        bool lowerCase;
        const wchar_t* separator;
        const wchar_t* insertion;
    } cases[] = {
        {L"SIN", false, L",", L"SIN(Arg1)"},
        {L"sin", true, L",", L"sin(Arg1)"},
        {L"MAX", false, L",", L"MAX(Arg1,Arg2)"},
        {L"MAX", false, L";", L"MAX(Arg1;Arg2)"},
        {L"PI", false, L";", L"PI"},
        {L"<>", false, L",", L"<>"},
        // Without the lower-case choice a lower-case name is a label, not SIN.
        {L"sin", false, L",", L"sin"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.insertion, ChooseCatalogueEntry(c.listed, c.lowerCase, c.separator).insertion);

    EXPECT_STREQ(BuiltinFunctionTable[BiSIN].HelpText, ChooseCatalogueEntry(L"sin", true, L",").description);
    EXPECT_STREQ(LabelHelpText, ChooseCatalogueEntry(L"sin", false, L",").description);
    EXPECT_STREQ(LabelHelpText, ChooseCatalogueEntry(L"myLabel", false, L",").description);
}

// The selection runs from behind the first "(" to the last ")". In SIN(Arg1) these stand at 3 and
// 8, giving 4 to 8. In A)B(C the start is 4 but the last ")" is at 1, so the end is raised to 4. A
// lone bracket or a name without arguments gets a caret at the end.
TEST(FunctionCatalogue, InsertionSelectsTheArgumentsOrPutsTheCaretBehind) {
    const struct {
        const wchar_t* selection;
        bool labels;
        const wchar_t* text;
        int start, end;
    } cases[] = {
        {L"SIN(Arg1)", false, L"SIN(Arg1)", 4, 8},
        {L"MAX(Arg1;Arg2)", false, L"MAX(Arg1;Arg2)", 4, 13},
        {L"PI", false, L"PI", 2, 2},
        {L"(", false, L"(", 1, 1},
        {L")", false, L")", 1, 1},
        {L"f", true, L"[f]", 3, 3},
        {L"f", false, L"f", 1, 1},
        // The user's own edit: the last ")" counts, and an end before the start is the start.
        {L"A)B(C", false, L"A)B(C", 4, 4},
        {L"", false, L"", 0, 0},
    };
    for (const auto& c : cases) {
        const CatalogueInsertion insertion = CatalogueInsertText(c.selection, c.labels);
        EXPECT_EQ(c.text, insertion.text);
        EXPECT_EQ(c.start, insertion.start) << c.selection;
        EXPECT_EQ(c.end, insertion.end) << c.selection;
    }
}
