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

TEST(LessZTPStr, OrdersByCodeUnitWithPrefixesFirst) {
    std::set<ZTPStr, lessZTPStr> labels{ZTPStr(L"b"), ZTPStr(L"ab"), ZTPStr(L"a"),
                                        ZTPStr(L"B"), ZTPStr(L"\u00e4"), ZTPStr(L"a")};
    std::vector<std::wstring> order;
    for (const auto& s : labels) order.emplace_back(s.c_str());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"B", L"a", L"ab", L"b", L"\u00e4"}));
}
