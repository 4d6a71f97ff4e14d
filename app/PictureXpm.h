#pragma once
// Bitmap pictures as a document stores them: the image in XPM form, held in memory.

#include <wx/image.h>

#include <cstddef>
#include <vector>

class PictureObj;

namespace PictureXpm {

// The XPM text of the image; empty when the image is not valid. Only the colours are kept:
// a masked colour is written as that colour, and alpha is dropped.
std::vector<unsigned char> Encode(const wxImage& image);

// The image of the XPM bytes; not valid (IsOk false) for bytes that are not a well-formed
// XPM image or that announce more pixels than they can hold.
wxImage Decode(const unsigned char* data, size_t size);

// Makes the entry an "XPM" picture holding the image; false when it cannot be encoded.
bool Store(PictureObj& entry, const wxImage& image);

}  // namespace PictureXpm
