#pragma once
// Where the settings live on Linux: "Quarvelmatix 5.conf" in the user's XDG configuration
// folder, with a read-only system-wide file as fallback for values the user's file lacks.

#include <wx/fileconf.h>
#include <wx/string.h>

#include <memory>

class SettingsFile {
public:
    static constexpr const char* AppName = "Quarvelmatix 5";

    // The user's file, e.g. ~/.config/Quarvelmatix 5.conf.
    static wxString UserFilePath();
    static wxString SystemFilePath();

    // Opens the store over the user's and the system's file, creating the user's folder first.
    // A user file that cannot be read or parsed is moved aside to "<name>.damaged" with a
    // message in the log, so the program starts with the defaults and writes a fresh file; when
    // even that fails, the store lives in memory only. Writing happens when the returned object
    // is flushed or destroyed and replaces the file only once the new one is complete.
    static std::unique_ptr<wxFileConfig> Open();
    static std::unique_ptr<wxFileConfig> Open(const wxString& userPath, const wxString& systemPath);

    // Writes pending changes; false (with a note on the standard error stream) when the file
    // could not be replaced, in which case the old one stays as it was.
    static bool Save(wxFileConfig& config);

    // The settings of a text, or null when the toolkit's parser complains about any line or
    // the text, decoded as its byte-order mark says, holds code units that are no characters.
    static std::unique_ptr<wxFileConfig> Parse(wxInputStream& stream);
    // True when the file exists and parses without a complaint.
    static bool IsReadable(const wxString& path);
};
