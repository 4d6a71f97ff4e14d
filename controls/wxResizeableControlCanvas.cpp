/*
 * Turns each report from a child into an event queued for the other children and a flag that makes
 * the next idle event recompute the scrollable area. Many reports between two idle events thus
 * cost one recomputation. The sibling types have no entry in the event table, so one that
 * propagates up from a child is not sent round again.
 */
#include "controls/wxResizeableControlCanvas.h"

#include "controls/ResizeableEvents.h"
#include "controls/wxResizeableControl.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxResizeableControlCanvas, wxScrolledWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(wxResizeableControlCanvas, wxScrolledWindow)
    EVT_IDLE(wxResizeableControlCanvas::OnIdle)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZEABLE_CREATED, wxResizeableControlCanvas::OnChildNotify)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZEABLE_MOVED, wxResizeableControlCanvas::OnChildNotify)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZEABLE_RESIZED, wxResizeableControlCanvas::OnChildNotify)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZEABLE_DESTROYED, wxResizeableControlCanvas::OnChildNotify)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

wxEventType SiblingType(wxEventType notification)
{
    if (notification == wxEVT_RESIZEABLE_CREATED)
        return wxEVT_RESIZEABLE_SIBLING_CREATED;
    if (notification == wxEVT_RESIZEABLE_MOVED)
        return wxEVT_RESIZEABLE_SIBLING_MOVED;
    if (notification == wxEVT_RESIZEABLE_RESIZED)
        return wxEVT_RESIZEABLE_SIBLING_RESIZED;
    return wxEVT_RESIZEABLE_SIBLING_DESTROYED;
}

} // namespace

void wxResizeableControlCanvas::OnChildNotify(wxCommandEvent& event)
{
    m_layoutPending = true;
    const wxEventType type = SiblingType(event.GetEventType());
    // The events are queued, not processed here, so no sibling reacts while this loop walks the
    // child list.
    for (wxWindow* child : GetChildren())
        if (child != event.GetEventObject())
            wxQueueEvent(child->GetEventHandler(), new wxCommandEvent(type, event.GetId()));
}

void wxResizeableControlCanvas::OnIdle(wxIdleEvent& event)
{
    if (m_layoutPending)
        UpdateVirtualSize();
    m_layoutPending = false;
    event.Skip();
}

void wxResizeableControlCanvas::UpdateVirtualSize()
{
    int vx = 0;
    int vy = 0;
    GetViewStart(&vx, &vy);
    int right = 0;
    int bottom = 0;
    for (wxWindow* child : GetChildren()) {
        if (!child->IsKindOf(wxCLASSINFO(wxResizeableControl)))
            continue;
        const wxRect r = child->GetRect();
        // Child positions are relative to the scrolled view, so the view start is added: at vx =
        // 200 a child at x = 50 counts from 250. This relies on the one-pixel scroll units set
        // below.
        right = std::max(right, vx + r.x + r.width - 1);
        bottom = std::max(bottom, vy + r.y + r.height - 1);
    }
    SetScrollbars(1, 1, right, bottom, vx, vy, true);
}
