#pragma once
// The graph clipboard format: graph blocks one after the other, with no header or count. A
// payload comes from another process or a drop, so every block is checked before it is read:
// the reader hands out the good graphs one at a time and stops at the first bad block, telling
// the caller that the rest was refused.

#include "expr/GraphDataObj.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GraphManagerObj;
class ParserObj;

class GraphClipboardPayload {
public:
    enum class Refusal {
        None,
        ShortPayload,       // not even one block header
        BadStorageRange,    // an array's end address lies before its start
        BlockBeyondPayload, // the block's arrays run past the end of the payload
        TooManyPoints,      // more points than the arrays hold, or than a graph may have
    };

    // Every graph of a diagram, each with the post processor applied.
    static std::vector<unsigned char> Build(GraphManagerObj& graphs, ParserObj& parser);
    // One graph, as a copy or a drag of the current graph carries it.
    static std::vector<unsigned char> Build(const GraphDataObj& graph);

    // The bytes must outlive the reader.
    GraphClipboardPayload(const unsigned char* data, std::size_t size);

    // Reads the next graph into graph. False, with graph unchanged, when the payload is used up
    // or the next block is refused.
    bool Next(GraphDataObj& graph);

    int GraphsRead() const { return graphsRead_; }
    bool Refused() const { return refusal_ != Refusal::None; }
    Refusal Reason() const { return refusal_; }
    // Where the refused block starts.
    std::size_t RefusedAt() const { return refusedAt_; }

private:
    struct BlockLayout {
        uint32_t points = 0;
        uint64_t xBytes = 0;
        uint64_t yBytes = 0;
        uint64_t Length() const { return GraphDataObj::BlockHeaderSize + xBytes + yBytes; }
    };

    Refusal CheckBlock(const unsigned char* block, std::size_t available,
                       BlockLayout& layout) const;
    void ReadBlock(const unsigned char* block, const BlockLayout& layout,
                   GraphDataObj& graph) const;
    bool Refuse(Refusal reason);

    const unsigned char* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    int graphsRead_ = 0;
    bool done_ = false;
    Refusal refusal_ = Refusal::None;
    std::size_t refusedAt_ = 0;
};
