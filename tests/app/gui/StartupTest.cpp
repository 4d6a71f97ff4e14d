/*
 * Runs the built program as a separate process and judges it from outside: by its exit code, its
 * error text, whether a screenshot came out, and the files it leaves behind. Each test prepares a
 * work folder for documents and a configuration folder for settings, hands both to RunProgram and
 * then inspects the returned ProgramRun. ExpectCleanRun holds the checks shared by runs that
 * should succeed, while runs meant to fail check the exit code and messages themselves. Input
 * files must be closed before the program starts, so they are written in inner blocks.
 */
#include "ProgramRun.h"
#include "../TempFolder.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <gtest/gtest.h>

namespace {

const char* const SettingsName = "/Quarvelmatix 5.conf";

// A file that cannot be opened gives an empty string. A missing file therefore fails a check that
// some text is present, but passes a check that some text is absent.
wxString ReadText(const wxString& path) {
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    return text;
}

// An exit code of 0 is not enough: toolkit complaints and sanitizer reports are searched for in
// the error text too. The checks are non-fatal, so one run can report several problems.
void ExpectCleanRun(const ProgramRun& run) {
    EXPECT_EQ(0, run.exitCode) << run.errors;
    EXPECT_EQ(std::string::npos, run.errors.find("toolkit assert")) << run.errors;
    EXPECT_EQ(std::string::npos, run.errors.find("LeakSanitizer")) << run.errors;
    EXPECT_EQ(std::string::npos, run.errors.find("runtime error")) << run.errors;
    EXPECT_EQ(std::string::npos, run.errors.find("Gtk-CRITICAL")) << run.errors;
    EXPECT_EQ(std::string::npos, run.errors.find("Gtk-WARNING")) << run.errors;
}

// GoogleTest builds a new fixture object for each test, while several runs inside one test share
// both folders. The registration test relies on that.
class Startup : public ::testing::Test {
protected:
    TempFolder work;
    TempFolder config;
};

TEST_F(Startup, StartsWithANewDocumentAndWritesTheSettingsOnExit) {
    const ProgramRun run = RunProgram({}, work.Path(), config.Path());
    ExpectCleanRun(run);
    // Fatal, because the image checks below need the file.
    ASSERT_TRUE(run.screenshot);
    wxImage shot(work / "shot.png");
    EXPECT_TRUE(shot.IsOk());
    EXPECT_GT(shot.GetWidth(), 300);

    const wxString settings = ReadText(config.Path() + SettingsName);
    EXPECT_TRUE(settings.Contains("Options=1135")) << settings;
    EXPECT_TRUE(settings.Contains("UndoCount=20")) << settings;
    // This has meaning because the two checks above have already shown that the file was read.
    EXPECT_FALSE(settings.Contains("DbgOut")) << settings;
}

TEST_F(Startup, ARegistrationRunOpensNothingAndTouchesNoSettings) {
    const wxString entry = config.Path() + "/applications/quarvelmatix.desktop";
    ProgramRun run = RunProgram({"/reg"}, work.Path(), config.Path(), 60);
    ExpectCleanRun(run);
    EXPECT_FALSE(run.screenshot);
    EXPECT_FALSE(wxFileExists(config.Path() + SettingsName));
    // The entry starts the program by its absolute path, whatever the first argument was.
    const wxString program = wxFileName(QM_PROGRAM).GetFullPath();
    // The newline in the expected text pins the end of the entry's line, so nothing may follow %f.
    EXPECT_TRUE(ReadText(entry).Contains("Exec=\"" + program + "\" %f\n")) << ReadText(entry);

    // The switch counts in second place too, and it wins over the document: doc.mcx does not
    // exist, yet the run must end cleanly.
    run = RunProgram({"doc.mcx", "/unreg"}, work.Path(), config.Path(), 60);
    ExpectCleanRun(run);
    EXPECT_FALSE(wxFileExists(entry));
    EXPECT_FALSE(wxFileExists(config.Path() + "/mime/packages/quarvelmatix.xml"));

    // Nothing left to remove: every key is reported and the run fails.
    run = RunProgram({"/unreg"}, work.Path(), config.Path(), 60);
    EXPECT_EQ(1, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find(".mcx: Error deleting key")) << run.errors;
    EXPECT_FALSE(run.screenshot);
}

TEST_F(Startup, ADamagedSettingsFileStartsWithTheDefaults) {
    {
        wxFFile file(config.Path() + SettingsName, "wb");
        // The section header lacks its closing bracket. Options=0 must not survive: the rewritten
        // file has to hold the default 1135, and the unreadable one is kept under the added ending
        // ".damaged".
        file.Write(wxString("[Formats\nOptions=0\n[[[\n"));
    }
    const ProgramRun run = RunProgram({"/t"}, work.Path(), config.Path());
    ExpectCleanRun(run);
    EXPECT_TRUE(run.screenshot);
    EXPECT_NE(std::string::npos, run.errors.find("cannot be read")) << run.errors;
    EXPECT_TRUE(wxFileExists(config.Path() + SettingsName + ".damaged"));
    EXPECT_TRUE(ReadText(config.Path() + SettingsName).Contains("Options=1135"));
}

TEST_F(Startup, StoredFrameEdgesOfAnySizeStartTheProgram) {
    {
        wxFFile file(config.Path() + SettingsName, "wb");
        // Readable, but with impossible edges: the width would be 2147483647 + 5000, more than a
        // 32-bit int holds, and the height -7 - 3 = -10.
        file.Write(wxString("[Formats]\nOptions=1129\n[Window]\nXMin=-5000\nYMin=3\nXMax=2147483647\nYMax=-7\n"));
    }
    const ProgramRun run = RunProgram({}, work.Path(), config.Path());
    ExpectCleanRun(run);
    EXPECT_TRUE(run.screenshot);
}

TEST_F(Startup, ADocumentNameWithoutExtensionOpensTheMcxFile) {
    { wxFFile empty(work / "data.mcx", "wb"); }
    const ProgramRun run = RunProgram({"data"}, work.Path(), config.Path());
    ExpectCleanRun(run);
    EXPECT_TRUE(run.screenshot);
    // The stored name carries the extension although the argument was only "data", which shows
    // which file was opened.
    EXPECT_TRUE(ReadText(config.Path() + SettingsName).Contains("data.mcx"));
}

// Child windows of a document come into a frame that is not laid out yet.
TEST_F(Startup, ADocumentWithDiagramWindowsOpensWithoutToolkitComplaints) {
    ASSERT_TRUE(wxCopyFile(QM_HELP_SOURCE "/../tests/document/data/rich-document.xml", work / "rich.mcx"));
    const ProgramRun run = RunProgram({"rich.mcx"}, work.Path(), config.Path());
    ExpectCleanRun(run);
    EXPECT_TRUE(run.screenshot);
}

// A document that cannot be opened would wait for a person to close the error box: the check
// reports the box and ends with a failure status instead (timeout would end it with 124). A
// file that is no document by its name gets the box as well.
TEST_F(Startup, ADocumentThatCannotBeOpenedEndsTheCheckWithAFailure) {
    { wxFFile damaged(work / "damaged.mcx", "wb"); damaged.Write(wxString("<Quarvelmatix")); }
    { wxFFile notes(work / "notes.txt", "wb"); notes.Write(wxString("f(x) = 1")); }
    // A folder passes the check of the name's ending but cannot be read as a document.
    ASSERT_TRUE(wxMkdir(work / "folder.mcx"));
    // The two .txt cases expect the same message although one file exists and the other does not,
    // so the name alone decides there.
    const struct {
        const char* argument;
        const char* reported;
    } cases[] = {
        {"missing.mcx", "missing.mcx"},
        {"damaged.mcx", "damaged.mcx"},
        {"folder.mcx", "folder.mcx"},
        {"notes.txt", "notes.txt was not opened: only documents whose names end in \".mcx\""},
        {"missing.txt", "missing.txt was not opened: only documents whose names end in \".mcx\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const ProgramRun run = RunProgram({c.argument}, work.Path(), config.Path(), 60);
        // ExpectCleanRun does not fit, since it demands exit code 0; the assert and leak checks
        // are repeated here instead.
        EXPECT_EQ(1, run.exitCode) << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find("A dialog waited for an answer")) << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find(c.reported)) << run.errors;
        EXPECT_EQ(std::string::npos, run.errors.find("toolkit assert")) << run.errors;
        EXPECT_EQ(std::string::npos, run.errors.find("LeakSanitizer")) << run.errors;
    }
}

TEST_F(Startup, ADialogsHelpTopicOpensThePageOfTheBookBesideTheProgram) {
    const ProgramRun run = RunProgram({}, work.Path(), config.Path(), 120, "QM_RUN_HELP=3012");
    ExpectCleanRun(run);
    EXPECT_TRUE(run.screenshot);
    EXPECT_NE(std::string::npos, run.errors.find("help page: ")) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("/topics/settings.html")) << run.errors;
}

TEST_F(Startup, WithoutAHelpBookAskingForHelpSaysSoAndTheProgramRunsOn) {
    // The program alone (its resources are built in), with no data beside it.
    ASSERT_TRUE(wxCopyFile(QM_PROGRAM, work / "quarvelmatix"));
    // The copy must be executable by its user, or it could not be started.
    ASSERT_TRUE(wxFileName(work / "quarvelmatix").SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_EXECUTE));
    const ProgramRun run = RunProgram({}, work.Path(), config.Path(), 120, "QM_RUN_HELP=3012",
                                      work / "quarvelmatix");
    ExpectCleanRun(run);
    EXPECT_TRUE(run.screenshot);
    EXPECT_NE(std::string::npos, run.errors.find("help page: none")) << run.errors;
    // The message has to name the book's full path in the folder that holds the copied program.
    EXPECT_NE(std::string::npos, run.errors.find(std::string(work.Path().utf8_str()) + "/qm5.hhp\" was not found"))
        << run.errors;
}

}  // namespace
