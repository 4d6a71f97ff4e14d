/*
 * Drives a resizeable window with simulated mouse and keyboard input and checks its rectangle,
 * selection, handles, cursor and notifications. A click selects the window; after that, where a
 * press lands decides between moving the body and resizing by a handle. During a drag only a
 * separate band follows the pointer, and the window takes the new rectangle on release. Page
 * events are counted per window id, and those counts add up over a test. Input and changes made
 * through the toolkit need the event loop to run before results are read, which is what the Settle
 * calls are for.
 */
#include "tests/controls/gui/PageFixture.h"

#include <wx/dcclient.h>

namespace {

using GreyControl = Grey<wxResizeableControl>;

class ResizeableControlTest : public PageTest {
protected:
    // Every window gets id 100, which the notification counts and FindWindow calls rely on. A
    // ratio of 0 leaves width and height independent; the band test goes from 200 x 120 to 220 x
    // 140 by a corner.
    GreyControl* Make(const wxRect& r, float ratio = 0.0f)
    {
        auto* w = new GreyControl(&Page(), 100, r, ratio);
        qmtest::Settle();
        return w;
    }
    // A failed ASSERT_TRUE returns from this helper alone, so the calling test carries on after
    // it.
    void Select(wxResizeableControl& w)
    {
        ui.Click(w, wxPoint(w.GetClientSize().x / 2, w.GetClientSize().y / 2));
        ASSERT_TRUE(w.IsSelected());
    }
};

TEST_F(ResizeableControlTest, ClickSelectsWithoutMovingAndShowsHandles)
{
    GreyControl* w = Make(wxRect(100, 100, 200, 120));
    EXPECT_FALSE(ShowsHandles(*w));
    Select(*w);
    EXPECT_EQ(wxRect(100, 100, 200, 120), w->GetRect());
    EXPECT_TRUE(ShowsHandles(*w));
    const wxImage shot = qmtest::CaptureClient(*w);
    // Drawn squares: 0..9 at the top left, 95..104 at the top centre.
    EXPECT_EQ(Inverted, shot.GetRed(0, 0));
    EXPECT_EQ(Inverted, shot.GetRed(104, 9));
    EXPECT_EQ(Content, shot.GetRed(105, 9));
    EXPECT_EQ(Inverted, shot.GetRed(199, 119));
    qmtest::SaveScreenshot(Frame(), "selected");

    // Losing the focus hides the handles.
    Page().SetFocus();
    qmtest::Settle();
    EXPECT_FALSE(w->IsSelected());
    EXPECT_FALSE(ShowsHandles(*w));
}

TEST_F(ResizeableControlTest, BodyDragNeedsMoreThanTenPixels)
{
    GreyControl* w = Make(wxRect(100, 100, 200, 120));
    Select(*w);
    // The threshold applies to each axis and not to the distance: 10 right and 10 up is about 14
    // pixels away, yet nothing moves. The next two drags go 11 along one axis, which is enough.
    ui.Drag(*w, wxPoint(100, 60), wxPoint(110, 50));
    EXPECT_EQ(wxPoint(100, 100), w->GetPosition());
    EXPECT_FALSE(w->GetTrackBand().IsShown());
    ui.Drag(*w, wxPoint(100, 60), wxPoint(111, 60));
    EXPECT_EQ(wxRect(111, 100, 200, 120), w->GetRect());
    ui.Drag(*w, wxPoint(100, 60), wxPoint(100, 49));
    EXPECT_EQ(wxRect(111, 89, 200, 120), w->GetRect());
    EXPECT_FALSE(w->IsTracking());
    EXPECT_EQ(ResizeGeometry::Body, w->GetTrackedHandle());
}

TEST_F(ResizeableControlTest, FirstPressOnUnselectedWindowMovesIt)
{
    GreyControl* w = Make(wxRect(100, 100, 200, 120));
    // The press lands on where a handle would be, but the window is not selected yet.
    ui.Drag(*w, wxPoint(3, 3), wxPoint(43, 23));
    EXPECT_TRUE(w->IsSelected());
    // The whole window moves by the drag's 40, 20 and keeps its size, where a handle drag would
    // have changed it.
    EXPECT_EQ(wxRect(140, 120, 200, 120), w->GetRect());
}

TEST_F(ResizeableControlTest, BandShowsTheRectangleDuringTheDrag)
{
    GreyControl* w = Make(wxRect(100, 100, 200, 120));
    Select(*w);
    // Within the lower right handle of the 200 x 120 window. Moving on by 20, 20 makes the band
    // 220 x 140.
    ui.MoveTo(*w, wxPoint(195, 115));
    ui.Press();
    ui.MoveTo(*w, wxPoint(215, 135));
    EXPECT_TRUE(w->IsTracking());
    EXPECT_EQ(7, w->GetTrackedHandle());
    ASSERT_TRUE(w->GetTrackBand().IsShown());
    // The band's rectangle is in screen coordinates, so the window's page position has to be
    // converted before comparing.
    const wxPoint origin = Page().ClientToScreen(wxPoint(100, 100));
    EXPECT_EQ(wxRect(origin, wxSize(220, 140)), w->GetTrackBand().Rect());
    qmtest::SaveScreenshot(Frame(), "band");
    ui.Release();
    EXPECT_FALSE(w->GetTrackBand().IsShown());
    EXPECT_EQ(wxRect(100, 100, 220, 140), w->GetRect());
    // The handles follow the new size.
    EXPECT_EQ(Inverted, qmtest::CaptureClient(*w).GetRed(219, 139));
}

TEST_F(ResizeableControlTest, CornerDragKeepsTheRatio)
{
    GreyControl* w = Make(wxRect(200, 200, 100, 50), 2.0f);
    Select(*w);
    // Top left dragged to 80 x 70: the width grows to 140, right and bottom stay.
    ui.Drag(*w, wxPoint(5, 5), wxPoint(25, -15));
    // Height 70 at ratio 2 needs width 140. The right edge stays at 300 and the bottom at 250, so
    // the corner lands at 300 - 140 = 160 and 250 - 70 = 180.
    EXPECT_EQ(wxRect(160, 180, 140, 70), w->GetRect());
}

TEST_F(ResizeableControlTest, MouseRefusesLessThanTwentyPixels)
{
    GreyControl* w = Make(wxRect(100, 100, 50, 50));
    Select(*w);
    // Pulling the edge in by 31 would leave 19, so the drag is dropped altogether and the width
    // stays 50 instead of stopping at 20. Pulling by 30 leaves exactly 20, which is accepted.
    ui.Drag(*w, wxPoint(45, 45), wxPoint(14, 45));
    EXPECT_EQ(wxSize(50, 50), w->GetSize());
    ui.Drag(*w, wxPoint(45, 45), wxPoint(15, 45));
    EXPECT_EQ(wxSize(20, 50), w->GetSize());
}

TEST_F(ResizeableControlTest, KeysNudgeAndResize)
{
    GreyControl* w = Make(wxRect(100, 100, 60, 40));
    int passedOn = 0;
    // wxWidgets sends a char event only for a key press that was left unhandled, so this counter
    // shows which keys the control passed on.
    w->Bind(wxEVT_CHAR, [&](wxKeyEvent&) { ++passedOn; });
    Select(*w);
    ui.Key(WXK_RIGHT, wxMOD_CONTROL);
    ui.Key(WXK_UP, wxMOD_CONTROL);
    EXPECT_EQ(wxRect(101, 99, 60, 40), w->GetRect());
    ui.Key(WXK_LEFT, wxMOD_CONTROL | wxMOD_SHIFT);
    ui.Key(WXK_DOWN, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(wxRect(101, 99, 59, 41), w->GetRect());
    // Plain arrows are used up without effect.
    ui.Key(WXK_LEFT);
    ui.Key(WXK_DOWN);
    EXPECT_EQ(wxRect(101, 99, 59, 41), w->GetRect());
    EXPECT_EQ(0, passedOn);
    // Alt passes every key on, other keys are passed on as well.
    ui.Key(WXK_LEFT, wxMOD_ALT);
    EXPECT_EQ(wxRect(101, 99, 59, 41), w->GetRect());
    EXPECT_EQ(1, passedOn);
    ui.Key('a');
    EXPECT_EQ(2, passedOn);
}

TEST_F(ResizeableControlTest, KeysShrinkBelowTheMouseMinimumButNotBelowZero)
{
    GreyControl* w = Make(wxRect(100, 100, 2, 40));
    // Focus is given directly here, without the click that Select makes.
    w->SetFocus();
    qmtest::Settle();
    ui.MoveTo(Page(), wxPoint(101, 120));
    // From width 2, three presses give 1, 0 and again 0, while the height stays untouched.
    for (int i = 0; i < 3; ++i)
        ui.Key(WXK_LEFT, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(wxSize(0, 40), w->GetSize());
}

TEST_F(ResizeableControlTest, OneNotificationPerChange)
{
    GreyControl* w = Make(wxRect(100, 100, 60, 40));
    // Creation counts as neither a move nor a resize.
    EXPECT_EQ(1, Notes(wxEVT_RESIZEABLE_CREATED, 100));
    EXPECT_EQ(0, Notes(wxEVT_RESIZEABLE_MOVED, 100));
    EXPECT_EQ(0, Notes(wxEVT_RESIZEABLE_RESIZED, 100));
    w->Move(120, 100);
    qmtest::Settle();
    EXPECT_EQ(1, Notes(wxEVT_RESIZEABLE_MOVED, 100));
    EXPECT_EQ(0, Notes(wxEVT_RESIZEABLE_RESIZED, 100));
    w->SetSize(80, 50);
    qmtest::Settle();
    EXPECT_EQ(1, Notes(wxEVT_RESIZEABLE_MOVED, 100));
    EXPECT_EQ(1, Notes(wxEVT_RESIZEABLE_RESIZED, 100));
    // Changing position and size in one call raises one notification of each kind, so both totals
    // go from 1 to 2.
    w->SetSize(130, 110, 90, 60);
    qmtest::Settle();
    EXPECT_EQ(2, Notes(wxEVT_RESIZEABLE_MOVED, 100));
    EXPECT_EQ(2, Notes(wxEVT_RESIZEABLE_RESIZED, 100));
    w->Destroy();
    qmtest::Settle();
    EXPECT_EQ(1, Notes(wxEVT_RESIZEABLE_DESTROYED, 100));
    EXPECT_EQ(nullptr, Page().FindWindow(100));
}

TEST_F(ResizeableControlTest, CutDestroysTheWindow)
{
    GreyControl* w = Make(wxRect(100, 100, 60, 40));
    wxCommandEvent cut(wxEVT_MENU, wxID_CUT);
    w->GetEventHandler()->ProcessEvent(cut);
    qmtest::Settle();
    EXPECT_EQ(1, Notes(wxEVT_RESIZEABLE_DESTROYED, 100));
    // The pointer w may dangle by now, so the window is looked up by id instead.
    EXPECT_EQ(nullptr, Page().FindWindow(100));
}

TEST_F(ResizeableControlTest, LostCaptureEndsTheDragWithoutChange)
{
    GreyControl* w = Make(wxRect(100, 100, 200, 120));
    Select(*w);
    ui.MoveTo(*w, wxPoint(100, 60));
    ui.Press();
    ui.MoveTo(*w, wxPoint(150, 90));
    // The pointer has moved 50, 30, past the ten pixel threshold, so a move is really pending when
    // the capture goes.
    ASSERT_TRUE(w->GetTrackBand().IsShown());
    // What the toolkit does when another client takes the pointer grab.
    w->GTKReleaseMouseAndNotify();
    qmtest::Settle();
    EXPECT_FALSE(w->IsTracking());
    EXPECT_FALSE(w->GetTrackBand().IsShown());
    // The button release that follows a lost capture must not carry out the abandoned move.
    ui.Release();
    EXPECT_EQ(wxRect(100, 100, 200, 120), w->GetRect());
}

TEST_F(ResizeableControlTest, ZoomKeepsTheExactGeometry)
{
    GreyControl* w = Make(wxRect(33, 47, 101, 67));
    // Zoomed values are cut to whole pixels: 33 * 1.5 = 49.5 gives 49, and 101 * 1.5 = 151.5 gives
    // 151. Going back works from the stored unzoomed values; dividing 49 by 1.5 would end at 32
    // instead of 33.
    w->GetZoomGeometry().Apply(*w, 1.5f, 0, 0, 0, 0);
    qmtest::Settle();
    EXPECT_EQ(wxRect(49, 70, 151, 100), w->GetRect());
    w->GetZoomGeometry().Apply(*w, 1.0f, 0, 0, 0, 0);
    qmtest::Settle();
    EXPECT_EQ(wxRect(33, 47, 101, 67), w->GetRect());
    // A move by the user at zoom 2 is stored unzoomed.
    w->GetZoomGeometry().Apply(*w, 2.0f, 0, 0, 0, 0);
    w->Move(80, 100);
    // Halved from 80 and 100. There is no Settle in between, so the stored position must be up to
    // date as soon as Move returns.
    EXPECT_EQ(40, w->GetZoomGeometry().UnzoomedX);
    EXPECT_EQ(50, w->GetZoomGeometry().UnzoomedY);
}

TEST_F(ResizeableControlTest, CursorDependsOnSelectionAndHandle)
{
    GreyControl* w = Make(wxRect(100, 100, 200, 120));
    // This point is on a handle, but handles count only once the window is selected, so the cursor
    // is the one for moving.
    EXPECT_EQ(wxCURSOR_SIZING, w->CursorKindAt(wxPoint(3, 3)));
    Select(*w);
    EXPECT_EQ(wxCURSOR_SIZENWSE, w->CursorKindAt(wxPoint(3, 3)));
    EXPECT_EQ(wxCURSOR_SIZEWE, w->CursorKindAt(wxPoint(195, 60)));
    EXPECT_EQ(wxCURSOR_SIZING, w->CursorKindAt(wxPoint(100, 60)));
}

TEST_F(ResizeableControlTest, TrackRectToggleIsPaintedFromState)
{
    GreyControl* w = Make(wxRect(100, 100, 200, 120));
    w->DrawTrackRect(20, 20, 40, 30);
    EXPECT_EQ(Inverted, qmtest::CaptureClient(*w).GetRed(20, 20));
    // A second call with the same rectangle takes it away again.
    w->DrawTrackRect(20, 20, 40, 30);
    EXPECT_EQ(Content, qmtest::CaptureClient(*w).GetRed(20, 20));
}

TEST_F(ResizeableControlTest, CreatedByClassName)
{
    wxObject* object = wxCreateDynamicObject("wxResizeableControl");
    ASSERT_NE(nullptr, object);
    auto* w = wxDynamicCast(object, wxResizeableControl);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(wxSize(-1, -1), w->GetOriginalSize());
    EXPECT_EQ(0.0f, w->GetAspectRatio());
    EXPECT_FALSE(w->IsSelected());
    // No native window was created for this object, so plain delete is right here.
    delete w;
}

} // namespace
