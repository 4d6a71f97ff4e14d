#include "editor/gui/TQMEditPlainView.h"

#include "editor/gui/SelectionRec.h"
#include "editor/gui/TQMEdit.h"

#include <wx/app.h>
#include <wx/docmdi.h>

#include <algorithm>
#include <cwchar>

wxIMPLEMENT_DYNAMIC_CLASS(TQMEditPlainView, wxTextCtrl);

wxBEGIN_EVENT_TABLE(TQMEditPlainView, wxTextCtrl)
    EVT_IDLE(TQMEditPlainView::OnIdle)
    EVT_LEFT_DOWN(TQMEditPlainView::OnLeftDown)
    EVT_MOTION(TQMEditPlainView::OnMotion)
wxEND_EVENT_TABLE()

#ifdef __WXGTK3__
namespace {

// The theme makes its entries taller than a line; the strip's entry has a frame of its own: a
// border of a pixel and a padding of a pixel above and below the line.
constexpr const char* StripStyle =
    "entry { min-height: 0; padding-top: 1px; padding-bottom: 1px; border-top-width: 1px; border-bottom-width: 1px; }";
constexpr int FrameHeight = 4;

}  // namespace
#endif

TQMEditPlainView::TQMEditPlainView(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxTextCtrl(parent, id, wxEmptyString, pos, size, style, wxDefaultValidator, "text")
{
#ifdef __WXGTK3__
    GTKApplyCssStyle(StripStyle);
#endif
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                   "Arial"));
    SetSize(GetSize().x, GetBestSize().y);
}

bool TQMEditPlainView::SetFont(const wxFont& font)
{
    if (!wxTextCtrl::SetFont(font)) return false;
    InvalidateBestSize();
    if (wxWindow* parent = GetParent()) parent->SendSizeEvent(wxSEND_EVENT_POST);
    return true;
}

// One line as the entry lays out its font (underscores and descenders included), with the
// entry's frame. A line measured on a device is shorter, and the entry then cuts off its foot;
// the toolkit's own answer follows the font only once the entry has been drawn with it.
wxSize TQMEditPlainView::DoGetBestSize() const
{
    const wxSize best = wxTextCtrl::DoGetBestSize();
#ifdef __WXGTK3__
    return wxSize(best.x, GetTextExtent("Ag_|").y + FrameHeight);
#else
    return best;
#endif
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
