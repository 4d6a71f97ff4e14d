#pragma once
// A link line that shows an HTML page (the licence) in a frame of its own, which is not modal:
// the window the line sits in stays usable.

#include <wx/generic/stattextg.h>

class wxFrame;

class ShowHTMLControl : public wxGenericStaticText {
public:
    ShowHTMLControl(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& pagePath);

    void OnLeftDown(wxMouseEvent& event);
    // The frame a click opens, titled "Licence"; its HTML window is named "htmlWindow".
    wxFrame* ShowPage();

    const wxString& PagePath() const { return pagePath_; }

private:
    wxString pagePath_;

    wxDECLARE_EVENT_TABLE();
};
