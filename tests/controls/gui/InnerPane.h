#pragma once

#include "controls/wxResizeableParentControl.h"

// An inner window that follows the protocol of the equations window's editor pane: it takes
// the focus on a click and tells its parent control when it gains and loses it.
class InnerPane : public wxWindow {
public:
    explicit InnerPane(wxWindow* parent)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS)
    {
        SetBackgroundColour(*wxWHITE);
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            wxResizeableParentControl::NotifyFocus(*this, true);
            e.Skip();
        });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            wxResizeableParentControl::NotifyFocus(*this, false);
            e.Skip();
        });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            SetFocus();
            e.Skip();
        });
    }
};
