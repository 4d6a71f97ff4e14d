// The function editor's commands as the running program delivers them: keys, menus and the
// view's routing, each recorded once.

#include "FramesFixture.h"

#include "controls/MyMacroRecorder.h"
#include "editor/gui/EditServices.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

namespace {

std::vector<std::string> Recorded() {
    std::vector<std::string> names;
    QMXmlNode* root = CurrentMacroRecorder().Macro().GetRoot();
    for (QMXmlNode* c = root ? root->GetChildren() : nullptr; c; c = c->GetNext()) {
        std::string line = wxString(c->GetName().c_str()).utf8_string();
        for (const QMXmlProperty* p = c->GetProperties(); p; p = p->GetNext())
            if (p->GetName() == L"window") line += " window=" + wxString(p->GetValue().c_str()).utf8_string();
        names.push_back(line);
    }
    return names;
}

class EditorCommands : public AppFrames {
protected:
    void TearDown() override {
        CurrentMacroRecorder().FinishMacro(wxEmptyString);
        AppFrames::TearDown();
    }
    wxMenu& EditMenu() {
        wxMenuBar* bar = ChildFrame().GetMenuBar();
        return *bar->GetMenu(bar->FindMenu(_("&Edit")));
    }
};

TEST_F(EditorCommands, CtrlZAndCtrlYUndoAndRedoTyping) {
    FocusOn(Editor());
    ui.Key('a');
    ui.Key('b');
    ASSERT_TRUE(qmtest::PumpUntil([&] { return EditorLines() == std::vector<std::wstring>{L"ab"}; }));
    ui.Key('Z', wxMOD_CONTROL);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return EditorLines() == std::vector<std::wstring>{L""}; }));
    ui.Key('Y', wxMOD_CONTROL);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return EditorLines() == std::vector<std::wstring>{L"ab"}; }));
}

TEST_F(EditorCommands, SelectAllAndCopyFromTheMenuAreRecordedOnce) {
    FocusOn(Editor());
    Editor().InsertText(L"f(x) = 1\r\ng(x) = 2", true, true, false);
    CurrentMacroRecorder().StartRecording();
    EditMenu().SendEvent(wxID_SELECTALL);
    unsigned start = 0, end = 0;
    Editor().GetSelection(start, end);
    EXPECT_EQ(0u, start);
    EXPECT_EQ(Editor().GetTextLength(), end);
    EditMenu().SendEvent(wxID_COPY);
    const std::string id = std::to_string(Editor().GetId());
    // Select All stores its selection (recorded as such) and is recorded once itself.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"CMD_SETEDITSELECTION window=" + id,
                                                    "wxID_SELECTALL window=" + id,
                                                    "wxID_COPY window=" + id}));
    wxString text;
    {
        wxClipboardLocker lock;
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText();
    }
    EXPECT_EQ("f(x) = 1\ng(x) = 2", text);
    // The program's marker format is the application's registered one.
    EXPECT_EQ(App().TextDataClipboardFormat, EditServices::Current().TextDataFormat());
}

TEST_F(EditorCommands, TheViewLearnsTheFocusedEditor) {
    auto* picture = new StandInWindow(&Editor(), 4001);
    FocusOn(*picture);
    View()->currentEditor = nullptr;
    FocusOn(Editor());
    EXPECT_TRUE(qmtest::PumpUntil([&] { return View()->currentEditor == &Editor(); }));
    picture->Destroy();
}

// The status bar shows the line and column of the caret as the editor places it, from 1 and 0.
wxString CaretPlace(TQMEdit& editor) {
    unsigned start = 0, end = 0;
    editor.GetSelection(start, end);
    const int line = editor.GetLineOfPosition(static_cast<int>(start));
    return wxString::Format("%d,%u", line + 1, start - editor.GetLineStart(line));
}

// After every key typed and every click the status bar shows where the caret is now, not where
// it was before.
TEST_F(EditorCommands, TheStatusBarFollowsTheCaretAfterEveryKeyAndClick) {
    wxStatusBar& status = *App().StatusBar;
    FocusOn(Editor());
    const std::string typed = "[F] = [m]*[g]";
    for (char c : typed) {
        SCOPED_TRACE(testing::Message() << "after " << c);
        wxUIActionSimulator().Text(std::string(1, c).c_str());
        qmtest::Settle();
        EXPECT_EQ(CaretPlace(Editor()), status.GetStatusText(1));
    }
    EXPECT_EQ("1,13", CaretPlace(Editor())) << "the caret is behind what was typed";
    ui.Key(WXK_RETURN);
    wxUIActionSimulator().Text("[m] = 2");
    qmtest::Settle();
    EXPECT_EQ("2,7", status.GetStatusText(1));

    // Clicks into the text: near the start of the first line, below the text, and into a
    // selection (which places the caret as the button comes up).
    const int firstLine = Editor().GetLineTop(1) + 5;
    const struct {
        const char* name;
        wxPoint at;
        bool selectAllFirst;
    } clicks[] = {{"on the first line", {40, firstLine}, false},
                  {"below the text", {30, 200}, false},
                  {"into the selection", {70, firstLine}, true}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        if (click.selectAllFirst) ui.Key('A', wxMOD_CONTROL);
        const wxString before = CaretPlace(Editor());
        ui.Click(Editor(), click.at);
        ASSERT_EQ(&Editor(), wxWindow::FindFocus()) << "the click went elsewhere";
        EXPECT_NE(before, CaretPlace(Editor())) << "the click placed the caret";
        EXPECT_EQ(CaretPlace(Editor()), status.GetStatusText(1));
    }
}

}  // namespace
