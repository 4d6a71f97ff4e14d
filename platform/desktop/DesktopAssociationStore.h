#pragma once
// The association as the Linux desktop keeps it for one user, below the user's data folder:
// a shared-mime-info package for the extension's key, a Desktop Entry for the document type's
// keys (its open command is the entry's Exec line), and an icon file for a DefaultIcon key.
// Keys live in memory while a run creates them; a key counts as present when the file it belongs
// to exists. Finish writes the files of the created keys, removes the files whose top key was
// deleted, and updates the desktop's databases by running their tools.

#include "platform/desktop/AssociationStore.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class DesktopAssociationStore : public AssociationStore {
public:
    // PNG bytes of the program's icon with the given number; empty when there is none.
    using IconSource = std::function<std::string(int index)>;
    // Runs a tool from its argument vector to its end: its exit status, -1 when it could not
    // be started.
    using ToolRunner = std::function<int(const std::vector<wxString>&)>;

    // dataHome: the user's data folder; programName: the program's name as a menu shows it
    // (its lower case names the files).
    DesktopAssociationStore(const wxString& dataHome, const wxString& programName, IconSource icons,
                            ToolRunner runner);

    // $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    static wxString UserDataHome();

    bool CreateKey(const wxString& key) override;
    bool SetValue(const wxString& key, const wxString& name, const wxString& value) override;
    bool DeleteKey(const wxString& key) override;
    bool Finish(const AssociationReport& report) override;

    wxString DesktopEntryPath() const;
    wxString MimePackagePath() const;
    // The icon of a document type: <data>/icons/hicolor/48x48/mimetypes/<name>.png.
    wxString IconPath(const wxString& documentType) const;
    static wxString IconName(const wxString& documentType);

    wxString DesktopEntryText(const wxString& documentType) const;
    wxString MimePackageText(const wxString& extension) const;

private:
    wxString FileOf(const wxString& key) const;
    static bool IsTopKey(const wxString& key);
    static bool IsIconKey(const wxString& key);
    wxString Value(const wxString& key, const wxString& name) const;
    bool Write(const wxString& path, const std::string& bytes, const AssociationReport& report) const;
    bool Remove(const wxString& path, const AssociationReport& report) const;
    bool WriteCreated(const AssociationReport& report, bool& applications, bool& mime) const;
    bool Update(const std::vector<wxString>& command, const AssociationReport& report) const;

    wxString dataHome_;
    wxString programName_;
    IconSource icons_;
    ToolRunner runner_;
    std::map<wxString, std::map<wxString, wxString>> keys_;
    std::set<wxString> deleted_;
    std::set<wxString> filesToRemove_;
};
