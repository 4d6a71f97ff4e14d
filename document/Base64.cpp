/*
 * Converts bytes to base64 text and back, six bits per character. Both directions work from
 * Alphabet, which also fills the decoding table at compile time, so encoder and decoder cannot
 * disagree about a character.
 */
#include "document/Base64.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int32_t, 256> MakeDecodeTable() {
    std::array<std::int32_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(Alphabet[i])] = i;
    return table;
}

constexpr std::array<std::int32_t, 256> DecodeTable = MakeDecodeTable();

// The table value as an 8-bit pattern: -1 becomes 0xFF. Working on these unsigned bits gives
// the same bytes as shifting the signed values, without shifting negative numbers.
unsigned Sextet(unsigned char c) { return static_cast<std::uint8_t>(DecodeTable[c]); }

char Byte(unsigned value) { return static_cast<char>(value & 0xFF); }

}  // namespace

void Base64Encode(const char* bytes, unsigned count, std::string& output) {
    // The cast widens count before the multiplication, which could wrap in 32 bits; the extra 100
    // covers rounding and padding.
    output.reserve(output.size() + static_cast<std::size_t>(count) * 4 / 3 + 100);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; i += 3) {
        std::size_t rest = count - i;
        unsigned b0 = in[i];
        unsigned b1 = rest > 1 ? in[i + 1] : 0;
        unsigned b2 = rest > 2 ? in[i + 2] : 0;
        output += Alphabet[b0 >> 2];
        // Missing bytes count as 0, so a single byte 0x4D gives 0x4D >> 2 = 19, "T", then 0x4D0 &
        // 0x3F = 16, "Q", and two "=".
        output += Alphabet[((b0 << 4) & 0x3F) | (b1 >> 4)];
        output += rest > 1 ? Alphabet[((b1 << 2) & 0x3F) | (b2 >> 6)] : '=';
        output += rest > 2 ? Alphabet[b2 & 0x3F] : '=';
    }
}

void Base64Decode(const unsigned char* text, unsigned count, std::string& output) {
    output.reserve(output.size() + count);
    for (std::size_t i = 0; i + 1 < count; i += 4) {
        unsigned w = Sextet(text[i]);
        unsigned x = Sextet(text[i + 1]);
        // The mask keeps a character outside the alphabet (0xFF) from spilling into the six bits
        // taken from w.
        output += Byte((w << 2) | ((x >> 4) & 3));
        if (i + 2 >= count) return;
        if (text[i + 2] == '=') return;
        unsigned y = Sextet(text[i + 2]);
        output += Byte((x << 4) | ((y >> 2) & 0xF));
        if (i + 3 >= count) return;
        if (text[i + 3] == '=') return;
        output += Byte((y << 6) | Sextet(text[i + 3]));
    }
}
