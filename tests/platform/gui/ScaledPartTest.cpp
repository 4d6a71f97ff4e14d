/*
 * Builds small noise-filled bitmaps in memory, decodes them, and checks that scaling one window of
 * an image gives the same bytes as cutting that window out of the fully scaled image. Each pixel
 * format passes through the decoder first, so the images under test have the alpha state that
 * decoding produces. One random generator feeds all the bitmaps in turn, so reordering the formats
 * or source sizes changes the pixels of later ones. A second test covers inputs for which no image
 * may come back.
 */
#include "platform/gui/PackedDib.h"
#include "platform/gui/ScaledPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Stores the low byte first, whatever the host's byte order. The caller must have sized the
// vector, as nothing is grown or checked here.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t v)
{
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(v >> (8 * i));
}

struct DibKind {
    const char* name;
    int bits;
    uint32_t compression;
    bool alpha; // 32-bit pixels whose fourth byte is used
};

// A bitmap of the kind with noise for pixels (and colour table), decoded as the player does.
wxImage NoiseBitmap(const DibKind& kind, int width, int height, std::mt19937& noise)
{
    const bool masks = kind.compression == 3;
    const size_t palette = 4 * size_t(DibPaletteSize(kind.bits));
    // Rows are padded to whole 32-bit units: 7 pixels at 24 bits are 168 bits, (168 + 31) / 32 = 6
    // units, so 24 bytes.
    const size_t stride = (size_t(width) * kind.bits + 31) / 32 * 4;
    // The buffer holds the 40-byte header, then three 4-byte masks if used, then the colour table.
    // Zero filling covers the header fields not set below.
    std::vector<uint8_t> info(40 + (masks ? 12 : 0) + palette, 0);
    Put32(info, 0, 40);
    Put32(info, 4, uint32_t(width));
    Put32(info, 8, uint32_t(height));
    Put16(info, 12, 1);
    Put16(info, 14, uint16_t(kind.bits));
    Put32(info, 16, kind.compression);
    if (masks) {
        const bool wide = kind.bits == 32;
        Put32(info, 40, wide ? 0x3FF00000 : 0xF800);
        Put32(info, 44, wide ? 0x000FFC00 : 0x07E0);
        Put32(info, 48, wide ? 0x000003FF : 0x001F);
    }
    // The colour table is the tail of the buffer, so counting back from the end finds it with or
    // without masks. With no table the loop does not run.
    for (size_t i = info.size() - palette; i < info.size(); ++i)
        info[i] = uint8_t(noise());
    std::vector<uint8_t> bits(stride * size_t(height));
    // The fourth byte of each 32-bit pixel stays 0 unless the kind uses it; the caller asserts
    // that such a bitmap decodes without alpha.
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = kind.bits == 32 && !kind.alpha && i % 4 == 3 ? 0 : uint8_t(noise());
    return DecodeDib(info.data(), info.size(), bits.data(), bits.size());
}

void ExpectSameImage(const wxImage& expected, const wxImage& actual)
{
    ASSERT_TRUE(actual.IsOk());
    // Sizes must agree before the memcmp, which reads 3 bytes per pixel from both buffers. A
    // failed ASSERT leaves only this helper, and the caller's loops go on.
    ASSERT_EQ(expected.GetSize(), actual.GetSize());
    const size_t pixels = size_t(expected.GetWidth()) * expected.GetHeight();
    EXPECT_EQ(0, std::memcmp(expected.GetData(), actual.GetData(), 3 * pixels));
    ASSERT_EQ(expected.HasAlpha(), actual.HasAlpha());
    if (expected.HasAlpha())
        EXPECT_EQ(0, std::memcmp(expected.GetAlpha(), actual.GetAlpha(), pixels));
    EXPECT_EQ(expected.HasMask(), actual.HasMask());
}

} // namespace

// The player scales only the part of a bitmap that its target rectangle shows; that part must
// be what scaling the whole bitmap would have put there.
TEST(ScaledPart, EqualsTheWindowOfTheWholeScaledImage)
{
    const DibKind kinds[] = {
        {"1 bit", 1, 0, false},          {"4 bits", 4, 0, false},          {"8 bits", 8, 0, false},
        {"16 bits", 16, 0, false},       {"16 bits, masks", 16, 3, false}, {"24 bits", 24, 0, false},
        {"32 bits", 32, 0, false},       {"32 bits, alpha", 32, 0, true},  {"32 bits, masks", 32, 3, false},
    };
    std::mt19937 noise(73);
    for (const DibKind& kind : kinds) {
        for (const wxSize source : {wxSize(7, 5), wxSize(6, 4), wxSize(1, 9)}) {
            wxImage plain = NoiseBitmap(kind, source.x, source.y, noise);
            ASSERT_TRUE(plain.IsOk()) << kind.name;
            ASSERT_EQ(kind.alpha, plain.HasAlpha()) << kind.name;
            // The sub-image is one column of rows 1 to 3, which fits even the 4-row source.
            const wxImage images[] = {plain, plain.Mirror(true), plain.Mirror(false), plain.GetSubImage(wxRect(0, 1, 1, 3))};
            for (const wxImage& image : images) {
                const int w = image.GetWidth(), h = image.GetHeight();
                // Stretched up, shrunk (by whole factors and not), up one way and down the other.
                const wxSize sizes[] = {{w, h},          {2 * w, 2 * h}, {13 * w + 5, 7 * h + 3}, {w / 2 + 1, h / 2 + 1},
                                        {1, 1},          {3 * w + 1, 1}, {2, 40 * h},             {w, 3 * h},
                                        {100003, 3},     {3, 99991},    {std::max(1, w / 2), std::max(1, h / 2)}};
                for (const wxSize& size : sizes) {
                    const wxImage whole = image.Scale(size.x, size.y);
                    // The whole, the corners, one pixel inside, a strip.
                    const int cw = std::min(size.x, 5), ch = std::min(size.y, 4);
                    const wxRect windows[] = {wxRect(size),
                                              wxRect(0, 0, cw, ch),
                                              wxRect(size.x - cw, size.y - ch, cw, ch),
                                              wxRect(size.x / 2, size.y / 3, 1, 1),
                                              wxRect(0, size.y / 2, size.x, 1)};
                    for (const wxRect& window : windows) {
                        // Skips the full window and the strip of the 100003-wide target, but its
                        // corners and single pixel are still compared. The product is taken in 64
                        // bits so that it cannot overflow int.
                        if (int64_t(window.width) * window.height > 100000)
                            continue;
                        SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(w) + "x" + std::to_string(h) +
                                     " to " + std::to_string(size.x) + "x" + std::to_string(size.y) + " window " +
                                     std::to_string(window.x) + "," + std::to_string(window.y) + " " +
                                     std::to_string(window.width) + "x" + std::to_string(window.height));
                        // The size passed is that of the whole target, and the window is in its
                        // coordinates.
                        ExpectSameImage(whole.GetSubImage(window), ScaledPart(image, size, window));
                    }
                }
            }
        }
    }
}

TEST(ScaledPart, RefusesWhatHasNoPixels)
{
    const wxImage image(4, 4);
    EXPECT_FALSE(ScaledPart(wxImage(), wxSize(4, 4), wxRect(0, 0, 1, 1)).IsOk());
    EXPECT_FALSE(ScaledPart(image, wxSize(0, 4), wxRect(0, 0, 1, 1)).IsOk());
    EXPECT_FALSE(ScaledPart(image, wxSize(4, 4), wxRect(0, 0, 0, 1)).IsOk());
    // Columns 3 and 4 are asked for but the target ends at column 3: a window that sticks out is
    // refused, not clipped.
    EXPECT_FALSE(ScaledPart(image, wxSize(4, 4), wxRect(3, 3, 2, 1)).IsOk());
}
