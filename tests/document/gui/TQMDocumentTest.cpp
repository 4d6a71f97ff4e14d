#include "document/gui/TQMDocument.h"
#include "../LogCapture.h"
#include "expr/GraphManagerObj.h"
#include "expr/ParserBaseObj.h"
#include "expr/QMSettings.h"
#include "platform/FileSystemName.h"

#include "tests/gui_support/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The application's view as far as the document sees it: one diagram window and the editors'
// flags.
class StandInView : public wxView, public DocumentViewServices {
public:
    void OnDraw(wxDC*) override {}
    // Called during a save to add what only the windows hold to the document's lists. The tests
    // expect those lists to be empty again afterwards.
    void StoreViewState(DiagDataPtArrObj& diagrams) override {
        ++stored;
        if (!equations.empty()) {
            document->EquationsWindows->AppendNew();
            document->EquationsWindows->Current().Equations = equations.c_str();
        }
        if (withDiagram) {
            diagrams.AppendNew();
            // Lends the address of a member, so whoever gets the list must not delete the diagram.
            diagrams.Current() = &diagram;
        }
    }
    void ResetUndo() override {
        ++undoResets;
        editorModified = false;
    }
    bool IsEditorModified() const override { return editorModified; }
    bool BuildDocumentWindows(bool) override { return true; }
    void ReportReading(const wxString&, std::uint64_t done, std::uint64_t size) override {
        readReports.emplace_back(done, size);
    }

    DiagDataObj diagram;
    QMDaten* document = nullptr;
    std::wstring equations;
    bool withDiagram = true;
    bool editorModified = false;
    int stored = 0;
    int undoResets = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> readReports;
};

// Messages are collected instead of shown.
class TestDocument : public TQMDocument {
public:
    std::vector<wxString> messages;

protected:
    void ShowFileMessage(const wxString& text) override { messages.push_back(text); }
};

// The settings of a user whose decimal separator is ",".
class UserNotation {
public:
    // Keeps a copy of the settings for the destructor to put back. Create it before a document,
    // which picks its parser from the settings while it is constructed.
    explicit UserNotation(uint32_t options = QMSettings().Options) : saved_(Settings()) {
        Settings().WinFormat = ZahlFormatObj::NumListFormat(L";", L",", 1);
        Settings().Winseparators = 1;
        Settings().Options = options;
    }
    ~UserNotation() { Settings() = saved_; }

private:
    QMSettings saved_;
};

class TempDir {
public:
    TempDir() {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/qm_doc_XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        // A test may have taken away write permission, and without it the entries of the folder
        // could not be removed.
        chmod(path_.c_str(), 0700);
        std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::string path = path_ + "/" + name;
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Names come in the order of the directory, which is arbitrary, so compare more than one only
    // after sorting. Hidden names are included because the temporary files of a save begin with a
    // dot.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        DIR* dir = opendir(path_.c_str());
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
        return names;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A document with a view attached. The toolkit deletes a document once its last view goes,
// so the view takes the document with it.
struct Attached {
    Attached() : document(*new TestDocument), view(new StandInView) {
        // Also enters the view in the document's list of views, which is what makes deleting the
        // view delete the document.
        view->SetDocument(&document);
        view->document = &document;
    }
    ~Attached() {
        document.Modify(false);  // nothing to ask the user before the document goes
        delete view;
    }
    TestDocument& document;
    StandInView* view;
};

// A new document already has one entry at index 0, so the first function added here is found at
// index 1.
void AddFunction(QMDaten& data, const wchar_t* label, const wchar_t* parameters, const wchar_t* term) {
    data.Functions->AppendNew();
    CpxObj& entry = data.Functions->Current();
    entry.Label = label;
    entry.Parameters = parameters;
    entry.Term = term;
}

}  // namespace

TEST(TQMDocument, ParserFollowsTheRealResultsOption) {
    {
        // The block ends the document and its settings before the next settings are made, so the
        // second half starts from the original ones.
        UserNotation settings(QMSettings::OptRealResults);
        TestDocument document;
        EXPECT_NE(nullptr, dynamic_cast<ParserDoubleObj*>(document.Parser.get()));
        EXPECT_STREQ(L",", document.Parser->DecimalSeparator.c_str());
    }
    UserNotation settings(0);
    TestDocument document;
    EXPECT_NE(nullptr, dynamic_cast<ParserCpxObj*>(document.Parser.get()));
    EXPECT_FALSE(document.EmptyFile);
    EXPECT_STREQ(L"TQMDocument", document.GetClassInfo()->GetClassName());
}

TEST(TQMDocument, FirstByteDecidesTheReader) {
    TempDir dir;
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Document>"
                            "<Functions><Function1>y = 1.5</Function1></Functions></Quarvelmatix_Document>\n";
    // An empty file opens as an empty document. Valid XML behind a byte-order mark or a blank is
    // refused, since its first byte is then not "<". The legacy text max(1.5,2) arrives in the
    // user's notation as max(1,5;2).
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        bool empty;
        const wchar_t* function1;  // null: no function line
    } cases[] = {
        {"empty", "", true, true, nullptr},
        {"xml", xml, true, false, L"y = 1,5"},
        {"other root", "<Quarvelmatix_Macro/>", false, false, nullptr},
        {"malformed xml", "<Quarvelmatix_Document><Functions><Function1>y</Functions>", false, false, nullptr},
        {"byte-order mark", "\xEF\xBB\xBF" + xml, false, false, nullptr},
        {"blank", " " + xml, false, false, nullptr},
        {"legacy", "Quarvelmatix V 5.0\r\nFunktion_#0:max(1.5,2)\r\n", true, false, L"max(1,5;2)"},
    };
    UserNotation settings;
    for (const Case& c : cases) {
        LogCapture log;  // the XML layer logs where parsing failed
        TestDocument document;
        const std::string path = dir.File("doc.mcx", c.bytes);
        EXPECT_EQ(c.ok, document.OnOpenDocument(path)) << c.name;
        EXPECT_EQ(c.empty, document.EmptyFile) << c.name;
        ASSERT_EQ(c.ok ? 0u : 1u, document.messages.size()) << c.name;
        if (!c.ok) {
            // Well-formed XML of another kind is no damaged document: it is told apart.
            const std::string expected = c.name == std::string("other root")
                                             ? path + " is not a Quarvelmatix document; it was not opened."
                                             : "Error reading file " + path;
            EXPECT_EQ(expected, document.messages[0]) << c.name;
        }
        // Only XML that cannot be parsed leaves a log entry; the other refusals show up in the
        // message alone.
        EXPECT_EQ(c.name == std::string("malformed xml") ? 1u : 0u, log.messages.size()) << c.name;
        if (c.function1) {
            ASSERT_EQ(2, document.Functions->Count()) << c.name;
            EXPECT_STREQ(c.function1, (*document.Functions)[1].Term.c_str()) << c.name;
        } else {
            // A refused or empty file leaves just the entry at index 0.
            EXPECT_EQ(1, document.Functions->Count()) << c.name;
        }
    }

    // A missing file and a folder both fail while being opened, so they get another message than a
    // file whose content is bad.
    for (const std::string& path : {dir.Path() + "/missing.mcx", dir.Path()}) {
        TestDocument document;
        EXPECT_FALSE(document.OnOpenDocument(path));
        ASSERT_EQ(1u, document.messages.size());
        EXPECT_EQ("Error opening file " + path, document.messages[0]);
    }
}

TEST(TQMDocument, NumbersTravelInTheFileNotation) {
    UserNotation settings;
    TempDir dir;
    const std::string path = dir.Path() + "/notation.mcx";
    {
        Attached saved;
        TestDocument& document = saved.document;
        AddFunction(document, L"f", L"(a;b)", L"max(a*1,5;b)");
        AddFunction(document, L" text 1,5", L"", L"");
        saved.view->equations = L"a = 1,5\r\nf(1;2)";
        document.Approximation.ParamStr = L"(a;b)";
        document.Approximation.XStr[0] = L"1,5";
        SetFixedText(saved.view->diagram.PostProcTerm, L"y*2,5");
        document.Modify(true);
        // Both sources of changes are set, the document's own flag and the editors', and one save
        // has to clear them both.
        saved.view->editorModified = true;
        EXPECT_TRUE(document.IsModified());

        ASSERT_TRUE(document.OnSaveDocument(path));
        EXPECT_TRUE(document.messages.empty());
        EXPECT_FALSE(document.IsModified());
        EXPECT_EQ(1, saved.view->undoResets);
        // The save writes converted text, but what the user sees in memory must read as before.
        EXPECT_STREQ(L"max(a*1,5;b)", (*document.Functions)[1].Term.c_str());
        EXPECT_STREQ(L"(a;b)", (*document.Functions)[1].Parameters.c_str());
        EXPECT_STREQ(L"(a;b)", document.Approximation.ParamStr.c_str());
        EXPECT_STREQ(L"y*2,5", saved.view->diagram.PostProcTerm);
        // The view's diagram and equations were in these lists for the save only. A diagram left
        // here would be a pointer into the view.
        EXPECT_EQ(0, document.Diagrams->Count());
        EXPECT_EQ(0, document.EquationsWindows->Count());
    }
    // The line end appears as references 140 and 137, the escaped forms of carriage return and
    // line feed.
    EXPECT_NE(std::string::npos, Contents(path).find("a = 1.5&#140;&#137;f(1,2)"));
    const std::string file = Contents(path);
    EXPECT_NE(std::string::npos, file.find("<Function1>f(a,b) = max(a*1.5,b)</Function1>")) << file;
    EXPECT_NE(std::string::npos, file.find("<ParamStr>(a,b)</ParamStr>"));
    // Unlike ParamStr, this string is stored just as the user typed it, with its comma.
    EXPECT_NE(std::string::npos, file.find("<XStr0>1,5</XStr0>"));
    EXPECT_NE(std::string::npos, file.find("y*2.5"));

    TestDocument opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    // The file holds label, parameters and term as one line, and reading puts that whole line into
    // Term instead of splitting it again.
    EXPECT_STREQ(L"f(a;b) = max(a*1,5;b)", (*opened.Functions)[1].Term.c_str());
    EXPECT_STREQ(L"(a;b)", opened.Approximation.ParamStr.c_str());
    ASSERT_EQ(1, opened.Diagrams->Count());
    EXPECT_STREQ(L"y*2,5", opened.Diagrams->Current().PostProcTerm);
    ASSERT_EQ(1, opened.EquationsWindows->Count());
    EXPECT_STREQ(L"a = 1,5\r\nf(1;2)", opened.EquationsWindows->Current().Equations.c_str());
}

// Reading a document tells the view how far it has come, block by block, up to the file's size;
// what is read is the whole document.
TEST(TQMDocument, ReadingReportsItsProgressToTheView) {
    TempDir dir;
    std::string functions;
    constexpr int Count = 20000;
    for (int k = 1; k <= Count; ++k)
        functions += "<Function" + std::to_string(k) + ">[f" + std::to_string(k) + "] = SIN(X)*" +
                     std::to_string(k) + "</Function" + std::to_string(k) + ">";
    const std::string path = dir.File(
        "many.mcx", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Document version=\"5.31\">\n"
                    "<Functions count=\"" + std::to_string(Count) + "\">" + functions +
                        "</Functions>\n</Quarvelmatix_Document>\n");
    const std::uint64_t size = Contents(path).size();

    Attached opened;
    ASSERT_TRUE(opened.document.OnOpenDocument(path));
    // The entry at index 0 is not one of the functions read.
    EXPECT_EQ(Count, opened.document.Functions->Count() - 1);
    const auto& reports = opened.view->readReports;
    // Asks for at least one report for each full 64 KiB of the file.
    ASSERT_GE(reports.size(), size / (1 << 16));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(size, reports[i].second);
        // Strictly greater: the same position must not be reported twice.
        if (i > 0) EXPECT_GT(reports[i].first, reports[i - 1].first);
    }
    EXPECT_EQ(size, reports.back().first);
}

TEST(TQMDocument, EquationsTextConvertedLineByLine) {
    const ZahlFormatObj notation(ZahlFormatObj::NumListFormat(L";", L",", 1));
    ZTPStr text(L"a = 1,5\r\nf(1;2)\r\n");
    // The last argument gives the direction: false turns the user's notation into that of the
    // file, true turns it back. Line ends have to survive both ways.
    TQMDocument::ConvertTextLines(text, notation, false);
    EXPECT_STREQ(L"a = 1.5\r\nf(1,2)\r\n", text.c_str());
    TQMDocument::ConvertTextLines(text, notation, true);
    EXPECT_STREQ(L"a = 1,5\r\nf(1;2)\r\n", text.c_str());
}

TEST(TQMDocument, CurrentGraphApproximationStoresNoParameters) {
    UserNotation settings;
    TempDir dir;
    const std::string path = dir.Path() + "/curgraph.mcx";
    TestDocument document;
    // With this flag set the parameters are written as an empty element, while the string in
    // memory stays for later use.
    document.Approximation.CurGraph = true;
    document.Approximation.ParamStr = L"(a;b)";
    ASSERT_TRUE(document.OnSaveDocument(path));
    EXPECT_NE(std::string::npos, Contents(path).find("<ParamStr/>"));
    EXPECT_STREQ(L"(a;b)", document.Approximation.ParamStr.c_str());
}

TEST(TQMDocument, SavingKeepsPermissionsAndLeavesNoTemporaryFile) {
    UserNotation settings;
    TempDir dir;
    const std::string path = dir.File("kept.mcx", "old");
    // 0640 is neither the 0600 that mkstemp gives a file nor the usual 0644, so the mode can only
    // match if it was carried over from the old file.
    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    TestDocument document;
    ASSERT_TRUE(document.OnSaveDocument(path));
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    // The mask drops the file type, leaving the permission and special bits.
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"kept.mcx"}, dir.Names());
    EXPECT_EQ(0u, Contents(path).find("<?xml"));
}

// A failed save leaves the old file byte for byte, the document modified with its undo lists,
// and the live diagram's term in the user's notation.
class FailedSave : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.File("old.mcx", oldBytes);
        AddFunction(attached.document, L"", L"", L"1,5");
        SetFixedText(attached.view->diagram.PostProcTerm, L"y*2,5");
        attached.document.Modify(true);
        // Counted after the set-up, so only resets caused by the failed save show.
        resetsBefore = attached.view->undoResets;
    }
    // Expects exactly one message and old.mcx alone in the folder, which also shows that no
    // temporary file was left. Tests that add files of their own have to check by themselves.
    void ExpectNothingChanged(const wxString& message) {
        ASSERT_EQ(1u, attached.document.messages.size());
        EXPECT_EQ(message, attached.document.messages[0]);
        EXPECT_EQ(oldBytes, Contents(path));
        EXPECT_EQ(std::vector<std::string>{"old.mcx"}, dir.Names());
        EXPECT_TRUE(attached.document.IsModified());
        EXPECT_EQ(resetsBefore, attached.view->undoResets);
        EXPECT_STREQ(L"y*2,5", attached.view->diagram.PostProcTerm);
        EXPECT_STREQ(L"1,5", (*attached.document.Functions)[1].Term.c_str());
    }

    // The order of these members matters: the settings come before the attached document, so it is
    // constructed under them and destroyed before they are put back.
    UserNotation settings;
    TempDir dir;
    const std::string oldBytes = "Quarvelmatix V 5.0\r\nold contents\r\n";
    std::string path;
    Attached attached;
    int resetsBefore = 0;
};

TEST_F(FailedSave, ReadOnlyFolder) {
    ASSERT_EQ(0, chmod(dir.Path().c_str(), 0555));
    // The superuser writes into any folder: save as an ordinary user for this test.
    const uid_t user = geteuid();
    if (user == 0) {
        ASSERT_EQ(0, seteuid(65534));
    }
    // The result is only kept here and checked once the user id is back, because a failed
    // assertion would leave the test and run all later ones as the other user.
    const bool saved = attached.document.OnSaveDocument(path);
    if (user == 0) {
        ASSERT_EQ(0, seteuid(0));
    }
    EXPECT_FALSE(saved);
    ExpectNothingChanged("Sorry, could not save this file.");
}

TEST_F(FailedSave, WriteFailsHalfway) {
    // A file-size limit makes the write fail as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &limit));
    rlimit small = limit;
    // Only the soft limit drops, to 100 bytes; the hard limit stays, so the old value can be set
    // again. With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
    // process.
    small.rlim_cur = 100;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const bool saved = attached.document.OnSaveDocument(path);
    // The limit holds for every file the process writes, so it is lifted before the checks.
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
    EXPECT_FALSE(saved);
    ExpectNothingChanged("Sorry, could not save this file.");
}

// A large document goes to disk in blocks: a write failing after some of them leaves the old
// file as whole as one failing at once.
TEST_F(FailedSave, LargeWriteFailsPartway) {
    for (int i = 0; i < 20000; ++i) AddFunction(attached.document, L"f", L"(x)", L"sin(a*x) + x^2/3,5");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &limit));
    rlimit small = limit;
    // Each function takes at least 25 characters in the file, so 20000 of them need over 500000
    // bytes and the limit strikes well inside the document.
    small.rlim_cur = 200000;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const bool saved = attached.document.OnSaveDocument(path);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
    EXPECT_FALSE(saved);
    ExpectNothingChanged("Sorry, could not save this file.");
    // The last of the many entries must be back in the user's notation too, not just the first.
    EXPECT_STREQ(L"sin(a*x) + x^2/3,5", (*attached.document.Functions)[attached.document.Functions->Count() - 1].Term.c_str());
}

// A file nobody may write is refused, for an ordinary user and for the superuser alike.
TEST_F(FailedSave, ReadOnlyFile) {
    // The folder is open to everyone, so only the file's own mode can be the reason for refusing.
    // Renaming over a file needs no write permission on it, which is why the save has to look at
    // that mode itself.
    ASSERT_EQ(0, chmod(dir.Path().c_str(), 0777));
    ASSERT_EQ(0, chmod(path.c_str(), 0444));
    EXPECT_FALSE(attached.document.OnSaveDocument(path));
    ExpectNothingChanged("Sorry, could not save this file.");
    if (geteuid() == 0) {
        ASSERT_EQ(0, chmod(path.c_str(), 0644));  // root's own file: others may not write it
        // The shared check expects exactly one message, so the one from the first attempt has to
        // go.
        attached.document.messages.clear();
        ASSERT_EQ(0, seteuid(65534));
        const bool saved = attached.document.OnSaveDocument(path);
        ASSERT_EQ(0, seteuid(0));
        EXPECT_FALSE(saved);
        ExpectNothingChanged("Sorry, could not save this file.");
    }
}

TEST_F(FailedSave, LinkLoop) {
    const std::string a = dir.Path() + "/a.mcx", b = dir.Path() + "/b.mcx";
    ASSERT_EQ(0, symlink(b.c_str(), a.c_str()));
    // The links point at each other, so following them never reaches a file and the system reports
    // the error quoted in the message.
    ASSERT_EQ(0, symlink(a.c_str(), b.c_str()));
    EXPECT_FALSE(attached.document.OnSaveDocument(a));
    ASSERT_EQ(1u, attached.document.messages.size());
    EXPECT_EQ("Sorry, could not save this file.\nToo many levels of symbolic links",
              attached.document.messages[0]);
    struct stat info;
    // lstat looks at the link itself, where stat would follow it and fail on the loop.
    ASSERT_EQ(0, lstat(a.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(3u, dir.Names().size());
    EXPECT_EQ(oldBytes, Contents(path));
}

// Renaming over a pipe or a device would remove it: only regular files are replaced.
TEST_F(FailedSave, NotARegularFile) {
    const std::string pipe = dir.Path() + "/pipe.mcx";
    // Opening a pipe for writing waits until someone reads from it, and nobody does here, so a
    // save that simply opened it would hang the test.
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    EXPECT_FALSE(attached.document.OnSaveDocument(pipe));
    ASSERT_EQ(1u, attached.document.messages.size());
    EXPECT_EQ("Sorry, could not save this file.", attached.document.messages[0]);
    struct stat info;
    ASSERT_EQ(0, lstat(pipe.c_str(), &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(2u, dir.Names().size());
}

// Saving onto a link writes the file it points to, and makes it when it is missing.
TEST(TQMDocument, SavingThroughALinkWritesItsTarget) {
    TempDir dir;
    const std::string real = dir.File("real.mcx", "old");
    const std::string link = dir.Path() + "/link.mcx", dangling = dir.Path() + "/dangling.mcx";
    ASSERT_EQ(0, symlink("real.mcx", link.c_str()));
    // The targets are relative, so they must be resolved from the folder of the link and not from
    // the current one.
    ASSERT_EQ(0, symlink("made.mcx", dangling.c_str()));
    for (const std::string& name : {link, dangling}) {
        TestDocument document;
        ASSERT_TRUE(document.OnSaveDocument(name)) << name;
        struct stat info;
        ASSERT_EQ(0, lstat(name.c_str(), &info));
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << name;
    }
    EXPECT_EQ(0u, Contents(real).find("<?xml"));
    EXPECT_EQ(0u, Contents(dir.Path() + "/made.mcx").find("<?xml"));
    // The two links, real.mcx and the newly made made.mcx; a leftover temporary file would be a
    // fifth.
    EXPECT_EQ(4u, dir.Names().size());
}

// What a killed save left is removed by the next save of the same file; another document's
// temporary file, a file of a similar name and a temporary file a running save holds stay.
TEST(TQMDocument, ASaveRemovesTheTemporaryFileOfAKilledSave) {
    TempDir dir;
    const std::string path = dir.File("doc.mcx", "old");
    dir.File(".doc.mcx.saving-Ab3xYz", "half a document");
    dir.File(".other.mcx.saving-Ab3xYz", "another half");
    // The ending has seven characters where those of the temporary files here have six, so the
    // name must not be taken for one of them.
    dir.File(".doc.mcx.saving-notours", "similar name");
    const std::string held = dir.File(".doc.mcx.saving-Held01", "a save in progress");
    const int fd = open(held.c_str(), O_RDONLY);
    // flock locks belong to one opening of a file, so the save meets this lock as a foreign one
    // even though it runs in the same process. The descriptor stays open until the save is over,
    // because closing it drops the lock.
    ASSERT_EQ(0, flock(fd, LOCK_EX));
    TestDocument document;
    ASSERT_TRUE(document.OnSaveDocument(path));
    close(fd);
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{".doc.mcx.saving-Held01", ".doc.mcx.saving-notours",
                                        ".other.mcx.saving-Ab3xYz", "doc.mcx"}),
              names);
}

// Names are bytes: a name that is no UTF-8 and one with blanks and quotes are saved, opened
// and used for graph files under exactly their bytes.
TEST(TQMDocument, FileNamesAreBytes) {
    UserNotation settings;
    TempDir dir;
    // The bytes FF and FE never occur in UTF-8, and the quotes would upset code that passes the
    // name through a command line.
    for (const std::string& name : {std::string("bytes \xFF\xFE.mcx"), std::string("with 'single' and \"double\" quotes.mcx")}) {
        const std::string bytes = dir.Path() + "/" + name;
        // The wide form has to lead back to exactly the same bytes; the test then looks for the
        // file by the original ones.
        const wxString path(FileSystemName::ToWide(bytes));
        {
            TestDocument document;
            AddFunction(document, L"", L"", L"2,5");
            ASSERT_TRUE(document.OnSaveDocument(path)) << name;
        }
        EXPECT_EQ(0u, Contents(bytes).find("<?xml")) << name;
        TestDocument document;
        ASSERT_TRUE(document.OnOpenDocument(path)) << name;
        ASSERT_EQ(2, document.Functions->Count());
        EXPECT_STREQ(L"2,5", (*document.Functions)[1].Term.c_str());

        const std::string graphBytes = bytes + ".txt";
        std::ofstream(graphBytes, std::ios::binary) << "1 2\r\n3 4\r\n";
        const std::wstring graphPath = FileSystemName::ToWide(graphBytes);
        GraphManagerObj graphs;
        ASSERT_TRUE(graphs.ImportText(graphPath.c_str(), nullptr, false, true, true, true)) << name;
        EXPECT_EQ(1, graphs.Graphs().Count());
        const std::string exported = bytes + ".out";
        EXPECT_TRUE(graphs.ExportText(FileSystemName::ToWide(exported).c_str(), nullptr, false, false, false, false));
        EXPECT_FALSE(Contents(exported).empty()) << name;
    }
    std::vector<std::string> names = dir.Names();
    // Two names with three files each: the document, the imported text and the exported one.
    EXPECT_EQ(6u, names.size());
}

// A name no file can have is refused, and nothing is written anywhere.
TEST(TQMDocument, ANameThatCannotBeAFileNameIsRefused) {
    TempDir dir;
    TestDocument document;
    // D800 is one half of a surrogate pair. Standing alone it is no character, so the name has no
    // valid byte form.
    const wxString path = wxString(FileSystemName::ToWide(dir.Path() + "/bad")) + wxUniChar(0xD800) + ".mcx";
    EXPECT_FALSE(document.OnSaveDocument(path));
    ASSERT_EQ(1u, document.messages.size());
    // Only the start is compared, since a reason follows on the second line.
    EXPECT_EQ(0u, document.messages[0].find("Sorry, could not save this file.\n"));
    EXPECT_TRUE(dir.Names().empty());
    EXPECT_FALSE(document.OnOpenDocument(path));
}

// A save that lasts lets the windows repaint between blocks of the file, under the busy cursor,
// and no window closes meanwhile.
class LongSave : public qmtest::GuiTest {};

TEST_F(LongSave, TheWindowsRepaintUnderTheBusyCursor) {
    TempDir dir;
    Attached attached;
    for (int i = 0; i < 20000; ++i) AddFunction(attached.document, L"f", L"(x)", L"sin(a*x) + x^2/3");
    int paints = 0;
    bool busy = true;
    bool saving = false;
    bool closed = false;
    const auto onPaint = [&](wxPaintEvent&) {
        // A paint handler has to create this object even if it draws nothing; on some platforms
        // the window otherwise stays invalid and is painted over and over.
        wxPaintDC dc(&Page());
        ++paints;
        busy = busy && wxIsBusy();
        // Tries to close the frame in the middle of the save, which must be refused. The saving
        // flag keeps paints outside the save from really closing it.
        closed = closed || (saving && Frame().Close());
    };
    Page().Bind(wxEVT_PAINT, onPaint);
    // Lets paints that are already waiting happen first, so that the counts reset below cover the
    // save alone.
    qmtest::Settle();
    paints = 0;
    busy = true;
    const std::chrono::milliseconds delay = TQMDocument::SaveRepaintDelay;
    // With no delay the save may repaint at its first chance, so the test does not depend on how
    // fast the disk is. The value is static and shared by all documents, so it is put back
    // afterwards.
    TQMDocument::SaveRepaintDelay = std::chrono::milliseconds(0);
    Page().Refresh();  // only the save can have the paint done before it returns
    saving = true;
    const bool saved = attached.document.OnSaveDocument(dir.Path() + "/long.mcx");
    saving = false;
    TQMDocument::SaveRepaintDelay = delay;
    // The handler refers to local variables of this test, so it must be gone before they are.
    Page().Unbind(wxEVT_PAINT, onPaint);
    EXPECT_TRUE(saved);
    EXPECT_GT(paints, 0);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(closed);
}
