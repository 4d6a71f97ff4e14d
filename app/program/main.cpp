// The program's entry: X11 drawing is chosen before the toolkit starts (direct drawing does not
// show under native Wayland), then the toolkit runs MyApp.

#include "app/CommandLine.h"
#include "app/MyApp.h"

#include <cstdlib>

// The toolkit's application factory (wxGetApp itself lives with MyApp, so the library can be
// linked into tests without this file).
wxAppConsole* wxCreateApp() {
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Quarvelmatix");
    return new MyApp;
}
wxAppInitializer wxTheAppInitializer(static_cast<wxAppInitializerFunction>(wxCreateApp));

int main(int argc, char** argv) {
    setenv("GDK_BACKEND", "x11", 0);
    CommandLine::Keep(argc, argv);
    return wxEntry(argc, argv);
}
