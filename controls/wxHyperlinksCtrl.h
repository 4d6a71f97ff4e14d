#pragma once
// A static text that behaves like a link in a web page: link colour and underline, a hand
// cursor, a left click opens the address, a right click offers "Copy" of the address.
// It is built on the generic static text, which has a window of its own and therefore gets
// the mouse, entering and leaving events that a GTK label never sees.

#include <wx/cursor.h>
#include <wx/generic/stattextg.h>

class wxHyperlinksCtrl : public wxGenericStaticText {
public:
    enum { ID_POPUP_COPY = 1000 };

    wxHyperlinksCtrl(wxWindow* parent, wxWindowID id, const wxString& label,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0, const wxString& name = wxStaticTextNameStr,
                     const wxString& address = wxString());

    // Opens the address with the browser command when one is given, else with the default
    // browser. True when a program could be started.
    static bool GotoURL(const wxString& address, const wxString& browserCommand, bool reportErrors);

    void UpdateLook(bool eraseBackground);

    const wxString& GetAddress() const { return address_; }
    void SetBrowserCommand(const wxString& command) { browserCommand_ = command; }
    void SetLinkColour(const wxColour& colour) { linkColour_ = colour; }
    void SetVisitedColour(const wxColour& colour) { visitedColour_ = colour; }
    void SetHoverColour(const wxColour& colour) { hoverColour_ = colour; }
    void SetUnderlines(bool link, bool hover, bool visited);
    void EnableHoverEffect(bool on) { hoverEffect_ = on; }
    void SetVisited(bool visited) { visited_ = visited; }
    bool IsVisited() const { return visited_; }
    void SetBold(bool bold) { bold_ = bold; }
    void SetLinkCursor(const wxCursor& cursor) { cursor_ = cursor; }
    void EnableErrorReports(bool on) { reportErrors_ = on; }

private:
    void OnMouseEvent(wxMouseEvent& event);
    void OnPopUpCopy(wxCommandEvent& event);
    void ApplyLook(const wxColour& colour, bool underline, bool eraseBackground);

    wxString address_;
    wxString browserCommand_;
    wxColour linkColour_;
    wxColour visitedColour_;
    wxColour hoverColour_;
    bool underlineLink_ = true;
    bool underlineHover_ = true;
    bool underlineVisited_ = true;
    bool hoverEffect_ = false;
    bool visited_ = false;
    bool bold_ = false;
    wxCursor cursor_;
    bool reportErrors_ = true;

    wxDECLARE_EVENT_TABLE();
};

// Shows the message in a box titled "Hyperlink Error" when reportErrors is set.
void ShowHyperlinkError(const wxString& message, bool reportErrors);
