/*
 * Runs a dialog around a text editor that is put into a layout loaded from XRC resources. Create
 * has to succeed before the dialog is of use: it builds the editor, hands it to the layout's
 * placeholder and looks up the buttons. A button the layout lacks stays a null pointer, so the
 * handlers test before they use one. Menu commands for copy, cut and paste go on to the editor's
 * own handlers, while the buttons call its clipboard functions. One flag set by EnableButtons
 * governs OK, Paste and Print, and idle time applies it again.
 */
#include "editor/gui/TQMEditDlg.h"

#include "editor/gui/EditServices.h"
#include "editor/gui/TQMEdit.h"
#include "platform/gui/ClipboardState.h"

#include <wx/button.h>
#include <wx/docview.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

wxBEGIN_EVENT_TABLE(TQMEditDlg, TQMHilfeDlg)
    EVT_MENU(wxID_COPY, TQMEditDlg::OnCopy)
    EVT_MENU(wxID_PASTE, TQMEditDlg::OnPaste)
    EVT_MENU(wxID_CUT, TQMEditDlg::OnCut)
    EVT_MENU(XRCID("CMD_MARKALL"), TQMEditDlg::OnSelectAll)
    EVT_SIZE(TQMEditDlg::OnSize)
    EVT_BUTTON(wxID_NO, TQMEditDlg::OnCopyButton)
    EVT_BUTTON(wxID_YES, TQMEditDlg::OnPasteButton)
    EVT_BUTTON(XRCID("IDIGNORE"), TQMEditDlg::OnPrintButton)
    EVT_BUTTON(wxID_CANCEL, TQMEditDlg::OnCancelButton)
wxEND_EVENT_TABLE()

TQMEditDlg::TQMEditDlg() = default;

TQMEditDlg::~TQMEditDlg()
{
    // The editor goes first: its handlers must not meet a half-destroyed dialog.
    if (editor_) {
        TQMEdit* editor = editor_;
        // Cleared before the delete, so that an event arriving while the editor is destroyed finds
        // null and is dropped.
        editor_ = nullptr;
        delete editor;
    }
}

bool TQMEditDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    // On failure the editor and the button pointers stay null, which the handlers tolerate.
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgEdit")) return false;
    RememberDefaultButton();
    // Set after loading, since the loader gives the dialog the id and title of its resource.
    SetId(id);
    SetTitle(title);
    EditServices& services = EditServices::Current();
    // The size of 10 by 10 is a start value: the placeholder's container resizes the control it
    // takes in.
    editor_ = new TQMEdit(this, XRCID("ID_SOLVEDIT"), wxPoint(0, 0), wxSize(10, 10),
                          wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER | wxCLIP_CHILDREN |
                              wxWANTS_CHARS,
                          "QM-Edit", services.UserNumberFormat(), EditMode::DialogEditor);
    services.PrepareDialogEditor(*editor_);
    editor_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    editor_->ClearAll();
    wxXmlResource::Get()->AttachUnknownControl("ID_EDITWINDOW", editor_, this);
    // The placeholder hands its own id and name to the control it takes in.
    editor_->SetId(XRCID("ID_SOLVEDIT"));
    editor_->SetName("QM-Edit");
    okButton_ = FindButton(wxID_OK);
    cancelButton_ = FindButton(wxID_CANCEL);
    copyButton_ = FindButton(wxID_NO);
    pasteButton_ = FindButton(wxID_YES);
    printButton_ = FindButton(XRCID("IDIGNORE"));
    Layout();
    Centre(wxBOTH);
    // The flag starts as false, so this call gets past the early return and switches OK on.
    EnableButtons(true);
    return true;
}

wxButton* TQMEditDlg::FindButton(int id) { return dynamic_cast<wxButton*>(FindWindow(id)); }

// Switching off acts at once on OK, Paste and Print. Switching on enables OK here and leaves Paste
// and Print to the next OnIdle, because Paste also depends on the clipboard.
void TQMEditDlg::EnableButtons(bool enable)
{
    if (buttonsEnabled_ == enable) return;
    buttonsEnabled_ = enable;
    if (!enable) {
        if (okButton_) okButton_->Enable(false);
        if (pasteButton_) pasteButton_->Enable(false);
        if (printButton_) printButton_->Enable(false);
    }
    if (okButton_) okButton_->Enable(enable);
}

void TQMEditDlg::OnIdle(wxIdleEvent& event)
{
    // The clipboard is never asked from idle time: the cache answers.
    if (pasteButton_) pasteButton_->Enable(buttonsEnabled_ && ClipboardState::Get().OffersText());
    // Copying stays possible during busy work: it changes nothing in the text.
    if (copyButton_) copyButton_->Enable(true);
    if (okButton_) okButton_->Enable(buttonsEnabled_);
    if (printButton_) printButton_->Enable(buttonsEnabled_);
    event.Skip();
}

void TQMEditDlg::SelectAll()
{
    if (editor_) editor_->SetSelection(0, editor_->GetTextLength(), true);
}

void TQMEditDlg::OnCopyButton(wxCommandEvent&)
{
    if (!editor_) return;
    unsigned start = 0, end = 0;
    editor_->GetSelection(start, end);
    // With nothing selected, as with start and end both 5, the button copies the whole text.
    if (start == end) SelectAll();
    editor_->CopyToClipboard(false);
}

void TQMEditDlg::OnPasteButton(wxCommandEvent&)
{
    if (editor_) editor_->PasteFromClipboard();
}

void TQMEditDlg::OnPrintButton(wxCommandEvent&)
{
    if (editor_) editor_->SetFocus();
    // The view prints the focused editor, which is now this dialog's.
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    wxView* view = manager ? manager->GetCurrentView() : nullptr;
    if (!view) return;
    wxCommandEvent print(wxEVT_MENU, wxID_PRINT);
    // Handled by the view and the handlers chained to it, without passing on to the application
    // object as ProcessEvent would.
    view->ProcessEventLocally(print);
}

void TQMEditDlg::OnSize(wxSizeEvent& event)
{
    // Skipped so that the default handling still lays out the controls.
    event.Skip();
    // Size events may arrive while the layout is loading, before Create has looked up the buttons.
    if (!okButton_) return;
    for (wxWindow* button : {static_cast<wxWindow*>(okButton_), static_cast<wxWindow*>(copyButton_),
                             static_cast<wxWindow*>(pasteButton_),
                             static_cast<wxWindow*>(printButton_),
                             static_cast<wxWindow*>(cancelButton_), FindWindow(wxID_HELP)})
        if (button) button->Refresh(true);
}

void TQMEditDlg::OnCopy(wxCommandEvent& event)
{
    if (editor_) editor_->OnCopy(event);
}

void TQMEditDlg::OnPaste(wxCommandEvent& event)
{
    if (editor_) editor_->OnPaste(event);
}

void TQMEditDlg::OnCut(wxCommandEvent& event)
{
    if (editor_) editor_->OnCut(event);
}

void TQMEditDlg::OnSelectAll(wxCommandEvent&) { SelectAll(); }

void TQMEditDlg::OnCancelButton(wxCommandEvent& event) { OnCancelClick(event); }
