/*
 * Embeds a searchable equations editor as a pane inside a framed window that sits in a parent
 * editor. The constructor creates the pane and registers it as the inner window, and later calls
 * find it again through that registration. The pane reports focus changes to the resizable-window
 * code and offers deletion of the window in its context menu. The outer window hands keyboard
 * entry to the pane, gathers its text, and draws pane and frame together onto any device context.
 */
#include "editor/gui/TQMEquationsControl.h"

#include "controls/ResizeableEvents.h"
#include "editor/gui/EditServices.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(TQMChildEdit, TQMEditSearch);
wxIMPLEMENT_DYNAMIC_CLASS(TQMEquationsControl, TQMTabParentControl);

// The pane's own entries are tried before those of its base classes. The focus handlers skip their
// events so that the caret display in TQMEditSearch still follows; the right click is not skipped,
// which keeps the base class from opening a second menu.
wxBEGIN_EVENT_TABLE(TQMChildEdit, TQMEditSearch)
    EVT_SET_FOCUS(TQMChildEdit::OnSetFocusChild)
    EVT_RIGHT_UP(TQMChildEdit::OnContextMenuChild)
    EVT_KILL_FOCUS(TQMChildEdit::OnKillFocusChild)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(TQMEquationsControl, TQMTabParentControl)
    EVT_KEY_DOWN(TQMEquationsControl::OnKeyDownEquations)
    EVT_PAINT(TQMEquationsControl::OnPaint)
wxEND_EVENT_TABLE()

void TQMChildEdit::OnSetFocusChild(wxFocusEvent& event)
{
    wxResizeableParentControl::NotifyFocus(*this, true);
    event.Skip();
}

void TQMChildEdit::OnKillFocusChild(wxFocusEvent& event)
{
    wxResizeableParentControl::NotifyFocus(*this, false);
    event.Skip();
}

// Unlike the base editor's right click, this does not ask for the focus first. When no calculation
// menu loads, an empty one stands in, so the delete entry can be reached in either case.
void TQMChildEdit::OnContextMenuChild(wxMouseEvent& event)
{
    EditServices& services = EditServices::Current();
    std::unique_ptr<wxMenu> menu(services.LoadCalcMenu(true));
    if (!menu) menu = std::make_unique<wxMenu>();
    menu->AppendSeparator();
    menu->Append(XRCID("ICM_DELEDIT"), _("&Delete Window"), _("Delete this window"));
    services.ShowPopupMenu(*this, *menu, event.GetPosition());
}

TQMEquationsControl::TQMEquationsControl(TQMEdit* parent, int id, const wxPoint& pos,
                                         const wxSize& size, long style,
                                         const ZahlFormatObj::NumListFormat* format,
                                         bool scrollTrack)
    : TQMTabParentControl(parent, id, pos, size, style, wxPanelNameStr)
{
    ClearBackground();
    auto* pane = new TQMChildEdit(this, 1, wxPoint(Inset, Inset),
                                  wxSize(std::max(size.x - 2 * Inset, 0),
                                         std::max(size.y - 2 * Inset, 0)),
                                  wxVSCROLL | wxHSCROLL | wxCLIP_CHILDREN | wxWANTS_CHARS,
                                  "Equations", format, EditMode::EquationsPane);
    pane->SetOption(scrollTrack, ScrollTrack, false);
    SetInnerWindow(pane);
    wxSizeEvent sizeEvent(GetSize(), GetId());
    sizeEvent.SetEventObject(this);
    // Posted rather than handled at once, so the size handler runs after the constructor has
    // returned.
    wxPostEvent(this, sizeEvent);
}

// Null when there is no inner window or it is of another type, so callers test the result.
TQMChildEdit* TQMEquationsControl::Pane() const
{
    return dynamic_cast<TQMChildEdit*>(GetInnerWindow());
}

// Line ends go between lines only: "a" and "b" give "a\r\nb" with none at the end. Reading moves
// the pane's current line to its last one.
void TQMEquationsControl::GetText(FastString<wchar_t>& out)
{
    out.Clear();
    TQMChildEdit* pane = Pane();
    if (!pane) return;
    const int count = pane->LineCount();
    for (int line = 0; line < count; ++line) {
        out.Append(pane->GetLineText(line));
        if (line + 1 < count) out.Append(L"\r\n", 2);
    }
}

// The size is in the context's logical units. The pane's text is drawn first, clipped and shifted
// by the inset, and the frame afterwards over the full size.
void TQMEquationsControl::DrawContent(wxDC& dc, bool scaled, const wxSize& size)
{
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    const wxPoint origin = dc.GetDeviceOrigin();
    if (TQMChildEdit* pane = Pane()) {
        // Text scrolled out of the pane stays hidden as on the screen: the drawing is clipped
        // to the pane's text area (without its scroll bars), in the units of the given size.
        const wxSize window = GetSize();
        const wxSize shown = pane->GetClientSize();
        // Converts window pixels to units of the given size: a 200 pixel window drawn 400 wide
        // gives 2, so 180 pixels of text area clip at 360.
        const double fx = window.x > 0 ? static_cast<double>(size.x) / window.x : 1.0;
        const double fy = window.y > 0 ? static_cast<double>(size.y) / window.y : 1.0;
        wxDCClipper clip(dc, wxRect(Inset, Inset, static_cast<int>(shown.x * fx),
                                    static_cast<int>(shown.y * fy)));
        // The clip is set before the origin moves, as its rectangle already contains the inset.
        // Device origins ignore the user scale, so the inset is multiplied by it here.
        dc.SetDeviceOrigin(static_cast<int>(origin.x + sx * Inset),
                           static_cast<int>(origin.y + sy * Inset));
        pane->DrawVisibleText(dc, scaled, size);
        dc.SetDeviceOrigin(origin.x, origin.y);
    }
    const wxBrush brush = dc.GetBrush();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    // At scale 1 the frame's line is not thickened by the zoom; the size is multiplied by the
    // scale instead, 100 at 1.5 giving 150.
    dc.SetUserScale(1.0, 1.0);
    dc.DrawRectangle(0, 0, static_cast<int>(size.x * sx), static_cast<int>(size.y * sy));
    dc.SetPen(wxNullPen);
    dc.SetBrush(brush);
    dc.SetUserScale(sx, sy);
}

double TQMEquationsControl::GetAspectRatio()
{
    const wxSize client = GetClientSize();
    // A window without height has no ratio to keep.
    if (client.y <= 0) return 0;
    return static_cast<double>(client.x) / client.y;
}

// Return or an arrow key without Ctrl or Alt moves the focus into the pane and is used up by that,
// so it does not also move the caret. Other keys are passed on.
void TQMEquationsControl::OnKeyDownEquations(wxKeyEvent& event)
{
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    const bool entersPane = key == WXK_RETURN || key == WXK_LEFT || key == WXK_UP ||
                            key == WXK_RIGHT || key == WXK_DOWN;
    TQMEdit* pane = dynamic_cast<TQMEdit*>(GetInnerWindow());
    if (entersPane && !event.ControlDown() && pane) {
        pane->SetFocus();
        return;
    }
    event.Skip();
}

void TQMEquationsControl::OnPaint(wxPaintEvent&)
{
    // On the screen the content is the frame alone (the pane draws itself); the handles of a
    // selected window are kept as inverted shapes that the rendering applies.
    wxPaintDC dc(this);
    Render(dc);
}
