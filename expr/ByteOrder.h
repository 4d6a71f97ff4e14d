#pragma once
// Little-endian integers, IEEE doubles and fixed-size UTF-16 texts in byte buffers, for the
// binary layouts shared with the Windows-era program. Everything goes field by field, never as
// a struct image, so the layout holds whatever the compiler does with padding.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ByteOrder {

inline void PutU16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

inline void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline void PutF64(std::vector<unsigned char>& out, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

inline uint16_t GetU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t GetU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline double GetF64(const unsigned char* p) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Writes text as UTF-16LE into exactly `units` code units, NUL-terminated and zero-filled; a
// text that does not fit is cut before the character that would not fit.
void PutUtf16Fixed(std::vector<unsigned char>& out, const wchar_t* text, size_t units);

// Reads a NUL-terminated UTF-16LE text of at most `units` code units into target, which holds
// `capacity` characters including the NUL. Unpaired surrogates become U+FFFD.
void GetUtf16Fixed(const unsigned char* p, size_t units, wchar_t* target, size_t capacity);

}  // namespace ByteOrder
