/*
 * Checks that metafiles keep their bytes, report their size and play to the right pixels, mostly
 * by rendering them into a white bitmap and probing it. Pictures come either from EmfDC, which
 * records ordinary drawing calls, or from RecordWriter and FigureWriter, which string together
 * single records so that a test controls the exact bytes. A writer starts with the header, takes
 * records in playing order and is finished once; Render then plays the result. Some tests
 * overwrite fields at known offsets to see damaged records left out, while others compare the
 * picture pixel by pixel with one drawn without the metafile or by another route.
 */
#include "platform/gui/EmfDC.h"
#include "platform/gui/EmfPlayer.h"
#include "platform/gui/EnhMetaFile.h"
#include "platform/gui/PackedDib.h"
#include "tests/gui_support/MetafileComparison.h"

#include <gtest/gtest.h>
#include <uemf.h>

#include <wx/dcmemory.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

// 96 pixels per 25.4 mm.
const ScreenResolution Screen96{960, 960, 254, 254};

// Overwrites four bytes in little-endian order, the byte order of metafile fields: 0x464D4521 is
// stored as 21 45 4D 46. Nothing is inserted, so the vector must already reach to at + 4.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(v >> (8 * i));
}

// A metafile of 200 x 100 pixels: a thick red line along the top, a blue filled rectangle on
// the left, large black text on the right.
EnhMetaFile Sample()
{
    EmfDC dc(wxSize(200, 100));
    dc.SetPen(wxPen(*wxRED, 3));
    dc.DrawLine(10, 10, 190, 10);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLUE_BRUSH);
    dc.DrawRectangle(20, 30, 60, 50);
    dc.SetFont(wxFontInfo(wxSize(0, 30)).FaceName("Liberation Sans").Bold());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText("WWW", 110, 40);
    return dc.Finish();
}

// Plays into a white bitmap, the picture stretched to `rect`.
wxImage Render(const EnhMetaFile& metafile, const wxSize& size, const wxRect& rect)
{
    wxBitmap bitmap(size, 24);
    {
        // The memory DC must be gone before the bitmap is converted, since the bitmap stays
        // selected into it until then; the inner block sees to that.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        metafile.Play(dc, rect);
    }
    return bitmap.ConvertToImage();
}

// Each channel may be off by up to 39, which lets smoothed edges and rounding pass. Against white,
// a channel of 216 still matches and one of 215 does not. The test colours lie much further apart
// than this.
bool IsColour(const wxImage& image, int x, int y, const wxColour& colour)
{
    return std::abs(image.GetRed(x, y) - colour.Red()) < 40 && std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) < 40;
}

// A pixel is dark when its three channels add up to less than 200. Black text counts, while pure
// red or blue, with a sum of 255, does not.
int DarkPixels(const wxImage& image, const wxRect& area)
{
    int count = 0;
    for (int y = area.y; y < area.GetBottom(); ++y)
        for (int x = area.x; x < area.GetRight(); ++x)
            count += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 200;
    return count;
}

// Builds a metafile from records made with libUEMF: a header for a frame of the given pixels
// at 96 dpi, the records, an end record.
class RecordWriter {
public:
    explicit RecordWriter(const wxSize& size)
    {
        // Bounds are in pixels and include their last one, so a width of 200 ends at 199. The
        // frame is in hundredths of a millimetre, 2540 to the inch, and adding 95 before dividing
        // by 96 rounds it up: 200 pixels are 5291.67, stored as 5292.
        const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(size.x - 1, size.y - 1));
        const U_RECTL frame = rectl_set(point32_set(0, 0), point32_set((size.x * 2540 + 95) / 96, (size.y * 2540 + 95) / 96));
        // 960 pixels over 254 mm, which is ten inches, make the reference device 96 dpi.
        Add(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(960, 960), sizel_set(254, 254), 0));
    }
    // Takes ownership of a record allocated by libUEMF: copies as many bytes as the record's own
    // size field says and frees it. The pointer must not be used again. A null record fails the
    // test and appends nothing, but the assertion leaves only this method, so the calling test
    // runs on.
    void Add(char* record)
    {
        ASSERT_NE(nullptr, record);
        const uint32_t n = reinterpret_cast<U_EMR*>(record)->nSize;
        bytes.insert(bytes.end(), record, record + n);
        std::free(record);
    }
    // Closes the picture with the end record and then fills in header fields that are known only
    // now. The total size goes to offset 48 and must be written after the end record was added, as
    // it counts that record too. Each call appends another end record, so a writer is finished
    // once.
    EnhMetaFile Finish()
    {
        EMFTRACK track{};
        Add(U_EMREOF_set(0, nullptr, &track));
        Put32(bytes, 48, uint32_t(bytes.size()));
        // Room for the object handles that the records create; the tests here use only the low
        // numbers 1 and 2.
        bytes[56] = 8; // handles
        return EnhMetaFile(bytes);
    }
    // Open to the tests, which read its size between two records to learn the offset at which the
    // next one starts.
    std::vector<uint8_t> bytes;
};

} // namespace

TEST(EnhMetaFile, GivesItsBytesBackUnchanged)
{
    const EnhMetaFile made = Sample();
    ASSERT_TRUE(made.IsOk());
    const std::vector<uint8_t> bytes = made.GetBits();
    const EnhMetaFile read(bytes.data(), bytes.size());
    ASSERT_TRUE(read.IsOk());
    EXPECT_EQ(bytes, read.GetBits());
    std::vector<uint8_t> copy(bytes.size());
    EXPECT_EQ(bytes.size(), read.CopyBits(copy.data(), copy.size()));
    EXPECT_EQ(bytes, copy);
    // With less room than the metafile needs, the answer is the number of bytes copied, not the
    // full size.
    EXPECT_EQ(10u, read.CopyBits(copy.data(), 10));
}

TEST(EnhMetaFile, RefusesBytesWithoutAMetafileHeader)
{
    const std::vector<uint8_t> good = Sample().GetBits();
    // One header field overwritten with a bad value; each entry is applied to a fresh copy of a
    // good metafile, so a refusal can be put down to that one field.
    struct Damage {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // The offsets are those of the header: type at 0, where 1 would be right, its size at 4 and
    // the signature at 40. The wrong signature differs from the right one in its lowest bit only.
    // A size of 90 is large enough but not a multiple of four.
    for (const Damage d : {Damage{"type", 0, 2}, Damage{"size below the header", 4, 84}, Damage{"odd size", 4, 90},
                           Damage{"size beyond the bytes", 4, uint32_t(good.size() + 4)},
                           Damage{"signature", 40, 0x464D4521}}) {
        std::vector<uint8_t> bad = good;
        Put32(bad, d.at, d.value);
        EXPECT_FALSE(EnhMetaFile(bad).IsOk()) << d.what;
    }
    // The smallest header has 88 bytes, so this is one byte short although every field in it is
    // good.
    EXPECT_FALSE(EnhMetaFile(good.data(), 87).IsOk());
    EXPECT_FALSE(EnhMetaFile(nullptr, 0).IsOk());
    // An empty metafile answers with the size (-1, -1), as does one whose screen resolution cannot
    // be used.
    EXPECT_EQ(wxSize(-1, -1), EnhMetaFile().GetNaturalSize(Screen96));
}

TEST(EnhMetaFile, NaturalSizeComesFromTheFrameAtTheScreensResolution)
{
    // A frame reaching 52.92 mm right and 26.46 mm down is 200 x 100 pixels at 96 dpi.
    RecordWriter writer(wxSize(200, 100));
    const EnhMetaFile metafile = writer.Finish();
    EXPECT_EQ(5292, metafile.GetHeader().frame.right);
    EXPECT_EQ(wxSize(200, 100), metafile.GetNaturalSize(Screen96));
    // Only the right and bottom edges count, not the width.
    std::vector<uint8_t> shifted = metafile.GetBits();
    // The frame is now only 2646 wide, half of what it was, but its right edge is still 5292. The
    // size stays 5292 * 960 / 25400 = 200 pixels.
    Put32(shifted, 24, 2646); // frame left
    EXPECT_EQ(wxSize(200, 100), EnhMetaFile(shifted).GetNaturalSize(Screen96));
    // Twice the pixels over the same 254 mm double the width only; the two directions are computed
    // apart.
    EXPECT_EQ(wxSize(400, 100), metafile.GetNaturalSize({1920, 960, 254, 254}));
    // A screen zero millimetres wide gives nothing to divide by, so the whole size is refused, not
    // just the width.
    EXPECT_EQ(wxSize(-1, -1), metafile.GetNaturalSize({960, 960, 0, 254}));
    EXPECT_EQ(wxSize(200, 100), Sample().GetNaturalSize(Screen96));
}

TEST(EnhMetaFile, PlaysLinesShapesAndTextStretchedIntoTheRectangle)
{
    const EnhMetaFile metafile = Sample();
    // Twice the natural size, moved by (10, 20).
    const wxImage image = Render(metafile, wxSize(420, 230), wxRect(10, 20, 400, 200));
    // A point (x, y) of the picture appears at (10 + 2x, 20 + 2y), and the sums are written out to
    // show the picture's own coordinates. The first probe is (100, 10) on the red line, the next
    // (50, 55) in the rectangle and the third (50, 90) below it.
    EXPECT_TRUE(IsColour(image, 10 + 2 * 100, 20 + 2 * 10, *wxRED));
    EXPECT_TRUE(IsColour(image, 10 + 2 * 50, 20 + 2 * 55, *wxBLUE));
    EXPECT_TRUE(IsColour(image, 10 + 2 * 50, 20 + 2 * 90, *wxWHITE));
    EXPECT_TRUE(IsColour(image, 5, 5, *wxWHITE));
    // The text lies right of x 110 and below y 40 of the picture, about 60 pixels high here.
    EXPECT_GT(DarkPixels(image, wxRect(10 + 220, 20 + 80, 180, 70)), 500);
    EXPECT_EQ(0, DarkPixels(image, wxRect(10 + 220, 20 + 150, 180, 40)));
}

TEST(EnhMetaFile, PlaysMappingModesClippingAndBitmaps)
{
    RecordWriter w(wxSize(100, 100));
    // Logical units of 1/1000 of the picture, drawn through an anisotropic mapping.
    w.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    // 1000 logical units fall on 100 pixels, ten to a pixel. Rendered at 200 pixels below, one
    // image pixel is five units, so the ellipse's lower edge at 500 comes out at y 100 and the
    // bitmap's top at 600 at y 120.
    w.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(1000, 1000)));
    w.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(100, 100)));
    w.Add(U_EMRCREATEBRUSHINDIRECT_set(1, logbrush_set(U_BS_SOLID, colorref3_set(0, 160, 0), 0)));
    w.Add(U_EMRSELECTOBJECT_set(1));
    // Without a pen the ellipse has no outline, so what shows comes from the brush alone.
    w.Add(U_EMRSELECTOBJECT_set(U_NULL_PEN));
    // The green ellipse is clipped to the picture's left half.
    w.Add(U_EMRINTERSECTCLIPRECT_set(rectl_set(point32_set(0, 0), point32_set(500, 1000))));
    w.Add(U_EMRELLIPSE_set(rectl_set(point32_set(0, 0), point32_set(1000, 500))));
    // Replaces the clip of the left half by the whole picture; otherwise the blue half of the
    // bitmap would be cut away. Regions are given in device pixels, so the mapping above does not
    // apply and 100 is the full width.
    U_RECTL whole = rectl_set(point32_set(0, 0), point32_set(100, 100)); // device pixels
    PU_RGNDATA region = rgndata_set(rgndataheader_set(1, whole), &whole);
    w.Add(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, region));
    std::free(region);
    // A 2 x 1 bitmap (red, blue) stretched over the lower half.
    wxImage two(2, 1);
    two.SetRGB(0, 0, 255, 0, 0);
    two.SetRGB(1, 0, 0, 0, 255);
    // The packed bitmap is a 40-byte header followed directly by the pixels, as 24-bit colour has
    // no colour table. That is why the header pointer, the pixel pointer and the pixel size are
    // all taken from offset 40, here and in the later tests.
    std::vector<uint8_t> dib = PackImageAsDib(two, 24);
    w.Add(U_EMRSTRETCHDIBITS_set(rectl_set(point32_set(0, 0), point32_set(99, 99)), point32_set(0, 600),
                                 point32_set(1000, 400), point32_set(0, 0), point32_set(2, 1), U_DIB_RGB_COLORS,
                                 U_SRCCOPY, reinterpret_cast<PU_BITMAPINFO>(dib.data()), uint32_t(dib.size() - 40),
                                 reinterpret_cast<char*>(dib.data() + 40)));
    const wxImage image = Render(w.Finish(), wxSize(200, 200), wxRect(0, 0, 200, 200));
    EXPECT_TRUE(IsColour(image, 60, 50, wxColour(0, 160, 0)));
    // Inside the ellipse but right of x 100, where the clip at 500 units ends.
    EXPECT_TRUE(IsColour(image, 140, 50, *wxWHITE));
    EXPECT_TRUE(IsColour(image, 50, 160, *wxRED));
    EXPECT_TRUE(IsColour(image, 150, 160, *wxBLUE));
    // Lies between the ellipse, which ends at y 100, and the bitmap, which begins at y 120.
    EXPECT_TRUE(IsColour(image, 100, 110, *wxWHITE));
}

TEST(EnhMetaFile, RecordsThatLeaveTheirBytesAreSkipped)
{
    RecordWriter w(wxSize(100, 100));
    w.Add(U_EMRSELECTOBJECT_set(U_BLACK_BRUSH));
    const U_POINTL square[4] = {point32_set(10, 10), point32_set(40, 10), point32_set(40, 40), point32_set(10, 40)};
    // The offsets at which the records start are noted while writing; the damage below and the
    // truncations are reckoned from them.
    const size_t polygonAt = w.bytes.size();
    w.Add(U_EMRPOLYGON_set(rectl_set(square[0], square[2]), 4, square));
    // A new wxImage is cleared to black, so the stretched pixel shows as a black square from 50 to
    // 90.
    wxImage one(1, 1);
    std::vector<uint8_t> dib = PackImageAsDib(one, 24);
    const size_t blitAt = w.bytes.size();
    w.Add(U_EMRSTRETCHDIBITS_set(rectl_set(point32_set(0, 0), point32_set(99, 99)), point32_set(50, 50),
                                 point32_set(40, 40), point32_set(0, 0), point32_set(1, 1), U_DIB_RGB_COLORS, U_SRCCOPY,
                                 reinterpret_cast<PU_BITMAPINFO>(dib.data()), uint32_t(dib.size() - 40),
                                 reinterpret_cast<char*>(dib.data() + 40)));
    const size_t blitEnd = w.bytes.size();
    const EnhMetaFile good = w.Finish();
    // The undamaged picture must show both figures first, or the checks for a missing one would
    // prove nothing.
    const wxImage drawn = Render(good, wxSize(100, 100), wxRect(0, 0, 100, 100));
    ASSERT_TRUE(IsColour(drawn, 25, 25, *wxBLACK));
    ASSERT_TRUE(IsColour(drawn, 70, 70, *wxBLACK));

    struct Damage {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Adds up to 48, the first of four fields: header offset, header size, pixel offset and pixel
    // size. The bitmap header itself starts 80 bytes into the record, with its width 4 bytes
    // further on.
    const size_t blitFields = blitAt + 8 + 16 + 8 + 8 + 8; // behind type, size, bounds, dest, src, cSrc
    // The point count stands 24 bytes into the polygon record. At 8 bytes a point, 0x40000000
    // points come to 0x200000000 bytes, which is zero in 32 bits, so a size check that wraps would
    // let it through. A count of 5 asks for just one point more than is stored. The offsets close
    // to 0xFFFFFFFF wrap in the same way once a length is added.
    for (const Damage d : {Damage{"point count", polygonAt + 24, 0x40000000},
                           Damage{"point count", polygonAt + 24, 5},
                           Damage{"bitmap header offset", blitFields, 0xFFFFFFF0},
                           Damage{"bitmap header bytes", blitFields + 4, 0x7FFFFFFF},
                           Damage{"pixel offset", blitFields + 8, 0xFFFFFFFC},
                           Damage{"pixel bytes", blitFields + 12, 0x10000},
                           Damage{"bitmap width", blitAt + 80 + 4, 0x7FFF0000}}) {
        std::vector<uint8_t> bad = good.GetBits();
        Put32(bad, d.at, d.value);
        const wxImage image = Render(EnhMetaFile(bad), wxSize(100, 100), wxRect(0, 0, 100, 100));
        // Only the damaged record may vanish: damage before the blit hides the polygon and leaves
        // the bitmap, and the other way round.
        const bool polygon = d.at < blitAt;
        EXPECT_EQ(!polygon, IsColour(image, 25, 25, *wxBLACK)) << d.what;
        EXPECT_EQ(polygon, IsColour(image, 70, 70, *wxBLACK)) << d.what;
    }
    // A record whose size runs past the end stops the walk; every truncation plays safely and
    // draws the records before the cut.
    std::vector<uint8_t> bytes = good.GetBits();
    // Cuts at every multiple of four from the smallest header on, so the end falls on record
    // boundaries as well as inside the records.
    for (size_t n = EnhMetaFile::MinHeaderSize; n < bytes.size(); n += 4) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        // The header's size field is brought down to the bytes that are left, as a header longer
        // than the data would be refused as a whole. From 108 bytes on it keeps its real size.
        Put32(cut, 4, std::min<uint32_t>(uint32_t(n), 108));
        const wxImage image = Render(EnhMetaFile(cut), wxSize(100, 100), wxRect(0, 0, 100, 100));
        if (n < 108)
            continue; // the header's own size is cut: no picture to draw
        // The polygon ends where the blit begins, so it is complete from blitAt on; the bitmap
        // needs everything up to blitEnd.
        EXPECT_EQ(n >= blitAt, IsColour(image, 25, 25, *wxBLACK));
        EXPECT_EQ(n >= blitEnd, IsColour(image, 70, 70, *wxBLACK));
        EXPECT_TRUE(IsColour(image, 5, 5, *wxWHITE));
        EXPECT_TRUE(IsColour(image, 95, 95, *wxWHITE));
    }
}

TEST(EnhMetaFile, DegenerateFiguresAndRegionsDoNotUpsetTheToolkit)
{
    // Each of these once reached a toolkit assert (which the harness turns into a failure).
    RecordWriter w(wxSize(50, 50));
    // A path with nothing but a starting point has no area to fill.
    w.Add(U_EMRBEGINPATH_set());
    w.Add(U_EMRMOVETOEX_set(point32_set(5, 5)));
    w.Add(U_EMRENDPATH_set());
    w.Add(U_EMRFILLPATH_set(rectl_set(point32_set(0, 0), point32_set(49, 49))));
    const U_POINTL two[2] = {point32_set(1, 1), point32_set(9, 9)};
    const uint32_t counts[1] = {2};
    w.Add(U_EMRPOLYPOLYGON_set(rectl_set(point32_set(0, 0), point32_set(49, 49)), 1, counts, 2, two));
    w.Add(U_EMRPOLYGON_set(rectl_set(point32_set(0, 0), point32_set(49, 49)), 2, two));
    // A region made of one empty rectangle is copied into the clip and then moved, so both steps
    // work on a clip with nothing in it.
    U_RECTL none = rectl_set(point32_set(0, 0), point32_set(0, 0));
    PU_RGNDATA empty = rgndata_set(rgndataheader_set(1, none), &none);
    w.Add(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, empty));
    std::free(empty);
    w.Add(U_EMROFFSETCLIPRGN_set(point32_set(3, 3)));
    // The same again by way of a path: an empty one is intersected with the clip, and the result
    // is moved.
    w.Add(U_EMRBEGINPATH_set());
    w.Add(U_EMRENDPATH_set());
    w.Add(U_EMRSELECTCLIPPATH_set(U_RGN_AND));
    w.Add(U_EMROFFSETCLIPRGN_set(point32_set(3, 3)));
    // The corners are given the wrong way round, lower right first.
    w.Add(U_EMRRECTANGLE_set(rectl_set(point32_set(40, 40), point32_set(10, 10))));
    // Arcs far larger than any target: their piece count stays bounded.
    w.Add(U_EMRARC_set(rectl_set(point32_set(-2000000000, -2000000000), point32_set(2000000000, 2000000000)),
                       point32_set(0, 0), point32_set(1, 1)));
    // The radius is unsigned and too large for a signed 32-bit number, whose limit is 2147483647,
    // so it must not be narrowed on the way.
    w.Add(U_EMRANGLEARC_set(point32_set(0, 0), 4000000000u, 0.0f, 360.0f));
    // Nothing lands outside the figures that fit the picture.
    const wxImage image = Render(w.Finish(), wxSize(50, 50), wxRect(0, 0, 50, 50));
    // The rectangle's far corner is at 40, and 42 leaves room for the width of its outline. ASSERT
    // stops at the first stray pixel instead of reporting up to hundreds of them.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            if (x > 42 || y > 42)
                ASSERT_TRUE(IsColour(image, x, y, *wxWHITE)) << x << "," << y;
}

TEST(EnhMetaFile, PlayerNamesTheRecordsItDraws)
{
    // The list includes records that only change state, such as the mapping mode and the clip, as
    // the player acts on those too.
    for (uint32_t type : {U_EMR_POLYLINE16, U_EMR_ELLIPSE, U_EMR_EXTTEXTOUTW, U_EMR_STRETCHDIBITS, U_EMR_SETMAPMODE,
                          U_EMR_INTERSECTCLIPRECT})
        EXPECT_TRUE(EmfPlayer::Handles(type)) << type;
    EXPECT_FALSE(EmfPlayer::Handles(U_EMR_GRADIENTFILL));
    EXPECT_FALSE(EmfPlayer::Handles(U_EMR_HEADER));
}

namespace {

// What a figure must draw: pixels that must be inked (something within a pixel of the point
// is not white) and pixels that must stay white (nothing within two pixels).
struct Expectation {
    std::vector<wxPoint> ink;
    std::vector<wxPoint> blank;
};

// Looks through the square of 2 * radius + 1 pixels around the point and leaves out what falls
// outside the image. Any pixel that is not white counts, whatever its colour, so a test that cares
// about the colour has to check that separately.
bool InkNear(const wxImage& image, const wxPoint& p, int radius)
{
    for (int y = p.y - radius; y <= p.y + radius; ++y)
        for (int x = p.x - radius; x <= p.x + radius; ++x)
            if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() && !IsColour(image, x, y, *wxWHITE))
                return true;
    return false;
}

// The 3-pixel pen covers one pixel either side of a line's centre and a blank point is searched
// two pixels around. A blank point must therefore keep at least four pixels from the centre of any
// upright or level line.
void ExpectDrawn(const wxImage& image, const Expectation& e)
{
    for (const wxPoint& p : e.ink)
        EXPECT_TRUE(InkNear(image, p, 1)) << "no ink at " << p.x << "," << p.y;
    for (const wxPoint& p : e.blank)
        EXPECT_FALSE(InkNear(image, p, 2)) << "ink at " << p.x << "," << p.y;
}

// A 100 x 100 picture drawn with a black pen 3 pixels wide and a red brush, played 1:1.
class FigureWriter : public RecordWriter {
public:
    // The base class writes the header first, which has to be the first record. The pen then takes
    // handle 1 and the brush handle 2, and both stay selected for the records a test adds.
    FigureWriter() : RecordWriter(wxSize(100, 100))
    {
        Add(U_EMRCREATEPEN_set(1, logpen_set(U_PS_SOLID, point32_set(3, 0), colorref3_set(0, 0, 0))));
        Add(U_EMRSELECTOBJECT_set(1));
        Add(U_EMRCREATEBRUSHINDIRECT_set(2, logbrush_set(U_BS_SOLID, colorref3_set(255, 0, 0), 0)));
        Add(U_EMRSELECTOBJECT_set(2));
    }
    // Finishes the writer, so it can be called only once and no record may be added afterwards.
    wxImage Played() { return Render(Finish(), wxSize(100, 100), wxRect(0, 0, 100, 100)); }
};

// Bounds include their last pixel, hence 99. The points records get these bounds whatever part of
// the picture their figure covers.
const U_RECTL AllOf100 = rectl_set(point32_set(0, 0), point32_set(99, 99));

// Declared without a general body, so that only the two point types specialised below can be used.
template <class Point> std::vector<Point> Points(std::initializer_list<wxPoint> points);
template <> std::vector<U_POINTL> Points(std::initializer_list<wxPoint> points)
{
    std::vector<U_POINTL> out;
    for (const wxPoint& p : points)
        out.push_back(point32_set(p.x, p.y));
    return out;
}
// The coordinates are cut to 16 bits and must lie between -32768 and 32767; those in the tests
// stay within 0 to 100.
template <> std::vector<U_POINT16> Points(std::initializer_list<wxPoint> points)
{
    std::vector<U_POINT16> out;
    for (const wxPoint& p : points)
        out.push_back(point16_set(int16_t(p.x), int16_t(p.y)));
    return out;
}

// Record makers of the 32- and 16-bit point forms, in one signature.
using PointsRecord32 = char* (*)(const U_RECTL, const uint32_t, const U_POINTL*);
using PointsRecord16 = char* (*)(const U_RECTL, const uint32_t, const U_POINT16*);

// Converts the points to the form the record wants and hands their count and address to the maker.
// The converted points live only until this function returns, and the record is built and added
// before that.
template <class Point, class Make> void AddPointsOf(FigureWriter& w, Make make, std::initializer_list<wxPoint> points)
{
    const std::vector<Point> p = Points<Point>(points);
    w.Add(make(AllOf100, uint32_t(p.size()), p.data()));
}

// The overload is chosen by the signature of the record maker, so a test names only the maker and
// writes its points the same way for both widths.
void AddPoints(FigureWriter& w, PointsRecord32 make, std::initializer_list<wxPoint> points)
{
    AddPointsOf<U_POINTL>(w, make, points);
}

void AddPoints(FigureWriter& w, PointsRecord16 make, std::initializer_list<wxPoint> points)
{
    AddPointsOf<U_POINT16>(w, make, points);
}

// An arch that leans to the right: swapping its control points moves it far from where it is.
const wxPoint2DDouble Arch[4] = {{10, 90}, {15, 10}, {90, 40}, {80, 90}};

// The point of a cubic Bezier curve at t, with the usual four weights, rounded to whole pixels. At
// t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, which for Arch gives x = 405 / 8 and y = 330 / 8,
// so (51, 41).
wxPoint OnCurve(const wxPoint2DDouble (&c)[4], double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    return wxPoint(int(std::lround(a * c[0].m_x + b * c[1].m_x + d * c[2].m_x + e * c[3].m_x)),
                   int(std::lround(a * c[0].m_y + b * c[1].m_y + d * c[2].m_y + e * c[3].m_y)));
}

Expectation ArchDrawn()
{
    // The curve that a player mixing up the two control points would draw. At t = 0.2 the right
    // curve passes (20, 54) and this one (42, 63). The middle is left out of the blank points
    // because both control points weigh 3/8 there, so the two curves meet.
    const wxPoint2DDouble swapped[4] = {Arch[0], Arch[2], Arch[1], Arch[3]};
    Expectation e;
    for (double t : {0.0, 0.2, 0.5, 0.8, 1.0})
        e.ink.push_back(OnCurve(Arch, t));
    for (double t : {0.2, 0.8})
        e.blank.push_back(OnCurve(swapped, t));
    e.blank.push_back(wxPoint(15, 12)); // the control points are not on the curve
    e.blank.push_back(wxPoint(90, 40));
    e.blank.push_back(wxPoint(45, 90)); // nor is the chord
    return e;
}

} // namespace

TEST(EnhMetaFile, PlaysBezierCurvesOfEveryForm)
{
    const std::initializer_list<wxPoint> whole = {{10, 90}, {15, 10}, {90, 40}, {80, 90}};
    // The start is missing because these records begin at the current position, which a move
    // record has to set beforehand.
    const std::initializer_list<wxPoint> behindStart = {{15, 10}, {90, 40}, {80, 90}};
    struct Case {
        const char* what;
        std::function<void(FigureWriter&)> draw;
    };
    const Case cases[] = {
        {"32-bit", [&](FigureWriter& w) { AddPoints(w, U_EMRPOLYBEZIER_set, whole); }},
        {"16-bit", [&](FigureWriter& w) { AddPoints(w, U_EMRPOLYBEZIER16_set, whole); }},
        {"32-bit from the position",
         [&](FigureWriter& w) {
             w.Add(U_EMRMOVETOEX_set(point32_set(10, 90)));
             AddPoints(w, U_EMRPOLYBEZIERTO_set, behindStart);
         }},
        {"16-bit from the position",
         [&](FigureWriter& w) {
             w.Add(U_EMRMOVETOEX_set(point32_set(10, 90)));
             AddPoints(w, U_EMRPOLYBEZIERTO16_set, behindStart);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureWriter w;
        c.draw(w);
        ExpectDrawn(w.Played(), ArchDrawn());
    }

    // The curves from the position move it to their end; the others leave it.
    for (PointsRecord32 make : {U_EMRPOLYBEZIERTO_set, U_EMRPOLYBEZIER_set}) {
        const bool moves = make == U_EMRPOLYBEZIERTO_set;
        SCOPED_TRACE(moves);
        FigureWriter w;
        w.Add(U_EMRMOVETOEX_set(point32_set(10, 90)));
        AddPoints(w, make, moves ? behindStart : whole);
        // Draws on from wherever the position is now. From the curve's end (80, 90) the line's
        // middle is about (88, 75); from the untouched start (10, 90) it is about (52, 75). Ink at
        // one and none at the other tells which it was.
        w.Add(U_EMRLINETO_set(point32_set(95, 60)));
        const wxImage image = w.Played();
        EXPECT_EQ(moves, InkNear(image, wxPoint(88, 75), 1));
        EXPECT_EQ(!moves, InkNear(image, wxPoint(52, 75), 1));
    }
}

TEST(EnhMetaFile, PlaysLinesAndPolygonsOfEveryForm)
{
    // An open corner along the top and down the right: the closing edge is not drawn.
    // What must be inked and blank, a point inside (of the brush's colour when filled, else
    // white) and a point on an edge (drawn by the pen).
    struct Shape {
        Expectation expected;
        wxPoint inside, edge;
    };
    // The edge that would close the figure runs from (90, 80) back to (10, 20) and passes through
    // (30, 35) and (50, 50). Both must stay blank here, while the triangle below needs ink at (50,
    // 50) because a polygon does close itself.
    const Shape corner{{{{50, 20}, {90, 50}, {10, 20}, {90, 80}}, {{50, 50}, {30, 35}, {50, 80}}}, {75, 35}, {50, 20}};
    const Shape triangle{{{{50, 20}, {90, 50}, {50, 50}}, {{30, 65}, {10, 80}}}, {75, 35}, {50, 20}};
    // The blank points lie where a line would run if the two strokes were joined: at either end
    // from one to the other, or across the middle from (90, 10) to (10, 90).
    const Shape twoStrokes{{{{50, 10}, {50, 90}}, {{10, 50}, {90, 50}, {50, 50}}}, {50, 50}, {50, 10}};
    // The two squares touch nowhere; the blank points lie in the two empty quarters and between
    // them.
    const Shape twoSquares{{{{25, 25}, {75, 75}, {10, 25}, {40, 25}}, {{75, 25}, {25, 75}, {50, 50}}}, {25, 25}, {10, 25}};
    // Points per stroke and per square. They must add up to the totals passed with them, 4 and 8.
    const uint32_t twoCounts[2] = {2, 2};
    const uint32_t squareCounts[2] = {4, 4};
    struct Case {
        const char* what;
        std::function<void(FigureWriter&)> draw;
        Shape shape;
        bool filled;
    };
    const Case cases[] = {
        {"poly-line", [](FigureWriter& w) { AddPoints(w, U_EMRPOLYLINE_set, {{10, 20}, {90, 20}, {90, 80}}); }, corner,
         false},
        {"poly-line 16", [](FigureWriter& w) { AddPoints(w, U_EMRPOLYLINE16_set, {{10, 20}, {90, 20}, {90, 80}}); },
         corner, false},
        {"poly-line from the position",
         [](FigureWriter& w) {
             w.Add(U_EMRMOVETOEX_set(point32_set(10, 20)));
             AddPoints(w, U_EMRPOLYLINETO_set, {{90, 20}, {90, 80}});
         },
         corner, false},
        {"poly-line 16 from the position",
         [](FigureWriter& w) {
             w.Add(U_EMRMOVETOEX_set(point32_set(10, 20)));
             AddPoints(w, U_EMRPOLYLINETO16_set, {{90, 20}, {90, 80}});
         },
         corner, false},
        {"line to",
         [](FigureWriter& w) {
             w.Add(U_EMRMOVETOEX_set(point32_set(10, 20)));
             w.Add(U_EMRLINETO_set(point32_set(90, 20)));
             w.Add(U_EMRLINETO_set(point32_set(90, 80)));
         },
         corner, false},
        {"polygon", [](FigureWriter& w) { AddPoints(w, U_EMRPOLYGON_set, {{10, 20}, {90, 20}, {90, 80}}); }, triangle,
         true},
        {"polygon 16", [](FigureWriter& w) { AddPoints(w, U_EMRPOLYGON16_set, {{10, 20}, {90, 20}, {90, 80}}); },
         triangle, true},
        {"poly-poly-line",
         [&](FigureWriter& w) {
             const auto p = Points<U_POINTL>({{10, 10}, {90, 10}, {10, 90}, {90, 90}});
             w.Add(U_EMRPOLYPOLYLINE_set(AllOf100, 2, twoCounts, 4, p.data()));
         },
         twoStrokes, false},
        {"poly-poly-line 16",
         [&](FigureWriter& w) {
             const auto p = Points<U_POINT16>({{10, 10}, {90, 10}, {10, 90}, {90, 90}});
             w.Add(U_EMRPOLYPOLYLINE16_set(AllOf100, 2, twoCounts, 4, p.data()));
         },
         twoStrokes, false},
        {"poly-polygon",
         [&](FigureWriter& w) {
             const auto p = Points<U_POINTL>(
                 {{10, 10}, {40, 10}, {40, 40}, {10, 40}, {60, 60}, {90, 60}, {90, 90}, {60, 90}});
             w.Add(U_EMRPOLYPOLYGON_set(AllOf100, 2, squareCounts, 8, p.data()));
         },
         twoSquares, true},
        {"poly-polygon 16",
         [&](FigureWriter& w) {
             const auto p = Points<U_POINT16>(
                 {{10, 10}, {40, 10}, {40, 40}, {10, 40}, {60, 60}, {90, 60}, {90, 90}, {60, 90}});
             w.Add(U_EMRPOLYPOLYGON16_set(AllOf100, 2, squareCounts, 8, p.data()));
         },
         twoSquares, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureWriter w;
        c.draw(w);
        const wxImage image = w.Played();
        ExpectDrawn(image, c.shape.expected);
        // ExpectDrawn accepts ink of any colour, so these two checks tell the brush from the pen:
        // red or white inside, black on the edge.
        EXPECT_TRUE(IsColour(image, c.shape.inside.x, c.shape.inside.y, c.filled ? *wxRED : *wxWHITE));
        EXPECT_TRUE(IsColour(image, c.shape.edge.x, c.shape.edge.y, *wxBLACK));
    }
}

TEST(EnhMetaFile, PlaysTextWhereItIsWritten)
{
    EmfDC dc(wxSize(100, 100));
    dc.SetFont(wxFontInfo(wxSize(0, 30)).FaceName("Liberation Sans").Bold());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText("HH", 30, 40);
    const wxImage image = Render(dc.Finish(), wxSize(100, 100), wxRect(0, 0, 100, 100));
    // The letters start a little right of x 30 and below y 40 and are some 20 pixels high.
    EXPECT_GT(DarkPixels(image, wxRect(30, 40, 50, 30)), 200);
    // The four strips close the text in: nothing above y 38, left of x 28, below y 75 or right of
    // x 90. Text drawn at a wrong height or offset would fall into one of them.
    EXPECT_EQ(0, DarkPixels(image, wxRect(0, 0, 100, 38)));
    EXPECT_EQ(0, DarkPixels(image, wxRect(0, 0, 28, 100)));
    EXPECT_EQ(0, DarkPixels(image, wxRect(0, 75, 100, 25)));
    EXPECT_EQ(0, DarkPixels(image, wxRect(90, 0, 10, 100)));
}

TEST(EnhMetaFile, PlaysBitmapsAtTheirPlace)
{
    // 4 x 2 pixels: red over green on the left, blue on the right.
    const wxColour green(0, 160, 0);
    wxImage four(4, 2);
    four.SetRGB(wxRect(0, 0, 2, 1), 255, 0, 0);
    four.SetRGB(wxRect(0, 1, 2, 1), 0, 160, 0);
    four.SetRGB(wxRect(2, 0, 2, 2), 0, 0, 255);
    std::vector<uint8_t> dib = PackImageAsDib(four, 24);
    auto* info = reinterpret_cast<PU_BITMAPINFO>(dib.data());
    auto* pixels = reinterpret_cast<char*>(dib.data() + 40);
    const uint32_t pixelBytes = uint32_t(dib.size() - 40);
    struct Case {
        const char* what;
        // Makes a new record at each call, as adding a record frees it; the bitmap behind it is
        // shared by all the cases.
        std::function<char*()> record;
        wxRect where;
    };
    const Case cases[] = {
        {"set to the device, unscaled",
         [&] {
             // This record carries no size for the target, only the part of the source, so 4 x 2
             // pixels stay 4 x 2. The 0 and 2 before the header are the first scan line and the
             // number of lines.
             return U_EMRSETDIBITSTODEVICE_set(AllOf100, point32_set(40, 50), point32_set(0, 0), point32_set(4, 2),
                                               U_DIB_RGB_COLORS, 0, 2, info, pixelBytes, pixels);
         },
         wxRect(40, 50, 4, 2)},
        {"block transfer, stretched",
         [&] {
             return U_EMRSTRETCHBLT_set(AllOf100, point32_set(20, 30), point32_set(40, 20), point32_set(0, 0),
                                        point32_set(4, 2), xform_set(1, 0, 0, 1, 0, 0), colorref3_set(255, 255, 255),
                                        U_DIB_RGB_COLORS, U_SRCCOPY, info, pixelBytes, pixels);
         },
         wxRect(20, 30, 40, 20)},
        {"device-independent bits, stretched",
         [&] {
             return U_EMRSTRETCHDIBITS_set(AllOf100, point32_set(10, 60), point32_set(80, 30), point32_set(0, 0),
                                           point32_set(4, 2), U_DIB_RGB_COLORS, U_SRCCOPY, info, pixelBytes, pixels);
         },
         wxRect(10, 60, 80, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureWriter w;
        w.Add(c.record());
        const wxImage image = w.Played();
        const wxRect& r = c.where;
        EXPECT_TRUE(IsColour(image, r.x, r.y, *wxRED));
        // A quarter and three quarters of the width fall into the left and right halves at every
        // size. In the unscaled case they are columns 1 and 3 of the four, and GetBottom() is the
        // second row.
        EXPECT_TRUE(IsColour(image, r.x + r.width / 4, r.GetBottom(), green));
        EXPECT_TRUE(IsColour(image, r.GetRight(), r.y, *wxBLUE));
        EXPECT_TRUE(IsColour(image, r.x + r.width * 3 / 4, r.GetBottom(), *wxBLUE));
        // Two pixels beyond each side must still be white, which catches a bitmap that is shifted
        // or drawn one source pixel too large.
        for (const wxPoint& outside : {wxPoint(r.x - 2, r.y), wxPoint(r.GetRight() + 2, r.y), wxPoint(r.x, r.y - 2),
                                       wxPoint(r.x, r.GetBottom() + 2)})
            EXPECT_TRUE(IsColour(image, outside.x, outside.y, *wxWHITE)) << outside.x << "," << outside.y;
    }
}

// A small bitmap stretched far beyond the picture (as a damaged or zoomed picture has it) shows
// the part that falls on the picture, the right way round.
TEST(EnhMetaFile, BitmapsStretchedFarBeyondThePictureShowTheirPart)
{
    // 2 x 2 pixels: red, green over blue, yellow.
    wxImage four(2, 2);
    four.SetRGB(wxRect(0, 0, 1, 1), 255, 0, 0);
    four.SetRGB(wxRect(1, 0, 1, 1), 0, 160, 0);
    four.SetRGB(wxRect(0, 1, 1, 1), 0, 0, 255);
    four.SetRGB(wxRect(1, 1, 1, 1), 255, 255, 0);
    std::vector<uint8_t> dib = PackImageAsDib(four, 24);
    auto* info = reinterpret_cast<PU_BITMAPINFO>(dib.data());
    auto* pixels = reinterpret_cast<char*>(dib.data() + 40);
    const uint32_t pixelBytes = uint32_t(dib.size() - 40);
    const wxColour red(255, 0, 0), green(0, 160, 0), blue(0, 0, 255), yellow(255, 255, 0);
    struct Case {
        const char* what;
        wxPoint dest, size;
        wxColour topLeft, topRight, bottomLeft, bottomRight;
    };
    // Each pixel of the bitmap covers 8192 pixels square (a width the toolkit's fixed-point
    // scaling divides exactly); the picture's middle is where they meet.
    const Case cases[] = {
        {"upright", {-8142, -8142}, {16384, 16384}, red, green, blue, yellow},
        {"mirrored across", {8242, -8142}, {-16384, 16384}, green, red, yellow, blue},
        {"upside down", {-8142, 8242}, {16384, -16384}, blue, yellow, red, green},
        {"only its top left pixel shows", {-1000, -1000}, {2200, 2200}, red, red, red, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureWriter w;
        w.Add(U_EMRSTRETCHDIBITS_set(AllOf100, point32_set(c.dest.x, c.dest.y), point32_set(c.size.x, c.size.y),
                                     point32_set(0, 0), point32_set(2, 2), U_DIB_RGB_COLORS, U_SRCCOPY, info,
                                     pixelBytes, pixels));
        const wxImage image = w.Played();
        // The probes are at 0, 45, 54 and 99: the corners, and points a few pixels away from the
        // seam at 50, where neighbouring colours may blend.
        for (const int y : {0, 45})
            for (const int x : {0, 45}) {
                EXPECT_TRUE(IsColour(image, x, y, c.topLeft)) << x << "," << y;
                EXPECT_TRUE(IsColour(image, x + 54, y, c.topRight)) << x + 54 << "," << y;
                EXPECT_TRUE(IsColour(image, x, y + 54, c.bottomLeft)) << x << "," << y + 54;
                EXPECT_TRUE(IsColour(image, x + 54, y + 54, c.bottomRight)) << x + 54 << "," << y + 54;
            }
    }
}

// Played at half size the player scales a bitmap whole; one larger than the drawing library
// makes is left out, and what the picture draws after it still shows.
TEST(EnhMetaFile, ABitmapTooLargeToDrawLeavesTheRestOfThePicture)
{
    wxImage two(2, 1);
    two.SetRGB(wxRect(0, 0, 2, 1), 0, 0, 255);
    std::vector<uint8_t> dib = PackImageAsDib(two, 24);
    FigureWriter w;
    // Each pixel of the bitmap 40,000 units wide.
    w.Add(U_EMRSTRETCHDIBITS_set(AllOf100, point32_set(-39950, 0), point32_set(80000, 20), point32_set(0, 0),
                                 point32_set(2, 1), U_DIB_RGB_COLORS, U_SRCCOPY, reinterpret_cast<PU_BITMAPINFO>(dib.data()),
                                 uint32_t(dib.size() - 40), reinterpret_cast<char*>(dib.data() + 40)));
    w.Add(U_EMRRECTANGLE_set(rectl_set(point32_set(60, 60), point32_set(90, 90))));
    wxBitmap bitmap(50, 50, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Halves everything, so the bitmap would need 80000 * 0.5 = 40000 pixels across, and the
        // rectangle from 60 to 90 lands on 30 to 45. The probe at 37 lies inside it.
        dc.SetUserScale(0.5, 0.5);
        w.Finish().Play(dc, wxRect(0, 0, 100, 100));
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_TRUE(IsColour(image, 37, 37, *wxRED));
}

// Figures with too few points, no width or their corners swapped draw nothing outside their
// own bounds.
TEST(EnhMetaFile, DegenerateFiguresStayInsideTheirBounds)
{
    // The number of points in the single polygon that is drawn with it.
    const uint32_t one[1] = {2};
    struct Case {
        const char* what;
        std::function<void(FigureWriter&)> draw;
        wxRect bounds; // with the pen's width
        std::vector<wxPoint> ink;
    };
    // The bounds add a margin for the 3-pixel pen: points from 20 to 40 give 18 to 42, which is a
    // start of 18 and a size of 25.
    const Case cases[] = {
        {"polygon of two points", [](FigureWriter& w) { AddPoints(w, U_EMRPOLYGON16_set, {{20, 20}, {40, 40}}); },
         wxRect(18, 18, 25, 25), {}},
        {"poly-polygon of two points",
         [&](FigureWriter& w) {
             const auto p = Points<U_POINTL>({{20, 20}, {40, 40}});
             w.Add(U_EMRPOLYPOLYGON_set(AllOf100, 1, one, 2, p.data()));
         },
         wxRect(18, 18, 25, 25), {}},
        {"poly-line of one point", [](FigureWriter& w) { AddPoints(w, U_EMRPOLYLINE_set, {{30, 30}}); },
         wxRect(28, 28, 5, 5), {}},
        {"curve without a whole segment", [](FigureWriter& w) { AddPoints(w, U_EMRPOLYBEZIER_set, {{20, 20}, {60, 60}}); },
         wxRect(18, 18, 45, 45), {}},
        {"curve with points left over",
         [](FigureWriter& w) { AddPoints(w, U_EMRPOLYBEZIER16_set, {{20, 20}, {20, 60}, {60, 60}, {60, 20}, {95, 95}}); },
         wxRect(18, 18, 45, 45), {{20, 20}, {60, 20}}},
        {"rectangle with swapped corners",
         [](FigureWriter& w) { w.Add(U_EMRRECTANGLE_set(rectl_set(point32_set(60, 60), point32_set(20, 30)))); },
         wxRect(18, 28, 45, 35), {{20, 45}, {60, 45}, {40, 30}, {40, 60}}},
        {"ellipse without width",
         [](FigureWriter& w) { w.Add(U_EMRELLIPSE_set(rectl_set(point32_set(40, 20), point32_set(40, 70)))); },
         wxRect(37, 18, 7, 55), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureWriter w;
        c.draw(w);
        const wxImage image = w.Played();
        for (const wxPoint& p : c.ink)
            EXPECT_TRUE(InkNear(image, p, 1)) << "no ink at " << p.x << "," << p.y;
        // Stray pixels are counted first and reported once, so a figure drawn far too large gives
        // one failure instead of thousands.
        int outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                outside += !c.bounds.Contains(x, y) && !IsColour(image, x, y, *wxWHITE);
        EXPECT_EQ(0, outside);
    }
}

namespace {

// One text record and the state it is drawn in.
struct TextCase {
    const char* text;
    const char* face;
    int32_t height;     // LOGFONT height: negative the character height, positive the cell
    int32_t weight;
    bool italic, underline;
    int32_t escapement; // tenths of a degree
    uint32_t align;
    wxColour colour;
    bool opaque;
    wxPoint at;
};

// Widens each byte to one 16-bit unit, which is right for the plain ASCII texts used here. The
// cast to unsigned char keeps a byte above 127 from being extended with its sign. No closing zero
// is added; a caller that needs one has to pad.
std::vector<uint16_t> Units(const char* text)
{
    std::vector<uint16_t> units;
    for (const char* p = text; *p; ++p)
        units.push_back(uint16_t(static_cast<unsigned char>(*p)));
    return units;
}

// Adds all the records one text needs and leaves none of its settings to the text before it, so
// the cases can stand in any order.
void AddText(RecordWriter& w, const TextCase& c)
{
    std::vector<uint16_t> face = Units(c.face);
    // The face name is a field of fixed length, so the rest of it is filled with zeros.
    face.resize(U_LF_FACESIZE, 0);
    const U_LOGFONT lf = logfont_set(c.height, 0, c.escapement, c.escapement, c.weight, c.italic, c.underline, 0, 1, 0,
                                     0, 0, 0, face.data());
    // Every text uses handle 1 for its font, which keeps the handle count within what the header
    // announces. The previous font is still selected, so a stock font takes its place before it is
    // deleted. For the first text the delete names a handle that does not exist yet.
    w.Add(U_EMRSELECTOBJECT_set(U_DEFAULT_GUI_FONT));
    w.Add(U_EMRDELETEOBJECT_set(1));
    w.Add(U_EMREXTCREATEFONTINDIRECTW_set(1, reinterpret_cast<const char*>(&lf), nullptr));
    w.Add(U_EMRSELECTOBJECT_set(1));
    w.Add(U_EMRSETTEXTALIGN_set(c.align));
    w.Add(U_EMRSETTEXTCOLOR_set(colorref3_set(c.colour.Red(), c.colour.Green(), c.colour.Blue())));
    w.Add(U_EMRSETBKMODE_set(c.opaque ? U_OPAQUE : U_TRANSPARENT));
    // Must be the same yellow that DrawDirectly sets as the background, or the opaque texts would
    // differ.
    w.Add(U_EMRSETBKCOLOR_set(colorref3_set(255, 255, 0)));
    std::vector<uint16_t> units = Units(c.text);
    // Advances of zero leave the spacing to the font itself, as the direct drawing does.
    std::vector<uint32_t> dx(units.size(), 0);
    const U_RECTL none = rectl_set(point32_set(0, 0), point32_set(-1, -1));
    char* text = emrtext_set(point32_set(c.at.x, c.at.y), U_NUM_STR(units.size()), 2, units.data(), U_ETO_NONE, none,
                             dx.data());
    w.Add(U_EMREXTTEXTOUTW_set(AllOf100, 1, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(text)));
    std::free(text);
}

// The text as drawn straight onto the device: a font made afresh for the record and the text
// placed by its measured extent, whatever the alignment.
void DrawDirectly(wxDC& dc, const TextCase& c)
{
    // A character height is the letters' size in pixels: of the whole point size it was rounded
    // from where there is one (-16 is 12 points, as Windows programs write it, -18 is 13.5); a
    // cell height is the line's height.
    const double points = -c.height * 72 / 96.0;
    const double whole = std::abs(std::round(points) - points) * 96 / 72 <= 0.5 ? std::round(points) : points;
    wxFontInfo info = c.height < 0 ? wxFontInfo(whole) : wxFontInfo(wxSize(0, c.height));
    wxFont font(info.FaceName(c.face).Italic(c.italic).Underlined(c.underline));
    if (c.weight > 0)
        font.SetNumericWeight(c.weight);
    dc.SetFont(font);
    dc.SetTextForeground(c.colour);
    dc.SetTextBackground(*wxYELLOW);
    dc.SetBackgroundMode(c.opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    wxCoord width = 0, height = 0, descent = 0;
    dc.GetTextExtent(c.text, &width, &height, &descent);
    double ox = 0, oy = 0;
    // The value for centred contains the bit for right, so the bits are masked and compared as a
    // whole. Testing the right bit alone would take centred text for right-aligned. Baseline and
    // bottom are related in the same way.
    if ((c.align & U_TA_CENTER) == U_TA_CENTER)
        ox = -width / 2.0;
    else if ((c.align & U_TA_CENTER) == U_TA_RIGHT)
        ox = -width;
    if ((c.align & U_TA_BASELINE) == U_TA_BASELINE)
        oy = -(height - descent);
    else if ((c.align & U_TA_BASELINE) == U_TA_BOTTOM)
        oy = -height;
    if (c.escapement == 0) {
        dc.DrawText(c.text, int(std::lround(c.at.x + ox)), int(std::lround(c.at.y + oy)));
        return;
    }
    // Turns the offset by the text's angle, counter-clockwise on an axis that points down. At 90
    // degrees a right-aligned text has ox = -width, which becomes ry = width: it starts that far
    // below the point and runs up to it.
    const double rad = c.escapement / 10.0 * M_PI / 180;
    const double rx = ox * std::cos(rad) + oy * std::sin(rad), ry = -ox * std::sin(rad) + oy * std::cos(rad);
    dc.DrawRotatedText(c.text, int(std::lround(c.at.x + rx)), int(std::lround(c.at.y + ry)), c.escapement / 10.0);
}

} // namespace

// The player keeps the fonts it has made and measures a text only when its alignment needs the
// extent; the picture must be the one a fresh font and a measured placement per record give.
TEST(EnhMetaFile, TextRecordsPlayAsIfEachMadeItsOwnFont)
{
    const char* sans = "Liberation Sans";
    const char* serif = "DejaVu Serif";
    // The first cases cover faces, weights, styles, colours, alignments and angles. Some share a
    // font and differ in colour or place only, so a kept font has to be picked up without the
    // state of its last use.
    std::vector<TextCase> cases = {
        {"f(x)=", sans, -16, 400, false, false, 0, U_TA_TOP | U_TA_LEFT, *wxBLACK, false, {10, 10}},
        {"AVAV", sans, -16, 700, false, false, 0, U_TA_TOP | U_TA_LEFT, *wxBLACK, false, {90, 10}},
        {"f(x)=", sans, -16, 400, false, false, 0, U_TA_TOP | U_TA_LEFT, *wxRED, true, {170, 10}},
        {"Label", serif, -13, 400, true, false, 0, U_TA_TOP | U_TA_LEFT, *wxBLUE, false, {250, 10}},
        {"sin", sans, -16, 400, false, true, 0, U_TA_TOP | U_TA_LEFT, *wxBLACK, false, {330, 10}},
        {"Centred", sans, -20, 400, false, false, 0, U_TA_TOP | U_TA_CENTER, *wxBLACK, false, {200, 50}},
        {"Right", serif, -20, 700, false, false, 0, U_TA_TOP | U_TA_RIGHT, *wxBLACK, true, {390, 50}},
        {"Baseline", sans, -18, 400, true, false, 0, U_TA_BASELINE | U_TA_LEFT, *wxBLACK, false, {10, 110}},
        {"Bottom", sans, -18, 400, false, false, 0, U_TA_BOTTOM | U_TA_LEFT, *wxGREEN, false, {150, 110}},
        {"Cell", serif, 25, 400, false, false, 0, U_TA_BASELINE | U_TA_CENTER, *wxBLACK, false, {320, 110}},
        {"Up", sans, -18, 400, false, false, 900, U_TA_TOP | U_TA_LEFT, *wxBLACK, false, {30, 220}},
        {"Slant", sans, -18, 400, false, false, 300, U_TA_BASELINE | U_TA_RIGHT, *wxBLUE, false, {200, 200}},
        {"f(x)=", sans, -16, 400, false, false, 0, U_TA_TOP | U_TA_LEFT, *wxBLACK, false, {250, 150}},
    };
    // More distinct fonts than the player keeps, then the first ones again.
    for (int i = 0; i < 70; ++i)
        cases.push_back({"x", i % 2 ? sans : serif, -(6 + i), 400, false, false, 0, U_TA_TOP | U_TA_LEFT, *wxBLACK,
                         false, {10 + (i % 14) * 28, 240 + (i / 14) * 30}});
    for (int i = 0; i < 5; ++i)
        cases.push_back(cases[size_t(i)]), cases.back().at.y += 360;

    // Sides of whole 24ths of an inch: the frame in 0.01 mm is exact, so the picture plays 1:1.
    const wxSize size(408, 432);
    // 24 pixels are exactly 635 hundredths of a millimetre, so 408 = 17 * 24 gives a frame of
    // 10795 and 432 = 18 * 24 one of 11430. Rounding the frame up would otherwise scale the
    // picture slightly and spoil the exact comparison.
    RecordWriter w(size);
    for (const TextCase& c : cases)
        AddText(w, c);
    const wxImage played = Render(w.Finish(), size, wxRect(size));

    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        for (const TextCase& c : cases)
            DrawDirectly(dc, c);
    }
    const wxImage direct = bitmap.ConvertToImage();
    ASSERT_EQ(direct.GetSize(), played.GetSize());
    // Two blank pictures would also be equal, so there must be text to compare.
    EXPECT_GT(DarkPixels(direct, wxRect(size)), 1000);
    // Here no tolerance is allowed. The rectangle grows around the differing pixels, starting with
    // the first one, and shows in the message which text is off.
    int different = 0;
    wxRect where;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (direct.GetRed(x, y) != played.GetRed(x, y) || direct.GetGreen(x, y) != played.GetGreen(x, y) ||
                direct.GetBlue(x, y) != played.GetBlue(x, y)) {
                where = different++ ? where.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
            }
    EXPECT_EQ(0, different) << "within " << where.x << "," << where.y << " " << where.width << "x" << where.height;
    // With this variable set to a directory, both pictures are saved there for viewing, whether
    // they differ or not.
    if (const char* dir = std::getenv("QM_TEST_SCREENSHOTS")) {
        played.SaveFile(wxString(dir) + "/EnhMetaFile.TextRecords-played.png", wxBITMAP_TYPE_PNG);
        direct.SaveFile(wxString(dir) + "/EnhMetaFile.TextRecords-direct.png", wxBITMAP_TYPE_PNG);
    }
}

// The metafile device keeps the measurements of short texts per font; every answer must be the
// one a memory device gives, whichever fonts came between, the font passed along or changed.
TEST(EnhMetaFile, DeviceMeasuresTextAsAMemoryDeviceDoes)
{
    // Starts out equal to the first font in the list, so measurements may be shared between the
    // two until it is changed in the last round.
    wxFont changed(wxFontInfo(12).FaceName("Liberation Sans"));
    const std::vector<wxFont> fonts = {
        wxFont(wxFontInfo(12).FaceName("Liberation Sans")),
        wxFont(wxFontInfo(12).FaceName("Liberation Sans").Bold()),
        wxFont(wxFontInfo(12).FaceName("DejaVu Serif").Italic()),
        wxFont(wxFontInfo(20).FaceName("Liberation Sans").Underlined()),
        wxFont(wxFontInfo(wxSize(0, 9)).FaceName("DejaVu Sans")),
        changed,
    };
    const wxString texts[] = {"x", "W", "i", "(", " ", "AV", "f(x)=", L"\u00e4\u03c0", "a longer text than kept"};
    EmfDC emf(wxSize(100, 100));
    wxBitmap bitmap(1, 1);
    wxMemoryDC memory(bitmap);
    // The first round measures everything for the first time, the second asks again for what may
    // have been kept, and the third does so after a font has changed.
    for (int round = 0; round < 3; ++round) {
        if (round == 2)
            changed.SetPointSize(30); // a font changed in place measures anew
        for (size_t f = 0; f < fonts.size(); ++f) {
            // The list holds a copy, which keeps its 12 points when the original is changed. The
            // last entry is therefore taken from the variable itself.
            const wxFont& font = f + 1 == fonts.size() ? changed : fonts[f];
            emf.SetFont(font);
            memory.SetFont(font);
            for (const wxString& text : texts) {
                SCOPED_TRACE(::testing::Message() << "round " << round << " font " << f << " text " << text);
                wxCoord ex = 0, ey = 0, ed = 0, el = 0, mx = 0, my = 0, md = 0, ml = 0;
                emf.GetTextExtent(text, &ex, &ey, &ed, &el);
                memory.GetTextExtent(text, &mx, &my, &md, &ml);
                EXPECT_EQ(wxSize(mx, my), wxSize(ex, ey));
                EXPECT_EQ(md, ed);
                EXPECT_EQ(ml, el);
                wxArrayInt emfWidths, memoryWidths;
                ASSERT_TRUE(emf.GetPartialTextExtents(text, emfWidths));
                ASSERT_TRUE(memory.GetPartialTextExtents(text, memoryWidths));
                EXPECT_TRUE(emfWidths == memoryWidths);
                // Another font named for the measurement only.
                const wxFont& other = fonts[(f + 2) % fonts.size()];
                // The font named here must serve this one call only. The next text is measured
                // with the font that was set, so one that lingered would show up there.
                emf.GetTextExtent(text, &ex, &ey, nullptr, nullptr, &other);
                memory.GetTextExtent(text, &mx, &my, nullptr, nullptr, &other);
                EXPECT_EQ(wxSize(mx, my), wxSize(ex, ey));
            }
        }
    }
}

namespace {

// Draws a text a character at a time, each where the previous one's measured width ends, as
// the editor draws onto devices other than its window; the x behind the text.
int DrawEach(wxDC& dc, const wxString& text, int x, int y)
{
    // Each width is measured for the character alone, so no kerning between neighbours enters the
    // positions. A merged run has to keep these places rather than the font's own spacing of the
    // whole text.
    for (wxUniChar ch : text) {
        const wxString one(ch);
        dc.DrawText(one, x, y);
        x += dc.GetTextExtent(one).x;
    }
    return x;
}

} // namespace

// Characters drawn one by one become one text record per run; such records must play to the
// very picture the records of single characters give, on a bitmap and in an SVG drawing, for
// everything that ends a run or passes along it.
TEST(EnhMetaFile, MergedTextRunsPlayAsTheirSingleCharacters)
{
    const wxFont sans(wxFontInfo(wxSize(0, 16)).FaceName("Liberation Sans"));
    const wxFont serif(wxFontInfo(wxSize(0, 15)).FaceName("DejaVu Serif"));
    struct Case {
        const char* name;
        std::function<void(wxDC&)> draw;
    };
    const std::vector<Case> cases = {
        {"plain", [&](wxDC& dc) { DrawEach(dc, "f(x)=x^2+AVA&<>\"quoted'", 4, 4); }},
        {"formats-and-sizes", [&](wxDC& dc) {
             // Each call continues at the x where the last one ended, so the pieces join without a
             // gap and only the change of font separates them.
             int x = DrawEach(dc, "plain ", 4, 4);
             dc.SetFont(wxFont(sans).Bold());
             x = DrawEach(dc, "bold ", x, 4);
             dc.SetFont(wxFont(sans).Italic());
             x = DrawEach(dc, "italic ", x, 4);
             dc.SetFont(wxFont(sans).Underlined());
             x = DrawEach(dc, "under", x, 4);
             dc.SetFont(wxFont(wxFontInfo(wxSize(0, 26)).FaceName("Liberation Sans")));
             x = DrawEach(dc, "Big", x, 4);
             dc.SetFont(serif);
             DrawEach(dc, "serif", x, 4);
         }},
        {"colours-and-selection", [&](wxDC& dc) {
             int x = DrawEach(dc, "ab", 4, 4);
             dc.SetTextForeground(*wxRED);
             x = DrawEach(dc, "cd", x, 4);
             dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
             dc.SetTextBackground(*wxBLUE);
             dc.SetTextForeground(*wxWHITE);
             x = DrawEach(dc, "selected", x, 4);
             dc.SetTextBackground(*wxGREEN);
             x = DrawEach(dc, "xy", x, 4);
             dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
             // Half-transparent black: the same channels as the normal text colour and different
             // only in the alpha.
             dc.SetTextForeground(wxColour(0, 0, 0, 128));
             DrawEach(dc, "end", x, 4);
         }},
        {"tabs-and-spaces", [&](wxDC& dc) {
             int x = DrawEach(dc, "a", 4, 4);
             dc.DrawText("   ", x, 4); // a tab
             x += dc.GetTextExtent("   ").x;
             x = DrawEach(dc, " b  c ", x, 4);
             dc.DrawText(" ", x, 4); // a line's end
         }},
        {"fractions-and-brackets", [&](wxDC& dc) {
             int x = DrawEach(dc, "y=", 4, 12);
             const int over = DrawEach(dc, "1+x", x, 2);
             DrawEach(dc, "2", x + 6, 22);
             dc.DrawLine(x, 20, over, 20);
             x = over + 2;
             dc.SetPen(wxPen(*wxBLACK, 1));
             dc.SetBrush(*wxTRANSPARENT_BRUSH);
             dc.DrawEllipticArc(x, 2, 12, 36, 90, 270);
             x = DrawEach(dc, "a", x + 8, 12);
             // Under the doubled scale the coordinates are halved, so x / 2 and y 6 come out at
             // device x and 12, in line with the rest. The returned x is doubled again for the
             // unscaled text that follows.
             dc.SetUserScale(2, 2);
             x = DrawEach(dc, "b", x / 2, 6) * 2;
             dc.SetUserScale(1, 1);
             DrawEach(dc, "c", x, 12);
         }},
        {"places-out-of-order", [&](wxDC& dc) {
             // Drawing goes back to the left and over text already there, then leaves a gap, so a
             // piece follows on from the one before in order of drawing but not in place.
             DrawEach(dc, "later", 60, 4);
             DrawEach(dc, "first", 4, 4);
             dc.DrawText("over", 10, 4);
             dc.DrawText("gap", 120, 4);
             dc.DrawRotatedText("up", 150, 30, 90);
             dc.DrawText("", 160, 4);
             DrawEach(dc, "after", 165, 4);
         }},
        {"beyond-Latin", [&](wxDC& dc) {
             // The four-byte sequences are characters beyond 16 bits, which a record of 16-bit
             // units stores as two units but which have a single width.
             DrawEach(dc, wxString::FromUTF8("\xe2\x88\x9a\xe2\x88\x9e\xcf\x80\xc3\xa4\xf0\x9d\x91\xa5=\xe2\x88\x91"), 4, 4);
             dc.DrawText(wxString::FromUTF8("x\xf0\x9d\x91\xa5y"), 100, 4);
         }},
        {"empty", [&](wxDC&) {}},
    };
    const wxSize size(200, 44);
    int mergedElements = 0, separateElements = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Merging is on unless it is switched off, so only the second device is set.
        EmfDC merged(size), separate(size);
        separate.SetMergeTextRuns(false);
        // Both devices get the same starting state and the same calls; any difference in the
        // pictures must come from the merging.
        for (wxDC* dc : {static_cast<wxDC*>(&merged), static_cast<wxDC*>(&separate)}) {
            dc->SetFont(sans);
            dc->SetTextForeground(*wxBLACK);
            dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            c.draw(*dc);
        }
        const auto elements = qmtest::ExpectSamePictures(merged.Finish(), separate.Finish(), size,
                                                         wxString("EnhMetaFile.MergedRuns-") + c.name);
        mergedElements += elements.first;
        separateElements += elements.second;
    }
    // Shows that merging really took place. The counts are added up over all the cases, because a
    // single one, such as the empty picture, may save nothing.
    EXPECT_LT(mergedElements * 2, separateElements);
}

// A text record's advances place its characters where its maker put them (across, or across
// and down in pairs); an array of zeros, or of pairs that leave the record, leaves the text to
// the font's own advances, and a record whose array of single advances leaves it is skipped.
TEST(EnhMetaFile, TextAdvancesPlaceTheCharactersWithinTheRecord)
{
    enum class Damage { None, OffsetOutside, TooShort, PairsCut };
    struct Case {
        const char* name;
        std::vector<uint32_t> dx;
        uint32_t options;
        Damage damage;
        // An empty rectangle means that the whole record must be skipped and the picture stay
        // blank.
        wxRect inkOfSecond; // where the second character must be, nothing between
    };
    // The text starts at x 4, so an advance of 96 puts the second character at 100, with its ink
    // in the area from 106 on; 40 down moves it from y 4 to 44. The first rectangle is where the
    // font's own advance puts it.
    const wxRect besideFirst(22, 0, 16, 40), farRight(106, 0, 30, 40), farBelow(106, 40, 30, 40);
    const std::vector<Case> cases = {
        {"advances across", {96, 0}, U_ETO_NONE, Damage::None, farRight},
        {"pairs across and down", {96, 40, 0, 0}, U_ETO_PDY, Damage::None, farBelow},
        {"zeros", {0, 0}, U_ETO_NONE, Damage::None, besideFirst},
        {"array outside the record", {96, 0}, U_ETO_NONE, Damage::OffsetOutside, wxRect()},
        {"array cut short", {96, 0}, U_ETO_NONE, Damage::TooShort, wxRect()},
        {"pairs cut short", {96, 40, 0, 0}, U_ETO_PDY, Damage::PairsCut, besideFirst},
    };
    const wxSize size(144, 96);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordWriter w(size);
        std::vector<uint16_t> face = Units("Liberation Sans");
        face.resize(U_LF_FACESIZE, 0);
        const U_LOGFONT lf = logfont_set(-24, 0, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 0, face.data());
        w.Add(U_EMREXTCREATEFONTINDIRECTW_set(1, reinterpret_cast<const char*>(&lf), nullptr));
        w.Add(U_EMRSELECTOBJECT_set(1));
        w.Add(U_EMRSETBKMODE_set(U_TRANSPARENT));
        std::vector<uint16_t> units = Units("HH");
        std::vector<uint32_t> dx = c.dx;
        const U_RECTL none = rectl_set(point32_set(0, 0), point32_set(-1, -1));
        char* text = emrtext_set(point32_set(4, 4), U_NUM_STR(units.size()), 2, units.data(), c.options, none, dx.data());
        char* record = U_EMREXTTEXTOUTW_set(AllOf100, 1, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(text));
        std::free(text);
        auto* emr = reinterpret_cast<U_EMREXTTEXTOUTW*>(record);
        // The offset of the advances is not part of the fixed structure: the clipping rectangle
        // follows that structure and the offset comes after the rectangle.
        const size_t offDxAt = sizeof(U_EMREXTTEXTOUTW) + sizeof(U_RECTL);
        uint32_t offDx = 0;
        std::memcpy(&offDx, record + offDxAt, sizeof offDx);
        // The array is the last thing in the record, which the shifted offsets below depend on. 4
        // bytes before the end leave room for one advance of the two. 8 bytes before the end leave
        // one pair of the two, although two single advances would fit.
        ASSERT_EQ(emr->emr.nSize, offDx + 4 * c.dx.size());
        if (c.damage == Damage::OffsetOutside)
            offDx = emr->emr.nSize + 4;
        if (c.damage == Damage::TooShort)
            offDx = emr->emr.nSize - 4;
        if (c.damage == Damage::PairsCut)
            offDx = emr->emr.nSize - 8;
        // The change has to be made before the record is added, as adding it copies and frees it.
        std::memcpy(record + offDxAt, &offDx, sizeof offDx);
        w.Add(record);
        const wxImage image = Render(w.Finish(), size, wxRect(size));
        if (c.inkOfSecond.IsEmpty()) {
            EXPECT_EQ(0, DarkPixels(image, wxRect(size)));
            continue;
        }
        EXPECT_GT(DarkPixels(image, wxRect(0, 0, 22, 40)), 20);
        EXPECT_GT(DarkPixels(image, c.inkOfSecond), 20);
        // The other two places must stay blank, so the second character is neither drawn twice nor
        // put where a different reading of the advances would have it.
        for (const wxRect& elsewhere : {besideFirst, farRight, farBelow})
            if (elsewhere != c.inkOfSecond)
                EXPECT_EQ(0, DarkPixels(image, elsewhere)) << elsewhere.x << "," << elsewhere.y;
    }
}

// The SVG flavour of a picture with bitmaps: the toolkit's SVG context cannot fill with a
// bitmap pattern (it asserts), so a pattern fills with its brush colour there; a bitmap is
// embedded in the drawing rather than written to a file beside it.
TEST(EnhMetaFile, SvgDrawingFillsPatternsPlainlyAndEmbedsBitmaps)
{
    RecordWriter w(wxSize(100, 100));
    wxImage two(2, 1);
    two.SetRGB(0, 0, 255, 0, 0);
    two.SetRGB(1, 0, 0, 0, 255);
    std::vector<uint8_t> dib = PackImageAsDib(two, 24);
    w.Add(U_EMRCREATEDIBPATTERNBRUSHPT_set(1, U_DIB_RGB_COLORS, reinterpret_cast<PU_BITMAPINFO>(dib.data()),
                                           uint32_t(dib.size() - 40), reinterpret_cast<char*>(dib.data() + 40)));
    w.Add(U_EMRSELECTOBJECT_set(1));
    w.Add(U_EMRRECTANGLE_set(rectl_set(point32_set(0, 0), point32_set(50, 50))));
    w.Add(U_EMRSTRETCHDIBITS_set(AllOf100, point32_set(0, 60), point32_set(100, 40), point32_set(0, 0),
                                 point32_set(2, 1), U_DIB_RGB_COLORS, U_SRCCOPY,
                                 reinterpret_cast<PU_BITMAPINFO>(dib.data()), uint32_t(dib.size() - 40),
                                 reinterpret_cast<char*>(dib.data() + 40)));
    const EnhMetaFile picture = w.Finish();
    // Drawn on a bitmap first, which shows that the picture itself is good; the point lies in the
    // right half of the stretched bitmap, which is blue.
    EXPECT_TRUE(IsColour(Render(picture, wxSize(100, 100), wxRect(0, 0, 100, 100)), 80, 80, *wxBLUE));
    const std::string svg = PictureClipboard::SvgBytes(picture, wxSize(100, 100));
    // The filled rectangle must be there as an element of its own, and the bitmap as PNG data
    // inside the text.
    EXPECT_NE(std::string::npos, svg.find("<rect")) << svg;
    EXPECT_NE(std::string::npos, svg.find("data:image/png;base64,")) << svg;
}
