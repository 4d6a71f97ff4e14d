/*
 * Picks the data folder from the program's place on disk and switches the process-wide
 * translations between German and none.
 */
#include "app/AppLanguage.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

wxString AppLanguage::DataDir(const wxString& programDir) {
    wxFileName installed = wxFileName::DirName(programDir + "/../share/quarvelmatix");
    if (!installed.DirExists()) return programDir;
    // Resolves the "..": a program in "/usr/bin" gets "/usr/share/quarvelmatix".
    installed.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return installed.GetPath();
}

bool AppLanguage::Choose(const wxString& dataDir) {
    if (!wxDirExists(GermanDir(dataDir))) {
        wxTranslations::Set(nullptr);
        return false;
    }
    wxLogNull quiet;
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dataDir);
    auto* translations = new wxTranslations;
    translations->SetLanguage("de");
    translations->AddStdCatalog();
    translations->AddCatalog("de");
    translations->AddCatalog(Catalogue);
    // The toolkit takes ownership and deletes the translations set before, so nothing is freed
    // here.
    wxTranslations::Set(translations);
    return true;
}
