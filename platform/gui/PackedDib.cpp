/*
 * Converts between wxWidgets images and device-independent bitmaps held in plain bytes: a 40-byte
 * header, optional masks or colour table, then pixel rows. Writing runs from BuildPackedDib
 * through PackImageAsDib, which collects the colours first, since the depth decides whether they
 * fit, and then fills one zeroed buffer. Reading has two entries, ReadPackedDib for one block and
 * DecodeDib for header and pixels held apart; both parse and check the header, find masks and
 * colour table, and hand over to DecodeRows. Failure is reported as an invalid image, an empty
 * vector or size 0. No state is kept between calls.
 */
#include "platform/gui/PackedDib.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr size_t InfoHeaderSize = 40;
constexpr size_t MaskBytes = 12;
constexpr uint32_t UncompressedRgb = 0;
constexpr uint32_t BitFields = 3;
// Far beyond any picture of a page; keeps a forged header from asking for gigabytes.
constexpr int64_t MaxSide = 1 << 15;
// A limit on the area as well as on each side: 32768 by 1024 just passes, while 32768 by 32768
// would be 2^30 pixels.
constexpr uint64_t MaxPixels = uint64_t(1) << 25;

// Put together byte by byte, so the result depends neither on the machine's byte order nor on
// alignment: bytes 34 12 (hex) give 0x1234.
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Write16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Write32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Width and height are wider than the 32-bit fields they come from, so that negating the lowest
// possible height cannot overflow.
struct DibInfo {
    int64_t width = 0;
    int64_t height = 0;
    int bits = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
};

// The caller must have checked that InfoHeaderSize bytes are there; nothing is validated here,
// that is left to IsSupported.
DibInfo ParseInfo(const uint8_t* p)
{
    DibInfo info;
    // The cast to int32_t brings back the sign: a stored 0xFFFFFFF0 becomes -16, not a huge width.
    info.width = int32_t(Read32(p + 4));
    info.height = int32_t(Read32(p + 8));
    info.bits = Read16(p + 14);
    info.compression = Read32(p + 16);
    info.colorsUsed = Read32(p + 32);
    return info;
}

bool IsSupported(const DibInfo& info)
{
    const int b = info.bits;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
        return false;
    // Masks only make sense for pixels of 16 or 32 bits; any other compression is refused.
    if (info.compression != UncompressedRgb && !(info.compression == BitFields && (b == 16 || b == 32)))
        return false;
    // A negative height marks rows stored from the top down; its size alone counts for the limits.
    const int64_t rows = info.height < 0 ? -info.height : info.height;
    return info.width > 0 && info.width <= MaxSide && rows > 0 && rows <= MaxSide &&
           uint64_t(info.width) * uint64_t(rows) <= MaxPixels;
}

// Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// units, so 12 bytes.
uint64_t RowStride(int64_t width, int bits) { return (uint64_t(width) * bits + 31) / 32 * 4; }

uint64_t PaletteEntries(const DibInfo& info)
{
    // A count of 0 in the header stands for the full table of the depth: 256 entries at 8 bits,
    // none at 24.
    return info.colorsUsed != 0 ? info.colorsUsed : uint64_t(DibPaletteSize(info.bits));
}

// One colour channel described by a bit mask, scaled to 0..255.
class Channel {
public:
    explicit Channel(uint32_t mask) : m_mask(mask)
    {
        // A channel without a mask reads as 0 throughout; the loop below would find no set bit to
        // stop at.
        if (mask == 0)
            return;
        while (!((mask >> m_shift) & 1))
            ++m_shift;
        // The largest value the channel can hold: mask 0x7C00 gives shift 10 and maximum 31.
        m_max = uint64_t(mask >> m_shift);
    }
    uint8_t operator()(uint32_t pixel) const
    {
        if (m_max == 0)
            return 0;
        // With maximum 31, a value of 16 becomes 16 * 255 / 31 = 131. The product is taken in 64
        // bits because a wide mask times 255 exceeds 32.
        return uint8_t(uint64_t((pixel & m_mask) >> m_shift) * 255 / m_max);
    }

private:
    uint32_t m_mask;
    int m_shift = 0;
    uint64_t m_max = 0;
};

struct Masks {
    uint32_t red, green, blue;
};

Masks DefaultMasks(int bits)
{
    if (bits == 16)
        return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

// Points into the caller's bytes and owns nothing, so those bytes must outlive the decoding.
struct Palette {
    const uint8_t* entries = nullptr; // blue, green, red, reserved
    uint64_t count = 0;
};

// Decodes the rows once the header, colour table and masks are known to lie in their bytes.
wxImage DecodeRows(const DibInfo& info, const Palette& palette, const Masks& masks,
                   const uint8_t* bits, size_t bitsSize)
{
    const uint64_t stride = RowStride(info.width, info.bits);
    const bool bottomUp = info.height > 0;
    const int width = int(info.width);
    const int rows = int(bottomUp ? info.height : -info.height);
    // This one check covers every row read below, padding included.
    if (stride * uint64_t(rows) > bitsSize)
        return wxImage();

    // The pixels are left uncleared, as the loop writes each of them.
    wxImage image(width, rows, false);
    unsigned char* rgb = image.GetData();
    const bool maybeAlpha = info.bits == 32 && info.compression == UncompressedRgb;
    std::vector<unsigned char> alpha(maybeAlpha ? size_t(width) * rows : 0);
    bool anyAlpha = false;
    const Channel red(masks.red), green(masks.green), blue(masks.blue);

    for (int y = 0; y < rows; ++y) {
        // For a bottom-up bitmap of 10 rows, image row 0 is read from stored row 9.
        const uint8_t* row = bits + stride * uint64_t(bottomUp ? rows - 1 - y : y);
        unsigned char* out = rgb + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x, out += 3) {
            uint32_t index = 0;
            switch (info.bits) {
            // The leftmost pixel sits in the highest bit: x = 0 shifts by 7, x = 7 by 0.
            case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
            case 4: index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF; break;
            case 8: index = row[x]; break;
            case 16: {
                const uint32_t pixel = Read16(row + 2 * x);
                out[0] = red(pixel);
                out[1] = green(pixel);
                out[2] = blue(pixel);
                // Continues the pixel loop, not the switch, and so passes over the colour table
                // lookup that only index depths need.
                continue;
            }
            case 24:
                out[0] = row[3 * x + 2];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x];
                continue;
            default: { // 32
                const uint8_t* p = row + 4 * x;
                if (maybeAlpha) {
                    out[0] = p[2];
                    out[1] = p[1];
                    out[2] = p[0];
                    alpha[size_t(y) * width + x] = p[3];
                    anyAlpha = anyAlpha || p[3] != 0;
                } else {
                    const uint32_t pixel = Read32(p);
                    out[0] = red(pixel);
                    out[1] = green(pixel);
                    out[2] = blue(pixel);
                }
                continue;
            }
            }
            // An index beyond the colour table is drawn black rather than read from elsewhere.
            if (index < palette.count) {
                const uint8_t* entry = palette.entries + 4 * index;
                out[0] = entry[2];
                out[1] = entry[1];
                out[2] = entry[0];
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
    }
    // The reserved byte of 32-bit pixels is usually 0; only a bitmap that uses it carries alpha.
    if (anyAlpha) {
        // The image has no alpha plane until this call, so it must come before GetAlpha.
        image.InitAlpha();
        std::memcpy(image.GetAlpha(), alpha.data(), alpha.size());
    }
    return image;
}

Masks ReadMasks(const uint8_t* p) { return {Read32(p), Read32(p + 4), Read32(p + 8)}; }

// The distinct colours of the image in order of first appearance, at most `limit`.
bool CollectColours(const wxImage& image, size_t limit, std::vector<uint32_t>& colours,
                    std::map<uint32_t, uint32_t>& index)
{
    const unsigned char* rgb = image.GetData();
    const size_t pixels = size_t(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < pixels; ++i) {
        const uint32_t key = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
        if (index.count(key))
            continue;
        // Only a colour not seen before reaches this test, so an image with exactly `limit`
        // colours still succeeds.
        if (colours.size() == limit)
            return false;
        index[key] = uint32_t(colours.size());
        colours.push_back(key);
    }
    return true;
}

// Gives black index 0 and white index 1 whichever came first in the image. With any other colour
// present the order of appearance stays. Table and index are replaced together because WriteRow's
// indexes must match the entries written.
void MonochromeTable(std::vector<uint32_t>& colours, std::map<uint32_t, uint32_t>& index)
{
    for (uint32_t key : colours)
        if (key != 0 && key != 0xFFFFFF)
            return;
    colours = {0, 0xFFFFFF};
    index = {{0, 0}, {0xFFFFFF, 1}};
}

// Fields not set here stay 0, which reads back as uncompressed with a full colour table. The
// height is positive, so the rows must be stored bottom-up, as PackImageAsDib does.
void WriteHeader(uint8_t* p, const wxImage& image, int bits, uint32_t imageSize)
{
    std::memset(p, 0, InfoHeaderSize);
    Write32(p, InfoHeaderSize);
    Write32(p + 4, uint32_t(image.GetWidth()));
    Write32(p + 8, uint32_t(image.GetHeight()));
    Write16(p + 12, 1);
    Write16(p + 14, uint16_t(bits));
    Write32(p + 20, imageSize);
}

// Depths below 8 bits are merged in with OR, so the row must be zeroed beforehand. Index depths
// need every colour of the image in `index`; `at` throws on a missing one.
void WriteRow(uint8_t* out, const wxImage& image, int y, int bits,
              const std::map<uint32_t, uint32_t>& index)
{
    const unsigned char* rgb = image.GetData() + size_t(y) * image.GetWidth() * 3;
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() + size_t(y) * image.GetWidth() : nullptr;
    for (int x = 0; x < image.GetWidth(); ++x, rgb += 3) {
        if (bits == 24 || bits == 32) {
            uint8_t* p = out + x * (bits / 8);
            p[0] = rgb[2];
            p[1] = rgb[1];
            p[2] = rgb[0];
            if (bits == 32)
                p[3] = alpha ? alpha[x] : 0;
            continue;
        }
        const uint32_t i = index.at(uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]);
        if (bits == 8)
            out[x] = uint8_t(i);
        else if (bits == 4)
            out[x / 2] |= uint8_t(i << (x % 2 ? 0 : 4));
        else
            out[x / 8] |= uint8_t(i << (7 - x % 8));
    }
}

} // namespace

int DibPaletteSize(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// Returns an empty vector for an invalid image, an unlisted depth or more colours than the table
// holds; colours are never reduced to fit. 16 bits can be read but not written.
std::vector<uint8_t> PackImageAsDib(const wxImage& image, int bits)
{
    if (!image.IsOk() || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return {};
    const size_t entries = size_t(DibPaletteSize(bits));
    std::vector<uint32_t> colours;
    std::map<uint32_t, uint32_t> index;
    if (entries != 0 && !CollectColours(image, entries, colours, index))
        return {};
    if (bits == 1)
        MonochromeTable(colours, index);

    const uint64_t stride = RowStride(image.GetWidth(), bits);
    const uint64_t imageSize = stride * uint64_t(image.GetHeight());
    // The zero fill also serves row padding and unused table entries. The table has its full
    // length even for few colours, as the header promises.
    std::vector<uint8_t> dib(InfoHeaderSize + 4 * entries + imageSize, 0);
    WriteHeader(dib.data(), image, bits, uint32_t(imageSize));
    for (size_t i = 0; i < colours.size(); ++i) {
        uint8_t* entry = dib.data() + InfoHeaderSize + 4 * i;
        entry[0] = uint8_t(colours[i]);
        entry[1] = uint8_t(colours[i] >> 8);
        entry[2] = uint8_t(colours[i] >> 16);
    }
    uint8_t* rows = dib.data() + InfoHeaderSize + 4 * entries;
    for (int y = 0; y < image.GetHeight(); ++y)
        WriteRow(rows + stride * uint64_t(image.GetHeight() - 1 - y), image, y, bits, index);
    return dib;
}

// Meant to be called with a null buffer for the size, then with a buffer of at least that size,
// since its length is not passed in. Each call packs the bitmap anew.
size_t BuildPackedDib(uint8_t* buffer, const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return 0;
    const int bits = bitmap.GetDepth() == 1 ? 1 : bitmap.HasAlpha() ? 32 : 24;
    const std::vector<uint8_t> dib = PackImageAsDib(bitmap.ConvertToImage(), bits);
    if (buffer && !dib.empty())
        std::memcpy(buffer, dib.data(), dib.size());
    return dib.size();
}

wxImage ReadPackedDib(const uint8_t* data, size_t size)
{
    if (!data || size < InfoHeaderSize)
        return wxImage();
    const DibInfo info = ParseInfo(data);
    if (!IsSupported(info))
        return wxImage();
    uint64_t offset = InfoHeaderSize;
    Masks masks = DefaultMasks(info.bits);
    if (info.compression == BitFields) {
        if (size < InfoHeaderSize + MaskBytes)
            return wxImage();
        masks = ReadMasks(data + InfoHeaderSize);
        offset += MaskBytes;
    }
    const Palette palette{data + offset, PaletteEntries(info)};
    offset += 4 * palette.count;
    // Also keeps the subtraction below from wrapping. The sum is 64 bits wide, so even the largest
    // entry count in a header cannot overflow it.
    if (offset > size)
        return wxImage();
    return DecodeRows(info, palette, masks, data + offset, size - size_t(offset));
}

wxImage DecodeDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize)
{
    if (!info || !bits || infoSize < InfoHeaderSize)
        return wxImage();
    const uint32_t headerSize = Read32(info);
    // Longer headers are accepted, and the colour table is looked for after their stated size, not
    // after 40 bytes.
    if (headerSize < InfoHeaderSize || headerSize > infoSize)
        return wxImage();
    const DibInfo header = ParseInfo(info);
    if (!IsSupported(header))
        return wxImage();
    uint64_t offset = headerSize;
    Masks masks = DefaultMasks(header.bits);
    if (header.compression == BitFields) {
        // Later header versions hold the masks; the basic one is followed by them.
        if (headerSize >= InfoHeaderSize + MaskBytes) {
            // The masks lie at byte 40 either way; here they are part of the header, so the offset
            // does not move on.
            masks = ReadMasks(info + InfoHeaderSize);
        } else {
            if (infoSize < offset + MaskBytes)
                return wxImage();
            masks = ReadMasks(info + offset);
            offset += MaskBytes;
        }
    }
    Palette palette{info + offset, PaletteEntries(header)};
    if (header.bits > 8) {
        palette.count = 0; // an optional table for palette devices; the pixels carry colours
    } else {
        // Some writers store only as many entries as the bitmap has pixels; indexes beyond the
        // table stored are drawn black.
        if (offset > infoSize)
            return wxImage();
        // With a 40-byte header and 48 bytes in all, 8 / 4 = 2 entries remain, even if the header
        // asks for 256.
        palette.count = std::min<uint64_t>(palette.count, (infoSize - offset) / 4);
    }
    return DecodeRows(header, palette, masks, bits, bitsSize);
}
