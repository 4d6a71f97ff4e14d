/*
 * Looks up the ids of the internal commands by resource name and wraps such an id in a menu event
 * that names its sender. Make builds the event for both ways of delivery, so a handler gets the
 * same kind of event whether it was sent at once or posted.
 */
#include "app/InternalCommands.h"

#include <wx/window.h>
#include <wx/xrc/xmlres.h>

namespace Icm {

int DelWindow() { return XRCID("ICM_DELWINDOW"); }
int SetModified() { return XRCID("ICM_SETMODIFIED"); }
int RenumberChildren() { return XRCID("ICM_RENUMBERCHILDREN"); }
int EditSetFocus() { return XRCID("ICM_EDITSETFOCUS"); }
int GetFunctions() { return XRCID("ICM_GETFUNKTIONS"); }
int SetDiagramModified() { return XRCID("ICM_SETDIAGMODIFIED"); }
int SetActiveDiagram() { return XRCID("ICM_SETAKDIAG"); }
int ClearModified() { return XRCID("ICM_CLEARMODIFIED"); }
int SelectFunction() { return XRCID("ICM_SELECTFUNCTION"); }
int Zoom() { return XRCID("ICM_ZOOM"); }
int Macro() { return XRCID("ICM_MACRO"); }
int ValueAtLine() { return XRCID("ICM_WERTBERECHNEN"); }

wxCommandEvent Make(int id, wxObject* sender) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(sender);
    return event;
}

bool SendToParent(wxWindow& sender, int id) {
    wxWindow* parent = sender.GetParent();
    // A sender without a parent gives the same false as a command no handler took.
    if (!parent) return false;
    wxCommandEvent event = Make(id, &sender);
    return parent->GetEventHandler()->ProcessEvent(event);
}

void Post(wxEvtHandler& target, int id, wxObject* sender) {
    wxCommandEvent event = Make(id, sender);
    // The queue keeps its own copy, so the local event may go out of scope.
    target.AddPendingEvent(event);
}

bool IsInternalName(const wxString& name) { return name.StartsWith("ICM_"); }

}  // namespace Icm
