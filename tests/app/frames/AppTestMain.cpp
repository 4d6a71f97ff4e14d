// main() of the test programs that run the program's own application object: it starts as the
// program starts it (without arguments: one new document), with settings in a folder of its own
// named after the test program, and the tests run inside its event loop. A toolkit assert fails
// the running test.

#include "app/MyApp.h"

#include "tests/unit_support/AssertFailure.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    const std::string program = wxFileName(argv[0]).GetName().utf8_string();
    std::string config = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" +
                         program + "-XXXXXX";
    if (!mkdtemp(config.data())) return 1;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The toolkit's list of recently used files too: the tests' files stay out of the user's.
    setenv("XDG_DATA_HOME", config.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 0);
    wxSetAssertHandler(qmtest::FailOnAssert);
    wxApp::SetInstance(new MyApp);
    int programArgc = 1;  // the program starts without a document argument
    if (!wxEntryStart(programArgc, argv)) {
        std::fprintf(stderr, "The toolkit did not start (is there a display?)\n");
        return 1;
    }
    int result = 1;
    if (wxTheApp->CallOnInit()) {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
        if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close(true);
        // Until the frame is really gone: it refers to the document manager that OnExit deletes.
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
