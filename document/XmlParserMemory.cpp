/*
 * Supplies expat's three allocation functions. The thread's current memory, set by a Use object,
 * serves small blocks by advancing through its chunks; other blocks come from malloc. The header
 * before each block records its source, so Resize and Release work whichever memory is current.
 */
#include "document/XmlParserMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Each block starts with this, so that freeing and resizing know where it came from.
struct alignas(16) BlockHeader {
    std::size_t size;  // as asked for
    bool fromHeap;
};
static_assert(sizeof(BlockHeader) == 16, "blocks stay aligned for any type");

thread_local XmlParserMemory* t_current = nullptr;

BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

void* FromHeap(std::size_t size) {
    // Refuses a size whose sum with the header would wrap to a small allocation.
    if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!header) return nullptr;
    header->size = size;
    header->fromHeap = true;
    return header + 1;
}

}  // namespace

const XML_Memory_Handling_Suite* XmlParserMemory::Suite() {
    static const XML_Memory_Handling_Suite suite = {Allocate, Resize, Release};
    return &suite;
}

// Remembering the previous memory lets Use objects nest; they must end in reverse order.
XmlParserMemory::Use::Use(XmlParserMemory& memory) : previous_(t_current) { t_current = &memory; }

XmlParserMemory::Use::~Use() { t_current = previous_; }

void XmlParserMemory::Reset() {
    // The chunks stay allocated and are filled again from the first, overwriting the old blocks.
    chunk_ = 0;
    used_ = 0;
}

void* XmlParserMemory::Claim(std::size_t size) {
    // Rounding up to 16 keeps the next header aligned: 20 bytes need 16 + 32 = 48. Allocate passes
    // at most LargeBlock, so a block always fits an empty chunk.
    const std::size_t need = sizeof(BlockHeader) + (size + 15) / 16 * 16;
    while (chunk_ < chunks_.size() && used_ + need > ChunkSize) {
        ++chunk_;
        used_ = 0;
    }
    if (chunk_ == chunks_.size()) {
        chunks_.emplace_back(new (std::nothrow) unsigned char[ChunkSize]);
        if (!chunks_.back()) {
            // Removes the null entry, so that later calls do not take it for a usable chunk.
            chunks_.pop_back();
            return nullptr;
        }
        used_ = 0;
    }
    auto* header = reinterpret_cast<BlockHeader*>(chunks_[chunk_].get() + used_);
    used_ += need;
    header->size = size;
    header->fromHeap = false;
    return header + 1;
}

void* XmlParserMemory::Allocate(std::size_t size) {
    if (size > LargeBlock || !t_current) return FromHeap(size);
    return t_current->Claim(size);
}

void* XmlParserMemory::Resize(void* block, std::size_t size) {
    if (!block) return Allocate(size);
    BlockHeader* header = HeaderOf(block);
    // A heap block shrinking to a small size while a memory is current skips realloc and is copied
    // into a chunk below.
    if (header->fromHeap && (size > LargeBlock || !t_current)) {
        if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
        auto* moved = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
        if (!moved) return nullptr;
        moved->size = size;
        return moved + 1;
    }
    void* made = Allocate(size);
    // On failure the old block stays valid, as expat expects of a realloc.
    if (!made) return nullptr;
    std::memcpy(made, block, std::min(size, header->size));
    Release(block);
    return made;
}

void XmlParserMemory::Release(void* block) {
    // A chunk block is left alone; its space returns only with Reset.
    if (block && HeaderOf(block)->fromHeap) std::free(HeaderOf(block));
}
