/*
 * Turns the build's address settings into strings and puts the feedback mail together from one of
 * them, afresh at each call.
 */
#include "app/ProgramInfo.h"

#include <wx/intl.h>

wxString ProgramInfo::FeedbackAddress() { return wxString::FromUTF8(QM_FEEDBACK_ADDRESS); }
wxString ProgramInfo::HomepageAddress() { return wxString::FromUTF8(QM_HOMEPAGE_ADDRESS); }
wxString ProgramInfo::ForumAddress() { return wxString::FromUTF8(QM_FORUM_ADDRESS); }
wxString ProgramInfo::ToolkitAddress() { return wxString::FromUTF8(QM_TOOLKIT_ADDRESS); }

MailMessage ProgramInfo::FeedbackMail() {
    MailMessage message;
    message.recipients.push_back(FeedbackAddress());
    // The space before the version is part of the translated text, so a translation must keep it.
    message.subject = _("User feedback Quarvelmatix ") + Version;
    return message;
}
