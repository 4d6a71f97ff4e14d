#pragma once
// The diagram clipboard format: one 8472-byte record with a diagram's display settings (axes,
// ranges, fonts, titles, helper variable, calculation range, post processor, legend, colour,
// window position and size), without labels and graphs. Little-endian, texts in UTF-16, every
// field at a fixed offset. A record comes from another process, so the reader refuses a short
// one and brings the values it takes over into their working ranges.

#include "document/DiagDataObj.h"

#include <cstddef>
#include <vector>

class DiagramClipboardRecord {
public:
    static constexpr std::size_t Size = 8472;
    // The reader keeps a pasted window at least this big and its rectangle where a window
    // system can place it.
    static constexpr int MinWindowSize = 20;
    static constexpr int MaxWindowCoordinate = 32767;

    // The record of diagram's settings; the current graph's number is written as 0 and the
    // mode of the graphs' notation stands in the graph area.
    static std::vector<unsigned char> Write(const DiagDataObj& diagram);

    // Takes the settings a paste uses over into diagram, window rectangle included, and checks
    // its axis ranges. False, with diagram unchanged, when the record is not Acceptable.
    // Labels, graphs and the current graph's number are never touched.
    static bool Read(const unsigned char* data, std::size_t size, DiagDataObj& diagram);
    // Whether the bytes can be a record: exactly Size bytes, with a helper-variable mode that
    // exists (junk of the right length almost never has one).
    static bool Acceptable(const unsigned char* data, std::size_t size);
};
