#pragma once
// A link line that sends mail: a click posts CMD_SENDITEM, with the label as its text, to the
// window holding the line. Built on the generic static text, which has a window of its own and
// so gets the mouse clicks that a GTK label never sees.

#include <wx/generic/stattextg.h>

class SendControl : public wxGenericStaticText {
public:
    SendControl(wxWindow* parent, wxWindowID id, const wxString& label);

    void OnLeftDown(wxMouseEvent& event);

    // The command id of the posted event.
    static int SendItemId();

private:
    wxDECLARE_EVENT_TABLE();
};

// The look of the about dialog's own link lines: blue, underlined, centred.
void ShowAsLink(wxWindow& line);
