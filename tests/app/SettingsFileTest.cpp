/*
 * Checks where the settings file lives, how a user file and a system file combine, and what
 * happens when a file is damaged or cannot be written. Text or raw bytes go into a TempFolder,
 * SettingsFile::Open makes a configuration from the two paths, and SettingsStore::Read copies it
 * into AppSettings and QMSettings. SettingsStore::Write and SettingsFile::Save take the way back
 * to disk. The damage tests rely on the defaults being recognisable: Options is 1133 unless a file
 * supplied another value.
 */
#include "app/SettingsFile.h"
#include "app/SettingsStore.h"
#include "TempFolder.h"

#include "expr/QMSettings.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Binary mode keeps the line ends as given. A failed ASSERT_TRUE leaves this helper but not the
// calling test.
void WriteText(const wxString& path, const wxString& text) {
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(text, wxConvUTF8);
}

// A file that cannot be opened gives an empty text, so a Contains check on it fails.
wxString ReadText(const wxString& path) {
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    return text;
}

TEST(SettingsFile, LivesInTheXdgConfigurationFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string because setenv may overwrite the storage that getenv points to.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/qm-xdg-test", 1);
    EXPECT_EQ("/tmp/qm-xdg-test/Quarvelmatix 5.conf", SettingsFile::UserFilePath());
    // A variable that was unset before is removed again, not left behind as an empty one.
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFile, CreatesTheFolderAndWritesOnSave) {
    TempFolder temp;
    // Neither "sub" nor "dir" exists in the fresh folder.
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
    // UndoCount stands only in the system file, so 7 comes through; Numberformat stands in both,
    // and the user's 0 wins over the system's 1.
    EXPECT_EQ(7, shared.UndoCount);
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
        // No "none.conf" is ever made, so no system value can take the place of a default.
        auto config = SettingsFile::Open(user, temp / "none.conf");
        ASSERT_TRUE(config);
        AppSettings app;
        QMSettings shared;
        SettingsStore::Read(*config, app, shared, nullptr);
        // Not the 12 that some of the damaged texts hold: nothing is taken from the part before
        // the damage.
        EXPECT_EQ(1133u, shared.Options);
        EXPECT_TRUE(wxFileExists(user + ".damaged"));
        SettingsStore::Write(*config, app, shared, nullptr);
        EXPECT_TRUE(SettingsFile::Save(*config));
        // The store sets the bit of value 2 when writing, so 1133 becomes 1135. Finding it under
        // the old name shows that a new file took the place of the one set aside.
        EXPECT_TRUE(ReadText(user).Contains("Options=1135"));
    }
}

// The settings text "[Formats] Options=12 Name=a<inside>" in code units of the given width
// (2 or 4 bytes), behind a byte-order mark.
std::string Encoded(std::uint32_t inside, int width, bool bigEndian) {
    std::string bytes;
    auto put = [&](std::uint32_t unit) {
        for (int i = 0; i < width; ++i) {
            // With four bytes and big-endian order, i = 0 shifts by 24 and puts the highest byte
            // first; little-endian order starts with a shift of 0.
            const int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
            bytes += static_cast<char>((unit >> shift) & 0xFF);
        }
    };
    put(0xFEFF);
    for (char c : std::string("[Formats]\nOptions=12\nName=a")) put(static_cast<unsigned char>(c));
    put(inside);
    put('\n');
    return bytes;
}

// ADD_FAILURE records the assert and lets the test run on, so the remaining cases are still tried.
void FailOnAssert(const wxString& file, int line, const wxString&, const wxString& condition,
                  const wxString& message) {
    ADD_FAILURE() << "toolkit assert at " << file << ":" << line << ": " << condition << " " << message;
}

// A file whose byte-order mark makes the toolkit decode code units that are no characters
// (lone surrogates, values beyond U+10FFFF) is damaged: set aside, not read into settings
// that could never be written back. Whatever the bytes, nothing asserts.
TEST(SettingsFile, CodeUnitsThatAreNoCharactersMakeTheFileDamaged) {
    const wxAssertHandler_t previous = wxSetAssertHandler(FailOnAssert);
    // Either accepts both answers of IsReadable, but the later checks must still agree with the
    // answer given.
    enum Outcome { Damaged, Readable, Either };
    struct Case {
        const char* name;
        std::string bytes;
        Outcome outcome;
    };
    const std::string utf32 = Encoded(0xE4, 4, true);
    // The cut 4 * 28 + 3 keeps the mark, the 27 characters up to "Name=a" and three of the four
    // bytes of the unit after them.
    const Case cases[] = {
        {"UTF-32 BE beyond U+10FFFF", Encoded(0xFFFFFFFF, 4, true), Damaged},
        {"UTF-32 BE U+110000", Encoded(0x110000, 4, true), Damaged},
        {"UTF-32 LE lone surrogate", Encoded(0xD800, 4, false), Damaged},
        {"UTF-16 LE lone surrogate", Encoded(0xD800, 2, false), Damaged},
        // The toolkit reads a byte beyond the text; a last code unit cut short by one byte
        // would be completed by it.
        {"UTF-32 BE cut off by one byte", utf32.substr(0, utf32.size() - 1), Damaged},
        {"UTF-32 beyond U+10FFFF, cut off", Encoded(0xFFFFFFFF, 4, true).substr(0, 4 * 28 + 3), Damaged},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Formats]\nOptions=12\nName=\xC3\xA4\n", Readable},
        {"UTF-8 surrogate bytes", "[Formats]\nOptions=12\nName=\xED\xA0\x80\xF4\x90\x80\x80\n", Either},
        {"UTF-32 BE", utf32, Either},
        {"UTF-16 BE", Encoded(0x20AC, 2, true), Either},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const wxString user = temp / "user.conf";
        {
            wxFFile file(user, "wb");
            file.Write(c.bytes.data(), c.bytes.size());
        }
        const bool readable = SettingsFile::IsReadable(user);
        if (c.outcome != Either) EXPECT_EQ(c.outcome == Readable, readable);
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        // Whatever Parse accepts must also be possible to save, since a setting that cannot be
        // written back would be lost later.
        if (auto parsed = SettingsFile::Parse(stream)) {
            wxStringOutputStream out;
            EXPECT_TRUE(parsed->Save(out));
        }
        auto config = SettingsFile::Open(user, temp / "none.conf");
        ASSERT_TRUE(config);
        AppSettings app;
        QMSettings shared;
        SettingsStore::Read(*config, app, shared, nullptr);
        // The 12 comes from the file, 1133 from the defaults, so Open has to judge the file as
        // IsReadable did.
        EXPECT_EQ(readable ? 12u : 1133u, shared.Options);
        EXPECT_EQ(!readable, wxFileExists(user + ".damaged"));
        SettingsStore::Write(*config, app, shared, nullptr);
        EXPECT_TRUE(SettingsFile::Save(*config));
    }
    wxSetAssertHandler(previous);
}

TEST(SettingsFile, AFailedWriteKeepsTheOldFile) {
    TempFolder temp;
    const wxString user = temp / "dir/user.conf";
    // Open has to make the folder "dir" here: nothing else in the test does, and WriteText needs
    // it.
    auto config = SettingsFile::Open(user, temp / "none.conf");
    WriteText(user, "[Formats]\nNumberformat=1\n");
    // The folder becomes a file, so no new file can be made beside the old one.
    ASSERT_TRUE(wxRenameFile(user, temp / "kept.conf"));
    // Rmdir without flags removes just an empty folder, which is why the file was moved out first.
    ASSERT_TRUE(wxFileName::Rmdir(temp / "dir"));
    WriteText(temp / "dir", "not a folder");
    config->Write("/Formats/Numberformat", 0L);
    EXPECT_FALSE(SettingsFile::Save(*config));
    EXPECT_EQ("not a folder", ReadText(temp / "dir"));
}

}  // namespace
