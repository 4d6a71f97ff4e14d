#pragma once
// The program speaks English unless a "de" folder stands in its data folder; then the German
// catalogues found there are used. English reads no catalogue file at all.

#include <wx/string.h>

class AppLanguage {
public:
    static constexpr const char* Catalogue = "qm5de";

    // The program's data folder: <prefix>/share/quarvelmatix next to an installed program,
    // the program's own folder in the build tree.
    static wxString DataDir(const wxString& programDir);
    static wxString GermanDir(const wxString& dataDir) { return dataDir + "/de"; }

    // Installs the German translations when the "de" folder exists (the toolkit's own
    // catalogue, "de" and "qm5de", looked up below dataDir); otherwise removes any
    // translations. Returns whether German was chosen. Missing catalogues stay silent.
    static bool Choose(const wxString& dataDir);
};
