#pragma once

// An enhanced metafile (the Windows vector picture format) kept as its bytes, so that a
// document saved here holds a picture byte for byte as it was read. Bytes that do not begin
// with a metafile header are refused; the records behind the header are checked only when the
// picture is played (EmfPlayer).

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// A screen's size in pixels and in millimetres, which together give its resolution.
struct ScreenResolution {
    int pixelsX = 0;
    int pixelsY = 0;
    int millimetresX = 0;
    int millimetresY = 0;

    static ScreenResolution OfDisplay();
};

// Rectangle with inclusive right and bottom coordinates, as metafile headers hold them.
struct EmfRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// What playing and sizing need of the header.
struct EmfHeader {
    EmfRect bounds;      // device pixels of the reference device
    EmfRect frame;       // 0.01 mm
    int32_t devicePixelsX = 0;
    int32_t devicePixelsY = 0;
    int32_t deviceMillimetresX = 0;
    int32_t deviceMillimetresY = 0;
    uint16_t handles = 0;
};

class EnhMetaFile {
public:
    // The smallest header a metafile can have.
    static constexpr size_t MinHeaderSize = 88;

    EnhMetaFile() = default;
    EnhMetaFile(const uint8_t* bytes, size_t count);
    explicit EnhMetaFile(std::vector<uint8_t> bytes);

    bool IsOk() const { return !m_bits.empty(); }
    const std::vector<uint8_t>& GetBits() const { return m_bits; }
    // Copies at most `size` bytes of the metafile into the buffer; the number copied.
    size_t CopyBits(uint8_t* buffer, size_t size) const;
    const EmfHeader& GetHeader() const { return m_header; }

    // The frame's right and bottom edges in pixels of the given screen; (-1, -1) without a
    // metafile or when the screen's size in millimetres is unknown.
    wxSize GetNaturalSize(const ScreenResolution& screen) const;
    wxSize GetNaturalSize() const { return GetNaturalSize(ScreenResolution::OfDisplay()); }

    // Draws the picture stretched into the rectangle (logical units of the device context).
    void Play(wxDC& dc, const wxRect& rect) const;

private:
    void Adopt(std::vector<uint8_t> bytes);

    std::vector<uint8_t> m_bits;
    EmfHeader m_header;
};
