/*
 * Keeps a list of shapes and inverts their pixels on a copy of the painted content. The static
 * makers turn corners and ends into Shape values, Toggle adds or removes them by equality, and
 * Apply walks the list through a PixelInverter, which writes straight into a wxImage's RGB bytes.
 * Each operation is an exclusive-or of a pixel with a fixed value, so applying a shape twice
 * restores the pixels and the order of the shapes does not change the result. The bitmap forms of
 * Apply convert to an image, use the image form and put the result back.
 */
#include "platform/gui/InvertLayer.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Works on the caller's image in place. Coordinates are those of the shapes; subtracting the
// origin gives the image pixel, so with origin (100, 30) the point (105, 40) is pixel (5, 10).
class PixelInverter {
public:
    PixelInverter(wxImage& image, const wxPoint& origin) : m_image(image), m_origin(origin) {}

    void Invert(int x, int y)
    {
        const int ix = x - m_origin.x;
        const int iy = y - m_origin.y;
        // Pixels outside the image are dropped here, which lets Line and DottedFrame walk their
        // full length without clipping.
        if (ix < 0 || iy < 0 || ix >= m_image.GetWidth() || iy >= m_image.GetHeight())
            return;
        unsigned char* p = m_image.GetData() + (static_cast<size_t>(iy) * m_image.GetWidth() + ix) * 3;
        p[0] = 255 - p[0];
        p[1] = 255 - p[1];
        p[2] = 255 - p[2];
    }

    void Fill(const wxRect& r)
    {
        // Clipping first keeps a huge rectangle cheap; without an overlap the result is empty and
        // the loops do not run.
        const wxRect visible = r.Intersect(wxRect(m_origin, m_image.GetSize()));
        for (int y = visible.GetTop(); y <= visible.GetBottom(); ++y)
            for (int x = visible.GetLeft(); x <= visible.GetRight(); ++x)
                Invert(x, y);
    }

    // Walks the outline once, clockwise from the top-left corner, inverting every other pixel.
    void DottedFrame(const wxRect& r)
    {
        if (r.width <= 0 || r.height <= 0)
            return;
        // The dots are counted from the frame's own corner, not from the visible part, so a
        // partial repaint puts them on the same pixels. A 3 x 3 frame has 8 outline pixels, and
        // indices 0, 2, 4 and 6 are its four corners.
        std::vector<wxPoint> outline;
        for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
            outline.emplace_back(x, r.GetTop());
        for (int y = r.GetTop() + 1; y <= r.GetBottom(); ++y)
            outline.emplace_back(r.GetRight(), y);
        // In a frame one pixel high the bottom row is the top row; walking it again could invert a
        // pixel twice and so erase it. The width test below does the same for the left column.
        if (r.height > 1)
            for (int x = r.GetRight() - 1; x >= r.GetLeft(); --x)
                outline.emplace_back(x, r.GetBottom());
        if (r.width > 1)
            for (int y = r.GetBottom() - 1; y > r.GetTop(); --y)
                outline.emplace_back(r.GetLeft(), y);
        for (size_t i = 0; i < outline.size(); i += 2)
            Invert(outline[i].x, outline[i].y);
    }

    // Bresenham, both ends included.
    void Line(wxPoint a, const wxPoint& b)
    {
        const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
        const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
        // The error term decides at each pixel whether to step in x, in y or in both. From (0, 0)
        // to (3, 1) it starts at 3 - 1 = 2 and the walk gives (0, 0), (1, 0), (2, 1), (3, 1).
        int err = dx + dy;
        for (;;) {
            Invert(a.x, a.y);
            if (a == b)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                a.x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                a.y += sy;
            }
        }
    }

    // Pixels of a line of the given width, the end point left out; each pixel once.
    void EquivLine(const wxPoint& a, const wxPoint& b, uint32_t colour, int width)
    {
        const unsigned char pen[3] = {static_cast<unsigned char>(colour & 0xFF),
                                      static_cast<unsigned char>((colour >> 8) & 0xFF),
                                      static_cast<unsigned char>((colour >> 16) & 0xFF)};
        const int w = std::max(width, 1);
        // An even width has its extra pixel below or to the right: width 4 at y = 5 covers rows 4
        // to 7.
        const int before = (w - 1) / 2;
        wxRect r;
        if (a.y == b.y) {
            // The corners are inclusive, and the shift by one leaves out the end in either
            // direction: x from 2 to 6 covers 2 to 5, from 6 to 2 covers 3 to 6.
            r = wxRect(wxPoint(std::min(a.x, b.x + 1), a.y - before),
                       wxPoint(std::max(a.x, b.x - 1), a.y - before + w - 1));
            // A line of no length would otherwise draw its start, which is also the end point to
            // be left out.
            if (a.x == b.x)
                return;
        } else if (a.x == b.x) {
            r = wxRect(wxPoint(a.x - before, std::min(a.y, b.y + 1)),
                       wxPoint(a.x - before + w - 1, std::max(a.y, b.y - 1)));
        } else {
            // Slanted lines are not drawn by the program; a thin line is enough.
            const wxRect visible = wxRect(m_origin, m_image.GetSize());
            std::vector<wxPoint> points;
            LinePoints(a, b, points);
            // The last point is the end point; the list is never empty, as the start is always
            // pushed.
            points.pop_back();
            for (const wxPoint& p : points)
                if (visible.Contains(p))
                    Combine(p.x, p.y, pen);
            return;
        }
        const wxRect visible = r.Intersect(wxRect(m_origin, m_image.GetSize()));
        for (int y = visible.GetTop(); y <= visible.GetBottom(); ++y)
            for (int x = visible.GetLeft(); x <= visible.GetRight(); ++x)
                Combine(x, y, pen);
    }

private:
    static void LinePoints(wxPoint a, const wxPoint& b, std::vector<wxPoint>& points)
    {
        const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
        const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            points.push_back(a);
            if (a == b)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                a.x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                a.y += sy;
            }
        }
    }

    // Has no bounds check, so callers must clip to the image first.
    void Combine(int x, int y, const unsigned char pen[3])
    {
        const int ix = x - m_origin.x;
        const int iy = y - m_origin.y;
        unsigned char* p = m_image.GetData() + (static_cast<size_t>(iy) * m_image.GetWidth() + ix) * 3;
        // On white (255) this gives the pen value itself. Pen 32 on pixel 15 gives 255 - 47 = 208,
        // and a second pass gives 255 - 240 = 15 again.
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<unsigned char>(255 - (pen[c] ^ p[c]));
    }

    wxImage& m_image;
    wxPoint m_origin;
};

} // namespace

// Stores a normalised rectangle: x = 10 with width -4 becomes left 6, width 4.
InvertLayer::Shape InvertLayer::DottedFrame(int x, int y, int width, int height)
{
    // A negative extent reaches back from the corner.
    const int left = width < 0 ? x + width : x;
    const int top = height < 0 ? y + height : y;
    return {Kind::DottedFrame, wxRect(left, top, std::abs(width), std::abs(height))};
}

InvertLayer::Shape InvertLayer::Line(const wxPoint& from, const wxPoint& to)
{
    // The size holds the signed way to the end point and may be negative, so position plus size
    // gives the end back. The same line drawn in the other direction is a different shape to
    // Toggle.
    return {Kind::Line, wxRect(from.x, from.y, to.x - from.x, to.y - from.y)};
}

InvertLayer::Shape InvertLayer::EquivLine(const wxPoint& from, const wxPoint& to,
                                          uint32_t colour, int width)
{
    Shape shape{Kind::EquivLine, wxRect(from.x, from.y, to.x - from.x, to.y - from.y)};
    // Bringing colour and width into range here makes equal-looking shapes compare equal, so
    // widths 0 and 1 toggle each other off.
    shape.colour = colour & 0xFFFFFF;
    shape.width = std::max(width, 1);
    return shape;
}

wxRect InvertLayer::Bounds(const Shape& shape)
{
    if (shape.kind != Kind::Line && shape.kind != Kind::EquivLine)
        return shape.rect;
    const wxPoint from = shape.rect.GetPosition();
    const wxPoint to = from + shape.rect.GetSize();
    // The line's signed size is sorted into inclusive corners, so both ends lie inside.
    wxRect r(wxPoint(std::min(from.x, to.x), std::min(from.y, to.y)),
             wxPoint(std::max(from.x, to.x), std::max(from.y, to.y)));
    if (shape.kind == Kind::EquivLine)
        r.Inflate(shape.width, shape.width);
    return r;
}

void InvertLayer::Toggle(const Shape& shape)
{
    // At most one copy of a shape is ever listed, so one more Toggle is enough to remove it.
    const auto found = std::find(m_shapes.begin(), m_shapes.end(), shape);
    if (found != m_shapes.end())
        m_shapes.erase(found);
    else
        m_shapes.push_back(shape);
}

bool InvertLayer::Contains(const Shape& shape) const
{
    return std::find(m_shapes.begin(), m_shapes.end(), shape) != m_shapes.end();
}

void InvertLayer::Apply(wxImage& image, const wxPoint& origin) const
{
    if (!image.IsOk())
        return;
    PixelInverter inverter(image, origin);
    for (const Shape& shape : m_shapes) {
        switch (shape.kind) {
        case Kind::Fill:
            inverter.Fill(shape.rect);
            break;
        case Kind::DottedFrame:
            inverter.DottedFrame(shape.rect);
            break;
        case Kind::Line:
            inverter.Line(shape.rect.GetPosition(), shape.rect.GetPosition() + shape.rect.GetSize());
            break;
        case Kind::EquivLine:
            inverter.EquivLine(shape.rect.GetPosition(),
                               shape.rect.GetPosition() + shape.rect.GetSize(), shape.colour,
                               shape.width);
            break;
        }
    }
}

void InvertLayer::Apply(wxBitmap& bitmap) const
{
    if (m_shapes.empty() || !bitmap.IsOk())
        return;
    wxImage image = bitmap.ConvertToImage();
    Apply(image);
    bitmap = wxBitmap(image, bitmap.GetDepth());
}

void InvertLayer::Apply(wxBitmap& bitmap, const wxRect& area, const InvertLayer* next) const
{
    if (!bitmap.IsOk())
        return;
    const bool nothing = m_shapes.empty() && (!next || next->m_shapes.empty());
    // The part must lie within the bitmap and not be empty before it is cut out below.
    const wxRect part = area.Intersect(wxRect(bitmap.GetSize()));
    if (nothing || part.IsEmpty())
        return;
    // Only the touched part goes through an image, so a small change costs little.
    wxImage image = bitmap.GetSubBitmap(part).ConvertToImage();
    Apply(image, part.GetPosition());
    // A shape in both layers is applied twice and leaves the pixels as they were, so only the
    // differences between the layers show.
    if (next)
        next->Apply(image, part.GetPosition());
    wxMemoryDC dc(bitmap);
    dc.DrawBitmap(wxBitmap(image, bitmap.GetDepth()), part.GetPosition());
}
