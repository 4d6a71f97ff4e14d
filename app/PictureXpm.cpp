#include "app/PictureXpm.h"

#include "document/PictureObj.h"

#include <wx/imagxpm.h>
#include <wx/xpmdecod.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace PictureXpm {

namespace {

void EnsureHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM)) wxImage::AddHandler(new wxXPMHandler);
}

// The quoted strings of an XPM text, outside comments, as views into the text. The toolkit's
// own file reader copies within overlapping memory on some inputs, so the strings are taken out
// here and handed to the decoder as the array a compiled-in XPM image would be.
bool QuotedStrings(std::string_view text, std::vector<std::string_view>& strings)
{
    size_t pos = 0;
    while ((pos = text.find_first_of("/\"", pos)) != std::string_view::npos) {
        if (text[pos] == '"') {
            const size_t close = text.find('"', pos + 1);
            if (close == std::string_view::npos) return false;
            strings.push_back(text.substr(pos + 1, close - pos - 1));
            pos = close + 1;
        } else if (text.compare(pos, 2, "/*") == 0) {
            const size_t close = text.find("*/", pos + 2);
            if (close == std::string_view::npos) return false;
            pos = close + 2;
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

struct Header {
    long long width = 0, height = 0, colours = 0, perPixel = 0;
};

// The header's numbers: width, height, colours, characters per pixel. A string may hold a zero
// byte; the numbers end there, as they do for the toolkit.
bool ReadHeader(std::string_view line, Header& header)
{
    const std::string text(line);
    return std::sscanf(text.c_str(), "%lld %lld %lld %lld", &header.width, &header.height,
                       &header.colours, &header.perPixel) == 4;
}

// The decoder trusts the array: the header's numbers must be matched by as many colour lines
// and pixel rows of full length. Repeated colour keys are looked for apart (RepeatsAKey).
bool Complete(const std::vector<std::string_view>& strings, Header& header)
{
    if (strings.empty() || !ReadHeader(strings[0], header)) return false;
    const long long width = header.width, height = header.height, colours = header.colours,
                    perPixel = header.perPixel;
    if (width <= 0 || height <= 0 || colours <= 0 || perPixel <= 0 || perPixel > 8) return false;
    const auto count = static_cast<long long>(strings.size());
    if (colours >= count || height >= count || 1 + colours + height > count) return false;
    for (long long i = 1; i <= colours; ++i)
        if (static_cast<long long>(strings[i].size()) < perPixel) return false;
    // Divided rather than multiplied: the width may be as large as a number can be.
    for (long long row = 0; row < height; ++row)
        if (static_cast<long long>(strings[1 + colours + row].size()) / perPixel < width) return false;
    return true;
}

// Each colour line starts with its own key: the toolkit's decoder asserts on a key given twice.
bool RepeatsAKey(const std::vector<std::string_view>& strings, const Header& header)
{
    std::vector<uint64_t> keys;
    keys.reserve(static_cast<size_t>(header.colours));
    for (long long i = 1; i <= header.colours; ++i)
        keys.push_back(PackKey(strings[i].data(), static_cast<size_t>(header.perPixel)));
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour of a line "<key> c #RRGGBB", exactly as this program writes them.
bool PlainColour(std::string_view line, size_t keyLength, unsigned char rgb[3])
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
bool ToolkitColour(std::string_view line, size_t keyLength, unsigned char rgb[3])
{
    const std::string header = "1 1 1 " + std::to_string(keyLength);
    const std::string colour(line);
    const std::string pixel(line.substr(0, keyLength));
    const char* lines[] = {header.c_str(), colour.c_str(), pixel.c_str(), nullptr};
    wxLogNull quiet;
    wxXPMDecoder decoder;
    const wxImage image = decoder.ReadData(lines);
    if (!image.IsOk() || image.HasMask() || image.HasAlpha()) return false;
    std::copy(image.GetData(), image.GetData() + 3, rgb);
    return true;
}

// The colours of a picture by pixel key: open addressing in one block, since a picture may hold
// tens of thousands of colours, each looked up for every pixel that uses it.
class ColourTable {
public:
    explicit ColourTable(size_t colours)
    {
        size_t capacity = 16;
        int bits = 4;
        while (capacity < 2 * colours) {
            capacity <<= 1;
            ++bits;
        }
        slots_.resize(capacity);
        shift_ = 64 - bits;
    }

    // False when the key is there already.
    bool Insert(uint64_t key, const unsigned char rgb[3])
    {
        Slot& slot = Probe(key);
        if (slot.used) return false;
        slot = Slot{key, {rgb[0], rgb[1], rgb[2]}, true};
        return true;
    }

    const unsigned char* Find(uint64_t key)
    {
        const Slot& slot = Probe(key);
        return slot.used ? slot.rgb : nullptr;
    }

    // With many colours the table is larger than the processor's caches: asking for a key's
    // slot a few keys ahead lets the memory work while the keys before it are handled.
    void Prefetch(uint64_t key) const { __builtin_prefetch(&slots_[Home(key)]); }

private:
    struct Slot {
        uint64_t key = 0;
        unsigned char rgb[3] = {0, 0, 0};
        bool used = false;
    };

    // The key's slot, or the free slot where it belongs.
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }

    Slot& Probe(uint64_t key)
    {
        const size_t mask = slots_.size() - 1;
        size_t i = Home(key);
        while (slots_[i].used && slots_[i].key != key) i = (i + 1) & mask;
        return slots_[i];
    }

    std::vector<Slot> slots_;
    int shift_ = 60;
};

enum class PlainResult { Decoded, NotPlain, RepeatedKey };

// Pictures whose colours are all opaque and whose pixels all use defined keys are decoded here
// in one pass, each colour as the toolkit reads it; the toolkit's decoder, slow with many
// colours, takes every other picture. The strings have passed Complete.
PlainResult DecodePlain(const std::vector<std::string_view>& strings, const Header& header,
                        wxImage& image)
{
    const long long width = header.width, height = header.height, colours = header.colours;
    const auto keyLength = static_cast<size_t>(header.perPixel);
    ColourTable table(static_cast<size_t>(colours));
    constexpr long long Ahead = 8;
    for (long long i = 1; i <= colours; ++i) {
        if (i + Ahead <= colours) table.Prefetch(PackKey(strings[i + Ahead].data(), keyLength));
        unsigned char rgb[3] = {0, 0, 0};
        if (!PlainColour(strings[i], keyLength, rgb) && !ToolkitColour(strings[i], keyLength, rgb))
            return PlainResult::NotPlain;
        if (!table.Insert(PackKey(strings[i].data(), keyLength), rgb)) return PlainResult::RepeatedKey;
    }
    wxImage decoded(static_cast<int>(width), static_cast<int>(height), false);
    if (!decoded.IsOk()) return PlainResult::NotPlain;
    unsigned char* out = decoded.GetData();
    for (long long row = 0; row < height; ++row) {
        const char* pixel = strings[1 + colours + row].data();
        for (long long x = 0; x < width; ++x, pixel += keyLength, out += 3) {
            if (x + Ahead < width) table.Prefetch(PackKey(pixel + Ahead * keyLength, keyLength));
            const unsigned char* rgb = table.Find(PackKey(pixel, keyLength));
            if (!rgb) return PlainResult::NotPlain;
            std::copy(rgb, rgb + 3, out);
        }
    }
    image = decoded;
    return PlainResult::Decoded;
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
    static const std::string_view magic = "/* XPM */";
    if (!data || size < magic.size()) return wxImage();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.compare(0, magic.size(), magic) != 0) return wxImage();
    std::vector<std::string_view> strings;
    Header header;
    if (!QuotedStrings(text, strings) || !Complete(strings, header)) return wxImage();
    wxImage plain;
    switch (DecodePlain(strings, header, plain)) {
    case PlainResult::Decoded: return plain;
    case PlainResult::RepeatedKey: return wxImage();
    case PlainResult::NotPlain: break;
    }
    if (RepeatsAKey(strings, header)) return wxImage();
    std::vector<std::string> copies(strings.begin(), strings.end());
    std::vector<const char*> lines;
    lines.reserve(copies.size() + 1);
    for (const std::string& line : copies) lines.push_back(line.c_str());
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
