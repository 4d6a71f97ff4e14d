// A document's equations windows as the user meets them: opened from the file with their text,
// font, display options, selection and place, zoomed with the document, edited, saved and
// opened again; made new by the menu command; reset with the document's undo; odd stored
// records open without loss; the text strip follows a pane.

#include "FramesFixture.h"
#include "document/DocumentXml.h"
#include "editor/gui/TQMEditPlainView.h"
#include "editor/gui/TQMEquationsControl.h"

#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace {

EquationsObj Record(const wchar_t* text, PlaceRect place) {
    EquationsObj e;
    e.Equations = text;
    e.WinXPos = place.x;
    e.WinYPos = place.y;
    e.WinWidth = place.width;
    e.WinHeight = place.height;
    return e;
}

// A document file of a few function lines and the given equations windows.
void WriteDocument(const wxString& path, const std::vector<EquationsObj>& records) {
    TQMDocument model;
    FunctionArrObj& functions = *model.Functions;
    functions.DeleteAll();
    functions.AppendNew();
    for (int n = 1; n <= 5; ++n) {
        functions.AppendNew();
        functions.Current().Label = wxString::Format("f%d(x)", n).wc_str();
        functions.Current().Term = wxString::Format("x^2 + %d", n).wc_str();
    }
    for (const EquationsObj& record : records) {
        model.EquationsWindows->AppendNew();
        model.EquationsWindows->Current() = record;
    }
    std::ofstream out(path.fn_str().data(), std::ios::binary);
    ASSERT_TRUE(WriteDocumentXml(model, out, DiagDataPtArrObj()));
}

std::unique_ptr<TQMDocument> ReadModel(const wxString& path) {
    auto model = std::make_unique<TQMDocument>();
    EXPECT_TRUE(model->ReadDocumentFile(path));
    return model;
}

wxString TextOf(TQMEquationsControl& window) {
    FastString<wchar_t> text;
    window.GetText(text);
    return wxString(text.c_str());
}

class EquationsWindows : public AppFrames {
protected:
    void TearDown() override {
        App().Zoom = zoom_;
        AppFrames::TearDown();
    }

    void Open(const wxString& path) {
        CloseAll();
        ASSERT_TRUE(Manager().CreateDocument(path, wxDOC_SILENT));
        qmtest::Settle();
        ASSERT_NE(nullptr, View());
    }

    static std::vector<TQMEquationsControl*> Windows() {
        std::vector<TQMEquationsControl*> found;
        for (wxWindow* child : Editor().GetChildren())
            if (auto* window = dynamic_cast<TQMEquationsControl*>(child)) found.push_back(window);
        return found;
    }

    static bool Enabled(const char* command) {
        wxUpdateUIEvent event(XRCID(command));
        View()->ProcessEventLocally(event);
        return event.GetSetEnabled() && event.GetEnabled();
    }

    void ClickInto(TQMChildEdit& pane) {
        ui.Click(pane, wxPoint(pane.GetClientSize().x - 8, 8));
        ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == &pane; }));
    }

    TempFolder folder_;

private:
    int zoom_ = App().Zoom;
};

TEST_F(EquationsWindows, OpenedZoomedEditedSavedAndReopenedKeepTheirContent) {
    EquationsObj first = Record(L"x + y = 3\r\nx - y = 1", {40, 200, 240, 120});
    first.Options = QMDaten::Brackets | QMDaten::MarkLabels;  // no fractions
    first.Font = FontRec{L"DejaVu Sans", 14, 1, 0};
    first.SelStart = 0;
    first.SelEnd = 0;
    EquationsObj second = Record(L"a/b = 2", {320, 200, 200, 100});
    second.SelStart = 2;
    second.SelEnd = 5;
    const wxString path = folder_ / "equations.mcx";
    WriteDocument(path, {first, second});
    // Room for the zoomed windows in the screenshot.
    const wxSize mainSize = Main().GetSize();
    Main().SetSize(1100, 900);
    Open(path);

    std::vector<TQMEquationsControl*> windows = Windows();
    ASSERT_EQ(2u, windows.size());
    TQMChildEdit& pane = *windows[0]->Pane();
    EXPECT_EQ(first.Equations.c_str(), TextOf(*windows[0]));
    EXPECT_EQ(second.Equations.c_str(), TextOf(*windows[1]));
    const int options = pane.GetOptions();
    EXPECT_FALSE(options & FractionView);
    EXPECT_TRUE(options & ShowAllBrackets);
    EXPECT_TRUE(options & MarkLabels);
    EXPECT_TRUE(options & HideDiags);
    EXPECT_EQ(14, pane.GetFont().GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, pane.GetFont().GetWeight());
    EXPECT_EQ(wxRect(10, 10, windows[0]->GetClientSize().x - 20, windows[0]->GetClientSize().y - 20),
              pane.GetRect());
    EXPECT_FALSE(Document().IsModified());

    // The document's zoom reaches every pane; back at 100 % the places are the stored ones.
    for (int percent : {150, 100}) {
        App().Zoom = percent;
        wxCommandEvent zoom(wxEVT_MENU, XRCID("ICM_ZOOM"));
        View()->ProcessEventLocally(zoom);
        qmtest::Settle();
        for (TQMEquationsControl* window : windows) EXPECT_FLOAT_EQ(percent * 0.01f, window->Pane()->Zoom());
        if (percent == 150) qmtest::SaveScreenshot(ChildFrame(), "equations-zoomed");
    }

    // Typed into with real keys, the pane makes the document modified.
    Document().Modify(false);
    ClickInto(pane);
    pane.SetSelection(0, 0, false);
    ui.Key('Z');
    qmtest::Settle();
    EXPECT_EQ("zx + y = 3\r\nx - y = 1", TextOf(*windows[0]));
    EXPECT_TRUE(Document().IsModified());
    qmtest::SaveScreenshot(ChildFrame(), "equations-windows");

    const wxString saved = folder_ / "saved.mcx";
    ASSERT_TRUE(Document().OnSaveDocument(saved));
    auto back = ReadModel(saved);
    ASSERT_EQ(2, back->EquationsWindows->Count());
    const EquationsObj* expected[] = {&first, &second};
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const EquationsObj& x = *expected[n];
        const EquationsObj& y = (*back->EquationsWindows)[n];
        EXPECT_EQ((PlaceRect{x.WinXPos, x.WinYPos, x.WinWidth, x.WinHeight}),
                  (PlaceRect{y.WinXPos, y.WinYPos, y.WinWidth, y.WinHeight}));
        EXPECT_EQ(x.Options, y.Options);
        EXPECT_STREQ(x.Font.FaceName, y.Font.FaceName);
        EXPECT_EQ(x.Font.Size, y.Font.Size);
        EXPECT_EQ(x.Font.Style, y.Font.Style);
        EXPECT_EQ(0, y.ScrollPosY);
    }
    EXPECT_STREQ(L"zx + y = 3\r\nx - y = 1", (*back->EquationsWindows)[0].Equations.c_str());
    EXPECT_EQ(1, (*back->EquationsWindows)[0].SelStart) << "after the typed letter";
    EXPECT_EQ(2, (*back->EquationsWindows)[1].SelStart);
    EXPECT_EQ(5, (*back->EquationsWindows)[1].SelEnd);

    Open(saved);
    windows = Windows();
    ASSERT_EQ(2u, windows.size());
    EXPECT_EQ("zx + y = 3\r\nx - y = 1", TextOf(*windows[0]));
    EXPECT_EQ(3001, windows[0]->GetId());
    EXPECT_EQ(1002, windows[1]->Pane()->GetId());
    Main().SetSize(mainSize);
}

TEST_F(EquationsWindows, TheNewEquationsCommandAddsAnEmptyWindowFromTheFunctionEditorOnly) {
    FocusOn(Editor());
    EXPECT_TRUE(Enabled("CMD_NEWEQUATIONS"));
    Document().Modify(false);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        FocusOn(Editor());
        // As the menu sends it: to the main frame, which hands it to the active view.
        wxCommandEvent command(wxEVT_MENU, XRCID("CMD_NEWEQUATIONS"));
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
        const std::vector<TQMEquationsControl*> windows = Windows();
        ASSERT_EQ(static_cast<size_t>(n), windows.size());
        TQMEquationsControl& window = *windows.back();
        EXPECT_EQ(wxRect(100, 100, 100, 100), window.GetRect());
        EXPECT_EQ(3000 + n, window.GetId());
        TQMChildEdit& pane = *window.Pane();
        EXPECT_EQ(1000 + n, pane.GetId());
        EXPECT_EQ(wxRect(10, 10, 80, 80), pane.GetRect());
        EXPECT_EQ("", TextOf(window));
        EXPECT_FALSE(pane.IsModified());
        EXPECT_EQ(1, pane.Undo().Count());
        EXPECT_TRUE(Document().IsModified());
        // The user made the window to type in it: the keys reach the pane.
        EXPECT_EQ(&pane, wxWindow::FindFocus());
        wxUIActionSimulator().Text("y=1");
        qmtest::Settle();
        EXPECT_EQ("y=1", TextOf(window));
        EXPECT_TRUE(EditorLines().empty() || EditorLines()[0].empty());
    }
    // With the focus in a pane neither new window command is offered.
    FocusOn(*Windows()[0]->Pane());
    EXPECT_FALSE(Enabled("CMD_NEWEQUATIONS"));
    EXPECT_FALSE(Enabled("CMD_NEWDIAGRAM"));
    EXPECT_TRUE(Enabled("CMD_PAGEBREAK")) << "an editor command still is";
}

// The View menu's display items follow the focused pane as they follow the function editor;
// only hiding the diagrams belongs to the function editor alone.
TEST_F(EquationsWindows, TheViewItemsFollowTheFocusedPane) {
    FocusOn(Editor());
    wxCommandEvent command(wxEVT_MENU, XRCID("CMD_NEWEQUATIONS"));
    Main().ProcessWindowEvent(command);
    qmtest::Settle();
    ASSERT_FALSE(Windows().empty());
    TQMChildEdit& pane = *Windows().back()->Pane();
    ASSERT_NE(nullptr, View()->ActiveGraphControl()) << "the document's diagram takes part";
    wxUIActionSimulator().Text("y = 2*x + 1");
    qmtest::Settle();
    ASSERT_EQ(&pane, wxWindow::FindFocus());
    ASSERT_TRUE(pane.GetOptions() & FractionView);
    const struct {
        const char* command;
        bool inPane, withoutFractions;
    } items[] = {
        {"CMD_FRACTIONVIEW", true, true},
        {"CMD_SHOWALLBRACKETS", true, false},
        {"CMD_MARKLABELS", true, false},
        {"CMD_HIDEDIAGS", false, false},
    };
    for (const auto& item : items) EXPECT_EQ(item.inPane, Enabled(item.command)) << item.command;
    pane.SetOption(false, FractionView, false);
    for (const auto& item : items) EXPECT_EQ(item.withoutFractions, Enabled(item.command)) << item.command << " without fractions";
    FocusOn(Editor());
    for (const auto& item : items) EXPECT_TRUE(Enabled(item.command)) << item.command << " in the function editor";
}

TEST_F(EquationsWindows, MarkingTheDocumentUnchangedRestartsEveryPanesUndo) {
    const wxString path = folder_ / "undo.mcx";
    WriteDocument(path, {Record(L"x = 1", {40, 200, 200, 100}), Record(L"y = 2", {300, 200, 200, 100})});
    Open(path);
    const std::vector<TQMEquationsControl*> windows = Windows();
    ASSERT_EQ(2u, windows.size());
    for (TQMEquationsControl* window : windows) {
        ClickInto(*window->Pane());
        ui.Key('Q');
        qmtest::Settle();
        EXPECT_TRUE(window->Pane()->IsModified());
        EXPECT_GT(window->Pane()->Undo().CurrentIndex(), 0);
    }
    Document().Modify(false);
    for (TQMEquationsControl* window : windows) {
        EXPECT_FALSE(window->Pane()->IsModified());
        EXPECT_EQ(0, window->Pane()->Undo().CurrentIndex());
        EXPECT_EQ(1, window->Pane()->Undo().Count());
    }
    EXPECT_FALSE(Editor().IsModified());
}

TEST_F(EquationsWindows, OddStoredRecordsOpenAndSaveWithoutLoss) {
    struct Case {
        const char* what;
        EquationsObj record;
        PlaceRect savedPlace;
    };
    std::vector<Case> cases;
    cases.push_back({"zero height", Record(L"x = 1\r\ny = 2", {40, 200, 150, 0}), {40, 200, 150, 0}});
    cases.push_back({"negative sides", Record(L"x = 1", {40, 200, -50, -20}), {40, 200, 0, 0}});
    cases.push_back({"percent signs and format codes", Record(L"100% = p\r\n%s %d %n", {40, 200, 200, 90}),
                     {40, 200, 200, 90}});
    cases.push_back({"empty text", Record(L"", {40, 200, 200, 90}), {40, 200, 200, 90}});
    {
        EquationsObj e = Record(L"a = 1\r\nb = 2\r\nc = 3", {40, 200, 200, 90});
        e.SelStart = 100000;
        e.SelEnd = -7;
        e.ScrollPosY = 1000000;
        cases.push_back({"selection and scroll past the end", e, {40, 200, 200, 90}});
    }
    {
        EquationsObj e = Record(L"a = 1", {40, 200, 200, 90});
        e.ScrollPosY = -5;
        e.ScrollPosX = -300;
        cases.push_back({"scroll before the start", e, {40, 200, 200, 90}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = folder_ / "odd.mcx";
        WriteDocument(path, {c.record});
        Open(path);
        ASSERT_EQ(1u, Windows().size());
        EXPECT_EQ(wxString(c.record.Equations.c_str()), TextOf(*Windows()[0]));
        EXPECT_FALSE(Document().IsModified());
        const wxString saved = folder_ / "odd-saved.mcx";
        ASSERT_TRUE(Document().OnSaveDocument(saved));
        auto back = ReadModel(saved);
        ASSERT_EQ(1, back->EquationsWindows->Count());
        const EquationsObj& y = (*back->EquationsWindows)[0];
        EXPECT_STREQ(c.record.Equations.c_str(), y.Equations.c_str());
        EXPECT_EQ(c.savedPlace, (PlaceRect{y.WinXPos, y.WinYPos, y.WinWidth, y.WinHeight}));
        const int32_t length = static_cast<int32_t>(Windows()[0]->Pane()->GetTextLength());
        EXPECT_LE(0, y.SelStart);
        EXPECT_LE(y.SelStart, y.SelEnd);
        EXPECT_LE(y.SelEnd, length);
        EXPECT_LE(0, y.ScrollPosY);
        EXPECT_LT(y.ScrollPosY, Windows()[0]->Pane()->LineCount());
        EXPECT_LE(0, y.ScrollPosX);
        CloseAll();
    }
}

// A document saved while a window hid its first line opens with every line shown when the
// window holds them all, and is saved so.
TEST_F(EquationsWindows, AStoredScrollOfARoomyWindowHidesNoLine) {
    EquationsObj e = Record(L"[U] = [R]*[I]\r\n[P] = [U]*[I]\r\n[R] = 100", {40, 200, 300, 160});
    e.ScrollPosY = 1;
    e.ScrollPosX = 40;
    const wxString path = folder_ / "scrolled.mcx";
    WriteDocument(path, {e});
    Open(path);
    ASSERT_EQ(1u, Windows().size());
    const TQMChildEdit& pane = *Windows()[0]->Pane();
    EXPECT_EQ(1, pane.TopLine());
    EXPECT_EQ(0, pane.HorizontalOffset());
    const wxString saved = folder_ / "scrolled-saved.mcx";
    ASSERT_TRUE(Document().OnSaveDocument(saved));
    auto back = ReadModel(saved);
    ASSERT_EQ(1, back->EquationsWindows->Count());
    EXPECT_EQ(0, (*back->EquationsWindows)[0].ScrollPosY);
    EXPECT_EQ(0, (*back->EquationsWindows)[0].ScrollPosX);
}

// A zoom makes a window larger together with its text: the pane keeps what it shows.
TEST_F(EquationsWindows, AZoomKeepsAPanesScrollPosition) {
    EquationsObj e = Record(L"x^2 + 3*x = 10 + 2", {40, 200, 110, 60});
    e.ScrollPosX = 20;
    const wxString path = folder_ / "zoomed.mcx";
    WriteDocument(path, {e});
    Open(path);
    ASSERT_EQ(1u, Windows().size());
    const TQMChildEdit& pane = *Windows()[0]->Pane();
    const int offset = pane.HorizontalOffset();
    ASSERT_GT(offset, 10);
    for (int percent : {150, 100}) {
        SCOPED_TRACE(percent);
        App().Zoom = percent;
        wxCommandEvent zoom(wxEVT_MENU, XRCID("ICM_ZOOM"));
        View()->ProcessEventLocally(zoom);
        qmtest::Settle();
        EXPECT_NEAR(offset * percent / 100.0, pane.HorizontalOffset(), 2.0);
    }
}

TEST_F(EquationsWindows, DeletingAWindowFromItsPaneForgetsTheEditorAndNumbersTheRestAnew) {
    const std::uint32_t options = App().Options;
    App().Options &= ~OptWarnDelete;
    const wxString path = folder_ / "delete.mcx";
    WriteDocument(path, {Record(L"x = 1", {40, 200, 200, 100}), Record(L"y = 2", {300, 200, 200, 100})});
    Open(path);
    ASSERT_EQ(2u, Windows().size());
    TQMChildEdit& pane = *Windows()[0]->Pane();
    ClickInto(pane);
    ASSERT_EQ(&pane, View()->currentEditor);
    // The pane's menu item "Delete Window".
    wxCommandEvent item(wxEVT_MENU, XRCID("ICM_DELEDIT"));
    pane.ProcessWindowEvent(item);
    qmtest::Settle();
    const std::vector<TQMEquationsControl*> left = Windows();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ("y = 2", TextOf(*left[0]));
    EXPECT_EQ(3001, left[0]->GetId());
    EXPECT_EQ(1001, left[0]->Pane()->GetId());
    // The deleted pane is forgotten; the function editor, which takes the keyboard, is current.
    EXPECT_EQ(&Editor(), View()->currentEditor);
    EXPECT_TRUE(Document().IsModified());
    App().Options = options;
}

TEST_F(EquationsWindows, TheTextStripShowsTheFocusedPanesLine) {
    const wxString path = folder_ / "strip.mcx";
    WriteDocument(path, {Record(L"x + y = 3\r\nx - y = 1", {40, 160, 260, 110})});
    Open(path);
    auto* strip = dynamic_cast<TQMEditPlainView*>(ChildFrame().strip);
    ASSERT_NE(nullptr, strip);
    ASSERT_EQ(1u, Windows().size());
    TQMChildEdit& pane = *Windows()[0]->Pane();
    ClickInto(pane);
    pane.SetSelection(13, 16, false);  // "- y" on the second line
    ASSERT_TRUE(qmtest::PumpUntil([&] { return strip->GetValue() == "x - y = 1"; }));
    long from = 0, to = 0;
    strip->GetSelection(&from, &to);
    EXPECT_EQ(std::make_pair(2L, 5L), std::make_pair(from, to));
    qmtest::SaveScreenshot(ChildFrame(), "equations-strip");

    // Reaching into the next line, the selection is marked up to the shown line's end; the
    // strip agrees with the absolute positions either way round.
    for (const auto& selection : {std::make_pair(2u, 14u), std::make_pair(14u, 2u)}) {
        pane.SetSelection(selection.first, selection.second, false);
        ASSERT_TRUE(qmtest::PumpUntil([&] { return strip->GetValue() == "x + y = 3"; }));
        unsigned start = 0, end = 0;
        pane.GetSelection(start, end);
        const long lineStart = static_cast<long>(pane.GetLineStart(pane.GetLineOfPosition(-1)));
        strip->GetSelection(&from, &to);
        EXPECT_EQ(std::make_pair(static_cast<long>(start) - lineStart, 9L), std::make_pair(from, to));
        EXPECT_GT(static_cast<long>(end) - lineStart, 9L);
    }
}

// The ink of a captured picture: dark pixels, their count and the columns they span.
struct Ink {
    int pixels = 0;
    int left = -1, right = -1;
};
Ink InkOf(const wxImage& image) {
    Ink ink;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128) {
                ++ink.pixels;
                if (ink.left < 0) ink.left = x;
                ink.right = x;
            }
    return ink;
}

// A pane given a bold font draws its text bold, a plain one plain; no pane leaves a mark in
// the corner of its text area (where nothing is written).
TEST_F(EquationsWindows, APanesBoldFontDrawsBoldAndTheEmptyCornerStaysClean) {
    const FontRec plain{L"Liberation Serif", 14, 0, 0};
    const FontRec bold{L"Liberation Serif", 14, 1, 0};
    struct Shown {
        const FontRec* font;
        int y;
        Ink ink;
    } shown[] = {{&plain, 60, {}}, {&bold, 200, {}}};
    for (Shown& s : shown) {
        TQMView::EquationsContent content;
        content.text = L"\r\nx + y = 12345";
        content.font = s.font;
        TQMEquationsControl* window =
            View()->CreateEquationsWindow(wxPoint(40, s.y), wxSize(260, 110), content);
        ASSERT_NE(nullptr, window);
        TQMChildEdit& pane = *window->Pane();
        EXPECT_EQ(s.font == &bold, pane.GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
        qmtest::Settle();
        const wxImage picture = qmtest::CaptureClient(pane);
        s.ink = InkOf(picture);
        // The first line is empty and the caret is on the second: its corner shows nothing.
        const Ink corner = InkOf(picture.GetSubImage(wxRect(0, 0, 12, 8)));
        EXPECT_EQ(0, corner.pixels) << (s.font == &bold ? "bold" : "plain");
    }
    qmtest::SaveScreenshot(ChildFrame(), "bold-and-plain-panes");
    ASSERT_GT(shown[0].ink.pixels, 0);
    const int plainWidth = shown[0].ink.right - shown[0].ink.left;
    const int boldWidth = shown[1].ink.right - shown[1].ink.left;
    // The font's bold digits are as wide as its plain ones: the line is no narrower, and its
    // strokes hold about a fifth more ink.
    EXPECT_GE(boldWidth, plainWidth);
    EXPECT_GT(shown[1].ink.pixels, shown[0].ink.pixels * 11 / 10) << "bold strokes are thicker";
}

// An editor paints its whole area itself: where deleted text stood, the function editor and
// an equations window's pane both show the window colour, whatever colour their parent has.
TEST_F(EquationsWindows, DeletedTextLeavesEveryEditorInTheWindowColour) {
    TQMEquationsControl* window = View()->CreateEquationsWindow(
        wxPoint(340, 60), wxSize(260, 110), TQMView::EquationsContent());
    ASSERT_NE(nullptr, window);
    const wxColour paper = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    for (TQMEdit* editor : {static_cast<TQMEdit*>(&Editor()), static_cast<TQMEdit*>(window->Pane())}) {
        const bool pane = editor != &Editor();
        SCOPED_TRACE(pane ? "equations pane" : "function editor");
        wxWindow& parent = *editor->GetParent();
        const wxColour parentColour = parent.GetBackgroundColour();
        parent.SetBackgroundColour(*wxRED);
        parent.Refresh();
        ui.Click(*editor, wxPoint(pane ? editor->GetClientSize().x - 8 : 8, 8));
        ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == editor; }));
        editor->InsertText(L"x + y = 12345\r\nx - y = 67890", false, false, false);
        qmtest::Settle();
        // Right of the caret's column, over both lines, left of the page's other windows.
        const int lineHeight = editor->GetCharHeight();
        const wxRect written(12, 0, std::min(editor->GetClientSize().x - 12, 200), 3 * lineHeight);
        ASSERT_GT(InkOf(qmtest::CaptureClient(*editor).GetSubImage(written)).pixels, 0);

        editor->SetSelection(0, editor->GetTextLength(), false);
        ui.Key(WXK_DELETE);
        ASSERT_TRUE(qmtest::PumpUntil([&] { return editor->GetTextLength() == 0; }));
        qmtest::Settle();
        const wxImage cleared = qmtest::CaptureClient(*editor).GetSubImage(written);
        qmtest::SaveImage(cleared, pane ? "pane" : "function-editor");
        int other = 0;
        for (int y = 0; y < cleared.GetHeight(); ++y)
            for (int x = 0; x < cleared.GetWidth(); ++x)
                if (wxColour(cleared.GetRed(x, y), cleared.GetGreen(x, y),
                             cleared.GetBlue(x, y)) != paper)
                    ++other;
        EXPECT_EQ(0, other) << "pixels not in the window colour";
        parent.SetBackgroundColour(parentColour);
    }
}

}  // namespace
