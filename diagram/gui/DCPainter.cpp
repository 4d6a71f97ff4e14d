/*
 * Draws through a wxDC, converting colours, pens, fonts and points to the toolkit's types. The
 * Apply methods pass painter state on to the DC, while the Draw methods choose a route for each
 * shape: a line can go to the sink, to a cached image, to a memory DC in plain pixels or straight
 * to the DC. Text goes through the graphics context if there is one, as a cached image where the
 * conditions allow. The context is fetched only when a cache is given, so without a cache
 * everything but sink lines is drawn by the DC itself.
 */
#include "diagram/gui/DCPainter.h"

#include "diagram/gui/ScreenPaintCache.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/math.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>

// The DC and the cache are held by reference and pointer, not owned, so both must outlive the
// painter.
DCPainter::DCPainter(wxDC& dc, EquivSink sink, ScreenPaintCache* cache)
    : dc_(dc), sink_(std::move(sink)), cache_(cache) {
    if (cache_) gc_ = dc_.GetGraphicsContext();
    double x = 1.0;
    double y = 1.0;
    // The DC may arrive with a scale and origin already set; the painter's own state starts from
    // them.
    dc_.GetUserScale(&x, &y);
    SetUserScale(x, y);
    const wxPoint origin = dc_.GetDeviceOrigin();
    SetDeviceOrigin(origin.x, origin.y);
}

// The lowest byte is red: 0x00FF8040 gives red 64, green 128 and blue 255.
wxColour DCPainter::ToColour(uint32_t colour) {
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// A negative size is a height in pixels and a positive one is in points: -12 asks for 12 pixels,
// 12 for 12 points. Size 0, or a font the toolkit cannot make, gives the normal font.
wxFont DCPainter::MakeFont(const FontDesc& font) {
    if (font.PointSize == 0) return *wxNORMAL_FONT;
    // Sizes come from data: INT_MIN has no positive counterpart, so the limit is taken first.
    const int size = static_cast<int>(
        std::min<long long>(std::llabs(static_cast<long long>(font.PointSize)), MaxFontSize));
    wxFontInfo info = font.PointSize < 0 ? wxFontInfo(wxSize(0, size)) : wxFontInfo(size);
    info.FaceName(wxString(font.FaceName.c_str()))
        .Bold(font.Bold)
        .Italic(font.Italic)
        .Underlined(font.Underlined);
    wxFont made(info);
    return made.IsOk() ? made : *wxNORMAL_FONT;
}

// The result is the shared points_ buffer, which the next call here or to StraightenedPoints
// overwrites, so it must be used at once.
const std::vector<wxPoint>& DCPainter::ToPoints(const std::vector<PaintPoint>& points) {
    points_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) points_[i] = wxPoint(points[i].x, points[i].y);
    return points_;
}

void DCPainter::DrawLine(int x1, int y1, int x2, int y2) {
    // The sink takes device coordinates, so the ends and the width are converted here. The width
    // is at least 1, as a thin pen could otherwise scale down to 0.
    if (ToSink()) {
        const PenRec& pen = GetPen();
        if (pen.Style == PenStyle::None) return;
        const wxPoint from(dc_.LogicalToDeviceX(x1), dc_.LogicalToDeviceY(y1));
        const wxPoint to(dc_.LogicalToDeviceX(x2), dc_.LogicalToDeviceY(y2));
        const int width = std::max(1, dc_.LogicalToDeviceXRel(pen.Width));
        sink_(InvertLayer::EquivLine(from, to, pen.Colour, width));
        return;
    }
    // Cached dotted lines need unit scale and the pixel route needs any other, so at most one of
    // the two applies.
    if (LayDottedLine(x1, y1, x2, y2)) return;
    if (DrawsInPixels()) {
        const wxPoint from(dc_.LogicalToDeviceX(x1), dc_.LogicalToDeviceY(y1));
        const wxPoint to(dc_.LogicalToDeviceX(x2), dc_.LogicalToDeviceY(y2));
        InPixels([&] { dc_.DrawLine(from, to); });
        return;
    }
    dc_.DrawLine(x1, y1, x2, y2);
}

bool DCPainter::DrawsInPixels() const {
    return !UnitScale() && dynamic_cast<wxMemoryDC*>(&dc_) != nullptr;
}

// Runs draw with unit scale and zero origins, then restores the DC. Callers convert their
// coordinates beforehand, because the mapping they need is gone inside draw. The painter's
// recorded pen and scale stay as they were; only the DC is changed for the time being.
void DCPainter::InPixels(const std::function<void()>& draw) {
    double scaleX = 1.0, scaleY = 1.0;
    dc_.GetUserScale(&scaleX, &scaleY);
    const wxPoint deviceOrigin = dc_.GetDeviceOrigin();
    const wxPoint logicalOrigin = dc_.GetLogicalOrigin();
    const wxPen pen = dc_.GetPen();
    wxPen pixels(pen);
    // The pen must be scaled by hand now: width 3 at scales 0.5 and 0.8 uses the smaller one, 1.5,
    // which rounds to 2. Thinner results are raised to 1 and a transparent pen is left alone.
    if (pen.IsOk() && pen.GetStyle() != wxPENSTYLE_TRANSPARENT)
        pixels.SetWidth(std::max(1, static_cast<int>(std::lround(pen.GetWidth() * std::min(scaleX, scaleY)))));
    dc_.SetUserScale(1.0, 1.0);
    dc_.SetDeviceOrigin(0, 0);
    dc_.SetLogicalOrigin(0, 0);
    dc_.SetPen(pixels);
    draw();
    dc_.SetPen(pen);
    dc_.SetLogicalOrigin(logicalOrigin.x, logicalOrigin.y);
    dc_.SetDeviceOrigin(deviceOrigin.x, deviceOrigin.y);
    dc_.SetUserScale(scaleX, scaleY);
}

// Grid lines are dotted, horizontal or vertical, and of a few lengths per layout.
bool DCPainter::LayDottedLine(int x1, int y1, int x2, int y2) {
    if (!gc_ || GetPen().Style != PenStyle::Dot || !UnitScale()) return false;
    // Slanted lines and single points are left to the ordinary route.
    if ((x1 != x2 && y1 != y2) || (x1 == x2 && y1 == y2)) return false;
    // The cache is given the offset between the ends, not their position; the place comes in only
    // when the image is laid.
    const ScreenPaintCache::Image* image =
        cache_->DottedLine(*gc_, dc_.GetPen(), x2 - x1, y2 - y1);
    if (!image) return false;
    image->LayOver(*gc_, x1, y1);
    return true;
}

// Tick labels and legends are drawn in a few fonts from a few characters.
bool DCPainter::LayText(const wchar_t* text, int x, int y, bool vertical) {
    if (!UnitScale() || dc_.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT) return false;
    const FontDesc& font = GetFont();
    // Underlines are filled shapes, which do not blend like glyphs.
    if (font.PointSize == 0 || font.Underlined ||
        std::wcslen(text) > ScreenPaintCache::MaxTextLength)
        return false;
    const PaintSize extent = GetTextExtent(text);
    const ScreenPaintCache::Image* image =
        cache_->Text(*gc_, font, dc_.GetTextForeground(), text, vertical, extent);
    if (!image) return false;
    image->LayOver(*gc_, x, y);
    return true;
}

void DCPainter::DrawLines(const std::vector<PaintPoint>& points) {
    if (points.size() < 2) return;
    // Points are dropped only for a solid pen on a graphics context; other pens and plain DCs get
    // every point.
    const std::vector<wxPoint>& p =
        gc_ && GetPen().Style == PenStyle::Solid ? StraightenedPoints(points) : ToPoints(points);
    dc_.DrawLines(static_cast<int>(p.size()), p.data());
}

// A point where the line goes straight on in the same direction adds a join the stroke
// covers anyway: without it the toolkit strokes the same pixels with fewer segments. A
// graph's pixel polyline runs straight up or down for many points where it is steep.
const std::vector<wxPoint>& DCPainter::StraightenedPoints(const std::vector<PaintPoint>& points) {
    // The first two points are always added, so an input of two or more yields at least two.
    points_.clear();
    points_.reserve(points.size());
    for (const PaintPoint& q : points) {
        const std::size_t n = points_.size();
        if (n >= 2) {
            const wxPoint& a = points_[n - 2];
            const wxPoint& b = points_[n - 1];
            const long long ux = b.x - static_cast<long long>(a.x);
            const long long uy = b.y - static_cast<long long>(a.y);
            const long long vx = q.x - static_cast<long long>(b.x);
            const long long vy = q.y - static_cast<long long>(b.y);
            // Steps beyond 2^30 are kept: their products could overflow.
            const long long limit = 1LL << 30;
            const bool small = std::max({std::llabs(ux), std::llabs(uy), std::llabs(vx),
                                         std::llabs(vy)}) < limit;
            // A zero cross product means parallel steps and a positive dot product the same
            // direction. After (0,0), (0,5), the point (0,9) gives 0 and 20 and replaces (0,5);
            // going back to (0,3) gives -10 and is kept, so the turning point survives. A repeated
            // point gives 0 and is kept too.
            if (small && ux * vy == uy * vx && ux * vx + uy * vy > 0) {
                points_[n - 1] = wxPoint(q.x, q.y);
                continue;
            }
        }
        points_.emplace_back(q.x, q.y);
    }
    return points_;
}

void DCPainter::DrawSpline(const std::vector<PaintPoint>& points) {
    if (points.size() < 2) return;
    const std::vector<wxPoint>& p = ToPoints(points);
    dc_.DrawSpline(static_cast<int>(p.size()), p.data());
}

void DCPainter::DrawRectangle(int x, int y, int width, int height) {
    if (DrawsInPixels()) {
        const wxPoint from(dc_.LogicalToDeviceX(x), dc_.LogicalToDeviceY(y));
        // Both corners are converted and the size taken from their difference, so rectangles that
        // share an edge also share its pixel; scaling the width alone could round differently.
        const wxPoint to(dc_.LogicalToDeviceX(x + width), dc_.LogicalToDeviceY(y + height));
        InPixels([&] { dc_.DrawRectangle(wxRect(from, wxSize(to.x - from.x, to.y - from.y))); });
        return;
    }
    dc_.DrawRectangle(x, y, width, height);
}

void DCPainter::DrawPolygon(const std::vector<PaintPoint>& points) {
    if (points.size() < 2) return;
    const std::vector<wxPoint>& p = ToPoints(points);
    // By the odd-even rule, a part that a self-crossing outline encloses twice stays unfilled.
    dc_.DrawPolygon(static_cast<int>(p.size()), p.data(), 0, 0, wxODDEVEN_RULE);
}

// The DC draws multi-line text as a label; other text goes to the context as the DC would
// send it, without the DC's measuring for its bounding box.
wxGraphicsContext* DCPainter::TextContext(const wchar_t* text) const {
    return gc_ && !std::wcschr(text, L'\n') ? gc_ : nullptr;
}

void DCPainter::DrawText(const wchar_t* text, int x, int y) {
    // This check must come before TextContext, which searches the text and needs a real string.
    if (!text || !*text) return;
    wxGraphicsContext* gc = TextContext(text);
    if (!gc) {
        dc_.DrawText(wxString(text), x, y);
    } else if (!LayText(text, x, y, false)) {
        // The context takes the background as a brush argument, so solid mode has to pass one with
        // each text.
        if (dc_.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT)
            gc->DrawText(wxString(text), x, y);
        else
            gc->DrawText(wxString(text), x, y, gc->CreateBrush(wxBrush(dc_.GetTextBackground())));
    }
}

void DCPainter::DrawRotatedText(const wchar_t* text, int x, int y, double angle) {
    if (!text || !*text) return;
    wxGraphicsContext* gc = TextContext(text);
    if (!gc) {
        dc_.DrawRotatedText(wxString(text), x, y, angle);
    } else if (angle != 90.0 || !LayText(text, x, y, true)) {
        if (dc_.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT)
            gc->DrawText(wxString(text), x, y, wxDegToRad(angle));
        else
            gc->DrawText(wxString(text), x, y, wxDegToRad(angle),
                         gc->CreateBrush(wxBrush(dc_.GetTextBackground())));
    }
}

PaintSize DCPainter::GetTextExtent(const wchar_t* text) {
    if (!text) text = L"";
    // The null font is whatever the DC starts with, so its extents are not kept.
    const bool keep = cache_ && GetFont().PointSize != 0;
    // Extents are kept per font, both user scales and text, so a change of scale does not return a
    // size measured under the old one.
    if (keep) {
        if (const PaintSize* kept =
                cache_->FindExtent(GetFont(), GetUserScaleX(), GetUserScaleY(), text))
            return *kept;
    }
    wxCoord w = 0, h = 0;
    // The height of an empty text is still the line height.
    const wxString measured(*text ? text : L"M");
    // With a screen unit set, fonts in points are measured on a screen DC; fonts given in pixels
    // and the default font are measured by the target DC.
    if (screenUnit_ > 0 && GetFont().PointSize > 0) {
        const PaintSize onScreen = ScreenTextExtent(measured);
        w = onScreen.width;
        h = onScreen.height;
    } else {
        dc_.GetTextExtent(measured, &w, &h);
    }
    const PaintSize extent{*text ? w : 0, h};
    if (keep) cache_->KeepExtent(GetFont(), GetUserScaleX(), GetUserScaleY(), text, extent);
    return extent;
}

// Returns a size in drawing units although it measures in screen pixels. With screenUnit_ 0.1, a
// font of size 120 is measured at 12, and a width of 45 pixels comes back as 450.
PaintSize DCPainter::ScreenTextExtent(const wxString& text) {
    // A memory DC needs a bitmap selected before use; one pixel is enough, as nothing is drawn.
    // Both are made on first use and kept.
    if (!screen_) {
        screenPixel_ = wxBitmap(1, 1);
        screen_ = std::make_unique<wxMemoryDC>(screenPixel_);
    }
    FontDesc font = GetFont();
    // At least 1, since a size rounded down to 0 would select the default font in MakeFont.
    font.PointSize = std::max(1, static_cast<int>(std::lround(font.PointSize * screenUnit_)));
    const FontKey key{font.FaceName, font.PointSize, font.Bold, font.Italic, font.Underlined};
    auto found = fonts_.find(key);
    if (found == fonts_.end()) found = fonts_.emplace(key, MakeFont(font)).first;
    screen_->SetFont(found->second);
    wxCoord w = 0, h = 0;
    screen_->GetTextExtent(text, &w, &h);
    const auto units = [this](wxCoord pixels) { return static_cast<int>(std::lround(pixels / screenUnit_)); };
    return {units(w), units(h)};
}

void DCPainter::ApplyPen(const PenRec& pen) {
    if (pen.Style == PenStyle::None) {
        dc_.SetPen(*wxTRANSPARENT_PEN);
        return;
    }
    wxPen made(ToColour(pen.Colour), std::clamp(pen.Width, 0, 10000),
               pen.Style == PenStyle::Dot ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID);
    dc_.SetPen(made);
}

void DCPainter::ApplyBrush(const BrushRec& brush) {
    if (brush.Style == BrushStyle::Transparent)
        dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    else
        dc_.SetBrush(wxBrush(ToColour(brush.Colour)));
}

void DCPainter::ApplyFont(const FontDesc& font) {
    // With a cache, fonts come from it; otherwise the painter keeps its own map. The key holds
    // every field that MakeFont reads, so a new field there must also enter the key.
    if (cache_) {
        dc_.SetFont(cache_->Font(font));
        return;
    }
    const FontKey key{font.FaceName, font.PointSize, font.Bold, font.Italic, font.Underlined};
    auto found = fonts_.find(key);
    if (found == fonts_.end()) found = fonts_.emplace(key, MakeFont(font)).first;
    dc_.SetFont(found->second);
}

void DCPainter::ApplyTextForeground(uint32_t colour) { dc_.SetTextForeground(ToColour(colour)); }

void DCPainter::ApplyBackgroundMode(BackgroundMode mode) {
    dc_.SetBackgroundMode(mode == BackgroundMode::Solid ? wxBRUSHSTYLE_SOLID
                                                        : wxBRUSHSTYLE_TRANSPARENT);
}

void DCPainter::ApplyUserScale(double x, double y) { dc_.SetUserScale(x, y); }

void DCPainter::ApplyDeviceOrigin(int x, int y) { dc_.SetDeviceOrigin(x, y); }

void DCPainter::ApplyClipRect(int x, int y, int width, int height) {
    // The old clipper must go first. Otherwise the new region would be set while the old one is in
    // force, and the old clipper's destructor would run after it and disturb the new clip.
    clipper_.reset();
    clipper_ = std::make_unique<wxDCClipper>(dc_, wxRect(x, y, std::max(width, 0), std::max(height, 0)));
}

void DCPainter::ApplyResetClip() { clipper_.reset(); }
