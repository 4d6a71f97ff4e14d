/*
 * Builds quoted arguments and escaped string values for Desktop Entry files, one character at a
 * time.
 */
#include "platform/desktop/DesktopEntryText.h"

wxString DesktopEntryText::QuoteArgument(const wxString& argument) {
    wxString quoted = "\"";
    for (const wxUniChar c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // With the quotes added, 5%$ becomes "5%%\$".
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

wxString DesktopEntryText::EscapeString(const wxString& value) {
    wxString escaped;
    for (const wxUniChar c : value) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '\n') escaped += "\\n";
        else if (c == '\r') escaped += "\\r";
        else if (c == '\t') escaped += "\\t";
        else if (c == ' ' && escaped.empty()) escaped += "\\s";
        else escaped += c;
    }
    return escaped;
}
