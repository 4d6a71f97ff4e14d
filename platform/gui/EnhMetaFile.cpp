/*
 * Takes in a metafile's bytes, keeps them unchanged and reads from their header what sizing needs.
 * Bytes enter through Adopt, which either sets the header fields and the bytes together or leaves
 * both at their defaults. IsOk, a test for empty bytes, therefore tells whether the header means
 * anything, and sizing and playing ask it first.
 */
#include "platform/gui/EnhMetaFile.h"

#include "platform/gui/EmfPlayer.h"

#include <wx/gdicmn.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t HeaderRecord = 1;
constexpr uint32_t Signature = 0x464D4520; // " EMF"
// Keeps a forged frame from asking for a window of absurd size.
constexpr int64_t MaxNaturalSide = 1 << 15;

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t ReadInt(const uint8_t* p) { return int32_t(Read32(p)); }

EmfRect ReadRect(const uint8_t* p) { return {ReadInt(p), ReadInt(p + 4), ReadInt(p + 8), ReadInt(p + 12)}; }

bool IsHeader(const std::vector<uint8_t>& bytes)
{
    // This test comes first, since the reads below reach byte 43 and Adopt reads up to byte 87
    // without further checks.
    if (bytes.size() < EnhMetaFile::MinHeaderSize)
        return false;
    const uint32_t size = Read32(&bytes[4]);
    return Read32(&bytes[0]) == HeaderRecord && size >= EnhMetaFile::MinHeaderSize && size % 4 == 0 &&
           size <= bytes.size() && Read32(&bytes[40]) == Signature;
}

int ScaleToPixels(int32_t hundredthsOfMm, int pixels, int millimetres)
{
    // Multiplied in 64 bits before dividing, so nothing overflows and the fraction is lost only
    // once: 21000 (210 mm) on 1920 pixels over 508 mm gives 40320000 / 50800 = 793.
    const int64_t value = int64_t(hundredthsOfMm) * pixels / (int64_t(millimetres) * 100);
    return int(std::clamp<int64_t>(value, -MaxNaturalSide, MaxNaturalSide));
}

} // namespace

ScreenResolution ScreenResolution::OfDisplay()
{
    ScreenResolution screen;
    wxDisplaySize(&screen.pixelsX, &screen.pixelsY);
    wxDisplaySizeMM(&screen.millimetresX, &screen.millimetresY);
    return screen;
}

EnhMetaFile::EnhMetaFile(const uint8_t* bytes, size_t count)
{
    if (bytes && count > 0)
        Adopt(std::vector<uint8_t>(bytes, bytes + count));
}

EnhMetaFile::EnhMetaFile(std::vector<uint8_t> bytes) { Adopt(std::move(bytes)); }

void EnhMetaFile::Adopt(std::vector<uint8_t> bytes)
{
    // Refused bytes are dropped here, before any member is touched, so the object stays empty.
    if (!IsHeader(bytes))
        return;
    const uint8_t* p = bytes.data();
    m_header.bounds = ReadRect(p + 8);
    m_header.frame = ReadRect(p + 24);
    m_header.handles = uint16_t(p[56] | p[57] << 8);
    m_header.devicePixelsX = ReadInt(p + 72);
    m_header.devicePixelsY = ReadInt(p + 76);
    m_header.deviceMillimetresX = ReadInt(p + 80);
    m_header.deviceMillimetresY = ReadInt(p + 84);
    m_bits = std::move(bytes);
}

size_t EnhMetaFile::CopyBits(uint8_t* buffer, size_t size) const
{
    const size_t count = std::min(size, m_bits.size());
    if (buffer && count > 0)
        std::memcpy(buffer, m_bits.data(), count);
    // A null buffer gets nothing and reports 0, not the size it would need.
    return buffer ? count : 0;
}

wxSize EnhMetaFile::GetNaturalSize(const ScreenResolution& screen) const
{
    if (!IsOk() || screen.millimetresX <= 0 || screen.millimetresY <= 0)
        return wxSize(-1, -1);
    return wxSize(ScaleToPixels(m_header.frame.right, screen.pixelsX, screen.millimetresX),
                  ScaleToPixels(m_header.frame.bottom, screen.pixelsY, screen.millimetresY));
}

void EnhMetaFile::Play(wxDC& dc, const wxRect& rect) const
{
    if (IsOk())
        EmfPlayer(*this).Play(dc, rect);
}
