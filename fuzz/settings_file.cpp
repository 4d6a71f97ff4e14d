// Whatever the settings file holds, reading it gives settings and a file history without a
// crash, and writing them back works.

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer* toolkit = [] {
        wxApp::SetInstance(new wxAppConsole);
        return new wxInitializer;
    }();
    (void)toolkit;
    wxLogNull quiet;
    const wxString folder = wxGetCwd();
    wxMemoryInputStream stream(data, size);
    wxFileConfig config(stream);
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
