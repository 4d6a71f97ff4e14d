/*
 * Writes graphs as a run of blocks and reads such a run back. For each graph Next lets CheckBlock
 * work out the array sizes, ReadBlock then relies on them without testing again, and offset_
 * advances by the block's length. Once done_ is set, by a refusal or at the end, each further Next
 * returns false.
 */
#include "diagram/GraphClipboardPayload.h"

#include "expr/ByteOrder.h"
#include "expr/GraphManagerObj.h"

#include <algorithm>

namespace {

// Offsets inside a block header.
constexpr std::size_t OffCount = 4;
// Addresses serve only as pairs: end minus start is the array's length in bytes.
constexpr std::size_t OffXStart = 16;
constexpr std::size_t OffXEnd = 20;
constexpr std::size_t OffYStart = 48;
constexpr std::size_t OffYEnd = 52;
constexpr std::size_t OffName = 88;
constexpr std::size_t OffFileName = 600;

constexpr std::size_t HeaderSize = GraphDataObj::BlockHeaderSize;

}  // namespace

std::vector<unsigned char> GraphClipboardPayload::Build(GraphManagerObj& graphs,
                                                        ParserObj& parser) {
    return graphs.BuildGraphsBlock(parser);
}

std::vector<unsigned char> GraphClipboardPayload::Build(const GraphDataObj& graph) {
    std::vector<unsigned char> block;
    graph.AppendToBlock(block);
    return block;
}

// Null data counts as an empty payload, which the first Next refuses as ShortPayload.
GraphClipboardPayload::GraphClipboardPayload(const unsigned char* data, std::size_t size)
    : data_(data), size_(data ? size : 0) {}

bool GraphClipboardPayload::Next(GraphDataObj& graph) {
    if (done_) return false;
    if (size_ < HeaderSize) return Refuse(Refusal::ShortPayload);
    const unsigned char* block = data_ + offset_;
    BlockLayout layout;
    Refusal refusal = CheckBlock(block, size_ - offset_, layout);
    if (refusal != Refusal::None) return Refuse(refusal);
    ReadBlock(block, layout, graph);
    ++graphsRead_;
    offset_ += static_cast<std::size_t>(layout.Length());
    // Bytes behind the last block that cannot hold another header belong to no graph.
    done_ = offset_ + HeaderSize >= size_;
    return true;
}

// Each end is compared with its start before subtracting, because an unsigned difference would
// wrap to a huge length. The layout is complete only when None is returned.
GraphClipboardPayload::Refusal GraphClipboardPayload::CheckBlock(const unsigned char* block,
                                                                 std::size_t available,
                                                                 BlockLayout& layout) const {
    using ByteOrder::GetU32;
    const uint32_t xStart = GetU32(block + OffXStart);
    const uint32_t xEnd = GetU32(block + OffXEnd);
    const uint32_t yStart = GetU32(block + OffYStart);
    const uint32_t yEnd = GetU32(block + OffYEnd);
    if (xEnd < xStart) return Refusal::BadStorageRange;
    // Rounds down to whole 8-byte values, so a span of 20 bytes counts as 16. The y array is cut
    // to whole 16-byte values in the same way.
    layout.xBytes = (xEnd - xStart) & ~uint64_t{7};
    if (yStart == 0 && yEnd == 0) {
        // Our own writer gives only the x addresses; its y array holds as many values.
        layout.yBytes = 2 * layout.xBytes;
    } else {
        if (yEnd < yStart) return Refusal::BadStorageRange;
        layout.yBytes = (yEnd - yStart) & ~uint64_t{15};
    }
    // The lengths stem from 32-bit addresses, so their 64-bit sum cannot wrap.
    if (layout.Length() > available) return Refusal::BlockBeyondPayload;
    layout.points = GetU32(block + OffCount);
    // 80 x bytes and 160 y bytes hold 10 points; the header may give fewer but not more.
    if (layout.points > layout.xBytes / 8 || layout.points > layout.yBytes / 16 ||
        layout.points > GraphDataObj::MaxBlockPoints)
        return Refusal::TooManyPoints;
    return Refusal::None;
}

void GraphClipboardPayload::ReadBlock(const unsigned char* block, const BlockLayout& layout,
                                      GraphDataObj& graph) const {
    const uint64_t storedPoints = layout.xBytes / 8;
    // Arrays with room for more than MaxBlockPoints also take the copying branch, even when their
    // lengths match.
    if (layout.yBytes == 2 * layout.xBytes && storedPoints <= GraphDataObj::MaxBlockPoints) {
        graph.ReadFromBlock(block, static_cast<std::size_t>(layout.Length()));
    } else {
        // The graph reader knows blocks whose y array is as long as the x array: give it a
        // copy holding just the points.
        const std::size_t n = layout.points;
        std::vector<unsigned char> exact(block, block + HeaderSize);
        std::vector<unsigned char> addresses;
        ByteOrder::PutU32(addresses, 0);
        // For 3 points the copy's x addresses become 0 and 24, followed by 24 bytes of x and 48 of
        // y values.
        ByteOrder::PutU32(addresses, static_cast<uint32_t>(8 * n));
        std::copy(addresses.begin(), addresses.end(), exact.begin() + OffXStart);
        const unsigned char* xs = block + HeaderSize;
        const unsigned char* ys = xs + layout.xBytes;
        exact.insert(exact.end(), xs, xs + 8 * n);
        exact.insert(exact.end(), ys, ys + 16 * n);
        graph.ReadFromBlock(exact.data(), exact.size());
    }
    // The last unit of each name field always ends the text.
    const std::size_t units = GraphDataObj::NameLength - 1;
    // Both names come from the original block, whichever branch read the points.
    wchar_t text[GraphDataObj::NameLength];
    ByteOrder::GetUtf16Fixed(block + OffName, units, text, GraphDataObj::NameLength);
    graph.Name = text;
    ByteOrder::GetUtf16Fixed(block + OffFileName, units, text, GraphDataObj::NameLength);
    graph.FileName = text;
}

// offset_ has not moved past the bad block yet, so it gives that block's start. The result is
// false so that Next can return it directly.
bool GraphClipboardPayload::Refuse(Refusal reason) {
    refusal_ = reason;
    refusedAt_ = offset_;
    done_ = true;
    return false;
}
