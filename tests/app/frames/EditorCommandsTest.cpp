// The function editor's commands as the running program delivers them: keys, menus and the
// view's routing, each recorded once.

#include "FramesFixture.h"

#include "controls/MyMacroRecorder.h"
#include "editor/gui/EditServices.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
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

}  // namespace
