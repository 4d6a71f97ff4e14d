#pragma once
// The progress of building windows (a document's, a value table's). A build over before anyone
// could read a progress bar shows nothing; one that lasts longer than the program's progress
// show delay shows the toolkit's progress dialog, whose Cancel button stops the build. Until
// the window appears no event is handled, so nothing else can happen meanwhile.

#include "platform/gui/FrontProgressDialog.h"

#include <wx/string.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstddef>

class WindowBuildProgress {
public:
    WindowBuildProgress(wxWindow* parent, const wxString& title, const wxString& message, std::size_t total);
    ~WindowBuildProgress();
    WindowBuildProgress(const WindowBuildProgress&) = delete;
    WindowBuildProgress& operator=(const WindowBuildProgress&) = delete;

    // The bar runs from `from` to `to` (of 100) over the next `total` steps; a document being
    // opened reads its file, fills its editor and builds its windows in one window.
    void Phase(std::size_t total, int from, int to);
    // After each window: false once the user cancelled.
    bool Step();
    // Done of the phase's total reached at once (bytes of a file): false once the user cancelled.
    bool Reach(std::size_t done);
    // Shows the window without waiting, before work that gives no steps.
    void ShowNow();
    bool Cancelled() const { return cancelled_; }
    // The dialog while it is shown, else null.
    FrontProgressDialog* Window() const { return window_; }

private:
    using Clock = std::chrono::steady_clock;
    // The bar moves in steps of a hundredth. Each step redraws the dialog, and each redraw has
    // the toolkit walk every window built so far that still waits for a size check; a fixed
    // number of steps keeps that walk from growing with the square of the windows' number.
    static constexpr int Range = 100;

    wxWindow* parent_;
    wxString title_;
    wxString message_;
    std::size_t total_;
    std::size_t done_ = 0;
    int from_ = 0;
    int to_ = Range - 1;
    int shown_ = -1;
    Clock::time_point started_ = Clock::now();
    Clock::time_point lastUpdate_;
    wxWeakRef<FrontProgressDialog> window_;
    bool cancelled_ = false;

    // Shows the window once the delay is over (at once when forced) and lets it handle Cancel.
    bool Show(bool forced = false);
    // Lets the dialog handle its input (the Cancel button) without redrawing anything.
    void YieldToDialog();
};
