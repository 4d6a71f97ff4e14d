/*
 * Checks that images survive being written as XPM text and read again, and that broken text is
 * refused. Encode turns an image into bytes, Decode turns bytes back into an image whose IsOk is
 * false on refusal, and Store puts the encoded form into a document's picture entry. Gradient
 * supplies the images and ExpectSamePixels compares them. For hand-written XPM text the toolkit's
 * own decoder is the yardstick.
 */
#include "app/PictureXpm.h"

#include "document/PictureObj.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/xpmdecod.h>

#include <cstring>
#include <string>

namespace {

// Many colours, so that a pixel takes more than one character.
wxImage Gradient(int width, int height)
{
    // Up to 37 by 19 the products with 7 and 13 stay below 256, so each pixel has its own red and
    // green pair: 37 by 19 gives 703 colours.
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 13),
                         static_cast<unsigned char>((x + y) * 3));
    return image;
}

void ExpectSamePixels(const wxImage& expected, const wxImage& actual)
{
    // A failed ASSERT leaves this helper, not the calling test. The validity and size checks must
    // come before memcmp, which reads 3 bytes per pixel from both images.
    ASSERT_TRUE(actual.IsOk());
    ASSERT_EQ(expected.GetWidth(), actual.GetWidth());
    ASSERT_EQ(expected.GetHeight(), actual.GetHeight());
    EXPECT_EQ(0, std::memcmp(expected.GetData(), actual.GetData(),
                             3u * expected.GetWidth() * expected.GetHeight()));
}

TEST(PictureXpm, AnImageComesBackPixelForPixel)
{
    const wxImage images[] = {Gradient(1, 1), Gradient(3, 2), Gradient(37, 19)};
    for (const wxImage& image : images) {
        SCOPED_TRACE(image.GetWidth());
        const std::vector<unsigned char> bytes = PictureXpm::Encode(image);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(0, std::memcmp(bytes.data(), "/* XPM */", 9));
        ExpectSamePixels(image, PictureXpm::Decode(bytes.data(), bytes.size()));
    }
}

// Pictures in this program's own form are decoded without the toolkit's decoder; every other
// form still goes through it. Both must give what the toolkit reads from the same lines.
TEST(PictureXpm, ReadsEveryFormAsTheToolkitDoes)
{
    // The first string gives width, height, number of colours and characters per pixel; the colour
    // lines follow, then one string per row. With 2 characters per pixel the row aaab is the
    // pixels aa and ab.
    const std::vector<std::vector<const char*>> pictures = {
        {"3 2 3 1", "a c #FF0000", "b c #00ff00", "c c #0000FF", "abc", "cba"},
        {"2 2 2 2", "aa c #102030", "ab c #a0B0C0", "aaab", "abaa"},
        {"2 1 2 1", "a\tc\t#102030", "b c #00FF00", "ab"},     // tabs: malformed
        {"1 1 1 2", "aa  c   #FF0000", "aa"},                 // blanks: malformed
        {"2 1 2 1", "a c red", "b c #00FF00", "ab"},          // a colour name
        {"2 1 2 1", "a c #F00", "b c #00FF00", "ab"},         // three hex digits
        {"2 1 2 1", "a s x c #FF0000", "b c #00FF00", "ab"},  // a symbolic name first
    };
    for (const auto& lines : pictures) {
        SCOPED_TRACE(lines[1]);
        std::string text = "/* XPM */\nstatic const char *p[] = {\n";
        for (const char* line : lines) text += std::string("\"") + line + "\",\n";
        text += "};\n";
        std::vector<const char*> array = lines;
        array.push_back(nullptr);
        // Keeps the toolkit from logging errors about the malformed forms while this object lives.
        wxLogNull quiet;
        wxXPMDecoder decoder;
        const wxImage expected = decoder.ReadData(array.data());
        const wxImage read =
            PictureXpm::Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        // A form the toolkit refuses must be refused by Decode as well.
        EXPECT_EQ(expected.IsOk(), read.IsOk());
        if (expected.IsOk()) ExpectSamePixels(expected, read);
    }
}

TEST(PictureXpm, AMaskedColourComesBackAsItsColour)
{
    wxImage image = Gradient(8, 4);
    image.SetMaskColour(0, 0, 0);  // the gradient's first pixel is black
    const std::vector<unsigned char> bytes = PictureXpm::Encode(image);
    // Colour bytes are compared, not the mask, so the pixel at 0,0 must come back black although
    // XPM can write a masked colour as None.
    ExpectSamePixels(image, PictureXpm::Decode(bytes.data(), bytes.size()));
}

TEST(PictureXpm, StoresAnXpmEntryWhoseSizeFollowsItsData)
{
    PictureObj entry;
    entry.Type = L"Dib";
    ASSERT_TRUE(PictureXpm::Store(entry, Gradient(5, 5)));
    EXPECT_EQ(std::wstring(L"XPM"), entry.Type.c_str());
    EXPECT_EQ(entry.Data.size(), entry.Size);
    ExpectSamePixels(Gradient(5, 5), PictureXpm::Decode(entry.Data.data(), entry.Size));

    PictureObj untouched;
    // An invalid image must make Store fail and leave the entry's size at 0.
    EXPECT_FALSE(PictureXpm::Store(untouched, wxImage()));
    EXPECT_EQ(0u, untouched.Size);
}

TEST(PictureXpm, RejectsBrokenTruncatedAndOversizedPictures)
{
    const std::vector<unsigned char> good = PictureXpm::Encode(Gradient(6, 6));
    // 60000 by 60000 pixels would need 10.8 billion bytes at 3 each, while the one row holds 2
    // characters.
    const std::string oversized =
        "/* XPM */\nstatic const char *p[] = {\n\"60000 60000 1 1\",\n\"a c #FF0000\",\n\"aa\"};\n";
    // The width is the largest signed 64-bit number; at 2 characters per pixel the row length no
    // longer fits that type.
    const std::string hugeWidth =
        "/* XPM */\nstatic const char *p[] = {\n\"9223372036854775807 1 1 2\",\n\"aa c #FF0000\",\n\"aa\"};\n";
    const std::string noHeader = "/* XPM */\nstatic const char *p[] = {\n};\n";
    const std::string notXpm = "BM this is no picture";
    const std::string keyTwice =
        "/* XPM */\nstatic const char *p[] = {\n\"2 1 2 1\",\n\"a c #FF0000\",\n\"a c #00FF00\",\n\"aa\"};\n";
    // The same after a transparent colour (the toolkit's path) and after a colour name.
    const std::string keyTwiceMasked =
        "/* XPM */\nstatic const char *p[] = {\n\"2 1 3 1\",\n\"a c None\",\n\"b c #FF0000\",\n\"b c #00FF00\",\n\"ab\"};\n";
    // Three colours are announced with 2 characters each, and aa is given first as red and later
    // as green, so the pixel aa would have two meanings.
    const std::string keyTwiceNamed =
        "/* XPM */\nstatic const char *p[] = {\n\"2 1 3 2\",\n\"aa c red\",\n\"ab c #FF0000\",\n\"aa c #00FF00\",\n\"aaab\"};\n";
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", {good.begin(), good.begin() + good.size() / 2}},
        {"header only", {good.begin(), good.begin() + 40}},
        {"oversized", {oversized.begin(), oversized.end()}},
        {"the largest width", {hugeWidth.begin(), hugeWidth.end()}},
        {"no header", {noHeader.begin(), noHeader.end()}},
        {"not xpm", {notXpm.begin(), notXpm.end()}},
        {"a colour key given twice", {keyTwice.begin(), keyTwice.end()}},
        {"a key twice after a transparent colour", {keyTwiceMasked.begin(), keyTwiceMasked.end()}},
        {"a key twice after a colour name", {keyTwiceNamed.begin(), keyTwiceNamed.end()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PictureXpm::Decode(c.bytes.data(), c.bytes.size()).IsOk());
    }
    // A null pointer is refused even when the size given with it is not 0.
    EXPECT_FALSE(PictureXpm::Decode(nullptr, 10).IsOk());
}

}  // namespace
