#include "tests/editor/gui/EditorFixture.h"

#include <algorithm>

namespace {

TEST_F(EditorTest, NewEditorHoldsOneEmptyLine)
{
    EXPECT_STREQ(L"TQMEdit", editor->GetClassInfo()->GetClassName());
    EXPECT_TRUE(editor->IsKindOf(wxCLASSINFO(TQMTextCalc)));
    EXPECT_EQ(1, editor->LineCount());
    EXPECT_EQ(1, editor->ExtentLastLine());
    EXPECT_EQ(0, editor->GetLineTop(1, 0));
    EXPECT_EQ(FractionView | MarkLabels, editor->GetOptions());
    EXPECT_EQ(10, editor->Metrics().pointSize);
    EXPECT_TRUE(editor->IsInsertMode());
    EXPECT_FALSE(editor->IsModified());
    EXPECT_EQ((TextPos{0, 1}), editor->Selection().end);
    ASSERT_NE(nullptr, editor->MarginCursor());
    EXPECT_TRUE(editor->MarginCursor()->IsOk());
    EXPECT_GE(editor->HalfUnit(), 1);
    EXPECT_EQ(PageSize.y / (2 * editor->HalfUnit()), editor->WindowLines());
}

TEST_F(EditorTest, LineTopsCountVirtualLinesTwoUnitsEach)
{
    // A 24-point code at base size 10: 2 x 2 + 1 = 5 units, 3 above the row.
    SetText({L"a", L" \f\x74\x18large", L"x=1\\2", L"b"});
    const int u = editor->HalfUnit();
    ASSERT_EQ(2, Units(1));
    ASSERT_EQ(5, Units(2));
    const int fraction = Units(3);
    ASSERT_GT(fraction, 2);
    struct Case {
        int line;
        int units;
    };
    const Case cases[] = {{1, 0}, {2, 2}, {3, 7}, {4, 7 + fraction}, {5, 9 + fraction},
                          {7, 13 + fraction}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.units * u, editor->GetLineTop(c.line, 0)) << c.line;
        EXPECT_EQ(c.units * 7, editor->GetLineTop(c.line, 7)) << c.line;
    }
}

// Laying out the whole text sets every height without reading the old ones first, a part of it
// keeps the others: either way each line top is the sum of the heights of the lines above.
TEST_F(EditorTest, LineTopsFollowTheLineHeightsAfterInsertingText)
{
    const auto expectTopsAreSums = [this](const char* when) {
        long long units = 0;
        for (int n = 1; n <= editor->LineCount(); ++n) {
            EXPECT_EQ(units * editor->HalfUnit(), editor->GetLineTop(n, 0)) << when << " line " << n;
            units += Units(n);
        }
    };
    SetText({L"a=1\\2\\3", L"b", L"c=x\\y"});
    const int before = Units(1);
    ASSERT_GT(before, 2);
    // Over the whole text, every line new.
    editor->Lines().Reset();
    editor->InsertText(L"p=1\\2\r\nq\r\n \f\x74\x18large\r\nr=a\\b\\c\\d", false, false, false);
    ASSERT_EQ(4, editor->LineCount());
    ASSERT_GT(Units(1), Units(2));
    ASSERT_GT(Units(3), Units(2));
    expectTopsAreSums("whole");
    // Into the middle: the lines around keep their heights.
    editor->SetSelection(7, 7, false);
    editor->InsertText(L"s\r\nt=1\\2\\3\\4\\5\r\n", false, false, false);
    ASSERT_EQ(6, editor->LineCount());
    expectTopsAreSums("part");
    // Lines taken out behind a line and a line broken by Return: the heights behind move up
    // or down with their lines.
    SetText({L"a=1\\2", L"b", L"c=1\\2\\3", L"d", L"e", L"f=x\\y", L"g"});
    expectTopsAreSums("set");
    editor->SetSelection(3, 12, false);
    ASSERT_TRUE(editor->DeleteSelection());
    ASSERT_EQ(5, editor->LineCount());
    expectTopsAreSums("removed");
    editor->SetSelection(1, 1, false);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(key);
    ASSERT_EQ(6, editor->LineCount());
    expectTopsAreSums("return");
}

TEST_F(EditorTest, WindowBelowTheTextAddsVirtualLines)
{
    SetText({L"a", L"b", L"c"});
    const int u = editor->HalfUnit();
    const int textHeight = 6 * u;
    // The window's bottom lies 5u + 5 pixels below the end of the text: three more lines.
    const int bottom = textHeight + 5 * u + 5;
    // Adding the window sets the scroll range anew.
    auto* child = new FlatControl(editor, wxRect(40, bottom - 30 + 1, 100, 30), *wxBLUE);
    qmtest::Settle();
    EXPECT_EQ(6, editor->ExtentLastLine());
    EXPECT_EQ(6, editor->GetScrollRange(wxVERTICAL));
    // Its right edge is the widest part of the page.
    EXPECT_EQ(std::max(40 + 100 - TQMEdit::LeftMargin, editor->WidestLine() + editor->Metrics().charWidth),
              editor->ExtentWidth());

    editor->SetOption(true, HideDiags, false);
    editor->UpdateScrollbars(true, 0, true);
    EXPECT_EQ(3, editor->ExtentLastLine());
    EXPECT_FALSE(child->IsShown());
    editor->SetOption(false, HideDiags, false);
    child->Destroy();
    qmtest::Settle();
    EXPECT_EQ(3, editor->ExtentLastLine());
}

// The bars are set again only where they differ from what the toolkit shows, also after the
// user moved one.
TEST_F(EditorTest, ScrollBarsFollowTheTextAndTheTopLine)
{
    std::vector<std::wstring> text(60, L"line");
    SetText(text);
    const auto expectBars = [this](int pos, int range, const char* when) {
        EXPECT_EQ(pos, editor->GetScrollPos(wxVERTICAL)) << when;
        EXPECT_EQ(range, editor->GetScrollRange(wxVERTICAL)) << when;
        const int shown = editor->GetLastVisibleLine(editor->TopLine()) - editor->TopLine() + 1;
        EXPECT_EQ(std::min(shown, range - pos), editor->GetScrollThumb(wxVERTICAL)) << when;
    };
    expectBars(0, 60, "set");
    editor->RefreshAll(true);
    expectBars(0, 60, "again");
    editor->ScrollToLine(30, false);
    editor->RefreshAll(true);
    expectBars(29, 60, "scrolled");
    // As if the user had dragged the bar: the editor's next update puts it back.
    editor->wxWindow::SetScrollbar(wxVERTICAL, 5, editor->GetScrollThumb(wxVERTICAL), 60, true);
    ASSERT_EQ(5, editor->GetScrollPos(wxVERTICAL));
    editor->RefreshAll(true);
    expectBars(29, 60, "dragged");
    text.resize(80, L"more");
    SetText(text);
    expectBars(29, 80, "longer");
}

TEST_F(EditorTest, TopLevelChildrenAreLeftAlone)
{
    std::vector<std::wstring> text(50, L"row");
    SetText(text);
    auto* tip = new wxFrame(editor, wxID_ANY, "tip", wxPoint(300, 300), wxSize(50, 30));
    ASSERT_TRUE(tip->IsTopLevel());
    const wxPoint where = tip->GetPosition();
    editor->SetOption(true, HideDiags, false);
    editor->SetOption(false, HideDiags, false);
    EXPECT_FALSE(tip->IsShown());
    editor->ScrollToLine(10, false);
    editor->SetZoom(2.0f);
    EXPECT_EQ(where, tip->GetPosition());
    EXPECT_EQ(50, editor->ExtentLastLine());
    tip->Destroy();
}

TEST_F(EditorTest, ScrollToLineStaysWithinTheExtent)
{
    std::vector<std::wstring> text(60, L"line");
    SetText(text);
    struct Case {
        int line;
        bool beyond;
        int top;
    };
    const Case cases[] = {{0, false, 1}, {-5, false, 1}, {30, false, 30}, {1000, false, 60},
                          {70, true, 70}, {1, false, 1}};
    for (const Case& c : cases) {
        editor->ScrollToLine(c.line, c.beyond);
        EXPECT_EQ(c.top, editor->TopLine()) << c.line;
        EXPECT_EQ(editor->GetLineTop(c.top, 0), editor->TopOffset()) << c.line;
    }
}

TEST_F(EditorTest, PageUpAndDownCountWholeLines)
{
    // Plain lines of 2 units and, from line 11 on, fraction lines that are taller.
    std::vector<std::wstring> text(10, L"p");
    for (int i = 0; i < 40; ++i) text.push_back(L"y=1\\2");
    SetText(text);
    const int windowUnits = 2 * editor->WindowLines();
    const int tall = Units(11);
    ASSERT_GT(tall, 2);

    ASSERT_GT(windowUnits, 20 + tall);
    const int lastFromTop = 10 + (windowUnits - 20) / tall;
    EXPECT_EQ(lastFromTop, editor->GetLastVisibleLine(1));
    EXPECT_EQ(lastFromTop, editor->CountPageDownLines(1));
    EXPECT_EQ(lastFromTop - 4, editor->CountPageDownLines(5));
    // From line 11 upward: the ten plain lines fit.
    EXPECT_EQ(10, editor->CountPageUpLines(11));
    // Among tall lines: as many whole lines as fit.
    EXPECT_EQ(windowUnits / tall, editor->CountPageUpLines(50));
    EXPECT_EQ(10 + windowUnits / tall, editor->GetLastVisibleLine(11));
    // Virtual lines beyond the text count 2 units each.
    EXPECT_EQ(60 + windowUnits / 2, editor->GetLastVisibleLine(61));
}

TEST_F(EditorTest, CaretScrollsHorizontallyIntoView)
{
    std::wstring longLine = L" ";
    for (int i = 0; i < 300; ++i) longLine += L"w";
    SetText({longLine, L" short"});
    // The caret at the end of the long line: the content moves left until it shows.
    editor->Selection().Set(TextPos{301, 1}, TextPos{301, 1}, false);
    EXPECT_TRUE(editor->ScrollCaretIntoView());
    const int width = editor->GetClientSize().x;
    EXPECT_GT(editor->HorizontalOffset(), 0);
    EXPECT_LT(editor->CaretPixel().x, width);
    EXPECT_GE(editor->CaretPixel().x, 9);
    // Nothing more to do while it shows.
    EXPECT_FALSE(editor->ScrollCaretIntoView());

    // A caret near the left edge: right by 9 - x.
    const int offset = editor->HorizontalOffset();
    editor->Selection().Set(TextPos{100, 1}, TextPos{100, 1}, false);
    editor->ScrollCaretIntoView();
    const int caretX = editor->CaretPixel().x;
    EXPECT_TRUE(caretX >= 9 && caretX < width) << caretX;
    EXPECT_LT(editor->HorizontalOffset(), offset);

    // A short line that fits goes back to the start.
    editor->Selection().Set(TextPos{3, 2}, TextPos{3, 2}, false);
    editor->ScrollCaretIntoView();
    EXPECT_EQ(0, editor->HorizontalOffset());
}

TEST_F(EditorTest, ZoomInAndBackReturnsWindowsToTheirRectangles)
{
    SetText({L"f(x)=x^2", L"g(x)=1\\x", L"text"});
    auto* child = new FlatControl(editor, wxRect(50, 120, 200, 100), *wxGREEN);
    qmtest::Settle();
    const wxRect before = child->GetRect();
    const int u1 = editor->HalfUnit();
    editor->SetZoom(2.0f);
    qmtest::Settle();
    qmtest::SaveScreenshot(Frame(), "zoom2");
    const float scale = editor->AchievedScale();
    EXPECT_GT(editor->HalfUnit(), u1);
    EXPECT_NEAR(scale * 200, child->GetSize().x, 1);
    EXPECT_NEAR(scale * 100, child->GetSize().y, 1);
    editor->SetZoom(1.0f);
    qmtest::Settle();
    EXPECT_EQ(u1, editor->HalfUnit());
    EXPECT_EQ(before, child->GetRect());
}

TEST_F(EditorTest, OptionsChangeOnlyWhenTheBitChanges)
{
    SetText({L"f(x)=1\\x", L"a"});
    const long long laidOut = editor->LinesLaidOut();
    editor->SetOption(true, FractionView, true);  // already on
    EXPECT_EQ(0, modifiedNotes);
    EXPECT_EQ(laidOut, editor->LinesLaidOut());

    // HideDiags hides without a new layout, and shows again.
    auto* child = new FlatControl(editor, wxRect(50, 120, 60, 60), *wxGREEN);
    qmtest::Settle();
    editor->SetOption(true, HideDiags, true);
    EXPECT_FALSE(child->IsShown());
    EXPECT_EQ(laidOut, editor->LinesLaidOut());
    EXPECT_EQ(1, modifiedNotes);
    EXPECT_TRUE(editor->IsModified());
    editor->SetOption(false, HideDiags, false);
    EXPECT_TRUE(child->IsShown());
    EXPECT_EQ(1, modifiedNotes);

    // Another bit lays the lines out again; heights stay in both views.
    const int height = Units(1);
    editor->SetOption(false, FractionView, false);
    EXPECT_EQ(laidOut + 2, editor->LinesLaidOut());
    EXPECT_EQ(height, Units(1));
}

TEST_F(EditorTest, ScrollingMovesTheWindowsWithTheText)
{
    std::vector<std::wstring> text(100, L"row");
    SetText(text);
    auto* child = new FlatControl(editor, wxRect(50, 200, 60, 60), *wxGREEN);
    qmtest::Settle();
    const int u = editor->HalfUnit();
    editor->ScrollToLine(4, false);
    qmtest::Settle();
    EXPECT_EQ(wxPoint(50, 200 - 6 * u), child->GetPosition());
    editor->ScrollBy(30, 0);
    qmtest::Settle();
    EXPECT_EQ(30, editor->HorizontalOffset());
    EXPECT_EQ(wxPoint(20, 200 - 6 * u), child->GetPosition());
    editor->ScrollBy(-100, -3);
    qmtest::Settle();
    EXPECT_EQ(0, editor->HorizontalOffset());
    EXPECT_EQ(1, editor->TopLine());
    EXPECT_EQ(wxPoint(50, 200), child->GetPosition());
}

TEST_F(EditorTest, LivesThroughZoomResizeScrollAndDestruction)
{
    SetText({L"f(x)=(x+1)\\(x-1)", L" \f1bold", L"\fP", L"[a]=2"});
    new FlatControl(editor, wxRect(30, 30, 80, 80), *wxGREEN);
    editor->SetZoom(1.5f);
    editor->SetSize(300, 200);
    qmtest::Settle();
    editor->ScrollBy(10, 2);
    editor->StepFontSize(true);
    editor->StepFontSize(false);
    qmtest::Settle();
    editor->SetZoom(0.05f);
    qmtest::Settle();
    editor->Destroy();
    editor = nullptr;
    qmtest::Settle();

    // Dynamic creation makes an editor without a window.
    wxObject* empty = wxCreateDynamicObject("TQMEdit");
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->IsKindOf(wxCLASSINFO(TQMTextCalc)));
    delete empty;
}

} // namespace

namespace {

TEST_F(EditorTest, HitTestFindsTheColumnUnderTheMouse)
{
    SetText({L" abc def", L"y=1\\2", L"last"});
    const int u = editor->HalfUnit();
    editor->BeginMeasuring();
    const auto boundary = [&](const wchar_t* text, unsigned k) {
        return TQMEdit::LeftMargin + editor->MeasureText(text, k).width;
    };
    const int b5 = boundary(L" abc def", 5);
    editor->EndMeasuring();
    struct Case {
        wxPoint mouse;
        int line;
        unsigned column;
        bool margin;
    };
    const Case cases[] = {
        {{b5, u}, 1, 5, false},           // on a boundary
        {{b5 - 1, u}, 1, 5, false},       // just left of it: the next boundary
        {{700, u}, 1, 8, false},          // right of the end: the line's end
        {{2, u}, 1, 8, true},             // the margin selects to the end of the line
        {{700, 2 * u + 2}, 2, 5, false},  // a fraction line, its end (the bar counts one column)
        {{12, 10000}, 3, 4, false},       // below the text: the end of the last line
    };
    for (const Case& c : cases) {
        editor->SetMousePoint(c.mouse);
        int line = -1;
        unsigned column = 99;
        EXPECT_EQ(c.margin, editor->HitTest(false, line, column, false)) << c.mouse.x << "," << c.mouse.y;
        EXPECT_EQ(c.line, line) << c.mouse.x << "," << c.mouse.y;
        EXPECT_EQ(c.column, column) << c.mouse.x << "," << c.mouse.y;
    }
    // The selection itself is left as it was.
    EXPECT_EQ((TextPos{0, 1}), editor->Selection().end);
}

TEST_F(EditorTest, PartialDrawingCoversTheCaretRange)
{
    std::vector<std::wstring> text(20, L"row");
    SetText(text);
    editor->Selection().Set(TextPos{0, 7}, TextPos{0, 7}, false);
    editor->Selection().previousCaret = TextPos{1, 4};
    wxBitmap bitmap(400, 400, 24);
    wxMemoryDC dc(bitmap);
    const long long drawn = editor->LinesDrawn();
    editor->SetFullRepaint(false);
    editor->DrawLines(dc, wxRect(0, 0, 400, 400), false);
    EXPECT_EQ(drawn + 4, editor->LinesDrawn());
    // The pass sets full repaint again.
    editor->DrawLines(dc, wxRect(0, 0, 400, 400), false);
    EXPECT_EQ(drawn + 4 + std::min(20, 400 / (2 * editor->HalfUnit()) + 1), editor->LinesDrawn());
}

} // namespace

namespace {

TEST_F(EditorTest, ZoomAfterScrollingKeepsTheWindowsInTheDocument)
{
    std::vector<std::wstring> text(100, L"row");
    SetText(text);
    auto* child = new FlatControl(editor, wxRect(50, 300, 80, 40), *wxGREEN);
    qmtest::Settle();
    // The caret stays in view, so zooming scrolls nothing.
    editor->Selection().Set(TextPos{1, 12}, TextPos{1, 12}, false);
    editor->ScrollToLine(5, false);
    editor->ScrollBy(20, 0);
    qmtest::Settle();
    const wxRect before = child->GetRect();
    const int u = editor->HalfUnit();
    ASSERT_EQ(wxRect(30, 300 - 8 * u, 80, 40), before);
    editor->SetZoom(2.0f);
    qmtest::Settle();
    // The window's document position scales with the text: its top stays at the same place
    // relative to line 5's top.
    const float scale = editor->AchievedScale();
    const int documentY = 300;  // the window's top from the start of the text, unscaled
    EXPECT_NEAR(documentY * scale - editor->TopOffset(), child->GetPosition().y, 2);
    EXPECT_NEAR(40 * scale + TQMEdit::LeftMargin - editor->HorizontalOffset(), child->GetPosition().x, 2);
    editor->SetZoom(1.0f);
    qmtest::Settle();
    // Back at its document place (a short caret line scrolls back to the left edge); the
    // truncating origins may cost a pixel.
    EXPECT_NEAR(40 + TQMEdit::LeftMargin - editor->HorizontalOffset(), child->GetPosition().x, 1);
    EXPECT_NEAR(300 - editor->TopOffset(), child->GetPosition().y, 1);
    EXPECT_EQ(before.GetSize(), child->GetSize());
}

} // namespace

namespace {

TEST_F(EditorTest, CaretScrollsVerticallyIntoView)
{
    std::vector<std::wstring> text(30, L"row");
    for (int i = 0; i < 30; ++i) text.push_back(L"y=1\\2");
    SetText(text);
    // Below the view: the caret line becomes the last visible one.
    editor->Selection().Set(TextPos{0, 50}, TextPos{0, 50}, false);
    EXPECT_TRUE(editor->ScrollCaretIntoView());
    EXPECT_EQ(50, editor->GetLastVisibleLine(editor->TopLine()));
    EXPECT_FALSE(editor->ScrollCaretIntoView());
    // Above it: the caret line becomes the top line.
    editor->Selection().Set(TextPos{0, 3}, TextPos{0, 3}, false);
    EXPECT_TRUE(editor->ScrollCaretIntoView());
    EXPECT_EQ(3, editor->TopLine());
    EXPECT_EQ(editor->GetLineTop(3, 0), editor->TopOffset());
}

} // namespace
