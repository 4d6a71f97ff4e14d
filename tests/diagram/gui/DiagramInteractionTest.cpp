#include "controls/ResizeGeometry.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/TQMLabelDlg.h"
#include "expr/QMSettings.h"
#include "tests/diagram/gui/DiagramWindowFixture.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Answers every modal dialog with the result of its function; the dialog is never shown.
class ModalAnswer : public wxModalDialogHook {
public:
    explicit ModalAnswer(std::function<int(wxDialog*)> answer) : answer_(std::move(answer)) {
        Register();
    }
    ~ModalAnswer() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override { return answer_(dialog); }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog*)> answer_;
};

class InteractionServices : public FakeServices {
public:
    bool IsZoomInToolChecked() override { return zoomTool; }
    wxMenu* LoadDiagramMenu(bool withEditItems) override {
        if (noGraphMenu) return new wxMenu;
        return DiagramServices::LoadDiagramMenu(withEditItems);
    }
    bool zoomTool = false;
    bool noGraphMenu = false;
};

// The window with its popups and dialog seams watched.
class ProbeWindow : public TQMGraphControl {
public:
    using TQMGraphControl::TQMGraphControl;
    void DoPopupMenu(wxMenu& menu, const wxPoint&) override {
        popups.push_back(&menu);
        menuActiveInside = MenuActive;
        if (duringPopup) duringPopup(menu);
        popups.back() = nullptr;  // deleted after the popup
        ++popupCount;
        lastItems.clear();
        for (wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator()) lastItems.push_back(item->GetId());
    }
    void OnGraphOptions() override { ++graphOptions; }
    void EditDiagramProperties(bool title, int) override { titleHits += title ? 1 : 0; ++properties; }
    bool HasItem(const char* name) const {
        return std::find(lastItems.begin(), lastItems.end(), XRCID(name)) != lastItems.end();
    }

    std::vector<wxMenu*> popups;
    std::vector<int> lastItems;
    int popupCount = 0;
    bool menuActiveInside = false;
    std::function<void(wxMenu&)> duringPopup;
    int graphOptions = 0, properties = 0, titleHits = 0;
};

class DiagramInteractionTest : public DiagramWindowTest {
protected:
    void SetUp() override {
        DiagramWindowTest::SetUp();
        static bool loaded = false;
        if (!loaded) {
            wxXmlResource::Get()->InitAllHandlers();
            ASSERT_TRUE(wxXmlResource::Get()->Load(QM_RESOURCE_FILE));
            loaded = true;
        }
        previous_ = SetDiagramServices(&mine);
        Settings().UndoCount = 20;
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
        AddGraph(MakeCurve(L"line", 11, 0.0, 1.0, [](double x) { return x / 10; }, 0x008000));
        AddGraph(MakeCurve(L"sine", 41, 0.0, 0.25, [](double x) { return std::sin(x); }, 0x800000));
        AddGraph(MakeCurve(L"para", 21, 0.0, 0.5, [](double x) { return (x - 5) * (x - 5) / 20 - 1; }, 0x000080));
        stored.Labels.AppendNew();
        LabelObj& label = stored.Labels.Current();
        label.Text = L"peak";
        label.Flags = 0x10 | 0x04;
        label.XPos = 3;
        label.YPos = 1;
        probe = new ProbeWindow(&Page(), 1, stored, documentParser, wxPoint(10, 10),
                                wxSize(500, 354), wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE);
        window = probe;
        qmtest::Settle();
        Shot();
        return *probe;
    }

    void Select() {
        if (!probe->IsSelected()) ui.Click(*probe, wxPoint(250, 340));
        ASSERT_TRUE(qmtest::PumpUntil([&] { return probe->IsSelected() && probe->HasFocus(); }));
        Shot();
    }

    wxPoint LegendItem(int n) {
        const MenueItemObj& item = probe->FunctionMenu.Items[n - 1];
        return {probe->FunctionMenu.Left + (item.Left + item.Right) / 2,
                probe->FunctionMenu.Top + (item.Top + item.Bottom) / 2};
    }
    // A point of the legend outside its items.
    wxPoint LegendFrame() {
        const FunkMenueObj& m = probe->FunctionMenu;
        for (int y = m.Top; y <= m.Bottom; ++y)
            for (int x = m.Left; x <= m.Right; ++x)
                if (m.HitTest(x, y) == FunkMenueObj::HitSelector) return {x, y};
        ADD_FAILURE() << "no free point in the legend";
        return {};
    }
    wxPoint LabelPoint() {
        LabelObj& label = probe->DiagData.Labels.Current();
        const wxPoint p = probe->GetLabelPosition(label, true);
        return {p.x + label.Width / 2, p.y + label.Height / 2};
    }
    wxPoint PlotPoint(double fx, double fy) {
        const QMDiagObj& d = probe->Diagram1;
        return {d.Left + static_cast<int>((d.Right - d.Left) * fx),
                d.Top + static_cast<int>((d.Bottom - d.Top) * fy)};
    }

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
    int32_t legX = data.LegX;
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
         {-50, 0}, false, 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select();
        mine.zoomTool = c.zoom;
        const wxPoint from = c.from();
        const int undo = w.UndoIndex;
        const int mods = modified;
        const LabelObj label = data.Labels.Current();
        const double xMax = data.Plot[0].XAxis.Skal[0].Max;
        const unsigned trace = w.Diagram1.TracePoint;
        const wxSize size = w.GetSize();
        ui.MoveTo(w, from);
        ui.Press();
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
            EXPECT_EQ(c.committed, data.LegX != legX);
            if (c.committed) {
                const wxSize client = w.GetClientSize();
                EXPECT_EQ(legX - 60 * 10000 / client.x, data.LegX);
                EXPECT_EQ(7070 * 30 / client.y, data.LegY);
            }
            legX = data.LegX;
            break;
        case DiagramDrag::DragLabel: {
            const LabelObj& now = data.Labels.Current();
            EXPECT_EQ(c.committed, now.XOffs != label.XOffs);
            if (c.committed) {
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
                EXPECT_EQ(1, diagModified);
            }
            break;
        case DiagramDrag::DragGraph: EXPECT_EQ(2, data.AkGraph); break;
        default: EXPECT_EQ(size - wxSize(50, 0), w.GetSize()); break;
        }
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
    const wxPoint a = PlotPoint(0.2, 0.3), b = PlotPoint(0.7, 0.8);
    ui.Drag(w, a, b);
    const PlotRec forward = w.DiagData.Plot[0];
    EXPECT_NE(original.XAxis.Skal[0].Max, forward.XAxis.Skal[0].Max);
    w.UndoRedo(false);
    EXPECT_EQ(original.XAxis.Skal[0].Max, w.DiagData.Plot[0].XAxis.Skal[0].Max);
    EXPECT_EQ(original.YAxis.Skal[0].Min, w.DiagData.Plot[0].YAxis.Skal[0].Min);
    Shot();
    ui.Drag(w, b, a);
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
        ui.MoveTo(w, from + wxPoint(40, 30));
        ASSERT_TRUE(w.IsTracking());
        wxMouseCaptureLostEvent lost(w.GetId());
        lost.SetEventObject(&w);
        w.GetEventHandler()->ProcessEvent(lost);
        EXPECT_FALSE(w.IsTracking());
        EXPECT_FALSE(w.HasCapture());
        EXPECT_FALSE(w.GetTrackBand().IsShown());
        EXPECT_EQ(8u, w.GetInvertLayer().Shapes().size()) << "the bands are erased";
        ui.Release();
        EXPECT_EQ(undo, w.UndoIndex);
        EXPECT_EQ(pos, w.GetPosition());
        EXPECT_EQ(legX, w.DiagData.LegX);
        EXPECT_EQ(xOffs, w.DiagData.Labels.Ahead(0)->XOffs);
        EXPECT_EQ(xMax, w.DiagData.Plot[0].XAxis.Skal[0].Max);
    }
}
