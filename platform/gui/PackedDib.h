#pragma once

// Device-independent bitmaps in the packed Windows layout (a 40-byte info header, a colour
// table of blue-green-red-reserved entries, pixel rows padded to four bytes, little-endian),
// converted to and from toolkit images. Every size, count and offset in a header comes from a
// file, so the readers check each against the bytes they are given: a damaged bitmap yields an
// invalid image, never a read beyond its bytes.

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Colour-table entries of a bitmap of the given depth: 1 -> 2, 4 -> 16, 8 -> 256, else 0.
int DibPaletteSize(int bitsPerPixel);

// Writes the bitmap as a packed DIB at its own depth (1 bit for a monochrome bitmap, 32 bits
// when it has alpha, 24 otherwise) and returns the byte count; with no buffer only counts.
// The buffer must hold the counted bytes. 0 when the bitmap holds no image.
size_t BuildPackedDib(uint8_t* buffer, const wxBitmap& bitmap);

// The image as a packed DIB of 1, 4, 8, 24 or 32 bits per pixel, rows bottom-up. Depths with a
// colour table need an image of at most that many colours; otherwise, and for other depths or
// an invalid image, the result is empty.
std::vector<uint8_t> PackImageAsDib(const wxImage& image, int bitsPerPixel);

// A packed DIB as documents store it: the pixel rows start 40 + 4n bytes after the start, n
// being the colours-used field or else DibPaletteSize, whatever the header-size field says.
wxImage ReadPackedDib(const uint8_t* data, size_t size);

// A DIB whose header (with its colour table behind it, placed by the header-size field) and
// pixel rows lie apart, as in metafile bitmap records.
wxImage DecodeDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize);
