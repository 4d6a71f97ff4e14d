#include "editor/gui/ToolWindow.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(ToolWindow, wxPopupWindow)
    EVT_PAINT(ToolWindow::OnPaint)
wxEND_EVENT_TABLE()

ToolWindow::ToolWindow(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE)
{
    SetName("panel");
    SetSize(10, 10, 10, 10);
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    SetBackgroundColour(background);
    label_ = new wxStaticText(this, wxID_ANY, wxString(), wxPoint(2, 2), wxDefaultSize, 0,
                              "staticText");
    label_->SetBackgroundColour(background);
    label_->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
}

void ToolWindow::SetText(const FastString<wchar_t>& text)
{
    label_->SetLabel(wxString(text.c_str()));
    const wxSize best = label_->GetBestSize();
    label_->SetSize(best);
    const wxSize size = GetSize();
    SetSize(std::max(size.x, best.x + 4), std::max(size.y, best.y + 4));
    Raise();
    Show();
    Refresh();
}

wxString ToolWindow::GetText() const { return label_->GetLabel(); }

void ToolWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
}
