#include "editor/gui/TQMEditPlainView.h"

#include "editor/gui/TQMEdit.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/docmdi.h>

#include <algorithm>
#include <cwchar>

wxIMPLEMENT_DYNAMIC_CLASS(TQMEditPlainView, wxTextCtrl);

wxBEGIN_EVENT_TABLE(TQMEditPlainView, wxTextCtrl)
    EVT_IDLE(TQMEditPlainView::OnIdle)
    EVT_LEFT_DOWN(TQMEditPlainView::OnLeftDown)
    EVT_MOTION(TQMEditPlainView::OnMotion)
wxEND_EVENT_TABLE()

TQMEditPlainView::TQMEditPlainView(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxTextCtrl(parent, id, wxEmptyString, pos, size, style, wxDefaultValidator, "text")
{
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                   "Arial"));
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    wxCoord width = 0, height = 0, descent = 0, leading = 0;
    dc.GetTextExtent("Ag", &width, &height, &descent, &leading);
    SetClientSize(GetClientSize().x, height + leading + 1);
    // GTK's entry needs its own frame and padding around the line: never smaller than that.
    InvalidateBestSize();
    const int best = GetBestSize().y;
    if (GetSize().y < best) SetSize(GetSize().x, best);
}

void TQMEditPlainView::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    auto* editor = dynamic_cast<TQMEdit*>(FindFocus());
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(GetParent());
    auto* top = dynamic_cast<wxDocMDIParentFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (!editor || !child || !top || top->GetActiveChild() != child) {
        if (lastText_.Length() > 0) {
            Clear();
            lastText_.Clear();
        }
        return;
    }
    const int line = editor->GetLineOfPosition(-1);
    const FormatStrObj& text = editor->GetLineText(line);
    bool changed = false;
    if (text.Length() != lastText_.Length() ||
        std::wmemcmp(text.c_str(), lastText_.c_str(), text.Length()) != 0) {
        FastString<wchar_t> plain;
        text.StripCodes(plain);
        SetValue(wxString(plain.c_str(), plain.Length()));
        lastText_.Assign(text.c_str(), text.Length());
        ++rewrites_;
        changed = true;
    }
    unsigned selStart = 0, selEnd = 0;
    editor->GetSelection(selStart, selEnd);
    const long lineStart = static_cast<long>(editor->GetLineStart(line));
    const long start = static_cast<long>(selStart) - lineStart;
    long end = static_cast<long>(selEnd) - lineStart;
    if (start == end && end < GetLastPosition()) ++end;
    if (changed || start != lastStart_ || end != lastEnd_) {
        // GTK's entry moves its cursor to show a position, which drops a selection: the
        // selection comes last.
        SetInsertionPoint(start);
        ShowPosition(start);
        SetSelection(start, std::min(end, GetLastPosition()));
        lastStart_ = static_cast<int>(start);
        lastEnd_ = static_cast<int>(end);
    }
}

void TQMEditPlainView::OnLeftDown(wxMouseEvent&) {}

void TQMEditPlainView::OnMotion(wxMouseEvent&) {}
