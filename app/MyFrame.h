#pragma once
// The main window: the document manager's MDI parent frame with the main tool bar, the
// diagram tool bar below it and the zoom box. Dialogs, help and file drops come with the
// frames of a later stage; this frame already keeps the geometry the settings store.

#include <wx/docmdi.h>

class MyFrame : public wxDocMDIParentFrame {
public:
    MyFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
            const wxPoint& pos, const wxSize& size, long style);

private:
    void OnSize(wxSizeEvent& event);
    void OnZoom(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
