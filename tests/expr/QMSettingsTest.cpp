/*
 * Checks where the number separators come from: the user's locale, read into WinFormat, or the
 * fixed default, as Winseparators selects. ScopedEnv sets LC_ALL around each reading and puts the
 * old state back afterwards. The German half is skipped where that locale is not installed.
 */
#include "expr/QMSettings.h"

#include "platform/UserLocale.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            // Copied, because the setenv below may overwrite the text getenv points to.
            old_ = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

bool GermanLocaleExists() { return UserLocale("de_DE.UTF-8").IsValid(); }

TEST(QMSettings, ReadLocaleSeparatorsFollowsTheUsersLocale) {
    QMSettings settings;
    {
        ScopedEnv lcAll("LC_ALL", "C");
        settings.ReadLocaleSeparators();
    }
    EXPECT_EQ(ZahlFormatObj::NumListFormat(L",", L".", 1), settings.WinFormat);
    EXPECT_STREQ(L".", CrtDecimalPoint.c_str());
    if (!GermanLocaleExists()) GTEST_SKIP() << "generate de_DE.UTF-8 with localedef";
    {
        ScopedEnv lcAll("LC_ALL", "de_DE.UTF-8");
        settings.ReadLocaleSeparators();
    }
    EXPECT_EQ(ZahlFormatObj::NumListFormat(L";", L",", 1), settings.WinFormat);
    // Formatting stays in the C library's "C" notation, so its decimal point stays ".".
    EXPECT_STREQ(L".", CrtDecimalPoint.c_str());
}

TEST(QMSettings, GetNumListFormatFollowsWinseparators) {
    QMSettings& settings = Settings();
    // Settings() returns a reference to shared settings, so they are put back at the end for later
    // tests.
    const QMSettings saved = settings;
    settings.WinFormat = ZahlFormatObj::NumListFormat(L";", L",", 1);
    settings.Winseparators = 1;
    EXPECT_EQ(settings.WinFormat, GetNumListFormat());
    settings.Winseparators = 0;
    EXPECT_EQ(DefaultNumListFormat, GetNumListFormat());
    EXPECT_EQ(ZahlFormatObj::NumListFormat(L",", L".", 2), DefaultNumListFormat);
    settings = saved;
}

}  // namespace
