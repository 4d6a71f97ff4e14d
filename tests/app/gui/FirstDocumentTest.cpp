/*
 * Checks what the program opens at its start, given a StartRequest: a new document, a new document
 * with a command for its view, or nothing but a message when the name fits no template. Each test
 * calls OpenFirstDocument on a document manager and main frame of its own, then pumps events,
 * because both the command and the message arrive only after the call has returned. Message boxes
 * are answered by a hook, so no test waits for a user.
 */
#include "app/CommandLine.h"
#include "app/MyApp.h"
#include "app/PlainView.h"
#include "app/QMXmlResource.h"
#include "document/gui/TQMDocument.h"

#include <gtest/gtest.h>
#include <tests/gui_support/GuiTest.h>

#include <wx/docmdi.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <memory>
#include <vector>

namespace {

class FirstDocument : public ::testing::Test {
protected:
    // Image and resource handlers are global to the process, so they are set up once for the
    // suite; the GIF handler is added only if none is registered yet.
    static void SetUpTestSuite() {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
        QMXmlResource::InstallHandlers();
        InitXmlResource();
    }

    void SetUp() override {
        manager_ = std::make_unique<wxDocManager>(0, true);
        // The manager owns the template and deletes it, so no pointer is kept here.
        new wxDocTemplate(manager_.get(), "Quarvelmatix File", "*.mcx", "", "mcx", "", "",
                          CLASSINFO(TQMDocument), CLASSINFO(PlainView), wxTEMPLATE_VISIBLE);
        frame_ = new wxDocMDIParentFrame(manager_.get(), nullptr, wxID_ANY, "main");
        frame_->Show();
        wxTheApp->SetTopWindow(frame_);
    }

    // The documents close first, while their frame still exists. Destroying a top-level window is
    // deferred, so events are processed before the manager that the frame refers to is deleted.
    void TearDown() override {
        manager_->CloseDocuments(true);
        frame_->Destroy();
        qmtest::Settle();
        manager_.reset();
    }

    PlainView* CurrentView() { return wxDynamicCast(manager_->GetCurrentView(), PlainView); }

    std::unique_ptr<wxDocManager> manager_;
    wxDocMDIParentFrame* frame_ = nullptr;
};

TEST_F(FirstDocument, SingleValueStartPostsTheCommandToTheNewView) {
    StartRequest request;
    request.singleValue = true;
    MyApp::OpenFirstDocument(*manager_, request);
    ASSERT_EQ(1u, manager_->GetDocumentsVector().size());
    PlainView* view = CurrentView();
    ASSERT_TRUE(view);
    // Posted, not sent: it arrives once events are processed.
    EXPECT_EQ(0, view->SingleValueRequests());
    EXPECT_TRUE(qmtest::PumpUntil([&] { return view->SingleValueRequests() == 1; }));
}

TEST_F(FirstDocument, APlainStartMakesOneNewDocumentWithoutTheCommand) {
    MyApp::OpenFirstDocument(*manager_, StartRequest{});
    ASSERT_EQ(1u, manager_->GetDocumentsVector().size());
    // Leaves time for a posted command to arrive; checked at once, the count would be 0 in any
    // case.
    qmtest::Pump(100);
    EXPECT_EQ(0, CurrentView()->SingleValueRequests());
}

// Message boxes are answered with OK; their texts are kept.
class MessageAnswers : public wxModalDialogHook {
public:
    MessageAnswers() { Register(); }
    ~MessageAnswers() override { Unregister(); }
    std::vector<wxString> texts;

protected:
    // Any result but wxID_NONE keeps the dialog from being shown and becomes its return value.
    // Another kind of dialog is recorded too, so it fails the text comparison.
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        texts.push_back(box ? box->GetMessage() : wxString("another dialog"));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// A name no template accepts opens nothing and says why, whether such a file exists or not,
// once the main loop runs (the main window is on the screen by then).
TEST_F(FirstDocument, ANameNoTemplateAcceptsOpensNothingAndSaysOnlyMcxDocumentsAreOpened) {
    // The call creates the file, so this path exists and the second one in the loop does not.
    const wxString existing = wxFileName::CreateTempFileName("qm-notes");
    for (const wxString& path : {existing, wxString("/nonexistent/notes.txt")}) {
        SCOPED_TRACE(path.utf8_str().data());
        MessageAnswers answers;
        StartRequest request;
        request.documentPath = path;
        MyApp::OpenFirstDocument(*manager_, request);
        EXPECT_TRUE(qmtest::PumpUntil([&] { return !answers.texts.empty(); }, 10000));
        EXPECT_TRUE(manager_->GetDocumentsVector().empty());
        ASSERT_EQ(1u, answers.texts.size());
        EXPECT_EQ(path + " was not opened: only documents whose names end in \".mcx\" are opened from the command line.",
                  answers.texts[0]);
    }
    wxRemoveFile(existing);
}

}  // namespace
