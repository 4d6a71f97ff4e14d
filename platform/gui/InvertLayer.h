#pragma once

// Shapes shown "inverted" over a window's painted content. GTK 3 cannot invert pixels on the
// screen, so code that draws a shape twice to erase it toggles the shape here instead: toggling
// a shape that is present removes it. The window's paint handler draws its content into a
// back buffer and calls Apply at the end, which inverts the pixels of every listed shape in
// turn (where shapes overlap, the pixels are inverted twice, as on a screen).
//
// Contract for the owning window: Toggle outside the paint handler (followed by a RefreshRect
// of Bounds), never from the paint code, and the paint code does not clear the layer.

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdint>
#include <vector>

class InvertLayer {
public:
    enum class Kind {
        Fill,        // every pixel of the rectangle
        DottedFrame, // the rectangle's outline, every other pixel
        Line,        // a solid line from the rectangle's top-left to its bottom-right corner
        // A line of a pen colour and width combined with the pixels by "not (pen xor pixel)":
        // self-inverse like inverting, and on white it shows the pen colour. The end point is
        // not drawn, as with a toolkit line.
        EquivLine
    };

    struct Shape {
        Kind kind;
        wxRect rect;
        uint32_t colour = 0;  // EquivLine: 0x00BBGGRR
        int width = 1;        // EquivLine: pen width
        bool operator==(const Shape& other) const
        {
            return kind == other.kind && rect == other.rect && colour == other.colour &&
                   width == other.width;
        }
    };

    static Shape Fill(const wxRect& rect) { return {Kind::Fill, rect}; }
    // A frame given by a corner and a signed width and height (a rubber band from a drag start
    // towards the mouse); a negative extent reaches back from the corner.
    static Shape DottedFrame(int x, int y, int width, int height);
    static Shape Line(const wxPoint& from, const wxPoint& to);
    static Shape EquivLine(const wxPoint& from, const wxPoint& to, uint32_t colour, int width);

    // The pixels a shape touches.
    static wxRect Bounds(const Shape& shape);

    void Toggle(const Shape& shape);
    bool Contains(const Shape& shape) const;
    bool IsEmpty() const { return m_shapes.empty(); }
    void Clear() { m_shapes.clear(); }
    const std::vector<Shape>& Shapes() const { return m_shapes; }

    // Inverts the shapes' pixels; the image's top-left pixel is `origin` in shape coordinates.
    void Apply(wxImage& image, const wxPoint& origin = wxPoint(0, 0)) const;
    void Apply(wxBitmap& bitmap) const;
    // The shapes of both layers in turn (this one first) onto the part `area` of a bitmap.
    void Apply(wxBitmap& bitmap, const wxRect& area, const InvertLayer* next = nullptr) const;

private:
    std::vector<Shape> m_shapes;
};
