#include "platform/gui/EmfDC.h"
#include "platform/gui/EmfPlayer.h"
#include "platform/gui/EnhMetaFile.h"
#include "platform/gui/PackedDib.h"

#include <gtest/gtest.h>
#include <uemf.h>

#include <wx/dcmemory.h>

#include <cstdlib>
#include <cstring>

namespace {

// 96 pixels per 25.4 mm.
const ScreenResolution Screen96{960, 960, 254, 254};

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
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        metafile.Play(dc, rect);
    }
    return bitmap.ConvertToImage();
}

bool IsColour(const wxImage& image, int x, int y, const wxColour& colour)
{
    return std::abs(image.GetRed(x, y) - colour.Red()) < 40 && std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) < 40;
}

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
        const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(size.x - 1, size.y - 1));
        const U_RECTL frame = rectl_set(point32_set(0, 0), point32_set((size.x * 2540 + 95) / 96, (size.y * 2540 + 95) / 96));
        Add(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(960, 960), sizel_set(254, 254), 0));
    }
    void Add(char* record)
    {
        ASSERT_NE(nullptr, record);
        const uint32_t n = reinterpret_cast<U_EMR*>(record)->nSize;
        bytes.insert(bytes.end(), record, record + n);
        std::free(record);
    }
    EnhMetaFile Finish()
    {
        EMFTRACK track{};
        Add(U_EMREOF_set(0, nullptr, &track));
        Put32(bytes, 48, uint32_t(bytes.size()));
        bytes[56] = 8; // handles
        return EnhMetaFile(bytes);
    }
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
    EXPECT_EQ(10u, read.CopyBits(copy.data(), 10));
}

TEST(EnhMetaFile, RefusesBytesWithoutAMetafileHeader)
{
    const std::vector<uint8_t> good = Sample().GetBits();
    struct Damage {
        const char* what;
        size_t at;
        uint32_t value;
    };
    for (const Damage d : {Damage{"type", 0, 2}, Damage{"size below the header", 4, 84}, Damage{"odd size", 4, 90},
                           Damage{"size beyond the bytes", 4, uint32_t(good.size() + 4)},
                           Damage{"signature", 40, 0x464D4521}}) {
        std::vector<uint8_t> bad = good;
        Put32(bad, d.at, d.value);
        EXPECT_FALSE(EnhMetaFile(bad).IsOk()) << d.what;
    }
    EXPECT_FALSE(EnhMetaFile(good.data(), 87).IsOk());
    EXPECT_FALSE(EnhMetaFile(nullptr, 0).IsOk());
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
    Put32(shifted, 24, 2646); // frame left
    EXPECT_EQ(wxSize(200, 100), EnhMetaFile(shifted).GetNaturalSize(Screen96));
    EXPECT_EQ(wxSize(400, 100), metafile.GetNaturalSize({1920, 960, 254, 254}));
    EXPECT_EQ(wxSize(-1, -1), metafile.GetNaturalSize({960, 960, 0, 254}));
    EXPECT_EQ(wxSize(200, 100), Sample().GetNaturalSize(Screen96));
}

TEST(EnhMetaFile, PlaysLinesShapesAndTextStretchedIntoTheRectangle)
{
    const EnhMetaFile metafile = Sample();
    // Twice the natural size, moved by (10, 20).
    const wxImage image = Render(metafile, wxSize(420, 230), wxRect(10, 20, 400, 200));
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
    w.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(1000, 1000)));
    w.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(100, 100)));
    w.Add(U_EMRCREATEBRUSHINDIRECT_set(1, logbrush_set(U_BS_SOLID, colorref3_set(0, 160, 0), 0)));
    w.Add(U_EMRSELECTOBJECT_set(1));
    w.Add(U_EMRSELECTOBJECT_set(U_NULL_PEN));
    // The green ellipse is clipped to the picture's left half.
    w.Add(U_EMRINTERSECTCLIPRECT_set(rectl_set(point32_set(0, 0), point32_set(500, 1000))));
    w.Add(U_EMRELLIPSE_set(rectl_set(point32_set(0, 0), point32_set(1000, 500))));
    U_RECTL whole = rectl_set(point32_set(0, 0), point32_set(100, 100)); // device pixels
    PU_RGNDATA region = rgndata_set(rgndataheader_set(1, whole), &whole);
    w.Add(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, region));
    std::free(region);
    // A 2 x 1 bitmap (red, blue) stretched over the lower half.
    wxImage two(2, 1);
    two.SetRGB(0, 0, 255, 0, 0);
    two.SetRGB(1, 0, 0, 0, 255);
    std::vector<uint8_t> dib = PackImageAsDib(two, 24);
    w.Add(U_EMRSTRETCHDIBITS_set(rectl_set(point32_set(0, 0), point32_set(99, 99)), point32_set(0, 600),
                                 point32_set(1000, 400), point32_set(0, 0), point32_set(2, 1), U_DIB_RGB_COLORS,
                                 U_SRCCOPY, reinterpret_cast<PU_BITMAPINFO>(dib.data()), uint32_t(dib.size() - 40),
                                 reinterpret_cast<char*>(dib.data() + 40)));
    const wxImage image = Render(w.Finish(), wxSize(200, 200), wxRect(0, 0, 200, 200));
    EXPECT_TRUE(IsColour(image, 60, 50, wxColour(0, 160, 0)));
    EXPECT_TRUE(IsColour(image, 140, 50, *wxWHITE));
    EXPECT_TRUE(IsColour(image, 50, 160, *wxRED));
    EXPECT_TRUE(IsColour(image, 150, 160, *wxBLUE));
    EXPECT_TRUE(IsColour(image, 100, 110, *wxWHITE));
}

TEST(EnhMetaFile, RecordsThatLeaveTheirBytesAreSkipped)
{
    RecordWriter w(wxSize(100, 100));
    w.Add(U_EMRSELECTOBJECT_set(U_BLACK_BRUSH));
    const U_POINTL square[4] = {point32_set(10, 10), point32_set(40, 10), point32_set(40, 40), point32_set(10, 40)};
    const size_t polygonAt = w.bytes.size();
    w.Add(U_EMRPOLYGON_set(rectl_set(square[0], square[2]), 4, square));
    wxImage one(1, 1);
    std::vector<uint8_t> dib = PackImageAsDib(one, 24);
    const size_t blitAt = w.bytes.size();
    w.Add(U_EMRSTRETCHDIBITS_set(rectl_set(point32_set(0, 0), point32_set(99, 99)), point32_set(50, 50),
                                 point32_set(40, 40), point32_set(0, 0), point32_set(1, 1), U_DIB_RGB_COLORS, U_SRCCOPY,
                                 reinterpret_cast<PU_BITMAPINFO>(dib.data()), uint32_t(dib.size() - 40),
                                 reinterpret_cast<char*>(dib.data() + 40)));
    const EnhMetaFile good = w.Finish();
    const wxImage drawn = Render(good, wxSize(100, 100), wxRect(0, 0, 100, 100));
    ASSERT_TRUE(IsColour(drawn, 25, 25, *wxBLACK));
    ASSERT_TRUE(IsColour(drawn, 70, 70, *wxBLACK));

    struct Damage {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const size_t blitFields = blitAt + 8 + 16 + 8 + 8 + 8; // behind type, size, bounds, dest, src, cSrc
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
        const bool polygon = d.at < blitAt;
        EXPECT_EQ(!polygon, IsColour(image, 25, 25, *wxBLACK)) << d.what;
        EXPECT_EQ(polygon, IsColour(image, 70, 70, *wxBLACK)) << d.what;
    }
    // A record whose size runs past the end stops the walk; every truncation plays safely.
    std::vector<uint8_t> bytes = good.GetBits();
    for (size_t n = EnhMetaFile::MinHeaderSize; n < bytes.size(); n += 4) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        Put32(cut, 4, std::min<uint32_t>(uint32_t(n), 108));
        Render(EnhMetaFile(cut), wxSize(20, 20), wxRect(0, 0, 20, 20));
    }
}

TEST(EnhMetaFile, DegenerateFiguresAndRegionsDoNotUpsetTheToolkit)
{
    // Each of these once reached a toolkit assert (which the harness turns into a failure).
    RecordWriter w(wxSize(50, 50));
    w.Add(U_EMRBEGINPATH_set());
    w.Add(U_EMRMOVETOEX_set(point32_set(5, 5)));
    w.Add(U_EMRENDPATH_set());
    w.Add(U_EMRFILLPATH_set(rectl_set(point32_set(0, 0), point32_set(49, 49))));
    const U_POINTL two[2] = {point32_set(1, 1), point32_set(9, 9)};
    const uint32_t counts[1] = {2};
    w.Add(U_EMRPOLYPOLYGON_set(rectl_set(point32_set(0, 0), point32_set(49, 49)), 1, counts, 2, two));
    w.Add(U_EMRPOLYGON_set(rectl_set(point32_set(0, 0), point32_set(49, 49)), 2, two));
    U_RECTL none = rectl_set(point32_set(0, 0), point32_set(0, 0));
    PU_RGNDATA empty = rgndata_set(rgndataheader_set(1, none), &none);
    w.Add(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, empty));
    std::free(empty);
    w.Add(U_EMROFFSETCLIPRGN_set(point32_set(3, 3)));
    w.Add(U_EMRBEGINPATH_set());
    w.Add(U_EMRENDPATH_set());
    w.Add(U_EMRSELECTCLIPPATH_set(U_RGN_AND));
    w.Add(U_EMROFFSETCLIPRGN_set(point32_set(3, 3)));
    w.Add(U_EMRRECTANGLE_set(rectl_set(point32_set(40, 40), point32_set(10, 10))));
    // Arcs far larger than any target: their piece count stays bounded.
    w.Add(U_EMRARC_set(rectl_set(point32_set(-2000000000, -2000000000), point32_set(2000000000, 2000000000)),
                       point32_set(0, 0), point32_set(1, 1)));
    w.Add(U_EMRANGLEARC_set(point32_set(0, 0), 4000000000u, 0.0f, 360.0f));
    Render(w.Finish(), wxSize(50, 50), wxRect(0, 0, 50, 50));
}

TEST(EnhMetaFile, PlayerNamesTheRecordsItDraws)
{
    for (uint32_t type : {U_EMR_POLYLINE16, U_EMR_ELLIPSE, U_EMR_EXTTEXTOUTW, U_EMR_STRETCHDIBITS, U_EMR_SETMAPMODE,
                          U_EMR_INTERSECTCLIPRECT})
        EXPECT_TRUE(EmfPlayer::Handles(type)) << type;
    EXPECT_FALSE(EmfPlayer::Handles(U_EMR_GRADIENTFILL));
    EXPECT_FALSE(EmfPlayer::Handles(U_EMR_HEADER));
}
