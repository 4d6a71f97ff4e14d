/*
 * Drives a TQMGraphControl window with simulated mouse, key and menu input and checks what each
 * gesture does to the drag state, the undo index, the stored diagram data, the menus and the
 * cursor. ProbeWindow records popups and dialog calls instead of opening them, InteractionServices
 * answers the window's questions to its host, and the fixture counts the menu events that reach
 * the parent page. A test calls BuildProbe before it uses probe or the point helpers, and mostly
 * Select next, because an unselected window treats the first click as selection. The helpers read
 * the layout at the moment of the call, so the case tables hold functions rather than fixed
 * points.
 */
#include "controls/ResizeGeometry.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/TQMLabelDlg.h"
#include "expr/QMSettings.h"
#include "document/PlotScales.h"
#include "tests/controls/gui/DialogTestSupport.h"
#include "tests/diagram/gui/DiagramWindowFixture.h"

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/choicdlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Supplies two answers that a test can switch while the window is running; everything else comes
// from FakeServices. Both flags start false, which means no zoom tool and the normal menu.
class InteractionServices : public FakeServices {
public:
    bool IsZoomInToolChecked() override { return zoomTool; }
    wxMenu* LoadDiagramMenu(bool withEditItems) override {
        // An empty menu has no graph sub-menu in it, which is how the popup test brings about the
        // "Graph Menu not found !" message.
        if (noGraphMenu) return new wxMenu;
        // The call names DiagramServices, so it goes past FakeServices and uses the base class's
        // own loading.
        return DiagramServices::LoadDiagramMenu(withEditItems);
    }
    bool zoomTool = false;
    bool noGraphMenu = false;
};

// The window with its popups and dialog seams watched.
class ProbeWindow : public TQMGraphControl {
public:
    using TQMGraphControl::TQMGraphControl;
    // Works in two ways. With realPopup set, the base class opens the menu and a timer answers it
    // with keys. Otherwise nothing opens: the method notes MenuActive, runs duringPopup as if the
    // menu were open, and then lists the item ids, so a change that duringPopup makes to the menu
    // is in the list too.
    void DoPopupMenu(wxMenu& menu, const wxPoint& at) override {
        if (realPopup) {
            // The toolkit waits for ever on a sub-menu that still hangs in its menu.
            if (menu.GetParent()) {
                // Reporting and returning turns an endless wait into an ordinary test failure;
                // popupCount stays as it was.
                ADD_FAILURE() << "the popup menu still belongs to another menu";
                return;
            }
            // The toolkit's own popup, answered with keys once it is open.
            wxTimer keys;
            // The popup call below holds up this function until the menu closes, so the keys have
            // to come from a timer event that is handled while the menu is open.
            keys.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                wxUIActionSimulator sim;
                for (int key : realPopupKeys) sim.Char(key);
            });
            // Fires once, 400 ms later, to give the menu time to open. The timer is a local
            // object, so it is gone when the function returns and cannot send keys to a later
            // menu.
            keys.StartOnce(400);
            TQMGraphControl::DoPopupMenu(menu, at);
            ++popupCount;
            return;
        }
        // Read before duringPopup runs, so it shows what the window itself had set by the time it
        // asked for the menu.
        menuActiveInside = MenuActive;
        if (duringPopup) duringPopup(menu);
        ++popupCount;
        lastItems.clear();
        // Lists the top level of the menu, without separators. A sub-menu counts with the id of
        // its own entry; the items inside it are not listed.
        for (wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator()) lastItems.push_back(item->GetId());
    }
    void OnGraphOptions() override { ++graphOptions; }
    // Each call counts in properties, and a call for page 1 also counts in titleHits, so one
    // double click on the title raises both.
    void EditDiagramProperties(int page, int) override { titleHits += page == 1 ? 1 : 0; ++properties; }
    // XRCID hands out a fresh id for a name it does not know, so a misspelt name gives false
    // instead of an error. Keep names exact, above all where a test expects false.
    bool HasItem(const char* name) const {
        return std::find(lastItems.begin(), lastItems.end(), XRCID(name)) != lastItems.end();
    }

    int StockCursorId() const { return CursorId; }
    std::vector<int> lastItems;
    int popupCount = 0;
    bool menuActiveInside = false;
    // Runs while the window believes its menu is open; an empty function is skipped. It stays set
    // for later popups until a test clears it.
    std::function<void(wxMenu&)> duringPopup;
    bool realPopup = false;
    std::vector<int> realPopupKeys;
    int graphOptions = 0, properties = 0, titleHits = 0;
};

// Adds to the window fixture a probe window with known content, helpers that turn parts of the
// diagram into client pixels, and counters for the requests that the window sends to its page.
class DiagramInteractionTest : public DiagramWindowTest {
protected:
    void SetUp() override {
        DiagramWindowTest::SetUp();
        // Each test gets a new fixture object, so the flag is static to load the resource file
        // once per process. It is set after the assertion, so a failed load is tried again by the
        // next test.
        static bool loaded = false;
        if (!loaded) {
            wxXmlResource::Get()->InitAllHandlers();
            ASSERT_TRUE(wxXmlResource::Get()->Load(QM_RESOURCE_FILE));
            loaded = true;
        }
        // mine is a member and dies with the fixture, so the earlier services are kept here and
        // put back in TearDown.
        previous_ = SetDiagramServices(&mine);
        // Many checks compare UndoIndex before and after a step, which needs a known depth with
        // room to grow. One test changes the depth, so TearDown sets 20 again.
        Settings().UndoCount = 20;
        // Command events climb from the window to its parent, so the page sees what the window
        // does not handle itself. The handler does not call Skip, so an event ends here even when
        // none of the four ids matches.
        Page().Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            if (e.GetId() == XRCID("ICM_SETMODIFIED")) ++modified;
            else if (e.GetId() == XRCID("ICM_SETDIAGMODIFIED")) ++diagModified;
            else if (e.GetId() == XRCID("ICM_DELWINDOW")) ++deleteRequests;
            else if (e.GetId() == XRCID("ICM_SETAKDIAG")) ++activated;
        });
    }
    void TearDown() override {
        Settings().UndoCount = 20;
        SetDiagramServices(previous_);
        DiagramWindowTest::TearDown();
    }

    // Three graphs (the first with 11 points) and one label of diagram 1.
    ProbeWindow& BuildProbe() {
        // The three curves cover the same x range, 0 to 10, with different point counts: 11 points
        // in steps of 1, 41 in steps of 0.25 and 21 in steps of 0.5.
        AddGraph(MakeCurve(L"line", 11, 0.0, 1.0, [](double x) { return x / 10; }, 0x008000));
        AddGraph(MakeCurve(L"sine", 41, 0.0, 0.25, [](double x) { return std::sin(x); }, 0x800000));
        AddGraph(MakeCurve(L"para", 21, 0.0, 0.5, [](double x) { return (x - 5) * (x - 5) / 20 - 1; }, 0x000080));
        stored.Labels.AppendNew();
        LabelObj& label = stored.Labels.Current();
        label.Text = L"peak";
        label.Flags = 0x10 | 0x04;
        label.XPos = 3;
        label.YPos = 1;
        // Graphs and label are put into stored before the window is built on it. From here on the
        // tests read and change the window's own DiagData. The page is the parent and therefore
        // destroys the window.
        probe = new ProbeWindow(&Page(), 1, stored, documentParser, wxPoint(10, 10),
                                wxSize(500, 354), wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE);
        window = probe;
        qmtest::Settle();
        Shot();
        return *probe;
    }

    // Clicks only when the window is not yet selected, so it can be called before each case of a
    // table. The assertion leaves this helper alone; the calling test goes on after a failure.
    void Select() {
        if (!probe->IsSelected()) ui.Click(*probe, wxPoint(250, 340));
        ASSERT_TRUE(qmtest::PumpUntil([&] { return probe->IsSelected() && probe->HasFocus(); }));
        Shot();
    }

    // n counts from 1 like AkGraph, while Items counts from 0, so LegendItem(2) reads Items[1].
    // Item edges are relative to the legend, hence its Left and Top are added to the centre of the
    // item.
    wxPoint LegendItem(int n) {
        const MenueItemObj& item = probe->FunctionMenu.Items[n - 1];
        return {probe->FunctionMenu.Left + (item.Left + item.Right) / 2,
                probe->FunctionMenu.Top + (item.Top + item.Bottom) / 2};
    }
    // A point of the legend outside its items.
    wxPoint LegendFrame() {
        // Searches row by row from the top left corner for the first pixel that HitTest reports as
        // legend but not as item. If there is none, the test fails and the point is (0, 0).
        const FunkMenueObj& m = probe->FunctionMenu;
        for (int y = m.Top; y <= m.Bottom; ++y)
            for (int x = m.Left; x <= m.Right; ++x)
                if (m.HitTest(x, y) == FunkMenueObj::HitSelector) return {x, y};
        ADD_FAILURE() << "no free point in the legend";
        return {};
    }
    // Gives the centre of the current label's box: its top left corner plus half the width and
    // height.
    wxPoint LabelPoint() {
        LabelObj& label = probe->DiagData.Labels.Current();
        const wxPoint p = probe->GetLabelPosition(label, true);
        return {p.x + label.Width / 2, p.y + label.Height / 2};
    }
    // Takes fractions of the first diagram's plot area, where (0, 0) is the top left corner and y
    // grows downwards, so fy = 0.25 lies in the upper half. Pixels are truncated.
    wxPoint PlotPoint(double fx, double fy) {
        const QMDiagObj& d = probe->Diagram1;
        return {d.Left + static_cast<int>((d.Right - d.Left) * fx),
                d.Top + static_cast<int>((d.Bottom - d.Top) * fy)};
    }

    // Sends the menu event straight to the window, whose handlers have run when ProcessEvent
    // returns. The integer carries the check mark, as it does for a real check item.
    void Command(const char* name, bool checked = false) {
        wxCommandEvent e(wxEVT_MENU, XRCID(name));
        e.SetInt(checked ? 1 : 0);
        probe->GetEventHandler()->ProcessEvent(e);
        qmtest::Settle();
    }

    InteractionServices mine;
    ProbeWindow* probe = nullptr;
    int modified = 0, diagModified = 0, deleteRequests = 0, activated = 0;

private:
    DiagramServices* previous_ = nullptr;
};

}  // namespace

// The cases share one window, and each starts from what the one before left behind: the legend and
// the label stay where they were dropped and the ranges stay zoomed. Changing the order therefore
// changes the start of the later cases.
TEST_F(DiagramInteractionTest, DragTableOverTheModes) {
    ProbeWindow& w = BuildProbe();
    // The first click selects only; dragging from it moves the whole window.
    const wxPoint before = w.GetPosition();
    ui.Drag(w, wxPoint(250, 345), wxPoint(290, 365));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return w.IsSelected(); }));
    EXPECT_EQ(before + wxPoint(40, 20), w.GetPosition());
    EXPECT_EQ(1, activated);
    EXPECT_FALSE(w.GetTrackBand().IsShown());
    Shot();

    // One drag: from is called only after Select, because earlier cases move things about. mode is
    // the value expected from Drag().Mode(), which for a resize is the number of the handle; undo
    // is the expected growth of UndoIndex.
    struct Case {
        const char* what;
        std::function<wxPoint()> from;
        wxPoint by;
        bool zoom;
        int mode;
        bool committed;
        int undo;
    };
    const DiagDataObj& data = w.DiagData;
    // Holds the legend position after the previous legend case, so each legend case is measured
    // from there.
    int32_t legX = data.LegX;
    // A "short" row moves 10 pixels along both axes and must leave the data alone, while its
    // partner goes further on at least one axis; for the label 40 across and 11 up are enough.
    // Trace and graph item take effect without an undo state, hence committed with undo 0.
    const Case cases[] = {
        {"legend short", [&] { return LegendFrame(); }, {-10, 10}, false, DiagramDrag::DragLegend, false, 0},
        {"legend", [&] { return LegendFrame(); }, {-60, 30}, false, DiagramDrag::DragLegend, true, 1},
        {"label short", [&] { return LabelPoint(); }, {10, -10}, false, DiagramDrag::DragLabel, false, 0},
        {"label", [&] { return LabelPoint(); }, {40, -11}, false, DiagramDrag::DragLabel, true, 1},
        {"trace", [&] { return PlotPoint(0.1, 0.5); }, {120, 0}, false, DiagramDrag::DragTrace, true, 0},
        {"zoom short", [&] { return PlotPoint(0.2, 0.2); }, {10, 10}, true, DiagramDrag::DragZoom, false, 0},
        {"zoom", [&] { return PlotPoint(0.2, 0.2); }, {150, 100}, true, DiagramDrag::DragZoom, true, 1},
        {"graph item", [&] { return LegendItem(2); }, {3, 3}, false, DiagramDrag::DragGraph, true, 0},
        {"resize", [&] { return ResizeGeometry::HandleSquare(w.GetClientSize(), 3).GetPosition() + wxPoint(5, 5); },
         {-50, 0}, false, 3, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select();
        mine.zoomTool = c.zoom;
        const wxPoint from = c.from();
        const int undo = w.UndoIndex;
        const int mods = modified;
        // A copy, not a reference: the drag changes the label in place, and the old offsets are
        // needed for the comparison.
        const LabelObj label = data.Labels.Current();
        const double xMax = data.Plot[0].XAxis.Skal[0].Max;
        const unsigned trace = w.Diagram1.TracePoint;
        const wxSize size = w.GetSize();
        ui.MoveTo(w, from);
        ui.Press();
        // The mode has to be settled by the press alone, before the mouse has moved.
        EXPECT_EQ(c.mode, w.Drag().Mode());
        EXPECT_TRUE(w.IsTracking());
        ui.MoveTo(w, from + c.by);
        if (c.mode == DiagramDrag::DragZoom && c.committed) qmtest::SaveScreenshot(w, "zoom");
        if (c.mode == DiagramDrag::DragLegend && c.committed) qmtest::SaveScreenshot(w, "legend");
        ui.Release();
        EXPECT_FALSE(w.IsTracking());
        EXPECT_EQ(DiagramDrag::Body, w.GetTrackedHandle());
        EXPECT_EQ(c.undo, w.UndoIndex - undo);
        EXPECT_TRUE(w.GetInvertLayer().Shapes().size() == 8u) << "only the handles stay";
        switch (c.mode) {
        case DiagramDrag::DragLegend:
            // Compares two truth values, so the check works both ways: a committed drag must
            // change LegX and a short one must not.
            EXPECT_EQ(c.committed, data.LegX != legX);
            if (c.committed) {
                const wxSize client = w.GetClientSize();
                // LegX counts ten-thousandths of the client width. At a width of 500 the 60 pixels
                // to the left give 60 * 10000 / 500 = 1200, so LegX drops by 1200. LegY uses 7070
                // for the full height and is expected to start from 0: 30 pixels at a height of
                // 354 give 599 after integer division.
                EXPECT_EQ(legX - 60 * 10000 / client.x, data.LegX);
                EXPECT_EQ(7070 * 30 / client.y, data.LegY);
            }
            legX = data.LegX;
            break;
        case DiagramDrag::DragLabel: {
            const LabelObj& now = data.Labels.Current();
            EXPECT_EQ(c.committed, now.XOffs != label.XOffs);
            if (c.committed) {
                // Label offsets are thousandths of the plot area, truncated towards zero. With a
                // plot 400 pixels wide, a move of 40 pixels adds 100.
                EXPECT_EQ(label.XOffs + static_cast<int>(40 * 1000.0 / (w.Diagram1.Right - w.Diagram1.Left)), now.XOffs);
                EXPECT_EQ(label.YOffs + static_cast<int>(-11 * 1000.0 / (w.Diagram1.Bottom - w.Diagram1.Top)), now.YOffs);
            }
            break;
        }
        case DiagramDrag::DragTrace: EXPECT_GT(w.Diagram1.TracePoint, trace); break;
        case DiagramDrag::DragZoom:
            EXPECT_EQ(c.committed, data.Plot[0].XAxis.Skal[0].Max != xMax);
            if (c.committed) {
                EXPECT_EQ(0, data.AutoMode & 0x300);
                // The counter runs over the whole test, so this also shows that no earlier case
                // has sent the diagram event.
                EXPECT_EQ(1, diagModified);
            }
            break;
        case DiagramDrag::DragGraph: EXPECT_EQ(2, data.AkGraph); break;
        default: EXPECT_EQ(size - wxSize(50, 0), w.GetSize()); break;
        }
        // The page hears of a change for exactly those cases that also push an undo state; moving
        // the trace or choosing a graph does not count as a modification.
        EXPECT_EQ(c.committed && c.mode != DiagramDrag::DragTrace && c.mode != DiagramDrag::DragGraph,
                  modified > mods);
    }
}

TEST_F(DiagramInteractionTest, AZoomDrawnEitherWayGivesTheSameRangesAndUndoTakesItBack) {
    // Fixed ranges, so that undo brings back exactly the ranges before the zoom.
    stored.AutoMode = 0;
    ProbeWindow& w = BuildProbe();
    Select();
    mine.zoomTool = true;
    const PlotRec original = w.DiagData.Plot[0];
    // Both corners are taken once, before the first zoom, so that the two drags cover the same
    // pixels.
    const wxPoint a = PlotPoint(0.2, 0.3), b = PlotPoint(0.7, 0.8);
    ui.Drag(w, a, b);
    const PlotRec forward = w.DiagData.Plot[0];
    EXPECT_NE(original.XAxis.Skal[0].Max, forward.XAxis.Skal[0].Max);
    w.UndoRedo(false);
    EXPECT_EQ(original.XAxis.Skal[0].Max, w.DiagData.Plot[0].XAxis.Skal[0].Max);
    EXPECT_EQ(original.YAxis.Skal[0].Min, w.DiagData.Plot[0].YAxis.Skal[0].Min);
    Shot();
    ui.Drag(w, b, a);
    // Compares all five scales of both axes without a tolerance, so the direction of the drag may
    // not even alter the rounding.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(forward.XAxis.Skal[i].Min, w.DiagData.Plot[0].XAxis.Skal[i].Min);
        EXPECT_EQ(forward.XAxis.Skal[i].Max, w.DiagData.Plot[0].XAxis.Skal[i].Max);
        EXPECT_EQ(forward.YAxis.Skal[i].Min, w.DiagData.Plot[0].YAxis.Skal[i].Min);
        EXPECT_EQ(forward.YAxis.Skal[i].Max, w.DiagData.Plot[0].YAxis.Skal[i].Max);
    }
    // With the tool released the same drag moves the trace cursor instead.
    mine.zoomTool = false;
    const PlotRec zoomed = w.DiagData.Plot[0];
    Shot();
    ui.Drag(w, PlotPoint(0.1, 0.5), PlotPoint(0.6, 0.5));
    EXPECT_EQ(zoomed.XAxis.Skal[0].Max, w.DiagData.Plot[0].XAxis.Skal[0].Max);
}

// Each case starts a drag, lets the capture be lost halfway and then compares position, legend,
// label, range and undo index with the values from before the press.
TEST_F(DiagramInteractionTest, CaptureLossEndsEveryModeWithoutChange) {
    ProbeWindow& w = BuildProbe();
    struct Case {
        const char* what;
        std::function<wxPoint()> from;
        bool zoom;
    } cases[] = {
        {"body", [&] { return wxPoint(250, 345); }, false},
        {"legend", [&] { return LegendFrame(); }, false},
        {"label", [&] { return LabelPoint(); }, false},
        {"zoom", [&] { return PlotPoint(0.2, 0.2); }, true},
        {"trace", [&] { return PlotPoint(0.2, 0.2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select();
        mine.zoomTool = c.zoom;
        const int32_t legX = w.DiagData.LegX;
        const int32_t xOffs = w.DiagData.Labels.Ahead(0)->XOffs;
        const double xMax = w.DiagData.Plot[0].XAxis.Skal[0].Max;
        const int undo = w.UndoIndex;
        const wxPoint pos = w.GetPosition();
        const wxPoint from = c.from();
        ui.MoveTo(w, from);
        ui.Press();
        // Well beyond the distance at which the drags of the table test take effect, so a drag
        // that was wrongly carried out would show in the data.
        ui.MoveTo(w, from + wxPoint(40, 30));
        ASSERT_TRUE(w.IsTracking());
        // The event is made by hand and the toolkit itself takes nothing away, so the HasCapture
        // check below depends on the window's own handling.
        wxMouseCaptureLostEvent lost(w.GetId());
        lost.SetEventObject(&w);
        w.GetEventHandler()->ProcessEvent(lost);
        EXPECT_FALSE(w.IsTracking());
        EXPECT_FALSE(w.HasCapture());
        EXPECT_FALSE(w.GetTrackBand().IsShown());
        EXPECT_EQ(8u, w.GetInvertLayer().Shapes().size()) << "the bands are erased";
        // The button still goes up after the loss. This late release must not finish the abandoned
        // drag, which is why the data is compared after it.
        ui.Release();
        EXPECT_EQ(undo, w.UndoIndex);
        EXPECT_EQ(pos, w.GetPosition());
        EXPECT_EQ(legX, w.DiagData.LegX);
        EXPECT_EQ(xOffs, w.DiagData.Labels.Ahead(0)->XOffs);
        EXPECT_EQ(xMax, w.DiagData.Plot[0].XAxis.Skal[0].Max);
    }
}

TEST_F(DiagramInteractionTest, KeysMoveTheTraceChangeGraphsAndDiagramsAndDelete) {
    ProbeWindow& w = BuildProbe();
    Select();
    QMDiagObj& d = w.Diagram1;
    // A fixed start, so the presses can be counted: two to the right give 2, one back gives 1.
    d.TracePoint = 0;
    ui.Key(WXK_RIGHT);
    ui.Key(WXK_RIGHT);
    EXPECT_EQ(2u, d.TracePoint);
    ui.Key(WXK_LEFT);
    EXPECT_EQ(1u, d.TracePoint);
    EXPECT_FALSE(services.status[2].empty() && mine.status[2].empty());

    // The keypad with NumLock off (the Xvfb default) moves like the arrows.
    ui.Key(WXK_NUMPAD_RIGHT);
    EXPECT_EQ(2u, d.TracePoint);
    // With NumLock on the keypad digits 6 and 4 step ten points.
    auto keypad = [&](int code) {
        // Builds the event itself, so the digit's key code arrives whatever the state of NumLock.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(&w);
        w.GetEventHandler()->ProcessEvent(key);
    };
    // From 2 the digit 6 leads to 12, and the digit 4 back to 2.
    keypad(WXK_NUMPAD6);
    EXPECT_EQ(12u, d.TracePoint);
    keypad(WXK_NUMPAD4);
    EXPECT_EQ(2u, d.TracePoint);

    // Up at the first graph stays on the first; Down: the next graph.
    for (int i = 0; i < 3; ++i) ui.Key(WXK_UP);
    EXPECT_EQ(0, w.DiagData.Graphs.Graphs().Index());
    EXPECT_EQ(1, w.DiagData.AkGraph);
    ui.Key(WXK_DOWN);
    EXPECT_EQ(1, w.DiagData.Graphs.Graphs().Index());
    EXPECT_EQ(2, w.DiagData.AkGraph);
    ui.Key(WXK_DOWN);
    ui.Key(WXK_DOWN);  // past the last: stays
    EXPECT_EQ(2, w.DiagData.Graphs.Graphs().Index());
    ui.Key(WXK_UP);
    ui.Key(WXK_UP);
    ui.Key(WXK_UP);
    EXPECT_EQ(0, w.DiagData.Graphs.Graphs().Index());
    // Shift+Down with one diagram selects diagram 1.
    ui.Key(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_EQ(0, w.GetSelectedDiagram());

    // Delete: the current graph goes (undoably); Ctrl+Delete asks the page to delete the window.
    const int undo = w.UndoIndex;
    ui.Key(WXK_DELETE);
    EXPECT_EQ(2, w.DiagData.Graphs.Graphs().Count());
    EXPECT_EQ(undo + 1, w.UndoIndex);
    EXPECT_EQ(0, deleteRequests);
    ui.Key(WXK_DELETE, wxMOD_CONTROL);
    // The window may pass the request on after the key has been handled, so events are pumped
    // before the counter is read.
    qmtest::Pump(50);
    EXPECT_EQ(1, deleteRequests);

    // Undo and redo of the graph change, as the menu commands run them.
    w.SelectLabel(1);
    wxCommandEvent undoCommand(wxEVT_MENU, wxID_UNDO);
    w.GetEventHandler()->ProcessEvent(undoCommand);
    EXPECT_EQ(3, w.DiagData.Graphs.Graphs().Count());
    EXPECT_EQ(nullptr, w.SelectedLabel);
    EXPECT_EQ(0, w.GetSelectedDiagram());
    // An update event starts out disabled, so GetEnabled is true only if the window's handler has
    // enabled redo.
    wxUpdateUIEvent update(wxID_REDO);
    w.GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    wxCommandEvent redoCommand(wxEVT_MENU, wxID_REDO);
    w.GetEventHandler()->ProcessEvent(redoCommand);
    EXPECT_EQ(2, w.DiagData.Graphs.Graphs().Count());
}

TEST_F(DiagramInteractionTest, KeyboardMovesOfLegendAndLabel) {
    ProbeWindow& w = BuildProbe();
    Select();
    ui.MoveTo(w, wxPoint(200, 150));
    // Two arrow presses (10 px) show no band, yet Return moves the legend by 10 px.
    Command("ICM_MOVELEGEND");
    EXPECT_EQ(DiagramDrag::DragLegend, w.Drag().Mode());
    EXPECT_TRUE(w.HasCapture());
    ui.Key(WXK_LEFT);
    ui.Key(WXK_LEFT);
    // Eight shapes are the resize handles; a visible band would be the ninth.
    EXPECT_EQ(8u, w.GetInvertLayer().Shapes().size());
    const int undo = w.UndoIndex;
    // Unlike a mouse drag, where 10 pixels are dropped as too short, Return carries out the
    // keyboard move at this distance. At a client width of 500 LegX becomes -10 * 10000 / 500 =
    // -200.
    ui.Key(WXK_RETURN);
    EXPECT_FALSE(w.IsTracking());
    EXPECT_FALSE(w.HasCapture());
    EXPECT_EQ(-10 * 10000 / w.GetClientSize().x, w.DiagData.LegX);
    EXPECT_EQ(undo + 1, w.UndoIndex);
    // Escape leaves it, but still pushes a state.
    Command("ICM_MOVELEGEND");
    ui.Key(WXK_LEFT);
    ui.Key(WXK_LEFT);
    ui.Key(WXK_LEFT);
    EXPECT_EQ(9u, w.GetInvertLayer().Shapes().size()) << "15 px: the band shows";
    // Had the 15 pixels been carried out, a width of 500 would give -200 - 300 = -500; LegX has to
    // stay at the earlier value instead.
    ui.Key(WXK_ESCAPE);
    EXPECT_EQ(-10 * 10000 / w.GetClientSize().x, w.DiagData.LegX);
    EXPECT_EQ(undo + 2, w.UndoIndex);
    EXPECT_EQ(8u, w.GetInvertLayer().Shapes().size());

    // The label move does nothing without a selected label.
    w.SelectedLabel = nullptr;
    Command("CMD_MOVELABEL");
    EXPECT_FALSE(w.IsTracking());
    // No move is running here, so Return must simply do no harm.
    ui.Key(WXK_RETURN);

    // Undo during a keyboard label move ends the move first; nothing refers to the old label.
    ASSERT_TRUE(w.SelectLabel(1));
    Command("CMD_MOVELABEL");
    EXPECT_EQ(DiagramDrag::DragLabel, w.Drag().Mode());
    // Three presses make 15 pixels, enough for the band to show in the legend move above, so undo
    // arrives in the middle of a visible move.
    ui.Key(WXK_DOWN);
    ui.Key(WXK_DOWN);
    ui.Key(WXK_DOWN);
    w.UndoRedo(false);
    EXPECT_FALSE(w.IsTracking());
    EXPECT_EQ(nullptr, w.SelectedLabel);
    EXPECT_EQ(8u, w.GetInvertLayer().Shapes().size());
    // The move is over, so these keys must not reach it any more. The check is that nothing
    // breaks, as no value is compared.
    ui.Key(WXK_DOWN);
    ui.Key(WXK_RETURN);
    Shot();
}

TEST_F(DiagramInteractionTest, AddingAndEditingLabelsAndCancelAtEveryDepth) {
    ProbeWindow& w = BuildProbe();
    Select();
    // The new label is anchored at the trace point, so point 5 of the working graph gives the
    // expected coordinates.
    w.Diagram1.TracePoint = 5;
    const GraphDataObj& current = w.DiagData.Graphs.WorkingGraph();
    const double anchorX = current.X[5];
    // The conversion gets a variable of its own, so that anchorX keeps the graph's raw x for the
    // later comparison.
    double shownX = anchorX;
    const double anchorY = ConvertToPlotValue(w.DiagData.Plot[0], current.Y[5], shownX);
    int shown = 0;
    {
        // The callback stands in for the user: it fills in the dialog and returns the id that the
        // modal call is to yield. The surrounding block ends this answer before other dialogs are
        // opened.
        ModalAnswer answer([&](wxDialog* dialog) {
            ++shown;
            auto* label = dynamic_cast<TQMLabelDlg*>(dialog);
            EXPECT_NE(nullptr, label);
            // The returns are cast to int because the lambda's return type is deduced and has to
            // be the same at each return.
            if (!label) return int(wxID_CANCEL);
            EXPECT_EQ(3017, dialog->GetId());
            EXPECT_TRUE(XRCCTRL(*dialog, "ID_XPOS", wxTextCtrl)->IsEnabled());
            XRCCTRL(*dialog, "ID_LABEL", wxTextCtrl)->SetValue("new one");
            XRCCTRL(*dialog, "ID_SHOWX", wxCheckBox)->SetValue(false);
            // Setting a check box from code sends no event, so the enabling has to be refreshed by
            // hand before the position field is checked.
            label->UpdateEnabling();
            EXPECT_FALSE(XRCCTRL(*dialog, "ID_XPOS", wxTextCtrl)->IsEnabled());
            label->OnOK();
            return int(wxID_OK);
        });
        const int undo = w.UndoIndex;
        Command("ICM_ADDLABEL");
        EXPECT_EQ(undo + 2, w.UndoIndex) << "the add's state and the dialog's";
    }
    ASSERT_EQ(1, shown);
    LabelArrObj& labels = w.DiagData.Labels;
    ASSERT_EQ(2, labels.Count());
    labels.Select(1);
    const LabelObj& label = labels.Current();
    EXPECT_EQ(0x56, label.Flags) << "text, y, frame and arrow; x switched off";
    EXPECT_EQ(wxString("new one"), wxString(label.Text.c_str()));
    EXPECT_DOUBLE_EQ(anchorX, label.XPos);
    EXPECT_NEAR(anchorY, label.YPos, 1e-5) << "read back from the field's six digits";
    const wxPoint p = w.GetLabelPosition(label, true);
    EXPECT_GE(p.x, w.Diagram1.Left);
    EXPECT_LE(p.x + label.Width, w.Diagram1.Right);
    qmtest::SaveScreenshot(w, "added-label");

    // Cancel leaves the undo list as it was: at depth 0, 1 and the default depth.
    for (int depth : {0, 1, 20}) {
        SCOPED_TRACE(depth);
        Settings().UndoCount = depth;
        ModalAnswer cancel([](wxDialog*) { return int(wxID_CANCEL); });
        const int count = w.UndoList.Count();
        const int index = w.UndoIndex;
        ASSERT_TRUE(w.SelectLabel(1));
        Command("ICM_LABELOPTIONS");
        EXPECT_EQ(count, w.UndoList.Count());
        EXPECT_EQ(index, w.UndoIndex);
        // A cancelled new label goes again; the add's own state stays.
        Command("ICM_ADDLABEL");
        EXPECT_EQ(2, labels.Count());
        // With depth 0 nothing is stored and the count stays. With depth 1 one state remains:
        // min(1, count + 1) = 1. With depth 20 the add brings one more state until 20 are reached.
        EXPECT_EQ(depth == 0 ? count : std::min(depth, count + 1), w.UndoList.Count());
    }

    // Any text in the position fields never breaks drawing or hit tests.
    Settings().UndoCount = 20;
    // A number beyond the range of double, one close to its limit, a text that is no number and an
    // empty field. The labels are drawn, hit-tested and moved into view after each, and the test
    // only asks that this goes through.
    for (const char* text : {"1e400", "-1e308", "abc", ""}) {
        ModalAnswer answer([&](wxDialog* dialog) {
            XRCCTRL(*dialog, "ID_XPOS", wxTextCtrl)->SetValue(text);
            XRCCTRL(*dialog, "ID_YPOS", wxTextCtrl)->SetValue(text);
            static_cast<TQMLabelDlg*>(dialog)->OnOK();
            return int(wxID_OK);
        });
        ASSERT_TRUE(w.SelectLabel(1));
        Command("ICM_LABELOPTIONS");
        Shot();
        w.HitTestLabel(100, 100);
        Command("CMD_SHOWLABELS");
    }
    qmtest::Pump(50);
}

TEST_F(DiagramInteractionTest, ShowLabelsMovesAOnePixelOverhangReallyInside) {
    ProbeWindow& w = BuildProbe();
    Select();
    LabelObj& label = w.DiagData.Labels.Current();
    QMDiagObj& d = w.Diagram1;
    // Anchor a pixel left of the plot area.
    // (v - Min) x Factor + 0.5 truncates to -1.
    label.XPos = d.CurrentX().Min - 1.6 / d.CurrentX().Factor;
    // With both offsets at zero, the position of the box depends on the anchor alone.
    label.XOffs = label.YOffs = 0;
    // The label was changed directly and not through the window, so the layout has to be marked as
    // out of date.
    w.InvalidateLayout();
    Shot();
    const int overhang = d.Left - w.GetLabelPosition(label, true).x;
    // The rest of the test makes sense only for an overhang of exactly one pixel, hence the
    // assertion.
    ASSERT_EQ(1, overhang);
    const int width = d.Right - d.Left;
    Command("CMD_SHOWLABELS");
    Shot();
    // Truncated, 1000 / width thousandths would move the box by less than its pixel.
    EXPECT_EQ(static_cast<int>(std::ceil(1000.0 / width)), label.XOffs);
    EXPECT_GE(w.GetLabelPosition(label, true).x, d.Left) << "the box is inside";
    EXPECT_EQ(0, label.YOffs);
}

TEST_F(DiagramInteractionTest, PopupsCursorAndDeferredDeletion) {
    ProbeWindow& w = BuildProbe();
    // Not focused: a right click on the label selects it but opens no menu.
    w.SelectedLabel = nullptr;
    ui.MoveTo(w, LabelPoint());
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    qmtest::Settle();
    EXPECT_NE(nullptr, w.SelectedLabel);
    Select();

    // The kind of menu is recognised by one item it must hold and one that belongs to another
    // kind.
    struct Case {
        const char* what;
        std::function<wxPoint()> at;
        const char* holds;
        const char* lacks;
    } cases[] = {
        {"legend item", [&] { return LegendItem(3); }, "CMD_DELETEGRAPH", "ICM_DELDIAG"},
        {"label", [&] { return LabelPoint(); }, "ICM_LABELOPTIONS", "CMD_DELETEGRAPH"},
        {"plot", [&] { return PlotPoint(0.5, 0.5); }, "ICM_DELDIAG", "CMD_MARKMENU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = w.popupCount;
        ui.MoveTo(w, c.at());
        wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
        qmtest::Settle();
        EXPECT_EQ(before + 1, w.popupCount);
        EXPECT_TRUE(w.menuActiveInside);
        EXPECT_FALSE(w.MenuActive);
        EXPECT_TRUE(w.HasItem(c.holds));
        EXPECT_FALSE(w.HasItem(c.lacks));
    }
    // Set by the first case, the click on legend item 3, and unchanged by the clicks on label and
    // plot that followed.
    EXPECT_EQ(3, w.DiagData.AkGraph) << "the graph under the click is current";
    EXPECT_FALSE(w.HasItem("CMD_DIAGPROPMENU"));

    // A deletion asked for while a menu is open waits until it has closed.
    int requestsInside = -1;
    w.duringPopup = [&](wxMenu&) {
        Command("ICM_DELDIAG");
        // Pumping events inside the callback gives a request that is sent too early the chance to
        // arrive and be counted.
        qmtest::Pump(20);
        requestsInside = deleteRequests;
    };
    ui.MoveTo(w, PlotPoint(0.5, 0.5));
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    qmtest::Pump(50);
    EXPECT_EQ(0, requestsInside);
    EXPECT_EQ(1, deleteRequests);
    EXPECT_FALSE(w.DeletePending);
    // The callback refers to local variables and would ask for a deletion at each later popup, so
    // it is removed at once.
    w.duringPopup = nullptr;

    // Without the graph sub-menu: the message, and no menu.
    mine.noGraphMenu = true;
    const int popups = w.popupCount;
    ui.MoveTo(w, LegendItem(1));
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    qmtest::Settle();
    EXPECT_EQ(popups, w.popupCount);
    ASSERT_FALSE(mine.messages.empty());
    EXPECT_EQ(wxString("Graph Menu not found !"), mine.messages.back());
    mine.noGraphMenu = false;

    // Double clicks reach the dialog seams.
    const wxPoint clicks[] = {LegendItem(2), PlotPoint(0.5, 0.5), w.TitleBox(0).GetPosition() + wxPoint(2, 2)};
    for (const wxPoint& at : clicks) {
        ui.MoveTo(w, at);
        // The pause keeps each double click apart from the clicks before it, so that they are not
        // counted together.
        qmtest::Pump(600);
        wxUIActionSimulator().MouseDblClick();
        qmtest::Settle();
    }
    // The legend item opens the graph options once. Plot and title both open the properties, which
    // makes 2, and only the title asks for page 1.
    EXPECT_EQ(1, w.graphOptions);
    EXPECT_EQ(2, w.properties);
    EXPECT_EQ(1, w.titleHits);
    EXPECT_FALSE(w.IsTracking());

    // The cursor per region.
    struct CursorCase {
        const char* what;
        std::function<wxPoint()> at;
        bool zoom;
        int kind;
    } cursors[] = {
        {"handle 0", [&] { return ResizeGeometry::HandleSquare(w.GetClientSize(), 0).GetPosition() + wxPoint(5, 5); }, false, wxCURSOR_SIZENS},
        {"handle 5", [&] { return ResizeGeometry::HandleSquare(w.GetClientSize(), 5).GetPosition() + wxPoint(5, 5); }, false, wxCURSOR_SIZENESW},
        {"legend item", [&] { return LegendItem(1); }, false, TQMGraphControl::CursorHand},
        {"legend", [&] { return LegendFrame(); }, false, wxCURSOR_SIZING},
        {"label", [&] { return LabelPoint(); }, false, wxCURSOR_SIZING},
        {"title", [&] { return w.TitleBox(0).GetPosition() + wxPoint(2, 2); }, false, TQMGraphControl::CursorHand},
        {"plot", [&] { return PlotPoint(0.5, 0.6); }, false, TQMGraphControl::CursorCross},
        {"plot zoom", [&] { return PlotPoint(0.5, 0.6); }, true, wxCURSOR_MAGNIFIER},
        {"margin", [&] { return wxPoint(2, 60); }, false, wxCURSOR_SIZING},
    };
    for (const CursorCase& c : cursors) {
        mine.zoomTool = c.zoom;
        EXPECT_EQ(c.kind, w.CursorKind(c.at())) << c.what;
    }
    // Set by hand to show that an open menu overrides the region: the same plot area that gave the
    // crosshair now gives the arrow.
    w.MenuActive = true;
    EXPECT_EQ(TQMGraphControl::CursorArrow, w.CursorKind(PlotPoint(0.5, 0.5)));
    w.MenuActive = false;
    // The set-cursor event carries the window's own crosshair.
    mine.zoomTool = false;
    // HasCursor becomes true only when a handler puts a cursor into the event.
    wxSetCursorEvent setCursor(PlotPoint(0.5, 0.6).x, PlotPoint(0.5, 0.6).y);
    w.GetEventHandler()->ProcessEvent(setCursor);
    EXPECT_TRUE(setCursor.HasCursor());
    EXPECT_EQ(wxResizeableControl::NoStockCursor, w.StockCursorId());
}

// The graph menu of a legend item is a sub-menu of the diagram menu; the toolkit pops up only a
// menu of its own. Its first item, chosen with the keys, reaches the window.
TEST_F(DiagramInteractionTest, TheLegendsGraphMenuOpensForRealAndItsChoiceReachesTheWindow) {
    ProbeWindow& w = BuildProbe();
    Select();
    w.realPopup = true;
    // Down moves to the first item and Return chooses it. The keys must be set before the click,
    // since the popup sends them while it is open.
    w.realPopupKeys = {WXK_DOWN, WXK_RETURN};
    ui.MoveTo(w, LegendItem(2));
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    // Waits for the choice to arrive, as the menu command may be handled later than the click.
    ASSERT_TRUE(qmtest::PumpUntil([&] { return w.graphOptions == 1; }));
    EXPECT_EQ(1, w.popupCount);
    EXPECT_FALSE(w.MenuActive);
    EXPECT_EQ(2, w.DiagData.AkGraph);
}

// While the bottom-right handle is dragged, the outline of the new rectangle shows all four
// edges on the screen, also the top and left ones that run over the window itself: every
// pixel of each edge carries the outline's black and white dots.
TEST_F(DiagramInteractionTest, TheResizeOutlineShowsFourEdgesDuringTheDrag) {
    AddGraph(MakeCurve(L"f", 41, 0.0, 0.25, [](double x) { return std::sin(x); }, 0x800000));
    TQMGraphControl& w = Build(wxSize(378, 267));
    ui.Click(w, wxPoint(150, 120));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return w.IsSelected(); }));
    const wxSize client = w.GetClientSize();
    // Three pixels inside the corner, which is on the bottom-right handle.
    ui.MoveTo(w, wxPoint(client.x - 3, client.y - 3));
    ui.Press();
    // Moves in eight steps of 10 by 7 pixels, 80 by 56 in all, so the outline has to be redrawn
    // many times before it is looked at.
    for (int step = 1; step <= 8; ++step) {
        ui.MoveTo(w, wxPoint(client.x - 3 + 10 * step, client.y - 3 + 7 * step));
        qmtest::Pump(30);
    }
    qmtest::Settle();
    ASSERT_TRUE(w.GetTrackBand().IsShown());
    const wxRect band = w.GetTrackBand().Rect();
    EXPECT_GT(band.width, client.x + 40);
    const wxSize screen = wxGetDisplaySize();
    wxBitmap shot(screen, 24);
    {
        // Copies the screen and not the window, because the outline reaches beyond the window. The
        // block destroys the memory DC, which lets go of the bitmap before it is converted to an
        // image.
        wxScreenDC from;
        wxMemoryDC to(shot);
        to.Blit(0, 0, screen.x, screen.y, &from, 0, 0);
    }
    const wxImage image = shot.ConvertToImage();
    // The cut-out has to lie within the image, so the enlarged rectangle is clipped to the screen.
    SaveImage(image.GetSubImage(wxRect(band).Inflate(20).Intersect(wxRect(screen))), "outline");
    // The checks below work on the copy, so the button can go up first.
    ui.Release();
    qmtest::Settle();
    // Expects white where x + y is even and black where it is odd, in screen coordinates. A plain
    // white or black background would match only every second pixel and so cannot pass for the
    // outline.
    const auto dotted = [&](int x, int y) {
        return PixelAt(image, x, y) == ((x + y) % 2 == 0 ? 0xFFFFFFu : 0x000000u);
    };
    struct Edge {
        const char* name;
        wxPoint from;
        wxPoint step;
        int length;
    };
    // The right and bottom corners of a wxRect are its last pixels inside, so width or height
    // steps from a corner cover the edge with both its ends.
    const Edge edges[] = {{"top", band.GetTopLeft(), {1, 0}, band.width},
                          {"bottom", band.GetBottomLeft(), {1, 0}, band.width},
                          {"left", band.GetTopLeft(), {0, 1}, band.height},
                          {"right", band.GetTopRight(), {0, 1}, band.height}};
    for (const Edge& e : edges) {
        // Counts the wrong pixels and reports once per edge instead of once per pixel.
        int missing = 0;
        for (int i = 0; i < e.length; ++i)
            missing += !dotted(e.from.x + i * e.step.x, e.from.y + i * e.step.y);
        EXPECT_EQ(0, missing) << e.name << " edge of " << e.length << " pixels";
    }
    // On release the window takes over exactly the size that the outline showed.
    EXPECT_EQ(band.GetSize(), w.GetSize());
}

TEST_F(DiagramInteractionTest, ReadoutSelectLabelLegendOnTopAndDeleteAll) {
    ProbeWindow& w = BuildProbe();
    Select();
    // The mouse readout: the values under the mouse in field 1, empty outside the plot area.
    const wxPoint inside = PlotPoint(0.5, 0.25);
    ui.MoveTo(w, inside);
    // The expected text is made with the window's own parser and scaling, so it follows the number
    // format and the list separator in use.
    ZTPStr x, y;
    w.Parser.FormatValue(x, w.Diagram1.PixelToX(inside.x), 0, 0);
    w.Parser.FormatValue(y, w.Diagram1.PixelToY(inside.y), 0, 0);
    EXPECT_EQ(wxString(L" X:") + x.c_str() + w.Parser.ListSeparator.c_str() + L" Y:" + y.c_str(),
              mine.status[1]);
    ui.MoveTo(w, wxPoint(3, 3));
    EXPECT_TRUE(mine.status[1].empty());

    // "Select label" lists every text in list order, then opens the label menu at the mouse.
    LabelArrObj& labels = w.DiagData.Labels;
    // The new entry becomes the current one. Its flag puts it in the second diagram, which the
    // check on deleting all labels relies on.
    labels.AppendNew();
    labels.Current().Text = L"second";
    labels.Current().Flags = LabelObj::SecondPlot;
    w.SelectedLabel = nullptr;
    wxArrayString offered;
    {
        ModalAnswer choose([&](wxDialog* dialog) {
            auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
            EXPECT_NE(nullptr, choice);
            if (!choice) return int(wxID_CANCEL);
            for (const LabelObj& l : labels) offered.Add(l.Text.c_str());
            // Index 1 is the second entry of the choice, the label "second" that was appended
            // last.
            choice->SetSelection(1);
            return int(wxID_OK);
        });
        const int popups = w.popupCount;
        Command("ICM_SELECTLABEL");
        EXPECT_EQ(popups + 1, w.popupCount);
    }
    EXPECT_EQ(2u, offered.size());
    EXPECT_EQ(&labels.Current(), w.SelectedLabel);
    EXPECT_EQ(wxString("second"), wxString(w.SelectedLabel->Text.c_str()));
    EXPECT_TRUE(w.HasItem("CMD_MOVELABEL"));

    // "Delete all labels" removes only the labels of the selected diagram.
    Command("CMD_DELALLLABELS");
    // "peak" belonged to the selected first diagram and is gone; the label of the second diagram
    // remains.
    ASSERT_EQ(1, labels.Count());
    EXPECT_EQ(wxString("second"), wxString(labels.Ahead(0)->Text.c_str()));
    EXPECT_EQ(nullptr, w.SelectedLabel);

    // "Legend on top" puts the legend back to its standard place either way.
    w.DiagData.LegX = -1200;
    w.DiagData.LegY = 300;
    Command("CMD_LEGENDONTOP", true);
    EXPECT_EQ(0x2, w.DiagData.AutoMode & 0x2);
    EXPECT_EQ(0, w.DiagData.LegX);
    EXPECT_EQ(0, w.DiagData.LegY);
    w.DiagData.LegX = -500;
    Command("CMD_LEGENDONTOP", false);
    EXPECT_EQ(0, w.DiagData.AutoMode & 0x2);
    EXPECT_EQ(0, w.DiagData.LegX);
}

TEST_F(DiagramInteractionTest, ShiftUpAndDownChooseTheDiagramWhenTwoAreShown) {
    // Changed in stored before the window is built; the assertion on SecondDiagramOn confirms that
    // two diagrams are really shown.
    for (PlotRec& p : stored.Plot) p.Conversion = 0;
    ProbeWindow& w = BuildProbe();
    ASSERT_TRUE(w.SecondDiagramOn());
    Select();
    ui.Key(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_EQ(1, w.GetSelectedDiagram());
    ui.Key(WXK_UP, wxMOD_SHIFT);
    EXPECT_EQ(0, w.GetSelectedDiagram());
    // A zoom in diagram 2 changes only its own ranges.
    ui.Key(WXK_DOWN, wxMOD_SHIFT);
    mine.zoomTool = true;
    const double first = w.DiagData.Plot[0].XAxis.Skal[0].Max;
    const QMDiagObj& d = w.Diagram2;
    // PlotPoint works on the first diagram, so the point at a quarter of the second one's width
    // and height is computed here. The drag of 80 by 40 pixels is long enough to count as a zoom.
    const wxPoint a(d.Left + (d.Right - d.Left) / 4, d.Top + (d.Bottom - d.Top) / 4);
    ui.Drag(w, a, a + wxPoint(80, 40));
    EXPECT_EQ(1, w.GetSelectedDiagram());
    EXPECT_EQ(first, w.DiagData.Plot[0].XAxis.Skal[0].Max);
    EXPECT_LT(w.DiagData.Plot[1].XAxis.Skal[0].Max, first);
}
