/*
 * Queues a menu command carrying a window's id to its parent, and later resolves that id among the
 * page's children.
 */
#include "controls/DeleteWindowRequest.h"

#include <wx/event.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

int DeleteWindowRequest::CommandId()
{
    return XRCID("ICM_DELWINDOW");
}

void DeleteWindowRequest::Post(wxWindow& window)
{
    wxWindow* parent = window.GetParent();
    if (!parent)
        return;
    auto* request = new wxCommandEvent(wxEVT_MENU, CommandId());
    request->SetInt(window.GetId());
    // The queue takes ownership of the event, so it must be heap-allocated and not used
    // afterwards.
    wxQueueEvent(parent->GetEventHandler(), request);
}

wxWindow* DeleteWindowRequest::FindTarget(wxWindow& page, const wxCommandEvent& request)
{
    for (wxWindow* child : page.GetChildren())
        if (child->GetId() == request.GetInt() && !child->IsBeingDeleted())
            return child;
    return nullptr;
}
