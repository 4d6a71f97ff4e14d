#include "editor/gui/TQMEditSearch.h"

#include "editor/gui/EditServices.h"

#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(TQMEditSearch, TQMEdit);

wxBEGIN_EVENT_TABLE(TQMEditSearch, TQMEdit)
    EVT_RIGHT_UP(TQMEditSearch::OnRightUp)
    EVT_LEFT_DOWN(TQMEditSearch::OnLeftDownSearch)
    EVT_KEY_DOWN(TQMEditSearch::OnKeyDownSearch)
    EVT_KILL_FOCUS(TQMEditSearch::OnKillFocusSearch)
    EVT_SET_FOCUS(TQMEditSearch::OnSetFocusSearch)
    EVT_UPDATE_UI(wxID_FIND, TQMEditSearch::OnUpdateFind)
    EVT_UPDATE_UI(XRCID("CMD_EDITREPLACE"), TQMEditSearch::OnUpdateFind)
    EVT_MENU(wxID_FIND, TQMEditSearch::OnFindCommand)
    EVT_MENU(XRCID("CMD_EDITREPLACE"), TQMEditSearch::OnReplaceCommand)
    EVT_FIND(wxID_ANY, TQMEditSearch::OnFindDialogFind)
    EVT_FIND_NEXT(wxID_ANY, TQMEditSearch::OnFindDialogFind)
    EVT_FIND_REPLACE(wxID_ANY, TQMEditSearch::OnFindDialogReplace)
    EVT_FIND_REPLACE_ALL(wxID_ANY, TQMEditSearch::OnFindDialogReplaceAll)
    EVT_FIND_CLOSE(wxID_ANY, TQMEditSearch::OnFindDialogClose)
wxEND_EVENT_TABLE()

TQMEditSearch::TQMEditSearch() = default;

TQMEditSearch::TQMEditSearch(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name,
                             const ZahlFormatObj::NumListFormat* format, EditMode mode)
    : TQMEdit(parent, id, pos, size, style, name, format, mode) {}

TQMEditSearch::~TQMEditSearch()
{
    // The dialog is a top-level window of its own and would outlive its parent otherwise.
    if (dialog_) {
        dialog_->Unbind(wxEVT_FIND_CLOSE, &TQMEditSearch::OnFindDialogClose, this);
        delete dialog_;
        dialog_ = nullptr;
    }
}

wxString TQMEditSearch::CaretPositionText(int line, unsigned column,
                                          const wchar_t* listSeparator) {
    return wxString::Format("%d%ls%u", line + 1, listSeparator ? listSeparator : L",", column);
}

void TQMEditSearch::ShowCaretPosition() {
    if (IsBeingDeleted()) return;
    // The selection knows its ordered start by line and column already: no walk over the lines.
    SelectionRec& selection = Selection();
    selection.Order();
    const TextPos& start = selection.orderedStart;
    const wxString text = CaretPositionText(start.line - 1, static_cast<unsigned>(start.column),
                                            NumberFormat().ListSeparator.c_str());
    // The main frame owns the status bar; a frame without one ignores the text.
    if (auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this)))
        if (frame->GetStatusBar()) frame->SetStatusText(text, 1);
}

void TQMEditSearch::SelectAndShowPosition(unsigned start, unsigned end, bool scroll,
                                          bool toTextEnd) {
    SetSelection(start, end, scroll, toTextEnd);
    ShowCaretPosition();
}

void TQMEditSearch::ShowFindReplaceDialog(int mode)
{
    if (dialog_) {
        SearchNext(mode);
        return;
    }
    const wxString title = mode == Replace ? _("Replace Text") : _("Search Text");
    dialog_ = new wxFindReplaceDialog(this, &findData_, title,
                                      mode == Replace ? wxFR_REPLACEDIALOG : 0);
    // The dialog sends its events to its own handler before the parent: they are taken there,
    // so that nothing on the way can keep them from the editor.
    dialog_->Bind(wxEVT_FIND, &TQMEditSearch::OnFindDialogFind, this);
    dialog_->Bind(wxEVT_FIND_NEXT, &TQMEditSearch::OnFindDialogFind, this);
    dialog_->Bind(wxEVT_FIND_REPLACE, &TQMEditSearch::OnFindDialogReplace, this);
    dialog_->Bind(wxEVT_FIND_REPLACE_ALL, &TQMEditSearch::OnFindDialogReplaceAll, this);
    dialog_->Bind(wxEVT_FIND_CLOSE, &TQMEditSearch::OnFindDialogClose, this);
    dialog_->Show();
}

void TQMEditSearch::SearchNext(int mode)
{
    const int flags = findData_.GetFlags();
    const bool up = !(flags & wxFR_DOWN);
    const wxString search = findData_.GetFindString();
    const wxString replacement = findData_.GetReplaceString();
    const std::wstring searchText = search.ToStdWstring();
    const std::wstring replaceText = replacement.ToStdWstring();
    if (mode == ReplaceAll) {
        const int kept = ReplaceAllKept(searchText, replaceText, flags);
        if (kept >= 0) {
            ReportReplaced(kept);
            return;
        }
    }
    if (mode == Replace) {
        // The match the previous find selected is found again: collapse onto the end it is
        // searched from (its start going down, its end going up).
        unsigned start = 0, end = 0;
        GetSelection(start, end);
        const unsigned at = up ? end : start;
        SelectAndShowPosition(at, at, true);
    }
    int replaced = 0;
    for (;;) {
        const int found = FindText(-1, searchText.c_str(), (flags & wxFR_MATCHCASE) != 0,
                                   (flags & wxFR_WHOLEWORD) != 0, up);
        if (found < 0) {
            if (mode == ReplaceAll)
                ReportReplaced(replaced);
            else
                ReportNotFound();
            break;
        }
        ShowCaretPosition();
        if (mode == Find) break;
        InsertText(replaceText.c_str(), true, true, true);
        ++replaced;
        if (up) {
            // Going up the next search starts in front of the replacement, so it never
            // meets text it has just inserted.
            const unsigned at = static_cast<unsigned>(found);
            SelectAndShowPosition(at, at, true);
        }
        if (mode == Replace) break;
    }
}

namespace {

bool keepPlainText = true;

// Text whose every character is visible: inserted, it adds exactly its own characters to the
// plain text, and a match of it never spans a line end or a format code.
bool AllVisible(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L' '; });
}

} // namespace

void TQMEditSearch::KeepPlainTextForReplaceAll(bool keep) { keepPlainText = keep; }

int TQMEditSearch::ReplaceAllKept(const std::wstring& search, const std::wstring& replacement,
                                  int flags)
{
    if (!keepPlainText || search.empty() || !AllVisible(search) || !AllVisible(replacement))
        return -1;
    int replaced = 0;
    const bool up = !(flags & wxFR_DOWN);
    unsigned selStart = 0, selEnd = 0;
    GetSelection(selStart, selEnd);
    unsigned from = up ? selStart : selEnd;
    std::wstring plain(GetPlainText());
    for (;;) {
        const int found = FindTextIn(plain.c_str(), static_cast<unsigned>(plain.size()), from,
                                     search.c_str(), (flags & wxFR_MATCHCASE) != 0,
                                     (flags & wxFR_WHOLEWORD) != 0, up);
        if (found < 0) break;
        ShowCaretPosition();
        InsertText(replacement.c_str(), true, true, true);
        ++replaced;
        const unsigned at = static_cast<unsigned>(found);
        plain.replace(at, search.size(), replacement);
        // Down the caret stands after the replacement; up the next search starts in front of
        // it, so it never meets text it has just inserted.
        from = up ? at : at + static_cast<unsigned>(replacement.size());
        if (up) SelectAndShowPosition(at, at, true);
    }
    return replaced;
}

void TQMEditSearch::ReportNotFound()
{
    wxWindow* parent = dialog_ ? static_cast<wxWindow*>(dialog_) : this;
    wxMessageBox(wxString::Format(_("Cannot find string '%s' !"), findData_.GetFindString()),
                 "Quarvelmatix", wxOK | wxICON_EXCLAMATION, parent);
}

void TQMEditSearch::ReportReplaced(int count)
{
    if (count == 0) {
        ReportNotFound();
        return;
    }
    const wxString find = findData_.GetFindString();
    const wxString text = count == 1 ? wxString::Format(_("1 occurrence of '%s' replaced."), find)
                                     : wxString::Format(_("%d occurrences of '%s' replaced."), count, find);
    wxWindow* parent = dialog_ ? static_cast<wxWindow*>(dialog_) : this;
    wxMessageBox(text, "Quarvelmatix", wxOK | wxICON_INFORMATION, parent);
}

void TQMEditSearch::OnRightUp(wxMouseEvent& event)
{
    if (FindFocus() != this) {
        OnContextMenu(event);
        return;
    }
    EditServices& services = EditServices::Current();
    std::unique_ptr<wxMenu> menu(services.LoadCalcMenu(true));
    if (menu) services.ShowPopupMenu(*this, *menu, event.GetPosition());
}

void TQMEditSearch::OnLeftDownSearch(wxMouseEvent& event)
{
    OnLeftDown(event);
    ShowCaretPosition();
}

void TQMEditSearch::OnKeyDownSearch(wxKeyEvent& event)
{
    keyDownHandled_ = nullptr;
    OnKeyDown(event);
    // A skipped key goes on to the editor's own entry, which must not handle it twice.
    if (event.GetSkipped()) keyDownHandled_ = &event;
    ShowCaretPosition();
}

void TQMEditSearch::OnKillFocusSearch(wxFocusEvent& event)
{
    // A frame on its way out has no status bar to clear any more.
    if (IsBeingDeleted()) {
        event.Skip();
        return;
    }
    // Cleared once the focus has settled: rewriting the status bar while the tabs switch
    // documents upsets GTK's notebook, and a next editor shows its own position anyway.
    // A position written meanwhile (a command placing the caret) stays.
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar && bar->GetFieldsCount() > 1) {
        const wxString shown = bar->GetStatusText(1);
        frame->CallAfter([frame, shown] {
            wxStatusBar* now = frame->GetStatusBar();
            if (dynamic_cast<TQMEditSearch*>(FindFocus()) || !now || now->GetFieldsCount() < 2 ||
                now->GetStatusText(1) != shown)
                return;
            frame->SetStatusText(wxEmptyString, 1);
        });
    }
    event.Skip();
}

void TQMEditSearch::OnSetFocusSearch(wxFocusEvent& event)
{
    ShowCaretPosition();
    event.Skip();
}

void TQMEditSearch::OnUpdateFind(wxUpdateUIEvent& event)
{
    event.Enable(FindFocus() == this && !dialog_);
}

void TQMEditSearch::OnFindCommand(wxCommandEvent&) { ShowFindReplaceDialog(Find); }

void TQMEditSearch::OnReplaceCommand(wxCommandEvent&) { ShowFindReplaceDialog(Replace); }

void TQMEditSearch::TakeDialogData(const wxFindDialogEvent& event)
{
    // The dialog keeps the find data up to date itself; an event from elsewhere brings its own.
    findData_.SetFlags(event.GetFlags());
    findData_.SetFindString(event.GetFindString());
    findData_.SetReplaceString(event.GetReplaceString());
}

void TQMEditSearch::OnFindDialogFind(wxFindDialogEvent& event)
{
    TakeDialogData(event);
    ShowFindReplaceDialog(Find);
}

void TQMEditSearch::OnFindDialogReplace(wxFindDialogEvent& event)
{
    TakeDialogData(event);
    ShowFindReplaceDialog(Replace);
}

void TQMEditSearch::OnFindDialogReplaceAll(wxFindDialogEvent& event)
{
    TakeDialogData(event);
    ShowFindReplaceDialog(ReplaceAll);
}

void TQMEditSearch::OnFindDialogClose(wxFindDialogEvent&)
{
    if (!dialog_) return;
    wxFindReplaceDialog* dialog = dialog_;
    dialog_ = nullptr;
    dialog->Destroy();
}
