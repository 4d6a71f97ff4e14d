#include "expr/QMSettings.h"

#include "platform/UserLocale.h"

QMSettings& Settings() {
    static QMSettings settings;
    return settings;
}

void QMSettings::ReadLocaleSeparators() {
    const std::wstring decimal = UserLocale().DecimalSeparator();
    WinFormat.DecimalSeparator = decimal.c_str();
    WinFormat.ListSeparator = decimal == L"," ? L";" : L",";
    WinFormat.LeadingZero = 1;
    // Numbers are formatted in the "C" locale whatever the process locale is.
    CrtDecimalPoint = UserLocale("C").DecimalSeparator().c_str();
}
