// Label lookup among many definitions: the indexed lookup of the function list against the plain
// walk over every entry, through changes of the list.

#include "expr/FunctionArrObj.h"
#include "expr/ParserObj.h"
#include "tests/expr/ParserTestLists.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <random>
#include <string>
#include <vector>

namespace {

int Indexed(FunctionArrObj& list, const std::wstring& name) {
    return list.FindLabel(name.c_str(), static_cast<unsigned>(name.size()));
}

int Walked(const FunctionArrObj& list, const std::wstring& name) {
    return list.FindLabelByWalk(name.c_str(), static_cast<unsigned>(name.size()));
}

void ExpectIndexAgreesWithWalk(FunctionArrObj& list, const std::vector<std::wstring>& names, const char* when) {
    for (const std::wstring& name : names)
        ASSERT_EQ(Walked(list, name), Indexed(list, name)) << when << ": name \"" << std::string(name.begin(), name.end())
                                                           << "\" among " << list.Count() << " entries";
}

TEST(LabelLookup, TheLastDefinitionIsFoundAmongMany) {
    // 3,000 definitions: [f1] ... and bare names, each third one defined again further down.
    FunctionArrObj list;
    list.AppendNew();
    list.Current().Label = L"[f7]";  // the placeholder is never found, whatever it holds
    for (int k = 1; k <= 3000; ++k) {
        list.AppendNew();
        const int name = k % 3 == 0 ? k / 3 : k;
        list.Current().Label = (k % 2 ? L"[f" + std::to_wstring(name) + L"]" : L"f" + std::to_wstring(name)).c_str();
        list.Current().Term = L"SIN(X)";
    }
    list.AppendNew();
    list.Current().Label = L" [f5] a text line";
    struct Case {
        const wchar_t* name;
        int entry;
    } cases[] = {
        {L"f1", 3},         // [f1] at 1, then f1 again as entry 3 (name 3/3)
        {L"[f1]", 3},       // a bracketed name matches the label as written (or "[[f1]]")
        {L"f2", 6},         // bare f2 at 2 and again at 6
        {L"f7", 21},        // entry 0 labelled [f7] does not count
        {L"f1000", 3000},   // the very last definition
        {L"f2999", 2999},   // defined once
        {L"f3000", 0},      // entry 3000 is named f1000
        {L" [f5] a text line", 3001},
        {L"f5", 15},        // the text line is no definition of f5
        {L"", 0},
        {L"f", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entry, Indexed(list, c.name)) << std::string(c.name, c.name + std::wcslen(c.name));
        EXPECT_EQ(c.entry, Walked(list, c.name)) << std::string(c.name, c.name + std::wcslen(c.name));
    }

    // Deleted lines: the earlier definition is found again, or none.
    list.Select(3000);
    list.DeleteCurrent();
    list.DeleteRange(3, 1);
    EXPECT_EQ(2996, Indexed(list, L"f999"));  // one place up
    EXPECT_EQ(999, Indexed(list, L"f1000"));
    EXPECT_EQ(1, Indexed(list, L"f1"));
    EXPECT_EQ(5, Indexed(list, L"f2"));  // one place up with the entry deleted before it
}

TEST(LabelLookup, TheParserFindsTheSameEntriesAsTheWalk) {
    FunctionArrObj list;
    FillList(list, {{L"[a]", L"", L"1"}, {L"a", L"", L"2"}, {L"[b]", L"(x)", L"x"}, {L"[a]", L"", L"3"}, {L"c", L"", L"4"}});
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", L".", 1));
    parser.SetFunctionList(&list);
    list.Select(2);
    EXPECT_EQ(4, parser.FindLabel(L"a"));
    EXPECT_EQ(4, parser.FindLabel(L"[a]"));
    EXPECT_EQ(3, parser.FindLabel(L"b"));
    EXPECT_EQ(5, parser.FindLabel(L"c"));
    EXPECT_EQ(2, list.Index());
    // Relabelled in place, then handed to the parser again as a calculation does.
    list[4].Label = L"[d]";
    parser.SetFunctionList(&list);
    EXPECT_EQ(2, parser.FindLabel(L"a"));
    EXPECT_EQ(4, parser.FindLabel(L"d"));
}

// Random lists changed in every way a list is changed; after each change the index must answer
// as the walk does, for names that are there and names that are not.
TEST(LabelLookup, TheIndexAgreesWithTheWalkThroughEveryChange) {
    std::mt19937 random(20261216);
    const std::vector<std::wstring> bare = {L"a", L"b", L"f1", L"f2", L"x y", L"", L"[a", L"a]", L"[[a]]"};
    std::vector<std::wstring> names;
    for (const std::wstring& name : bare) {
        names.push_back(name);
        names.push_back(L"[" + name + L"]");
    }
    const auto label = [&] { return names[random() % names.size()]; };

    FunctionArrObj list;
    list.AppendNew();
    for (int round = 0; round < 400; ++round) {
        const int count = list.Count();
        switch (random() % 7) {
            case 0:
            case 1:
                list.AppendNew();
                list.Current().Label = label().c_str();
                break;
            case 2:
                if (count > 1 && list.Select(1 + static_cast<int>(random() % (count - 1)))) {
                    list.InsertNew();
                    list.Current().Label = label().c_str();
                }
                break;
            case 3:
                if (count > 2) list.DeleteRange(1 + static_cast<int>(random() % (count - 1)), 1 + static_cast<int>(random() % 3));
                break;
            case 4:
                if (count > 1) {
                    list[1 + static_cast<int>(random() % (count - 1))].Label = label().c_str();
                    list.LabelsChanged();
                }
                break;
            case 5: {
                FunctionArrObj copy(list);
                ExpectIndexAgreesWithWalk(copy, names, "copied");
                list = copy;
                break;
            }
            default:
                if (random() % 20 == 0) {
                    list.DeleteAll();
                    list.AppendNew();
                }
                break;
        }
        ExpectIndexAgreesWithWalk(list, names, "changed");
    }
}

}  // namespace
