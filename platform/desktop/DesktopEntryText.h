#pragma once
// The quoting rules of freedesktop.org Desktop Entry files. An Exec value is quoted twice:
// first each argument by the rules of the Exec key, then the whole line as a string value.

#include <wx/string.h>

class DesktopEntryText {
public:
    // One argument of an Exec line, always in double quotes: '"', '`', '$' and '\' get a
    // backslash, '%' is doubled so that it is no field code.
    static wxString QuoteArgument(const wxString& argument);
    // A string value: backslash, line breaks and tabs as escapes, a leading blank as "\s".
    static wxString EscapeString(const wxString& value);
};
