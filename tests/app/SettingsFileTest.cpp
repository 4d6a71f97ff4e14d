#include "app/SettingsFile.h"
#include "app/SettingsStore.h"
#include "TempFolder.h"

#include "expr/QMSettings.h"

#include <wx/ffile.h>
#include <wx/filefn.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void WriteText(const wxString& path, const wxString& text) {
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(text, wxConvUTF8);
}

wxString ReadText(const wxString& path) {
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    return text;
}

TEST(SettingsFile, LivesInTheXdgConfigurationFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/qm-xdg-test", 1);
    EXPECT_EQ("/tmp/qm-xdg-test/Quarvelmatix 5.conf", SettingsFile::UserFilePath());
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFile, CreatesTheFolderAndWritesOnSave) {
    TempFolder temp;
    const wxString user = temp / "sub/dir/Quarvelmatix 5.conf";
    {
        auto config = SettingsFile::Open(user, temp / "system.conf");
        config->Write("/Formats/Numberformat", 1L);
        EXPECT_TRUE(SettingsFile::Save(*config));
    }
    EXPECT_TRUE(ReadText(user).Contains("Numberformat=1"));
}

TEST(SettingsFile, TheSystemFileFillsValuesTheUserFileLacks) {
    TempFolder temp;
    WriteText(temp / "system.conf", "[Diagram]\nUndoCount=7\n[Formats]\nNumberformat=1\n");
    WriteText(temp / "user.conf", "[Formats]\nNumberformat=0\n");
    auto config = SettingsFile::Open(temp / "user.conf", temp / "system.conf");
    AppSettings app;
    QMSettings shared;
    SettingsStore::Read(*config, app, shared, nullptr);
    EXPECT_EQ(7, app.UndoCount);
    EXPECT_EQ(0, app.Numberformat);
}

TEST(SettingsFile, ADamagedFileIsSetAsideAndTheDefaultsAreUsed) {
    const char* damaged[] = {
        "[Formats\nOptions=12\n",          // unclosed group
        "[Formats] trailing\nOptions=12\n",  // text after a group header
        "Options\n",                        // no "="
        "[Formats]\n=12\n",                 // no name (the toolkit's parser asserts)
        "[Formats]\nOptions=12\n[Win",  // cut off inside a group header
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        TempFolder temp;
        const wxString user = temp / "user.conf";
        {
            wxFFile file(user, "wb");
            file.Write(text, std::char_traits<char>::length(text));
        }
        auto config = SettingsFile::Open(user, temp / "none.conf");
        ASSERT_TRUE(config);
        AppSettings app;
        QMSettings shared;
        SettingsStore::Read(*config, app, shared, nullptr);
        EXPECT_EQ(1133u, shared.Options);
        EXPECT_TRUE(wxFileExists(user + ".damaged"));
        SettingsStore::Write(*config, app, shared, nullptr);
        EXPECT_TRUE(SettingsFile::Save(*config));
        EXPECT_TRUE(ReadText(user).Contains("Options=1135"));
    }
}

TEST(SettingsFile, AFailedWriteKeepsTheOldFile) {
    TempFolder temp;
    const wxString user = temp / "dir/user.conf";
    auto config = SettingsFile::Open(user, temp / "none.conf");
    WriteText(user, "[Formats]\nNumberformat=1\n");
    // The folder becomes a file, so no new file can be made beside the old one.
    ASSERT_TRUE(wxRenameFile(user, temp / "kept.conf"));
    ASSERT_TRUE(wxFileName::Rmdir(temp / "dir"));
    WriteText(temp / "dir", "not a folder");
    config->Write("/Formats/Numberformat", 0L);
    EXPECT_FALSE(SettingsFile::Save(*config));
    EXPECT_EQ("not a folder", ReadText(temp / "dir"));
}

}  // namespace
