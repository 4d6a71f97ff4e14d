#pragma once
// Memory for expat's parsers while a file is read. Expat makes many small blocks (an entry for
// each element name it meets, hash tables, name pools) and frees them all together with the
// parser; from the program's heap they cost an allocation each and are strewn among the
// document's records, which made freeing and reusing heap memory slower the larger the document.
// Here small blocks come from a few large ones handed out in order and are given back all at
// once when the parser is freed; large blocks (the input buffer, long texts) still come from the
// heap and go back to it one by one.

#include <expat.h>

#include <cstddef>
#include <memory>
#include <vector>

class XmlParserMemory {
public:
    // Blocks larger than this come from the heap.
    static constexpr std::size_t LargeBlock = 4096;
    static constexpr std::size_t ChunkSize = 64 * 1024;

    XmlParserMemory() = default;
    XmlParserMemory(const XmlParserMemory&) = delete;
    XmlParserMemory& operator=(const XmlParserMemory&) = delete;

    // The functions to give XML_ParserCreate_MM. They serve the memory made current on this
    // thread (the heap when there is none); blocks can be freed or resized under any.
    static const XML_Memory_Handling_Suite* Suite();

    // Makes this memory current on this thread while it lives.
    class Use {
    public:
        explicit Use(XmlParserMemory& memory);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        XmlParserMemory* previous_;
    };

    // Every small block handed out is given back; only after the parser that had them is freed.
    void Reset();

private:
    void* Claim(std::size_t size);

    static void* Allocate(std::size_t size);
    static void* Resize(void* block, std::size_t size);
    static void Release(void* block);

    std::vector<std::unique_ptr<unsigned char[]>> chunks_;  // of ChunkSize bytes each
    std::size_t chunk_ = 0;  // the chunk being handed out
    std::size_t used_ = 0;   // bytes of it handed out
};
