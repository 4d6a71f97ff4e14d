#include "controls/ZoomGeometry.h"

#include <wx/window.h>

#include <cmath>
#include <limits>

namespace {

// Truncates toward zero; values beyond the 32-bit range (a huge zoom) stop at its ends. The
// products and quotients themselves are computed in float, as the zoom is.
int32_t Truncate(double value)
{
    if (std::isnan(value))
        return 0;
    const double lo = std::numeric_limits<int32_t>::min();
    const double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::fmin(std::fmax(value, lo), hi));
}

} // namespace

void ZoomGeometry::SetSize(int width, int height)
{
    if (width == LastWidth && height == LastHeight)
        return;
    UnzoomedWidth = Truncate(static_cast<float>(width) / Zoom);
    UnzoomedHeight = Truncate(static_cast<float>(height) / Zoom);
    LastWidth = width;
    LastHeight = height;
}

void ZoomGeometry::SetPosition(int x, int y)
{
    if (x == LastX && y == LastY)
        return;
    UnzoomedX = Truncate(static_cast<float>(x) / Zoom);
    UnzoomedY = Truncate(static_cast<float>(y) / Zoom);
    LastX = x;
    LastY = y;
}

wxRect ZoomGeometry::Apply(float z, int originX, int originY, int previousOriginX,
                           int previousOriginY)
{
    // A zoom of 0 or less (or not a number) would make the unzoomed geometry unrecoverable.
    if (!(z > 0.0f))
        return wxRect(LastX, LastY, LastWidth, LastHeight);
    LastX = Truncate(z * static_cast<float>(int64_t{UnzoomedX} + originX - previousOriginX));
    LastY = Truncate(z * static_cast<float>(int64_t{UnzoomedY} + originY - previousOriginY));
    LastWidth = Truncate(z * static_cast<float>(UnzoomedWidth));
    LastHeight = Truncate(z * static_cast<float>(UnzoomedHeight));
    Zoom = z;
    return wxRect(LastX, LastY, LastWidth, LastHeight);
}

void ZoomGeometry::Apply(wxWindow& window, float z, int originX, int originY,
                         int previousOriginX, int previousOriginY)
{
    const wxRect r = Apply(z, originX, originY, previousOriginX, previousOriginY);
    // Page positions may be -1 after the origin moved; they are real coordinates here.
    window.SetSize(r.x, r.y, r.width, r.height, wxSIZE_AUTO | wxSIZE_ALLOW_MINUS_ONE);
}
