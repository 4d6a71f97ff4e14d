#include "platform/desktop/MailClient.h"

#include <gtest/gtest.h>

namespace {

TEST(MailClient, BuildsTheMailProgramsArgumentVector) {
    struct Case {
        MailMessage message;
        std::vector<wxString> arguments;
    };
    const Case cases[] = {
        // A document: its name as subject, its path as one argument, no recipient.
        {{{}, "report.mcx", "", {"/home/u/my docs/report.mcx"}},
         {"xdg-email", "--subject", "report.mcx", "--attach", "/home/u/my docs/report.mcx"}},
        // A line break in a file name must not start a header line of its own.
        {{{}, "a\r\nBcc: x@example.org\n.mcx", "", {"/tmp/a\r\nBcc: x@example.org\n.mcx"}},
         {"xdg-email", "--subject", "aBcc: x@example.org.mcx", "--attach", "/tmp/a\r\nBcc: x@example.org\n.mcx"}},
        // Recipients become mailto: addresses, so that none reads as an option.
        {{{"feedback@example.org", "-x", "MAILTO:a@b"}, "Hi", "", {}},
         {"xdg-email", "--subject", "Hi", "mailto:feedback@example.org", "mailto:-x", "MAILTO:a@b"}},
        {{{}, "", "", {}}, {"xdg-email"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.arguments, MailClient::Arguments(c.message)) << c.message.subject;
}

TEST(MailClient, AnInstalledClientTakesThePlaceOfTheSystemOne) {
    struct Recording : MailClient {
        bool Open(const MailMessage& message) override {
            subject = message.subject;
            return true;
        }
        wxString subject;
    } recording;
    MailClient* previous = MailClient::Install(&recording);
    EXPECT_TRUE(MailClient::Current().Open({{}, "s", "", {}}));
    EXPECT_EQ("s", recording.subject);
    MailClient::Install(previous);
    EXPECT_NE(&recording, &MailClient::Current());
}

}  // namespace
