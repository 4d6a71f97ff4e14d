/*
 * Fits one inner window into the control's frame, with resizes and SetInnerWindow both going
 * through OnSize into LayoutInner, while focus changes travel the other way, from the inner window
 * to its parent as command events.
 */
#include "controls/wxResizeableParentControl.h"

#include "controls/ResizeableEvents.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxResizeableParentControl, wxResizeableControl);

// clang-format off
wxBEGIN_EVENT_TABLE(wxResizeableParentControl, wxResizeableControl)
    EVT_SIZE(wxResizeableParentControl::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

wxResizeableParentControl::wxResizeableParentControl(wxWindow* parent, wxWindowID id,
                                                     const wxPoint& pos, const wxSize& size,
                                                     long style, const wxString& name)
    : wxResizeableControl(parent, id, pos, size, style, name)
{
}

void wxResizeableParentControl::SetInnerWindow(wxWindow* inner)
{
    m_innerWindow = inner;
    // A size event made by hand takes the same path as a real one, so a new inner window is fitted
    // without waiting for the next resize.
    wxSizeEvent event(GetSize(), GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void wxResizeableParentControl::LayoutInner(const wxSize& size)
{
    // The weak reference turns null when the inner window is destroyed, so a later resize finds
    // nothing to lay out.
    if (!m_innerWindow)
        return;
    // Below 20 pixels the inner window has no room at all (a negative size would ask the
    // toolkit for a default one).
    const int width = std::max(size.x - 2 * FrameWidth, 0);
    const int height = std::max(size.y - 2 * FrameWidth, 0);
    m_innerWindow->SetSize(FrameWidth, FrameWidth, width, height, wxSIZE_AUTO);
}

void wxResizeableParentControl::OnSize(wxSizeEvent& event)
{
    LayoutInner(event.GetSize());
    Refresh();
    // Skipping lets the handlers of the base classes see the event too.
    event.Skip();
}

void wxResizeableParentControl::NotifyFocus(wxWindow& inner, bool gained)
{
    wxWindow* parent = inner.GetParent();
    if (!parent)
        return;
    wxCommandEvent event(gained ? wxEVT_RESIZEABLE_CHILD_SET_FOCUS
                                : wxEVT_RESIZEABLE_CHILD_KILL_FOCUS,
                         0);
    parent->GetEventHandler()->ProcessEvent(event);
}
