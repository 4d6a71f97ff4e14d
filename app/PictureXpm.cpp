#include "app/PictureXpm.h"

#include "document/PictureObj.h"

#include <wx/imagxpm.h>
#include <wx/xpmdecod.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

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

// The pixel key of up to eight characters as one number.
uint64_t PackKey(const char* key, size_t length)
{
    uint64_t packed = 0;
    for (size_t i = 0; i < length; ++i) packed = (packed << 8) | static_cast<unsigned char>(key[i]);
    return packed;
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
    std::vector<uint64_t> keys;
    keys.reserve(static_cast<size_t>(colours));
    for (long long i = 1; i <= colours; ++i) {
        if (static_cast<long long>(strings[i].size()) < perPixel) return false;
        keys.push_back(PackKey(strings[i].data(), static_cast<size_t>(perPixel)));
    }
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return false;
    for (long long row = 0; row < height; ++row)
        if (static_cast<long long>(strings[1 + colours + row].size()) < width * perPixel)
            return false;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour of a line "<key> c #RRGGBB", exactly as this program writes them.
bool PlainColour(const std::string& line, size_t keyLength, unsigned char rgb[3])
{
    if (line.size() != keyLength + 10 || line.compare(keyLength, 4, " c #") != 0) return false;
    const char* hex = line.data() + keyLength + 4;
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        rgb[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

// Any other colour line (a colour name, which the toolkit's writer uses where one fits) as the
// toolkit reads it: a one-pixel picture of that colour. False for a transparent or malformed
// colour; the whole picture then goes to the toolkit's decoder.
bool ToolkitColour(const std::string& line, size_t keyLength, unsigned char rgb[3])
{
    const std::string header = "1 1 1 " + std::to_string(keyLength);
    const std::string pixel = line.substr(0, keyLength);
    const char* lines[] = {header.c_str(), line.c_str(), pixel.c_str(), nullptr};
    wxLogNull quiet;
    wxXPMDecoder decoder;
    const wxImage image = decoder.ReadData(lines);
    if (!image.IsOk() || image.HasMask() || image.HasAlpha()) return false;
    std::copy(image.GetData(), image.GetData() + 3, rgb);
    return true;
}

// Pictures whose colours are all opaque and whose pixels all use defined keys are decoded here
// in one pass, each colour as the toolkit reads it; the toolkit's decoder, slow with many
// colours, takes every other picture. The strings have passed Complete.
bool DecodePlain(const std::vector<std::string>& strings, wxImage& image)
{
    long long width = 0, height = 0, colours = 0, perPixel = 0;
    std::sscanf(strings[0].c_str(), "%lld %lld %lld %lld", &width, &height, &colours, &perPixel);
    const auto keyLength = static_cast<size_t>(perPixel);
    std::unordered_map<uint64_t, std::array<unsigned char, 3>> table;
    table.reserve(static_cast<size_t>(colours));
    for (long long i = 1; i <= colours; ++i) {
        std::array<unsigned char, 3> rgb{};
        if (!PlainColour(strings[i], keyLength, rgb.data()) &&
            !ToolkitColour(strings[i], keyLength, rgb.data()))
            return false;
        table.emplace(PackKey(strings[i].data(), keyLength), rgb);
    }
    wxImage decoded(static_cast<int>(width), static_cast<int>(height), false);
    if (!decoded.IsOk()) return false;
    unsigned char* out = decoded.GetData();
    for (long long row = 0; row < height; ++row) {
        const char* pixel = strings[1 + colours + row].data();
        for (long long x = 0; x < width; ++x, pixel += keyLength, out += 3) {
            const auto found = table.find(PackKey(pixel, keyLength));
            if (found == table.end()) return false;
            std::copy(found->second.begin(), found->second.end(), out);
        }
    }
    image = decoded;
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
    wxImage plain;
    if (DecodePlain(strings, plain)) return plain;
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
