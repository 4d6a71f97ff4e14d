/*
 * Converts between wide strings and the fixed-size UTF-16LE fields of the binary layouts,
 * replacing stray surrogates with U+FFFD in both directions.
 */
#include "expr/ByteOrder.h"

namespace ByteOrder {

void PutUtf16Fixed(std::vector<unsigned char>& out, const wchar_t* text, size_t units) {
    size_t written = 0;
    for (const wchar_t* p = text; p && *p; ++p) {
        uint32_t c = static_cast<uint32_t>(*p);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        size_t need = c > 0xFFFF ? 2 : 1;
        // With 4 units, two letters leave room for one more unit, so a following surrogate pair (2
        // + 2 >= 4) is dropped whole rather than split.
        if (written + need >= units) break;  // keep room for the NUL
        if (need == 2) {
            c -= 0x10000;
            PutU16(out, static_cast<uint16_t>(0xD800 | (c >> 10)));
            PutU16(out, static_cast<uint16_t>(0xDC00 | (c & 0x3FF)));
        } else {
            PutU16(out, static_cast<uint16_t>(c));
        }
        written += need;
    }
    for (; written < units; ++written) PutU16(out, 0);
}

void GetUtf16Fixed(const unsigned char* p, size_t units, wchar_t* target, size_t capacity) {
    if (capacity == 0) return;
    size_t n = 0;
    for (size_t i = 0; i < units && n + 1 < capacity; ++i) {
        uint32_t c = GetU16(p + 2 * i);
        if (c == 0) break;
        // A high surrogate in the field's last unit has no partner to read and falls through to
        // the replacement below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            uint32_t low = GetU16(p + 2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        target[n++] = static_cast<wchar_t>(c);
    }
    target[n] = 0;
}

}  // namespace ByteOrder
