// Real use from start to end: type into the function editor, save under a new name, close,
// open again from the recent files and from the command line, the unsaved-changes question, a
// save that fails.

#include "FramesFixture.h"
#include "../gui/ProgramRun.h"
#include "app/RunCheck.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

wxString ReadFile(const wxString& path) {
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    return text;
}

// Root passes every permission check; while this lives the process is held to them like any
// user (the capabilities stay permitted and come back at the end).
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutPermissionOverride() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

class EndToEnd : public AppFrames {
protected:
    // What a click on the menu item does.
    void Choose(int id) {
        wxMenuBar* bar = View() ? ChildFrame().GetMenuBar() : Main().GetMenuBar();
        ASSERT_NE(nullptr, bar);
        wxMenu* menu = nullptr;
        ASSERT_NE(nullptr, bar->FindItem(id, &menu));
        menu->SendEvent(id);
        qmtest::Settle();
    }
    void Type(const char* text) {
        wxUIActionSimulator sim;
        sim.Text(text);
        qmtest::Settle();
    }
    void TypeLines() {
        FocusOn(Editor());
        Type("a = 2");
        ui.Key(WXK_RETURN);
        Type("f(x) = a*x");
        qmtest::Settle();
    }

    TempFolder folder_;
    ScriptedDialogs dialogs_;
};

const std::vector<std::wstring> Typed = {L"a = 2", L"f(x) = a*x"};
// Every function line comes back with its line end, so an empty line follows the last one.
const std::vector<std::wstring> Reopened = {L"a = 2", L"f(x) = a*x", L""};

TEST_F(EndToEnd, TypeSaveCloseAndOpenAgainFromRecentFilesAndTheCommandLine) {
    TypeLines();
    ASSERT_EQ(Typed, EditorLines());
    EXPECT_TRUE(Document().IsModified());
    qmtest::SaveScreenshot(Main(), "typed");
    // The whole main window with its menu and tool bars, as the user sees it.
    if (const char* shots = std::getenv("QM_TEST_SCREENSHOTS"))
        EXPECT_TRUE(RunCheck::WriteScreenshot(Main(), wxString(shots) + "/EndToEnd-main-window.png"));

    const wxString path = folder_ / "typed.mcx";
    dialogs_.ChoosePath(path);
    Choose(wxID_SAVEAS);
    ASSERT_TRUE(wxFileExists(path)) << Document().GetFilename();
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(path, Document().GetFilename());
    const wxString saved = ReadFile(path);
    EXPECT_TRUE(saved.Contains("a = 2")) << saved;
    EXPECT_TRUE(saved.Contains("f(x) = a*x")) << saved;

    Choose(wxID_CLOSE);
    EXPECT_EQ(0, OpenDocuments());

    // The recent-files entry of the File menu.
    ASSERT_EQ(path, Manager().GetFileHistory()->GetHistoryFile(0));
    Choose(wxID_FILE1);
    ASSERT_EQ(1, OpenDocuments());
    EXPECT_EQ(Reopened, EditorLines());
    EXPECT_FALSE(Document().IsModified());
    const int diagrams = View()->DiagramWindowCount();
    Choose(wxID_CLOSE);

    // The command line opens it the way start-up does: silently.
    ASSERT_TRUE(Manager().CreateDocument(path, wxDOC_SILENT));
    qmtest::Settle();
    EXPECT_EQ(Reopened, EditorLines());
    EXPECT_EQ(diagrams, View()->DiagramWindowCount());
    EXPECT_FALSE(Document().IsModified());
    Choose(wxID_CLOSE);
    EXPECT_EQ(saved, ReadFile(path)) << "nothing asked to save it again";
    EXPECT_TRUE(dialogs_.AllUsed());
    EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(EndToEnd, TheProgramStartedWithTheDocumentOpensItUnchanged) {
    const wxString path = folder_ / "started.mcx";
    TypeLines();
    ASSERT_TRUE(Document().OnSaveDocument(path));
    const wxString saved = ReadFile(path);
    CloseAll();
    // A changed document would ask before the unattended run closes it, and the run would
    // not end.
    TempFolder config;
    const ProgramRun run = RunProgram({path.ToStdString()}, folder_.Path(), config.Path(), 60);
    EXPECT_EQ(0, run.exitCode) << run.errors;
    EXPECT_TRUE(run.screenshot);
    EXPECT_EQ(std::string::npos, run.errors.find("toolkit assert")) << run.errors;
    EXPECT_EQ(saved, ReadFile(path));
}

TEST_F(EndToEnd, ClosingAChangedDocumentAsksFirst) {
    TypeLines();
    dialogs_.Answer(wxID_CANCEL);
    Choose(wxID_CLOSE);
    ASSERT_EQ(1u, dialogs_.Messages().size());
    EXPECT_EQ(1, OpenDocuments()) << "cancelled";
    EXPECT_TRUE(Document().IsModified());

    dialogs_.Answer(wxID_NO);
    Choose(wxID_CLOSE);
    EXPECT_EQ(2u, dialogs_.Messages().size());
    EXPECT_EQ(0, OpenDocuments());
}

TEST_F(EndToEnd, AFailedSaveSaysSoAndKeepsTheDocumentModifiedAndTheOldFile) {
    const wxString locked = folder_ / "locked";
    ASSERT_TRUE(wxMkdir(locked));
    const wxString path = locked + "/kept.mcx";
    ASSERT_TRUE(Document().OnSaveDocument(path));
    const wxString before = ReadFile(path);
    Choose(wxID_CLOSE);
    ASSERT_TRUE(Manager().CreateDocument(path, wxDOC_SILENT));
    qmtest::Settle();
    TypeLines();
    ASSERT_TRUE(Document().IsModified());

    ASSERT_EQ(0, chmod(locked.fn_str(), 0555));
    {
        WithoutPermissionOverride asUser;
        dialogs_.Answer(wxID_OK);
        Choose(wxID_SAVE);
    }
    chmod(locked.fn_str(), 0755);
    ASSERT_EQ(1u, dialogs_.Messages().size());
    EXPECT_EQ("Sorry, could not save this file.", dialogs_.Messages()[0]);
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(before, ReadFile(path));
}

}  // namespace
