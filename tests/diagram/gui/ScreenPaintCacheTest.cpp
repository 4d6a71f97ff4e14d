#include "diagram/gui/DCPainter.h"
#include "diagram/gui/ScreenPaintCache.h"
#include "tests/gui_support/GuiTest.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const wxSize Area(260, 200);

// Every value of every channel somewhere, so that blending is tried against all of them.
wxBitmap Gradient() {
    wxImage image(Area);
    for (int y = 0; y < Area.y; ++y)
        for (int x = 0; x < Area.x; ++x)
            image.SetRGB(x, y, (x + 3 * y) % 256, (7 * x + y) % 256, (x * y + 11) % 256);
    return wxBitmap(image, 24);
}

wxBitmap White() {
    wxImage image(Area);
    image.SetRGB(wxRect(Area), 255, 255, 255);
    return wxBitmap(image, 24);
}

// What the axes of a diagram draw: dotted grid lines of a few lengths, both ways, over
// solid ones; tick labels character by character; a rotated unit text; a title.
void Scene(Painter& p) {
    p.SetPen({0x000000, 0, PenStyle::Solid});
    for (int y = 20; y < 190; y += 30) p.DrawLine(10, y, 250, y);
    for (const uint32_t colour : {0x646464u, 0x0000FFu}) {
        for (const int width : {0, 1, 3}) {
            p.SetPen({colour, width, PenStyle::Dot});
            for (int x = 12 + width * 9; x < 250; x += 47) p.DrawLine(x, 190, x, 11);
            for (int y = 25 + width; y < 190; y += 41) p.DrawLine(10, y, 249, y);
            p.DrawLine(240, 30 + width, 20, 30 + width);
            p.DrawLine(100, 12 + width, 100, 150 + width);
        }
    }
    p.DrawLine(10, 10, 200, 100);  // slanted: drawn as it is
    p.DrawLine(50, 50, 50, 50);
    p.SetNullPen();
    const FontDesc fonts[] = {{L"Arial", 10}, {L"Arial", -17, true}, {L"Times New Roman", 12, false, true},
                              {L"Arial", 9, false, false, true}};
    int y = 40;
    for (const FontDesc& font : fonts) {
        p.SetFont(font);
        p.SetTextForeground(y % 2 ? 0x0000FF : 0x202020);
        int x = 14;
        for (const wchar_t c : std::wstring(L"-1.25e3 mVAg")) {
            const wchar_t one[2] = {c, 0};
            p.DrawText(one, x, y);
            x += p.GetTextExtent(one).width;
        }
        p.DrawText(L"wave 2", 150, y);
        p.DrawRotatedText(L"x", 230, y + 20, 90.0);
        y += 35;
    }
    p.SetFont({L"Arial", 11});
    p.DrawRotatedText(L"[1] V", 200, 190, 90.0);
    p.DrawRotatedText(L"tilted", 120, 190, 30.0);
    p.DrawText(L"two\nlines", 150, 150);
    p.DrawText(L"", 150, 150);
    p.SetBackgroundMode(BackgroundMode::Solid);
    p.DrawText(L"boxed", 20, 175);
    p.SetBackgroundMode(BackgroundMode::Transparent);
}

wxImage Draw(const wxBitmap& background, bool antialias, ScreenPaintCache* cache,
             const std::function<void(Painter&)>& scene = Scene) {
    wxBitmap bitmap(background.ConvertToImage(), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.GetGraphicsContext()->SetAntialiasMode(antialias ? wxANTIALIAS_DEFAULT
                                                            : wxANTIALIAS_NONE);
        DCPainter painter(dc, {}, cache);
        painter.SetBackgroundMode(BackgroundMode::Transparent);
        scene(painter);
    }
    return bitmap.ConvertToImage();
}

int LargestDifference(const wxImage& a, const wxImage& b) {
    int most = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < 3 * a.GetWidth() * a.GetHeight(); ++i) most = std::max(most, std::abs(p[i] - q[i]));
    return most;
}

class ScreenPaintCacheTest : public qmtest::GuiTest {};

// Without anti-aliasing every covered pixel takes the colour, so laid images must give the
// plain drawing byte for byte over any picture; with it, the toolkit's blending of a stroke
// may round one level apart from the blending of an image on some backgrounds, never on white.
TEST_F(ScreenPaintCacheTest, CachedDrawingGivesThePixelsOfThePlainCalls) {
    struct Case {
        const char* name;
        wxBitmap background;
        bool antialias;
        int tolerance;
    };
    const Case cases[] = {
        {"gradient", Gradient(), false, 0},
        {"white", White(), false, 0},
        {"white-aa", White(), true, 0},
        {"gradient-aa", Gradient(), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes its images itself, not through an earlier case's.
        ScreenPaintCache::ForgetImages();
        ScreenPaintCache cache;
        const wxImage plain = Draw(c.background, c.antialias, nullptr);
        const wxImage first = Draw(c.background, c.antialias, &cache);
        const unsigned long made = cache.ImagesMade();
        const wxImage again = Draw(c.background, c.antialias, &cache);
        EXPECT_GT(made, 20u);
        EXPECT_EQ(made, cache.ImagesUsable()) << "every image tried gives the trial pixels";
        EXPECT_EQ(made, cache.ImagesMade()) << "the second drawing makes no new images";
        EXPECT_LE(LargestDifference(plain, first), c.tolerance);
        EXPECT_LE(LargestDifference(plain, again), c.tolerance);
        if (c.tolerance == 0) EXPECT_EQ(0, LargestDifference(plain, again));
    }
}

// Extents measured once are given back for the same font and scale only.
TEST_F(ScreenPaintCacheTest, KeptExtentsFollowFontAndScale) {
    ScreenPaintCache cache;
    wxBitmap bitmap(Area, 24);
    wxMemoryDC dc(bitmap);
    DCPainter painter(dc, {}, &cache);
    DCPainter plain(dc);
    for (const FontDesc& font : {FontDesc{L"Arial", 10}, FontDesc{L"Arial", 20, true}}) {
        for (const double scale : {1.0, 2.5}) {
            painter.SetUserScale(scale, scale);
            plain.SetUserScale(scale, scale);
            painter.SetFont(font);
            plain.SetFont(font);
            for (const wchar_t* text : {L"1.5", L"", L"Wide text"}) {
                const PaintSize measured = plain.GetTextExtent(text);
                EXPECT_EQ(measured, painter.GetTextExtent(text));
                EXPECT_EQ(measured, painter.GetTextExtent(text)) << "kept";
            }
        }
    }
}

// A text measured through one window's cache is not measured again through another's; a
// different text, font or scale still is.
TEST_F(ScreenPaintCacheTest, KeptExtentsAreSharedByAllWindows) {
    const FontDesc font{L"Arial", 11, true};
    const wchar_t* text = L"-0.375 shared";
    {
        ScreenPaintCache first;
        wxBitmap bitmap(Area, 24);
        wxMemoryDC dc(bitmap);
        DCPainter painter(dc, {}, &first);
        painter.SetFont(font);
        painter.GetTextExtent(text);
    }
    ScreenPaintCache second;
    const PaintSize* kept = second.FindExtent(font, 1.0, 1.0, text);
    ASSERT_NE(kept, nullptr);
    wxBitmap bitmap(Area, 24);
    wxMemoryDC dc(bitmap);
    DCPainter plain(dc);
    plain.SetFont(font);
    EXPECT_EQ(*kept, plain.GetTextExtent(text));
    EXPECT_EQ(second.FindExtent(font, 2.0, 2.0, text), nullptr);
    EXPECT_EQ(second.FindExtent(FontDesc{L"Arial", 12, true}, 1.0, 1.0, text), nullptr);
    EXPECT_EQ(second.FindExtent(font, 1.0, 1.0, L"-0.375 not measured"), nullptr);
}

// Images made through one window's cache are laid by another's without being made again, and
// give the same pixels as the plain calls there.
TEST_F(ScreenPaintCacheTest, ImagesAreSharedByAllWindows) {
    ScreenPaintCache::ForgetImages();
    const wxImage plain = Draw(White(), false, nullptr);
    unsigned long made = 0;
    {
        ScreenPaintCache first;
        EXPECT_EQ(0, LargestDifference(plain, Draw(White(), false, &first)));
        made = first.ImagesMade();
    }
    EXPECT_GT(made, 20u);
    ScreenPaintCache second;
    EXPECT_EQ(0, LargestDifference(plain, Draw(White(), false, &second)));
    EXPECT_EQ(0u, second.ImagesMade());
    // Another anti-aliasing mode makes images of its own.
    EXPECT_EQ(0, LargestDifference(Draw(White(), true, nullptr), Draw(White(), true, &second)));
    EXPECT_GT(second.ImagesMade(), 20u);
}

// Graph polylines run straight for many pixels where they are steep; the screen painter
// leaves out the points where they go straight on, and the toolkit strokes the same pixels.
TEST_F(ScreenPaintCacheTest, PolylinesWithoutStraightThroughPointsGiveTheSamePixels) {
    std::vector<PaintPoint> steep;
    for (int i = 0; i < 20000; ++i) {
        const PaintPoint p{10 + 240 * i / 20000,
                           100 - static_cast<int>(80 * std::sin(i * 0.0031))};
        if (steep.empty() || steep.back() != p) steep.push_back(p);
    }
    std::vector<PaintPoint> walk{{130, 100}};
    unsigned seed = 7;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int d = static_cast<int>((seed >> 16) % 9);
        PaintPoint p{walk.back().x + d % 3 - 1, walk.back().y + d / 3 - 1};
        p.x = std::clamp(p.x, 5, 255);
        p.y = std::clamp(p.y, 5, 195);
        walk.push_back(p);  // repeats and reversals included
    }
    const std::vector<PaintPoint> back{{20, 20}, {60, 20}, {40, 20}, {40, 60}, {40, 30},
                                       {40, 30}, {80, 70}, {120, 110}, {2000000000, 20}};
    const auto scene = [&](Painter& p) {
        for (const int width : {0, 1, 2, 3, 5}) {
            p.SetPen({0xFF0000u + 40u * width, width, PenStyle::Solid});
            p.DrawLines(steep);
            p.DrawLines(walk);
            p.DrawLines(back);
        }
    };
    for (const bool antialias : {false, true}) {
        for (const wxBitmap& background : {White(), Gradient()}) {
            ScreenPaintCache cache;
            EXPECT_EQ(0, LargestDifference(Draw(background, antialias, nullptr, scene),
                                           Draw(background, antialias, &cache, scene)))
                << antialias;
        }
    }
}

}  // namespace
