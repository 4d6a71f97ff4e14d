#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <string>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (wxFileName::GetTempDir() + "/qm-app-XXXXXX").ToStdString();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const wxString& Path() const { return path_; }
    wxString operator/(const wxString& name) const { return path_ + "/" + name; }

private:
    wxString path_;
};
