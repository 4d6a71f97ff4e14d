// Arbitrary bytes as an enhanced metafile: loaded, sized and played into a small bitmap and
// into an SVG drawing (whose text writer takes the characters of text records placed by their
// advances). The toolkit is started once, as playing needs fonts and a drawing surface (run
// under Xvfb).

#include "platform/gui/EnhMetaFile.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("GDK_BACKEND", "x11", 0);
    // The SVG context writes a scratch file per run; in memory that costs no flush to disk.
    if (access("/dev/shm", W_OK) == 0)
        setenv("TMPDIR", "/dev/shm", 0);
    // A toolkit assert is a fault of the player (the program would show it to the user).
    wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString&) { std::abort(); });
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(*argc, *argv))
        std::abort();
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const EnhMetaFile metafile(data, size);
    if (!metafile.IsOk())
        return 0;
    if (metafile.GetBits().size() != size)
        __builtin_trap();
    metafile.GetNaturalSize({960, 960, 254, 254});
    static wxBitmap bitmap(48, 32, 24);
    wxMemoryDC dc(bitmap);
    metafile.Play(dc, wxRect(2, 3, 40, 25));
    PictureClipboard::SvgBytes(metafile, wxSize(48, 32));
    return 0;
}
