#include "editor/gui/TQMEditPlainView.h"

#include "editor/gui/SelectionRec.h"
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
#ifdef __WXGTK3__
    // The theme's entry is taller than a line of text: the strip shows just the line.
    GTKApplyCssStyle("entry { min-height: 0; padding-top: 0; padding-bottom: 0; }");
#endif
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    wxCoord width = 0, height = 0, descent = 0, leading = 0;
    dc.GetTextExtent("Ag", &width, &height, &descent, &leading);
    lineHeight_ = height + leading + 1;
    SetClientSize(GetClientSize().x, lineHeight_);
}

wxSize TQMEditPlainView::DoGetBestSize() const
{
    const wxSize best = wxTextCtrl::DoGetBestSize();
    return lineHeight_ > 0 ? wxSize(best.x, lineHeight_) : best;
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
    // The ordered selection knows its lines and columns: no walk over the lines before it, so
    // the check costs the same on every line of a long text.
    SelectionRec& selection = editor->Selection();
    selection.Order();
    const int line = selection.orderedStart.line - 1;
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
    // Columns count visible characters as absolute positions do; an end on a later line lies
    // the selected lines' lengths and line ends further on.
    const long start = selection.orderedStart.column;
    long end = selection.orderedEnd.column;
    BruchArrObj& lines = editor->Lines();
    for (int l = selection.orderedStart.line; l < selection.orderedEnd.line && l <= editor->LineCount(); ++l) {
        lines.Select(l);
        end += static_cast<long>(lines.Current().text.VisibleLength()) + 2;
    }
    lines.Select(std::min(selection.end.line, editor->LineCount()));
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
