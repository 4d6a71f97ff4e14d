#pragma once

// The base of every window on a document page (diagrams, equations windows, pictures): selected
// with a click, moved by dragging its body, resized by dragging one of eight handles, nudged with
// Ctrl+arrows, kept at its zoom-1.0 geometry beside the zoomed one, and reporting creation,
// moves, resizes and destruction to its parent by posted events (ResizeableEvents.h).
//
// On GTK 3 nothing can be inverted on the screen, so the handles and the window-local
// rectangles of DrawTrackRect are shapes of an InvertLayer that the paint handler applies over
// the content (DrawContent); the drag feedback is a RubberBand above the page.

#include "controls/ResizeGeometry.h"
#include "controls/ZoomGeometry.h"
#include "platform/gui/InvertLayer.h"
#include "platform/gui/RubberBand.h"

#include <wx/cursor.h>
#include <wx/window.h>

class wxResizeableControl : public wxWindow {
public:
    wxResizeableControl();
    wxResizeableControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = "wxResizeableControl");
    ~wxResizeableControl() override;
    void SetFocus() override;
    // The window colour, as for all paper on the page (PaperAttributes).
    wxVisualAttributes GetDefaultAttributes() const override;
    // A page window has no update-UI rule of its own (the rules are the commands' of menus and
    // tool bars), yet at every idle time the toolkit would send one for it up through the
    // document's routing, for each window in view: only an explicit update is sent.
    void UpdateWindowUI(long flags = wxUPDATE_UI_NONE) override;

    // The value of CursorId when no stock cursor is set.
    static constexpr int NoStockCursor = -1;

    // Draws the content. forOutput is false when the window paints itself and true when it is
    // drawn into another device (printing, a page picture) at the given size.
    virtual void DrawContent(wxDC& dc, bool forOutput, const wxSize& size);
    // The content's natural size; (-1, -1) for none.
    virtual wxSize GetOriginalSize();
    // The width/height ratio that corner dragging keeps; 0 for free.
    virtual double GetAspectRatio();

    // Tells the parent and deletes the window at once; do not touch it afterwards.
    bool Destroy() override;

    void ShowHandles(bool show);
    // Toggles the eight handles: drawn a second time, they are erased. Paint code does not call
    // it; the handles stay in the invert layer between paints.
    void DrawHandles();
    // Toggles a dotted inverted rectangle in client coordinates (signed width and height).
    void DrawTrackRect(int x, int y, int width, int height);
    // Toggles the rubber band of ComputeTrackRect above the page.
    void DrawTrackFeedback(int mouseX, int mouseY, int handle, double ratio);

    int HitTestHandle(int x, int y) const;
    static int HandleColumn(int handle) { return ResizeGeometry::HandleColumn(handle); }
    static int HandleRow(int handle) { return ResizeGeometry::HandleRow(handle); }
    // The screen rectangle that dragging `handle` from the press to the client mouse point gives.
    wxRect ComputeTrackRect(int mouseX, int mouseY, int handle, double ratio) const;
    // The stock cursor for a client point.
    wxStockCursor CursorKindAt(const wxPoint& client) const;
    // Whether a shown child window (not a floating one) lies at the client point.
    bool InnerWindowAt(const wxPoint& client) const;

    ZoomGeometry& GetZoomGeometry() { return m_zoomGeometry; }
    bool IsSelected() const { return Selected; }
    bool IsTracking() const { return Tracking; }
    int GetTrackedHandle() const { return TrackedHandle; }
    const InvertLayer& GetInvertLayer() const { return m_inverted; }
    const RubberBand& GetTrackBand() const { return m_band; }

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

    void OnMove(wxMoveEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    // Draws the content with the inverted shapes over it, as the window shows it.
    void Render(wxDC& target);
    void ToggleInverted(const InvertLayer::Shape& shape);

    // The drag protocol, shared with subclasses that handle the mouse themselves.
    bool Selected = false;
    bool Tracking = false;
    int TrackedHandle = ResizeGeometry::Body;
    wxPoint DragStart;
    wxPoint DragLast;
    bool DragMoved = false;
    // The stock cursor last set, or NoStockCursor (none yet, or a cursor of the window's own).
    int CursorId = NoStockCursor;

private:
    void Init();
    void PostToParent(wxEventType type);
    void NoteMoved();
    void NoteResized();
    // Moves the handles shown in the invert layer to the current client size.
    void PlaceHandles();
    void EndDrag();

    void OnCut(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnChildSetFocus(wxCommandEvent& event);
    void OnChildKillFocus(wxCommandEvent& event);

    ZoomGeometry m_zoomGeometry;
    wxCursor m_cursor;
    InvertLayer m_inverted;
    RubberBand m_band{this};
    // What the parent was last told, so that each change is reported once.
    wxPoint m_notifiedPosition;
    wxSize m_notifiedSize;
    // The client size that the handle squares in the invert layer were placed for.
    wxSize m_handleClient;
    bool m_live = false;

    wxDECLARE_DYNAMIC_CLASS(wxResizeableControl);
    wxDECLARE_EVENT_TABLE();
};
