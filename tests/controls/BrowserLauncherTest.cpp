/*
 * Checks which addresses count as openable, how a configured browser command and an address become
 * an argument list, and that Run returns false when there is nothing it can start.
 */
#include "controls/BrowserLauncher.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BrowserLauncher, OnlyWebAndMailAddressesAreOpenable) {
    struct Case {
        const char* address;
        bool openable;
    } cases[] = {
        {"http://example.org", true},    {"HTTPS://example.org/a", true},
        {"mailto:a@example.org", true},  {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},  {"-oProxyCommand=x", false},
        {"example.org", false},          {"", false},
        {" http://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.openable, IsOpenableAddress(c.address)) << c.address;
}

TEST(BrowserLauncher, CommandIsSplitIntoWordsWithoutAnyExpansion) {
    // The address goes in last as one argument, so $HOME and the backquotes stay plain characters.
    EXPECT_EQ((std::vector<wxString>{"firefox", "-private", "http://a/$HOME`id`"}),
              BrowserCommandArguments("firefox -private", "http://a/$HOME`id`"));
    // The quotes keep the path with its space together as one word and are dropped themselves.
    EXPECT_EQ((std::vector<wxString>{"/opt/my browser/b", "http://a"}),
              BrowserCommandArguments("'/opt/my browser/b'", "http://a"));
}

TEST(BrowserLauncher, MissingProgramIsReportedAsNotStarted) {
    BrowserLauncher system;
    EXPECT_FALSE(system.Run({"/nonexistent/browser", "http://example.org"}));
    EXPECT_FALSE(system.Run({"no-such-browser-on-this-machine", "http://example.org"}));
    EXPECT_FALSE(system.Run({}));
}
