#include "platform/gui/FrontProgressDialog.h"

#include "platform/gui/NativeShowState.h"

#include <wx/evtloop.h>
#include <wx/mdi.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/splash.h>


namespace {

// Longest wait for the main window to come on the screen.
constexpr long MainWindowWait = 3000;
// Longest wait for the main window to take its final place, and how long it must keep it.
constexpr long SettleWait = 300;
constexpr long SettledAfter = 60;

// A main window shown just before (at start-up) may not be on the screen yet: the toolkit puts
// it there once the window manager has told it the size of its decorations. Shown after the
// dialog, it would come in front of it.
void WaitUntilOnScreen(wxWindow& window) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop || !window.IsShown()) return;
    const wxMilliClock_t end = wxGetLocalTimeMillis() + MainWindowWait;
    while (!IsNativelyMapped(window) && wxGetLocalTimeMillis() < end) {
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
        wxMilliSleep(5);
    }
}

void HideSplashScreens() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* splash = dynamic_cast<wxSplashScreen*>(window)) splash->Hide();
}

}  // namespace

FrontProgressDialog::FrontProgressDialog(const wxString& title, const wxString& message, int maximum,
                                         wxWindow* parent, int style) {
    Create(title, message, maximum, MainWindowOf(parent), style);
}

wxWindow* FrontProgressDialog::MainWindowOf(wxWindow* window) {
    while (window && (!window->IsTopLevel() || dynamic_cast<wxMDIChildFrame*>(window))) window = window->GetParent();
    return window;
}

bool FrontProgressDialog::Show(bool show) {
    if (show && !IsShown()) {
        HideSplashScreens();
        if (GetParent()) WaitUntilOnScreen(*GetParent());
        Centre();
    }
    return wxGenericProgressDialog::Show(show);
}

void FrontProgressDialog::SettleOverMainWindow() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop || !GetParent()) return;
    const wxMilliClock_t end = wxGetLocalTimeMillis() + SettleWait;
    wxMilliClock_t quietSince = wxGetLocalTimeMillis();
    while (wxGetLocalTimeMillis() < end && wxGetLocalTimeMillis() - quietSince < SettledAfter) {
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
        if (GetParent()->GetScreenRect() != followed_) {
            Centre();
            quietSince = wxGetLocalTimeMillis();
        }
        wxMilliSleep(5);
    }
}

void FrontProgressDialog::FollowMainWindow() {
    if (GetParent() && GetParent()->GetScreenRect() != followed_) Centre();
}

void FrontProgressDialog::Centre() {
    if (!GetParent()) return;
    followed_ = GetParent()->GetScreenRect();
    CentreOnParent();
}
