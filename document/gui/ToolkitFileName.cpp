/*
 * Converts a file name by turning one side's wide text into bytes and these into the other side's
 * wide text, and returns the name unchanged when a step yields nothing. A separate function makes
 * names fit to show.
 */
#include "document/gui/ToolkitFileName.h"

#include "platform/FileSystemName.h"

#include <wx/strconv.h>

#include <string>

wxString ToolkitFileName::FromToolkit(const wxString& name) {
    if (name.empty()) return name;
    const wxCharBuffer bytes = wxConvFileName->cWC2MB(name.wc_str());
    if (!bytes.data() || bytes.length() == 0) return name;
    return wxString(FileSystemName::ToWide(std::string(bytes.data(), bytes.length())));
}

wxString ToolkitFileName::ToToolkit(const wxString& name) {
    std::string bytes;
    if (!FileSystemName::ToBytes(name.wc_str(), bytes)) return name;
    const wxWCharBuffer wide = wxConvFileName->cMB2WC(bytes.c_str());
    return wide.data() && wide.length() > 0 ? wxString(wide) : name;
}

wxString ToolkitFileName::ForDisplay(const wxString& name) {
    wxString shown;
    shown.reserve(name.length());
    for (const wxUniChar c : name) {
        const auto code = static_cast<unsigned long>(c.GetValue());
        // D800 to DFFF are surrogates, which are not characters on their own.
        shown += code >= 0xD800 && code <= 0xDFFF ? wxUniChar(0xFFFD) : c;
    }
    return shown;
}
