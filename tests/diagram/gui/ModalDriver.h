#pragma once
// Runs modal dialogs as a user meets them: each shows in its own modal loop, and a test's step
// gives it real clicks and keys there.

#include "tests/gui_support/GuiTest.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Lets every modal dialog show and runs the next step inside its loop once it is on screen;
// a step must end its dialog. A dialog still open after some seconds ends with -1 so that a
// broken test cannot hang.
class ModalDriver : public wxModalDialogHook {
public:
    using Step = std::function<void(wxDialog&)>;
    explicit ModalDriver(std::deque<Step> steps) : steps_(std::move(steps)) { Register(); }
    ~ModalDriver() override { Unregister(); }
    int shown = 0;
    bool Done() const { return steps_.empty(); }

protected:
    int Enter(wxDialog* dialog) override {
        Step step;
        if (!steps_.empty()) {
            ++shown;
            step = std::move(steps_.front());
            steps_.pop_front();
        }
        // A driver whose steps are used up leaves the dialog to another one.
        if (!step) return wxID_NONE;
        auto guard = std::make_shared<wxTimer>();
        guard->Bind(wxEVT_TIMER, [shownDialog = wxWeakRef<wxDialog>(dialog)](wxTimerEvent&) {
            if (shownDialog && shownDialog->IsModal()) shownDialog->EndModal(-1);
        });
        guard->StartOnce(8000);
        guards_.push_back(guard);
        dialog->CallAfter([dialog, step] {
            qmtest::PumpUntil([&] { return dialog->IsShownOnScreen(); });
            qmtest::Settle();
            step(*dialog);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<Step> steps_;
    std::vector<std::shared_ptr<wxTimer>> guards_;
};
