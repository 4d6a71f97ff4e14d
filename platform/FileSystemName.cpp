/*
 * Converts file names between bytes and wide text without losing bytes that are not UTF-8. ToWide
 * decodes sequence by sequence and escapes what Utf8Length rejects; ToBytes turns the escapes back
 * into single bytes and encodes the rest.
 */
#include "platform/FileSystemName.h"
#include "platform/Utf8.h"

namespace {

constexpr unsigned long EscapeBase = 0xDC00;  // byte b (0x80 to 0xFF) is held as U+DC00 + b

// The length of the valid UTF-8 sequence at p (at most n bytes), or 0 when it is not one.
std::size_t Utf8Length(const unsigned char* p, std::size_t n, unsigned long& code) {
    // Reads p[0] unchecked, so n must be at least 1. After a return of 0, code may hold a partial
    // value.
    const unsigned char lead = p[0];
    std::size_t length;
    unsigned long min;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (n < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms and surrogates. ED B2 80 would decode to U+DC80, the escape for byte
    // 80, and come back as one byte instead of three.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::wstring FileSystemName::ToWide(const std::string& bytes) {
    std::wstring wide;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 0;
    while (at < bytes.size()) {
        unsigned long code = 0;
        const std::size_t length = Utf8Length(p + at, bytes.size() - at, code);
        if (length == 0) {
            wide += static_cast<wchar_t>(EscapeBase + p[at]);
            // Skips one byte only, so a valid character right after it still decodes: E2 41 gives
            // U+DCE2, then "A".
            ++at;
        } else {
            wide += static_cast<wchar_t>(code);
            at += length;
        }
    }
    return wide;
}

bool FileSystemName::ToBytes(const wchar_t* wide, std::string& bytes) {
    bytes.clear();
    if (!wide || !*wide) return false;
    for (const wchar_t* p = wide; *p; ++p) {
        const auto c = static_cast<unsigned long>(*p);
        // Must come before the surrogate test, which covers this range too.
        if (c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF) {
            bytes += static_cast<char>(c - EscapeBase);
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            bytes.clear();
            return false;
        } else {
            AppendUtf8(bytes, c);
        }
    }
    return true;
}
