/*
 * Checks a control that frames an inner window, and a canvas that adapts its scrollable area to
 * its resizeable children. Focus changes of the inner window are passed to the framing control,
 * which then shows or hides its handles. Children of the canvas post notifications, which the
 * canvas gathers into one recomputation and hands on to the children as sibling events. The posted
 * events are handled only when the event loop runs, so the tests call Settle before they read
 * results.
 */
#include "controls/wxResizeableControlCanvas.h"
#include "controls/wxResizeableParentControl.h"
#include "tests/controls/gui/InnerPane.h"
#include "tests/controls/gui/PageFixture.h"

namespace {

using GreyParent = Grey<wxResizeableParentControl>;
using GreyControl = Grey<wxResizeableControl>;

class ParentControlTest : public PageTest {};

TEST_F(ParentControlTest, InnerWindowFillsAllButTheFrame)
{
    auto* control = new GreyParent(&Page(), 200, wxRect(50, 50, 100, 60));
    auto* inner = new InnerPane(control);
    control->SetInnerWindow(inner);
    // The frame is 10 pixels wide on each side: 100 - 20 = 80 and 60 - 20 = 40.
    EXPECT_EQ(wxRect(10, 10, 80, 40), inner->GetRect());
    control->SetSize(20, 20);
    EXPECT_EQ(wxSize(0, 0), inner->GetSize());
    control->SetSize(15, 12);
    // 15 - 20 would be negative, so the size stops at 0.
    EXPECT_EQ(wxSize(0, 0), inner->GetSize());
    qmtest::Settle();
    // One for each SetSize call; creating the control and setting its inner window add none.
    EXPECT_EQ(2, Notes(wxEVT_RESIZEABLE_RESIZED, 200));
}

TEST_F(ParentControlTest, FocusInTheInnerWindowShowsTheHandles)
{
    auto* control = new GreyParent(&Page(), 200, wxRect(50, 50, 200, 100));
    control->SetInnerWindow(new InnerPane(control));
    auto* other = new GreyControl(&Page(), 201, wxRect(300, 300, 100, 100));
    qmtest::Settle();
    // The click hits the inner window, not the control, so the selection can only come from the
    // focus it reports.
    ui.Click(*control->GetInnerWindow(), wxPoint(50, 30));
    EXPECT_TRUE(control->IsSelected());
    EXPECT_TRUE(ShowsHandles(*control));
    qmtest::SaveScreenshot(Frame(), "inner-focus");
    ui.Click(*other, wxPoint(50, 50));
    EXPECT_FALSE(control->IsSelected());
    EXPECT_TRUE(other->IsSelected());
}

// The frame around the inner window shows the control's cursor; the inner window keeps its
// own while it shows.
TEST_F(ParentControlTest, TheFrameSetsTheCursorAndTheInnerWindowKeepsItsOwn)
{
    auto* control = new GreyParent(&Page(), 200, wxRect(50, 50, 200, 100));
    control->SetInnerWindow(new InnerPane(control));
    qmtest::Settle();
    // Sends the control the event with which wxWidgets asks for a cursor, and tells whether a
    // handler supplied one.
    const auto setsCursor = [control](const wxPoint& client) {
        wxSetCursorEvent event(client.x, client.y);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
        return event.HasCursor();
    };
    EXPECT_TRUE(setsCursor(wxPoint(3, 3)));
    // This point lies beyond the 10 pixel frame and thus over the inner window.
    EXPECT_FALSE(setsCursor(wxPoint(50, 30)));
    // With the inner window hidden the same point belongs to the control again.
    control->GetInnerWindow()->Hide();
    EXPECT_TRUE(setsCursor(wxPoint(50, 30)));
}

// Counts how often the canvas sets its scrollable area.
class CountingCanvas : public wxResizeableControlCanvas {
public:
    // Forwards the call after counting, so the canvas still scrolls as usual.
    void SetScrollbars(int ppuX, int ppuY, int unitsX, int unitsY, int x, int y,
                       bool noRefresh) override
    {
        ++updates;
        units = wxSize(unitsX, unitsY);
        wxResizeableControlCanvas::SetScrollbars(ppuX, ppuY, unitsX, unitsY, x, y, noRefresh);
    }
    int updates = 0;
    // The area passed in the last call, in scroll units.
    wxSize units;
};

class CanvasTest : public qmtest::GuiTest {
protected:
    void SetUp() override
    {
        qmtest::GuiTest::SetUp();
        canvas = new CountingCanvas;
        canvas->Create(&Page(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        qmtest::Settle();
    }
    CountingCanvas* canvas = nullptr;
};

TEST_F(CanvasTest, CreatedByClassName)
{
    // Creation by name needs the class to be registered with the wxWidgets type information and to
    // have a default constructor. Create is not called, so the object has no parent and must be
    // deleted here.
    wxObject* object = wxCreateDynamicObject("wxResizeableControlCanvas");
    ASSERT_NE(nullptr, wxDynamicCast(object, wxResizeableControlCanvas));
    delete object;
}

TEST_F(CanvasTest, ScrollableAreaReachesTheLastPixelOfTheChildren)
{
    new GreyControl(canvas, 1, wxRect(50, 40, 100, 30));
    qmtest::Settle();
    // The last pixels are 50 + 100 - 1 = 149 and 40 + 30 - 1 = 69.
    EXPECT_EQ(wxSize(149, 69), canvas->units);
    EXPECT_FALSE(canvas->IsLayoutPending());
    // Windows that are not resizeable do not count.
    new wxWindow(canvas, 2, wxPoint(300, 200), wxSize(50, 50));
    auto* moved = wxDynamicCast(canvas->FindWindow(1), wxResizeableControl);
    moved->Move(60, 40);
    qmtest::Settle();
    // The move shifts the last column to 60 + 99 = 159. The plain window reaches to 349 and would
    // show here if it counted.
    EXPECT_EQ(wxSize(159, 69), canvas->units);
}

TEST_F(CanvasTest, ManyNotificationsOneRecomputation)
{
    // Setting up the canvas may already have caused updates, so only the difference is checked.
    const int before = canvas->updates;
    new GreyControl(canvas, 1, wxRect(10, 10, 30, 30));
    new GreyControl(canvas, 2, wxRect(50, 10, 30, 30));
    new GreyControl(canvas, 3, wxRect(90, 10, 30, 30));
    qmtest::Settle();
    EXPECT_EQ(before + 1, canvas->updates);
    // The third control reaches furthest right: 90 + 30 - 1 = 119.
    EXPECT_EQ(wxSize(119, 39), canvas->units);
}

TEST_F(CanvasTest, NotificationsReachEveryChildAsSiblingEvents)
{
    auto* a = new GreyControl(canvas, 1, wxRect(10, 10, 30, 30));
    auto* b = new GreyControl(canvas, 2, wxRect(50, 10, 30, 30));
    qmtest::Settle();
    std::vector<std::pair<int, int>> seen; // (receiver, id)
    for (wxWindow* w : {static_cast<wxWindow*>(a), static_cast<wxWindow*>(b)})
        w->Bind(wxEVT_RESIZEABLE_SIBLING_MOVED, [&seen, w](wxCommandEvent& e) {
            seen.emplace_back(w->GetId(), e.GetId());
        });
    a->Move(15, 10);
    qmtest::Settle();
    // The moved window receives the event as well, and the id names the window that moved, not the
    // receiver.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}), seen);
}

} // namespace
