#include "app/RunCheck.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int SettleMs = 800;  // lets the first paints of every window reach the screen

void CloseAfterScreenshot(wxFrame* frame, const wxString& path) {
    const bool written = RunCheck::WriteScreenshot(*frame, path);
    std::fprintf(stderr, written ? "Screenshot written to %s\n" : "Could not write %s\n",
                 static_cast<const char*>(path.utf8_str()));
    frame->Close();
    wxWakeUpIdle();
}

}  // namespace

bool RunCheck::IsAsked() { return wxGetEnv("QM_RUN_CHECK", nullptr) || wxGetEnv("QM_QUIT_AT_IDLE", nullptr); }

void RunCheck::ReportAssertsIfAsked() {
    if (!IsAsked()) return;
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        std::fprintf(stderr, "toolkit assert: %s:%d %s: %s %s\n", static_cast<const char*>(file.utf8_str()),
                     line, static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
                     static_cast<const char*>(msg.utf8_str()));
    });
}

bool RunCheck::WriteScreenshot(wxWindow& window, const wxString& path) {
    const wxRect area = window.GetScreenRect();
    if (area.IsEmpty()) return false;
    wxBitmap bitmap(area.GetSize());
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    return bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

void RunCheck::ArmIfAsked(wxFrame& frame) {
    wxString screenshot;
    const bool check = wxGetEnv("QM_RUN_CHECK", &screenshot) && !screenshot.empty();
    wxString quit;
    const bool quitAtIdle = wxGetEnv("QM_QUIT_AT_IDLE", &quit) && quit == "1";
    if (!check && !quitAtIdle) return;

    wxFrame* target = &frame;
    auto state = std::make_shared<wxStopWatch>();
    auto done = std::make_shared<bool>(false);
    frame.Bind(wxEVT_IDLE, [target, screenshot, quitAtIdle, state, done](wxIdleEvent& event) {
        event.Skip();
        if (*done) return;
        if (quitAtIdle) {
            *done = true;
            std::printf("first idle\n");
            std::fflush(stdout);
            target->Close();
            wxWakeUpIdle();  // the deferred destruction needs another idle pass
            return;
        }
        // Waiting through idle events rather than a timer: nothing to clean up afterwards.
        if (state->Time() < SettleMs) {
            wxMilliSleep(10);
            event.RequestMore();
            return;
        }
        *done = true;
        CloseAfterScreenshot(target, screenshot);
    });
}
