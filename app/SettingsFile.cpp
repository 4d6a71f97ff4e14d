#include "app/SettingsFile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/convauto.h>
#include <wx/mstream.h>
#include <wx/msgout.h>
#include <wx/sstream.h>
#include <wx/stdpaths.h>
#include <wx/wfstream.h>

#include <cstdint>

namespace {

// Counts the complaints the configuration parser logs instead of showing them to the user.
class ComplaintCounter : public wxLog {
public:
    ComplaintCounter() : previous_(wxLog::SetActiveTarget(this)) {}
    ~ComplaintCounter() override { wxLog::SetActiveTarget(previous_); }
    int Count() const { return count_; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Warning) ++count_;
    }

private:
    wxLog* previous_;
    int count_ = 0;
};

// Counts the toolkit's asserts meanwhile: its parser asserts on some damaged lines (a line
// that starts with "="), which would otherwise open an assert box at start-up.
class AssertCounter {
public:
    AssertCounter() : previous_(wxSetAssertHandler(&Count)) { count_ = 0; }
    ~AssertCounter() { wxSetAssertHandler(previous_); }
    int Count() const { return count_; }

private:
    static void Count(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++count_; }

    static inline int count_ = 0;
    wxAssertHandler_t previous_;
};

// The parser decodes the bytes as their byte-order mark says, and its UTF-16 and UTF-32
// decoders pass on code units that are no characters (lone surrogates, values beyond
// U+10FFFF). No text can hold those: writing the settings back would assert in the toolkit.
// The bytes are decoded here the same way first, and such a file counts as damaged.
bool HoldsOnlyCharacters(const char* data, std::size_t size) {
    if (size == 0) return true;
    wxConvAuto conversion;
    std::size_t length = 0;
    const wxWCharBuffer text = conversion.cMB2WC(data, size, &length);
    if (!text.data()) return false;  // not even text in the encoding it claims
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    }
    return true;
}

// Settings problems go to the standard error stream: a message box at start-up or exit would
// stop an unattended run.
void Note(const wxString& text) { wxMessageOutputStderr().Output(text); }

std::unique_ptr<wxFileConfig> InMemory() {
    wxStringInputStream empty(wxString{});
    return std::make_unique<wxFileConfig>(empty);
}

}  // namespace

wxString SettingsFile::UserFilePath() {
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return paths.GetUserConfigDir() + "/" +
           paths.MakeConfigFileName(AppName, wxStandardPaths::ConfigFileConv_Ext);
}

wxString SettingsFile::SystemFilePath() { return wxFileConfig::GetGlobalFileName(AppName); }

bool SettingsFile::IsReadable(const wxString& path) {
    ComplaintCounter quiet;
    wxFileInputStream stream(path);
    return stream.IsOk() && Parse(stream);
}

std::unique_ptr<wxFileConfig> SettingsFile::Parse(wxInputStream& stream) {
    wxMemoryOutputStream bytes;
    stream.Read(bytes);
    const wxStreamBuffer& buffer = *bytes.GetOutputStreamBuffer();
    const char* data = static_cast<const char*>(buffer.GetBufferStart());
    const std::size_t size = bytes.GetLength();
    if (!HoldsOnlyCharacters(data, size)) return nullptr;
    wxMemoryInputStream text(data, size);
    ComplaintCounter complaints;
    AssertCounter asserts;
    auto parsed = std::make_unique<wxFileConfig>(text);
    if (complaints.Count() || asserts.Count()) return nullptr;
    return parsed;
}

std::unique_ptr<wxFileConfig> SettingsFile::Open() { return Open(UserFilePath(), SystemFilePath()); }

std::unique_ptr<wxFileConfig> SettingsFile::Open(const wxString& userPath, const wxString& systemPath) {
    const wxFileName user(userPath);
    if (!wxFileName::Mkdir(user.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        Note(wxString::Format("The settings folder %s cannot be created; settings are not kept.", user.GetPath()));
        return InMemory();
    }
    if (user.FileExists() && !IsReadable(userPath)) {
        const wxString aside = userPath + ".damaged";
        if (!wxRenameFile(userPath, aside, true)) {
            Note(wxString::Format("The settings file %s cannot be read; the defaults are used.", userPath));
            return InMemory();
        }
        Note(wxString::Format("The settings file %s cannot be read and was moved to %s; the defaults are used.",
                              userPath, aside));
    }
    const bool systemUsable = wxFileExists(systemPath) && IsReadable(systemPath);
    ComplaintCounter quiet;
    return std::make_unique<wxFileConfig>(
        AppName, wxString(), userPath, systemUsable ? systemPath : wxString(),
        wxCONFIG_USE_LOCAL_FILE | (systemUsable ? wxCONFIG_USE_GLOBAL_FILE : 0));
}

bool SettingsFile::Save(wxFileConfig& config) {
    bool saved = false;
    {
        ComplaintCounter quiet;
        saved = config.Flush() && quiet.Count() == 0;
    }
    if (!saved) Note("The settings could not be written; the previous settings file is kept.");
    return saved;
}
