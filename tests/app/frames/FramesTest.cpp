// The main frame and the document frames: pane layout, zoom box on activation, file drops, the
// options question, documents opened however often and by whatever road.

#include "FramesFixture.h"
#include "app/AppLanguage.h"
#include "app/TQMOptionenDlg.h"

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/panel.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace {

using Frames = AppFrames;

// Overlapping matches count too, as the search resumes one character after each hit: "aa" in "aaa"
// gives 2. A search for "<Diagram" also counts longer tag names that begin that way.
int Count(const wxString& text, const wxString& part) {
    int n = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A file that cannot be opened reads as an empty string, so a caller that counts tags in it gets 0
// and fails on its own expectation.
wxString ReadFile(const wxString& path) {
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    return text;
}

// Function lines put into the function editor.
void SetLines(TQMEdit& editor, const std::vector<std::wstring>& text) {
    BruchArrObj& lines = editor.Lines();
    lines.Reset();
    lines.Select(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The line selected after Reset takes the first text; each later text needs a line
        // appended first, or it would overwrite the one before.
        if (i > 0) lines.AppendNew();
        lines.Current().text = text[i].c_str();
    }
    // The text went straight into the line array, past the editor's own input, so the editor is
    // told of the change by hand.
    editor.SetModified(true);
}

TEST_F(Frames, TheDiagramToolBarSpansTheMainFrameAboveTheDocuments) {
    Main().SetSize(900, 640);
    qmtest::Settle();
    const wxRect bar = App().DiagToolBar->GetRect();
    EXPECT_EQ(0, bar.x);
    EXPECT_EQ(0, bar.y);
    EXPECT_EQ(Main().GetClientSize().x, bar.width);
    const wxRect client = Main().GetClientWindow()->GetRect();
    // GetBottom is the last row inside the rectangle, hence the + 1: a bar 30 pixels high from y 0
    // has its bottom at 29, and the client window must start at 30.
    EXPECT_EQ(bar.GetBottom() + 1, client.y);
    EXPECT_EQ(Main().GetClientSize().y, client.GetBottom() + 1);
    qmtest::SaveScreenshot(Main(), "main-window-with-document");
}

TEST_F(Frames, ATallPanelSitsLeftOfTheEditor) {
    QMMDIChildFrame& frame = ChildFrame();
    auto* panel = new wxPanel(&frame, wxID_ANY, wxDefaultPosition, wxSize(150, 90));
    auto* other = new wxPanel(&frame, wxID_ANY, wxDefaultPosition, wxSize(80, 40));
    // Both panels are children of the frame, but only the one passed in may be shown; the second
    // is there to prove that the layout hides the rest.
    frame.LayoutPanes(panel);
    qmtest::Settle();
    const wxSize client = frame.GetClientSize();
    // Below the text strip, which spans the frame.
    ASSERT_NE(nullptr, frame.strip);
    const int top = frame.strip->GetSize().y;
    EXPECT_EQ(wxRect(0, 0, client.x, top), frame.strip->GetRect());
    // The editor gets what strip and panel leave over. In a client area of 800 by 600 with a strip
    // 30 high, that is 650 by 570 at (150, 30).
    EXPECT_EQ(wxRect(150, top, client.x - 150, client.y - top), Editor().GetRect());
    EXPECT_EQ(wxPoint(0, top), panel->GetPosition());
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(other->IsShown());

    // A panel that closes gives its width back at the next idle time.
    panel->Destroy();
    other->Destroy();
    qmtest::Settle();
    EXPECT_EQ(wxRect(0, top, client.x, client.y - top), Editor().GetRect());
}

TEST_F(Frames, ActivatingADocumentShowsItsZoomWhenTheBoxListsIt) {
    wxComboBox& box = *App().ZoomBox;
    Document().Zoom = 150;
    View()->OnActivateView(true, View(), nullptr);
    EXPECT_EQ("150%", box.GetValue());
    // 137 is not in the box's list, so the box must keep the 150% left by the first activation;
    // the two halves of the test depend on their order.
    Document().Zoom = 137;
    View()->OnActivateView(true, View(), nullptr);
    EXPECT_EQ("150%", box.GetValue());
}

// Cancels the options dialog once the documents are closed, counting it.
class CancelOptions : public wxModalDialogHook {
public:
    CancelOptions() { Register(); }
    ~CancelOptions() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        // Returning wxID_NONE lets a dialog pass on to the next hook, so message boxes still reach
        // the scripted answers.
        if (!dynamic_cast<TQMOptionenDlg*>(dialog)) return wxID_NONE;
        ++shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(Frames, TheOptionsCommandAsksToCloseOpenDocuments) {
    ScriptedDialogs dialogs;
    // The toolkit asks the hook registered last first. Declared before ScriptedDialogs, this one
    // would come second, and the options dialog would fail the test as unexpected.
    CancelOptions optionsDialog;
    wxCommandEvent options(wxEVT_MENU, XRCID("CMD_OPTIONEN"));
    dialogs.Answer(wxID_NO);
    Main().ProcessWindowEvent(options);
    EXPECT_EQ(1, OpenDocuments());
    dialogs.Answer(wxID_YES);
    Main().ProcessWindowEvent(options);
    EXPECT_EQ(0, OpenDocuments());
    EXPECT_EQ(2u, dialogs.Messages().size());
    EXPECT_TRUE(dialogs.Messages()[0].StartsWith("Options dialog can only be opened"));
    EXPECT_EQ(1, optionsDialog.shown) << "only after the documents closed";
}

TEST_F(Frames, NextDocumentWrapsAroundTheTabs) {
    wxDocument* first = View()->GetDocument();
    ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
    qmtest::Settle();
    wxDocument* second = View()->GetDocument();
    ASSERT_NE(first, second);
    // Next is chosen in the Window menu of the document's own menu bar.
    const auto next = [] {
        // Fetched anew on each call: ChildFrame() follows the current view, and each switch makes
        // another document's frame, with its own menu bar, the current one.
        wxMenuBar* bar = ChildFrame().GetMenuBar();
        ASSERT_NE(wxNOT_FOUND, bar->FindMenu(_("&Window")));
        bar->GetMenu(bar->FindMenu(_("&Window")))->SendEvent(wxID_MDI_WINDOW_NEXT);
        qmtest::Settle();
    };
    next();
    EXPECT_EQ(first, View()->GetDocument()) << "after the last tab comes the first";
    next();
    EXPECT_EQ(second, View()->GetDocument());
}

// The toolkit's own texts come from its catalogue, which a German run needs beside ours: the
// name of a new document in its tab is one of them.
TEST_F(Frames, AGermanRunShowsTheToolkitsTextsInGerman) {
    TempFolder data;
    ASSERT_TRUE(wxMkdir(AppLanguage::GermanDir(data.Path())));
    ASSERT_TRUE(wxCopyFile(QM_DE_CATALOGUE, AppLanguage::GermanDir(data.Path()) + "/qm5de.mo"));
    ASSERT_TRUE(AppLanguage::Choose(data.Path()));
    CloseAll();
    // The result is kept instead of asserted here: a failed ASSERT leaves the test at once, and
    // the German texts would stay chosen for the tests that follow.
    const bool created = Manager().CreateDocument(wxEmptyString, wxDOC_NEW) != nullptr;
    qmtest::Settle();
    qmtest::SaveScreenshot(Main(), "new-document");
    const wxString title = created && View() ? ChildFrame().GetTitle() : wxString();
    // Back to the program's own data folder before anything below can end the test.
    AppLanguage::Choose(App().DataDir);
    ASSERT_TRUE(created);
    EXPECT_TRUE(title.StartsWith("Unbenannt")) << title;
}

TEST(HelpFile, IsTheGermanOneWhenTheGermanFolderExists) {
    TempFolder data;
    // Only the folder decides: neither help file exists in the temporary folder, and the path is
    // returned all the same.
    EXPECT_EQ(data / "qm5.hhp", MyFrame::HelpFilePath(data.Path()));
    ASSERT_TRUE(wxMkdir(data / "de"));
    EXPECT_EQ(data / "de/qm5.hhp", MyFrame::HelpFilePath(data.Path()));
}

class StoredDocuments : public AppFrames {
protected:
    void SetUp() override {
        flags_ = App().DiagFlags;
        // Set before the base SetUp, which already creates the first document; that one needs the
        // flag to get its diagram. TearDown goes the other way round and restores the flags after
        // the documents are closed.
        App().DiagFlags |= DiagAvail;
        AppFrames::SetUp();
    }
    void TearDown() override {
        AppFrames::TearDown();
        App().DiagFlags = flags_;
    }
    // A saved document with two function lines and the new document's default diagram.
    wxString Stored(const wxString& name) {
        // Works on the current document and closes all documents afterwards, so one must be open
        // at the call, and a second call needs a new document first.
        const wxString path = folder_ / name;
        SetLines(Editor(), {L"f(x) = x^2", L"g(x) = sin(x)"});
        // EXPECT, as gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(Document().OnSaveDocument(path));
        CloseAll();
        return path;
    }
    TempFolder folder_;

private:
    std::uint32_t flags_ = 0;
};

TEST_F(StoredDocuments, ANewDocumentGetsTheDefaultDiagram) {
    EXPECT_EQ(1, View()->DiagramWindowCount());
    EXPECT_FALSE(Document().IsModified()) << "closing an untouched new document asks nothing";
}

TEST_F(StoredDocuments, AStoredDocumentOpensWithItsOwnWindowsWhicheverWayItIsOpened) {
    const wxString path = Stored("functions.mcx");
    EXPECT_EQ(1, Count(ReadFile(path), "<Diagram"));
    const struct {
        const char* road;
        long flags;
    } roads[] = {{"command line, drop, recent files", wxDOC_SILENT}, {"open dialog", 0}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        ASSERT_TRUE(Manager().CreateDocument(path, road.flags));
        qmtest::Settle();
        EXPECT_EQ(1, View()->DiagramWindowCount());
        // A saved document names its definitions in brackets, which the editor does not show.
        std::vector<std::wstring> lines = EditorLines();
        for (std::wstring& line : lines)
            line.erase(std::remove_if(line.begin(), line.end(), [](wchar_t c) { return c == L'[' || c == L']'; }),
                       line.end());
        EXPECT_EQ((std::vector<std::wstring>{L"f(x) = x^2", L"g(x) = sin(x)", L""}), lines);
        EXPECT_FALSE(Document().IsModified());
        // Saved over the same file, so the second road opens what the first one wrote, and a
        // diagram added on the way would show up in the count.
        ASSERT_TRUE(Document().OnSaveDocument(path));
        EXPECT_EQ(1, Count(ReadFile(path), "<Diagram")) << "no extra diagram was saved";
        // Without this the second road would merely bring the open document to the front instead
        // of loading the file.
        CloseAll();
    }
}

TEST_F(StoredDocuments, AnOpenDocumentIsOnlyBroughtToTheFront) {
    const wxString path = Stored("once.mcx");
    wxDocument* first = Manager().CreateDocument(path, wxDOC_SILENT);
    // Puts another document in front, so that the return of the first one can be seen.
    Manager().CreateDocument(wxEmptyString, wxDOC_NEW);
    qmtest::Settle();
    EXPECT_EQ(first, Manager().CreateDocument(path, wxDOC_SILENT));
    qmtest::Settle();
    EXPECT_EQ(2, OpenDocuments());
    EXPECT_EQ(first, View()->GetDocument());
    EXPECT_EQ(3, Editor().LineCount()) << "two function lines and the empty line behind them";
    EXPECT_EQ(1, View()->DiagramWindowCount());
}

TEST_F(StoredDocuments, AnEmptyFileOpensLikeANewDocument) {
    const wxString path = folder_ / "empty.mcx";
    wxFFile(path, "wb").Close();
    CloseAll();
    ASSERT_TRUE(Manager().CreateDocument(path, wxDOC_SILENT));
    qmtest::Settle();
    EXPECT_EQ(1, View()->DiagramWindowCount());
}

TEST_F(StoredDocuments, DroppedDocumentsOpenAndOtherFilesAreIgnored) {
    const wxString first = Stored("first.mcx");
    const wxString notes = folder_ / "notes.txt";
    // The temporary wxFFile closes at the end of the statement, so the text is on disk before the
    // drop.
    wxFFile(notes, "wb").Write(wxString("f(x) = 1"));
    const wxString second = folder_ / "second.mcx";
    ASSERT_TRUE(wxCopyFile(first, second));
    QMFileDropTarget target;
    wxArrayString files;
    files.Add(first);
    files.Add(notes);
    files.Add(second);
    EXPECT_TRUE(target.OnDropFiles(10, 10, files));
    qmtest::Settle();
    // Stored() closed the document from SetUp, so the two left are the dropped ones.
    EXPECT_EQ(2, OpenDocuments());
    for (wxDocument* document : Manager().GetDocumentsVector()) {
        EXPECT_TRUE(document->GetFilename().EndsWith(".mcx"));
        EXPECT_EQ(1, static_cast<TQMView*>(document->GetFirstView())->DiagramWindowCount());
    }
}

}  // namespace
