#pragma once
// The main function editor of a document (and the base of an equations window's pane): the
// editor that tells where its caret stands in the main frame's status bar and finds and
// replaces text through a modeless find or replace dialog.

#include "editor/gui/TQMEdit.h"

#include <wx/fdrepdlg.h>

#include <string>

class TQMEditSearch : public TQMEdit {
public:
    // The steps of ShowFindReplaceDialog and SearchNext.
    enum SearchMode { Replace = 0, ReplaceAll = 1, Find = 2 };

    TQMEditSearch();
    TQMEditSearch(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style, const wxString& name, const ZahlFormatObj::NumListFormat* format,
                  EditMode mode);
    ~TQMEditSearch() override;

    // Opens the find (or, for Replace, the replace) dialog; with a dialog open performs the
    // step instead.
    void ShowFindReplaceDialog(int mode);
    // One find or replace step with the find data's texts and flags.
    void SearchNext(int mode);

    // Writes the selection start's line and column into the status bar's second field.
    void ShowCaretPosition();
    void SelectAndShowPosition(unsigned start, unsigned end, bool scroll, bool toTextEnd = false);

    // "line<separator>column", the line counted from 1 and the column from 0.
    static wxString CaretPositionText(int line, unsigned column, const wchar_t* listSeparator);

    wxFindReplaceData& FindData() { return findData_; }
    wxFindReplaceDialog* FindDialog() const { return dialog_; }

    void OnRightUp(wxMouseEvent& event);
    void OnLeftDownSearch(wxMouseEvent& event);
    void OnKeyDownSearch(wxKeyEvent& event);
    void OnKillFocusSearch(wxFocusEvent& event);
    void OnSetFocusSearch(wxFocusEvent& event);
    void OnUpdateFind(wxUpdateUIEvent& event);
    void OnFindCommand(wxCommandEvent& event);
    void OnReplaceCommand(wxCommandEvent& event);
    void OnFindDialogFind(wxFindDialogEvent& event);
    void OnFindDialogReplace(wxFindDialogEvent& event);
    void OnFindDialogReplaceAll(wxFindDialogEvent& event);
    void OnFindDialogClose(wxFindDialogEvent& event);

    // Replace all keeps one plain text and patches it after each replacement (on by default);
    // tests compare it with gathering the text for every match.
    static void KeepPlainTextForReplaceAll(bool keep);

protected:
    void CaretPlaced() override { ShowCaretPosition(); }

private:
    void ReportNotFound();
    // What Replace all did: how many it replaced, or that it found none.
    void ReportReplaced(int count);
    // Replace all over a kept plain text; false (nothing done) when the texts could make the
    // editor's text differ from the patched copy.
    // The number replaced, or -1 when the text cannot be kept plain for these texts.
    int ReplaceAllKept(const std::wstring& search, const std::wstring& replacement, int flags);
    void TakeDialogData(const wxFindDialogEvent& event);

    wxFindReplaceData findData_{wxFR_DOWN};
    wxFindReplaceDialog* dialog_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(TQMEditSearch);
    wxDECLARE_EVENT_TABLE();
};
