#include "app/MyApp.h"

#include "platform/UserLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Making an application object makes it the toolkit's; the test environment's comes back after.
class AppInstanceGuard {
public:
    ~AppInstanceGuard() { wxApp::SetInstance(saved_); }

private:
    wxAppConsole* saved_ = wxApp::GetInstance();
};

// The application's settings fields that the lower layers read are the shared record itself.
TEST(MyApp, SharedSettingsAreTheRecordTheLowerLayersRead) {
    AppInstanceGuard guard;
    MyApp app;
    app.Options = 0x46D;
    app.Winseparators = 0;
    EXPECT_EQ(&Settings().Options, &app.Options);
    EXPECT_EQ(&Settings().WinFormat, &app.WinFormat);
    EXPECT_EQ(0, Settings().Winseparators);
    Settings().Winseparators = 1;
}

TEST(MyApp, ReadsTheSeparatorsOfTheUsersLocale) {
    AppInstanceGuard guard;
    MyApp app;
    const char* old = std::getenv("LC_ALL");
    const std::string saved = old ? old : "";
    struct Case {
        const char* locale;
        ZahlFormatObj::NumListFormat expected;
    } cases[] = {
        {"C", {L",", L".", 1}},
        {"en_US.UTF-8", {L",", L".", 1}},
        {"de_DE.UTF-8", {L";", L",", 1}},
    };
    for (const Case& c : cases) {
        if (!UserLocale(c.locale).IsValid()) {
            std::printf("locale %s is missing; skipped\n", c.locale);
            continue;
        }
        setenv("LC_ALL", c.locale, 1);
        app.ReadLocaleSeparators();
        EXPECT_EQ(c.expected, app.WinFormat) << c.locale;
        // The C library keeps its "C" notation.
        EXPECT_STREQ(L".", CrtDecimalPoint.c_str());
    }
    if (old) setenv("LC_ALL", saved.c_str(), 1);
    else unsetenv("LC_ALL");
}

}  // namespace
