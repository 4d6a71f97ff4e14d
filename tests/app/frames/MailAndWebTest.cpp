#include "MailAndWebFixture.h"
#include "app/ProgramInfo.h"

#include <wx/xrc/xmlres.h>

namespace {

TEST_F(MailAndWeb, ANeverSavedDocumentIsSavedBeforeItIsSentAndCancellingSendsNothing) {
    {
        // The block ends the recorder's registration before ScriptedDialogs takes over, so the
        // second save dialog is not cancelled as well.
        BoxRecorder boxes;
        Command(wxID_DUPLICATE);
        EXPECT_EQ(1, boxes.fileDialogs);
        EXPECT_TRUE(mail.sent.empty());
    }
    const wxString path = folder / "my sheet.mcx";
    ScriptedDialogs dialogs;
    dialogs.ChoosePath(path);
    Command(wxID_DUPLICATE);
    ASSERT_EQ(1u, mail.sent.size());
    EXPECT_TRUE(wxFileExists(path));
    EXPECT_EQ("my sheet.mcx", mail.sent[0].subject);
    const std::vector<wxString> attachments = {path};
    EXPECT_EQ(attachments, mail.sent[0].attachments);
    EXPECT_TRUE(mail.sent[0].recipients.empty());
    EXPECT_TRUE(dialogs.AllUsed());
}

// A line break in the file name stays out of the subject; the attachment is one argument.
TEST_F(MailAndWeb, AFileNameWithALineBreakIsSentAsItIs) {
    const wxString path = folder / "my\nsheet.mcx";
    // A file name together with the saved mark lets the command save without asking for a path, so
    // no dialog hook is needed; Modify(true) gives the save something to write.
    Document().SetFilename(path, true);
    Document().SetDocumentSaved(true);
    Document().Modify(true);
    Command(wxID_DUPLICATE);
    ASSERT_EQ(1u, mail.sent.size());
    EXPECT_TRUE(wxFileExists(path));
    // The line break is dropped, not replaced by a space: "my\nsheet.mcx" gives the subject
    // "mysheet.mcx", while the path keeps it.
    const std::vector<wxString> arguments = {"xdg-email", "--subject", "mysheet.mcx", "--attach", path};
    EXPECT_EQ(arguments, MailClient::Arguments(mail.sent[0]));
}

TEST_F(MailAndWeb, FailuresToStartTheMailProgramOrBrowserAreShown) {
    Document().SetFilename(folder / "kept.mcx", true);
    Document().SetDocumentSaved(true);
    Document().Modify(true);
    mail.works = false;
    browser.works = false;
    BoxRecorder boxes;
    Command(wxID_DUPLICATE);
    Command(XRCID("ICM_FEEDBACK"));
    Command(XRCID("ICM_HOMEPAGE"));
    Command(XRCID("ICM_FORUM"));
    // The boxes are compared in command order. The two mail texts differ only in their last
    // character, and the web failures carry the address as caption.
    const std::vector<wxString> expected = {
        "Message|Couldn't send eMail!", "Message|Couldn't send eMail.",
        ProgramInfo::HomepageAddress() + "|Could not open Website!",
        ProgramInfo::ForumAddress() + "|Could not open Website!"};
    EXPECT_EQ(expected, boxes.boxes);
    // The document was saved first, then offered to the mail program.
    EXPECT_TRUE(wxFileExists(folder / "kept.mcx"));
    // Both messages are here although Open() returned false for each.
    ASSERT_EQ(2u, mail.sent.size());
    EXPECT_EQ("kept.mcx", mail.sent[0].subject);
    const std::vector<wxString> feedbackTo = {ProgramInfo::FeedbackAddress()};
    EXPECT_EQ(feedbackTo, mail.sent[1].recipients);
    EXPECT_EQ("User feedback Quarvelmatix 5.31", mail.sent[1].subject);
    const std::vector<wxString> opened = {ProgramInfo::HomepageAddress(), ProgramInfo::ForumAddress()};
    EXPECT_EQ(opened, browser.opened);
}

// The feedback mail and the web pages need no document: with none open they are offered and
// work from the main window's menus.
TEST_F(MailAndWeb, FeedbackAndWebPagesWorkWithNoDocumentOpen) {
    // An unmodified document can be closed without a question about saving, which nothing here
    // would answer.
    Document().Modify(false);
    CloseAll();
    ASSERT_EQ(0, OpenDocuments());
    wxMenuBar* bar = Main().GetMenuBar();
    ASSERT_NE(nullptr, bar);
    const int ids[] = {XRCID("ICM_FEEDBACK"), XRCID("ICM_HOMEPAGE")};
    for (int id : ids) {
        wxMenu* menu = nullptr;
        const wxMenuItem* item = bar->FindItem(id, &menu);
        ASSERT_NE(nullptr, item) << id;
        // Refreshes the item for the state without documents before IsEnabled() is read.
        menu->UpdateUI();
        EXPECT_TRUE(item->IsEnabled()) << item->GetItemLabelText();
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(menu);
        // The fixture's Command() sends to the child frame, so the event goes to the main window
        // directly.
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
    }
    ASSERT_EQ(1u, mail.sent.size());
    const std::vector<wxString> feedbackTo = {ProgramInfo::FeedbackAddress()};
    EXPECT_EQ(feedbackTo, mail.sent[0].recipients);
    const std::vector<wxString> opened = {ProgramInfo::HomepageAddress()};
    EXPECT_EQ(opened, browser.opened);
}

}  // namespace
