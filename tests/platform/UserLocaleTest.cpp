/*
 * Checks the decimal separator read from a locale, which is the point for "C" and also for a
 * locale that does not exist.
 */
#include "platform/UserLocale.h"

#include <gtest/gtest.h>

namespace {

TEST(UserLocale, ReadsTheDecimalSeparatorOfALocale) {
    EXPECT_EQ(L".", UserLocale("C").DecimalSeparator());
    UserLocale missing("xx_NOWHERE.UTF-8");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(L".", missing.DecimalSeparator());
    if (!UserLocale("de_DE.UTF-8").IsValid()) GTEST_SKIP() << "generate de_DE.UTF-8 with localedef";
    EXPECT_EQ(L",", UserLocale("de_DE.UTF-8").DecimalSeparator());
}

}  // namespace
