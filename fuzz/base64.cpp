// Arbitrary bytes through the base64 codec: any text decodes without reading past it, and
// encoded bytes decode back unchanged.

#include "document/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto count = static_cast<unsigned>(size);
    std::string decoded;
    Base64Decode(data, count, decoded);
    if (decoded.size() > (size + 3) / 4 * 3) std::abort();

    std::string text;
    Base64Encode(reinterpret_cast<const char*>(data), count, text);
    std::string back;
    Base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                 static_cast<unsigned>(text.size()), back);
    if (back != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
    return 0;
}
