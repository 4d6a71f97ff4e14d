/*
 * Tests registering and removing the document type at two levels. The first tests run the table of
 * keys against a store that only records calls, which fixes their order, their values and the
 * handling of failures. The fixture then uses the desktop store in a temporary data folder, where
 * the same keys end up as a desktop entry, a MIME package and an icon. In both, key operations
 * come first and Finish comes last; failures reach the user through the report callback and make
 * the whole run return false.
 */
#include "app/FileAssociation.h"
#include "platform/desktop/DesktopAssociationStore.h"
#include "platform/desktop/ExternalProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records every call; the calls named in `failing` ("create KEY", "set KEY|NAME",
// "delete KEY", "finish") fail.
class RecordingStore : public AssociationStore {
public:
    std::vector<wxString> calls;
    std::vector<wxString> failing;

    bool CreateKey(const wxString& key) override { return Record("create " + key); }
    bool SetValue(const wxString& key, const wxString& name, const wxString& value) override {
        // The value is stored apart from the call text, also for a call that is made to fail, so
        // entries in failing need only key and name.
        values.push_back(value);
        return Record("set " + key + "|" + name);
    }
    void CloseKey(const wxString& key) override { calls.push_back("close " + key); }
    bool DeleteKey(const wxString& key) override { return Record("delete " + key); }
    bool Finish(const AssociationReport&) override { return Record("finish"); }

    std::vector<wxString> values;

private:
    // The call is logged before the failure is looked up, so failed calls count in calls.size()
    // too.
    bool Record(const wxString& call) {
        calls.push_back(call);
        return std::find(failing.begin(), failing.end(), call) == failing.end();
    }
};

struct Reports {
    std::vector<wxString> lines;  // "caption: text"
    // The callback writes into this object, which therefore has to outlive the run it is passed
    // to.
    AssociationReport Callback() {
        return [this](const wxString& text, const wxString& caption) { lines.push_back(caption + ": " + text); };
    }
};

const wxString Type = "Quarvelmatix.Document.5";

// Each table entry is a create, a set if the entry has a value, and a close. The .mcx key is
// opened twice because it carries two values, the default one and Content Type. Keys such as
// protocol have no value and exist only as parents.
TEST(FileAssociation, RegisteringWritesTheTableFrontToBack) {
    RecordingStore store;
    Reports reports;
    ASSERT_TRUE(RegisterFileType(store, "/opt/q m/quarvelmatix", reports.Callback()));
    EXPECT_TRUE(reports.lines.empty());

    const std::vector<wxString> expected = {
        "create .mcx", "set .mcx|", "close .mcx",
        "create .mcx", "set .mcx|Content Type", "close .mcx",
        "create .mcx\\ShellNew", "set .mcx\\ShellNew|NullFile", "close .mcx\\ShellNew",
        "create " + Type, "set " + Type + "|", "close " + Type,
        "create " + Type + "\\protocol", "close " + Type + "\\protocol",
        "create " + Type + "\\protocol\\StdFileEditing", "close " + Type + "\\protocol\\StdFileEditing",
        "create " + Type + "\\protocol\\StdFileEditing\\verb", "close " + Type + "\\protocol\\StdFileEditing\\verb",
        "create " + Type + "\\protocol\\StdFileEditing\\verb\\0", "set " + Type + "\\protocol\\StdFileEditing\\verb\\0|",
        "close " + Type + "\\protocol\\StdFileEditing\\verb\\0",
        "create " + Type + "\\protocol\\StdFileEditing\\verb\\1", "set " + Type + "\\protocol\\StdFileEditing\\verb\\1|",
        "close " + Type + "\\protocol\\StdFileEditing\\verb\\1",
        "create " + Type + "\\Shell", "close " + Type + "\\Shell",
        "create " + Type + "\\Shell\\Open", "close " + Type + "\\Shell\\Open",
        "create " + Type + "\\Shell\\Open\\Command", "set " + Type + "\\Shell\\Open\\Command|",
        "close " + Type + "\\Shell\\Open\\Command",
        "create " + Type + "\\DefaultIcon", "set " + Type + "\\DefaultIcon|", "close " + Type + "\\DefaultIcon",
        "finish"};
    EXPECT_EQ(expected, store.calls);
    // The open command quotes the program path as one argument; the icon names it bare.
    const std::vector<wxString> values = {Type, "application/Quarvelmatix", "", "Quarvelmatix Arbeitsblatt",
                                          "&Bearbeiten", wxString::FromUTF8("&\xC3\x96" "ffnen"),
                                          "\"/opt/q m/quarvelmatix\" %f", "/opt/q m/quarvelmatix,1"};
    EXPECT_EQ(values, store.values);
}

// Going backwards deletes subkeys before their parents. Although .mcx has two table entries, it is
// deleted once, at its first entry, because by then ShellNew below it is gone.
TEST(FileAssociation, RemovingDeletesEachKeyOnceBackToFront) {
    RecordingStore store;
    Reports reports;
    ASSERT_TRUE(UnregisterFileType(store, reports.Callback()));
    const std::vector<wxString> expected = {
        "delete " + Type + "\\DefaultIcon", "delete " + Type + "\\Shell\\Open\\Command",
        "delete " + Type + "\\Shell\\Open", "delete " + Type + "\\Shell",
        "delete " + Type + "\\protocol\\StdFileEditing\\verb\\1", "delete " + Type + "\\protocol\\StdFileEditing\\verb\\0",
        "delete " + Type + "\\protocol\\StdFileEditing\\verb", "delete " + Type + "\\protocol\\StdFileEditing",
        "delete " + Type + "\\protocol", "delete " + Type, "delete .mcx\\ShellNew", "delete .mcx", "finish"};
    EXPECT_EQ(expected, store.calls);
    EXPECT_TRUE(reports.lines.empty());
}

// A failing step is reported and the run goes on; the run as a whole then fails.
TEST(FileAssociation, EveryFailureIsReportedAndTheRunGoesOn) {
    struct Case {
        bool registering;
        std::vector<wxString> failing;
        std::vector<wxString> reports;
        std::size_t calls;
    };
    // A full registration makes 35 calls: 13 creates, 13 closes, 8 sets and the finish. A failed
    // create drops the set and close of that entry, giving 33, while a failed set is still
    // followed by its close. Removal makes 12 deletes and the finish, 13 in all. A failing finish
    // gives no line here, since reporting it is left to the store, which is handed the callback
    // for that.
    const Case cases[] = {
        // The key's value is skipped, the next entries are still written.
        {true, {"create .mcx\\ShellNew"}, {".mcx\\ShellNew: Error registring key"}, 33},
        {true, {"set .mcx|Content Type"}, {"Content Type: Error setting key"}, 35},
        // A default value has no name: the box gets the default caption.
        {true, {"set " + Type + "\\DefaultIcon|"}, {": Error setting key"}, 35},
        {true, {"finish"}, {}, 35},
        {false, {"delete " + Type + "\\Shell", "delete .mcx"},
         {Type + "\\Shell: Error deleting key", ".mcx: Error deleting key"}, 13},
        {false, {"finish"}, {}, 13},
    };
    for (const Case& c : cases) {
        RecordingStore store;
        store.failing = c.failing;
        Reports reports;
        const bool done = c.registering ? RegisterFileType(store, "/q", reports.Callback())
                                        : UnregisterFileType(store, reports.Callback());
        EXPECT_FALSE(done) << c.failing.front();
        EXPECT_EQ(c.reports, reports.lines) << c.failing.front();
        EXPECT_EQ(c.calls, store.calls.size()) << c.failing.front();
    }
}

// A file that cannot be opened reads as empty text, so the checks that a name is no longer
// contained also hold when the tool has removed the whole file.
wxString ReadText(const wxString& path) {
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    return text;
}

// The desktop's files in a data folder of their own, written and removed through the real
// database tools.
class DesktopAssociation : public ::testing::Test {
protected:
    // Only icon index 1 yields data, matching the ",1" that ends the DefaultIcon value. Commands
    // are recorded and then really run. Both the list and the folder belong to the fixture, so a
    // store must not outlive it.
    DesktopAssociationStore MakeStore() {
        return DesktopAssociationStore(
            home.Path(), "Quarvelmatix", [](int index) { return index == 1 ? std::string("PNG-1") : std::string(); },
            [this](const std::vector<wxString>& command) {
                commands.push_back(command);
                return ExternalProgram::Run(command);
            });
    }
    wxString Entry() const { return home / "applications/quarvelmatix.desktop"; }
    wxString Package() const { return home / "mime/packages/quarvelmatix.xml"; }
    wxString Icon() const { return home / "icons/hicolor/48x48/mimetypes/quarvelmatix-document-5.png"; }

    // The database tools warn about a folder outside the desktop's search path.
    void SetUp() override {
        // The environment belongs to the whole process, so the old value is kept for TearDown. The
        // flag tells a variable that was unset from one that was empty.
        hadDataHome_ = wxGetEnv("XDG_DATA_HOME", &dataHome_);
        wxSetEnv("XDG_DATA_HOME", home.Path());
    }
    void TearDown() override {
        if (hadDataHome_) wxSetEnv("XDG_DATA_HOME", dataHome_);
        else wxUnsetEnv("XDG_DATA_HOME");
    }

    TempFolder home;
    std::vector<std::vector<wxString>> commands;
    Reports reports;

private:
    bool hadDataHome_ = false;
    wxString dataHome_;
};

TEST_F(DesktopAssociation, RegisteringWritesValidFilesAndRemovingTakesThemAway) {
    // The program path is escaped twice, once for the quoted command argument and once for the
    // entry file's string syntax, which doubles each backslash. So a quote becomes \" and then
    // \\", and a single backslash becomes two and then four. A percent sign is doubled, because a
    // single one starts a field code such as %f.
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/usr/bin/quarvelmatix", R"(Exec="/usr/bin/quarvelmatix" %f)"},
        // Blanks, quotes and the characters a desktop command line treats specially.
        {R"(/opt/my "best" $tools\100%/quarvelmatix)", R"(Exec="/opt/my \\"best\\" \\$tools\\\\100%%/quarvelmatix" %f)"},
    };
    for (const auto& c : cases) {
        const wxString program = wxString::FromUTF8(c.program);
        for (int run = 0; run < 2; ++run) {  // registering twice gives the same files
            DesktopAssociationStore store = MakeStore();
            ASSERT_TRUE(RegisterFileType(store, program, reports.Callback())) << c.program;
        }
        EXPECT_TRUE(reports.lines.empty());
        const wxString entry = ReadText(Entry());
        EXPECT_EQ("[Desktop Entry]\nType=Application\nName=Quarvelmatix\n" + wxString::FromUTF8(c.exec) +
                      "\nIcon=quarvelmatix-document-5\nMimeType=application/Quarvelmatix;\n"
                      "NoDisplay=true\nTerminal=false\n",
                  entry);
        // An outside judge of the syntax: zero means the validator accepted the entry. The desktop
        // tools must be installed for this test.
        EXPECT_EQ(0, ExternalProgram::Run({"desktop-file-validate", Entry()})) << entry;
        EXPECT_EQ("PNG-1", ReadText(Icon()));
        EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                  "  <mime-type type=\"application/Quarvelmatix\">\n"
                  "    <comment>Quarvelmatix Arbeitsblatt</comment>\n"
                  "    <icon name=\"quarvelmatix-document-5\"/>\n"
                  "    <glob pattern=\"*.mcx\"/>\n"
                  "  </mime-type>\n</mime-info>\n",
                  ReadText(Package()));
        // The databases now know the type and the program that opens it.
        EXPECT_TRUE(ReadText(home / "mime/globs2").Contains("application/Quarvelmatix:*.mcx"));
        EXPECT_TRUE(ReadText(home / "applications/mimeinfo.cache").Contains("application/Quarvelmatix=quarvelmatix.desktop;"));

        // Removal starts from a new store, so it has to work from the files on disk and not from
        // anything remembered while registering.
        DesktopAssociationStore store = MakeStore();
        ASSERT_TRUE(UnregisterFileType(store, reports.Callback()));
        EXPECT_TRUE(reports.lines.empty());
        EXPECT_FALSE(wxFileExists(Entry()));
        EXPECT_FALSE(wxFileExists(Package()));
        EXPECT_FALSE(wxDirExists(home / "icons"));
        EXPECT_FALSE(ReadText(home / "mime/globs2").Contains("Quarvelmatix"));
        EXPECT_FALSE(ReadText(home / "applications/mimeinfo.cache").Contains("quarvelmatix"));
    }
    // The list holds the commands of all runs; its front is from the very first registration,
    // where the desktop database is updated first.
    const std::vector<wxString> update = {"update-desktop-database", home / "applications"};
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(update, commands.front());
}

// With nothing registered, each of the 12 keys fails by itself, from the last table entry to the
// first. No database tool is started and no file appears, so a needless removal leaves the folder
// as it was.
TEST_F(DesktopAssociation, RemovingWhatIsNotThereReportsEveryKey) {
    DesktopAssociationStore store = MakeStore();
    EXPECT_FALSE(UnregisterFileType(store, reports.Callback()));
    ASSERT_EQ(12u, reports.lines.size());
    EXPECT_EQ(Type + "\\DefaultIcon: Error deleting key", reports.lines.front());
    EXPECT_EQ(".mcx: Error deleting key", reports.lines.back());
    EXPECT_TRUE(commands.empty());
    wxArrayString left;
    EXPECT_EQ(0u, wxDir::GetAllFiles(home.Path(), &left));
}

TEST_F(DesktopAssociation, AMissingToolOrIconFailsTheRegistration) {
    // This store gets an empty icon and a runner that fails each command. The three reports show
    // that one failure does not stop the later steps: the icon file, then the desktop database,
    // then the MIME database.
    DesktopAssociationStore store(home.Path(), "Quarvelmatix", [](int) { return std::string(); },
                                  [](const std::vector<wxString>&) { return -1; });
    EXPECT_FALSE(RegisterFileType(store, "/usr/bin/quarvelmatix", reports.Callback()));
    const std::vector<wxString> expected = {Icon() + ": Error writing file",
                                            "update-desktop-database: Error updating database",
                                            "update-mime-database: Error updating database"};
    EXPECT_EQ(expected, reports.lines);
    // What could be written stays for a later removal.
    EXPECT_TRUE(wxFileExists(Entry()));
}

}  // namespace
