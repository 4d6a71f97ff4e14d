#pragma once
// The text windows' caret, drawn by the window's own paint. The toolkit's caret draws itself
// straight onto the window at every blink, reading back the pixels it covers first, and so
// shows on top of the child windows that cover the text. This one keeps only the caret's state:
// a blink or a change asks the window to repaint the caret's few pixels, and the window's paint
// draws it last. Where a child window covers the caret nothing is asked for or drawn, so the
// caret never shows through the window and its blinks cost nothing there. It shows only while
// its window has the focus (an editor without the focus draws its own grey mark) and blinks at
// the system's rate; a move or a show starts it on at once.

#include "platform/gui/QuietTimer.h"

#include <wx/window.h>
#include <wx/caret.h>
#include <wx/dc.h>
#include <wx/region.h>

class FocusCaret : public wxCaret {
public:
    FocusCaret(wxWindow* window, int width, int height);

    // Shown in the focused window, blinking.
    bool IsDrawn() const { return IsVisible() && focused_; }
    // Draws the caret, when it is on, onto the window's paint device; update is the paint's
    // update region. Called at the end of the paint, over what the paint drew.
    void Paint(wxDC& dc, const wxRegion& update);

    void OnSetFocus() override;
    void OnKillFocus() override;

protected:
    void DoShow() override;
    void DoHide() override;
    void DoMove() override;
    void DoSize() override;

private:
    // Where the caret should show now; empty while it is hidden or blinked out.
    wxRect Wanted() const;
    // The part of r that no child window of the caret's window covers. A page may hold
    // thousands of windows: the answer is kept while the caret stands still and the window
    // paints nothing but the caret, since only a window moved away from the caret (which
    // repaints the place it leaves) makes it wrong in a way that shows.
    wxRegion Uncovered(const wxRect& r) const;
    void ForgetCoverage() { coverageKnown_ = false; }
    void RefreshUncovered(const wxRect& r) const;
    // On at once, and blinking from now while it is drawn.
    void Restart();
    // Hides and shows come in pairs around the window's own drawing: the screen is brought up
    // to date once the event loop comes round, so that a pair costs no paint.
    void Changed();
    // Asks for the paints that bring the screen to the wanted caret.
    void Sync();
    void Blink();

    // Blinks change nothing that menus or tool bars show: they leave the idle work asleep.
    QuietTimer timer_{[this] { Blink(); }};
    bool focused_ = false;
    bool on_ = true;
    bool syncQueued_ = false;
    // Where the screen shows the caret, or will once the paints asked for are done.
    wxRect requested_;
    mutable bool coverageKnown_ = false;
    mutable wxRect coverageOf_;
    mutable wxRegion uncovered_;
};
