/*
 * Computes handle positions, hit tests and drag results from the arguments alone, keeping nothing
 * between calls. TrackRect moves the edges the handle owns, then lets a corner drag grow one
 * dimension to the ratio, and last tests the result against the shrunken parent area. A refused
 * result is dropped as a whole, not clamped.
 */
#include "controls/ResizeGeometry.h"

#include <cmath>
#include <cstdlib>

namespace {

struct HandlePlace {
    int column;
    int row;
};

// Indexed by handle number, with 0 for left or top, 1 for the middle and 2 for right or bottom:
// entry 6 is {2, 0}, the top right corner.
constexpr HandlePlace Places[ResizeGeometry::HandleCount] = {
    {1, 0}, {1, 2}, {0, 1}, {2, 1}, {0, 0}, {0, 2}, {2, 0}, {2, 2}};

bool IsHandle(int handle)
{
    return handle >= 0 && handle < ResizeGeometry::HandleCount;
}

// For an extent of 100 the centres are 5, 50 and 95, so the 10-pixel squares at the ends stay
// inside the client area.
int SquareCentre(int extent, int place)
{
    switch (place) {
    case 0:
        return 5;
    case 1:
        return extent / 2;
    default:
        return extent - 5;
    }
}

// Moves the edges that the handle drags.
wxRect Dragged(wxRect r, const wxPoint& d, int handle)
{
    // A left or top edge changes position and length by opposite amounts so that the far edge
    // stays put: handle 0 dragged by y -10 turns y 50, height 100 into y 40, height 110.
    switch (handle) {
    case 0: r.y += d.y; r.height -= d.y; break;
    case 1: r.height += d.y; break;
    case 2: r.x += d.x; r.width -= d.x; break;
    case 3: r.width += d.x; break;
    case 4: r.x += d.x; r.y += d.y; r.width -= d.x; r.height -= d.y; break;
    case 5: r.x += d.x; r.width -= d.x; r.height += d.y; break;
    case 6: r.y += d.y; r.width += d.x; r.height -= d.y; break;
    case 7: r.width += d.x; r.height += d.y; break;
    case ResizeGeometry::Body: r.x += d.x; r.y += d.y; break;
    default: break;
    }
    return r;
}

// Truncates toward zero, within the int range (a subclass may report an extreme ratio).
int ToInt(double value)
{
    // fmax ignores a NaN operand, so without this test NaN would come out as the smallest int.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::fmin(std::fmax(value, -2147483648.0), 2147483647.0));
}

// Grows the width or the height so that width/height = ratio, keeping the edges opposite the
// dragged corner in place.
wxRect KeepRatio(wxRect r, int handle, double ratio)
{
    const bool leftCorner = handle == 4 || handle == 5;
    const bool topCorner = handle == 4 || handle == 6;
    // With ratio 2, a 100x100 rectangle becomes 200x100 and a 300x100 one becomes 300x150; neither
    // dimension is cut to fit.
    if (ratio * r.height > r.width) {
        const int width = ToInt(ratio * r.height);
        // The shift needs the old width, so it comes before the assignment below.
        if (leftCorner)
            r.x += r.width - width;
        r.width = width;
    } else {
        const int height = ToInt(r.width / ratio);
        if (topCorner)
            r.y += r.height - height;
        r.height = height;
    }
    return r;
}

// Edges are compared as inclusive pixels, so one shared pixel in each direction is enough overlap.
bool Acceptable(const wxRect& s, const wxRect& a)
{
    if (a.x + a.width - 1 < s.x || s.x + s.width - 1 < a.x)
        return false;
    if (a.y + a.height - 1 < s.y || s.y + s.height - 1 < a.y)
        return false;
    return s.width >= ResizeGeometry::MinimumSize && s.height >= ResizeGeometry::MinimumSize;
}

// A length of 200 at position 0 becomes 140 at 30, while 50 at 0 becomes 0 at 25.
void Shrink(int& position, int& length)
{
    if (length < 2 * ResizeGeometry::ParentMargin) {
        position += length / 2;
        length = 0;
    } else {
        position += ResizeGeometry::ParentMargin;
        length -= 2 * ResizeGeometry::ParentMargin;
    }
}

} // namespace

int ResizeGeometry::HandleColumn(int handle)
{
    return IsHandle(handle) ? Places[handle].column : -1;
}

int ResizeGeometry::HandleRow(int handle)
{
    return IsHandle(handle) ? Places[handle].row : -1;
}

wxRect ResizeGeometry::HandleSquare(const wxSize& client, int handle)
{
    if (!IsHandle(handle))
        return wxRect();
    const int cx = SquareCentre(client.x, Places[handle].column);
    const int cy = SquareCentre(client.y, Places[handle].row);
    return wxRect(cx - 5, cy - 5, 10, 10);
}

int ResizeGeometry::HitTestHandle(const wxSize& client, const wxPoint& point)
{
    // The first match wins, so where hit squares overlap in a small window, the edge handles 0 to
    // 3 go before the corners.
    for (int handle = 0; handle < HandleCount; ++handle) {
        const int cx = ((client.x - 11) * Places[handle].column) / 2 + 6;
        const int cy = ((client.y - 11) * Places[handle].row) / 2 + 6;
        if (cx - 5 <= point.x && point.x <= cx + 6 && cy - 5 <= point.y && point.y <= cy + 6)
            return handle;
    }
    return Body;
}

wxStockCursor ResizeGeometry::HandleCursor(int handle)
{
    switch (handle) {
    case 0:
    case 1:
        return wxCURSOR_SIZENS;
    case 2:
    case 3:
        return wxCURSOR_SIZEWE;
    case 4:
    case 7:
        return wxCURSOR_SIZENWSE;
    case 5:
    case 6:
        return wxCURSOR_SIZENESW;
    default:
        return wxCURSOR_SIZING;
    }
}

bool ResizeGeometry::LeftDeadZone(const wxPoint& down, const wxPoint& mouse)
{
    return std::abs(mouse.x - down.x) > DeadZone || std::abs(mouse.y - down.y) > DeadZone;
}

wxRect ResizeGeometry::AllowedArea(const wxRect& parentArea)
{
    wxRect a = parentArea;
    Shrink(a.x, a.width);
    Shrink(a.y, a.height);
    return a;
}

wxRect ResizeGeometry::TrackRect(const wxRect& start, const wxPoint& delta, int handle,
                                 double ratio, const wxRect& parentArea)
{
    wxRect s = Dragged(start, delta, handle);
    // A ratio of 0 means a free corner drag; it must not reach KeepRatio, which divides by it.
    if (handle >= 4 && handle <= 7 && ratio != 0.0f)
        s = KeepRatio(s, handle, ratio);
    return Acceptable(s, AllowedArea(parentArea)) ? s : start;
}
