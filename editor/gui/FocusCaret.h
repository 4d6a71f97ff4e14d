#pragma once
// The text windows' caret. The toolkit's caret draws itself at once through a client DC and
// first saves the pixels it covers, a round trip to the display server for every window that
// shows one; yet only the focused window's caret is ever seen (an editor without the focus
// draws its own grey mark). So a caret shown in a window without the focus counts as shown
// but is drawn only when the window gains the focus.

#include <wx/window.h>
#include <wx/caret.h>

class FocusCaret : public wxCaret {
public:
    FocusCaret(wxWindow* window, int width, int height) : wxCaret(window, width, height) {}

    // Shown and actually drawn by the toolkit (blinking), not waiting for the focus.
    bool IsDrawn() const { return IsVisible() && !deferred_; }

    void OnSetFocus() override;
    void OnKillFocus() override;

protected:
    void DoShow() override;
    void DoHide() override;

private:
    bool focused_ = false;
    bool deferred_ = false;
};
