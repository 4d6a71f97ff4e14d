/*
 * A label drawn as a link turns a left click into a menu command for its parent, queued rather
 * than handled inside the click.
 */
#include "app/SendControl.h"

#include <wx/gdicmn.h>
#include <wx/xrc/xmlres.h>

SendControl::SendControl(wxWindow* parent, wxWindowID id, const wxString& label)
    : wxGenericStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE, "staticText") {
    ShowAsLink(*this);
}

int SendControl::SendItemId() { return XRCID("CMD_SENDITEM"); }

void SendControl::OnLeftDown(wxMouseEvent&) {
    if (!GetParent()) return;
    wxCommandEvent send(wxEVT_MENU, SendItemId());
    send.SetString(GetLabel());
    send.SetEventObject(this);
    // Posting queues a copy of the event, so the local one may end here.
    wxPostEvent(GetParent(), send);
}

void ShowAsLink(wxWindow& line) {
    line.SetForegroundColour(wxTheColourDatabase->Find("BLUE"));
    // GetFont returns a copy, which has no effect until SetFont hands it back.
    wxFont font = line.GetFont();
    font.SetUnderlined(true);
    line.SetFont(font);
}

wxBEGIN_EVENT_TABLE(SendControl, wxGenericStaticText)
    EVT_LEFT_DOWN(SendControl::OnLeftDown)
wxEND_EVENT_TABLE()
