/*
 * Exercises a dialog that places a formula editor above a row of buttons, using clicks, idle
 * events and the real clipboard. The fixture builds and shows a new dialog for each test and
 * destroys it afterwards. Button states are read after an idle event, so a test that changes them
 * calls Idle() before checking. The clipboard, the help display and the print hook outlive the
 * dialog; the last test puts both hooks back itself.
 */
#include "FramesFixture.h"
#include "controls/HelpSectionDisplay.h"
#include "editor/gui/TQMEditDlg.h"
#include "platform/gui/ClipboardState.h"
#include "tests/controls/gui/DialogTestSupport.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/xrc/xmlres.h>

namespace {

class EditDlgTest : public AppFrames {
protected:
    void SetUp() override
    {
        AppFrames::SetUp();
        dialog = new TQMEditDlg;
        // The number 3012 comes back in the help test as the section that the help button asks
        // for.
        ASSERT_TRUE(dialog->Create(&Main(), 3012, "Results"));
        dialog->Show();
        qmtest::Settle();
    }
    void TearDown() override
    {
        // Destroying a top-level window only schedules its deletion; settling lets that happen
        // before the base fixture's teardown.
        dialog->Destroy();
        qmtest::Settle();
        AppFrames::TearDown();
    }
    // The id must name an existing wxButton, because the cast's result is dereferenced directly.
    wxButton& Button(int id) { return *dynamic_cast<wxButton*>(dialog->FindWindow(id)); }
    void Idle()
    {
        wxIdleEvent idle;
        dialog->ProcessWindowEvent(idle);
    }
    // Yields an empty string when the clipboard cannot be opened or holds no text.
    wxString ClipboardText()
    {
        wxString text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = data.GetText();
            wxTheClipboard->Close();
        }
        return text;
    }

    TQMEditDlg* dialog = nullptr;
};

TEST_F(EditDlgTest, LayoutEditorAndButtons)
{
    TQMEdit* editor = dialog->Editor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(XRCID("ID_SOLVEDIT"), editor->GetId());
    EXPECT_EQ("QM-Edit", editor->GetName());
    EXPECT_EQ(EditMode::DialogEditor, editor->GetEditMode());
    EXPECT_EQ("Results", dialog->GetTitle());
    EXPECT_GE(editor->GetSize().y, 300);
    // The editor fills the width above the row of buttons.
    EXPECT_LT(editor->GetScreenRect().GetBottom(), Button(wxID_OK).GetScreenPosition().y);
    for (int id : std::initializer_list<int>{wxID_OK, wxID_NO, wxID_YES, wxID_CANCEL, wxID_HELP, XRCID("IDIGNORE")})
        EXPECT_NE(nullptr, dynamic_cast<wxButton*>(dialog->FindWindow(id))) << id;
    qmtest::SaveScreenshot(*dialog, "dialog");
}

TEST_F(EditDlgTest, ButtonsFollowTheBusyStateAndTheClipboard)
{
    // Text on the clipboard: Paste is offered while the buttons are enabled.
    if (wxTheClipboard->Open()) {
        wxTextDataObject* data = new wxTextDataObject("pasted");
        // SetData hands ownership of the object to the clipboard, so it is noted while the test
        // still owns it.
        ClipboardState::Get().NoteWritten(data);
        wxTheClipboard->SetData(data);
        wxTheClipboard->Close();
    }
    Idle();
    EXPECT_TRUE(Button(wxID_YES).IsEnabled());
    EXPECT_TRUE(Button(wxID_OK).IsEnabled());
    dialog->EnableButtons(false);
    Idle();
    EXPECT_FALSE(Button(wxID_YES).IsEnabled());
    EXPECT_FALSE(Button(wxID_OK).IsEnabled());
    EXPECT_FALSE(Button(XRCID("IDIGNORE")).IsEnabled());
    // Copy and Cancel stay usable while the other buttons are disabled.
    EXPECT_TRUE(Button(wxID_NO).IsEnabled());
    EXPECT_TRUE(Button(wxID_CANCEL).IsEnabled());
    dialog->EnableButtons(true);
    // One disable is followed by two enables: the surplus call must change nothing.
    dialog->EnableButtons(true);
    EXPECT_TRUE(dialog->ButtonsEnabled());
    Idle();
    EXPECT_TRUE(Button(wxID_YES).IsEnabled());
    EXPECT_TRUE(Button(XRCID("IDIGNORE")).IsEnabled());

    // Paste inserts the clipboard's text into the dialog's editor.
    ClickOn(Button(wxID_YES));
    dialog->Editor()->Lines().Select(1);
    EXPECT_EQ(std::wstring(L"pasted"), dialog->Editor()->Lines().Current().text.c_str());
}

TEST_F(EditDlgTest, CopyWithoutSelectionCopiesEverything)
{
    TQMEdit& editor = *dialog->Editor();
    editor.InsertText(L"x = 1\r\ny = 2", false, false, false);
    // Equal ends make an empty selection, a bare caret at 3; the copy must widen it to 0 through
    // the text length.
    editor.SetSelection(3, 3, false);
    ClickOn(Button(wxID_NO));
    unsigned start = 0, end = 0;
    editor.GetSelection(start, end);
    EXPECT_EQ(0u, start);
    EXPECT_EQ(editor.GetTextLength(), end);
    // The line end inserted as \r\n is expected as \n, and Trim() drops trailing white space.
    EXPECT_EQ("x = 1\ny = 2", ClipboardText().Trim());
}

TEST_F(EditDlgTest, HelpShowsTheTopicAndPrintReachesTheView)
{
    std::vector<int> sections;
    const HelpSectionDisplay previous =
        SetHelpSectionDisplay([&](int section) { sections.push_back(section); });
    ClickOn(Button(wxID_HELP));
    SetHelpSectionDisplay(previous);
    EXPECT_EQ(std::vector<int>{3012}, sections);

    int prints = 0;
    wxWindow* focused = nullptr;
    const auto printRun = TQMView::PrintRun;
    // The replacement captures locals by reference, so it must be removed before the test returns.
    // Focus is sampled inside the call, while printing is under way, and returning false ends the
    // run without printing.
    TQMView::PrintRun = [&](wxWindow*, wxPrintout*, wxPrintDialogData&) {
        ++prints;
        focused = wxWindow::FindFocus();
        return false;
    };
    ClickOn(Button(XRCID("IDIGNORE")));
    TQMView::PrintRun = printRun;
    EXPECT_EQ(1, prints);
    EXPECT_EQ(dialog->Editor(), focused);
}

} // namespace
