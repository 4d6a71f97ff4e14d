#include "platform/gui/WindowBuildProgress.h"

#include "platform/gui/ProgressShowDelay.h"

#include <wx/evtloop.h>

#include <algorithm>

namespace {

// The Cancel button gets its turn this often; the bar is redrawn on a turn only when it moved.
constexpr std::chrono::milliseconds UpdateInterval{250};

}  // namespace

WindowBuildProgress::WindowBuildProgress(wxWindow* parent, const wxString& title, const wxString& message,
                                         std::size_t total)
    : parent_(parent), title_(title), message_(message), total_(std::max<std::size_t>(total, 1)) {}

WindowBuildProgress::~WindowBuildProgress() {
    // Deleted now, not at the next idle time: a document opened before the event loop runs gives
    // the dialog an event loop of its own, which must still be the active one when it ends.
    delete window_;
}

void WindowBuildProgress::Phase(std::size_t total, int from, int to) {
    total_ = std::max<std::size_t>(total, 1);
    done_ = 0;
    from_ = std::clamp(from, 0, Range - 1);
    to_ = std::clamp(to, from_, Range - 1);
}

bool WindowBuildProgress::Step() {
    ++done_;
    return Show();
}

bool WindowBuildProgress::Reach(std::size_t done) {
    done_ = done;
    return Show();
}

void WindowBuildProgress::ShowNow() {
    Show(true);
    if (window_) window_->SettleOverMainWindow();
}

bool WindowBuildProgress::Show(bool forced) {
    if (cancelled_) return false;
    const Clock::time_point now = Clock::now();
    if (!window_) {
        if (!forced && now - started_ < ProgressShowDelay::Get()) return true;
        window_ = new FrontProgressDialog(title_, message_, Range, parent_, wxPD_CAN_ABORT | wxPD_APP_MODAL);
    } else if (!forced && now - lastUpdate_ < UpdateInterval) {
        return true;
    }
    lastUpdate_ = now;
    window_->FollowMainWindow();
    const int value =
        from_ + static_cast<int>(static_cast<double>(std::min(done_, total_)) * (to_ - from_) / static_cast<double>(total_));
    if (value != shown_) {
        shown_ = value;
        cancelled_ = !window_->Update(value);
    } else {
        YieldToDialog();
        cancelled_ = window_ && window_->WasCancelled();
    }
    return !cancelled_;
}

void WindowBuildProgress::YieldToDialog() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
}
