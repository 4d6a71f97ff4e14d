#pragma once
// Runs number tests once in the "C" locale and once in a locale whose decimal point is ",", so
// that nothing the C library does under a user's locale leaks into number texts.

#include <clocale>
#include <string>

#include <gtest/gtest.h>

class NumberLocaleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam()
                         << " is missing; generate it with: localedef -i de_DE -f UTF-8 de_DE.UTF-8";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

#define QM_NUMBER_LOCALES ::testing::Values("C", "de_DE.UTF-8")
