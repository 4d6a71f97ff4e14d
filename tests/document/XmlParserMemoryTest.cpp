/*
 * Exercises the malloc, realloc and free functions handed to the XML parser. They take no context
 * argument, so a scoped Use decides which memory serves them, and the heap does when there is
 * none. Blocks are filled with known bytes and read back after resizes, after many further
 * allocations and around a nested memory.
 */
#include "document/XmlParserMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <vector>

namespace {

const XML_Memory_Handling_Suite& Suite() { return *XmlParserMemory::Suite(); }

bool Aligned(const void* block) { return reinterpret_cast<std::uintptr_t>(block) % 16 == 0; }

void* Filled(std::size_t size, char c) {
    void* block = Suite().malloc_fcn(size);
    if (block) std::memset(block, c, size);
    return block;
}

bool Holds(const void* block, std::size_t size, char c) {
    const auto* bytes = static_cast<const char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != c) return false;
    return true;
}

}  // namespace

TEST(XmlParserMemory, BlocksKeepTheirContentThroughEveryResize) {
    XmlParserMemory memory;
    const XmlParserMemory::Use use(memory);
    const std::size_t large = XmlParserMemory::LargeBlock + 1;
    // The pairs cross the LargeBlock limit both ways and also stay on one side of it; a block of 0
    // bytes must still be a real, aligned one.
    const struct {
        std::size_t from, to;
    } cases[] = {{1, 40}, {40, 8}, {100, large}, {large, 3 * large}, {3 * large, 50}, {0, 16}};
    for (const auto& c : cases) {
        void* block = Filled(c.from, 'a');
        ASSERT_NE(nullptr, block);
        EXPECT_TRUE(Aligned(block));
        void* resized = Suite().realloc_fcn(block, c.to);
        ASSERT_NE(nullptr, resized);
        EXPECT_TRUE(Aligned(resized));
        EXPECT_TRUE(Holds(resized, std::min(c.from, c.to), 'a')) << c.from << " -> " << c.to;
        std::memset(resized, 'b', c.to);
        Suite().free_fcn(resized);
    }
    Suite().free_fcn(nullptr);
}

TEST(XmlParserMemory, SmallBlocksComeInOrderAndAreReusedAfterAReset) {
    XmlParserMemory memory;
    void* first = nullptr;
    {
        const XmlParserMemory::Use use(memory);
        first = Filled(24, 'x');
        // Enough blocks to need several chunks; none overlaps another.
        std::vector<void*> blocks;
        for (int i = 0; i < 5000; ++i) {
            blocks.push_back(Filled(40, static_cast<char>('A' + i % 26)));
            ASSERT_NE(nullptr, blocks.back());
        }
        for (int i = 0; i < 5000; ++i)
            ASSERT_TRUE(Holds(blocks[i], 40, static_cast<char>('A' + i % 26))) << i;
        EXPECT_TRUE(Holds(first, 24, 'x'));
        {
            // The inner Use ends before the memory it points to, and ending it makes the outer
            // memory current again.
            XmlParserMemory other;
            const XmlParserMemory::Use inner(other);
            void* elsewhere = Filled(24, 'y');
            EXPECT_NE(first, elsewhere);
        }
        // A reset hands out the same storage from the start, so the pointers in blocks must not be
        // used after it.
        memory.Reset();
        EXPECT_EQ(first, Suite().malloc_fcn(24)) << "the outer memory is current again";
    }
    // With no memory current, blocks come from the heap and are freed there.
    void* heap = Filled(24, 'z');
    ASSERT_NE(nullptr, heap);
    EXPECT_TRUE(Aligned(heap));
    Suite().free_fcn(heap);
}
