/*
 * Tests how a dialog base class ends on OK and Cancel, shows help and keeps its default button. A
 * small dialog derived from it is run modally while a callback clicks its buttons or types. The
 * help display is a process-wide function, so each test that replaces it puts the previous one
 * back.
 */
#include "controls/HelpSectionDisplay.h"
#include "controls/TQMHilfeDlg.h"

#include "DialogTestSupport.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class SampleDialog : public TQMHilfeDlg {
public:
    // The help topic doubles as the dialog's window id, and that id is the section number the help
    // button asks for.
    explicit SampleDialog(wxWindowID helpTopic) {
        Create(nullptr, helpTopic, "Sample", wxPoint(100, 100));
        auto* column = new wxBoxSizer(wxVERTICAL);
        text = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(200, -1));
        other = new wxButton(this, wxID_ANY, "Other");
        ok = new wxButton(this, wxID_OK, "OK");
        cancel = new wxButton(this, wxID_CANCEL, "Cancel");
        help = new wxButton(this, wxID_HELP, "Help");
        column->Add(text, 0, wxALL, 5);
        for (wxButton* button : {other, ok, cancel, help}) column->Add(button, 0, wxALL, 5);
        SetSizerAndFit(column);
        ok->SetDefault();
        // Must follow SetDefault, because the button remembered is the one that is default at this
        // moment.
        RememberDefaultButton();
    }

    // Counts the call, then hands over to the base class, which ends the dialog; without that the
    // modal loop would go on.
    void OnOK() override {
        ++okCalls;
        TQMHilfeDlg::OnOK();
    }

    wxTextCtrl* text;
    wxButton* other;
    wxButton* ok;
    wxButton* cancel;
    wxButton* help;
    int okCalls = 0;

    wxDECLARE_EVENT_TABLE();
};

// These entries name the base class's click handlers, yet okCalls still rises, because they reach
// OnOK through a virtual call. Help has no entry here and is left to the base class.
wxBEGIN_EVENT_TABLE(SampleDialog, TQMHilfeDlg)
    EVT_BUTTON(wxID_OK, TQMHilfeDlg::OnOKClick)
    EVT_BUTTON(wxID_CANCEL, TQMHilfeDlg::OnCancelClick)
wxEND_EVENT_TABLE()

class HelpStandIn {
public:
    HelpStandIn() {
        // The lambda holds this object's address, so the destructor has to reinstall the previous
        // display before the sections vector goes away.
        previous_ = SetHelpSectionDisplay([this](int section) { sections.push_back(section); });
    }
    ~HelpStandIn() { SetHelpSectionDisplay(previous_); }
    std::vector<int> sections;

private:
    HelpSectionDisplay previous_;
};

}  // namespace

TEST(TQMHilfeDlg, OkAndCancelEndTheDialogThroughTheOverridableHandlers) {
    SampleDialog okDialog(wxID_ANY);
    EXPECT_EQ(wxID_OK, ShowModalWhile(okDialog, [&] { ClickOn(*okDialog.ok); }));
    EXPECT_EQ(1, okDialog.okCalls);

    SampleDialog cancelDialog(wxID_ANY);
    EXPECT_EQ(wxID_CANCEL, ShowModalWhile(cancelDialog, [&] { ClickOn(*cancelDialog.cancel); }));
    EXPECT_EQ(0, cancelDialog.okCalls);
}

TEST(TQMHilfeDlg, HelpShowsTheSectionNumberedByTheWindowIdAndKeepsTheDialogOpen) {
    HelpStandIn help;
    SampleDialog dialog(3012);
    EXPECT_EQ(wxID_CANCEL, ShowModalWhile(dialog, [&] {
                  ClickOn(*dialog.help);
                  EXPECT_TRUE(dialog.IsModal());
                  ClickOn(*dialog.cancel);
              }));
    EXPECT_EQ(std::vector<int>{3012}, help.sections);

    // A dialog with wxID_ANY has no topic: its help click adds nothing, and the list still holds
    // the single 3012.
    SampleDialog withoutTopic(wxID_ANY);
    ShowModalWhile(withoutTopic, [&] {
        ClickOn(*withoutTopic.help);
        ClickOn(*withoutTopic.cancel);
    });
    EXPECT_EQ(std::vector<int>{3012}, help.sections);
}

TEST(TQMHilfeDlg, HelpWithoutAnInstalledDisplayShowsNothing) {
    HelpSectionDisplay previous = SetHelpSectionDisplay(nullptr);
    SampleDialog dialog(3012);
    EXPECT_EQ(wxID_CANCEL, ShowModalWhile(dialog, [&] {
                  ClickOn(*dialog.help);
                  ClickOn(*dialog.cancel);
              }));
    SetHelpSectionDisplay(previous);
}

TEST(TQMHilfeDlg, IdleRestoresTheRememberedDefaultUnlessAButtonHasTheFocus) {
    SampleDialog dialog(wxID_ANY);
    dialog.Show();
    qmtest::PumpUntil([&] { return dialog.IsShownOnScreen(); });
    qmtest::UiDriver().MoveTo(dialog, wxPoint(20, 20));

    dialog.other->SetFocus();
    dialog.other->SetDefault();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == dialog.other; }));
    // Leaves time for idle handling to run. The default must still be the other button, since a
    // button has the focus.
    qmtest::Pump(100);
    EXPECT_EQ(dialog.other, dialog.GetDefaultItem());

    dialog.text->SetFocus();
    // Once the focus is in the text field, idle handling brings back the remembered OK button.
    EXPECT_TRUE(qmtest::PumpUntil([&] { return dialog.GetDefaultItem() == dialog.ok; }));
    dialog.Destroy();
}

TEST(TQMHilfeDlg, EnterInAnEntryFieldPressesTheRememberedDefaultButton) {
    SampleDialog dialog(wxID_ANY);
    EXPECT_EQ(wxID_OK, ShowModalWhile(dialog, [&] {
                  dialog.other->SetDefault();  // as the platform does while a button has focus
                  // Moves the focus into the text field, so Return has to reach the remembered
                  // button. The count of 1 below shows it pressed OK and not Other.
                  ClickOn(*dialog.text);
                  qmtest::UiDriver().Key(WXK_RETURN);
              }));
    EXPECT_EQ(1, dialog.okCalls);
}
