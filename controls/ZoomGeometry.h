#pragma once

// A page window's geometry at zoom 1.0 beside the on-screen geometry last applied or reported.
// Only a change by someone else (values different from the last ones) recomputes the unzoomed
// geometry, so zooming back and forth never drifts. Conversions truncate toward zero.

#include <wx/gdicmn.h>

#include <cstdint>

class wxWindow;

struct ZoomGeometry {
    int32_t UnzoomedWidth = 0;
    int32_t UnzoomedHeight = 0;
    int32_t UnzoomedX = 0;
    int32_t UnzoomedY = 0;
    int32_t LastX = 0;
    int32_t LastY = 0;
    int32_t LastWidth = 0;
    int32_t LastHeight = 0;
    float Zoom = 1.0f;

    void SetSize(int width, int height);
    void SetPosition(int x, int y);
    // The on-screen rectangle for zoom z with the page origin moved from the previous origin to
    // the new one; it becomes the last geometry and z the zoom.
    wxRect Apply(float z, int originX, int originY, int previousOriginX, int previousOriginY);
    // The same, and the window is set to the rectangle.
    void Apply(wxWindow& window, float z, int originX, int originY, int previousOriginX,
               int previousOriginY);
};
