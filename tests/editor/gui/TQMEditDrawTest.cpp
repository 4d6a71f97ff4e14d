#include "editor/DisplayString.h"
#include "editor/gui/FocusCaret.h"
#include "tests/editor/gui/EditorFixture.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <cstring>
#include <functional>

namespace {

const std::vector<std::wstring> FormulaDocument = {
    L" Formulas \f1bold\f0 and plain",  // 1 text line with format codes
    L"f(x)=(x+1)\\(x-1)",               // 2 a fraction
    L"g(x)=x^2+(a\\b)",                 // 3 an exponent and tall brackets
    L"[v_max]=3*[a] \"comment\"",       // 4 labels and a comment
    L"h(x)=(((a)))+(b",                 // 5 unbalanced: plain, coloured brackets
    L"k(x)=a]bcdef",                    // 6 an error from column 6
    L"\fP",                             // 7 a page break
    L"p=1\\2",                          // 8
};

bool Near(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 40)
{
    return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
}

// Whether any pixel of the rectangle satisfies the test.
bool Any(const wxImage& image, const wxRect& r, const std::function<bool(int, int)>& test)
{
    for (int y = std::max(r.y, 0); y < std::min(r.GetBottom() + 1, image.GetHeight()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.GetRight() + 1, image.GetWidth()); ++x)
            if (test(x, y)) return true;
    return false;
}

class DrawTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        SetText(FormulaDocument);
        u = editor->HalfUnit();
    }
    int Top(int line) { return editor->GetLineTop(line, 0) - editor->TopOffset(); }
    wxRect Row(int line) { return wxRect(0, Top(line), editor->GetClientSize().x, Units(line) * u); }

    int u = 0;
};

TEST_F(DrawTest, ShowsTheFormulaDocument)
{
    // A selection from line 5 over the end of line 5 into line 6.
    editor->Selection().Set(TextPos{3, 5}, TextPos{2, 6}, false);
    editor->Refresh();
    qmtest::Settle();
    qmtest::SaveScreenshot(Frame(), "selection");
    const wxImage shown = qmtest::CaptureClient(*editor);
    const wxImage image = DrawToImage();

    // The fraction bar of line 2 lies where its elements put it, inset by its pen width.
    BruchType& fraction = Line(2);
    ASSERT_FALSE(fraction.noLayout);
    const FastString<wchar_t>& display = fraction.displayText;
    int n = -1, m = -1;
    // Markers are walked whole: an index character may equal the bar mark.
    for (unsigned i = 0; i < display.Length() && m < 0;) {
        if (display[i] != DisplayString::ElementMark) {
            ++i;
            continue;
        }
        n = DisplayString::ElementAt(display, i);
        i += DisplayString::MarkerLength;
        if (display[i] == DisplayString::BarMark) m = DisplayString::ElementAt(display, i + 1);
    }
    ASSERT_GT(n, 0);
    ASSERT_GT(m, 0);
    const int o = std::max(1, 2 * u / 12);
    const int barY = Top(2) + (fraction.extentAbove[1] + fraction.levels[n]) * u + u - o / 2 - 1;
    const int barLeft = fraction.xPositions[n] + o + TQMEdit::LeftMargin;
    const int barRight = fraction.xPositions[m] - o + TQMEdit::LeftMargin;
    ASSERT_GT(barRight, barLeft + 4);
    for (const wxImage* picture : {&image, &shown}) {
        EXPECT_TRUE(Near(*picture, (barLeft + barRight) / 2, barY, *wxBLACK));
        EXPECT_TRUE(Near(*picture, barLeft + 1, barY, *wxBLACK));
    }
    // Not beyond the inset ends.
    EXPECT_FALSE(Near(image, barLeft - o - 1, barY, *wxBLACK));

    // The selected line end of line 5 shows as a highlighted blank behind its text.
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const int end5 = TQMEdit::LeftMargin + Line(5).width;
    EXPECT_TRUE(Near(image, end5 + 2, Top(5) + u, highlight, 10));
    // Unselected text before the selection keeps the window colour behind it.
    EXPECT_FALSE(Near(image, TQMEdit::LeftMargin + 1, Top(5) + 1, highlight, 10));

    // Brackets at depth 3 of the plain line 5 are green.
    EXPECT_TRUE(Any(image, Row(5), [&](int x, int y) { return Near(image, x, y, wxColour(0, 159, 0), 30); }));
    // The error part of line 6 is red, the part before it is not.
    BruchType& error = Line(6);
    ASSERT_EQ(6, error.errorColumn);
    EXPECT_TRUE(Any(image, Row(6), [&](int x, int y) { return Near(image, x, y, *wxRED, 60); }));
    // Labels in the label colour (blue 192).
    EXPECT_TRUE(Any(image, Row(4), [&](int x, int y) { return Near(image, x, y, wxColour(0, 0, 192), 50); }));
    // The page-break marker is a light grey dotted line at the middle of its row.
    const int markerY = Top(7) + u - 1;
    EXPECT_TRUE(Any(image, wxRect(TQMEdit::LeftMargin, markerY, 200, 1),
                    [&](int x, int y) { return Near(image, x, y, *wxLIGHT_GREY, 8); }));
}

TEST_F(DrawTest, ShowsTheCaretOfAnEditorWithoutFocus)
{
    Page().SetFocus();
    editor->Selection().Set(TextPos{2, 8}, TextPos{2, 8}, false);
    editor->Refresh();
    qmtest::Settle();
    qmtest::SaveScreenshot(Frame(), "inactive-caret");
    const wxImage shown = qmtest::CaptureClient(*editor);
    const wxPoint caret = editor->CaretPixel();
    EXPECT_GE(caret.y, Top(8));
    EXPECT_TRUE(Near(shown, caret.x, caret.y + 3, wxColour(127, 127, 127), 20))
        << caret.x << "," << caret.y;
}

TEST_F(DrawTest, TheCaretIsDrawnOnceTheEditorGainsTheFocus)
{
    // A new editor, kept hidden while its text is set, as a document's windows are built.
    Page().SetFocus();
    editor->Destroy();
    editor = new TQMEdit(&Page(), 1001, wxPoint(0, 0), PageSize, wxVSCROLL | wxHSCROLL | wxWANTS_CHARS,
                         "QM_Edit", nullptr, EditMode::FunctionEditor);
    editor->Hide();
    SetText(FormulaDocument);
    editor->Selection().Set(TextPos{2, 8}, TextPos{2, 8}, false);
    editor->Show();
    editor->Refresh();
    qmtest::Settle();
    auto* caret = dynamic_cast<FocusCaret*>(editor->GetCaret());
    ASSERT_NE(nullptr, caret);
    // Shown since construction, but not drawn without the focus.
    EXPECT_TRUE(caret->IsVisible());
    EXPECT_FALSE(caret->IsDrawn());

    // No blinking, so that the capture meets the caret drawn.
    const int blink = wxCaret::GetBlinkTime();
    wxCaret::SetBlinkTime(0);
    editor->SetFocus();
    qmtest::Settle();
    EXPECT_TRUE(caret->IsDrawn());
    const wxPoint at = editor->CaretPixel();
    EXPECT_GE(at.y, Top(8));
    EXPECT_EQ(at, caret->GetPosition());
    qmtest::SaveScreenshot(Frame(), "focused-caret");
    const wxImage shown = qmtest::CaptureClient(*editor);
    EXPECT_TRUE(Near(shown, at.x, at.y + 3, *wxBLACK)) << at.x << "," << at.y;

    // Away and back, with a redraw (which hides and shows the caret) while away.
    Page().SetFocus();
    qmtest::Settle();
    editor->HideCaret();
    editor->ShowCaret();
    EXPECT_FALSE(caret->IsDrawn());
    editor->SetFocus();
    qmtest::Settle();
    EXPECT_TRUE(caret->IsDrawn());
    EXPECT_EQ(editor->CaretPixel(), caret->GetPosition());
    wxCaret::SetBlinkTime(blink);
}

// The focused editor's caret blinks where the keys put it, and only there.
TEST_F(DrawTest, TheCaretBlinksWhereTheKeysPutIt)
{
    BlinkAtTheSystemsRate();
    SetText({L"a = 1", L"b = 22"});
    editor->SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == editor; }));
    ui.MoveTo(*editor, wxPoint(300, 300));
    ui.Key(WXK_END);
    qmtest::Settle();
    const wxPoint left = editor->CaretPixel();
    ui.Key(WXK_DOWN);
    ui.Key(WXK_END);
    qmtest::Settle();
    const wxPoint at = editor->CaretPixel();
    EXPECT_EQ((TextPos{6, 2}), editor->Selection().end);
    EXPECT_GT(at.y, left.y);
    EXPECT_EQ(at, editor->GetCaret()->GetPosition());
    ASSERT_GT(wxCaret::GetBlinkTime(), 0);
    int on = 0, off = 0, behind = 0;
    // Three blinks at least, longer while one state has not been seen: on a loaded machine a
    // capture can take a good part of a blink, and a few captures may all fall into one phase.
    const long blink = wxCaret::GetBlinkTime();
    for (wxStopWatch clock; clock.Time() < 3 * blink || ((on == 0 || off == 0) && clock.Time() < 20 * blink);) {
        const wxImage shown = qmtest::CaptureClient(*editor);
        const bool drawn = Near(shown, at.x, at.y + 3, *wxBLACK);
        if (drawn && on++ == 0) qmtest::SaveImage(shown, "on");
        off += !drawn;
        behind += Near(shown, left.x, left.y + 3, *wxBLACK);
    }
    EXPECT_GT(on, 0);
    EXPECT_GT(off, 0);
    EXPECT_EQ(0, behind);
}

TEST_F(DrawTest, BracketsOfALaidOutLineAreDrawnTall)
{
    // Line 3's brackets around a\b reach above and below the row; a plain '(' would not.
    BruchType& line = Line(3);
    ASSERT_FALSE(line.noLayout);
    const wxImage image = DrawToImage();
    const int rowTop = Top(3) + line.extentAbove[1] * u;
    // Dark pixels above the main row in the bracket's columns: scan the area left of the
    // fraction.
    const wxRect aboveRow(TQMEdit::LeftMargin, Top(3), Line(3).width, rowTop - Top(3));
    EXPECT_TRUE(Any(image, aboveRow, [&](int x, int y) { return Near(image, x, y, *wxBLACK, 80); }));
}

TEST_F(DrawTest, RepaintAfterAChangeDrawsOnlyTheCaretLine)
{
    editor->Selection().Set(TextPos{1, 3}, TextPos{1, 3}, false);
    editor->Selection().previousCaret = TextPos{1, 3};
    qmtest::Settle();
    Line(3).text.Insert(1, L"x");
    editor->BeginMeasuring();
    editor->LayoutLines(3, 3, true);
    editor->EndMeasuring();
    const long long drawn = editor->LinesDrawn();
    const long long paints = editor->Paints();
    editor->RedrawCaretLine();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return editor->Paints() > paints; }));
    EXPECT_EQ(drawn + 1, editor->LinesDrawn());
    EXPECT_EQ(1, Line(3).changed);

    // The caret range: lines 3 to 5.
    editor->Selection().previousCaret = TextPos{0, 5};
    const long long before = editor->LinesDrawn();
    const long long paints2 = editor->Paints();
    editor->RedrawCaretRange();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return editor->Paints() > paints2; }));
    EXPECT_EQ(before + 3, editor->LinesDrawn());
}

TEST_F(DrawTest, DeletingKeysRepaintTheirLineOnce)
{
    for (int key : {WXK_BACK, WXK_DELETE}) {
        editor->Selection().Set(TextPos{3, 3}, TextPos{3, 3}, false);
        editor->SetFocus();
        ui.MoveTo(*editor, wxPoint(editor->GetClientSize().x - 20, Top(3) + 2));
        // The caret drawn where the selection puts it, as a user meets it.
        editor->Refresh();
        qmtest::Settle();
        const long long paints = editor->Paints();
        const long long drawn = editor->LinesDrawn();
        const unsigned length = Line(3).text.Length();
        ui.Key(key);
        ASSERT_TRUE(qmtest::PumpUntil([&] { return Line(3).text.Length() < length; })) << key;
        qmtest::Settle();
        EXPECT_EQ(paints + 1, editor->Paints()) << key;
        EXPECT_EQ(drawn + 1, editor->LinesDrawn()) << key;
    }
}

TEST_F(DrawTest, NothingPaintsDuringThePrintLayout)
{
    wxBitmap bitmap(400, 400, 24);
    wxMemoryDC dc(bitmap);
    const int printUnit = editor->LayoutForPrinting(dc);
    EXPECT_GE(printUnit, 1);
    EXPECT_TRUE(editor->IsPrintLayout());
    const long long paints = editor->Paints();
    editor->Refresh();
    editor->Update();
    qmtest::Settle();
    EXPECT_EQ(paints, editor->Paints());
    editor->RestoreScreenLayout();
    EXPECT_FALSE(editor->IsPrintLayout());
    EXPECT_TRUE(qmtest::PumpUntil([&] { return editor->Paints() > paints; }));
}

TEST_F(DrawTest, DrawsTheVisibleTextIntoAForeignDevice)
{
    editor->Selection().Set(TextPos{0, 1}, TextPos{5, 2}, false);
    const wxSize size(500, 300);
    wxBitmap bitmap(size.x, size.y, 24);
    const auto draw = [&](bool scaled) {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        editor->DrawVisibleText(dc, scaled, size);
    };
    draw(false);
    wxImage image = bitmap.ConvertToImage();
    const auto dark = [&](int x, int y) { return image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100; };
    EXPECT_FALSE(Any(image, wxRect(size), dark));
    draw(true);
    image = bitmap.ConvertToImage();
    EXPECT_TRUE(Any(image, wxRect(size), dark));
    // Nothing drawn is highlighted, and the selection comes back.
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    EXPECT_FALSE(Any(image, wxRect(size), [&](int x, int y) { return Near(image, x, y, highlight, 5); }));
    EXPECT_EQ((TextPos{5, 2}), editor->Selection().end);
    EXPECT_FALSE(editor->IsPrintLayout());
    qmtest::SaveScreenshot(Frame(), "after-foreign-drawing");
}

TEST_F(DrawTest, DrawsEmbeddedWindowsOnAPage)
{
    editor->SetPageSettings(210, 297, 15, 15, 15, 15, false, true);
    auto* child = new FlatControl(editor, wxRect(60, Top(3), 50, 40), wxColour(0, 0, 255));
    qmtest::Settle();
    wxRect onPage;
    ASSERT_TRUE(editor->ChildRectOnPage(*child, 1, editor->LineCount(), 0, u, onPage));
    const int topMargin = 15 * editor->PixelsPerInch().y * 10 / 254;
    EXPECT_EQ(wxRect(60, Top(3) + topMargin, 50, 40), onPage);
    // Not on a page that ends before the window.
    wxRect ignored;
    EXPECT_FALSE(editor->ChildRectOnPage(*child, 1, 1, 0, u, ignored) &&
                 Top(3) + topMargin >= editor->GetLineTop(2, u) + topMargin);

    wxBitmap bitmap(900, 1200, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        editor->DrawChildWindows(dc, 0, 1, editor->LineCount(), wxRect(0, 0, 900, 1200));
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_TRUE(Near(image, onPage.x + 25, onPage.y + 20, wxColour(0, 0, 255), 5));
    EXPECT_TRUE(Near(image, onPage.x - 3, onPage.y + 20, *wxWHITE, 5));
}

TEST_F(DrawTest, PageGuidesNeedAPrintableArea)
{
    const auto guideAt = [&](int x) {
        const wxImage shown = qmtest::CaptureClient(*editor);
        return Any(shown, wxRect(x - 1, 0, 3, shown.GetHeight()), [&](int gx, int gy) {
            // Light grey, possibly blended into the white behind it.
            const auto grey = [&](int px, int py) {
                const int r = shown.GetRed(px, py);
                return r > 150 && r < 245 && r == shown.GetGreen(px, py) && r == shown.GetBlue(px, py);
            };
            return gy + 40 < shown.GetHeight() && grey(gx, gy + 20) && grey(gx, gy + 40);
        });
    };
    // 40 mm wide, 10 + 10 mm margins: a guide every 20 mm of text.
    editor->SetPageSettings(40, 40, 10, 10, 10, 10, false, true);
    qmtest::Settle();
    const int step = 20 * editor->PixelsPerInch().x * 10 / 254;
    EXPECT_TRUE(guideAt(step + TQMEdit::LeftMargin));
    qmtest::SaveScreenshot(Frame(), "guides");
    // A page no larger than its margins draws no guides (and the paint ends).
    editor->SetPageSettings(20, 20, 10, 10, 10, 10, false, true);
    const long long paints = editor->Paints();
    editor->Refresh();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return editor->Paints() > paints; }));
    EXPECT_FALSE(guideAt(step + TQMEdit::LeftMargin));
}

} // namespace

namespace {

TEST_F(DrawTest, PaperWithoutColourShowsNeitherMarkersNorSegmentColours)
{
    editor->SetPageSettings(210, 297, 15, 15, 15, 15, false, false);
    wxBitmap bitmap(800, 900, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const int printUnit = editor->LayoutForPrinting(dc);
        ASSERT_EQ(u, printUnit);  // zoom 1 on a screen-like device
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        editor->DrawLines(dc, wxRect(0, 0, 800, 900), false);
        editor->RestoreScreenLayout();
    }
    const wxImage image = bitmap.ConvertToImage();
    const int topMargin = 15 * editor->PixelsPerInch().y * 10 / 254;
    const auto row = [&](int line) {
        return wxRect(0, topMargin + editor->GetLineTop(line, u), 800, Units(line) * u);
    };
    // The page-break line is empty on paper.
    EXPECT_FALSE(Any(image, row(7), [&](int x, int y) { return image.GetRed(x, y) < 250; }));
    // Labels and comments are drawn, but without their colours.
    const auto coloured = [&](int x, int y) {
        const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        return b > r + 60 || g > r + 60;
    };
    EXPECT_FALSE(Any(image, row(4), coloured));
    EXPECT_TRUE(Any(image, row(4), [&](int x, int y) { return image.GetRed(x, y) < 80; }));
    // Tall brackets are arcs on paper: dark pixels above line 3's main row.
    BruchType& line = Line(3);
    const wxRect above(TQMEdit::LeftMargin, row(3).y, line.width, line.extentAbove[1] * u);
    EXPECT_TRUE(Any(image, above, [&](int x, int y) { return image.GetRed(x, y) < 120; }));
    EXPECT_FALSE(editor->IsPrintLayout());
}

// A paint ends its walk over a long plain line at the right edge of what it paints; what it
// shows, where the caret goes and how the selection carries on to the next lines must be what
// the walk over the whole line gives, wherever the caret and the selection stand.
TEST_F(DrawTest, APaintEndingLongLinesAtItsAreaShowsWhatTheWholeWalkShows)
{
    std::wstring formula = L"h(x)=";
    for (int i = 0; i < 60; ++i) formula += L"(a+[k_1])*sin(x)+";
    formula += L"(b";  // unbalanced: drawn plain, brackets coloured by depth
    std::wstring text = L" Text";
    for (int i = 0; i < 40; ++i) text += L" \f1bold\f0 and [v] \"comment\" plain";
    SetText({formula, text, L"p=1\\2", L"q=(a"});
    const int formulaEnd = static_cast<int>(Line(1).text.VisibleLength());
    struct Case {
        const char* name;
        TextPos start, end;
        int scroll;  // pixels scrolled right
    };
    const Case cases[] = {
        {"caret at the start", {0, 1}, {0, 1}, 0},
        {"caret right of the window", {300, 1}, {300, 1}, 0},
        {"caret at the line end", {formulaEnd, 1}, {formulaEnd, 1}, 0},
        {"selection from the right into the lines below", {250, 1}, {2, 3}, 0},
        {"selection from a visible column to one right of the window", {3, 1}, {400, 2}, 0},
        {"selection ending at the line end", {5, 2}, {formulaEnd, 1}, 0},
        {"scrolled right, caret visible", {60, 2}, {60, 2}, 300},
        {"scrolled right, selection over two long lines", {20, 1}, {500, 2}, 300},
    };
    Page().SetFocus();  // the caret is then drawn by the paint itself
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->ScrollBy(c.scroll - editor->HorizontalOffset(), 0);
        editor->Selection().Set(c.start, c.end, false);
        const auto paint = [&](bool endAtArea, wxPoint& caret) {
            editor->EndWalksAtPaintArea(endAtArea);
            editor->Refresh();
            qmtest::Settle();
            caret = editor->CaretPixel();
            return qmtest::CaptureClient(*editor);
        };
        wxPoint wholeCaret, endedCaret;
        const wxImage whole = paint(false, wholeCaret);
        const long long ended = editor->WalksEndedAtArea();
        const wxImage shown = paint(true, endedCaret);
        EXPECT_GT(editor->WalksEndedAtArea(), ended);
        EXPECT_EQ(wholeCaret, endedCaret);
        ASSERT_EQ(whole.GetSize(), shown.GetSize());
        EXPECT_EQ(0, std::memcmp(whole.GetData(), shown.GetData(),
                                 static_cast<std::size_t>(whole.GetWidth()) * whole.GetHeight() * 3));
    }
    qmtest::SaveScreenshot(Frame(), "long-lines-ended-at-the-area");
}

// A page of the kinds of lines a paint meets: definitions with labels, fractions, comments,
// indexed labels, and the formula document's text line with format codes, plain and faulty
// lines and a page break.
std::vector<std::wstring> MixedPage(int count)
{
    std::vector<std::wstring> lines(FormulaDocument);
    for (int k = 1; static_cast<int>(lines.size()) < count; ++k) {
        const std::wstring n = std::to_wstring(k);
        switch (k % 4) {
        case 1: lines.push_back(L"[f" + n + L"] = SIN(X)*" + n); break;
        case 2: lines.push_back(L"[g" + n + L"] = (X+" + n + L")\\(X-1)+1\\2"); break;
        case 3: lines.push_back(L"\"A comment on the line " + n + L" and what follows\""); break;
        default: lines.push_back(L"[v_" + n + L"] = 3*[a_max]+[b_" + n + L"] \"note\""); break;
        }
    }
    return lines;
}

bool SamePixels(const wxImage& a, const wxImage& b, const wxRect& r)
{
    for (int y = r.y; y <= r.GetBottom(); ++y)
        for (int x = r.x; x <= r.GetRight(); ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                return false;
    return true;
}

// Paints measure runs through the widths the layout kept and draw only what their area shows:
// every pixel is the one that measuring each run on the paint's device and drawing every run
// gives, for whole paints and for strips, with and without the focus and a selection.
TEST_F(DrawTest, PaintsFromKeptWidthsShowWhatMeasuringEveryRunShows)
{
    SetText(MixedPage(60));
    struct Case {
        const char* name;
        TextPos start, end;
        bool focused;
    };
    const Case cases[] = {
        {"caret in a fraction, no focus", {3, 2}, {3, 2}, false},
        {"selection over labels and comments", {4, 4}, {12, 13}, false},
        {"selection from a line end into a fraction", {20, 9}, {5, 10}, true},
    };
    const wxSize client = editor->GetClientSize();
    const wxRect strips[] = {
        wxRect(client.x - 30, 0, 30, client.y),                 // beside the text, as a fading scroll bar
        wxRect(client.x / 3, 0, 25, client.y),                  // through the text
        wxRect(0, client.y / 3, client.x, editor->HalfUnit()),  // half a line across
        wxRect(TQMEdit::LeftMargin + 60, 40, 90, 120),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.focused)
            editor->SetFocus();
        else
            Page().SetFocus();
        editor->Selection().Set(c.start, c.end, false);
        const auto capture = [&] {
            // The toolkit's caret blinks at its own pace: hidden for the capture.
            editor->HideCaret();
            const wxImage image = qmtest::CaptureClient(*editor);
            editor->ShowCaret();
            return image;
        };
        const auto paint = [&](bool kept) {
            editor->PaintWithKeptWidths(kept);
            editor->Refresh();
            qmtest::Settle();
            return capture();
        };
        const wxImage measured = paint(false);
        const long long runs = editor->RunsDrawn();
        const wxImage kept = paint(true);
        EXPECT_GT(editor->RunsDrawn(), runs);
        ASSERT_EQ(measured.GetSize(), kept.GetSize());
        EXPECT_TRUE(SamePixels(measured, kept, wxRect(measured.GetSize())));
        for (const wxRect& strip : strips) {
            SCOPED_TRACE(strip.x);
            {
                // Other pixels under the strip, so that only its paint can make it right.
                wxClientDC dc(editor);
                dc.SetBrush(*wxRED_BRUSH);
                dc.DrawRectangle(wxRect(client));
            }
            editor->RefreshRect(strip);
            editor->Update();
            qmtest::Settle();
            const wxImage shown = capture();
            EXPECT_TRUE(SamePixels(measured, shown, strip.Intersect(wxRect(client))));
        }
        editor->Refresh();
        qmtest::Settle();
    }
    qmtest::SaveScreenshot(Frame(), "kept-widths");
}

// A paint of a strip beside the text (the toolkit fades its scroll bars in and out there) walks
// only the caret's line; one through the text draws the lines it meets.
TEST_F(DrawTest, APaintBesideTheTextWalksOnlyTheCaretLine)
{
    // Lines with format codes or a page break are walked whole: none here.
    std::vector<std::wstring> page = MixedPage(80);
    page.erase(page.begin(), page.begin() + static_cast<long>(FormulaDocument.size()));
    SetText(page);
    Page().SetFocus();
    editor->Selection().Set(TextPos{0, 1}, TextPos{0, 1}, false);
    editor->Refresh();
    qmtest::Settle();
    const wxSize client = editor->GetClientSize();
    const auto strip = [&](const wxRect& r) {
        const long long lines = editor->LinesDrawn();
        editor->RefreshRect(r);
        editor->Update();
        qmtest::Settle();
        return editor->LinesDrawn() - lines;
    };
    EXPECT_LE(strip(wxRect(client.x - 20, 0, 20, client.y)), 1);
    EXPECT_GT(strip(wxRect(TQMEdit::LeftMargin, 0, 40, client.y)), 10);
}

// A blink of the caret repaints the caret's rectangle and nothing else: the caret line alone is
// walked; and the windows the editor holds back out of view (as a document of many diagrams
// opens) get no idle time at its blinks, while those in view do.
TEST_F(DrawTest, ABlinkingCaretRepaintsOnlyItselfAndTouchesNoWindowOutOfView)
{
    editor->HoldBackChildren(true);
    int idles[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        auto* window = new FlatControl(editor, wxRect(300, i == 0 ? 20 : 20000, 60, 40), *wxBLUE);
        window->Bind(wxEVT_IDLE, [&idles, i](wxIdleEvent& event) {
            ++idles[i];
            event.Skip();
        });
    }
    editor->HoldBackChildren(false);
    editor->LetInChildrenInView();
    BlinkAtTheSystemsRate();
    editor->SetFocus();
    qmtest::Settle();
    idles[0] = idles[1] = 0;
    FlatControl* far = nullptr;
    for (wxWindow* child : editor->GetChildren())
        if (child->GetPosition().y > 10000) far = dynamic_cast<FlatControl*>(child);
    ASSERT_NE(nullptr, far);
    const long long paints = editor->Paints();
    const long long pixels = editor->PaintedPixels();
    const long long lines = editor->LinesDrawn();
    ASSERT_GT(wxCaret::GetBlinkTime(), 0);
    qmtest::Pump(3 * wxCaret::GetBlinkTime());
    const long long blinks = editor->Paints() - paints;
    EXPECT_GE(blinks, 2);
    const wxSize caret = editor->GetCaret()->GetSize();
    EXPECT_LE(editor->PaintedPixels() - pixels, blinks * caret.x * caret.y);
    EXPECT_LE(editor->LinesDrawn() - lines, blinks);
    EXPECT_GT(idles[0], 0);
    EXPECT_EQ(0, idles[1]);
    // Once in view, the window is let in with the next paint and has its idle time again.
    far->Move(300, 100);
    editor->Refresh();
    qmtest::Settle();
    EXPECT_GT(idles[1], 0);
}

} // namespace

// The mouse coming onto a long text and resting there changes nothing drawn: the editor is not
// repainted (the toolkit's fading scroll bars, drawn over the text, would repaint it whole at
// every step of their fading, tens of times).
TEST_F(DrawTest, TheMouseRestingOverALongTextRepaintsNothing)
{
    std::vector<std::wstring> lines;
    for (int k = 1; k <= 100; ++k)
        lines.push_back(L"[f" + std::to_wstring(k) + L"] = SIN(X)*" + std::to_wstring(k));
    SetText(lines);
    ui.MoveTo(Frame(), wxPoint(Frame().GetClientSize().x + 40, 10));
    qmtest::Pump(1500);
    const long long paints = editor->Paints();
    for (int step = 0; step < 5; ++step) {
        ui.MoveTo(*editor, wxPoint(100 + 7 * step, 120 + 5 * step));
        qmtest::Pump(300);
    }
    qmtest::Pump(1500);
    EXPECT_EQ(paints, editor->Paints());
}
