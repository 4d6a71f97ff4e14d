#include "FramesFixture.h"
#include "editor/FormatStrObj.h"
#include "editor/gui/TQMEditPlainView.h"

#include <wx/combobox.h>



namespace {

class TextStrip : public AppFrames {
protected:
    void SetUp() override
    {
        AppFrames::SetUp();
        // Every document frame has its strip.
        ASSERT_NE(nullptr, dynamic_cast<TQMEditPlainView*>(ChildFrame().strip));
    }
    TQMEditPlainView& Strip() { return *dynamic_cast<TQMEditPlainView*>(ChildFrame().strip); }
    void SetLines(std::vector<std::wstring> lines)
    {
        TQMEdit& editor = Editor();
        BruchArrObj& all = editor.Lines();
        all.Reset();
        all.Select(1);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) all.AppendNew();
            for (wchar_t& c : lines[i])
                if (c == L'~') c = FormatStrObj::CodeMark;
            all.Current().text = lines[i].c_str();
        }
        editor.BeginMeasuring();
        editor.LayoutLines(1, editor.LineCount(), false);
        editor.EndMeasuring();
        editor.RefreshAll(true);
    }
    void FocusEditor()
    {
        ui.Click(Editor(), wxPoint(Editor().GetClientSize().x - 20, Editor().GetClientSize().y - 20));
        if (wxWindow::FindFocus() != &Editor()) Editor().SetFocus();
        ASSERT_TRUE(qmtest::PumpUntil([] { return wxWindow::FindFocus() == &Editor(); }));
    }
    std::pair<long, long> StripSelection()
    {
        long from = 0, to = 0;
        Strip().GetSelection(&from, &to);
        return {from, to};
    }
    qmtest::UiDriver ui;
};

TEST_F(TextStrip, ShowsTheCaretLinePlainWithTheSelectionMarked)
{
    ASSERT_NE(nullptr, ChildFrame().strip);
    const wxSize client = ChildFrame().GetClientSize();
    const int top = Strip().GetSize().y;
    EXPECT_EQ(wxRect(0, 0, client.x, top), Strip().GetRect());
    EXPECT_EQ(wxRect(0, top, client.x, client.y - top), Editor().GetRect());
    EXPECT_GE(Strip().GetSize().y, Strip().GetBestSize().y);
    EXPECT_TRUE(Strip().HasFlag(wxTE_READONLY));
    SetLines({L"y = a/b", L" a ~1bold~1 and ~2italic~2 note", L"z"});
    FocusEditor();
    const struct {
        unsigned start, end;
        const char* shown;
        std::pair<long, long> selection;
    } cases[] = {
        {2, 2, "y = a/b", {2, 3}},   // the caret marks the character after it
        {7, 7, "y = a/b", {7, 7}},   // at the end nothing is marked
        {0, 3, "y = a/b", {0, 3}},
        {9, 11, " a bold and italic note", {0, 2}},
        {13, 19, " a bold and italic note", {4, 10}},
        {4, 30, "y = a/b", {4, 7}},  // reaching into later lines: up to the line's end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Editor().SetSelection(c.start, c.end, false);
        qmtest::Pump(50);
        EXPECT_EQ(c.shown, Strip().GetValue());
        EXPECT_EQ(c.selection, StripSelection());
    }
    qmtest::SaveScreenshot(ChildFrame(), "strip");

    // Idle time without a change rewrites nothing.
    const long rewrites = Strip().Rewrites();
    qmtest::Pump(100);
    Editor().SetSelection(1, 3, false);
    qmtest::Pump(100);
    EXPECT_EQ(rewrites, Strip().Rewrites());

    // A click into the strip changes nothing.
    const auto before = StripSelection();
    ui.Click(Strip(), wxPoint(3, Strip().GetClientSize().y / 2));
    qmtest::Pump(100);
    EXPECT_EQ(before, StripSelection());
}

TEST_F(TextStrip, IsClearedWhenNoEditorOfTheDocumentHasTheFocus)
{
    SetLines({L"f(x) = x^2"});
    FocusEditor();
    qmtest::Pump(50);
    EXPECT_EQ("f(x) = x^2", Strip().GetValue());
    ASSERT_NE(nullptr, App().ZoomBox);
    App().ZoomBox->SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([] { return wxWindow::FindFocus() != &Editor(); }));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return Strip().GetValue().empty(); }));
}


// The strip is as high as the toolkit's entry needs for one line of its font, frame included:
// underscores and the feet of the letters are shown, in a document made after the first as in
// the first (where the page then starts at the same height), and after a font change.
TEST_F(TextStrip, ShowsTheWholeLineInEveryDocumentAndAfterAFontChange)
{
    // Dark pixels of the strip: a line of underscores and nothing else shows only its strokes.
    const auto underscoresShown = [this](const std::string& label) {
        SetLines({L"____________"});
        FocusEditor();
        qmtest::Pump(100);
        EXPECT_EQ("____________", Strip().GetValue());
        const wxImage shown = qmtest::CaptureClient(Strip());
        qmtest::SaveImage(shown, label);
        int dark = 0;
        for (int y = 0; y < shown.GetHeight(); ++y)
            for (int x = 0; x < shown.GetWidth(); ++x)
                dark += shown.GetRed(x, y) < 100 && shown.GetGreen(x, y) < 100 && shown.GetBlue(x, y) < 100;
        return dark;
    };
    const auto laidOut = [this] {
        const wxSize client = ChildFrame().GetClientSize();
        const int top = Strip().GetSize().y;
        EXPECT_EQ(Strip().GetBestSize().y, top);
        EXPECT_EQ(wxRect(0, 0, client.x, top), Strip().GetRect());
        EXPECT_EQ(top, Editor().GetPosition().y);
    };
    laidOut();
    EXPECT_GT(underscoresShown("first-document"), 20) << "the underscores are cut off";
    const int firstHeight = Strip().GetSize().y;
    const int firstEditorTop = Editor().GetPosition().y;

    ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
    qmtest::Settle();
    ASSERT_EQ(2, OpenDocuments());
    laidOut();
    EXPECT_EQ(firstHeight, Strip().GetSize().y);
    EXPECT_EQ(firstEditorTop, Editor().GetPosition().y) << "the page starts where it does in the first";
    EXPECT_GT(underscoresShown("second-document"), 20) << "the underscores are cut off";

    Strip().SetFont(wxFont(wxFontInfo(18).FaceName("Arial")));
    qmtest::Settle();
    laidOut();
    EXPECT_GT(Strip().GetSize().y, firstHeight + 5) << "the larger font's line is higher";
    EXPECT_GT(underscoresShown("larger-font"), 20) << "the underscores are cut off";
}

} // namespace
