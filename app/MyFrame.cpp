#include "app/MyFrame.h"

#include "app/MyApp.h"
#include "app/ZoomValue.h"

#include <wx/combobox.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

MyFrame::MyFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                 const wxPoint& pos, const wxSize& size, long style)
    : wxDocMDIParentFrame(manager, parent, id, title, pos, size, style, "frame") {}

void MyFrame::OnSize(wxSizeEvent& event) {
    wxToolBar* diagram = wxGetApp().DiagToolBar;
    wxWindow* client = GetClientWindow();
    if (!diagram || !client) {
        event.Skip();
        return;
    }
    const wxSize area = GetClientSize();
    // A tool bar that is not the frame's own keeps the size it was created with; its best
    // height is the height of its tools.
    const int height = diagram->GetBestSize().y;
    diagram->SetSize(0, 0, area.x, height);
    client->SetSize(0, height, area.x, area.y - height);
}

void MyFrame::OnZoom(wxCommandEvent&) {
    MyApp& app = wxGetApp();
    wxComboBox* box = app.ZoomBox;
    if (!box) return;
    const int selection = box->GetSelection();
    const wxString chosen = selection >= 0 ? box->GetString(selection) : wxString();
    const ZoomValue zoom = ZoomValue::Parse(box->GetValue(), selection >= 0 ? &chosen : nullptr);
    if (zoom.fellBack) {
        box->SetValue("100%");
        wxBell();
    }
    app.Zoom = zoom.percent;
    wxCommandEvent command(wxEVT_MENU, XRCID("ICM_ZOOM"));
    wxPostEvent(this, command);
}

void MyFrame::OnCloseWindow(wxCloseEvent& event) {
    MyApp& app = wxGetApp();
    const bool maximized = IsMaximized();
    app.Options = maximized ? (app.Options | OptFrameMaximized) : (app.Options & ~OptFrameMaximized);
    if (!maximized) app.FrameRect = wxRect(GetPosition(), GetSize());
    if (wxMDIChildFrame* child = GetActiveChild()) {
        app.Options = child->IsMaximized() ? (app.Options | OptChildMaximized)
                                           : (app.Options & ~OptChildMaximized);
    }
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(MyFrame, wxDocMDIParentFrame)
    EVT_SIZE(MyFrame::OnSize)
    EVT_COMBOBOX(XRCID("ID_ZOOM"), MyFrame::OnZoom)
    EVT_TEXT_ENTER(XRCID("ID_ZOOM"), MyFrame::OnZoom)
    EVT_CLOSE(MyFrame::OnCloseWindow)
wxEND_EVENT_TABLE()
// clang-format on
