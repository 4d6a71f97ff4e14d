#include "platform/UserLocale.h"

#include <cwchar>
#include <langinfo.h>

UserLocale::UserLocale(const char* name) {
    locale_ = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name ? name : "", nullptr);
    valid_ = locale_ != nullptr;
    if (!valid_) locale_ = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "C", nullptr);
}

UserLocale::~UserLocale() {
    if (locale_) freelocale(locale_);
}

std::wstring UserLocale::DecimalSeparator() const {
    if (!locale_) return L".";
    const char* radix = nl_langinfo_l(RADIXCHAR, locale_);
    if (!radix || !*radix) return L".";
    // The radix is encoded in the locale's own character set; decode it with that locale
    // for this thread only.
    locale_t previous = uselocale(locale_);
    std::mbstate_t state{};
    const char* source = radix;
    wchar_t wide[8] = {};
    size_t n = std::mbsrtowcs(wide, &source, 7, &state);
    uselocale(previous);
    if (n == static_cast<size_t>(-1) || n == 0) return L".";
    return std::wstring(wide, n);
}
