#include "app/PictureXpm.h"

#include "document/PictureObj.h"

#include <wx/imagxpm.h>
#include <wx/xpmdecod.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdio>
#include <set>
#include <string>

namespace PictureXpm {

namespace {

void EnsureHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM)) wxImage::AddHandler(new wxXPMHandler);
}

// The quoted strings of an XPM text, outside comments. The toolkit's own file reader copies
// within overlapping memory on some inputs, so the strings are taken out here and handed to
// the decoder as the array a compiled-in XPM image would be.
bool QuotedStrings(const std::string& text, std::vector<std::string>& strings)
{
    size_t pos = 0;
    while (pos < text.size()) {
        if (text.compare(pos, 2, "/*") == 0) {
            const size_t close = text.find("*/", pos + 2);
            if (close == std::string::npos) return false;
            pos = close + 2;
        } else if (text[pos] == '"') {
            const size_t close = text.find('"', pos + 1);
            if (close == std::string::npos) return false;
            strings.push_back(text.substr(pos + 1, close - pos - 1));
            pos = close + 1;
        } else {
            ++pos;
        }
    }
    return true;
}

// The decoder trusts the array: the header's numbers (width, height, colours, characters per
// pixel) must be matched by as many colour lines and pixel rows of full length.
bool Complete(const std::vector<std::string>& strings)
{
    if (strings.empty()) return false;
    long long width = 0, height = 0, colours = 0, perPixel = 0;
    if (std::sscanf(strings[0].c_str(), "%lld %lld %lld %lld", &width, &height, &colours,
                    &perPixel) != 4)
        return false;
    if (width <= 0 || height <= 0 || colours <= 0 || perPixel <= 0 || perPixel > 8) return false;
    const auto count = static_cast<long long>(strings.size());
    if (colours >= count || height >= count || 1 + colours + height > count) return false;
    // Each colour line starts with its own key: the decoder asserts on a key given twice.
    std::set<std::string> keys;
    for (long long i = 1; i <= colours; ++i) {
        if (static_cast<long long>(strings[i].size()) < perPixel) return false;
        if (!keys.insert(strings[i].substr(0, static_cast<std::size_t>(perPixel))).second) return false;
    }
    for (long long row = 0; row < height; ++row)
        if (static_cast<long long>(strings[1 + colours + row].size()) < width * perPixel)
            return false;
    return true;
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
    static const std::string magic = "/* XPM */";
    if (!data || size < magic.size()) return wxImage();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.compare(0, magic.size(), magic) != 0) return wxImage();
    std::vector<std::string> strings;
    if (!QuotedStrings(text, strings) || !Complete(strings)) return wxImage();
    std::vector<const char*> lines;
    lines.reserve(strings.size() + 1);
    for (const std::string& line : strings) lines.push_back(line.c_str());
    lines.push_back(nullptr);
    wxLogNull quiet;  // a broken picture is reported by the caller, not by a message box
    wxXPMDecoder decoder;
    return decoder.ReadData(lines.data());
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
