/*
 * Checks keyboard movement between the windows of a page, deletion by request and macro recording
 * of handled commands. Tab takes the focus to the next visible window in creation order and, after
 * the last one, to the page itself. Delete does not remove a window: it sends the page a command
 * carrying the window id, and the page decides. Commands a window handles itself are recorded with
 * its id, even when handling them destroys it.
 */
#include "controls/DeleteWindowRequest.h"
#include "controls/MyMacroRecorder.h"
#include "controls/TQMTabControl.h"
#include "controls/TQMTabParentControl.h"
#include "tests/controls/gui/InnerPane.h"
#include "tests/controls/gui/PageFixture.h"

namespace {

using Diagram = Grey<TQMTabControl>;
using Equations = Grey<TQMTabParentControl>;

// A page with a diagram, a hidden diagram, an equations window and a last diagram.
class TabControlTest : public PageTest {
protected:
    // The base class has to run first, since it provides the page. Creation order matters too: the
    // windows get ids 1 to 4 in the order in which Tab is expected to visit them.
    void SetUp() override
    {
        PageTest::SetUp();
        first = new Diagram(&Page(), 1, wxRect(20, 20, 100, 60));
        hidden = new Diagram(&Page(), 2, wxRect(140, 20, 100, 60));
        hidden->Hide();
        equations = new Equations(&Page(), 3, wxRect(260, 20, 200, 100));
        equations->SetInnerWindow(new InnerPane(equations));
        last = new Diagram(&Page(), 4, wxRect(20, 200, 100, 60));
        Page().Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            if (e.GetId() == DeleteWindowRequest::CommandId())
                deleteRequests.push_back(e.GetInt());
        });
        qmtest::Settle();
    }

    void Focus(wxWindow& w)
    {
        // The centre of a 100 x 60 diagram, well away from its edges. A failed check returns from
        // this helper alone, not from the test.
        ui.Click(w, wxPoint(50, 30));
        ASSERT_EQ(&w, wxWindow::FindFocus());
    }

    Diagram* first = nullptr;
    Diagram* hidden = nullptr;
    Equations* equations = nullptr;
    Diagram* last = nullptr;
    std::vector<int> deleteRequests;
};

TEST_F(TabControlTest, TabSkipsHiddenWindowsAndEntersTheEquationsEditor)
{
    Focus(*first);
    ui.Key(WXK_TAB);
    // Id 2 is hidden, so the focus goes from 1 to 3, and there to the inner window instead of the
    // frame around it.
    EXPECT_EQ(equations->GetInnerWindow(), wxWindow::FindFocus());
    EXPECT_TRUE(equations->IsSelected());
    EXPECT_FALSE(first->IsSelected());
    // Shift+Tab moves forward as well.
    Focus(*first);
    ui.Key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(equations->GetInnerWindow(), wxWindow::FindFocus());
}

TEST_F(TabControlTest, TabOnTheLastWindowFocusesThePage)
{
    Focus(*last);
    ui.Key(WXK_TAB);
    // After the last window the focus goes to the page and does not wrap round to the first
    // diagram.
    EXPECT_EQ(&Page(), wxWindow::FindFocus());
    EXPECT_FALSE(last->IsSelected());
}

TEST_F(TabControlTest, DeleteAsksThePageByWindowId)
{
    Focus(*first);
    ui.Key(WXK_DELETE);
    EXPECT_EQ(std::vector<int>{1}, deleteRequests);
    // With Alt the keys are passed on: no request, no focus change.
    ui.Key(WXK_DELETE, wxMOD_ALT);
    ui.Key(WXK_TAB, wxMOD_ALT);
    EXPECT_EQ(std::vector<int>{1}, deleteRequests);
    EXPECT_EQ(first, wxWindow::FindFocus());
}

TEST_F(TabControlTest, SecondQueuedDeleteFindsTheWindowGone)
{
    int deleted = 0;
    int missing = 0;
    // wxWidgets calls the handler bound last first, and this one does not skip, so the one from
    // SetUp doesn't see these requests.
    Page().Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
        if (wxWindow* target = DeleteWindowRequest::FindTarget(Page(), e)) {
            target->Destroy();
            ++deleted;
        } else {
            ++missing;
        }
    }, DeleteWindowRequest::CommandId());
    DeleteWindowRequest::Post(*first);
    // Both requests are queued before either is handled. The first destroys the window; the second
    // then finds no target with id 1 and gets null, not a stale pointer.
    DeleteWindowRequest::Post(*first);
    qmtest::Settle();
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(1, missing);
    EXPECT_EQ(nullptr, Page().FindWindow(1));
}

TEST_F(TabControlTest, HandledCommandsAreRecordedWithTheWindowId)
{
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    // A command only the page handles is not this window's to record.
    Page().Bind(wxEVT_MENU, [](wxCommandEvent&) {}, wxID_PASTE);
    wxCommandEvent paste(wxEVT_MENU, wxID_PASTE);
    first->GetEventHandler()->ProcessEvent(paste);
    EXPECT_EQ(nullptr, recorder.Macro().GetRoot()->GetChildren());
    // Cut destroys the window while it is handled; it is still recorded with its id.
    wxCommandEvent cut(wxEVT_MENU, wxID_CUT);
    last->GetEventHandler()->ProcessEvent(cut);
    const QMXmlNode* recorded = recorder.Macro().GetRoot()->GetChildren();
    ASSERT_NE(nullptr, recorded);
    // One command must leave exactly one node.
    EXPECT_EQ(nullptr, recorded->GetNext());
    EXPECT_STREQ(L"wxID_CUT", recorded->GetName());
    int windowId = 0;
    EXPECT_TRUE(MyMacroRecorder::GetIntAttribute(recorded->GetProperties(), L"window", windowId));
    EXPECT_EQ(4, windowId);
    recorder.FinishMacro(wxString());
    qmtest::Settle();
    EXPECT_EQ(nullptr, Page().FindWindow(4));
    EXPECT_EQ(1, Notes(wxEVT_RESIZEABLE_DESTROYED, 4));
}

TEST_F(TabControlTest, ArrowKeysStillReachTheResizeableBase)
{
    Focus(*first);
    ui.Key(WXK_RIGHT, wxMOD_CONTROL);
    // One pixel right of 20, as in the plain resizeable window: handling Tab and Delete must not
    // swallow the arrow keys.
    EXPECT_EQ(wxPoint(21, 20), first->GetPosition());
}

TEST(TabControlClasses, CreatedByNameWithTheirBases)
{
    const struct {
        const char* name;
        const char* base;
    } classes[] = {{"TQMTabControl", "wxResizeableControl"},
                   {"TQMTabParentControl", "wxResizeableParentControl"},
                   {"wxResizeableParentControl", "wxResizeableControl"}};
    for (const auto& c : classes) {
        wxObject* object = wxCreateDynamicObject(c.name);
        ASSERT_NE(nullptr, object) << c.name;
        // Compares with the first base in the wxWidgets class information, which also spells out
        // the chain from the tab parent control up to wxResizeableControl.
        EXPECT_EQ(wxString(c.base), object->GetClassInfo()->GetBaseClassName1());
        delete object;
    }
}

} // namespace
