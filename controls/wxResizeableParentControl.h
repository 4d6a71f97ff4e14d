#pragma once

// A resizeable window that holds one inner window (the equations window's editor pane) inset
// by a 10-pixel frame, which is where the user grabs it. The inner window has the focus, so it
// tells the control when it gains and loses it (NotifyFocus), and the control shows and hides
// its handles.

#include "controls/wxResizeableControl.h"

#include <wx/window.h>
#include <wx/weakref.h>

class wxResizeableParentControl : public wxResizeableControl {
public:
    static constexpr int FrameWidth = 10;

    wxResizeableParentControl() = default;
    wxResizeableParentControl(wxWindow* parent, wxWindowID id,
                              const wxPoint& pos = wxDefaultPosition,
                              const wxSize& size = wxDefaultSize, long style = 0,
                              const wxString& name = "wxResizeableParentControl");

    wxWindow* GetInnerWindow() const { return m_innerWindow.get(); }
    // Stores a child of the control as its inner window and lays it out at once.
    void SetInnerWindow(wxWindow* inner);

    // For the inner window's focus handlers: tells its parent control at once.
    static void NotifyFocus(wxWindow& inner, bool gained);

protected:
    void OnSize(wxSizeEvent& event);

private:
    void LayoutInner(const wxSize& size);

    wxWeakRef<wxWindow> m_innerWindow;

    wxDECLARE_DYNAMIC_CLASS(wxResizeableParentControl);
    wxDECLARE_EVENT_TABLE();
};
