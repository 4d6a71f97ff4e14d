/*
 * Runs the program unattended when the environment asks for it: dialogs are refused and reported,
 * and an idle handler closes the main frame. That handler either closes at the first idle event or
 * waits a moment, opens a help page if one is asked for, and saves a picture of the frame first. A
 * refused dialog is remembered even past Finish, so Failed can still report it.
 */
#include "app/RunCheck.h"

#include "app/MyApp.h"
#include "controls/HelpSectionDisplay.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/html/helpwnd.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int SettleMs = 800;  // lets the first paints of every window reach the screen

void AskForHelp(int topic) {
    DisplayHelpSection(topic);
    wxHtmlHelpWindow* help = wxGetApp().HelpController.Controller().GetHelpWindow();
    const wxString page = help ? help->GetHtmlWindow()->GetOpenedPage() : wxString("none");
    std::fprintf(stderr, "help page: %s\n", static_cast<const char*>(page.utf8_str()));
}

// Registered for as long as the object lives, so resetting the pointer that owns it lets dialogs
// through again.
class DialogRefusal : public wxModalDialogHook {
public:
    DialogRefusal() { Register(); }
    ~DialogRefusal() override { Unregister(); }
    DialogRefusal(const DialogRefusal&) = delete;
    DialogRefusal& operator=(const DialogRefusal&) = delete;
    bool refused = false;

protected:
    int Enter(wxDialog* dialog) override {
        refused = true;
        wxString text = dialog->GetTitle();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) text += ": " + box->GetMessage();
        std::fprintf(stderr, "A dialog waited for an answer: %s\n", static_cast<const char*>(text.utf8_str()));
        // An answer other than wxID_NONE keeps the dialog from being shown; its caller sees it as
        // cancelled.
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

std::unique_ptr<DialogRefusal> refusal;
bool refusedBefore = false;

void CloseAfterScreenshot(wxFrame* frame, const wxString& path) {
    const bool written = RunCheck::WriteScreenshot(*frame, path);
    std::fprintf(stderr, written ? "Screenshot written to %s\n" : "Could not write %s\n",
                 static_cast<const char*>(path.utf8_str()));
    frame->Close();
    wxWakeUpIdle();
}

}  // namespace

// A variable that is set counts whatever its value, while ArmIfAsked also looks at the values:
// QM_QUIT_AT_IDLE=0 on its own redirects the log and refuses dialogs but closes nothing.
bool RunCheck::IsAsked() { return wxGetEnv("QM_RUN_CHECK", nullptr) || wxGetEnv("QM_QUIT_AT_IDLE", nullptr); }

void RunCheck::LogToStderrIfAsked() {
    if (!IsAsked()) return;
    // SetActiveTarget hands back the previous target, which is then the caller's to delete.
    delete wxLog::SetActiveTarget(new wxLogStderr);
}

void RunCheck::RefuseDialogsIfAsked() {
    if (IsAsked() && !refusal) refusal = std::make_unique<DialogRefusal>();
}

void RunCheck::Finish() {
    // Saved first, because the hook's own mark goes away with it.
    if (refusal && refusal->refused) refusedBefore = true;
    refusal.reset();
}

bool RunCheck::Failed() { return refusedBefore || (refusal && refusal->refused); }

bool RunCheck::WriteScreenshot(wxWindow& window, const wxString& path) {
    const wxRect area = window.GetScreenRect();
    if (area.IsEmpty()) return false;
    wxBitmap bitmap(area.GetSize());
    {
        // The inner block ends the memory DC, which releases the bitmap before it is converted.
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
    long helpTopic = 0;
    wxString help;
    if (wxGetEnv("QM_RUN_HELP", &help)) help.ToLong(&helpTopic);

    wxFrame* target = &frame;
    // Held by shared pointers, since the lambda's own captures are constant and this state must
    // change from one idle event to the next.
    auto state = std::make_shared<wxStopWatch>();
    auto done = std::make_shared<bool>(false);
    auto asked = std::make_shared<bool>(false);
    frame.Bind(wxEVT_IDLE, [target, screenshot, quitAtIdle, helpTopic, state, done, asked](wxIdleEvent& event) {
        event.Skip();
        if (*done) return;
        // This mode wins when both are asked for, so no picture is written then.
        if (quitAtIdle) {
            *done = true;
            std::printf("first idle\n");
            std::fflush(stdout);
            target->Close();
            wxWakeUpIdle();  // the deferred destruction needs another idle pass
            return;
        }
        if (helpTopic > 0 && !*asked) {
            *asked = true;
            AskForHelp(static_cast<int>(helpTopic));
        }
        // Waiting through idle events rather than a timer: nothing to clean up afterwards.
        if (state->Time() < SettleMs) {
            // The short sleep keeps the repeated idle requests from taking up a whole processor.
            wxMilliSleep(10);
            event.RequestMore();
            return;
        }
        *done = true;
        CloseAfterScreenshot(target, screenshot);
    });
}
