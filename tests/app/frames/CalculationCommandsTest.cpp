// The graph calculation commands as a user meets them: a definition typed into the function
// editor, the command's key, the graph in the active diagram window; the update of all graphs
// after a change, a long calculation cancelled half way, and a faulty term whose error position
// the caret is put on.

#include "FramesFixture.h"
#include "app/TQMBerechnenDlg.h"
#include "diagram/gui/TQMGraphControl.h"
#include "editor/gui/TQMEquationsControl.h"
#include "document/PlotScales.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/progdlg.h>
#include <wx/textdlg.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <cmath>
#include <functional>

namespace {

// Answers the name questions (text entries) and the message boxes of the calculation commands:
// each with the next scripted reply; anything unscripted fails the test.
class CalcDialogs : public wxModalDialogHook {
public:
    struct Reply {
        int id;
        wxString text;
    };
    CalcDialogs() { Register(); }
    ~CalcDialogs() override { Unregister(); }

    void Answer(int id, const wxString& text = wxEmptyString) { replies_.push_back({id, text}); }
    bool AllUsed() const { return replies_.empty(); }
    std::vector<wxString> messages;
    std::vector<wxString> questions;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) messages.push_back(box->GetMessage());
        auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (entry) questions.push_back(entry->GetTitle());
        if (replies_.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle().utf8_str().data() << " "
                          << (messages.empty() ? "" : messages.back().utf8_str().data());
            return wxID_CANCEL;
        }
        const Reply reply = replies_.front();
        replies_.pop_front();
        if (entry) entry->SetValue(reply.text);
        return reply.id;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<Reply> replies_;
};

// What the window shows now, without pumping events (for a window inside a running loop).
void SaveWindowNow(wxWindow& window, const std::string& label) {
    const char* dir = std::getenv("QM_TEST_SCREENSHOTS");
    if (!dir || !*dir) return;
    const wxSize size = window.GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxClientDC source(&window);
        wxMemoryDC target(bitmap);
        target.Blit(0, 0, size.x, size.y, &source, 0, 0);
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    bitmap.ConvertToImage().SaveFile(
        wxString::Format("%s/%s.%s-%s.png", dir, info->test_suite_name(), info->name(), label), wxBITMAP_TYPE_PNG);
}

// Every progress dialog window that appears, with the time since the recorder was made (the
// toolkit shows it while it is still being made, as its generic base).
class ProgressWindows : public wxEventFilter {
public:
    ProgressWindows() { wxEvtHandler::AddFilter(this); }
    ~ProgressWindows() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() &&
            dynamic_cast<wxGenericProgressDialog*>(event.GetEventObject()))
            shownAt.push_back(clock.Time());
        return Event_Skip;
    }
    std::vector<long> shownAt;
    wxStopWatch clock;
};

class CalculationCommands : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        // Room for the editor's first lines and the whole diagram window below them.
        frameSize_ = Main().GetSize();
        Main().SetSize(wxSize(900, 760));
        qmtest::Settle();
        if (!keepDefaultDiagram_) RemoveDefaultDiagrams();
        TQMGraphControl::SetScreenAntialiasing(false);
        stored_.SetDefaults();
        // x 0..10, y -2..2, fixed ranges, so a value has a known pixel.
        stored_.AutoMode = 0;
        for (PlotRec& plot : stored_.Plot) {
            plot.XAxis.Skal[0].Min = 0;
            plot.XAxis.Skal[0].Max = 10;
            plot.YAxis.Skal[0].Min = -2;
            plot.YAxis.Skal[0].Max = 2;
        }
    }
    void TearDown() override {
        TQMBerechnenDlg::SetShowDelay(TQMBerechnenDlg::DefaultShowDelay);
        TQMGraphControl::SetScreenAntialiasing(true);
        AppFrames::TearDown();
        Main().SetSize(frameSize_);
    }

    // The new document's own diagram has automatic ranges; these tests place their own diagrams
    // with known ranges instead.
    void RemoveDefaultDiagrams() {
        std::vector<wxWindow*> diagrams;
        for (wxWindow* child : Editor().GetChildren())
            if (dynamic_cast<TQMGraphControl*>(child)) diagrams.push_back(child);
        for (wxWindow* diagram : diagrams) delete diagram;
        qmtest::Settle();
    }

    // A diagram window with fixed ranges, made active as its focus would make it.
    TQMGraphControl& AddDiagram() {
        auto* diagram = new TQMGraphControl(&Editor(), 2001, stored_, *Document().Parser, wxPoint(20, 70),
                                            wxSize(500, 354), wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE);
        View()->SetActiveDiagram(diagram);
        qmtest::Settle();
        return *diagram;
    }

    void Type(const char* text) {
        wxUIActionSimulator sim;
        sim.Text(text);
        qmtest::Settle();
    }
    // Types the lines into the empty function editor, the caret left on the last one.
    void TypeLines(const std::vector<const char*>& lines) {
        FocusOn(Editor());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) ui.Key(WXK_RETURN);
            Type(lines[i]);
        }
    }
    // The caret's line replaced by text (the caret stays on it).
    void RetypeLine(const char* text) {
        ui.Key(WXK_HOME);
        ui.Key(WXK_END, wxMOD_SHIFT);
        Type(text);
    }
    void NewGraph() { ui.Key('G', wxMOD_CONTROL); }
    void UpdateGraph() { ui.Key('K', wxMOD_CONTROL); }
    void UpdateAllGraphs() { ui.Key('L', wxMOD_CONTROL); }
    // The progress dialog's window while a calculation shows it.
    wxProgressDialog* ProgressWindow() { return View()->calcDlg ? View()->calcDlg->Window() : nullptr; }

    static wxImage Shot(TQMGraphControl& diagram) {
        diagram.Refresh(false);
        diagram.Update();
        qmtest::Settle();
        return qmtest::CaptureClient(diagram);
    }
    static uint32_t PixelAt(const wxImage& image, int x, int y) {
        return static_cast<uint32_t>(image.GetRed(x, y) | (image.GetGreen(x, y) << 8) | (image.GetBlue(x, y) << 16));
    }
    // How many of the sample points of y = f(x) have a pixel of the colour within 2 pixels of
    // where the diagram puts them.
    static int PointsDrawn(TQMGraphControl& diagram, const wxImage& image, uint32_t colour,
                           const std::function<double(double)>& f, int samples) {
        int hits = 0;
        for (int i = 0; i < samples; ++i) {
            const double x = 0.25 + 9.5 * i / (samples - 1);
            const int px = diagram.Diagram1.XToPixel(x);
            const int py = diagram.Diagram1.YToPixel(f(x));
            bool hit = false;
            for (int dy = -2; dy <= 2 && !hit; ++dy)
                for (int dx = -2; dx <= 2 && !hit; ++dx)
                    hit = image.GetSize() != wxSize() && wxRect(image.GetSize()).Contains(px + dx, py + dy) &&
                          PixelAt(image, px + dx, py + dy) == colour;
            hits += hit;
        }
        return hits;
    }
    static std::vector<std::wstring> GraphNames(TQMGraphControl& diagram) {
        std::vector<std::wstring> names;
        for (const GraphDataObj& graph : diagram.DiagData.Graphs.Graphs()) names.emplace_back(graph.Name);
        return names;
    }

    DiagDataObj stored_;
    CalcDialogs dialogs_;
    wxSize frameSize_;
    bool keepDefaultDiagram_ = false;
};

// As a user meets it: a new document with its own diagram, no window made by the test.
class CalculationInNewDocument : public CalculationCommands {
protected:
    CalculationInNewDocument() { keepDefaultDiagram_ = true; }
};

// The same in a document read from its file, whose function list the file replaced.
TEST_F(CalculationInNewDocument, AnOpenedDocumentCalculatesItsLines) {
    TypeLines({"[f] = SIN(X)"});
    TempFolder folder;
    const wxString path = folder / "sine.mcx";
    ASSERT_TRUE(Document().OnSaveDocument(path));
    CloseAll();
    ASSERT_TRUE(Manager().CreateDocument(path, wxDOC_SILENT));
    qmtest::Settle();
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    FocusOn(Editor());
    ui.Key(WXK_END, wxMOD_CONTROL);
    ui.Key(WXK_UP);
    NewGraph();
    ASSERT_EQ(std::vector<std::wstring>{L"f"}, GraphNames(*diagram));
    GraphDataObj* graph = diagram->FindGraphByName(L"f");
    ASSERT_GT(graph->PointCount, 1u);
    EXPECT_NEAR(std::sin(graph->X[1]), graph->Y[1].real(), 1e-12);
    EXPECT_TRUE(dialogs_.AllUsed());
}

TEST_F(CalculationInNewDocument, TheTypedFunctionAppearsInTheDocumentsOwnDiagram) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram) << "a new document brings its diagram";
    TypeLines({"[f] = SIN(X)"});
    NewGraph();
    ASSERT_EQ(std::vector<std::wstring>{L"f"}, GraphNames(*diagram));
    GraphDataObj* graph = diagram->FindGraphByName(L"f");
    ASSERT_GT(graph->PointCount, 1u);
    const wxImage image = Shot(*diagram);
    const auto onCurve = [](double x) { return std::sin(x); };
    int hits = 0;
    for (unsigned i = 0; i < graph->PointCount; i += graph->PointCount / 20) {
        const int px = diagram->Diagram1.XToPixel(graph->X[i]);
        const int py = diagram->Diagram1.YToPixel(onCurve(graph->X[i]));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (wxRect(image.GetSize()).Contains(px + dx, py + dy) &&
                    PixelAt(image, px + dx, py + dy) == graph->Color) {
                    ++hits;
                    dx = dy = 3;
                }
    }
    EXPECT_GE(hits, 18) << "the curve passes where sin does, in the ranges the diagram chose";
    qmtest::SaveScreenshot(Main(), "new-document");
}

TEST_F(CalculationCommands, TheNewGraphKeyDrawsTheTypedFunctionInTheActiveDiagram) {
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"[f] = SIN(X)"});
    ASSERT_TRUE(Editor().Lines().IsLineChanged(1));
    NewGraph();

    ASSERT_EQ(std::vector<std::wstring>{L"f"}, GraphNames(diagram));
    GraphDataObj* graph = diagram.FindGraphByName(L"f");
    ASSERT_EQ(200u, graph->PointCount);
    EXPECT_NEAR(std::sin(graph->X[150]), graph->Y[150].real(), 1e-12);
    EXPECT_TRUE(Document().IsModified());
    EXPECT_FALSE(Editor().Lines().IsLineChanged(1)) << "the calculation clears the line's mark";
    EXPECT_TRUE(diagram.UndoIndex > 0) << "the graph can be taken back";
    EXPECT_EQ(nullptr, View()->calcDlg);

    const wxImage image = Shot(diagram);
    EXPECT_GE(PointsDrawn(diagram, image, graph->Color, [](double x) { return std::sin(x); }, 20), 19);
    EXPECT_LE(PointsDrawn(diagram, image, graph->Color, [](double x) { return std::sin(x) + 1.0; }, 20), 4)
        << "the curve is not drawn where it does not pass";
    qmtest::SaveScreenshot(Main(), "sine");
    EXPECT_TRUE(dialogs_.AllUsed());
}

TEST_F(CalculationCommands, AFamilyOverTheHelperVariableGivesOneCurveForEachValue) {
    stored_.Hi.Mode = HiParamRec::Parameter;
    stored_.Hi.Start = 1;
    stored_.Hi.End = 3;
    stored_.Hi.Step = 1;
    stored_.Hi.Label = L"a";
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"[g] = HI*SIN(X)/2"});
    NewGraph();

    const std::vector<std::wstring> names = GraphNames(diagram);
    ASSERT_EQ(3u, names.size());
    const wxImage image = Shot(diagram);
    for (int k = 1; k <= 3; ++k) {
        GraphDataObj* curve = diagram.FindGraphByName(names[k - 1].c_str());
        EXPECT_NE(std::wstring::npos, names[k - 1].find(L"g a=")) << names[k - 1];
        EXPECT_NEAR(k * std::sin(curve->X[50]) / 2, curve->Y[50].real(), 1e-12);
        EXPECT_GE(PointsDrawn(diagram, image, curve->Color, [k](double x) { return k * std::sin(x) / 2; }, 20), 18)
            << "curve " << k;
    }
    qmtest::SaveScreenshot(Main(), "family");

    // The family is updated from any of its curves: the first one is the graph the batch finds.
    RetypeLine("[g] = -HI*SIN(X)/2");
    UpdateAllGraphs();
    EXPECT_EQ(3u, GraphNames(diagram).size());
    GraphDataObj* first = diagram.FindGraphByName(names[0].c_str());
    EXPECT_NEAR(-std::sin(first->X[50]) / 2, first->Y[50].real(), 1e-12);
}

TEST_F(CalculationCommands, TheDialogNamesTheRoundOfTheFamilyItComputes) {
    stored_.Hi.Mode = HiParamRec::Parameter;
    stored_.Hi.Start = 1;
    stored_.Hi.End = 3;
    stored_.Hi.Step = 1;
    stored_.Points = 300000;
    AddDiagram();
    TypeLines({"[g] = HI*SIN(X)/2"});
    TQMBerechnenDlg::SetShowDelay(std::chrono::milliseconds(0));  // shown from the first tenth on
    std::vector<wxString> shown;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxProgressDialog* dialog = ProgressWindow();
        if (!dialog || dialog->GetMessage().empty()) return;  // not started yet
        if (shown.empty() || shown.back() != dialog->GetMessage()) shown.push_back(dialog->GetMessage());
    });
    timer.Start(2);
    NewGraph();
    timer.Stop();
    EXPECT_EQ((std::vector<wxString>{"Value calculation - parameter 1", "Value calculation - parameter 2",
                                     "Value calculation - parameter 3"}),
              shown);
}

TEST_F(CalculationCommands, UpdatingTheCurrentCurveOfAFamilyFromTheDiagramUpdatesTheFamily) {
    stored_.Hi.Mode = HiParamRec::Parameter;
    stored_.Hi.Start = 1;
    stored_.Hi.End = 2;
    stored_.Hi.Step = 1;
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"[g] = HI*SIN(X)/2", "[h] = X/5"});
    ui.Key(WXK_UP);
    NewGraph();
    ASSERT_EQ(2u, GraphNames(diagram).size());
    RetypeLine("[g] = -HI*SIN(X)/2");
    ui.Key(WXK_DOWN);

    FocusOn(diagram);
    ASSERT_NE(nullptr, diagram.GetCurrentGraphName());
    EXPECT_NE(std::wstring::npos, std::wstring(diagram.GetCurrentGraphName()).find(L"g Hi="));
    UpdateGraph();
    EXPECT_TRUE(dialogs_.messages.empty());
    ASSERT_EQ(2u, GraphNames(diagram).size());
    for (const GraphDataObj& curve : diagram.DiagData.Graphs.Graphs())
        EXPECT_GT(0.0, curve.Y[20].real()) << curve.Name;
    unsigned start = 0;
    unsigned end = 0;
    Editor().GetSelection(start, end);
    EXPECT_EQ(0u, start) << "the caret at the start of the function's line";
    EXPECT_EQ("1,0", wxGetApp().StatusBar->GetStatusText(1)) << "and its position in the status bar";
}

TEST_F(CalculationCommands, UpdatingAGraphThatNoFunctionDrewFromTheDiagramComputesNothing) {
    GraphDataObj loaded;
    loaded.SetName(L"measured");
    loaded.SetPointCount(2);
    loaded.X[1] = 1;
    stored_.Graphs.AppendGraph(loaded, false);
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"[f] = SIN(X)"});
    FocusOn(diagram);
    ASSERT_EQ(std::wstring(L"measured"), diagram.GetCurrentGraphName());
    dialogs_.Answer(wxID_OK);
    UpdateGraph();
    ASSERT_EQ(1u, dialogs_.messages.size());
    EXPECT_EQ("Graph specified as function parameter not found in current diagram !", dialogs_.messages[0]);
    EXPECT_EQ(std::vector<std::wstring>{L"measured"}, GraphNames(diagram));
}

TEST_F(CalculationCommands, UpdatingAFunctionWithoutAGraphAsksBeforeCreatingIt) {
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"[f] = SIN(X)"});
    dialogs_.Answer(wxID_NO);
    UpdateGraph();
    ASSERT_EQ(1u, dialogs_.messages.size());
    EXPECT_EQ("Graph with name 'f' not found, create new graph ?", dialogs_.messages[0]);
    EXPECT_TRUE(GraphNames(diagram).empty());
    dialogs_.Answer(wxID_YES);
    UpdateGraph();
    EXPECT_EQ(std::vector<std::wstring>{L"f"}, GraphNames(diagram));
    EXPECT_TRUE(dialogs_.AllUsed());
}

TEST_F(CalculationCommands, AnErrorInTheMiddleOfACurveKeepsThePointsBeforeItAndIsReported) {
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"[r] = ASIN(X/4-1)"});
    dialogs_.Answer(wxID_NO);
    NewGraph();
    ASSERT_EQ(1u, dialogs_.messages.size());
    EXPECT_EQ("Parameter out of valid range !\n\nShow error position ?", dialogs_.messages[0]);
    ASSERT_EQ(std::vector<std::wstring>{L"r"}, GraphNames(diagram));
    GraphDataObj* graph = diagram.FindGraphByName(L"r");
    EXPECT_LE(graph->X[graph->PointCount - 1], 8.0);
    EXPECT_GT(graph->X[graph->PointCount - 1], 7.9);
    qmtest::SaveScreenshot(Main(), "error");
}

TEST_F(CalculationCommands, TheBatchVisitsOnlyDiagramsThatUpdateThemselves) {
    TQMGraphControl& first = AddDiagram();
    stored_.AutoUpdate = 0;
    TQMGraphControl& manual = AddDiagram();
    manual.Move(wxPoint(540, 70));
    View()->SetActiveDiagram(&first);
    TypeLines({"[f] = SIN(X)"});
    NewGraph();
    View()->SetActiveDiagram(&manual);  // takes the focus, as a click on it would
    FocusOn(Editor());
    NewGraph();
    RetypeLine("[f] = COS(X)");
    View()->UpdateGraphs(false);
    EXPECT_NEAR(1.0, first.FindGraphByName(L"f")->Y[0].real(), 1e-12) << "recomputed";
    EXPECT_NEAR(0.0, manual.FindGraphByName(L"f")->Y[0].real(), 1e-12) << "left as it was";
    EXPECT_EQ(&manual, View()->activeDiagram) << "the active diagram stays";
    EXPECT_FALSE(Editor().Lines().IsLineChanged(1));
}

TEST_F(CalculationCommands, UpdatingAllGraphsAfterAChangeRedrawsTheCurveInItsPlace) {
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"[f] = SIN(X)", "[h] = X/5"});
    NewGraph();  // h: the caret line
    ui.Key(WXK_UP);
    NewGraph();  // f
    ASSERT_EQ((std::vector<std::wstring>{L"h", L"f"}), GraphNames(diagram));
    const int undoBefore = diagram.UndoIndex;

    RetypeLine("[f] = COS(X)");
    UpdateAllGraphs();
    ASSERT_EQ((std::vector<std::wstring>{L"h", L"f"}), GraphNames(diagram)) << "replaced, not added";
    GraphDataObj* f = diagram.FindGraphByName(L"f");
    EXPECT_NEAR(std::cos(f->X[10]), f->Y[10].real(), 1e-12);
    EXPECT_EQ(undoBefore + 1, diagram.UndoIndex) << "one undo state for the whole update";
    EXPECT_EQ(&Editor(), wxWindow::FindFocus());
    const wxImage image = Shot(diagram);
    EXPECT_GE(PointsDrawn(diagram, image, f->Color, [](double x) { return std::cos(x); }, 20), 19);
    EXPECT_GE(PointsDrawn(diagram, image, diagram.FindGraphByName(L"h")->Color, [](double x) { return x / 5; }, 20), 19);
    qmtest::SaveScreenshot(Main(), "updated");
    EXPECT_TRUE(dialogs_.AllUsed());
}

// Update all graphs computes the active diagram's graphs and those of every other diagram that
// updates itself, which see the same changed definitions.
TEST_F(CalculationCommands, UpdatingAllGraphsAlsoUpdatesTheOtherDiagramsThatUpdateThemselves) {
    TQMGraphControl& first = AddDiagram();
    TQMGraphControl& second = AddDiagram();
    second.Move(wxPoint(540, 70));
    View()->SetActiveDiagram(&first);
    TypeLines({"[p] = 1", "[f] = [p]*X/10"});
    NewGraph();
    View()->SetActiveDiagram(&second);
    FocusOn(Editor());
    NewGraph();
    ASSERT_NE(nullptr, first.FindGraphByName(L"f"));
    ASSERT_NE(nullptr, second.FindGraphByName(L"f"));

    ui.Key(WXK_UP);
    RetypeLine("[p] = 2");
    UpdateAllGraphs();
    EXPECT_EQ(&second, View()->activeDiagram);
    for (TQMGraphControl* diagram : {&first, &second}) {
        SCOPED_TRACE(diagram == &first ? "the other diagram" : "the active diagram");
        const GraphDataObj* f = diagram->FindGraphByName(L"f");
        ASSERT_NE(nullptr, f);
        EXPECT_NEAR(f->X[10] / 5, f->Y[10].real(), 1e-12);
    }
    // The other diagram, wholly in view, draws the new curve.
    const wxImage image = Shot(first);
    EXPECT_GE(PointsDrawn(first, image, first.FindGraphByName(L"f")->Color, [](double x) { return x / 5; }, 20), 19);
    qmtest::SaveScreenshot(Main(), "both-updated");
    EXPECT_TRUE(dialogs_.AllUsed());
}

// Ctrl+L from the diagram or the text leaves the keyboard with the text; from an equations
// window the user goes on typing there, not in a definition they never touched.
TEST_F(CalculationCommands, UpdatingAllGraphsLeavesTheKeyboardInTheEquationsWindowThatHadIt) {
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"[f] = SIN(X)"});
    NewGraph();
    ASSERT_NE(nullptr, diagram.FindGraphByName(L"f"));
    TQMEquationsControl* equations =
        View()->CreateEquationsWindow(wxPoint(560, 70), wxSize(220, 90), TQMView::EquationsContent());
    qmtest::Settle();
    TQMEdit& pane = *equations->Pane();
    ui.Click(pane, wxPoint(20, 10));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == &pane; }));
    const std::wstring page = Editor().GetPlainText();

    UpdateAllGraphs();
    Type("5");
    EXPECT_EQ(page, std::wstring(Editor().GetPlainText())) << "a key went into the definitions";
    EXPECT_EQ(&pane, wxWindow::FindFocus());
    FastString<wchar_t> text;
    equations->GetText(text);
    EXPECT_EQ(L"5", std::wstring(text.c_str()));

    FocusOn(diagram);
    UpdateAllGraphs();
    EXPECT_EQ(&Editor(), wxWindow::FindFocus()) << "from the diagram the text takes the keyboard";
    EXPECT_TRUE(dialogs_.AllUsed());
}

TEST_F(CalculationCommands, TheProgressDialogRunsNothingBeforeItIsStartedAndReplacesTheFirstOfTwoNamesakes) {
    TQMGraphControl& diagram = AddDiagram();
    TQMBerechnenDlg idle(&Main(), 3007, "Calculate", Document().Parser.get());
    EXPECT_EQ(wxID_CANCEL, idle.ShowModal());
    EXPECT_EQ(nullptr, idle.Window());

    TypeLines({"[f] = X/5"});
    NewGraph();
    dialogs_.Answer(wxID_OK, "f");  // the name question of the second graph: kept
    dialogs_.Answer(wxID_CANCEL, "f");
    NewGraph();
    ASSERT_EQ(std::vector<std::wstring>{L"f"}, GraphNames(diagram)) << "cancelled: nothing added";
    GraphDataObj twin = *diagram.FindGraphByName(L"f");
    diagram.DiagData.Graphs.AppendGraph(twin, false);
    RetypeLine("[f] = -X/5");
    UpdateGraph();
    std::vector<double> slopes;
    for (const GraphDataObj& graph : diagram.DiagData.Graphs.Graphs()) slopes.push_back(graph.Y[10].real() / graph.X[10]);
    ASSERT_EQ(2u, slopes.size());
    EXPECT_NEAR(-0.2, slopes[0], 1e-12) << "the first of the two receives the result";
    EXPECT_NEAR(0.2, slopes[1], 1e-12);
}

TEST_F(CalculationCommands, AnUnnamedLineIsNamedBeforeItsGraphIsDrawn) {
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"X*X/20"});
    dialogs_.Answer(wxID_OK, "q");
    NewGraph();
    ASSERT_EQ(1u, dialogs_.questions.size());
    EXPECT_EQ(std::vector<std::wstring>{L"[q] = X*X/20"}, EditorLines());
    EXPECT_EQ(std::vector<std::wstring>{L"q"}, GraphNames(diagram));

    // Again in new-graph mode: the name is taken, so the diagram asks for another.
    dialogs_.Answer(wxID_OK, "q2");
    NewGraph();
    EXPECT_EQ((std::vector<std::wstring>{L"q", L"q2"}), GraphNames(diagram));
    EXPECT_TRUE(dialogs_.AllUsed());
}

TEST_F(CalculationCommands, CancellingTheNamePromptEndsTheCommandQuietly) {
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"X*X/20"});
    dialogs_.Answer(wxID_CANCEL);
    NewGraph();
    qmtest::Settle();
    EXPECT_EQ(1u, dialogs_.questions.size());
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().utf8_str().data();
    EXPECT_EQ(std::vector<std::wstring>{L"X*X/20"}, EditorLines());
    EXPECT_TRUE(GraphNames(diagram).empty());
    EXPECT_TRUE(dialogs_.AllUsed());
}

// Without a diagram the command says so at once, before it would ask for a name.
TEST_F(CalculationCommands, TheNewGraphKeyWithoutADiagramSaysOneIsNeeded) {
    for (const char* line : {"[f] = SIN(X)", "SIN(X)"}) {
        SCOPED_TRACE(line);
        TypeLines({line});
        const std::vector<std::wstring> before = EditorLines();
        dialogs_.Answer(wxID_OK);
        NewGraph();
        qmtest::Settle();
        EXPECT_TRUE(dialogs_.questions.empty()) << "no name is asked for";
        ASSERT_EQ(1u, dialogs_.messages.size());
        EXPECT_EQ("A graph is drawn in a diagram, and this document has none.\n"
                  "Insert one with Insert > New diagram window, then calculate the graph again.",
                  dialogs_.messages[0]);
        EXPECT_EQ(before, EditorLines());
        dialogs_.messages.clear();
        Editor().SetSelection(0, Editor().GetTextLength(), false);
        ui.Key(WXK_DELETE);
        qmtest::Settle();
    }
    EXPECT_TRUE(dialogs_.AllUsed());
}

// The advice followed to the letter: Insert > New diagram window, and the new-graph key pressed
// while the new diagram holds the keyboard draws the graph into it, the line named first when
// it has no name.
TEST_F(CalculationCommands, TheNewGraphKeyRightAfterANewDiagramDrawsIntoIt) {
    const struct {
        const char* line;
        const char* name;  // answered when the line has none
        const wchar_t* graph;
    } cases[] = {{"[f] = SIN(X)", nullptr, L"f"}, {"X*X/20", "q", L"q"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TypeLines({c.line});
        dialogs_.Answer(wxID_OK);
        NewGraph();
        ASSERT_EQ(1u, dialogs_.messages.size());
        EXPECT_NE(wxNOT_FOUND, dialogs_.messages[0].Find("Insert > New diagram window"));

        wxCommandEvent insert(wxEVT_MENU, XRCID("CMD_NEWDIAGRAM"));
        Main().ProcessWindowEvent(insert);
        qmtest::Settle();
        TQMGraphControl* diagram = View()->ActiveGraphControl();
        ASSERT_NE(nullptr, diagram);
        ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == diagram; }))
            << "the new diagram holds the keyboard";
        if (c.name) dialogs_.Answer(wxID_OK, c.name);
        NewGraph();
        EXPECT_EQ(std::vector<std::wstring>{c.graph}, GraphNames(*diagram));
        EXPECT_EQ(1u, dialogs_.messages.size()) << dialogs_.messages.back().utf8_str().data();
        EXPECT_TRUE(dialogs_.AllUsed());
        if (!c.name) qmtest::SaveScreenshot(Main(), "graph-in-new-diagram");

        RemoveDefaultDiagrams();
        dialogs_.messages.clear();
        FocusOn(Editor());
        Editor().SetSelection(0, Editor().GetTextLength(), false);
        ui.Key(WXK_DELETE);
        qmtest::Settle();
    }
}

// Update graph without a diagram says what is missing; with diagrams of which none is chosen (the
// active one was deleted) it says which to click, and doing so updates the graph there.
TEST_F(CalculationCommands, TheUpdateGraphKeyWithoutADiagramSaysWhatIsMissing) {
    TypeLines({"[f] = SIN(X)"});
    dialogs_.Answer(wxID_OK);
    UpdateGraph();
    ASSERT_EQ(1u, dialogs_.messages.size());
    EXPECT_EQ("A graph is updated in the diagram that holds it, and this document has no diagram.\n"
              "Insert one with Insert > New diagram window, then draw the graph with Calculate > New graph.",
              dialogs_.messages[0]);

    TQMGraphControl& kept = AddDiagram();
    delete &AddDiagram();
    qmtest::Settle();
    ASSERT_EQ(nullptr, View()->ActiveGraphControl());
    FocusOn(Editor());
    dialogs_.Answer(wxID_OK);
    UpdateGraph();
    ASSERT_EQ(2u, dialogs_.messages.size());
    EXPECT_EQ("No diagram is chosen for updating the graph.\n"
              "Click the diagram that holds the graph, then update the graph again in the function window.",
              dialogs_.messages[1]);
    EXPECT_TRUE(GraphNames(kept).empty());

    ui.Click(kept, wxPoint(kept.GetClientSize().x / 2, kept.GetClientSize().y / 2));
    qmtest::Settle();
    EXPECT_EQ(&kept, View()->ActiveGraphControl());
    FocusOn(Editor());
    dialogs_.Answer(wxID_YES);  // the graph is not there yet: made on the question
    UpdateGraph();
    ASSERT_EQ(3u, dialogs_.messages.size());
    EXPECT_EQ("Graph with name 'f' not found, create new graph ?", dialogs_.messages[2]);
    EXPECT_EQ(std::vector<std::wstring>{L"f"}, GraphNames(kept));
    EXPECT_TRUE(dialogs_.AllUsed());
}

TEST_F(CalculationCommands, AShortCalculationStoresItsGraphWithoutShowingTheDialog) {
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"[f] = SIN(X)"});
    ProgressWindows windows;
    NewGraph();
    EXPECT_TRUE(windows.shownAt.empty()) << "no dialog flashes up";
    ASSERT_EQ(std::vector<std::wstring>{L"f"}, GraphNames(diagram));
    GraphDataObj* graph = diagram.FindGraphByName(L"f");
    ASSERT_EQ(200u, graph->PointCount);
    EXPECT_NEAR(std::sin(graph->X[199]), graph->Y[199].real(), 1e-12);
    EXPECT_EQ(nullptr, View()->calcDlg);
    EXPECT_EQ(&Editor(), wxWindow::FindFocus());
    EXPECT_TRUE(Main().IsEnabled());
}

// A term that takes about 0.35 s for 10^6 points in an optimised build.
constexpr const char* LongCalculation = "[s] = SIN(X)*COS(X/3)+SQRT(X+1)-LN(X+2)";

double LongTerm(double x) { return std::sin(x) * std::cos(x / 3) + std::sqrt(x + 1) - std::log(x + 2); }

// With a shorter delay than the program's, so that the whole calculation stays short in a build
// with sanitizers; the cancelled calculation below waits for the program's own delay.
TEST_F(CalculationCommands, ALongCalculationShowsTheDialogOnceTheDelayHasPassed) {
    const std::chrono::milliseconds delay(100);
    TQMBerechnenDlg::SetShowDelay(delay);
    stored_.Points = 1000000;
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({LongCalculation});

    // What the dialog shows the first time the timer finds it.
    struct Seen {
        bool seen = false;
        int id = 0;
        wxString title;
        wxString message;
        bool canCancel = false;
        bool mainEnabled = true;
    } seen;
    wxTimer timer;
    int ticksSinceSeen = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxProgressDialog* dialog = ProgressWindow();
        if (!dialog || !dialog->IsShown()) return;
        // The picture a few ticks later, once the dialog has painted itself.
        if (seen.seen && ++ticksSinceSeen == 8) SaveWindowNow(*dialog, "progress");
        if (seen.seen) return;
        seen = {true, dialog->GetId(), dialog->GetTitle(), dialog->GetMessage(),
                dialog->FindWindow(wxID_CANCEL) != nullptr, Main().IsEnabled()};
    });
    ProgressWindows windows;
    timer.Start(5);
    NewGraph();
    timer.Stop();

    ASSERT_EQ(1u, windows.shownAt.size()) << "the dialog appeared once";
    EXPECT_GE(windows.shownAt[0], delay.count()) << "not before the delay";
    ASSERT_TRUE(seen.seen) << "the dialog let the timer run";
    EXPECT_EQ(3007, seen.id);
    EXPECT_EQ("Calculate 's'", seen.title);
    EXPECT_EQ("Value calculation", seen.message);
    EXPECT_TRUE(seen.canCancel);
    EXPECT_FALSE(seen.mainEnabled) << "application modal";

    ASSERT_EQ(std::vector<std::wstring>{L"s"}, GraphNames(diagram));
    GraphDataObj* graph = diagram.FindGraphByName(L"s");
    ASSERT_EQ(1000000u, graph->PointCount);
    const unsigned last = graph->PointCount - 1;
    EXPECT_NEAR(LongTerm(graph->X[last]), graph->Y[last].real(), 1e-9);
    EXPECT_EQ(nullptr, View()->calcDlg);
    EXPECT_TRUE(Main().IsEnabled());
    EXPECT_EQ(&Editor(), wxWindow::FindFocus()) << "the focus back where it was";
}

// The diagram's most points: the calculation lasts well beyond the dialog's delay even in an
// optimised build.
TEST_F(CalculationCommands, CancellingALongCalculationHalfWayKeepsThePartialCurve) {
    stored_.Points = TQMFunktionCalc::MaxPoints;
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({LongCalculation});

    // Clicks the dialog's Cancel button, as a user would, once it has appeared and shows a
    // third of the progress.
    int progressAtClick = -1;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxProgressDialog* dialog = ProgressWindow();
        if (!dialog || progressAtClick >= 0 || dialog->GetValue() < 3) return;
        progressAtClick = dialog->GetValue();
        wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
        if (!cancel) return;
        wxUIActionSimulator sim;
        sim.MouseMove(cancel->GetScreenRect().GetPosition() + wxPoint(5, 5));
        sim.MouseClick();
    });
    ProgressWindows windows;
    timer.Start(5);
    NewGraph();
    timer.Stop();
    ASSERT_GE(progressAtClick, 3) << "the timer ran while the dialog was shown";
    ASSERT_EQ(1u, windows.shownAt.size());
    EXPECT_GE(windows.shownAt[0], TQMBerechnenDlg::DefaultShowDelay.count()) << "not before the delay";

    ASSERT_EQ(std::vector<std::wstring>{L"s"}, GraphNames(diagram)) << "the partial curve is kept";
    GraphDataObj* graph = diagram.FindGraphByName(L"s");
    EXPECT_GT(graph->PointCount, 600000u);
    EXPECT_LT(graph->PointCount, static_cast<unsigned>(TQMFunktionCalc::MaxPoints));
    const unsigned last = graph->PointCount - 1;
    EXPECT_NEAR(LongTerm(graph->X[last]), graph->Y[last].real(), 1e-9);
    EXPECT_EQ(nullptr, View()->calcDlg);
    qmtest::SaveScreenshot(Main(), "cancelled");
    EXPECT_TRUE(dialogs_.AllUsed());
}

TEST_F(CalculationCommands, AFaultyTermPutsTheCaretOnTheError) {
    AddDiagram();
    TypeLines({"[f] = SIN(X)", "[k] = FOO(X)+2"});
    dialogs_.Answer(wxID_YES);
    NewGraph();
    ASSERT_EQ(1u, dialogs_.messages.size());
    EXPECT_TRUE(dialogs_.messages[0].Contains("Unknown function !")) << dialogs_.messages[0];
    EXPECT_TRUE(dialogs_.messages[0].Contains("Show error position ?"));

    unsigned start = 0;
    unsigned end = 0;
    Editor().GetSelection(start, end);
    EXPECT_EQ(start, end);
    // "[k] = FOO(X)+2" begins after the first line and its line end; the term at column 6.
    const unsigned name = Editor().GetLineStart(1) + 6;
    EXPECT_LE(name, start);
    EXPECT_LE(start, name + 3) << "the caret on the unknown name";
    EXPECT_EQ(&Editor(), wxWindow::FindFocus());
}

TEST_F(CalculationCommands, ABadGraphReferenceIsReportedWithoutCalculating) {
    TQMGraphControl& diagram = AddDiagram();
    TypeLines({"[u]('nothing') = X", "[v](x) = X"});
    dialogs_.Answer(wxID_NO);
    NewGraph();  // v: an ordinary parameter list cannot be drawn
    ui.Key(WXK_UP);
    dialogs_.Answer(wxID_NO);
    NewGraph();  // u: no graph of that name
    ASSERT_EQ(2u, dialogs_.messages.size());
    EXPECT_TRUE(dialogs_.messages[0].StartsWith("Syntax error occured !")) << dialogs_.messages[0];
    EXPECT_TRUE(dialogs_.messages[1].StartsWith("Graph specified as function parameter not found in current diagram !"))
        << dialogs_.messages[1];
    EXPECT_TRUE(GraphNames(diagram).empty());
}

TEST_F(CalculationCommands, WithoutAnActiveDiagramUpdatingComputesNothingAndFocusesTheEditor) {
    TypeLines({"[f] = SIN(X)"});
    wxWindow* other = new StandInWindow(&Editor(), 2002);
    FocusOn(*other);
    UpdateAllGraphs();
    EXPECT_EQ(&Editor(), wxWindow::FindFocus());
    // Outside the function editor the new-graph key is disabled; a played macro still reaches
    // the command, which refuses.
    FocusOn(*other);
    dialogs_.Answer(wxID_OK);
    wxCommandEvent command(wxEVT_MENU, XRCID("CMD_NEWGRAPH"));
    View()->ProcessEventLocally(command);
    ASSERT_EQ(1u, dialogs_.messages.size());
    EXPECT_EQ("Can only calculate graphs in function window !", dialogs_.messages[0]);
}

}  // namespace
