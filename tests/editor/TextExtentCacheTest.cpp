#include "editor/TextExtentCache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextExtentCache, RunsAreKeptPerFontAndText) {
    TextExtentCache cache;
    const int plain = cache.FontNumber(L"Serif 10 -");
    const int bold = cache.FontNumber(L"Serif Bold 10 -");
    EXPECT_NE(plain, bold);
    EXPECT_EQ(plain, cache.FontNumber(L"Serif 10 -"));

    cache.Store(plain, L"sin(", 4, {20, 13});
    cache.Store(bold, L"sin(", 4, {23, 13});
    cache.Store(plain, L"sin", 3, {15, 13});
    struct Case {
        int font;
        const wchar_t* text;
        unsigned count;
        int width;  // 0: not kept
    } cases[] = {
        {plain, L"sin(", 4, 20}, {bold, L"sin(", 4, 23}, {plain, L"sin(x", 3, 15},
        {plain, L"si", 2, 0},    {bold, L"sin", 3, 0},   {plain, L"", 0, 0},
        {TextExtentCache::NoFont, L"sin(", 4, 0},         {99, L"sin(", 4, 0},
    };
    for (const Case& c : cases) {
        const TextExtent* kept = cache.Find(c.font, c.text, c.count);
        SCOPED_TRACE(std::to_wstring(c.font) + L" " + std::wstring(c.text, c.count));
        ASSERT_EQ(c.width != 0, kept != nullptr);
        if (kept) EXPECT_EQ(c.width, kept->width);
    }
    EXPECT_EQ(3, cache.Hits());
}

// Thousands of runs in two fonts, kept while the table grows: each is found with its own
// extent, and neither a run of the other font nor a shorter part of it is taken for it.
TEST(TextExtentCache, EveryKeptRunIsFoundAsTheCacheGrows) {
    TextExtentCache cache;
    const int fonts[] = {cache.FontNumber(L"Serif 10 -"), cache.FontNumber(L"Serif 12 -")};
    constexpr int Count = 5000;
    const auto text = [](int i) { return L"run " + std::to_wstring(i) + L"x"; };
    for (int i = 0; i < Count; ++i)
        for (int f = 0; f < 2; ++f) {
            const std::wstring t = text(i);
            cache.Store(fonts[f], t.c_str(), static_cast<unsigned>(t.size()), {i, f + 1});
        }
    EXPECT_EQ(2u * Count, cache.Runs());
    for (int i = 0; i < Count; ++i)
        for (int f = 0; f < 2; ++f) {
            const std::wstring t = text(i);
            const TextExtent* kept = cache.Find(fonts[f], t.c_str(), static_cast<unsigned>(t.size()));
            ASSERT_NE(nullptr, kept) << i;
            EXPECT_EQ(i, kept->width) << i;
            EXPECT_EQ(f + 1, kept->height) << i;
            EXPECT_EQ(nullptr, cache.Find(fonts[f], t.c_str(), static_cast<unsigned>(t.size() - 1))) << i;
        }
    // Storing a kept run again keeps the first extent, as the device gave it.
    cache.Store(fonts[0], L"run 7x", 6, {99, 99});
    EXPECT_EQ(7, cache.Find(fonts[0], L"run 7x", 6)->width);
    EXPECT_EQ(2u * Count, cache.Runs());
}

TEST(TextExtentCache, MemoryStaysBounded) {
    TextExtentCache cache;
    const int font = cache.FontNumber(L"Serif 10 -");
    const std::wstring longRun(TextExtentCache::MaxRunLength + 1, L'x');
    cache.Store(font, longRun.c_str(), static_cast<unsigned>(longRun.size()), {1, 1});
    EXPECT_EQ(0u, cache.Runs());
    for (std::size_t i = 0; i < 2 * TextExtentCache::MaxRuns; ++i) {
        const std::wstring text = std::to_wstring(i);
        cache.Store(font, text.c_str(), static_cast<unsigned>(text.size()), {1, 1});
        ASSERT_LE(cache.Runs(), TextExtentCache::MaxRuns);
    }
    // Too many fonts start the cache afresh: no run is then found under a reused number.
    cache.Store(font, L"a", 1, {7, 1});
    for (std::size_t i = 0; i < TextExtentCache::MaxFonts; ++i) cache.FontNumber(std::to_wstring(i));
    EXPECT_LE(cache.Fonts(), TextExtentCache::MaxFonts);
    EXPECT_EQ(nullptr, cache.Find(font, L"a", 1));
    cache.Clear();
    EXPECT_EQ(0u, cache.Runs());
    EXPECT_EQ(0u, cache.Fonts());
}

}  // namespace
