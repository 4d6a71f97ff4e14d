#include "app/PictureXpm.h"

#include "document/PictureObj.h"

#include <wx/imagxpm.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdio>
#include <string>

namespace PictureXpm {

namespace {

void EnsureHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM)) wxImage::AddHandler(new wxXPMHandler);
}

// The four numbers of the first quoted string: width, height, colours, characters per pixel.
// The decoder would build a picture of any announced size before finding the rows missing.
bool PlausibleHeader(const unsigned char* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t quote = text.find('"');
    if (quote == std::string::npos) return false;
    long long width = 0, height = 0, colours = 0, perPixel = 0;
    if (std::sscanf(text.c_str() + quote + 1, "%lld %lld %lld %lld", &width, &height, &colours,
                    &perPixel) != 4)
        return false;
    if (width <= 0 || height <= 0 || colours <= 0 || perPixel <= 0 || perPixel > 8) return false;
    if (width > 1 << 16 || height > 1 << 16) return false;
    // Every pixel needs its characters in the text.
    return static_cast<unsigned long long>(width * height * perPixel) <= size &&
           static_cast<unsigned long long>(colours) <= size;
}

}  // namespace

std::vector<unsigned char> Encode(const wxImage& image)
{
    if (!image.IsOk()) return {};
    EnsureHandler();
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_XPM)) return {};
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

wxImage Decode(const unsigned char* data, size_t size)
{
    if (!data || size == 0 || !PlausibleHeader(data, size)) return wxImage();
    EnsureHandler();
    wxLogNull quiet;  // a broken picture is reported by the caller, not by a message box
    wxMemoryInputStream in(data, size);
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_XPM)) return wxImage();
    return image;
}

bool Store(PictureObj& entry, const wxImage& image)
{
    std::vector<unsigned char> bytes = Encode(image);
    if (bytes.empty()) return false;
    entry.Type = L"XPM";
    entry.SetData(std::move(bytes));
    return true;
}

}  // namespace PictureXpm
