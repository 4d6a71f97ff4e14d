/*
 * Shows a tip whose text sits in a child label, while the window itself paints only the ground and
 * the frame. SetText sizes label and window and brings the tip up; a mouse button on either hides
 * it and sends the event on to the window named by PassClicksTo.
 */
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
    // Starts small because SetText only ever enlarges the window.
    SetSize(10, 10, 10, 10);
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    SetBackgroundColour(background);
    label_ = new wxStaticText(this, wxID_ANY, wxString(), wxPoint(2, 2), wxDefaultSize, 0,
                              "staticText");
    label_->SetBackgroundColour(background);
    label_->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    // Mouse events do not travel from a child to its parent, so the label needs the handlers as
    // well.
    for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(label_)})
        for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
                                 wxEVT_RIGHT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP})
            window->Bind(type, &ToolWindow::OnMouseButton, this);
}

void ToolWindow::PassClicksTo(wxWindow& target) { clickTarget_ = &target; }

void ToolWindow::OnMouseButton(wxMouseEvent& event)
{
    wxWindow* target = clickTarget_;
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    // The weak reference is null before PassClicksTo and after the target is destroyed; the event
    // then takes its usual course.
    if (!target || !source) {
        event.Skip();
        return;
    }
    const wxPoint screen = source->ClientToScreen(event.GetPosition());
    // Hidden first, so that the rest of the click and the moves after it land on the target.
    Hide();
    // The copy must look like the target's own event, so position, object and id are all replaced.
    wxMouseEvent passed(event);
    passed.SetPosition(target->ScreenToClient(screen));
    passed.SetEventObject(target);
    passed.SetId(target->GetId());
    target->GetEventHandler()->ProcessEvent(passed);
}

void ToolWindow::SetText(const FastString<wchar_t>& text)
{
    label_->SetLabel(wxString(text.c_str()));
    const wxSize best = label_->GetBestSize();
    label_->SetSize(best);
    const wxSize size = GetSize();
    // The 4 pixels are the label's offset of 2 on both sides: a 56 by 15 label needs 60 by 19.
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
