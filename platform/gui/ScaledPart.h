#pragma once

// A window of an image as the toolkit's plain rescaling (nearest neighbour) would make it,
// without scaling the rest: a small bitmap stretched over a huge area costs what the window
// shows, not what the area holds.

#include <wx/gdicmn.h>
#include <wx/image.h>

// Pixel for pixel what image.Scale(size.x, size.y).GetSubImage(window) gives (colours, alpha
// and mask colour). The window must lie inside `size`; an invalid image or an empty size or
// window gives an invalid image.
wxImage ScaledPart(const wxImage& image, const wxSize& size, const wxRect& window);
