#include "platform/gui/LenientTextDataObject.h"

namespace {

constexpr wchar_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The range the second byte of a sequence must lie in, so that no overlong form, surrogate or
// value beyond U+10FFFF passes.
bool SecondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return IsContinuation(second);
    }
}

}  // namespace

std::wstring LenientTextDataObject::Decode(const char* bytes, std::size_t length) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::wstring text;
    text.reserve(length);
    std::size_t i = 0;
    while (i < length) {
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            // A NUL would end the text wherever it is read as a C string: it is damage too.
            text.push_back(lead == 0 ? Replacement : static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        int count = 0;
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3;
            value = lead & 0x07;
        }
        ++i;
        if (count == 0) {
            text.push_back(Replacement);
            continue;
        }
        int taken = 0;
        while (taken < count && i < length &&
               (taken == 0 ? SecondByteFits(lead, in[i]) : IsContinuation(in[i]))) {
            value = (value << 6) | (in[i] & 0x3F);
            ++i;
            ++taken;
        }
        // A sequence cut short stands for one replacement; the byte that broke it starts anew.
        text.push_back(taken == count ? static_cast<wchar_t>(value) : Replacement);
    }
    return text;
}

bool LenientTextDataObject::SetData(const wxDataFormat& format, size_t length, const void* buffer) {
    if (!buffer) return false;
    // Text on the X clipboard may come with its C string's terminator.
    const char* bytes = static_cast<const char*>(buffer);
    while (length > 0 && bytes[length - 1] == '\0') --length;
    if (format != wxDataFormat(wxDF_UNICODETEXT)) return wxTextDataObject::SetData(format, length, buffer);
    SetText(wxString(Decode(bytes, length)));
    return true;
}
