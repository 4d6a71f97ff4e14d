/*
 * A label drawn as a link opens an HTML file in a new frame. No open frame is remembered, so a
 * second click opens another one.
 */
#include "app/ShowHTMLControl.h"

#include "app/SendControl.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/toplevel.h>

ShowHTMLControl::ShowHTMLControl(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& pagePath)
    : wxGenericStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE, "staticText"),
      pagePath_(pagePath) {
    ShowAsLink(*this);
}

void ShowHTMLControl::OnLeftDown(wxMouseEvent&) { ShowPage(); }

// A page that cannot be loaded leaves the frame empty; the HTML window reports it.
wxFrame* ShowHTMLControl::ShowPage() {
    // The frame belongs to the top-level window around the link, which destroys it along with
    // itself; nothing here has to delete it.
    auto* frame = new wxFrame(wxGetTopLevelParent(this), wxID_ANY, _("Licence"), wxDefaultPosition,
                              wxSize(640, 480), wxDEFAULT_FRAME_STYLE, "frame");
    // No sizer is needed, as a wxFrame stretches its only child over the client area.
    auto* html = new wxHtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO,
                                  "htmlWindow");
    html->LoadFile(wxFileName(pagePath_));
    frame->Centre(wxBOTH);
    frame->Show();
    return frame;
}

wxBEGIN_EVENT_TABLE(ShowHTMLControl, wxGenericStaticText)
    EVT_LEFT_DOWN(ShowHTMLControl::OnLeftDown)
wxEND_EVENT_TABLE()
