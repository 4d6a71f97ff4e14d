#pragma once
// Reads the separators of a locale without switching the process's C locale, so that number
// reading and formatting elsewhere keep their fixed notation.

#include <locale.h>
#include <string>

class UserLocale {
public:
    // The empty name means the user's environment (LC_ALL, LC_NUMERIC, LANG).
    explicit UserLocale(const char* name = "");
    ~UserLocale();
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

    // False when the named locale does not exist; the "C" locale's values are given then.
    bool IsValid() const { return valid_; }
    std::wstring DecimalSeparator() const;

private:
    locale_t locale_ = nullptr;
    bool valid_ = false;
};
