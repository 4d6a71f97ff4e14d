/*
 * Turns a static text into a clickable link and keeps its look in step with the mouse.
 * OnMouseEvent drives it: entering and leaving swap the cursor and, with the hover effect on, the
 * look; a left click hands the address to GotoURL; a right click opens a menu whose command comes
 * back to OnPopUpCopy. The colour and underline setters only store values, which show once
 * UpdateLook or a hover passes them to ApplyLook.
 */
#include "controls/wxHyperlinksCtrl.h"

#include "controls/BrowserLauncher.h"

#include <wx/clipbrd.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

wxBEGIN_EVENT_TABLE(wxHyperlinksCtrl, wxGenericStaticText)
    EVT_MOUSE_EVENTS(wxHyperlinksCtrl::OnMouseEvent)
    EVT_MENU(wxHyperlinksCtrl::ID_POPUP_COPY, wxHyperlinksCtrl::OnPopUpCopy)
wxEND_EVENT_TABLE()

wxHyperlinksCtrl::wxHyperlinksCtrl(wxWindow* parent, wxWindowID id, const wxString& label,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name, const wxString& address)
    : wxGenericStaticText(parent, id, label, pos, size, style, name),
      address_(address.empty() ? label : address),
      linkColour_(wxTheColourDatabase->Find("BLUE")),
      visitedColour_(wxTheColourDatabase->Find("VIOLET")),
      hoverColour_(wxTheColourDatabase->Find("BLUE")),
      cursor_(wxCURSOR_HAND) {
    // address_ already holds the label when no address was passed, so the tooltip shows what a
    // click will open.
    SetToolTip(address_);
    UpdateLook(true);
}

void wxHyperlinksCtrl::SetUnderlines(bool link, bool hover, bool visited) {
    underlineLink_ = link;
    underlineHover_ = hover;
    underlineVisited_ = visited;
}

void wxHyperlinksCtrl::UpdateLook(bool eraseBackground) {
    if (visited_)
        ApplyLook(visitedColour_, underlineVisited_, eraseBackground);
    else
        ApplyLook(linkColour_, underlineLink_, eraseBackground);
}

void wxHyperlinksCtrl::ApplyLook(const wxColour& colour, bool underline, bool eraseBackground) {
    wxFont font = GetFont();
    SetForegroundColour(colour);
    font.SetUnderlined(underline);
    if (bold_) font.SetWeight(wxFONTWEIGHT_BOLD);
    SetFont(font);
    Refresh(eraseBackground);
}

void wxHyperlinksCtrl::OnMouseEvent(wxMouseEvent& event) {
    // Skipped first, so that the base class still gets the event whichever branch runs.
    event.Skip();
    if (event.Moving()) return;
    if (event.Entering()) {
        SetCursor(cursor_);
        if (hoverEffect_) ApplyLook(hoverColour_, underlineHover_, true);
    } else if (event.Leaving()) {
        SetCursor(wxNullCursor);
        if (hoverEffect_) UpdateLook(true);
    } else if (event.LeftUp()) {
        // A click only records the visit; the visited colour appears at the next UpdateLook, for
        // instance on leaving with the hover effect on.
        if (GotoURL(address_, browserCommand_, reportErrors_))
            visited_ = true;
        else
            ShowHyperlinkError(
                "Error loading the web browser.\n"
                "A default web browser may not be installed or properly setup.\n\n"
                "Right 'click' on link and left click on \"Copy\".\n"
                "Paste location into the address bar of your browser.",
                reportErrors_);
    } else if (event.RightUp()) {
        // The menu can live on the stack because PopupMenu returns only after it is closed.
        wxMenu menu;
        menu.Append(ID_POPUP_COPY, _("Copy"));
        PopupMenu(&menu, event.GetPosition());
    }
}

void wxHyperlinksCtrl::OnPopUpCopy(wxCommandEvent&) {
    // Selects the ordinary clipboard instead of the X11 primary selection, which a middle click
    // pastes.
    wxTheClipboard->UsePrimarySelection(false);
    if (!wxTheClipboard->Open()) return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(address_));
    wxTheClipboard->Close();
}

bool wxHyperlinksCtrl::GotoURL(const wxString& address, const wxString& browserCommand,
                               bool reportErrors) {
    // A refused address returns false without a message from here; the caller has to tell the
    // user.
    if (!IsOpenableAddress(address)) return false;
    BrowserLauncher& launcher = BrowserLauncher::Current();
    // A given browser command is final: when it fails, the default browser is not tried.
    if (!browserCommand.empty()) {
        if (launcher.Run(BrowserCommandArguments(browserCommand, address))) return true;
        ShowHyperlinkError("Unable to launch specified browser.", reportErrors);
        return false;
    }
    if (launcher.OpenWithDefaultBrowser(address)) return true;
    ShowHyperlinkError("Unable to launch default browser.", reportErrors);
    return false;
}

void ShowHyperlinkError(const wxString& message, bool reportErrors) {
    if (reportErrors) wxMessageBox(message, "Hyperlink Error", wxOK | wxICON_ERROR | wxCENTRE);
}
