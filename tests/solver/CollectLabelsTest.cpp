/*
 * Checks which bracketed names are gathered from a formula text into an ordered set, with the
 * brackets kept or stripped. One test starts each text with an empty set, the other makes several
 * calls on the same set.
 */
#include "solver/CollectLabels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> Labels(const wchar_t* text, bool keepBrackets) {
    LabelSet set;
    CollectLabels(text, set, keepBrackets);
    std::vector<std::wstring> out;
    for (const ZTPStr& label : set) out.emplace_back(label.c_str());
    return out;
}

// A label runs from its opening bracket to the next closing one, so "[[x]]" yields "[x" when
// stripped and the last bracket is left over.
TEST(CollectLabels, FindsNonEmptyBracketPairsOutsideStrings) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> kept;
        std::vector<std::wstring> bare;
    } cases[] = {
        {L"[y] = [a]*X + [b]", {L"[a]", L"[b]", L"[y]"}, {L"a", L"b", L"y"}},
        {L"[b] + [a] + [b]", {L"[a]", L"[b]"}, {L"a", L"b"}},            // each once, ordered
        {L"[] + [c", {}, {}},                                             // empty and unclosed
        {L"\"[note]\" [x] \"[y]", {L"[x]"}, {L"x"}},                     // strings give none
        {L"[a[b] + [c]", {L"[a[b]", L"[c]"}, {L"a[b", L"c"}},             // a second '[' inside
        {L"[[x]]", {L"[[x]"}, {L"[x"}},
        {L"[B] [a] [Ab]", {L"[Ab]", L"[B]", L"[a]"}, {L"Ab", L"B", L"a"}}, // code-unit order
        {L"", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.kept, Labels(c.text, true)) << std::wstring(c.text).size();
        EXPECT_EQ(c.bare, Labels(c.text, false)) << std::wstring(c.text).size();
    }
}

TEST(CollectLabels, AddsToWhatTheSetHolds) {
    LabelSet set;
    CollectLabels(L"[p] = 1", set, false);
    CollectLabels(L"[q] = [p]", set, false);
    CollectLabels(nullptr, set, false);
    // Three calls leave two labels: the repeated p is not added again and the null text adds
    // nothing. The size is asserted first because begin() of an empty set must not be
    // dereferenced.
    ASSERT_EQ(2u, set.size());
    EXPECT_STREQ(L"p", set.begin()->c_str());
}

}  // namespace
