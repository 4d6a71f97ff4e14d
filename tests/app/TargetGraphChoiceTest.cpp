/*
 * Runs CheckParameterPart over a table of parameter texts, with a lambda that knows three graph
 * names, and checks the code, the target flag, the name and the error record made from the result.
 */
#include "app/TargetGraphChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CheckParameterPart, OnlyAQuotedNameOfAnExistingGraphIsATarget) {
    struct Case {
        const wchar_t* parameters;
        int code;
        bool hasTarget;
        const wchar_t* graph;
    } cases[] = {
        {L"", 0, false, L""},
        {L"('g1')", 0, true, L"g1"},
        {L"('a b')", 0, true, L"a b"},
        {L"('x')", 0, true, L"x"},
        {L"('nope')", 115, false, L"nope"},
        {L"(x)", 114, false, L""},
        {L"(x;y)", 114, false, L""},
        {L"('')", 114, false, L""},
        {L"('g1)", 114, false, L""},
        {L"(g1')", 114, false, L""},
        {L"(", 114, false, L""},
    };
    const auto exists = [](const wchar_t* name) {
        const std::wstring n(name);
        return n == L"g1" || n == L"a b" || n == L"x";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.parameters).size());
        const TargetGraphChoice choice = CheckParameterPart(c.parameters, exists);
        EXPECT_EQ(choice.code, c.code);
        EXPECT_EQ(choice.hasTarget, c.hasTarget);
        // With code 114 the name is left open; with 115 the unknown name is still given, as "nope"
        // shows.
        if (c.code != 114) EXPECT_EQ(std::wstring(choice.graphName.c_str()), c.graph);
        // The 7 handed in comes back as Function, while Code repeats the choice's own code.
        const ParserObj::FehlerRec error = choice.Error(7);
        EXPECT_EQ(error.Code, c.code);
        EXPECT_EQ(error.Position, 0);
        EXPECT_EQ(error.Function, 7);
        EXPECT_FALSE(error.LastXValid);
    }
}

}  // namespace
