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
