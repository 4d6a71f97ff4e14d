#pragma once

// A scrolled window for resizeable windows: it passes each child's notifications on to all its
// children as sibling events and, once per idle phase, makes its scrollable area reach the
// rightmost and lowest pixel of any resizeable child. Created by class name.

#include <wx/scrolwin.h>

class wxResizeableControlCanvas : public wxScrolledWindow {
public:
    wxResizeableControlCanvas() = default;

    void UpdateVirtualSize();
    bool IsLayoutPending() const { return m_layoutPending; }

private:
    void OnIdle(wxIdleEvent& event);
    void OnChildNotify(wxCommandEvent& event);

    bool m_layoutPending = false;

    wxDECLARE_DYNAMIC_CLASS(wxResizeableControlCanvas);
    wxDECLARE_EVENT_TABLE();
};
