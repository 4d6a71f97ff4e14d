// The solve command's text rules apart from any window: names put in square brackets, and the
// heading written before the results.

#include "app/SolveCommand.h"
#include "document/AuflVorlageObj.h"
#include "expr/FunctionArrObj.h"
#include "expr/ZahlFormatObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> Names(FunctionArrObj& list) {
    std::vector<std::wstring> names;
    for (const CpxObj& entry : list) names.emplace_back(entry.Label.c_str());
    return names;
}

TEST(BracketLabels, BracketsPlainNamesInTheRangeOnly) {
    const struct {
        int first, last;
        std::vector<std::wstring> expected;
    } cases[] = {
        {1, 0, {L"", L"[a]", L"[b]", L"", L"\tc", L"[d]"}},  // 0: to the last entry
        {1, 2, {L"", L"[a]", L"[b]", L"", L"\tc", L"d"}},
        {5, 5, {L"", L"a", L"[b]", L"", L"\tc", L"[d]"}},
    };
    for (const auto& c : cases) {
        FunctionArrObj list;
        for (const wchar_t* name : {L"", L"a", L"[b]", L"", L"\tc", L"d"}) {
            list.AppendNew();
            list.Current().Label = name;
        }
        SolveCommand::BracketLabels(list, c.first, c.last);
        EXPECT_EQ(c.expected, Names(list)) << c.first << "-" << c.last;
    }
}

TEST(BracketLabels, TheResultHeadingNamesTheTemplateAndItsDefinitions) {
    const ZahlFormatObj userNotation(ZahlFormatObj::NumListFormat(L";", L",", 2));
    AuflVorlageStruct settings;
    // Without a name and definitions the heading is four characters, which are not written.
    EXPECT_EQ(std::wstring(L"  \r\n"), SolveCommand::ResultHeading(settings, userNotation, L";").c_str());
    settings.Name = L"Pair";
    for (const wchar_t* line : {L"a = 1.5", L"b = 2"}) {
        settings.ParamList.AppendNew();
        settings.ParamList.Current() = line;
    }
    EXPECT_EQ(std::wstring(L" Pair (a = 1,5;b = 2)\r\n"),
              SolveCommand::ResultHeading(settings, userNotation, L";").c_str());
}

}  // namespace
