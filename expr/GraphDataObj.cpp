/*
 * Holds one graph's points and attributes and turns them into a clipboard entry and back.
 * AppendToBlock writes the header fields in sequence, and ReadFromBlock picks them out by the
 * offsets below, so a change to one side needs the same change on the other. ReadFromBlock checks
 * the counts before it alters the graph, and ReadAllFromBlock steps on by the size it returns. The
 * vectors are sized to at least two elements, so PointCount, not their size, tells how many points
 * there are.
 */
#include "expr/GraphDataObj.h"

#include "expr/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// Offsets inside a clipboard entry.
constexpr size_t OffCount = 4;
constexpr size_t OffXStart = 16;
constexpr size_t OffXEnd = 20;
constexpr size_t OffYStart = 48;
constexpr size_t OffTag = 76;
constexpr size_t OffName = 88;
// 88 + 2 * 256: each of the two name fields holds 256 units of 16 bits.
constexpr size_t OffFileName = 600;
constexpr size_t OffSymbol = 1112;

// Length of the tag's text: up to its first NUL, and never into the field's last byte.
size_t TagLength(const char* tag) {
    const char* end = tag + GraphDataObj::VersionTagLength - 1;
    return static_cast<size_t>(std::find(tag, end, '\0') - tag);
}

}  // namespace

GraphDataObj::GraphDataObj() : X(2, 0.0), Y(2) {}

bool GraphDataObj::ResizeStorage(size_t m) {
    m = std::max<size_t>(m, 2);
    X.resize(m, 0.0);
    Y.resize(m);
    return true;
}

void GraphDataObj::SetPointCount(unsigned m) {
    ResizeStorage(m);
    PointCount = m;
}

void GraphDataObj::CopyTo(GraphDataObj& target, bool withPoints) const {
    // Copying a graph onto itself would hand memcpy overlapping memory.
    if (&target == this) return;
    target.Name = Name;
    target.FileName = FileName;
    std::memcpy(target.VersionTag, VersionTag, VersionTagLength);
    target.SetPointCount(PointCount);
    if (withPoints && PointCount > 0) {
        target.X = X;
        target.Y = Y;
    }
    CopyAttributesTo(target);
}

void GraphDataObj::CopyAttributesTo(GraphDataObj& target) const {
    target.Options = Options;
    target.Symbol = Symbol;
    target.Style = Style;
    target.Color = Color;
    std::memcpy(target.XAxisIndex, XAxisIndex, sizeof XAxisIndex);
    std::memcpy(target.YAxisIndex, YAxisIndex, sizeof YAxisIndex);
}

void GraphDataObj::SetName(const wchar_t* text) { Name = text; }

void GraphDataObj::SetFileName(const wchar_t* text) { FileName = text; }

void GraphDataObj::SetVersionTag(const char* text) {
    // Clearing the field and then copying at most 11 bytes leaves a closing NUL; a null text gives
    // an empty tag.
    std::memset(VersionTag, 0, VersionTagLength);
    if (text) std::strncpy(VersionTag, text, VersionTagLength - 1);
}

void GraphDataObj::AppendToBlock(std::vector<unsigned char>& block) const {
    using namespace ByteOrder;
    // Only the points are stored, whatever the vectors hold beyond them: a reader that steps
    // by 1128 + 24 n then finds the next entry.
    const size_t n = std::min<size_t>({PointCount, X.size(), Y.size()});
    const size_t start = block.size();
    block.reserve(start + EntrySize(n));
    PutU32(block, 0);  // the writer's table pointer, meaningless here
    PutU32(block, static_cast<uint32_t>(n));
    PutU32(block, 0);
    PutU32(block, 0);
    PutU32(block, 0);  // start and end of the x array: only their difference is read
    // The reader divides this difference by 8 to get the number of stored values: 3 points give
    // 24.
    PutU32(block, static_cast<uint32_t>(8 * n));
    // Padding is measured from start, not from the beginning of the block, because other entries
    // may come before this one.
    block.resize(start + OffYStart, 0);
    PutU32(block, 0);  // start and end of the y array
    PutU32(block, static_cast<uint32_t>(16 * n));
    block.resize(start + OffTag, 0);
    // Only the tag's text: the rest of the field is zeros, whatever the array holds after it.
    block.insert(block.end(), VersionTag, VersionTag + TagLength(VersionTag));
    block.resize(start + OffTag + VersionTagLength, 0);
    PutUtf16Fixed(block, Name, NameLength);
    PutUtf16Fixed(block, FileName, NameLength);
    PutU16(block, static_cast<uint16_t>(Symbol));
    PutU16(block, static_cast<uint16_t>(Options));
    PutU16(block, Style);
    PutU16(block, 0);
    PutU32(block, Color);
    block.push_back(XAxisIndex[0]);
    block.push_back(XAxisIndex[1]);
    block.push_back(YAxisIndex[0]);
    block.push_back(YAxisIndex[1]);
    for (size_t i = 0; i < n; ++i) PutF64(block, X[i]);
    for (size_t i = 0; i < n; ++i) {
        PutF64(block, Y[i].real());
        PutF64(block, Y[i].imag());
    }
}

// n is the number of points, m the number of stored values as told by the length of the x array; m
// may be larger. With n = 3 and m = 5 the entry takes 1128 + 24 * 5 = 1248 bytes, and its y values
// start at 1128 + 40.
size_t GraphDataObj::ReadFromBlock(const unsigned char* entry, size_t available) {
    using namespace ByteOrder;
    if (!entry || available < BlockHeaderSize) return 0;
    const uint32_t n = GetU32(entry + OffCount);
    const uint32_t xStart = GetU32(entry + OffXStart);
    const uint32_t xEnd = GetU32(entry + OffXEnd);
    if (xEnd < xStart) return 0;
    const uint32_t m = (xEnd - xStart) / 8;
    // The limit on m keeps the size calculation from overflowing, and n <= m keeps the reading
    // loop inside the entry.
    if (m > MaxBlockPoints || n > m) return 0;
    const size_t size = EntrySize(m);
    if (size > available) return 0;

    std::memset(VersionTag, 0, VersionTagLength);
    const char* tag = reinterpret_cast<const char*>(entry + OffTag);
    std::memcpy(VersionTag, tag, TagLength(tag));
    wchar_t text[NameLength];
    GetUtf16Fixed(entry + OffName, NameLength, text, NameLength);
    Name = text;
    GetUtf16Fixed(entry + OffFileName, NameLength, text, NameLength);
    FileName = text;
    const unsigned char* p = entry + OffSymbol;
    Symbol = static_cast<int16_t>(GetU16(p));
    Options = static_cast<int16_t>(GetU16(p + 2));
    Style = GetU16(p + 4);
    // The two bytes at p + 6 are the writer's padding and are skipped.
    Color = GetU32(p + 8);
    XAxisIndex[0] = p[12];
    XAxisIndex[1] = p[13];
    YAxisIndex[0] = p[14];
    YAxisIndex[1] = p[15];

    // Assigning afresh drops the old values; the minimum of two matches ResizeStorage.
    X.assign(std::max<size_t>(n, 2), 0.0);
    Y.assign(std::max<size_t>(n, 2), 0.0);
    PointCount = n;
    const unsigned char* xs = entry + BlockHeaderSize;
    const unsigned char* ys = xs + 8 * static_cast<size_t>(m);
    for (uint32_t i = 0; i < n; ++i) {
        X[i] = GetF64(xs + 8 * i);
        Y[i] = {GetF64(ys + 16 * i), GetF64(ys + 16 * i + 8)};
    }
    return size;
}

bool GraphDataObj::ReadAllFromBlock(const unsigned char* data, size_t size,
                                    std::vector<GraphDataObj>& graphs) {
    std::vector<GraphDataObj> read;
    size_t offset = 0;
    // The first entry is read without a condition, so a payload too short for one fails in
    // ReadFromBlock. One bad entry discards those read before it and leaves graphs as it was.
    do {
        GraphDataObj graph;
        size_t used = graph.ReadFromBlock(data + offset, size - offset);
        if (used == 0) return false;
        read.push_back(std::move(graph));
        offset += used;
    } while (offset + BlockHeaderSize < size);
    graphs = std::move(read);
    return true;
}
