// Real use from start to end: type into the function editor, save under a new name, close,
// open again from the recent files and from the command line, the unsaved-changes question, a
// save that fails.

#include "FramesFixture.h"
#include "../gui/ProgramRun.h"
#include "app/RunCheck.h"
#include "document/gui/ToolkitFileName.h"
#include "platform/FileSystemName.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::string Bytes(const wxString& name) {
    std::string bytes;
    EXPECT_TRUE(FileSystemName::ToBytes(name.wc_str(), bytes));
    return bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, as bytes.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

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
// Every function line comes back with its line end, so an empty line follows the last one; the
// names of definitions come back in the brackets the editor does not show.
const std::vector<std::wstring> Reopened = {L"[a] = 2", L"[f](x) = a*x", L""};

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
    // Each definition is stored as its name, parameter part and term.
    EXPECT_TRUE(saved.Contains("[a]")) << saved;
    EXPECT_TRUE(saved.Contains("a*x")) << saved;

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

TEST_F(EndToEnd, TheOpenDialogOpensADocument) {
    const wxString path = folder_ / "chosen.mcx";
    TypeLines();
    ASSERT_TRUE(Document().OnSaveDocument(path));
    CloseAll();
    ASSERT_EQ(0, OpenDocuments());

    dialogs_.ChoosePath(path);
    Choose(wxID_OPEN);
    ASSERT_EQ(1, OpenDocuments());
    EXPECT_EQ(path, Document().GetFilename());
    EXPECT_EQ(Reopened, EditorLines());
    EXPECT_FALSE(Document().IsModified());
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

// A name that is not text (the bytes FF FE) goes through the recent files, a drop, a save
// and the command line as exactly its bytes, and its window shows it readably.
TEST_F(EndToEnd, ANameThatIsNotTextOpensAndSavesAsItsBytes) {
    const std::string folder = Bytes(folder_.Path());
    const std::string bytes = folder + "/bytes \xFF\xFE.mcx";
    const wxString name(FileSystemName::ToWide(bytes));
    const wxString shown(bytes.c_str(), *wxConvFileName);  // the file dialog's text of it
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(name, ToolkitFileName::FromToolkit(shown));
    EXPECT_EQ(shown, ToolkitFileName::ToToolkit(name));

    TypeLines();
    ASSERT_TRUE(Document().OnSaveDocument(folder_ / "plain.mcx"));
    CloseAll();
    ASSERT_EQ(0, rename((folder + "/plain.mcx").c_str(), bytes.c_str()));
    const std::string before = ReadBytes(bytes);

    // As the file dialog leaves it in the recent files.
    Manager().GetFileHistory()->AddFileToHistory(shown);
    Choose(wxID_FILE1);
    ASSERT_EQ(1, OpenDocuments());
    EXPECT_EQ(name, Document().GetFilename());
    EXPECT_EQ(Reopened, EditorLines());
    EXPECT_EQ(wxString(L"bytes \xFFFD\xFFFD.mcx"), Document().GetUserReadableName());
    EXPECT_EQ(shown, Manager().GetFileHistory()->GetHistoryFile(0));

    FocusOn(Editor());
    ui.Key(WXK_END);
    ui.Key(WXK_RETURN);
    Type("b = 3");
    ASSERT_TRUE(Document().IsModified());
    Choose(wxID_SAVE);
    EXPECT_FALSE(Document().IsModified());
    const std::string saved = ReadBytes(bytes);
    EXPECT_NE(before, saved);
    EXPECT_NE(std::string::npos, saved.find("[b]"));
    EXPECT_EQ(std::vector<std::string>{"bytes \xFF\xFE.mcx"}, Entries(folder));
    Choose(wxID_CLOSE);

    // Dropped on the main window.
    QMFileDropTarget drop;
    drop.OnDropFiles(0, 0, wxArrayString(1, &shown));
    qmtest::Settle();
    ASSERT_EQ(1, OpenDocuments());
    EXPECT_EQ(name, Document().GetFilename());
    CloseAll();

    // The program started with the name: it opens the file and records it in the recent files.
    TempFolder config;
    const ProgramRun run = RunProgram({bytes}, folder_.Path(), config.Path(), 60);
    EXPECT_EQ(0, run.exitCode) << run.errors;
    std::string settings;
    for (const std::string& entry : Entries(Bytes(config.Path())))
        settings += ReadBytes(Bytes(config.Path()) + "/" + entry);
    EXPECT_NE(std::string::npos, settings.find("file1=" + std::string(shown.utf8_str().data()))) << settings;
    EXPECT_EQ(saved, ReadBytes(bytes));
    EXPECT_TRUE(dialogs_.Messages().empty());
}

// Blanks and quotes pass the save dialog and the recent files unchanged.
TEST_F(EndToEnd, ANameWithBlanksAndQuotesSavesAndOpensAgain) {
    const wxString path = folder_ / "with 'single' and \"double\" quotes.mcx";
    TypeLines();
    dialogs_.ChoosePath(path);
    Choose(wxID_SAVEAS);
    ASSERT_TRUE(wxFileExists(path)) << Document().GetFilename();
    EXPECT_EQ(path, Document().GetFilename());
    Choose(wxID_CLOSE);
    ASSERT_EQ(0, OpenDocuments());

    ASSERT_EQ(path, Manager().GetFileHistory()->GetHistoryFile(0));
    Choose(wxID_FILE1);
    ASSERT_EQ(1, OpenDocuments());
    EXPECT_EQ(path, Document().GetFilename());
    EXPECT_EQ(Reopened, EditorLines());
    EXPECT_TRUE(dialogs_.AllUsed());
    EXPECT_TRUE(dialogs_.Messages().empty());
}

// Saving under a name no file can have is refused with a message, and nothing is written.
TEST_F(EndToEnd, ANameNoFileCanHaveIsRefusedAndWritesNothing) {
    const wxString name = folder_.Path() + L"/bad\xD800.mcx";
    TypeLines();
    Document().SetFilename(name);
    Document().SetDocumentSaved(true);
    dialogs_.Answer(wxID_OK);
    Choose(wxID_SAVE);
    ASSERT_EQ(1u, dialogs_.Messages().size());
    EXPECT_TRUE(dialogs_.Messages()[0].StartsWith("Sorry, could not save this file.\n")) << dialogs_.Messages()[0];
    EXPECT_TRUE(Document().IsModified());
    EXPECT_TRUE(Entries(Bytes(folder_.Path())).empty());
}

// A file that cannot be opened is reported while another document stays open, and the program
// goes on (the failed document's frame must not leave the main frame's menu bar in a state the
// toolkit refuses).
TEST_F(EndToEnd, AFileThatCannotBeOpenedIsReportedAndTheOpenDocumentStays) {
    TypeLines();
    dialogs_.Answer(wxID_OK);
    Manager().CreateDocument(folder_ / "missing.mcx", wxDOC_SILENT);
    qmtest::Settle();
    qmtest::Settle();
    EXPECT_EQ(1u, dialogs_.Messages().size());
    EXPECT_EQ(1, OpenDocuments());
    ASSERT_NE(nullptr, View()) << "the remaining document is current again";
    EXPECT_EQ(Typed, EditorLines());
    EXPECT_EQ(&Document(), Manager().GetCurrentDocument());
}

}  // namespace
