#pragma once
// Mail leaves the program through the user's own mail program: xdg-email opens its composer
// with the message prepared (subject, body, attachments, recipients), and the user addresses
// and sends it there. The program is started from an argument vector, never through a shell.

#include <wx/string.h>

#include <vector>

struct MailMessage {
    std::vector<wxString> recipients;
    wxString subject;
    wxString body;
    std::vector<wxString> attachments;  // full paths
};

class MailClient {
public:
    virtual ~MailClient() = default;

    // Starts the mail program without waiting; true when it could be started.
    virtual bool Open(const MailMessage& message);

    // The client in use; tests install their own. Passing null restores the system one.
    static MailClient& Current();
    static MailClient* Install(MailClient* client);

    // xdg-email's arguments for the message. The subject and the recipients lose their line
    // breaks and other control characters (they would start new mail header lines); each
    // attachment is one argument; each recipient is a "mailto:" address, so none can be taken
    // for an option.
    static std::vector<wxString> Arguments(const MailMessage& message);
};
