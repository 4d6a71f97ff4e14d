#include "diagram/gui/TQMWerteDlg.h"

#include "editor/gui/TQMEdit.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// The text goes into the editor a piece of whole lines at a time, so that a large table can
// show its progress and be stopped between pieces.
constexpr std::size_t FillPiece = 1 << 20;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TQMWerteDlg, TQMEditDlg)
    EVT_BUTTON(wxID_OK, TQMWerteDlg::OnOKButton)
wxEND_EVENT_TABLE()
// clang-format on

TQMWerteDlg::TQMWerteDlg(ZTPStr* text) : text_(text) {}

bool TQMWerteDlg::Create(wxWindow* parent, int helpId, const wxString& title, const FillProgress& filled) {
    if (!TQMEditDlg::Create(parent, helpId, title)) return false;
    if (!Fill(filled)) return false;
    Editor()->SetSelection(0, 0, true);
    return true;
}

bool TQMWerteDlg::Fill(const FillProgress& filled) {
    TQMEdit* editor = Editor();
    const wchar_t* text = text_->c_str();
    const std::size_t length = std::wcslen(text);
    // A dialog editor records neither undo steps nor macro commands, whatever the flags say.
    if (length <= FillPiece) {
        editor->InsertText(text, true, true, true);
        return !filled || filled(length);
    }
    std::wstring piece;
    for (std::size_t start = 0; start < length;) {
        if (filled && !filled(start)) return false;
        const wchar_t* lineEnd = std::wcschr(text + std::min(start + FillPiece, length) - 1, L'\n');
        const std::size_t end = lineEnd ? static_cast<std::size_t>(lineEnd - text) + 1 : length;
        piece.assign(text + start, end - start);
        editor->InsertText(piece.c_str(), true, true, true);
        start = end;
    }
    return !filled || filled(length);
}

void TQMWerteDlg::OnHelp() { TQMEditDlg::OnHelp(); }

void TQMWerteDlg::OnOKButton(wxCommandEvent&) {
    *text_ = Editor()->GetPlainText();
    EndModal(wxID_OK);
}
