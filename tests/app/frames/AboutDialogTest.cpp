/*
 * Opens the About dialog through the Help menu and checks its texts, its links, the licence frame
 * and the feedback mail. The menu event does not return while the modal dialog is up, so the
 * checks run in a timer handler inside the dialog's own event loop. That handler ends by clicking
 * the mail line, which closes the dialog and lets the test body go on to the sent mail. A second
 * timer ends a dialog that is still open after a failed check.
 */
#include "MailAndWebFixture.h"
#include "app/ProgramInfo.h"
#include "app/SendControl.h"
#include "app/ShowHTMLControl.h"
#include "app/TQMAboutDlg.h"
#include "controls/wxHyperlinksCtrl.h"

#include <wx/html/htmlwin.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

namespace {

// Walks the window tree with an explicit stack, starting with the dialog itself, and returns the
// first window that has both the type T and exactly this label, or nullptr.
template <typename T>
T* FindLine(wxWindow& dialog, const wxString& label) {
    std::vector<wxWindow*> pending = {&dialog};
    while (!pending.empty()) {
        wxWindow* window = pending.back();
        pending.pop_back();
        if (auto* line = dynamic_cast<T*>(window); line && line->GetLabel() == label) return line;
        for (wxWindow* child : window->GetChildren()) pending.push_back(child);
    }
    return nullptr;
}

wxFrame* FindFrame(const wxString& title) {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxFrame*>(window); frame && frame->GetTitle() == title) return frame;
    return nullptr;
}

using AboutDialog = MailAndWeb;

TEST_F(AboutDialog, HelpAboutShowsTheVersionAndLinksAndTheMailLineEndsIt) {
    TQMAboutDlg* about = nullptr;
    bool checked = false;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (!about) about = dynamic_cast<TQMAboutDlg*>(window);
        // The timer fires once per start, so it is started again until the dialog is on screen.
        if (!about || !about->IsShownOnScreen()) {
            look.StartOnce(100);
            return;
        }
        qmtest::Settle();
        // Set before the checks: a failed ASSERT leaves only this handler, and the test body still
        // learns that the dialog was reached.
        checked = true;
        EXPECT_EQ("About", about->GetTitle());
        EXPECT_EQ(TQMAboutDlg::HelpTopic, about->GetId());
        EXPECT_EQ("Version 5.31", XRCCTRL(*about, "ID_VERSION", wxStaticText)->GetLabel());
        auto* licence = FindLine<ShowHTMLControl>(*about, "Show GPL licence");
        ASSERT_NE(nullptr, licence);
        EXPECT_EQ(App().LicencePage(), licence->PagePath());
        EXPECT_EQ(*wxBLUE, licence->GetForegroundColour());
        EXPECT_TRUE(licence->GetFont().GetUnderlined());
        auto* home = FindLine<wxHyperlinksCtrl>(*about, "Homepage");
        ASSERT_NE(nullptr, home);
        EXPECT_EQ(ProgramInfo::HomepageAddress(), home->GetAddress());
        auto* toolkit = FindLine<wxHyperlinksCtrl>(*about, ProgramInfo::ToolkitAddress());
        ASSERT_NE(nullptr, toolkit);
        EXPECT_EQ(ProgramInfo::ToolkitAddress(), toolkit->GetAddress());
        qmtest::SaveScreenshot(*about, "about");

        // The licence opens in a frame of its own beside the dialog.
        ui.Click(*licence, wxPoint(licence->GetClientSize().x / 2, licence->GetClientSize().y / 2));
        EXPECT_TRUE(qmtest::PumpUntil([] { return FindFrame("Licence") != nullptr; }));
        if (wxFrame* frame = FindFrame("Licence")) {
            auto* html = dynamic_cast<wxHtmlWindow*>(frame->FindWindow("htmlWindow"));
            ASSERT_NE(nullptr, html);
            EXPECT_EQ(wxSize(640, 480), frame->GetSize());
            // The licence frame must not have ended the dialog, because the mail line is clicked
            // next.
            EXPECT_TRUE(about->IsModal());
            qmtest::Settle();
            qmtest::SaveScreenshot(*frame, "licence");
            // It stands in front of the dialog; the user closes it again.
            frame->Close();
            EXPECT_TRUE(qmtest::PumpUntil([] { return FindFrame("Licence") == nullptr; }));
        }
        // A click on the mail line sends the feedback mail and ends the dialog.
        auto* send = FindLine<SendControl>(*about, "mailto:" + ProgramInfo::FeedbackAddress());
        ASSERT_NE(nullptr, send);
        ui.Click(*send, wxPoint(send->GetClientSize().x / 2, send->GetClientSize().y / 2));
    });
    wxTimer guard;
    // Without this, a failed ASSERT above would leave the dialog open and the test would hang in
    // SendEvent.
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<TQMAboutDlg*>(window); dialog && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
    });
    // Both timers have to run before the menu event, which blocks until the dialog ends.
    look.StartOnce(100);
    guard.StartOnce(15000);
    wxMenuBar* bar = ChildFrame().GetMenuBar();
    bar->GetMenu(bar->FindMenu(_("&Help")))->SendEvent(wxID_ABOUT);
    qmtest::Settle();
    EXPECT_TRUE(checked);
    ASSERT_EQ(1u, mail.sent.size());
    EXPECT_EQ("User feedback Quarvelmatix 5.31", mail.sent[0].subject);
    // A dialog that was only hidden would still be in this list, so this checks that it was
    // destroyed.
    for (wxWindow* window : wxTopLevelWindows) EXPECT_EQ(nullptr, dynamic_cast<TQMAboutDlg*>(window));
}

}  // namespace
