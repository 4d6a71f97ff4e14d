#include "diagram/gui/DCPainter.h"

#include <algorithm>
#include <cstdlib>

DCPainter::DCPainter(wxDC& dc, EquivSink sink) : dc_(dc), sink_(std::move(sink)) {
    double x = 1.0;
    double y = 1.0;
    dc_.GetUserScale(&x, &y);
    SetUserScale(x, y);
    const wxPoint origin = dc_.GetDeviceOrigin();
    SetDeviceOrigin(origin.x, origin.y);
}

wxColour DCPainter::ToColour(uint32_t colour) {
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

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

const std::vector<wxPoint>& DCPainter::ToPoints(const std::vector<PaintPoint>& points) {
    points_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) points_[i] = wxPoint(points[i].x, points[i].y);
    return points_;
}

void DCPainter::DrawLine(int x1, int y1, int x2, int y2) {
    if (ToSink()) {
        const PenRec& pen = GetPen();
        if (pen.Style == PenStyle::None) return;
        const wxPoint from(dc_.LogicalToDeviceX(x1), dc_.LogicalToDeviceY(y1));
        const wxPoint to(dc_.LogicalToDeviceX(x2), dc_.LogicalToDeviceY(y2));
        const int width = std::max(1, dc_.LogicalToDeviceXRel(pen.Width));
        sink_(InvertLayer::EquivLine(from, to, pen.Colour, width));
        return;
    }
    dc_.DrawLine(x1, y1, x2, y2);
}

void DCPainter::DrawLines(const std::vector<PaintPoint>& points) {
    if (points.size() < 2) return;
    const std::vector<wxPoint>& p = ToPoints(points);
    dc_.DrawLines(static_cast<int>(p.size()), p.data());
}

void DCPainter::DrawSpline(const std::vector<PaintPoint>& points) {
    if (points.size() < 2) return;
    const std::vector<wxPoint>& p = ToPoints(points);
    dc_.DrawSpline(static_cast<int>(p.size()), p.data());
}

void DCPainter::DrawRectangle(int x, int y, int width, int height) {
    dc_.DrawRectangle(x, y, width, height);
}

void DCPainter::DrawPolygon(const std::vector<PaintPoint>& points) {
    if (points.size() < 2) return;
    const std::vector<wxPoint>& p = ToPoints(points);
    dc_.DrawPolygon(static_cast<int>(p.size()), p.data(), 0, 0, wxODDEVEN_RULE);
}

void DCPainter::DrawText(const wchar_t* text, int x, int y) {
    if (text && *text) dc_.DrawText(wxString(text), x, y);
}

void DCPainter::DrawRotatedText(const wchar_t* text, int x, int y, double angle) {
    if (text && *text) dc_.DrawRotatedText(wxString(text), x, y, angle);
}

PaintSize DCPainter::GetTextExtent(const wchar_t* text) {
    if (!text || !*text) {
        // The height of an empty text is still the line height.
        wxCoord w = 0, h = 0;
        dc_.GetTextExtent(wxString(L"M"), &w, &h);
        return {0, h};
    }
    wxCoord w = 0, h = 0;
    dc_.GetTextExtent(wxString(text), &w, &h);
    return {w, h};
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
