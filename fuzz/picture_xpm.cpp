// Arbitrary bytes as the XPM picture of a document: decoding never crashes, and an image it
// accepts can be written back and read again at the same size.

#include "app/PictureXpm.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer* toolkit = [] {
        wxApp::SetInstance(new wxAppConsole);
        return new wxInitializer;
    }();
    (void)toolkit;
    wxLogNull quiet;
    const wxImage image = PictureXpm::Decode(data, size);
    if (!image.IsOk()) return 0;
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0) __builtin_trap();
    const std::vector<unsigned char> again = PictureXpm::Encode(image);
    const wxImage back = PictureXpm::Decode(again.data(), again.size());
    if (!back.IsOk() || back.GetWidth() != image.GetWidth() ||
        back.GetHeight() != image.GetHeight())
        __builtin_trap();
    return 0;
}
