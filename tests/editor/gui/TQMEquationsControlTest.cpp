#include "EditorFixture.h"
#include "editor/gui/EditServices.h"
#include "editor/gui/TQMEquationsControl.h"

#include <wx/caret.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Notes the labels of a menu instead of showing it.
class MenuNotes : public EditServices {
public:
    wxMenu* LoadCalcMenu(bool withEditItems) const override
    {
        auto* menu = new wxMenu;
        menu->Append(wxID_COPY, withEditItems ? "Copy" : "no edit items");
        menu->Append(wxID_ANY, "Calculate");
        return menu;
    }
    void ShowPopupMenu(wxWindow&, wxMenu& menu, const wxPoint&) const override
    {
        labels.clear();
        for (const wxMenuItem* item : menu.GetMenuItems())
            labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabel());
        lastId = menu.GetMenuItems().back()->GetId();
    }
    mutable std::vector<wxString> labels;
    mutable int lastId = 0;
};

class EquationsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        window = new TQMEquationsControl(editor, 2000, wxPoint(40, 30), wxSize(200, 100), 0,
                                         nullptr, true);
        qmtest::Settle();
    }
    void SetPane(std::vector<std::wstring> lines)
    {
        TQMEdit& pane = *window->Pane();
        pane.Lines().Reset();
        pane.Lines().Select(1);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) pane.Lines().AppendNew();
            pane.Lines().Current().text = lines[i].c_str();
        }
        pane.BeginMeasuring();
        pane.LayoutLines(1, pane.LineCount(), false);
        pane.EndMeasuring();
        pane.RefreshAll(true);
        qmtest::Settle();
    }
    TQMEquationsControl* window = nullptr;
};

TEST_F(EquationsTest, ThePaneSitsTenPixelsInsideAndTheWindowKeepsItsRatio)
{
    TQMChildEdit* pane = window->Pane();
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ("panel", window->GetName());
    EXPECT_EQ("Equations", pane->GetName());
    EXPECT_EQ(1, pane->GetId());
    EXPECT_EQ(EditMode::EquationsPane, pane->GetEditMode());
    EXPECT_TRUE(pane->GetOptions() & ScrollTrack);
    EXPECT_FALSE(pane->IsModified());
    EXPECT_EQ(wxRect(10, 10, 180, 80), pane->GetRect());
    EXPECT_DOUBLE_EQ(2.0, window->GetAspectRatio());
    window->SetSize(300, 50);
    qmtest::Settle();
    EXPECT_EQ(wxRect(10, 10, 280, 30), pane->GetRect());
    EXPECT_DOUBLE_EQ(6.0, window->GetAspectRatio());
    window->SetSize(300, 0);
    qmtest::Settle();
    if (window->GetClientSize().y == 0) EXPECT_EQ(0.0, window->GetAspectRatio());
    EXPECT_NE(nullptr, wxClassInfo::FindClass("TQMEquationsControl"));
    EXPECT_NE(nullptr, wxClassInfo::FindClass("TQMChildEdit"));
}

TEST_F(EquationsTest, KeysOnTheWindowEnterThePaneAndItsFocusSelectsTheWindow)
{
    TQMChildEdit* pane = window->Pane();
    const struct {
        int key;
        int modifiers;
        bool entersPane;
    } cases[] = {
        {WXK_DOWN, wxMOD_NONE, true},  {WXK_RETURN, wxMOD_NONE, true},
        {WXK_LEFT, wxMOD_NONE, true},  {WXK_DOWN, wxMOD_CONTROL, false},
        {WXK_UP, wxMOD_ALT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        window->SetFocus();
        ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == window; }));
        ui.MoveTo(*window, wxPoint(3, 3));
        ui.Key(c.key, c.modifiers);
        qmtest::Settle();
        EXPECT_EQ(c.entersPane, wxWindow::FindFocus() == pane);
    }
    // The pane's focus shows the window selected, the focus elsewhere on the page not.
    pane->SetFocus();
    qmtest::Settle();
    EXPECT_TRUE(window->IsSelected());
    qmtest::SaveScreenshot(*editor, "selected");
    editor->SetFocus();
    qmtest::Settle();
    EXPECT_FALSE(window->IsSelected());
}

TEST_F(EquationsTest, ThePaneMenuEndsWithDeleteWindow)
{
    MenuNotes notes;
    EditServices::Install(&notes);
    TQMChildEdit* pane = window->Pane();
    pane->SetFocus();
    qmtest::Settle();
    ui.MoveTo(*pane, wxPoint(20, 20));
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    qmtest::Settle();
    EditServices::Install(nullptr);
    const std::vector<wxString> expected{"Copy", "Calculate", "-", "&Delete Window"};
    EXPECT_EQ(expected, notes.labels);
    EXPECT_EQ(XRCID("ICM_DELEDIT"), notes.lastId);
}

// The rows of the image that hold ink, counted as runs of such rows: one per line of text.
int InkBands(const wxImage& image)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.GetHeight(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.GetWidth() && !ink; ++x)
            ink = image.GetRed(x, y) < 128 || image.GetGreen(x, y) < 128;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

// A window scrolled to its last line and then dragged larger by its handles shows all its
// lines from the first and the start of every line, on the screen and on paper.
TEST_F(EquationsTest, AWindowMadeLargerShowsAllItsTextFromTheStart)
{
    SetPane({L"[U] = [R]*[I]", L"[P] = [U]*[I]", L"[R] = 100 + 200 + 300 + 400 + 500"});
    window->SetSize(140, 70);
    qmtest::Settle();
    TQMChildEdit* pane = window->Pane();
    pane->SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return window->IsSelected(); }));
    ui.MoveTo(*pane, wxPoint(20, 10));
    for (const int key : {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_END}) ui.Key(key);
    qmtest::Settle();
    qmtest::SaveScreenshot(*window, "scrolled");
    ASSERT_GT(pane->TopLine(), 1) << "the caret on the last line scrolls the first out of view";
    ASSERT_GT(pane->HorizontalOffset(), 0) << "the caret at the end scrolls the start out of view";

    // The middle handles of the bottom and the right side, dragged out.
    ui.Drag(*window, wxPoint(70, 65), wxPoint(70, 195));
    ui.Drag(*window, wxPoint(135, 100), wxPoint(415, 100));
    ASSERT_EQ(wxSize(420, 200), window->GetSize());
    EXPECT_EQ(1, pane->TopLine());
    EXPECT_EQ(0, pane->HorizontalOffset());
    const wxImage shown = qmtest::CaptureClient(*pane);
    qmtest::SaveScreenshot(*window, "larger");
    EXPECT_EQ(3, InkBands(shown));
    // The text starts at the pane's left margin again: no ink left of it.
    int leftOfMargin = 0;
    for (int y = 0; y < shown.GetHeight(); ++y)
        for (int x = 0; x < TQMEdit::LeftMargin - 1; ++x) leftOfMargin += shown.GetRed(x, y) < 128;
    EXPECT_EQ(0, leftOfMargin);

    wxBitmap bitmap(420, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        window->DrawContent(dc, true, wxSize(420, 200));
    }
    const wxImage printed = bitmap.ConvertToImage();
    qmtest::SaveImage(printed, "printed");
    EXPECT_EQ(3, InkBands(printed.GetSubImage(wxRect(2, 2, 416, 196))));
}

// The columns of the image's rectangle that hold any mark, even a pale edge of a glyph, as a
// string ('#' marked, '.' clean): devices shade the edges differently.
std::string InkColumns(const wxImage& image, const wxRect& area)
{
    std::string columns;
    for (int x = area.x; x < area.GetRight() + 1; ++x) {
        bool ink = false;
        for (int y = area.y; y <= area.GetBottom() && !ink; ++y)
            ink = std::min({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}) < 200;
        columns += ink ? '#' : '.';
    }
    return columns;
}

// A horizontally scrolled pane on paper, at any zoom, shows what the screen shows: the same
// parts of the scrolled-off term and nothing more, at the same places.
TEST_F(EquationsTest, AScrolledPaneOnPaperShowsWhatTheScreenShows)
{
    SetPane({L"x^2 + 3*x = 10 Q"});
    TQMChildEdit* pane = window->Pane();
    for (const float zoom : {1.0f, 2.0f}) {
        pane->SetZoom(zoom);
        window->SetSize(static_cast<int>(120 * zoom), static_cast<int>(40 * zoom) + 40);
        qmtest::Settle();
        const wxSize size = window->GetSize();
        for (const int offset : {6, 12, 18, 24, 30}) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + ", scrolled by " + std::to_string(offset));
            pane->ScrollBy(offset - pane->HorizontalOffset(), 0);
            pane->Refresh();
            const wxImage screen = qmtest::CaptureClient(*pane);
            wxBitmap bitmap(size.x, size.y, 24);
            {
                wxMemoryDC dc(bitmap);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                dc.SetUserScale(zoom, zoom);
                window->DrawContent(dc, true, wxSize(std::lround(size.x / zoom), std::lround(size.y / zoom)));
            }
            const wxImage paper = bitmap.ConvertToImage();
            // The inset scales on paper: the pane starts at the zoomed inset.
            const int inset = std::lround(TQMEquationsControl::Inset * zoom);
            const int rows = std::min(screen.GetHeight(), size.y - 2 * inset) - 2;
            const wxRect shown(0, 0, screen.GetWidth() - 2, rows);
            const std::string onScreen = InkColumns(screen, shown);
            const std::string onPaper = InkColumns(paper, wxRect(inset, inset, shown.width, shown.height));
            // Glyphs drawn apart may differ by a pixel at their edges, not more. Zoomed, the
            // screen's font is one of its own size, whose glyphs add up to other widths than
            // the paper's: the cut at the left edge is compared, where the scrolled-off term is.
            const std::size_t compared = zoom == 1.0f ? onScreen.size() : 30;
            int apart = 0;
            for (std::size_t x = 0; x < compared; ++x) {
                const auto near = [&](const std::string& columns) {
                    for (std::size_t d = x > 0 ? x - 1 : 0; d <= std::min(x + 1, columns.size() - 1); ++d)
                        if (columns[d] == '#') return true;
                    return false;
                };
                apart += (onScreen[x] == '#' && !near(onPaper)) || (onPaper[x] == '#' && !near(onScreen));
            }
            EXPECT_EQ(0, apart) << "screen " << onScreen << "\npaper  " << onPaper;
            if (offset == 18) qmtest::SaveImage(paper, "paper-zoom" + std::to_string(int(zoom)));
        }
    }
}

TEST_F(EquationsTest, TextJoinsTheLinesAndDrawingShiftsItInside)
{
    FastString<wchar_t> text;
    window->GetText(text);
    EXPECT_EQ(std::wstring(L""), text.c_str());
    SetPane({L"x+y=3", L"x-y=1"});
    window->GetText(text);
    EXPECT_EQ(std::wstring(L"x+y=3\r\nx-y=1"), text.c_str());

    // Drawn at twice the size: the frame around the whole window, the text 20 pixels inside.
    wxBitmap bitmap(400, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(2.0, 2.0);
        window->DrawContent(dc, true, wxSize(200, 100));
        double sx = 0, sy = 0;
        dc.GetUserScale(&sx, &sy);
        EXPECT_EQ(2.0, sx);
        EXPECT_EQ(wxPoint(0, 0), dc.GetDeviceOrigin());
    }
    const wxImage image = bitmap.ConvertToImage();
    auto dark = [&](int x, int y) { return image.GetRed(x, y) < 128; };
    EXPECT_TRUE(dark(0, 100));
    EXPECT_TRUE(dark(399, 100));
    EXPECT_TRUE(dark(200, 0));
    EXPECT_TRUE(dark(200, 199));
    int inside = 0, margin = 0;
    for (int y = 2; y < 198; ++y)
        for (int x = 2; x < 398; ++x) {
            if (!dark(x, y)) continue;
            if (x < 20 || y < 20) ++margin;
            else ++inside;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(0, margin);
    if (const char* dir = std::getenv("QM_TEST_SCREENSHOTS"))
        image.SaveFile(wxString(dir) + "/EquationsTest.DrawContent.png", wxBITMAP_TYPE_PNG);
}

// What the screen shows in the window's rectangle.
wxImage GrabScreen(const wxRect& screenRect)
{
    wxBitmap shot(screenRect.GetSize(), 24);
    {
        wxScreenDC from;
        wxMemoryDC to(shot);
        to.Blit(0, 0, screenRect.width, screenRect.height, &from, screenRect.x, screenRect.y);
    }
    return shot.ConvertToImage();
}

// The editor's caret at the end of a line that an enlarged window covers blinks on and off
// beneath the window: nothing of it shows through, at any time.
TEST_F(EquationsTest, TheEditorsCaretDoesNotShowThroughACoveringWindow)
{
    BlinkAtTheSystemsRate();
    SetText({L"a = 1", L"b = 2", L"f(x) = x^2 + 3*x - 7 + 11*x^3 - 5*x^4", L"c = 3", L"d = 4"});
    SetPane({L"[U] = [R]*[I]", L"[P] = [U]*[I]"});
    // Selected, its right middle handle dragged out over the ends of the editor's lines.
    window->Pane()->SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return window->IsSelected(); }));
    ui.Drag(*window, wxPoint(195, 50), wxPoint(495, 50));
    ASSERT_EQ(wxSize(500, 100), window->GetSize());
    const int u = editor->HalfUnit();
    const int row = editor->GetLineTop(3, 0) - editor->TopOffset() + u;
    ASSERT_TRUE(window->GetRect().Contains(wxPoint(300, row)));
    // Right of the window on line 3's row (the first click gives the editor the focus): the
    // caret goes to the line's end, under the window.
    const wxPoint beside(window->GetRect().GetRight() + 40, row);
    ui.Click(*editor, beside);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == editor; }));
    ui.Click(*editor, beside);
    EXPECT_EQ(3, editor->Selection().end.line);
    const wxCaret* caret = editor->GetCaret();
    ASSERT_NE(nullptr, caret);
    ASSERT_TRUE(caret->IsVisible());
    const wxRect caretRect(caret->GetPosition(), caret->GetSize());
    ASSERT_TRUE(window->GetRect().Contains(caretRect)) << caretRect.x << "," << caretRect.y;
    ASSERT_GT(wxCaret::GetBlinkTime(), 0);

    // The pane's text ends left of the caret: whatever is dark there, in any grab over several
    // blink periods, is the editor's caret showing through.
    const wxRect underWindow(caretRect.GetPosition() - window->GetPosition(), caretRect.GetSize());
    const wxRect onScreen = window->GetScreenRect();
    int grabsWithCaret = 0;
    for (wxStopWatch clock; clock.Time() < 4 * wxCaret::GetBlinkTime();) {
        qmtest::Pump(40);
        const wxImage grab = GrabScreen(onScreen);
        bool dark = false;
        for (int y = underWindow.y; y <= underWindow.GetBottom(); ++y)
            for (int x = underWindow.x; x <= underWindow.GetRight(); ++x)
                dark = dark ||
                       std::min({grab.GetRed(x, y), grab.GetGreen(x, y), grab.GetBlue(x, y)}) < 160;
        if (dark && !grabsWithCaret++) qmtest::SaveImage(grab, "caret-through");
    }
    EXPECT_EQ(0, grabsWithCaret);
}

} // namespace
