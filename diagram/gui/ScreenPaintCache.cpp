#include "diagram/gui/ScreenPaintCache.h"

#include "diagram/gui/DCPainter.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/math.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Bounds that keep the cache small whatever the texts and sizes are.
constexpr std::size_t MaxExtents = 4096;
// The image tables serve every window: room for the axes of several windows at once.
constexpr std::size_t MaxLineImages = 128;
constexpr std::size_t MaxTextImages = 4096;
constexpr int MaxImageSide = 8192;

// The drawing, or an image laid over, on black or on white.
wxImage Trial(const wxSize& size, wxAntialiasMode antialias, bool white,
              const std::function<void(wxMemoryDC&, wxGraphicsContext&)>& draw) {
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(white ? *wxWHITE_BRUSH : *wxBLACK_BRUSH);
        dc.Clear();
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        if (!gc) return wxImage();
        gc->SetAntialiasMode(antialias);
        draw(dc, *gc);
    }
    return bitmap.ConvertToImage();
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(),
                       3 * static_cast<std::size_t>(a.GetWidth()) * a.GetHeight()) == 0;
}

// The image with coverage that, laid over black and white, gives the two drawings: over
// black each channel is colour times coverage, over white that plus the uncovered part.
// False when the channels disagree on the coverage (sub-pixel text, say).
bool CoverageImage(const wxImage& onBlack, const wxImage& onWhite, wxImage& out) {
    const int w = onBlack.GetWidth();
    const int h = onBlack.GetHeight();
    out = wxImage(w, h);
    out.InitAlpha();
    const unsigned char* black = onBlack.GetData();
    const unsigned char* white = onWhite.GetData();
    unsigned char* rgb = out.GetData();
    unsigned char* alpha = out.GetAlpha();
    for (int i = 0; i < w * h; ++i) {
        const int a = 255 - (white[3 * i] - black[3 * i]);
        if (a < 0 || a > 255) return false;
        alpha[i] = static_cast<unsigned char>(a);
        for (int k = 0; k < 3; ++k) {
            const int s = black[3 * i + k];
            if (255 - (white[3 * i + k] - s) != a || s > a) return false;
            // The toolkit multiplies colour and coverage when it takes the image; the
            // smallest colour that gives s back is taken (the trials prove it).
            int u = a == 0 ? 0 : std::min((s * 255 + a - 1) / a, 255);
            while (u > 0 && (u - 1) * a / 255 == s) --u;
            rgb[3 * i + k] = static_cast<unsigned char>(u);
        }
    }
    return true;
}

// The smallest rectangle holding every covered pixel; empty when none is.
wxRect CoveredPart(const wxImage& coverage) {
    const unsigned char* alpha = coverage.GetAlpha();
    const int w = coverage.GetWidth();
    const int h = coverage.GetHeight();
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (alpha[y * w + x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

}  // namespace

std::map<ScreenPaintCache::ExtentKey, PaintSize>& ScreenPaintCache::Extents() {
    static std::map<ExtentKey, PaintSize> extents;
    return extents;
}

// Kept to the end of the program, never destroyed: the toolkit's renderer may be gone by the
// time static objects are.
std::map<ScreenPaintCache::LineKey, std::unique_ptr<ScreenPaintCache::Image>>& ScreenPaintCache::Lines() {
    static auto* lines = new std::map<LineKey, std::unique_ptr<Image>>;
    return *lines;
}

std::map<ScreenPaintCache::TextKey, std::unique_ptr<ScreenPaintCache::Image>>& ScreenPaintCache::Texts() {
    static auto* texts = new std::map<TextKey, std::unique_ptr<Image>>;
    return *texts;
}

void ScreenPaintCache::ForgetImages() {
    Lines().clear();
    Texts().clear();
}

ScreenPaintCache::ScreenPaintCache() = default;
ScreenPaintCache::~ScreenPaintCache() = default;

ScreenPaintCache::FontKey ScreenPaintCache::KeyOf(const FontDesc& font) {
    return {font.FaceName, font.PointSize, font.Bold, font.Italic, font.Underlined};
}

const wxFont& ScreenPaintCache::Font(const FontDesc& font) {
    const FontKey key = KeyOf(font);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) found = fonts_.emplace(key, DCPainter::MakeFont(font)).first;
    return found->second;
}

const PaintSize* ScreenPaintCache::FindExtent(const FontDesc& font, double scaleX,
                                              double scaleY, const wchar_t* text) const {
    const std::map<ExtentKey, PaintSize>& extents = Extents();
    if (extents.empty()) return nullptr;
    const auto found = extents.find(ExtentKey{KeyOf(font), scaleX, scaleY, text});
    return found == extents.end() ? nullptr : &found->second;
}

void ScreenPaintCache::KeepExtent(const FontDesc& font, double scaleX, double scaleY,
                                  const wchar_t* text, PaintSize extent) {
    if (std::wcslen(text) > MaxTextLength) return;
    std::map<ExtentKey, PaintSize>& extents = Extents();
    if (extents.size() >= MaxExtents) extents.clear();
    extents[ExtentKey{KeyOf(font), scaleX, scaleY, text}] = extent;
}

void ScreenPaintCache::Image::LayOver(wxGraphicsContext& gc, int x, int y) const {
    if (width > 0) gc.DrawBitmap(bitmap, x - anchorX, y - anchorY, width, height);
}

std::unique_ptr<ScreenPaintCache::Image> ScreenPaintCache::Make(wxGraphicsContext& gc, int width,
                                                                int height, int anchorX,
                                                                int anchorY, const Draw& draw) {
    auto image = std::make_unique<Image>();
    ++imagesMade_;
    if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide) return image;
    const wxSize size(width, height);
    const wxAntialiasMode antialias = gc.GetAntialiasMode();
    const wxImage onBlack = Trial(size, antialias, false, draw);
    const wxImage onWhite = Trial(size, antialias, true, draw);
    wxImage coverage;
    if (!onBlack.IsOk() || !onWhite.IsOk() || !CoverageImage(onBlack, onWhite, coverage))
        return image;
    // Only the covered part is laid over: the cost goes with the area. A drawing that
    // reaches the trial's border may have lost pixels there and is not kept as an image.
    const wxRect part = CoveredPart(coverage);
    if (!part.IsEmpty() && !wxRect(1, 1, width - 2, height - 2).Contains(part)) return image;
    if (part.IsEmpty()) {
        // Nothing to lay over (a blank): the drawing changes no pixel.
        image->usable = true;
        ++imagesUsable_;
        return image;
    }
    image->width = part.width;
    image->height = part.height;
    image->anchorX = anchorX - part.x;
    image->anchorY = anchorY - part.y;
    image->bitmap = gc.CreateBitmapFromImage(coverage.GetSubImage(part));
    const auto lay = [&](wxMemoryDC&, wxGraphicsContext& trial) {
        trial.DrawBitmap(image->bitmap, part.x, part.y, part.width, part.height);
    };
    image->usable = SamePixels(Trial(size, antialias, false, lay), onBlack) &&
                    SamePixels(Trial(size, antialias, true, lay), onWhite);
    imagesUsable_ += image->usable ? 1 : 0;
    return image;
}

const ScreenPaintCache::Image* ScreenPaintCache::DottedLine(wxGraphicsContext& gc,
                                                            const wxPen& pen, int dx, int dy) {
    if (std::abs(dx) > MaxImageSide || std::abs(dy) > MaxImageSide) return nullptr;
    const LineKey key{pen.GetColour().GetRGB(), pen.GetWidth(), static_cast<int>(pen.GetCap()),
                      static_cast<int>(gc.GetAntialiasMode()), dx, dy};
    std::map<LineKey, std::unique_ptr<Image>>& lines = Lines();
    auto found = lines.find(key);
    if (found == lines.end()) {
        if (lines.size() >= MaxLineImages) lines.clear();
        const int margin = std::max(pen.GetWidth(), 1) + 2;
        const wxPoint from(margin + std::max(0, -dx), margin + std::max(0, -dy));
        const auto stroke = [&](wxMemoryDC& dc, wxGraphicsContext&) {
            dc.SetPen(pen);
            dc.DrawLine(from, from + wxPoint(dx, dy));
        };
        auto image = Make(gc, std::abs(dx) + 1 + 2 * margin, std::abs(dy) + 1 + 2 * margin,
                          from.x, from.y, stroke);
        found = lines.emplace(key, std::move(image)).first;
    }
    return found->second->usable ? found->second.get() : nullptr;
}

const ScreenPaintCache::Image* ScreenPaintCache::Text(wxGraphicsContext& gc,
                                                      const FontDesc& font,
                                                      const wxColour& colour,
                                                      const wchar_t* text, bool vertical,
                                                      PaintSize extent) {
    if (std::wcslen(text) > MaxTextLength) return nullptr;
    const TextKey key{KeyOf(font), colour.GetRGB(), static_cast<int>(gc.GetAntialiasMode()),
                      vertical, text};
    std::map<TextKey, std::unique_ptr<Image>>& texts = Texts();
    auto found = texts.find(key);
    if (found == texts.end()) {
        if (texts.size() >= MaxTextImages) texts.clear();
        // Room for glyphs that reach beyond the measured box (italics, accents).
        const int margin = std::max(extent.height, 0) + 2;
        const int along = std::max(extent.width, 0) + 2 * margin;
        const int across = std::max(extent.height, 0) + 2 * margin;
        // Vertical text reads upwards from its position.
        const wxPoint at(margin, vertical ? along - margin : margin);
        const wxFont& made = Font(font);
        const wxString str(text);
        const auto draw = [&](wxMemoryDC& dc, wxGraphicsContext& trial) {
            dc.SetFont(made);
            dc.SetTextForeground(colour);
            if (vertical)
                trial.DrawText(str, at.x, at.y, wxDegToRad(90.0));
            else
                trial.DrawText(str, at.x, at.y);
        };
        auto image = Make(gc, vertical ? across : along, vertical ? along : across, at.x, at.y,
                          draw);
        found = texts.emplace(key, std::move(image)).first;
    }
    return found->second->usable ? found->second.get() : nullptr;
}
