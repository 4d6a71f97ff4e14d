#include "controls/wxPictureControl.h"

#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxPictureControl, wxResizeableControl);

// clang-format off
wxBEGIN_EVENT_TABLE(wxPictureControl, wxResizeableControl)
    EVT_MENU(wxID_REVERT, wxPictureControl::OnOriginalSize)
    EVT_RIGHT_DOWN(wxPictureControl::OnRightDown)
    EVT_SIZE(wxPictureControl::OnSize)
    EVT_UPDATE_UI(wxID_COPY, wxPictureControl::OnUpdateEnable)
    EVT_UPDATE_UI(wxID_CUT, wxPictureControl::OnUpdateEnable)
    EVT_UPDATE_UI(wxID_REVERT, wxPictureControl::OnUpdateEnable)
    EVT_SYS_COLOUR_CHANGED(wxPictureControl::OnSysColourChanged)
wxEND_EVENT_TABLE()
// clang-format on

wxPictureControl::wxPictureControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style, const wxString& name)
    : wxResizeableControl(parent, id, pos, size, style, name)
{
}

int wxPictureControl::GetData(uint8_t*, int) const { return 0; }

std::unique_ptr<wxMenu> wxPictureControl::CreateContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(wxID_COPY, _("Copy"));
    menu->Append(wxID_CUT, _("Cut"));
    menu->Append(wxID_REVERT, _("Set to original size"));
    return menu;
}

void wxPictureControl::OnCut(wxCommandEvent& event)
{
    // Passed on to the base, which destroys the window, only when the picture is safe on the
    // clipboard.
    if (CopyToClipboard())
        event.Skip();
}

void wxPictureControl::OnCopy(wxCommandEvent&) { CopyToClipboard(); }

void wxPictureControl::OnSize(wxSizeEvent& event)
{
    Refresh(true);
    event.Skip();
}

void wxPictureControl::OnOriginalSize(wxCommandEvent&)
{
    wxSize size = GetOriginalSize();
    const wxSize client = GetClientSize();
    if (size.x == -1)
        size.x = client.x;
    if (size.y == -1)
        size.y = client.y;
    SetClientSize(size);
}

void wxPictureControl::OnRightDown(wxMouseEvent& event)
{
    const std::unique_ptr<wxMenu> menu = CreateContextMenu();
    PopupMenu(menu.get(), event.GetPosition());
}

// The menu's items are always available. Unanswered, the request would go on to the document,
// which enables the id of "Set to original size" only for a changed document with a file.
void wxPictureControl::OnUpdateEnable(wxUpdateUIEvent& event) { event.Enable(true); }

void wxPictureControl::OnSysColourChanged(wxSysColourChangedEvent&) { Refresh(true); }
