/*
 * Keeps apart what the caret should show (Wanted), what the screen shows or was asked to show
 * (requested_) and what child windows leave free (Uncovered). Changes of focus, place, size or
 * visibility queue one Sync, while a blink calls it directly. Sync only asks for repaints; the
 * drawing happens when the window's own paint calls Paint.
 */
#include "editor/gui/FocusCaret.h"

#include <wx/brush.h>
#include <wx/pen.h>

namespace {

// Black, or white on a dark background.
wxColour CaretColour(const wxWindow& window)
{
    const wxColour back = window.GetBackgroundColour();
    return back.Red() < 100 && back.Green() < 100 && back.Blue() < 100 ? *wxWHITE : *wxBLACK;
}

} // namespace

FocusCaret::FocusCaret(wxWindow* window, int width, int height) : wxCaret(window, width, height) {}

void FocusCaret::Paint(wxDC& dc, const wxRegion& update)
{
    // A paint reaching beyond the caret may come from child windows that moved, so the coverage is
    // worked out again; a blink's own paint stays inside and keeps it.
    if (!wxRect(GetPosition(), GetSize()).Contains(update.GetBox())) ForgetCoverage();
    const wxRect want = Wanted();
    if (!want.IsEmpty() && update.Contains(want) != wxOutRegion) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(CaretColour(*GetWindow())));
        for (wxRegionIterator part(Uncovered(want)); part; ++part) dc.DrawRectangle(part.GetRect());
        dc.SetBrush(wxNullBrush);
        dc.SetPen(wxNullPen);
    }
    if (want == requested_) return;
    // The paint moved or hid the caret: where it covered both places (but for what child windows
    // cover) the screen is up to date, else the places it left out are painted again.
    const auto covered = [&](const wxRect& r) {
        wxRegion left = Uncovered(r);
        left.Subtract(update);
        return left.IsEmpty();
    };
    // With requested_ settled here, a Sync still queued finds nothing to ask for.
    if (covered(requested_) && covered(want))
        requested_ = want;
    else
        Changed();
}

void FocusCaret::OnSetFocus()
{
    ForgetCoverage();
    focused_ = true;
    Restart();
    Changed();
}

void FocusCaret::OnKillFocus()
{
    focused_ = false;
    timer_.Stop();
    Changed();
}

void FocusCaret::DoShow()
{
    ForgetCoverage();
    Restart();
    Changed();
}

void FocusCaret::DoHide()
{
    timer_.Stop();
    Changed();
}

void FocusCaret::DoMove()
{
    ForgetCoverage();
    Restart();
    Changed();
}

void FocusCaret::DoSize()
{
    ForgetCoverage();
    Changed();
}

wxRect FocusCaret::Wanted() const
{
    if (!IsDrawn() || !on_) return wxRect();
    return wxRect(GetPosition(), GetSize());
}

wxRegion FocusCaret::Uncovered(const wxRect& r) const
{
    if (r.IsEmpty()) return wxRegion();
    if (coverageKnown_ && coverageOf_ == r) return uncovered_;
    wxRegion region(r);
    for (const wxWindow* child : GetWindow()->GetChildren()) {
        const wxRect covered = child->GetRect();
        // Top-level children such as dialogs are in the list too, but their rectangles are in
        // screen coordinates and cover nothing here.
        if (covered.Intersects(r) && child->IsShown() && !child->IsTopLevel())
            region.Subtract(covered);
    }
    coverageKnown_ = true;
    coverageOf_ = r;
    uncovered_ = region;
    return region;
}

void FocusCaret::RefreshUncovered(const wxRect& r) const
{
    // A repaint asked for under a child window would repaint that window too.
    for (wxRegionIterator part(Uncovered(r)); part; ++part)
        GetWindow()->RefreshRect(part.GetRect(), false);
}

void FocusCaret::Restart()
{
    on_ = true;
    const int blink = GetBlinkTime();
    // Without a positive blink time the caret simply stays on.
    if (IsDrawn() && blink > 0)
        timer_.Start(blink);
    else
        timer_.Stop();
}

void FocusCaret::Changed()
{
    // The queued Sync reads the state when it runs, so a hide followed by a show leaves Wanted()
    // equal to requested_ and repaints nothing.
    if (syncQueued_) return;
    syncQueued_ = true;
    GetWindow()->CallAfter([this] { Sync(); });
}

void FocusCaret::Sync()
{
    syncQueued_ = false;
    const wxRect want = Wanted();
    if (want == requested_) return;
    if (!requested_.IsEmpty()) RefreshUncovered(requested_);
    if (!want.IsEmpty()) RefreshUncovered(want);
    requested_ = want;
}

void FocusCaret::Blink()
{
    on_ = !on_;
    Sync();
}
