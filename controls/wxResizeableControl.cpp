/*
 * Implements the selecting, dragging, nudging and painting shared by the windows on a page. A
 * press selects the window and starts tracking, motion toggles a rubber band, and the release
 * turns the last band into a SetSize call. Size and position changes pass through DoSetSize or the
 * move and size events to NoteMoved and NoteResized, which update the zoom geometry and queue an
 * event to the parent. Handles live in m_inverted as toggled shapes, so Selected and
 * m_handleClient must match what that layer holds. Render combines the content with the layer.
 */
#include "controls/wxResizeableControl.h"

#include "controls/PaperAttributes.h"
#include "controls/ResizeableEvents.h"
#include "platform/gui/ManyChildren.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/nonownedwnd.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxResizeableControl, wxWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(wxResizeableControl, wxWindow)
    EVT_MENU(wxID_CUT, wxResizeableControl::OnCut)
    EVT_SET_FOCUS(wxResizeableControl::OnSetFocus)
    EVT_KILL_FOCUS(wxResizeableControl::OnKillFocus)
    EVT_MOTION(wxResizeableControl::OnMotion)
    EVT_SET_CURSOR(wxResizeableControl::OnSetCursor)
    EVT_LEFT_UP(wxResizeableControl::OnLeftUp)
    EVT_LEFT_DOWN(wxResizeableControl::OnLeftDown)
    EVT_KEY_DOWN(wxResizeableControl::OnKeyDown)
    EVT_SIZE(wxResizeableControl::OnSize)
    EVT_MOVE(wxResizeableControl::OnMove)
    EVT_MOUSE_CAPTURE_LOST(wxResizeableControl::OnCaptureLost)
    EVT_PAINT(wxResizeableControl::OnPaint)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZEABLE_CHILD_SET_FOCUS, wxResizeableControl::OnChildSetFocus)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZEABLE_CHILD_KILL_FOCUS, wxResizeableControl::OnChildKillFocus)
wxEND_EVENT_TABLE()
// clang-format on

wxResizeableControl::wxResizeableControl() = default;

wxResizeableControl::wxResizeableControl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name)
{
    // A page may hold thousands of these windows.
    StyleApart(*this);
    // Init comes before the creation event, so the geometry is recorded by the time the parent
    // hears of the window. The event is queued, which lets subclass constructors finish before the
    // parent handles it.
    Init();
    PostToParent(wxEVT_RESIZEABLE_CREATED);
}

void wxResizeableControl::SetFocus()
{
    // The page may have held the window back from the toolkit while it was out of view.
    BringIntoNativeParent(*this);
    wxWindow::SetFocus();
}

wxResizeableControl::~wxResizeableControl()
{
    // A window must not be deleted while it holds the mouse capture; this covers destruction in
    // the middle of a drag.
    if (HasCapture())
        ReleaseMouse();
}

wxVisualAttributes wxResizeableControl::GetDefaultAttributes() const
{
    return PaperAttributes(wxWindow::GetDefaultAttributes());
}

void wxResizeableControl::UpdateWindowUI(long flags)
{
    if (flags & wxUPDATE_UI_FROMIDLE) return;
    wxWindow::UpdateWindowUI(flags);
}

void wxResizeableControl::Init()
{
    // The window paints every pixel itself (content, then the inverted shapes).
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxRect r = GetRect();
    m_zoomGeometry.UnzoomedWidth = r.width;
    m_zoomGeometry.UnzoomedHeight = r.height;
    m_zoomGeometry.UnzoomedX = r.x;
    m_zoomGeometry.UnzoomedY = r.y;
    // The starting place counts as already reported, so only later changes produce moved and
    // resized events.
    m_notifiedPosition = r.GetPosition();
    m_notifiedSize = r.GetSize();
    m_handleClient = GetClientSize();
    // Set last: until then DoSetSize only forwards to the toolkit and neither records nor reports
    // anything.
    m_live = true;
}

void wxResizeableControl::DrawContent(wxDC&, bool, const wxSize&)
{
}

wxSize wxResizeableControl::GetOriginalSize()
{
    return wxSize(-1, -1);
}

double wxResizeableControl::GetAspectRatio()
{
    return 0.0f;
}

bool wxResizeableControl::Destroy()
{
    // The keyboard must not go with the window: the page it lay on takes it. Right after a
    // question was answered the focus may not be back yet, which counts as the window's.
    wxWindow* parent = GetParent();
    wxWindow* focus = FindFocus();
    if (parent && !parent->IsBeingDeleted() && (!focus || focus == this || IsDescendant(focus)))
        parent->SetFocus();
    // Queued while the parent is still reachable. The event carries only the window's id, because
    // the window is gone by the time it is handled.
    PostToParent(wxEVT_RESIZEABLE_DESTROYED);
    return wxWindow::Destroy();
}

void wxResizeableControl::PostToParent(wxEventType type)
{
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent->GetEventHandler(), new wxCommandEvent(type, GetId()));
}

void wxResizeableControl::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxWindow::DoSetSize(x, y, width, height, sizeFlags);
    if (!m_live)
        return;
    // The geometry is taken from where the window went: -1 may mean "unchanged".
    const wxRect r = GetRect();
    if (x != -1 || y != -1)
        m_zoomGeometry.SetPosition(r.x, r.y);
    // Position and size are stored separately, so a pure move does not overwrite the recorded
    // size, nor a pure resize the position.
    if (width != -1 || height != -1)
        m_zoomGeometry.SetSize(r.width, r.height);
    // GTK reports no move of a child window, so the move is reported from here; the size is
    // reported here too, in case no size event comes (a hidden window).
    NoteMoved();
    // Both this call and a later size event end up in NoteResized; its comparison with
    // m_notifiedSize lets only the first one report.
    NoteResized();
}

void wxResizeableControl::NoteMoved()
{
    const wxPoint position = GetPosition();
    if (position == m_notifiedPosition)
        return;
    // Stored before anything else, so that a second call for the same move finds no difference and
    // returns.
    m_notifiedPosition = position;
    PostToParent(wxEVT_RESIZEABLE_MOVED);
    m_zoomGeometry.SetPosition(position.x, position.y);
}

void wxResizeableControl::NoteResized()
{
    const wxSize size = GetSize();
    if (size == m_notifiedSize)
        return;
    m_notifiedSize = size;
    PostToParent(wxEVT_RESIZEABLE_RESIZED);
    m_zoomGeometry.SetSize(size.x, size.y);
    // The handle squares depend on the client size, so they have to follow each resize.
    PlaceHandles();
}

void wxResizeableControl::PlaceHandles()
{
    // Finds each shown handle by rebuilding its square from the old client size, toggles it out
    // and toggles in the square for the new size. Hidden handles are not in the layer and stay
    // hidden. m_handleClient may change only after the loop, or the old squares could not be
    // found.
    const wxSize client = GetClientSize();
    for (int handle = 0; handle < ResizeGeometry::HandleCount; ++handle) {
        const auto old = InvertLayer::Fill(ResizeGeometry::HandleSquare(m_handleClient, handle));
        if (m_inverted.Contains(old)) {
            m_inverted.Toggle(old);
            m_inverted.Toggle(InvertLayer::Fill(ResizeGeometry::HandleSquare(client, handle)));
        }
    }
    m_handleClient = client;
    Refresh(false);
}

void wxResizeableControl::OnMove(wxMoveEvent&)
{
    NoteMoved();
}

void wxResizeableControl::OnSize(wxSizeEvent&)
{
    NoteResized();
}

void wxResizeableControl::OnCut(wxCommandEvent&)
{
    Destroy();
}

void wxResizeableControl::OnSetFocus(wxFocusEvent&)
{
    ShowHandles(true);
}

void wxResizeableControl::OnKillFocus(wxFocusEvent&)
{
    ShowHandles(false);
}

void wxResizeableControl::OnChildSetFocus(wxCommandEvent&)
{
    ShowHandles(true);
}

void wxResizeableControl::OnChildKillFocus(wxCommandEvent&)
{
    ShowHandles(false);
}

void wxResizeableControl::ShowHandles(bool show)
{
    // DrawHandles is a toggle, so showing twice would erase the handles. This check makes repeated
    // focus events and the extra call from OnLeftDown harmless.
    if (show == Selected)
        return;
    if (show) {
        Raise();
        Update();
        DrawHandles();
        Selected = true;
    } else {
        Selected = false;
        DrawHandles();
    }
}

void wxResizeableControl::ToggleInverted(const InvertLayer::Shape& shape)
{
    m_inverted.Toggle(shape);
    RefreshRect(InvertLayer::Bounds(shape), false);
}

void wxResizeableControl::DrawHandles()
{
    // Brings the squares up to date first, so that the toggles below hit exactly those in the
    // layer; otherwise hiding would leave old squares behind and add new ones.
    if (m_handleClient != GetClientSize())
        PlaceHandles();
    const wxSize client = m_handleClient;
    for (int handle = 0; handle < ResizeGeometry::HandleCount; ++handle)
        ToggleInverted(InvertLayer::Fill(ResizeGeometry::HandleSquare(client, handle)));
}

void wxResizeableControl::DrawTrackRect(int x, int y, int width, int height)
{
    ToggleInverted(InvertLayer::DottedFrame(x, y, width, height));
}

void wxResizeableControl::DrawTrackFeedback(int mouseX, int mouseY, int handle, double ratio)
{
    m_band.Toggle(ComputeTrackRect(mouseX, mouseY, handle, ratio));
}

int wxResizeableControl::HitTestHandle(int x, int y) const
{
    return ResizeGeometry::HitTestHandle(GetClientSize(), wxPoint(x, y));
}

wxRect wxResizeableControl::ComputeTrackRect(int mouseX, int mouseY, int handle,
                                             double ratio) const
{
    // Works in screen coordinates, as the band lies above the page. The mouse offset is taken from
    // DragStart in client coordinates, which holds because the window itself stays put until the
    // release. A press at (10, 10) with the mouse now at (25, 14) gives an offset of (15, 4).
    const wxRect start(ClientToScreen(wxPoint(0, 0)), GetClientSize());
    const wxWindow* parent = GetParent();
    if (!parent)
        return start;
    const wxRect parentArea(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
    const wxPoint delta(mouseX - DragStart.x, mouseY - DragStart.y);
    return ResizeGeometry::TrackRect(start, delta, handle, ratio, parentArea);
}

wxStockCursor wxResizeableControl::CursorKindAt(const wxPoint& client) const
{
    // An unselected window shows the moving cursor everywhere, since a press on it drags the body
    // even at a corner.
    if (!Selected)
        return wxCURSOR_SIZING;
    return ResizeGeometry::HandleCursor(HitTestHandle(client.x, client.y));
}

void wxResizeableControl::OnSetCursor(wxSetCursorEvent& event)
{
    const wxPoint client(event.GetX(), event.GetY());
    const wxStockCursor kind = CursorKindAt(client);
    // The cursor object is rebuilt only when its kind changes, not at each mouse move.
    if (kind != CursorId) {
        CursorId = kind;
        m_cursor = wxCursor(kind);
    }
    // A child window (the inner window of a parent control) keeps its own cursor.
    if (!InnerWindowAt(client))
        event.SetCursor(m_cursor);
}

// Asked of this window's own children only: a search of the screen would visit every top-level
// window of the program at each mouse move, also one still being shown or already being torn
// down, whose place on the screen GTK cannot tell (and complains about).
bool wxResizeableControl::InnerWindowAt(const wxPoint& client) const
{
    for (const wxWindow* child : GetChildren())
        if (child->IsShown() && !child->IsBeingDeleted() && !dynamic_cast<const wxNonOwnedWindow*>(child) &&
            child->GetRect().Contains(client))
            return true;
    return false;
}

void wxResizeableControl::OnLeftDown(wxMouseEvent& event)
{
    DragStart = DragLast = event.GetPosition();
    if (Selected) {
        // Handles can be grabbed only if they were visible before the press.
        TrackedHandle = HitTestHandle(DragStart.x, DragStart.y);
    } else {
        SetFocus();
        // The focus event normally shows the handles; this keeps Selected and the handles in
        // step when it does not come (an inactive top-level window).
        ShowHandles(true);
        TrackedHandle = ResizeGeometry::Body;
    }
    // With the capture, motion and release arrive here even when the pointer leaves the window.
    if (!HasCapture())
        CaptureMouse();
    Tracking = true;
    DragMoved = false;
}

void wxResizeableControl::OnMotion(wxMouseEvent& event)
{
    const wxPoint position = event.GetPosition();
    // A repeated event at the same point would only erase and redraw the same band.
    if (position == DragLast)
        return;
    if (Tracking) {
        const double ratio = GetAspectRatio();
        // Toggling the band at the previous point removes it, so DragLast must keep that point
        // until the end of this method. DragMoved tells whether a band was drawn there at all.
        if (DragMoved)
            DrawTrackFeedback(DragLast.x, DragLast.y, TrackedHandle, ratio);
        // Once set it stays set for the drag, so returning close to the start still counts as a
        // move.
        DragMoved = DragMoved || ResizeGeometry::LeftDeadZone(DragStart, position);
        if (DragMoved)
            DrawTrackFeedback(position.x, position.y, TrackedHandle, ratio);
    }
    DragLast = position;
}

void wxResizeableControl::OnLeftUp(wxMouseEvent& event)
{
    if (Tracking) {
        if (HasCapture())
            ReleaseMouse();
        Tracking = false;
        if (DragMoved) {
            const double ratio = GetAspectRatio();
            m_band.Hide();
            const wxPoint position = event.GetPosition();
            // Computed before SetSize, because the result is based on the window's present place
            // on the screen.
            const wxRect r = ComputeTrackRect(position.x, position.y, TrackedHandle, ratio);
            const wxPoint topLeft = GetParent() ? GetParent()->ScreenToClient(r.GetPosition())
                                                : r.GetPosition();
            // The track rectangle is in screen coordinates while SetSize wants the parent's. The
            // minus-one flag makes a position of -1 a real place, as when the window is dragged
            // just past the page's left edge.
            SetSize(topLeft.x, topLeft.y, r.width, r.height,
                    wxSIZE_AUTO | wxSIZE_ALLOW_MINUS_ONE);
            Refresh();
        }
        DragMoved = false;
    }
    TrackedHandle = ResizeGeometry::Body;
}

void wxResizeableControl::EndDrag()
{
    // Abandons the drag without resizing. The capture is already lost here, so it must not be
    // released again; wxWidgets requires windows that capture the mouse to handle this event.
    m_band.Hide();
    Tracking = false;
    DragMoved = false;
    TrackedHandle = ResizeGeometry::Body;
}

void wxResizeableControl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    EndDrag();
}

void wxResizeableControl::OnKeyDown(wxKeyEvent& event)
{
    // Alt combinations and keys other than arrows are passed on. Plain arrows are consumed without
    // effect; with Ctrl they move the window by one pixel, and with Ctrl+Shift they change its
    // size, so Ctrl+Shift+Left turns a width of 100 into 99.
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    int dx = 0;
    int dy = 0;
    switch (event.GetKeyCode()) {
    case WXK_LEFT: dx = -1; break;
    case WXK_RIGHT: dx = 1; break;
    case WXK_UP: dy = -1; break;
    case WXK_DOWN: dy = 1; break;
    default:
        event.Skip();
        return;
    }
    if (!event.ControlDown())
        return;
    const wxRect r = GetRect();
    if (event.ShiftDown()) {
        // -1 would ask the toolkit for a default size; the keys stop at 0.
        SetSize(r.x, r.y, std::max(r.width + dx, 0), std::max(r.height + dy, 0),
                wxSIZE_AUTO | wxSIZE_ALLOW_MINUS_ONE);
    } else {
        SetSize(r.x + dx, r.y + dy, r.width, r.height, wxSIZE_ALLOW_MINUS_ONE);
    }
}

void wxResizeableControl::Render(wxDC& target)
{
    const wxSize size = GetClientSize();
    // A bitmap cannot be created with an empty size.
    if (size.x <= 0 || size.y <= 0)
        return;
    wxBitmap buffer(size);
    {
        // The inner scope ends the memory DC and so releases the bitmap before the invert layer
        // works on its pixels.
        wxMemoryDC dc(buffer);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        DrawContent(dc, false, size);
    }
    m_inverted.Apply(buffer);
    // The finished picture goes out in one step, so the background fill is not seen as flicker.
    target.DrawBitmap(buffer, 0, 0);
}

void wxResizeableControl::OnPaint(wxPaintEvent&)
{
    // Created even when nothing is drawn, as wxWidgets requires a paint DC in each paint handler.
    wxPaintDC dc(this);
    if (IsHiddenBySiblings(*this, GetUpdateRegion()))
        return;
    Render(dc);
}
