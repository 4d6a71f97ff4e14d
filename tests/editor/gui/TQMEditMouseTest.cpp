#include "EditorFixture.h"
#include "controls/MyMacroRecorder.h"
#include "editor/gui/EditTimer.h"
#include "editor/gui/QMTextDropTarget.h"
#include "editor/gui/ToolWindow.h"
#include "tests/controls/MacroTestSupport.h"

#include <wx/uiaction.h>

namespace {

class MouseTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ResetMacroRecorders();
        TQMEdit::ResetWheelRemainder();
        FocusEditor();
    }
    void TearDown() override
    {
        TQMEdit::SetDragRunner(nullptr);
        ResetMacroRecorders();
        EditorTest::TearDown();
    }
    void FocusEditor()
    {
        ui.MoveTo(*editor, wxPoint(300, 300));
        editor->SetFocus();
        ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == editor; }));
    }
    // A mouse event as the toolkit delivers it to the editor.
    void Mouse(wxEventType type, const wxPoint& at, int modifiers = 0, bool leftHeld = false)
    {
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.m_leftDown = leftHeld;
        event.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(event);
    }
    void Click(const wxPoint& at, int modifiers = 0)
    {
        Mouse(wxEVT_LEFT_DOWN, at, modifiers, true);
        Mouse(wxEVT_LEFT_UP, at, modifiers);
    }
    std::string Sel()
    {
        const SelectionRec& s = editor->Selection();
        return std::to_string(s.start.column) + "," + std::to_string(s.start.line) + "-" +
               std::to_string(s.end.column) + "," + std::to_string(s.end.line);
    }
};

TEST_F(MouseTest, ClicksInTheTextAndTheMargin)
{
    SetJoined(L"alpha beta|gamma|delta epsilon");
    const wxPoint margin(3, PointOf(0, 2).y);
    struct Case {
        TextPos from, to;   // the selection before
        wxPoint at;
        int modifiers;
        const char* after;
    };
    const Case cases[] = {
        {{0, 1}, {0, 1}, PointOf(3, 3), 0, "3,3-3,3"},                 // plain click
        {{1, 1}, {1, 1}, PointOf(4, 3), wxMOD_SHIFT, "1,1-4,3"},       // Shift extends
        {{0, 1}, {0, 1}, margin, 0, "0,2-5,2"},                        // the margin takes a line
        {{0, 1}, {0, 1}, margin, wxMOD_CONTROL, "0,1-13,3"},           // Ctrl: the whole text
        {{2, 3}, {2, 3}, margin, wxMOD_SHIFT, "2,3-0,2"},              // Shift above: line starts
    };
    for (const Case& c : cases) {
        editor->Selection().Set(c.from, c.to, false);
        Click(c.at, c.modifiers);
        EXPECT_EQ(c.after, Sel()) << c.after;
        EXPECT_FALSE(editor->InHitTestMode());
        EXPECT_FALSE(editor->HasCapture());
    }
}

TEST_F(MouseTest, AClickIntoAnUnfocusedEditorOnlyFocusesIt)
{
    SetJoined(L"alpha beta");
    const wxPoint at = PointOf(6, 1);
    editor->Selection().Set(TextPos{0, 1}, TextPos{2, 1}, false);
    Page().SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() != editor; }));
    Click(at);
    EXPECT_EQ("0,1-2,1", Sel());
    EXPECT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == editor; }));
}

TEST_F(MouseTest, PressInsideASelectionArmsADragAndAReleaseThereCollapses)
{
    SetJoined(L"alpha beta gamma");
    for (bool rightToLeft : {false, true}) {
        const wxPoint inside = PointOf(8, 1);
        if (rightToLeft)
            editor->Selection().Set(TextPos{10, 1}, TextPos{6, 1}, false);
        else
            editor->Selection().Set(TextPos{6, 1}, TextPos{10, 1}, false);
        Mouse(wxEVT_LEFT_DOWN, inside, 0, true);
        EXPECT_TRUE(editor->IsDragPending());
        EXPECT_EQ(rightToLeft ? "10,1-6,1" : "6,1-10,1", Sel());
        Mouse(wxEVT_LEFT_UP, inside);
        EXPECT_EQ("8,1-8,1", Sel());
    }
}

TEST_F(MouseTest, CaptureLossEndsHitTestMode)
{
    SetJoined(L"alpha beta");
    const wxPoint press = PointOf(2, 1);
    const wxPoint later = PointOf(8, 1);
    Mouse(wxEVT_LEFT_DOWN, press, 0, true);
    ASSERT_TRUE(editor->InHitTestMode());
    wxMouseCaptureLostEvent lost(editor->GetId());
    editor->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(editor->InHitTestMode());
    // A later motion no longer extends the selection.
    Mouse(wxEVT_MOTION, later);
    EXPECT_EQ("2,1-2,1", Sel());
    if (editor->HasCapture()) editor->ReleaseMouse();
}

TEST_F(MouseTest, DraggingWithTheButtonHeldExtendsTheSelectionAndIsRecordedOnRelease)
{
    SetJoined(L"alpha beta|gamma");
    const wxPoint from = PointOf(1, 1);
    const wxPoint to = PointOf(3, 2);
    CurrentMacroRecorder().StartRecording();
    Mouse(wxEVT_LEFT_DOWN, from, 0, true);
    Mouse(wxEVT_MOTION, to, 0, true);
    EXPECT_EQ("1,1-3,2", Sel());
    Mouse(wxEVT_LEFT_UP, to);
    const std::vector<std::string> recorded = RecordedCommands(CurrentMacroRecorder());
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ("CMD_SETEDITSELECTION window=1000 startx=1 starty=1 endx=3 endy=2", recorded.back());
}

TEST_F(MouseTest, ADragStartsBeyondFivePixelsAndAMoveIsOneUndoStep)
{
    SetJoined(L"abc def ghi");
    int drags = 0;
    wxPoint dropAt;
    wxDragResult outcome = wxDragMove;
    TQMEdit::SetDragRunner([&](TQMEdit& source, const wxString& text) {
        ++drags;
        QMTextDropTarget& target = *source.DropTarget();
        target.OnEnter(dropAt.x, dropAt.y, wxDragMove);
        if (outcome == wxDragNone || !target.OnDropText(dropAt.x, dropAt.y, text)) return wxDragNone;
        return outcome;
    });
    struct Case {
        int dx;
        int dropColumn;
        wxDragResult outcome;
        const wchar_t* after;
    };
    const Case cases[] = {
        {5, 11, wxDragMove, L"abc def ghi"},   // within the threshold: no drag
        {6, 11, wxDragMove, L"abc  ghidef"},   // moved behind the source
        {6, 0, wxDragMove, L"defabc  ghi"},    // moved in front of it
        {6, 5, wxDragMove, L"abc def ghi"},    // dropped inside itself: refused
        {6, 11, wxDragCopy, L"abc def ghidef"},
    };
    for (const Case& c : cases) {
        SetJoined(L"abc def ghi");
        drags = 0;
        outcome = c.outcome;
        dropAt = PointOf(c.dropColumn, 1);
        editor->Selection().Set(TextPos{4, 1}, TextPos{7, 1}, false);
        const wxPoint press = PointOf(5, 1);
        editor->Selection().Set(TextPos{4, 1}, TextPos{7, 1}, false);
        Mouse(wxEVT_LEFT_DOWN, press, 0, true);
        Mouse(wxEVT_MOTION, press + wxPoint(c.dx, 0), 0, true);
        Mouse(wxEVT_LEFT_UP, press + wxPoint(c.dx, 0));
        EXPECT_EQ(c.dx > TQMEdit::DragThreshold ? 1 : 0, drags) << c.dx;
        EXPECT_EQ(c.after, Joined());
        // Undo takes a whole move back at once.
        if (c.outcome == wxDragMove && c.dx > TQMEdit::DragThreshold && c.dropColumn != 5) {
            editor->UndoRedo(false);
            EXPECT_EQ(L"abc def ghi", Joined()) << c.dropColumn;
        }
    }
}

TEST_F(MouseTest, ARealDragMovesTheTextAndOneUndoTakesItBack)
{
    SetJoined(L"abc def ghi");
    const wxPoint from = PointOf(5, 1);
    const wxPoint to = PointOf(11, 1);
    editor->Selection().Set(TextPos{4, 1}, TextPos{7, 1}, false);
    editor->RefreshAll(true);
    qmtest::Settle();
    // The toolkit's drag runs a loop of its own until the button goes up: once the editor has
    // handed the drag over (it leaves hit-test mode with the button still held), a timer
    // inside that loop moves on to the drop point and releases.
    wxTimer finisher;
    bool pressed = false;
    bool released = false;
    wxStopWatch watch;
    editor->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) {
        pressed = true;
        e.Skip();
    });
    finisher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (released) return;
        if ((!pressed || editor->InHitTestMode()) && watch.Time() < 5000) return;
        wxUIActionSimulator sim;
        sim.MouseMove(editor->ClientToScreen(to - wxPoint(3, 0)));
        wxMilliSleep(30);
        sim.MouseMove(editor->ClientToScreen(to));
        wxMilliSleep(30);
        sim.MouseUp();
        released = true;
    });
    finisher.Start(30);
    ui.Drag(*editor, from, to);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return released; }, 6000));
    finisher.Stop();
    qmtest::Settle();
    EXPECT_EQ(L"abc  ghidef", Joined());
    qmtest::SaveScreenshot(*editor, "after-drag");
    editor->UndoRedo(false);
    EXPECT_EQ(L"abc def ghi", Joined());
}

// Marked labels show their names without brackets, each bracket a narrow blank. A selection
// dragged from or to a point at a label's edge takes or leaves the label's brackets together
// with its name, never one alone.
TEST_F(MouseTest, ADraggedSelectionKeepsEachLabelWithItsBrackets)
{
    SetJoined(L"[F] = [m]*[g]");
    const int y = PointOf(0, 1).y;
    // x of the boundary in front of column c, moved by dx, and a point behind the line's end.
    const auto at = [&](int column, int dx) { return wxPoint(PointOf(column, 1).x + dx, y); };
    const wxPoint end(at(13, 0).x + 30, y);
    struct Case {
        wxPoint from, to;
        const wchar_t* selected;
    };
    std::vector<Case> cases;
    // From the hidden '[' in front of F, and from just left of it, to the end.
    for (int dx = at(0, 0).x - at(1, 0).x - 2; dx <= 0; ++dx) cases.push_back({at(1, dx), end, L"[F] = [m]*[g]"});
    // From the end back to the hidden '[' in front of m.
    for (int dx = at(6, 0).x - at(7, 0).x; dx <= 0; ++dx) cases.push_back({end, at(7, dx), L"[m]*[g]"});
    // Into m, whose hidden ']' goes with it; and from right of F, whose ']' stays behind.
    cases.push_back({at(0, -1), at(7, 1), L"[F] = [m]"});
    cases.push_back({at(2, 1), end, L" = [m]*[g]"});
    for (const Case& c : cases) {
        SCOPED_TRACE("from x " + std::to_string(c.from.x) + " to x " + std::to_string(c.to.x));
        editor->Selection().Set(TextPos{0, 1}, TextPos{0, 1}, false);
        ui.Drag(*editor, c.from, c.to);
        qmtest::Settle();
        ZTPStr text;
        editor->ExtractSelection(text, false, false);
        EXPECT_EQ(std::wstring(c.selected), std::wstring(text.c_str()));
    }
    qmtest::SaveScreenshot(*editor, "label-kept-whole");
}

TEST_F(MouseTest, WheelNotchesAddUpAndASidewaysWheelScrollsNoLines)
{
    std::vector<std::wstring> text;
    for (int i = 1; i <= 60; ++i) text.push_back(L"line " + std::to_wstring(i));
    SetText(text);
    struct Notch {
        int rotation;
        wxMouseWheelAxis axis;
        int topAfter;
    };
    editor->ScrollToLine(20, false);
    const Notch notches[] = {
        {40, wxMOUSE_WHEEL_VERTICAL, 20}, {40, wxMOUSE_WHEEL_VERTICAL, 20},
        {40, wxMOUSE_WHEEL_VERTICAL, 17},  // the third notch makes one step of 3 lines
        {-120, wxMOUSE_WHEEL_VERTICAL, 20},
        {-120, wxMOUSE_WHEEL_HORIZONTAL, 20},
        {1200, wxMOUSE_WHEEL_VERTICAL, 1},   // never above the first line
    };
    for (const Notch& n : notches) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_wheelRotation = n.rotation;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        wheel.m_wheelAxis = n.axis;
        editor->GetEventHandler()->ProcessEvent(wheel);
        EXPECT_EQ(n.topAfter, editor->TopLine()) << n.rotation;
    }
}

TEST_F(MouseTest, ScrollBarEventsAndTheThumbTip)
{
    std::vector<std::wstring> text;
    for (int i = 1; i <= 80; ++i) text.push_back(L"line " + std::to_wstring(i));
    text[4] = L"f(x) = x^2";
    SetText(text);
    const int page = editor->CountPageDownLines(1);
    struct Step {
        wxEventType type;
        int position;
        int top;
    };
    const Step steps[] = {
        {wxEVT_SCROLLWIN_LINEDOWN, 0, 2}, {wxEVT_SCROLLWIN_LINEDOWN, 0, 3},
        {wxEVT_SCROLLWIN_LINEUP, 0, 2},   {wxEVT_SCROLLWIN_TOP, 0, 1},
        {wxEVT_SCROLLWIN_PAGEDOWN, 0, 1 + page}, {wxEVT_SCROLLWIN_PAGEUP, 0, 1},
        {wxEVT_SCROLLWIN_THUMBRELEASE, 9, 10},
    };
    for (const Step& s : steps) {
        editor->SendVerticalScroll(s.type, s.position);
        EXPECT_EQ(s.top, editor->TopLine());
    }
    // Without ScrollTrack the thumb shows where it would go; the text stays.
    editor->SendVerticalScroll(wxEVT_SCROLLWIN_THUMBTRACK, 4);
    EXPECT_EQ(10, editor->TopLine());
    ToolWindow* tip = TQMEdit::ThumbTip();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ("Line 5 : 'f(x)'", tip->GetText());
    const wxPoint tipAt = editor->ScreenToClient(tip->GetScreenPosition());
    EXPECT_EQ(editor->GetClientSize().y / 2, tipAt.y);
    EXPECT_EQ(editor->GetClientSize().x - (tip->GetSize().x + 20), tipAt.x);
    qmtest::Settle();
    qmtest::SaveScreenshot(*tip, "thumb-tip");
    // The wheel scrolls through a thumb release: the tip goes, never left dangling.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 1;
    editor->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(nullptr, TQMEdit::ThumbTip());
    EXPECT_EQ(11, editor->TopLine());
    // With ScrollTrack the thumb moves the text at once.
    editor->SetOption(true, ScrollTrack, false);
    editor->SendVerticalScroll(wxEVT_SCROLLWIN_THUMBTRACK, 29);
    EXPECT_EQ(30, editor->TopLine());
    EXPECT_EQ(nullptr, TQMEdit::ThumbTip());
}

TEST_F(MouseTest, HorizontalScrollSteps)
{
    SetJoined(std::wstring(300, L'w').c_str());
    const int s = editor->Metrics().charWidth;
    editor->SendHorizontalScroll(wxEVT_SCROLLWIN_LINEDOWN, 0);
    EXPECT_EQ(s, editor->HorizontalOffset());
    editor->SendHorizontalScroll(wxEVT_SCROLLWIN_LINEUP, 0);
    EXPECT_EQ(0, editor->HorizontalOffset());
    editor->SendHorizontalScroll(wxEVT_SCROLLWIN_PAGEDOWN, 0);
    EXPECT_EQ(editor->GetClientSize().x, editor->HorizontalOffset());
    editor->SendHorizontalScroll(wxEVT_SCROLLWIN_BOTTOM, 0);
    EXPECT_EQ(editor->WidestLine(), editor->HorizontalOffset());
    editor->SendHorizontalScroll(wxEVT_SCROLLWIN_THUMBTRACK, 40);  // without ScrollTrack: nothing
    EXPECT_EQ(editor->WidestLine(), editor->HorizontalOffset());
    editor->SendHorizontalScroll(wxEVT_SCROLLWIN_THUMBRELEASE, 40);
    EXPECT_EQ(40, editor->HorizontalOffset());
    editor->SendHorizontalScroll(wxEVT_SCROLLWIN_TOP, 0);
    EXPECT_EQ(0, editor->HorizontalOffset());
}

// The editor's parent answers value requests as the view does.
class HoverTest : public MouseTest {
protected:
    void SetUp() override
    {
        MouseTest::SetUp();
        Page().Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            requests.push_back(e.GetInt());
            if (answer) editor->ShowTipWindow(FastString<wchar_t>(L"f(0) = 0"));
        }, XRCID("ICM_WERTBERECHNEN"));
    }
    std::vector<int> requests;
    bool answer = true;
};

TEST_F(HoverTest, RestingOnALineShowsItsValueUntilExpiryAMoveOrAKey)
{
    SetJoined(L"f(x) = x^2|g(x) = 1");
    const wxPoint rest = PointOf(3, 2);
    for (int way = 0; way < 3; ++way) {
        requests.clear();
        ui.MoveTo(*editor, rest + wxPoint(way, 0));
        ASSERT_TRUE(qmtest::PumpUntil([&] { return editor->TipWindow() != nullptr; }, 3000));
        EXPECT_EQ(std::vector<int>{2}, requests);
        ToolWindow* tip = editor->TipWindow();
        EXPECT_EQ("f(0) = 0", tip->GetText());
        EXPECT_EQ(editor->ClientToScreen(rest + wxPoint(way + 10, 0)), tip->GetScreenPosition());
        if (way == 0) {
            qmtest::Settle();
            qmtest::SaveScreenshot(*tip, "hover-tip");
            // The tip lives five seconds; its expiry takes it away.
            EXPECT_TRUE(editor->HoverTimer().IsRunning());
            EXPECT_EQ(5000, editor->HoverTimer().GetInterval());
            editor->HoverTimer().Notify();
        } else if (way == 1) {
            ui.MoveTo(*editor, rest + wxPoint(way + 6, 0));
        } else {
            ui.Key(WXK_RIGHT);
        }
        EXPECT_TRUE(qmtest::PumpUntil([&] { return editor->TipWindow() == nullptr; }, 1000)) << way;
        ui.MoveTo(*editor, PointOf(2, 1));
        qmtest::Pump(50);
    }
}

// The tip stands 10 pixels right of the pointer: a click on it is a click into the text
// below, which places the caret there.
TEST_F(HoverTest, AClickOnTheTipReachesTheText)
{
    SetJoined(L"f(x) = x^2|g(x) = 1234567890");
    const wxPoint rest = PointOf(3, 2);
    editor->SetSelection(0, 0, false);
    ui.MoveTo(*editor, rest);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return editor->TipWindow() != nullptr; }, 3000));
    qmtest::Settle();
    ToolWindow* tip = editor->TipWindow();
    const wxPoint onTip(tip->GetClientSize().x / 2, tip->GetClientSize().y / 2);
    const wxPoint below = editor->ScreenToClient(tip->ClientToScreen(onTip));
    const unsigned expected = editor->PositionAtPoint(below.x, below.y, true);
    ASSERT_GT(expected, editor->GetLineStart(1) + 3) << "the tip covers later columns of the line";
    // The pointer jumps onto the tip and clicks at once, before the program has seen it go
    // (another program moves and clicks, while this one waits).
    const wxPoint target = tip->ClientToScreen(onTip);
    ASSERT_EQ(0, wxExecute(wxString::Format("xdotool mousemove %d %d click 1", target.x, target.y),
                           wxEXEC_SYNC | wxEXEC_NOEVENTS));
    qmtest::Settle();
    unsigned start = 0, end = 0;
    editor->GetSelection(start, end);
    EXPECT_EQ(expected, start);
    EXPECT_EQ(expected, end);
    EXPECT_EQ(nullptr, editor->TipWindow()) << "the release removed the tip";
    EXPECT_EQ(editor, wxWindow::FindFocus());
    qmtest::SaveScreenshot(*editor, "clicked-through-tip");
}

TEST_F(HoverTest, NoValueIsAskedInADialogEditorOrOverAnEmbeddedWindow)
{
    SetJoined(L"f(x) = x^2|g(x) = 1");
    new FlatControl(editor, wxRect(200, 0, 100, 60), *wxBLUE);
    qmtest::Settle();
    ui.MoveTo(*editor, wxPoint(250, 20));
    qmtest::Pump(800);
    EXPECT_TRUE(requests.empty());
    // Without an answer the editor asks again while the mouse stays on the line.
    answer = false;
    ui.MoveTo(*editor, PointOf(2, 2));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return !requests.empty(); }, 2000));
    EXPECT_EQ(5000, editor->HoverTimer().GetInterval());
    editor->HoverTimer().Notify();
    EXPECT_EQ(2u, requests.size());
}

// Only a line of text has a value: the mouse resting on the empty page below the last line
// asks for none, wherever the pointer came from.
TEST_F(HoverTest, OnlyALineOfTextShowsAValue)
{
    SetJoined(L"f(x) = x^2|g(x) = 1");
    const int x = PointOf(3, 2).x;
    const int lastLineBottom = editor->GetLineTop(3, 0) - editor->TopOffset();
    for (const int y : {editor->GetClientSize().y - 10, lastLineBottom + 1}) {
        SCOPED_TRACE(y);
        ui.MoveTo(*editor, PointOf(3, 2));  // from the last line
        ui.MoveTo(*editor, wxPoint(x, y));
        qmtest::Pump(1200);
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(nullptr, editor->TipWindow());
    }
    ui.MoveTo(*editor, wxPoint(x, lastLineBottom - 2));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return editor->TipWindow() != nullptr; }, 3000));
    EXPECT_EQ(std::vector<int>{2}, requests);
}

// A tip in a text longer than the window, scrolled down and the caret far above, repaints
// nothing of the text but what lay under the tip: the scroll bars stay steady, so no fading of
// theirs paints the window again and again.
TEST_F(HoverTest, ATipRepaintsNoPageOfText)
{
    std::wstring text;
    for (int k = 1; k <= 100; ++k)
        text += (k > 1 ? L"|[f" : L"[f") + std::to_wstring(k) + L"] = SIN(X)*" + std::to_wstring(k);
    SetJoined(text.c_str());
    editor->Selection().Set(TextPos{0, 1}, TextPos{0, 1}, false);
    editor->ScrollToLine(60, false);
    qmtest::Settle();
    const wxPoint rest(60, editor->GetClientSize().y / 2);
    ui.MoveTo(*editor, rest + wxPoint(0, 40));
    qmtest::Pump(1500);
    const long long lines = editor->LinesDrawn();
    const long long paints = editor->Paints();
    ui.MoveTo(*editor, rest);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return editor->TipWindow() != nullptr; }, 3000));
    qmtest::Pump(1500);
    EXPECT_LE(editor->Paints() - paints, 2);
    const int tipLines = editor->TipWindow()->GetSize().y / (2 * editor->HalfUnit()) + 2;
    EXPECT_LE(editor->LinesDrawn() - lines, tipLines);
}

} // namespace
