#pragma once
// Reads and writes the settings in their fixed orders over any configuration object, so the
// same code serves the settings file and the tests' in-memory stores.

#include "app/AppSettings.h"

struct QMSettings;
class wxConfigBase;
class wxFileHistory;

class SettingsStore {
public:
    // Missing values take their defaults; nothing is range-checked. A stored default folder
    // becomes the working directory when it exists.
    static void Read(wxConfigBase& config, AppSettings& app, QMSettings& shared,
                     wxFileHistory* history);
    // Sets OptSettingsWritten in the options before writing them. "/Solver/DbgOut" is never
    // written.
    static void Write(wxConfigBase& config, AppSettings& app, QMSettings& shared,
                      wxFileHistory* history);

    // The code of a one-character style text (0 for an empty text) and back.
    static std::uint32_t StyleCode(const wxString& text);
    static wxString StyleText(std::uint32_t code);
};
