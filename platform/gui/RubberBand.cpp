#include "platform/gui/RubberBand.h"

#include <wx/dcclient.h>
#include <wx/popupwin.h>

namespace {

// One side of the band: black and white pixels alternating, visible on any background.
class BandStrip : public wxPopupWindow {
public:
    explicit BandStrip(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_NONE)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &BandStrip::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(wxPoint(0, 0), size);
        dc.SetPen(*wxWHITE_PEN);
        const wxPoint origin = GetScreenPosition();
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if ((origin.x + x + origin.y + y) % 2 == 0)
                    dc.DrawPoint(x, y);
    }
};

} // namespace

RubberBand::~RubberBand()
{
    for (wxPopupWindow* strip : m_strips)
        if (strip)
            strip->Destroy();
}

void RubberBand::Show(const wxRect& screenRect)
{
    m_rect = screenRect;
    m_shown = true;
    if (!m_owner)
        return;
    for (wxPopupWindow*& strip : m_strips)
        if (!strip)
            strip = new BandStrip(m_owner);
    Place();
}

void RubberBand::Hide()
{
    m_shown = false;
    for (wxPopupWindow* strip : m_strips)
        if (strip)
            strip->Hide();
}

void RubberBand::Toggle(const wxRect& screenRect)
{
    if (m_shown && screenRect == m_rect)
        Hide();
    else
        Show(screenRect);
}

void RubberBand::Place()
{
    const wxRect& r = m_rect;
    const std::array<wxRect, 4> sides = {
        wxRect(r.x, r.y, r.width, 1), wxRect(r.x, r.GetBottom(), r.width, 1),
        wxRect(r.x, r.y, 1, r.height), wxRect(r.GetRight(), r.y, 1, r.height)};
    for (size_t i = 0; i < sides.size(); ++i) {
        if (r.width <= 0 || r.height <= 0) {
            m_strips[i]->Hide();
            continue;
        }
        // GTK applies a new size to a popup only together with a move: a side that keeps its
        // place but changes its length (the top and left sides while the bottom-right corner
        // is dragged) would keep its first length. Such a side gets a new strip.
        if (m_strips[i]->GetPosition() == sides[i].GetPosition() &&
            m_strips[i]->GetSize() != sides[i].GetSize()) {
            m_strips[i]->Destroy();
            m_strips[i] = new BandStrip(m_owner);
        }
        m_strips[i]->SetSize(sides[i]);
        m_strips[i]->Show();
        m_strips[i]->Refresh();
    }
}
