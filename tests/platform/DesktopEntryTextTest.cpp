#include "platform/desktop/DesktopEntryText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    const char* expected;
};

TEST(DesktopEntryText, QuotesAnArgumentOfAnExecLine) {
    const Case cases[] = {
        {"/usr/bin/qm", R"("/usr/bin/qm")"},
        {"/opt/my programs/qm", R"("/opt/my programs/qm")"},
        // Quote, backquote, dollar and backslash are escaped inside the quotes.
        {R"(/a"b`c$d\e)", R"("/a\"b\`c\$d\\e")"},
        // A percent sign is no field code.
        {"/100%/qm", R"("/100%%/qm")"},
        {"", R"("")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.expected), DesktopEntryText::QuoteArgument(wxString::FromUTF8(c.text))) << c.text;
}

TEST(DesktopEntryText, EscapesAStringValue) {
    const Case cases[] = {
        {"plain text", "plain text"},
        {R"(a\b)", R"(a\\b)"},
        {"line\nbreak\rand\ttab", R"(line\nbreak\rand\ttab)"},
        {" leading", R"(\sleading)"},
        {"\xC3\x96" "ffnen", "\xC3\x96" "ffnen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.expected), DesktopEntryText::EscapeString(wxString::FromUTF8(c.text))) << c.text;
}

// An Exec value is quoted as an argument first and escaped as a string second, so that a
// reader undoing both gets the argument back.
TEST(DesktopEntryText, BothStepsTogetherKeepABackslashAndAQuote) {
    EXPECT_EQ(R"("/x\\\\y\\"z")", DesktopEntryText::EscapeString(DesktopEntryText::QuoteArgument(R"(/x\y"z)")));
}

}  // namespace
