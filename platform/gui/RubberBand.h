#pragma once

// A dotted rectangle above everything on the screen, for dragging feedback. GTK 3 draws nothing
// through screen-wide or inverting device contexts, so the band is made of four thin popup
// windows that paint their own dots. They are made when the band is first shown and live until
// the band goes.

#include <wx/gdicmn.h>

#include <array>

class wxWindow;
class wxPopupWindow;

class RubberBand {
public:
    // The band's popups belong to `owner` (and are destroyed with it at the latest).
    explicit RubberBand(wxWindow* owner) : m_owner(owner) {}
    ~RubberBand();
    RubberBand(const RubberBand&) = delete;
    RubberBand& operator=(const RubberBand&) = delete;

    void Show(const wxRect& screenRect);
    void Hide();
    // For code written for inverted drawing: the rectangle that is shown disappears, any
    // other rectangle replaces the one shown.
    void Toggle(const wxRect& screenRect);

    bool IsShown() const { return m_shown; }
    const wxRect& Rect() const { return m_rect; }

private:
    void Place();

    wxWindow* m_owner;
    std::array<wxPopupWindow*, 4> m_strips{};
    bool m_shown = false;
    wxRect m_rect;
};
