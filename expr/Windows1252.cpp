/*
 * Converts between bytes and wide characters by identity, except for 0x80 to 0x9F, where one table
 * serves both directions.
 */
#include "expr/Windows1252.h"

namespace {
// 0x80..0x9F; 0 marks the five bytes the set leaves undefined (they map to themselves).
const wchar_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}

namespace Windows1252 {

wchar_t ToWide(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
    return static_cast<wchar_t>(byte);
}

char FromWide(wchar_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        // An undefined byte such as 0x81 matches itself and survives a round trip, while the
        // character 0x0080 finds no entry and becomes '?'.
        wchar_t mapped = kHigh[i] ? kHigh[i] : static_cast<wchar_t>(0x80 + i);
        if (mapped == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace Windows1252
