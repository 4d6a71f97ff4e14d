#include "platform/gui/ScaledPart.h"

#include <cstdint>
#include <cstring>
#include <vector>

wxImage ScaledPart(const wxImage& image, const wxSize& size, const wxRect& window)
{
    if (!image.IsOk() || size.x <= 0 || size.y <= 0 || window.IsEmpty() ||
        !wxRect(size).Contains(window))
        return wxImage();
    const int width = image.GetWidth(), height = image.GetHeight();
    // Shrinking by whole factors averages blocks of pixels, and the result is never larger than
    // the source: that stays with the toolkit.
    if (width % size.x == 0 && height % size.y == 0 && width >= size.x && height >= size.y)
        return image.Scale(size.x, size.y).GetSubImage(window);

    // Target pixel i shows source pixel (i * step) >> 16, the step in 16.16 fixed point.
    const int64_t stepX = (int64_t(width) << 16) / size.x, stepY = (int64_t(height) << 16) / size.y;
    wxImage part(window.width, window.height, false);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasMask() ? nullptr : image.GetAlpha();
    if (alpha)
        part.SetAlpha();
    if (image.HasMask())
        part.SetMaskColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue());
    std::vector<int> columns(size_t(window.width));
    for (int i = 0; i < window.width; ++i)
        columns[size_t(i)] = int(((window.x + i) * stepX) >> 16);
    unsigned char* out = part.GetData();
    unsigned char* outAlpha = part.GetAlpha();
    for (int j = 0; j < window.height; ++j) {
        const size_t row = size_t(((window.y + j) * stepY) >> 16) * size_t(width);
        for (int column : columns) {
            std::memcpy(out, rgb + 3 * (row + size_t(column)), 3);
            out += 3;
            if (alpha)
                *outAlpha++ = alpha[row + size_t(column)];
        }
    }
    return part;
}
