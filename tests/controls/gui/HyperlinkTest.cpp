/*
 * Drives a wxHyperlinksCtrl with real pointer input and checks its look, its launches, its error
 * boxes and its copy menu. A click passes from the control to the installed BrowserLauncher, which
 * a fake replaces so that no browser starts. Its fixed answer decides whether the link becomes
 * visited or reports an error, and the message boxes are caught by a modal hook. The launcher and
 * the hook act globally, so they must exist before the click.
 */
#include "controls/BrowserLauncher.h"
#include "controls/wxHyperlinksCtrl.h"

#include "DialogTestSupport.h"

#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Compared as a whole, so a change to the control's wording or line breaks has to be repeated
// here.
const wxString GeneralError =
    "Error loading the web browser.\n"
    "A default web browser may not be installed or properly setup.\n\n"
    "Right 'click' on link and left click on \"Copy\".\n"
    "Paste location into the address bar of your browser.";

// Installs itself as the current launcher and puts the previous one back when it is destroyed.
// Nested instances must therefore end in reverse order, as local variables do.
class FakeLauncher : public BrowserLauncher {
public:
    explicit FakeLauncher(bool succeed) : succeed_(succeed) { previous_ = Install(this); }
    ~FakeLauncher() override { Install(previous_); }

    // Recorded before the answer is given, so failed attempts are listed too.
    bool OpenWithDefaultBrowser(const wxString& address) override {
        opened.push_back(address);
        return succeed_;
    }
    bool Run(const std::vector<wxString>& arguments) override {
        runs.push_back(arguments);
        return succeed_;
    }

    std::vector<wxString> opened;
    std::vector<std::vector<wxString>> runs;

private:
    bool succeed_;
    BrowserLauncher* previous_;
};

// Records the message boxes shown instead of showing them.
class MessageBoxes {
public:
    // Any other kind of dialog is also answered with OK but leaves no entry. The function holds
    // this, so the object must stay where it was built.
    MessageBoxes()
        : answer_([this](wxDialog* dialog) {
              auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
              if (box) shown.emplace_back(box->GetCaption(), box->GetMessage());
              return wxID_OK;
          }) {}
    // Declared before answer_ and thus destroyed after it: the hook is gone before the list it
    // writes to.
    std::vector<std::pair<wxString, wxString>> shown;

private:
    ModalAnswer answer_;
};

class HyperlinkTest : public qmtest::GuiTest {
protected:
    // The page owns the link, so tests don't delete it. Waiting until it is on screen is needed
    // because simulated input goes to whatever lies under the pointer.
    wxHyperlinksCtrl* MakeLink(const wxString& label, const wxString& address) {
        auto* link = new wxHyperlinksCtrl(&Page(), wxID_ANY, label, wxPoint(20, 20),
                                          wxDefaultSize, 0, wxStaticTextNameStr, address);
        qmtest::PumpUntil([&] { return link->IsShownOnScreen(); });
        qmtest::Settle();
        return link;
    }
    void MovePointerOutside() { ui.MoveTo(Page(), wxPoint(600, 400)); }
};

// The toolkit's own colour table, not the CSS names that GTK would parse.
wxColour Named(const char* name) {
    return wxTheColourDatabase->Find(name);
}

// Returns an empty text if the clipboard can't be opened or holds no text.
wxString ClipboardText() {
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

}  // namespace

TEST_F(HyperlinkTest, AddressDefaultsToTheLabelAndIsTheTooltip) {
    wxHyperlinksCtrl* labelled = MakeLink("https://example.org/a", "");
    EXPECT_EQ("https://example.org/a", labelled->GetAddress());
    ASSERT_NE(nullptr, labelled->GetToolTip());
    EXPECT_EQ("https://example.org/a", labelled->GetToolTip()->GetTip());

    wxHyperlinksCtrl* link = MakeLink("Home page", "https://example.org/b");
    EXPECT_EQ("https://example.org/b", link->GetToolTip()->GetTip());
    EXPECT_EQ(Named("BLUE"), link->GetForegroundColour());
    EXPECT_TRUE(link->GetFont().GetUnderlined());
}

TEST_F(HyperlinkTest, HandCursorOnlyWhileThePointerIsOverTheLink) {
    wxHyperlinksCtrl* link = MakeLink("Home page", "https://example.org/");
    MovePointerOutside();
    // A cursor that is not Ok means that the link has set none of its own.
    EXPECT_FALSE(link->GetCursor().IsOk());
    ui.MoveTo(*link, wxPoint(5, 5));
    // The enter and leave events arrive through the event loop, so the state is polled instead of
    // read at once.
    EXPECT_TRUE(qmtest::PumpUntil([&] { return link->GetCursor().IsOk(); }));
    MovePointerOutside();
    EXPECT_TRUE(qmtest::PumpUntil([&] { return !link->GetCursor().IsOk(); }));
}

TEST_F(HyperlinkTest, ClickOpensTheAddressAndTheVisitedLookShowsAfterLeaving) {
    FakeLauncher launcher(true);
    wxHyperlinksCtrl* link = MakeLink("Home page", "https://example.org/");
    link->EnableHoverEffect(true);
    link->SetHoverColour(*wxGREEN);
    // The false belongs to the hover look, which is what the link shows right after the click.
    link->SetUnderlines(true, false, true);

    ClickOn(*link);
    EXPECT_EQ(std::vector<wxString>{"https://example.org/"}, launcher.opened);
    EXPECT_TRUE(link->IsVisited());
    // The pointer still rests on the link, so the hover colour hides the visited one until the
    // pointer leaves.
    EXPECT_EQ(*wxGREEN, link->GetForegroundColour());
    EXPECT_FALSE(link->GetFont().GetUnderlined());

    MovePointerOutside();
    EXPECT_TRUE(qmtest::PumpUntil([&] { return link->GetForegroundColour() == Named("VIOLET"); }));
    EXPECT_TRUE(link->GetFont().GetUnderlined());
}

TEST_F(HyperlinkTest, ConfiguredBrowserGetsTheAddressAsOneArgument) {
    FakeLauncher launcher(true);
    // The blanks and the semicolon would split this address if it were pasted into a command line
    // and parsed again.
    wxHyperlinksCtrl* link = MakeLink("Search", "https://example.org/?q=a b;rm -rf ~");
    link->SetBrowserCommand("\"/opt/my browser/run\" --new-window");
    ClickOn(*link);
    ASSERT_EQ(1u, launcher.runs.size());
    // The quotes keep the path with its blank together and are removed, and the address follows as
    // one last element.
    EXPECT_EQ((std::vector<wxString>{"/opt/my browser/run", "--new-window",
                                     "https://example.org/?q=a b;rm -rf ~"}),
              launcher.runs[0]);
    // A configured command replaces the default browser rather than being tried in addition to it.
    EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(HyperlinkTest, FailedLaunchShowsBothErrorBoxesInTurn) {
    FakeLauncher launcher(false);
    MessageBoxes boxes;
    wxHyperlinksCtrl* link = MakeLink("Home page", "mailto:someone@example.org");
    ClickOn(*link);
    using Box = std::pair<wxString, wxString>;
    EXPECT_EQ((std::vector<Box>{{"Hyperlink Error", "Unable to launch default browser."},
                                {"Hyperlink Error", GeneralError}}),
              boxes.shown);
    // Only a successful launch marks the link as visited.
    EXPECT_FALSE(link->IsVisited());

    link->SetBrowserCommand("mybrowser");
    ClickOn(*link);
    // The second failure adds two more boxes, so its specific message has index 2 and the general
    // one index 3.
    ASSERT_EQ(4u, boxes.shown.size());
    EXPECT_EQ("Unable to launch specified browser.", boxes.shown[2].second);

    link->EnableErrorReports(false);
    ClickOn(*link);
    // The launch still fails, but with reports switched off the count stays at 4.
    EXPECT_EQ(4u, boxes.shown.size());
    EXPECT_FALSE(link->IsVisited());
}

TEST_F(HyperlinkTest, AddressesOtherThanWebAndMailAreNeverHandedOn) {
    // The launcher would succeed, so empty lists prove that it was not asked at all.
    FakeLauncher launcher(true);
    MessageBoxes boxes;
    wxHyperlinksCtrl* link = MakeLink("Passwords", "file:///etc/passwd");
    link->SetBrowserCommand("mybrowser");
    ClickOn(*link);
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_TRUE(launcher.runs.empty());
    // No launch was tried, so only the general message appears, without the one about launching.
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(GeneralError, boxes.shown[0].second);
}

TEST_F(HyperlinkTest, RightClickCopyPutsTheExactAddressOnTheClipboard) {
    wxHyperlinksCtrl* link = MakeLink("Home page", "https://example.org/x?y=1");
    wxTheClipboard->UsePrimarySelection(true);  // Copy must switch back to the clipboard
    // The popup menu runs its own loop; pick its only item from a timer.
    wxTimer pick;
    pick.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        wxUIActionSimulator simulator;
        simulator.Char(WXK_DOWN);
        simulator.Char(WXK_RETURN);
    });
    // Must be started before the click, because the open menu holds up the code after it. The
    // delay gives the menu time to appear before the keys are sent.
    pick.StartOnce(500);
    ClickOn(*link, wxMOUSE_BTN_RIGHT);
    // The text is then read from the regular clipboard, so an address copied to the primary
    // selection would not be found.
    wxTheClipboard->UsePrimarySelection(false);
    EXPECT_EQ("https://example.org/x?y=1", ClipboardText());
}

