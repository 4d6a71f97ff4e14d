/*
 * Turns a tree of keys and values into the files by which a Linux desktop knows a document type
 * for one user. CreateKey, SetValue and DeleteKey change memory only: keys_ holds what is to be
 * written, filesToRemove_ the files that are to go, and deleted_ the keys deleted so far. Finish
 * does the disk work from these: it removes, then writes, then runs the database tools. Each text
 * draws on several keys at once, so a run has to create its keys and set their values before it
 * calls Finish.
 */
#include "platform/desktop/DesktopAssociationStore.h"

#include "platform/AtomicFileWriter.h"
#include "platform/desktop/DesktopEntryText.h"
#include "platform/FileSystemName.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <utility>

namespace {

wxString TopOf(const wxString& key) { return key.BeforeFirst('\\'); }

// Works character by character, so the '&' of an inserted entity is not escaped again. The double
// quote is covered because the results also stand inside attributes.
wxString XmlEscaped(const wxString& text) {
    wxString escaped;
    for (const wxUniChar c : text) {
        if (c == '&') escaped += "&amp;";
        else if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else if (c == '"') escaped += "&quot;";
        else escaped += c;
    }
    return escaped;
}

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// The number behind the last ',' of an icon value ("program,1"); 0 without one.
int IconIndex(const wxString& value) {
    long index = 0;
    // The ',' is looked for first because AfterLast gives the whole string when there is none: "7"
    // would be read as index 7. "program,x", "program,-1" and "program,1001" all give 0.
    if (value.Find(',', true) == wxNOT_FOUND || !value.AfterLast(',').ToLong(&index) || index < 0 ||
        index > 1000)
        return 0;
    return static_cast<int>(index);
}

}  // namespace

DesktopAssociationStore::DesktopAssociationStore(const wxString& dataHome, const wxString& programName,
                                                 IconSource icons, ToolRunner runner)
    : dataHome_(dataHome), programName_(programName), icons_(std::move(icons)), runner_(std::move(runner)) {}

wxString DesktopAssociationStore::UserDataHome() {
    wxString home;
    // An empty variable is not an absolute path either, so it falls through to the home folder.
    if (wxGetEnv("XDG_DATA_HOME", &home) && wxFileName(home).IsAbsolute()) return home;
    return wxGetHomeDir() + "/.local/share";
}

wxString DesktopAssociationStore::DesktopEntryPath() const {
    return dataHome_ + "/applications/" + programName_.Lower() + ".desktop";
}

wxString DesktopAssociationStore::MimePackagePath() const {
    return dataHome_ + "/mime/packages/" + programName_.Lower() + ".xml";
}

wxString DesktopAssociationStore::IconPath(const wxString& documentType) const {
    return dataHome_ + "/icons/hicolor/48x48/mimetypes/" + IconName(documentType) + ".png";
}

// The icon file and the references to it in both texts share this name, which is how the desktop
// finds the file: "App.Doc" gives "app-doc".
wxString DesktopAssociationStore::IconName(const wxString& documentType) {
    wxString name = documentType.Lower();
    name.Replace(".", "-");
    return name;
}

bool DesktopAssociationStore::IsIconKey(const wxString& key) {
    // Without a '\' AfterLast returns the whole key, so the second test keeps a top key named
    // "DefaultIcon" from counting as an icon.
    return key.AfterLast('\\') == "DefaultIcon" && key.Contains("\\");
}

// The extension's keys belong to the MIME package, a DefaultIcon key to its icon, every other
// key of a document type to the Desktop Entry.
wxString DesktopAssociationStore::FileOf(const wxString& key) const {
    // Tested first, so a key below an extension, such as ".abc\Sub", belongs to the package too.
    if (key.StartsWith(".")) return MimePackagePath();
    if (IsIconKey(key)) return IconPath(TopOf(key));
    return DesktopEntryPath();
}

// Deleting the key that a file stands for removes the file.
bool DesktopAssociationStore::IsTopKey(const wxString& key) {
    return !key.Contains("\\") || IsIconKey(key);
}

// A missing key and a missing value both give the empty string, which the callers treat as not
// set.
wxString DesktopAssociationStore::Value(const wxString& key, const wxString& name) const {
    const auto k = keys_.find(key);
    if (k == keys_.end()) return {};
    const auto v = k->second.find(name);
    return v == k->second.end() ? wxString() : v->second;
}

bool DesktopAssociationStore::CreateKey(const wxString& key) {
    if (key.empty() || key.StartsWith("\\") || key.EndsWith("\\")) return false;
    // Keeps the values of a key that exists already. A removal noted earlier for its file stays
    // noted, which does no harm because Finish removes before it writes.
    keys_[key];
    deleted_.erase(key);
    return true;
}

bool DesktopAssociationStore::SetValue(const wxString& key, const wxString& name, const wxString& value) {
    const auto k = keys_.find(key);
    if (k == keys_.end()) return false;
    k->second[name] = value;
    return true;
}

bool DesktopAssociationStore::DeleteKey(const wxString& key) {
    // Files stay on disk until Finish, so without deleted_ a second deletion of the same key would
    // still find the file and succeed.
    if (key.empty() || deleted_.count(key)) return false;
    const wxString file = FileOf(key);
    if (!keys_.count(key) && !wxFileExists(file)) return false;
    deleted_.insert(key);
    keys_.erase(key);
    // A lower key such as "App.Doc\Shell" is only marked as deleted; the entry's file goes with
    // the top key "App.Doc".
    if (IsTopKey(key)) filesToRemove_.insert(file);
    return true;
}

wxString DesktopAssociationStore::DesktopEntryText(const wxString& documentType) const {
    wxString mimeTypes;
    for (const auto& [key, values] : keys_) {
        // Counts the extension keys in keys_ whose default value names this document type. Each
        // content type is closed by ';', as in "application/x-a;application/x-b;".
        if (!key.StartsWith(".") || key.Contains("\\") || Value(key, "") != documentType) continue;
        const wxString type = Value(key, "Content Type");
        if (!type.empty()) mimeTypes += DesktopEntryText::EscapeString(type) + ";";
    }
    wxString text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + DesktopEntryText::EscapeString(programName_) + "\n";
    // The command gets only the string level of escaping here; quotes around its arguments have to
    // be in the stored value already.
    text += "Exec=" + DesktopEntryText::EscapeString(Value(documentType + "\\Shell\\Open\\Command", "")) + "\n";
    if (keys_.count(documentType + "\\DefaultIcon")) text += "Icon=" + IconName(documentType) + "\n";
    if (!mimeTypes.empty()) text += "MimeType=" + mimeTypes + "\n";
    // The entry serves opening documents; the program gets no menu item of its own.
    text += "NoDisplay=true\nTerminal=false\n";
    return text;
}

wxString DesktopAssociationStore::MimePackageText(const wxString& extension) const {
    const wxString documentType = Value(extension, "");
    wxString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    text += "  <mime-type type=\"" + XmlEscaped(Value(extension, "Content Type")) + "\">\n";
    const wxString comment = Value(documentType, "");
    if (!comment.empty()) text += "    <comment>" + XmlEscaped(comment) + "</comment>\n";
    if (!documentType.empty() && keys_.count(documentType + "\\DefaultIcon"))
        text += "    <icon name=\"" + XmlEscaped(IconName(documentType)) + "\"/>\n";
    // The extension brings its own dot: ".abc" gives the pattern "*.abc".
    text += "    <glob pattern=\"*" + XmlEscaped(extension) + "\"/>\n";
    text += "  </mime-type>\n</mime-info>\n";
    return text;
}

// Missing parent folders are created on the way. The first step that fails stops the rest, and
// whichever it was, there is one report with the path as its caption.
bool DesktopAssociationStore::Write(const wxString& path, const std::string& bytes,
                                    const AssociationReport& report) const {
    std::string target;
    const wxString folder = wxFileName(path).GetPath();
    bool ok = FileSystemName::ToBytes(path.wc_str(), target) &&
              (wxDirExists(folder) || wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    if (ok) {
        AtomicFileWriter writer(target);
        ok = writer.Open() && writer.Commit(bytes);
    }
    if (!ok) report("Error writing file", path);
    return ok;
}

// Removes the file; an icon's folders go too when it leaves them empty. The folders of the
// databases stay: their tools need them.
bool DesktopAssociationStore::Remove(const wxString& path, const AssociationReport& report) const {
    // A file that is already gone counts as removed.
    if (wxFileExists(path) && !wxRemoveFile(path)) {
        report("Error deleting file", path);
        return false;
    }
    if (!path.StartsWith(dataHome_ + "/icons/")) return true;
    wxFileName folder = wxFileName::DirName(wxFileName(path).GetPath());
    const wxString top = wxFileName::DirName(dataHome_).GetFullPath();
    // Climbs from the icon's folder towards the data folder, which itself stays. A folder that is
    // not empty, or cannot be opened or removed, ends the climb without counting as a failure.
    while (folder.GetDirCount() > 0 && folder.GetFullPath() != top && folder.GetFullPath().StartsWith(top)) {
        wxDir dir(folder.GetFullPath());
        if (!dir.IsOpened() || dir.HasFiles() || dir.HasSubDirs()) break;
        if (!wxFileName::Rmdir(folder.GetFullPath())) break;
        folder.RemoveLastDir();
    }
    return true;
}

bool DesktopAssociationStore::WriteCreated(const AssociationReport& report, bool& applications,
                                           bool& mime) const {
    bool ok = true;
    for (const auto& [key, values] : keys_) {
        if (key.StartsWith(".") && !key.Contains("\\")) {
            if (Value(key, "Content Type").empty()) continue;
            // Write stands before "&& ok" so that an earlier failure does not skip this file; the
            // other calls here and in Finish keep the same order.
            ok = Write(MimePackagePath(), Utf8(MimePackageText(key)), report) && ok;
            mime = true;
        } else if (IsIconKey(key)) {
            const std::string png = icons_ ? icons_(IconIndex(Value(key, ""))) : std::string();
            if (png.empty()) {
                report("Error writing file", IconPath(TopOf(key)));
                ok = false;
                continue;
            }
            ok = Write(IconPath(TopOf(key)), png, report) && ok;
        } else if (!key.Contains("\\")) {
            // A document type without an open command yields no entry and is no failure, like an
            // extension without a content type above.
            if (Value(key + "\\Shell\\Open\\Command", "").empty()) continue;
            ok = Write(DesktopEntryPath(), Utf8(DesktopEntryText(key)), report) && ok;
            applications = true;
        }
    }
    return ok;
}

bool DesktopAssociationStore::Update(const std::vector<wxString>& command,
                                     const AssociationReport& report) const {
    // A missing runner or any status but 0 is a failure, yet the files written before stay. The
    // command must not be empty, since its first element names the tool in the report.
    if (runner_ && runner_(command) == 0) return true;
    report("Error updating database", command.front());
    return false;
}

bool DesktopAssociationStore::Finish(const AssociationReport& report) {
    bool applications = false;
    bool mime = false;
    bool ok = true;
    // Removal has to come first: a key deleted and then created again has its file in both steps,
    // and the new file must be the one that remains.
    for (const wxString& file : filesToRemove_) {
        ok = Remove(file, report) && ok;
        applications = applications || file == DesktopEntryPath();
        mime = mime || file == MimePackagePath();
    }
    ok = WriteCreated(report, applications, mime) && ok;
    // The tools read the finished folders, so they run last, each only when a file of its own
    // folder was concerned. A change of icons alone runs neither.
    if (applications) ok = Update({"update-desktop-database", dataHome_ + "/applications"}, report) && ok;
    if (mime) ok = Update({"update-mime-database", dataHome_ + "/mime"}, report) && ok;
    filesToRemove_.clear();
    return ok;
}
