#pragma once
// One graph: points with real x and complex y values, the graph's name, the text file it may be
// linked to, its drawing attributes and the axes it belongs to in the two plots of a diagram.
// Also the graph's entry in the graph clipboard block.

#include "expr/BoundedText.h"

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

class GraphDataObj {
public:
    // Symbol bits
    static constexpr int16_t SymbolNone = 0x1;  // points drawn without symbols
    // Options bits
    static constexpr int16_t OptBold = 0x1;
    static constexpr int16_t OptNoPostProcessor = 0x2;
    static constexpr int16_t OptPlot1 = 0x4;
    static constexpr int16_t OptPlot2 = 0x8;
    static constexpr int16_t OptLinked = 0x2000;
    static constexpr int16_t DefaultOptions = OptBold | OptPlot1 | OptPlot2;

    static constexpr size_t NameLength = 256;      // characters including the NUL
    // A name or file name: nearly always empty or short, so only its own characters are kept.
    using NameText = BoundedText<NameLength - 1>;
    static constexpr size_t VersionTagLength = 12;  // bytes including the NUL
    static constexpr size_t BlockHeaderSize = 1128;
    static constexpr uint32_t MaxBlockPoints = 2000000;

    GraphDataObj();
    GraphDataObj(const GraphDataObj&) = default;
    GraphDataObj& operator=(const GraphDataObj&) = default;
    virtual ~GraphDataObj() = default;

    // Both vectors get max(m, 2) elements (new ones 0); the point count stays.
    bool ResizeStorage(size_t m);
    void SetPointCount(unsigned m);

    // Name, file name, version tag, attributes and the point count; the values only when
    // withPoints is set (the target otherwise keeps its own values, resized).
    void CopyTo(GraphDataObj& target, bool withPoints) const;

    void SetName(const wchar_t* text);
    void SetFileName(const wchar_t* text);
    void SetVersionTag(const char* text);

    // The clipboard entry: a 1128-byte header, then the x values and the y values.
    static size_t EntrySize(size_t storedValues) { return BlockHeaderSize + 24 * storedValues; }
    void AppendToBlock(std::vector<unsigned char>& block) const;
    // Reads the entry at `entry`, of which `available` bytes belong to the block. Returns the
    // entry's size, or 0 (this graph unchanged) when its counts do not fit the block.
    size_t ReadFromBlock(const unsigned char* entry, size_t available);
    // Reads every entry of a clipboard payload; nothing is returned unless all entries read.
    static bool ReadAllFromBlock(const unsigned char* data, size_t size,
                                 std::vector<GraphDataObj>& graphs);

    unsigned PointCount = 0;
    std::vector<double> X;
    std::vector<std::complex<double>> Y;
    // Zeros after the text's end, so that a written block holds no leftover bytes.
    char VersionTag[VersionTagLength] = {};
    NameText Name;
    NameText FileName;
    int16_t Symbol = 0;
    int16_t Options = DefaultOptions;
    uint16_t Style = 1;  // 0 points, 1 joined, 2 joined and marked
    uint32_t Color = 0;  // 0x00BBGGRR
    unsigned char XAxisIndex[2] = {0, 0};
    unsigned char YAxisIndex[2] = {0, 0};

private:
    void CopyAttributesTo(GraphDataObj& target) const;
};
