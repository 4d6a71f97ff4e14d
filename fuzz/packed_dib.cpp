// Arbitrary bytes as a packed DIB of a document picture, and split at the first byte's value
// into a header and pixel rows as metafile bitmap records carry them.

#include "platform/gui/PackedDib.h"

#include <wx/log.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxImage image = ReadPackedDib(data, size);
    if (image.IsOk() && (image.GetWidth() <= 0 || image.GetHeight() <= 0))
        __builtin_trap();
    if (size > 1) {
        const size_t split = 1 + data[0] * size / 256;
        DecodeDib(data + 1, split - 1, data + split, size - split);
    }
    return 0;
}
