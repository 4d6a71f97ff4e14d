/*
 * Checks the help book and the viewer that shows it. The first tests read the book's files
 * directly, in the build tree and in the English and German sources, and follow topic numbers and
 * links to their pages. The others drive AppHelp: SetBook names the book, then a topic or the
 * contents open the viewer. The last test installs the program into a temporary folder and repeats
 * the checks there, ending with a run of the installed program.
 */
#include "app/AppHelp.h"
#include "app/AppLanguage.h"
#include "app/MyApp.h"
#include "../TempFolder.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>
#include <tests/gui_support/GuiTest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/log.h>

#include <wx/dir.h>
#include <wx/regex.h>
#include <wx/textfile.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace {

// Every topic number a dialog or tool panel of the program asks the help for.
const int DialogTopics[] = {3000, 3001, 3003, 3004, 3005, 3006, 3007, 3008, 3009,
                            3011, 3012, 3014, 3015, 3016, 3017, 3018, 3019, 3020};

wxString BuildTreeDataDir() {
    return AppLanguage::DataDir(wxFileName(QM_PROGRAM).GetPath());
}

// Drops the anchor, which is no part of a file name, and turns a file URL into a path:
// "file:/b/topics/a.html#x" gives "/b/topics/a.html".
wxString PageFile(const wxString& url) {
    const wxString page = url.BeforeFirst('#');
    return page.StartsWith("file:") ? wxFileSystem::URLToFileName(page).GetFullPath() : page;
}

// Every dialog topic is in the book's contents and leads to a page that exists.
void ExpectEveryTopicResolves(const wxString& book) {
    wxHtmlHelpData data;
    // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
    ASSERT_TRUE(data.AddBook(book)) << book;
    for (int topic : DialogTopics) {
        const wxString url = data.FindPageById(topic);
        ASSERT_FALSE(url.empty()) << "topic " << topic;
        EXPECT_TRUE(wxFileExists(PageFile(url))) << "topic " << topic << ": " << url;
    }
    // A number the book lacks must give an empty address; otherwise finding one for the topics
    // above would prove little.
    EXPECT_TRUE(data.FindPageById(4999).empty());
}

// The licence page the about dialog links to is a page of the full licence text.
void ExpectLicencePage(const wxString& dataDir) {
    wxFFile page(dataDir + "/" + MyApp::LicencePageName);
    ASSERT_TRUE(page.IsOpened()) << dataDir;
    wxString html;
    ASSERT_TRUE(page.ReadAll(&html, wxConvUTF8));
    EXPECT_TRUE(html.Contains("<pre>"));
    EXPECT_TRUE(html.Contains("GNU GENERAL PUBLIC LICENSE"));
    EXPECT_TRUE(html.Contains("END OF TERMS AND CONDITIONS"));
    // The angle brackets must be escaped, or a browser would take the address for a tag and hide
    // it.
    EXPECT_TRUE(html.Contains("&lt;https://www.gnu.org/licenses/&gt;"));
}

// A file that cannot be opened gives an empty text. Carriage returns are removed because the
// callers match whole lines between "\n" characters.
wxString ReadFile(const wxString& path) {
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    text.Replace("\r", "");
    return text;
}

// Returns the first group of each match. The search goes on right after the group, not after the
// whole match, so a pattern must have a group that is never empty, or the loop would not advance.
// In "\ntopics/a.html\ntopics/b.html" the rest after the first find is "\ntopics/b.html", which
// still has the line break that the next match starts with.
std::vector<wxString> Matches(const wxString& text, const wxString& pattern) {
    std::vector<wxString> found;
    wxRegEx expression(pattern, wxRE_ADVANCED | wxRE_ICASE);
    wxString rest = text;
    size_t start = 0, length = 0;
    while (expression.Matches(rest) && expression.GetMatch(&start, &length, 1)) {
        found.push_back(rest.Mid(start, length));
        rest = rest.Mid(start + length);
    }
    return found;
}

// Every link of the book leads somewhere: the project's files, the contents' and the index's
// entries and every link of every page name a page of the book and, with "#", a name on it.
// Only web and mail addresses leave the book. Every page is listed in the project.
void ExpectEveryLinkResolves(const wxString& bookDir) {
    std::map<wxString, std::set<wxString>> anchors;  // page (relative to the book) -> names
    wxArrayString pages;
    wxDir::GetAllFiles(bookDir + "/topics", &pages, "*.html");
    ASSERT_FALSE(pages.empty()) << bookDir;
    for (const wxString& page : pages) {
        wxFileName name(page);
        name.MakeRelativeTo(bookDir);
        // The lookup creates the entry even when a page has no named anchors, so that the page
        // still counts as a link target.
        std::set<wxString>& names = anchors[name.GetFullPath(wxPATH_UNIX)];
        for (const wxString& anchor : Matches(ReadFile(page), "<a[^>]*\\sname=\"([^\"]+)\"")) names.insert(anchor);
    }
    const wxString project = ReadFile(bookDir + "/qm5.hhp");
    // The line breaks make this a match of the whole line, so a longer name containing this one
    // does not count; the last line may lack its break.
    for (const auto& [page, names] : anchors)
        EXPECT_TRUE(project.Contains("\n" + page + "\n") || project.EndsWith("\n" + page)) << page << " is not in the project";

    // Resolves a link the way a browser would for pages in one folder. From "topics/a.html",
    // "b.html#x" becomes "topics/b.html" and must have the name x there, while "#x" alone stays on
    // "topics/a.html". The project, contents and index files lie at the top of the book, so their
    // links are taken as they stand. "../" is not collapsed, and such a link is reported as
    // missing.
    auto expectTarget = [&](const wxString& from, const wxString& link) {
        if (link.StartsWith("http://") || link.StartsWith("https://") || link.StartsWith("mailto:")) return;
        wxString page = link.BeforeFirst('#');
        if (page.empty()) page = from;
        else if (from.Contains("/")) page = from.BeforeLast('/') + "/" + page;
        const auto target = anchors.find(page);
        ASSERT_NE(anchors.end(), target) << from << " links to the missing page " << link;
        if (link.Contains("#")) EXPECT_EQ(1u, target->second.count(link.AfterFirst('#'))) << from << " links to " << link;
    };
    for (const wxString& index : {"qm5.hhc", "qm5.hhk"})
        for (const wxString& local : Matches(ReadFile(bookDir + "/" + index), "name=\"Local\" value=\"([^\"]+)\""))
            expectTarget(index, local);
    // The reverse of the check above: a page listed in the project must exist.
    for (const wxString& listed : Matches(project + "\n", "\n(topics/[^\n]+)")) expectTarget("qm5.hhp", listed);
    // The pages are read a second time, because a link may lead to a page whose names were
    // collected after those of its own.
    for (const auto& [page, names] : anchors)
        for (const wxString& link : Matches(ReadFile(bookDir + "/" + page), "<a[^>]*\\shref=\"([^\"]+)\"")) expectTarget(page, link);
}

class CapturedLog : public wxLog {
public:
    wxString errors;

protected:
    // Keeps the errors for the tests to inspect and drops messages of other levels, so no log
    // window appears.
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
        if (level == wxLOG_Error) errors += text + "\n";
    }
};

class Help : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = new CapturedLog;
        previous_ = wxLog::SetActiveTarget(log_);
    }
    // The viewer is closed while the capturing log is still active, so late errors end up there.
    // The former target must be back in place before the log is deleted, or wxLog would keep a
    // dangling pointer.
    void TearDown() override {
        help.Close();
        qmtest::Settle();
        wxLog::SetActiveTarget(previous_);
        delete log_;
    }
    const wxString& Errors() const { return log_->errors; }

    AppHelp help;

private:
    CapturedLog* log_ = nullptr;
    wxLog* previous_ = nullptr;
};

TEST_F(Help, TheBuildTreeHoldsTheBookAndTheLicencePage) {
    const wxString data = BuildTreeDataDir();
    ExpectEveryTopicResolves(data + "/qm5.hhp");
    ExpectLicencePage(data);
    // The German book is checked only in a build that has its folder; the next test reads it from
    // the sources in any case.
    if (wxDirExists(AppLanguage::GermanDir(data))) ExpectEveryTopicResolves(data + "/de/qm5.hhp");
}

TEST_F(Help, TheGermanBookHasTheSameTopics) {
    ExpectEveryTopicResolves(QM_HELP_SOURCE "/de/qm5.hhp");
    wxHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(QM_HELP_SOURCE "/de/qm5.hhp"));
    EXPECT_EQ("Quarvelmatix-Hilfe", data.GetBookRecArray()[0].GetTitle());
}

TEST_F(Help, EveryLinkOfBothBooksResolves) {
    ExpectEveryLinkResolves(QM_HELP_SOURCE "/en");
    ExpectEveryLinkResolves(QM_HELP_SOURCE "/de");
}

TEST_F(Help, ATopicNumberOpensTheViewerAtItsPage) {
    help.SetBook(AppHelp::BookFor(BuildTreeDataDir()));
    ASSERT_TRUE(help.ShowTopic(3012)) << Errors();
    qmtest::Settle();
    wxHtmlHelpWindow* window = help.Controller().GetHelpWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_NE(nullptr, help.Controller().GetFrame());
    EXPECT_TRUE(help.Controller().GetFrame()->IsShown());
    EXPECT_TRUE(window->GetHtmlWindow()->GetOpenedPage().EndsWith("settings.html"))
        << window->GetHtmlWindow()->GetOpenedPage();
    qmtest::SaveScreenshot(*help.Controller().GetFrame(), "settings-topic");

    // A second topic reuses the open viewer.
    ASSERT_TRUE(help.ShowTopic(3018));
    qmtest::Settle();
    // The same window as before shows that the viewer was reused and not opened anew.
    EXPECT_EQ(window, help.Controller().GetHelpWindow());
    EXPECT_TRUE(window->GetHtmlWindow()->GetOpenedPage().Contains("solver.html"));
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(Help, TheContentsOpenTheViewerAndAnUnknownTopicShowsNothing) {
    help.SetBook(AppHelp::BookFor(BuildTreeDataDir()));
    // The unknown topic comes first, while no viewer is open, so a null window proves that the
    // call opened none.
    EXPECT_FALSE(help.ShowTopic(4999));
    EXPECT_EQ(nullptr, help.Controller().GetHelpWindow());
    ASSERT_TRUE(help.ShowContents());
    qmtest::Settle();
    ASSERT_NE(nullptr, help.Controller().GetFrame());
    EXPECT_TRUE(help.Controller().GetFrame()->IsShown());
    EXPECT_TRUE(help.Controller().GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("index.html"));
    help.Close();
    qmtest::Settle();
    EXPECT_EQ(nullptr, help.Controller().GetHelpWindow());
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(Help, AMissingBookIsReportedByNameAndNothingOpens) {
    TempFolder empty;
    help.SetBook(AppHelp::BookFor(empty.Path()));
    EXPECT_FALSE(help.ShowContents());
    EXPECT_FALSE(help.ShowTopic(3012));
    qmtest::Settle();
    EXPECT_EQ(nullptr, help.Controller().GetHelpWindow());
    // The message must hold the full path, so that the user sees where the book was looked for.
    EXPECT_TRUE(Errors().Contains(empty / "qm5.hhp")) << Errors();
    EXPECT_TRUE(Errors().Contains("not found")) << Errors();
}

TEST_F(Help, AnInstalledTreeHoldsTheBookAndTheLicencePageInItsDataFolder) {
    TempFolder prefix;
    // The paths are quoted because they may contain spaces. A failed installation ends the test
    // through the exit code, before anything is looked for in the folder.
    const wxString command = wxString::Format("\"%s\" --install \"%s\" --prefix \"%s\" > /dev/null",
                                              QM_CMAKE, QM_BUILD_DIR, prefix.Path());
    ASSERT_EQ(0, std::system(command.utf8_str()));
    ASSERT_TRUE(wxFileExists(prefix / "bin/quarvelmatix"));
    const wxString data = AppLanguage::DataDir(prefix / "bin");
    EXPECT_EQ(prefix / "share/quarvelmatix", data);
    ExpectEveryTopicResolves(data + "/qm5.hhp");
    ExpectLicencePage(data);
    // The German book comes with a German build only, together with its catalogue.
    EXPECT_EQ(wxFileExists(data + "/de/qm5de.mo"), wxFileExists(data + "/de/qm5.hhp"));
    if (wxFileExists(data + "/de/qm5.hhp")) ExpectEveryTopicResolves(data + "/de/qm5.hhp");

    help.SetBook(AppHelp::BookFor(data));
    EXPECT_TRUE(help.ShowTopic(3016)) << Errors();

    // The installed program itself finds its book there.
    TempFolder work;
    // The program runs in a separate, empty work folder, so it has to find the book from its own
    // location; its output must name both the installed data folder and the page of topic 3016.
    const ProgramRun run = RunProgram({}, work.Path(), work.Path(), 120, "QM_RUN_HELP=3016",
                                      prefix / "bin/quarvelmatix");
    EXPECT_EQ(0, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("share/quarvelmatix/")) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("topics/about.html")) << run.errors;
}

}  // namespace
