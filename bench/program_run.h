#pragma once
// Runs a benchmark inside the program's own application object, started as the program starts
// (settings in a folder of its own), with its first document closed unasked, and shuts it down
// afterwards. Needs a display.

#include "app/MyApp.h"
#include "app/QMDocManager.h"

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// Closes every document without asking whether to save it.
inline void CloseDocumentsUnasked() {
    for (wxDocument* document : wxGetApp().DocManager->GetDocumentsVector()) document->Modify(false);
    wxGetApp().DocManager->CloseDocuments(true);
}

inline int RunInProgram(char** argv, const std::function<int(wxGUIEventLoop&)>& run) {
    std::string config = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qm-bench-XXXXXX";
    if (!mkdtemp(config.data())) return 1;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", config.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 0);
    wxApp::SetInstance(new MyApp);
    int programArgc = 1;
    if (!wxEntryStart(programArgc, argv)) {
        std::fprintf(stderr, "The toolkit did not start (is there a display?)\n");
        return 1;
    }
    int result = 1;
    if (wxTheApp->CallOnInit()) {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        // The program opened a first document of its own; it goes without the question whether
        // to save it, which a document that has not yet seen its first idle time would ask.
        CloseDocumentsUnasked();
        result = run(loop);
        if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close(true);
        for (int i = 0; i < 200 && !wxTopLevelWindows.empty(); ++i) {
            while (loop.Pending()) loop.Dispatch();
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
            wxMilliSleep(5);
        }
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(config, wxPATH_RMDIR_RECURSIVE);
    return result;
}
