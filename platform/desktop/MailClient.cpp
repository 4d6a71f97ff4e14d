/*
 * Hands a message to the desktop's mail composer by starting xdg-email with arguments built from
 * it. Callers go through Current, which gives the installed client or else a built-in one, so a
 * replacement that overrides Open receives the messages instead.
 */
#include "platform/desktop/MailClient.h"

#include "platform/desktop/ExternalProgram.h"

namespace {

MailClient*& InstalledClient() {
    static MailClient* client = nullptr;
    return client;
}

// Control characters are dropped, not replaced by blanks: "a", line break, "b" gives "ab".
wxString OneLine(const wxString& text) {
    wxString line;
    for (const wxUniChar c : text)
        if (c >= 0x20 && c != 0x7F) line += c;
    return line;
}

}  // namespace

bool MailClient::Open(const MailMessage& message) { return ExternalProgram::Start(Arguments(message)); }

MailClient& MailClient::Current() {
    static MailClient system;
    return InstalledClient() ? *InstalledClient() : system;
}

// Takes no ownership: the client must outlive its use. The result may be null and can be passed
// back to restore the earlier state.
MailClient* MailClient::Install(MailClient* client) {
    MailClient* previous = InstalledClient();
    InstalledClient() = client;
    return previous;
}

std::vector<wxString> MailClient::Arguments(const MailMessage& message) {
    std::vector<wxString> arguments = {"xdg-email"};
    const wxString subject = OneLine(message.subject);
    if (!subject.empty()) arguments.insert(arguments.end(), {"--subject", subject});
    if (!message.body.empty()) arguments.insert(arguments.end(), {"--body", message.body});
    for (const wxString& path : message.attachments) arguments.insert(arguments.end(), {"--attach", path});
    for (const wxString& recipient : message.recipients) {
        const wxString address = OneLine(recipient);
        if (address.empty()) continue;
        arguments.push_back(address.Lower().StartsWith("mailto:") ? address : "mailto:" + address);
    }
    return arguments;
}
