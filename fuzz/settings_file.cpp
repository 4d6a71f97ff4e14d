// Whatever the settings file holds, checking it never crashes, and a text that passes the check
// gives settings and a file history that can be written back.

#include "app/SettingsFile.h"
#include "app/SettingsStore.h"
#include "expr/QMSettings.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer* toolkit = [] {
        wxApp::SetInstance(new wxAppConsole);
        auto* initializer = new wxInitializer;
        // A toolkit assert is a fault found: the reader must refuse or repair what causes it.
        wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&,
                              const wxString&) { std::abort(); });
        return initializer;
    }();
    (void)toolkit;
    wxLogNull quiet;
    const wxString folder = wxGetCwd();
    wxMemoryInputStream stream(data, size);
    // A text the program would set aside as damaged is never read further.
    std::unique_ptr<wxFileConfig> parsed = SettingsFile::Parse(stream);
    if (!parsed) return 0;
    wxFileConfig& config = *parsed;
    AppSettings app;
    QMSettings shared;
    wxFileHistory history;
    // A stored default folder would move the working directory; the fuzzer keeps its own.
    SettingsStore::Read(config, app, shared, &history);
    wxSetWorkingDirectory(folder);
    SettingsStore::Write(config, app, shared, &history);
    wxStringOutputStream out;
    config.Save(out);
    return 0;
}
