/*
 * Checks arrays that read as zero beyond their end and grow when written, and the ordering that
 * lets ZTPStr labels serve as set keys.
 */
#include "expr/ZahlArrObj.h"
#include "expr/ZTStrListObj.h"

#include <gtest/gtest.h>

#include <set>

TEST(ZahlArrObj, ReadsZeroOutsideAndGrowsWithZeros) {
    ShortArrObj a;
    EXPECT_EQ(a.Get(0), 0);
    EXPECT_EQ(a.LastNonZero(), 0u);
    a.Set(700, 5);
    EXPECT_EQ(a.Size(), 701u);
    EXPECT_EQ(a.Get(699), 0);
    EXPECT_EQ(a.Get(700), 5);
    EXPECT_EQ(a.Get(100000), 0);
    a.Set(3, -1);
    EXPECT_EQ(a.LastNonZero(), 700u);
    EXPECT_EQ(a.CountNonZero(), 2u);
    ShortArrObj copy = a;
    a.Set(700, 0);
    // Writing zero to the last used element makes the search fall back to index 3, while the copy
    // keeps its own 5.
    EXPECT_EQ(a.LastNonZero(), 3u);
    EXPECT_EQ(copy.Get(700), 5);
    a.Clear();
    EXPECT_EQ(a.Size(), 0u);
    EXPECT_EQ(a.CountNonZero(), 0u);
}

TEST(ZahlArrObj, LongArrayHoldsThirtyTwoBits) {
    LongArrObj a;
    a.Set(1, 2000000000);
    EXPECT_EQ(a[1], 2000000000);
}

TEST(ZahlArrObj, AssignHoldsExactlyTheGivenValuesWhateverItHeldBefore) {
    const short values[] = {4, 0, -7, 9};
    // Earlier sizes below, equal to and above 4 cover growing, overwriting and shrinking.
    for (std::size_t before : {0u, 2u, 4u, 40u}) {
        ShortArrObj a;
        for (std::size_t i = 0; i < before; ++i) a.Set(i, 1);
        a.Assign(values, 4);
        EXPECT_EQ(a.Size(), 4u) << before;
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(a[i], values[i]) << before;
        EXPECT_EQ(a[4], 0) << before;
    }
}

TEST(LessZTPStr, OrdersByCodeUnitWithPrefixesFirst) {
    std::set<ZTPStr, lessZTPStr> labels{ZTPStr(L"b"), ZTPStr(L"ab"), ZTPStr(L"a"),
                                        ZTPStr(L"B"), ZTPStr(L"\u00e4"), ZTPStr(L"a")};
    std::vector<std::wstring> order;
    for (const auto& s : labels) order.emplace_back(s.c_str());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"B", L"a", L"ab", L"b", L"\u00e4"}));
}
