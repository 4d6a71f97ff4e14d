#pragma once
// The program's version and the addresses it sends mail to and shows on the web; the addresses
// are settings of the build (QM_FEEDBACK_ADDRESS, QM_HOMEPAGE_ADDRESS, QM_FORUM_ADDRESS,
// QM_TOOLKIT_ADDRESS).

#include "platform/desktop/MailClient.h"

#include <wx/string.h>

class ProgramInfo {
public:
    static constexpr const char* Version = "5.31";

    static wxString FeedbackAddress();
    static wxString HomepageAddress();
    static wxString ForumAddress();
    static wxString ToolkitAddress();

    // The feedback mail: to the feedback address, the translated subject with the version.
    static MailMessage FeedbackMail();
};
