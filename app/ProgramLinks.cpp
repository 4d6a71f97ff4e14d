/*
 * Hands the program's addresses to the current browser launcher or mail client, and tells the user
 * in a message box when that reports failure.
 */
#include "app/ProgramLinks.h"

#include "app/ProgramInfo.h"
#include "controls/BrowserLauncher.h"
#include "platform/desktop/MailClient.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace {

// The address is the title of the failure message, so the user still sees which page was meant.
void OpenWebPage(const wxString& address) {
    if (!BrowserLauncher::Current().OpenWithDefaultBrowser(address))
        wxMessageBox(_("Could not open Website!"), address, wxOK | wxCENTRE, nullptr);
}

}  // namespace

namespace ProgramLinks {

void SendFeedback() {
    if (!MailClient::Current().Open(ProgramInfo::FeedbackMail()))
        wxMessageBox("Couldn't send eMail.", wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
}

void OpenHomepage() { OpenWebPage(ProgramInfo::HomepageAddress()); }

void OpenForum() { OpenWebPage(ProgramInfo::ForumAddress()); }

}  // namespace ProgramLinks
