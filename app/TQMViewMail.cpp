// The view's commands that leave the program: the document by mail, feedback mail and the
// program's web pages.

#include "app/ProgramLinks.h"
#include "app/TQMView.h"
#include "document/gui/TQMDocument.h"
#include "platform/desktop/MailClient.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

// The document is saved first (a new one asks for its name); the mail program then opens with
// the file attached, for the user to address and send.
void TQMView::OnSendDocument(wxCommandEvent&) {
    if (!document || !document->Save()) return;
    MailMessage message;
    if (!document->GetFilename().empty()) {
        wxFileName file(document->GetFilename());
        file.MakeAbsolute();
        message.subject = file.GetFullName();
        message.attachments.push_back(file.GetFullPath());
    }
    if (!MailClient::Current().Open(message))
        wxMessageBox(_("Couldn't send eMail!"), wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
}

void TQMView::OnFeedback(wxCommandEvent&) { ProgramLinks::SendFeedback(); }

void TQMView::OnHomepage(wxCommandEvent&) { ProgramLinks::OpenHomepage(); }

void TQMView::OnForum(wxCommandEvent&) { ProgramLinks::OpenForum(); }
