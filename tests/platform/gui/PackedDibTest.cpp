/*
 * Checks packing images into device-independent bitmaps held in one block of memory, and reading
 * them back. Most tests pack a small striped image, compare its size with a separately computed
 * row length, or edit header and table bytes and then read the result. The edits count on a
 * 40-byte header, then a colour table of four bytes an entry, then the rows. Damaged input has to
 * give an image that is not Ok, while a short colour table can still be read.
 */
#include "platform/gui/PackedDib.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An image of `colours` distinct colours in stripes, with an odd width so rows need padding.
wxImage Stripes(int colours, int width = 7, int height = 5)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The sum x + y reaches 10 in a 7 by 5 image, so at most 11 colours occur there. A
            // test that needs more must ask for a larger image: 20 by 5 reaches 23, enough for 17.
            const int k = (x + y) % colours;
            image.SetRGB(x, y, (k * 53) & 255, (k * 97 + 11) & 255, (k * 31 + 200) & 255);
        }
    return image;
}

// The size check must come before memcmp, which would otherwise read past the smaller image. Three
// bytes a pixel are compared, so alpha is left out.
void ExpectSamePixels(const wxImage& a, const wxImage& b)
{
    ASSERT_TRUE(b.IsOk());
    ASSERT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(0, std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3));
}

// Rounds a row up to whole 32-bit words: 7 pixels at 8 bits are 56 bits, (56 + 31) / 32 = 2 words,
// so 8 bytes. The 64-bit type keeps width times bits from overflowing.
uint64_t Stride(int width, int bits) { return (uint64_t(width) * bits + 31) / 32 * 4; }

// Overwrites four bytes, lowest first, without growing the vector, so at + 4 must not exceed its
// size.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(v >> (8 * i));
}

} // namespace

TEST(PackedDib, PaletteSizes)
{
    EXPECT_EQ(2, DibPaletteSize(1));
    EXPECT_EQ(16, DibPaletteSize(4));
    EXPECT_EQ(256, DibPaletteSize(8));
    for (int bits : {0, 2, 16, 24, 32})
        EXPECT_EQ(0, DibPaletteSize(bits));
}

TEST(PackedDib, RoundTripsAtEveryDepth)
{
    struct Case {
        int bits, colours;
    };
    for (const Case c : {Case{1, 2}, Case{4, 16}, Case{8, 200}, Case{24, 400}, Case{32, 400}}) {
        SCOPED_TRACE(c.bits);
        wxImage image = c.bits == 1 ? wxImage(7, 5) : Stripes(c.colours, c.bits > 8 ? 23 : 7, c.bits > 8 ? 20 : 5);
        if (c.bits == 1)
            image.SetRGB(wxRect(0, 0, 3, 5), 255, 255, 255);
        const std::vector<uint8_t> dib = PackImageAsDib(image, c.bits);
        // At 8 bits the 7 by 5 image takes 40 + 4 * 256 + 8 * 5 = 1104 bytes.
        EXPECT_EQ(40 + 4 * DibPaletteSize(c.bits) + Stride(image.GetWidth(), c.bits) * image.GetHeight(), dib.size());
        ExpectSamePixels(image, ReadPackedDib(dib.data(), dib.size()));
    }
}

TEST(PackedDib, KeepsAlphaAtThirtyTwoBits)
{
    wxImage image = Stripes(9);
    image.InitAlpha();
    image.SetAlpha(3, 2, 17);
    const std::vector<uint8_t> dib = PackImageAsDib(image, 32);
    const wxImage back = ReadPackedDib(dib.data(), dib.size());
    ASSERT_TRUE(back.HasAlpha());
    EXPECT_EQ(17, back.GetAlpha(3, 2));
    EXPECT_EQ(255, back.GetAlpha(0, 0));
}

TEST(PackedDib, RefusesMoreColoursThanThePaletteHolds)
{
    EXPECT_TRUE(PackImageAsDib(Stripes(17, 20, 5), 4).empty());
    EXPECT_TRUE(PackImageAsDib(Stripes(3), 1).empty());
    EXPECT_TRUE(PackImageAsDib(Stripes(3), 16).empty());
}

TEST(PackedDib, BitmapsAreStoredAtTheirOwnDepth)
{
    wxBitmap colour(Stripes(5, 9, 4));
    // With a null buffer the call only returns the size needed, here 40 + 28 * 4 = 152; the second
    // call fills a buffer of that size.
    EXPECT_EQ(40 + Stride(9, 24) * 4, BuildPackedDib(nullptr, colour));
    std::vector<uint8_t> buffer(BuildPackedDib(nullptr, colour));
    ASSERT_EQ(buffer.size(), BuildPackedDib(buffer.data(), colour));
    ExpectSamePixels(colour.ConvertToImage(), ReadPackedDib(buffer.data(), buffer.size()));

    // A 1-bit bitmap made from a black and white picture, so every pixel is defined.
    wxImage blackAndWhite(9, 4);
    blackAndWhite.SetRGB(wxRect(0, 0, 9, 4), 255, 255, 255);
    blackAndWhite.SetRGB(wxRect(0, 0, 4, 4), 0, 0, 0);
    // Without this single black pixel all rows would be equal, and a wrong row order would go
    // unnoticed.
    blackAndWhite.SetRGB(6, 2, 0, 0, 0);
    wxBitmap mono(blackAndWhite, 1);
    ASSERT_EQ(1, mono.GetDepth());
    EXPECT_EQ(40 + 8 + Stride(9, 1) * 4, BuildPackedDib(nullptr, mono));
    std::vector<uint8_t> monoBuffer(BuildPackedDib(nullptr, mono));
    ASSERT_EQ(monoBuffer.size(), BuildPackedDib(monoBuffer.data(), mono));
    ExpectSamePixels(blackAndWhite, ReadPackedDib(monoBuffer.data(), monoBuffer.size()));
    EXPECT_EQ(0u, BuildPackedDib(nullptr, wxBitmap()));
}

TEST(PackedDib, ColoursUsedGivesTheTableLength)
{
    // An 8-bit bitmap with a 16-entry table: the rows start at 40 + 64.
    const wxImage image = Stripes(16);
    std::vector<uint8_t> full = PackImageAsDib(image, 8);
    std::vector<uint8_t> dib(full.begin(), full.begin() + 40 + 64);
    // Skips table entries 16 to 255 and appends the rows, so the count at offset 32 must be set to
    // 16 to match.
    dib.insert(dib.end(), full.begin() + 40 + 1024, full.end());
    Put32(dib, 32, 16);
    ExpectSamePixels(image, ReadPackedDib(dib.data(), dib.size()));
}

TEST(PackedDib, ReadsTopDownRowsAndIndexesBeyondTheTableAsBlack)
{
    const wxImage image = Stripes(4);
    std::vector<uint8_t> dib = PackImageAsDib(image, 8);
    Put32(dib, 32, 2); // only two colours left in the table
    std::vector<uint8_t> shortTable(dib.begin(), dib.begin() + 48);
    shortTable.insert(shortTable.end(), dib.begin() + 40 + 1024, dib.end());
    const wxImage read = ReadPackedDib(shortTable.data(), shortTable.size());
    ASSERT_TRUE(read.IsOk());
    // Pixel (2, 4) has k = 6 % 4 = 2 and was red 106, green 205, blue 6 before the table was cut.
    EXPECT_EQ(0, read.GetRed(2, 4) + read.GetGreen(2, 4) + read.GetBlue(2, 4)); // index 2 of 2

    std::vector<uint8_t> topDown = PackImageAsDib(image, 24);
    // The height is at offset 8; 5 becomes 0xFFFFFFFB, and a negative height marks rows stored
    // from the top down.
    Put32(topDown, 8, uint32_t(-image.GetHeight()));
    EXPECT_EQ(image.GetRed(0, 0), ReadPackedDib(topDown.data(), topDown.size()).GetRed(0, image.GetHeight() - 1));
}

TEST(PackedDib, DamagedBitmapsGiveNoImage)
{
    const std::vector<uint8_t> good = PackImageAsDib(Stripes(16), 8);
    // Every truncation is refused, never read past its end (the sanitizer watches).
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        EXPECT_FALSE(ReadPackedDib(cut.data(), cut.size()).IsOk()) << n;
    }
    struct Field {
        size_t at;
        uint32_t value;
    };
    // Offsets 4 and 8 hold width and height, 14 the bit depth, 16 the compression and 32 the
    // colours used. The large values provoke overflow: 0x80000000 has no positive counterpart in
    // 32 bits, and 0x40000000 entries of four bytes wrap to 0.
    for (const Field f : {Field{4, 0}, Field{4, 0x7FFFFFFF}, Field{8, 0}, Field{8, 0x80000000}, Field{8, 0x7FFFFFFF},
                          Field{14, 7}, Field{14, 0}, Field{16, 1}, Field{32, 0xFFFFFFFF}, Field{32, 0x40000000}}) {
        std::vector<uint8_t> bad = good;
        // The depth has only 16 bits; Put32 here would also overwrite the first half of the
        // compression field.
        if (f.at == 14) {
            bad[14] = uint8_t(f.value);
            bad[15] = 0;
        } else {
            Put32(bad, f.at, f.value);
        }
        EXPECT_FALSE(ReadPackedDib(bad.data(), bad.size()).IsOk()) << f.at << " " << f.value;
    }
    EXPECT_FALSE(ReadPackedDib(nullptr, 100).IsOk());
}

TEST(PackedDib, SplitBitmapsOfMetafileRecords)
{
    const wxImage image = Stripes(3);
    const std::vector<uint8_t> dib = PackImageAsDib(image, 4);
    const size_t info = 40 + 64;
    ExpectSamePixels(image, DecodeDib(dib.data(), info, dib.data() + info, dib.size() - info));
    // A header-size field larger than the bytes given, is refused.
    std::vector<uint8_t> bad(dib.begin(), dib.begin() + info);
    Put32(bad, 0, 200);
    EXPECT_FALSE(DecodeDib(bad.data(), bad.size(), dib.data() + info, dib.size() - info).IsOk());
    // One byte less than the 40-byte header.
    EXPECT_FALSE(DecodeDib(dib.data(), 39, dib.data() + info, dib.size() - info).IsOk());
    // A table cut short keeps the colours it has; the others are black.
    const wxImage shortTable = DecodeDib(dib.data(), 44, dib.data() + info, dib.size() - info);
    ASSERT_TRUE(shortTable.IsOk());
    // The 44 bytes hold the header and one entry, so this needs the packer to give pixel (0, 0)
    // the first entry.
    EXPECT_EQ(image.GetBlue(0, 0), shortTable.GetBlue(0, 0));
    EXPECT_EQ(0, shortTable.GetRed(1, 0) + shortTable.GetGreen(1, 0) + shortTable.GetBlue(1, 0));
    // Unlike the table, the pixels may not be cut short: 3 bytes are given where 4 * 5 = 20 are
    // needed.
    EXPECT_FALSE(DecodeDib(dib.data(), info, dib.data() + info, 3).IsOk());
}
