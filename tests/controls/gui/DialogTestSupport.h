#pragma once
// Helpers for tests of dialogs and of controls that open modal boxes and menus.

#include "tests/gui_support/GuiTest.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <utility>

// Answers every modal dialog shown while it lives with the result of its function, after the
// function has looked at (or changed) the dialog. The dialog itself is never shown.
class ModalAnswer : public wxModalDialogHook {
public:
    explicit ModalAnswer(std::function<int(wxDialog*)> answer) : answer_(std::move(answer)) {
        Register();
    }
    ~ModalAnswer() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override { return answer_(dialog); }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog*)> answer_;
};

// Clicks into the middle of the window with real input.
inline void ClickOn(wxWindow& window, int button = wxMOUSE_BTN_LEFT) {
    qmtest::UiDriver ui;
    const wxSize size = window.GetClientSize();
    const wxPoint middle(size.x / 2, size.y / 2);
    if (button == wxMOUSE_BTN_LEFT) {
        ui.Click(window, middle);
        return;
    }
    ui.MoveTo(window, middle);
    wxUIActionSimulator().MouseClick(button);
    qmtest::Settle();
}

// Runs the dialog modally and does the action inside its loop; a dialog still open after some
// seconds ends with -1 so that a broken test cannot hang.
inline int ShowModalWhile(wxDialog& dialog, std::function<void()> action) {
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.IsModal()) dialog.EndModal(-1);
    });
    guard.StartOnce(8000);
    dialog.CallAfter([&dialog, action] {
        qmtest::PumpUntil([&] { return dialog.IsShownOnScreen(); });
        qmtest::Settle();
        action();
    });
    return dialog.ShowModal();
}
