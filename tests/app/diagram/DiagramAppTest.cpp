// The diagram window's commands as the running program delivers them: the Cut accelerator and
// a played "wxID_CUT" with a diagram focused, and diagram commands recorded through the view
// and played back on a new document.

#include "FramesFixture.h"

#include "tests/controls/gui/DialogTestSupport.h"
#include "tests/diagram/gui/ModalDriver.h"

#include "controls/MyMacroRecorder.h"
#include "controls/ResizeGeometry.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/PlotScales.h"

#include <wx/choice.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

namespace {

// Adds to the application fixture what these tests share: access to the active diagram, playing a
// macro file, sending a command to the view, and a folder for the files they write.
class DiagramApp : public AppFrames {
protected:
    // Asks the view anew at each call. After CloseAll or a deletion an earlier reference is dead,
    // so the tests call this again to get the new diagram.
    static TQMGraphControl& Diagram() {
        TQMGraphControl* diagram = View()->ActiveGraphControl();
        EXPECT_NE(nullptr, diagram);
        return *diagram;
    }

    // Plays the macro file through the view's step command until it has run out.
    static void Play(const wxString& path) {
        // A failed load leaves Play but not the calling test.
        ASSERT_TRUE(CurrentMacroRecorder().LoadMacro(path));
        wxCommandEvent step(wxEVT_MENU, XRCID("ICM_MACRO"));
        // One step command starts the playback; the rest runs from the event loop, which is why
        // the next line pumps events until the recorder has stopped.
        View()->ProcessEventLocally(step);
        EXPECT_TRUE(qmtest::PumpUntil([] { return !CurrentMacroRecorder().Playing(); }, 8000));
        qmtest::Settle();
    }

    static void ViewCommand(const char* name, int checked = 0) {
        wxCommandEvent event(wxEVT_MENU, XRCID(name));
        // The int of a command event is what IsChecked reads, so 1 stands for a ticked menu item.
        event.SetInt(checked);
        View()->ProcessEvent(event);
    }

    // Made for each test and removed with its files when the fixture is destroyed.
    TempFolder folder_;
};

}  // namespace

TEST_F(DiagramApp, CutKeyAndAPlayedCutLeaveAFocusedDiagramAlive) {
    // A weak reference becomes null when the window is destroyed, so it can be tested without
    // touching a dead window.
    wxWeakRef<wxWindow> diagram(&Diagram());
    FocusOn(Diagram());
    ui.Key('X', wxMOD_CONTROL);
    qmtest::Settle();
    ASSERT_TRUE(diagram) << "Ctrl+X destroyed the diagram";

    const wxString path = folder_ / "cut.xml";
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    // The macro names its target by window id, so the id of the diagram now open is written into
    // it.
    file.Write(wxString::Format("<Quarvelmatix_Macro><wxID_CUT window=\"%d\"/></Quarvelmatix_Macro>",
                                Diagram().GetId()));
    // Closing brings the text to disk before Play loads the file.
    file.Close();
    Play(path);
    EXPECT_TRUE(diagram) << "a played cut destroyed the diagram";
}

TEST_F(DiagramApp, CommandsRecordedThroughTheViewPlayOnANewDocument) {
    FocusOn(Diagram());
    // The recorded commands carry this id. They can reach the diagram of the new document only if
    // it gets the same one, which is asserted before playing.
    const int id = Diagram().GetId();
    CurrentMacroRecorder().StartRecording();
    ViewCommand("CMD_AUTOX", 1);
    ViewCommand("CMD_LEGENDONTOP", 1);
    ViewCommand("CMD_INCREASE");  // not a macro command: not recorded
    const wxString path = folder_ / "diagram.xml";
    ASSERT_TRUE(CurrentMacroRecorder().FinishMacro(path));
    wxFFile file(path, "rb");
    wxString text;
    ASSERT_TRUE(file.IsOpened() && file.ReadAll(&text));
    EXPECT_NE(wxNOT_FOUND, text.Find(wxString::Format("<CMD_AUTOX window=\"%d\" checked=\"1\"", id))) << text;
    EXPECT_EQ(wxNOT_FOUND, text.Find("CMD_INCREASE")) << text;
    // The first and the last occurrence are the same one exactly when the command stands in the
    // file once.
    EXPECT_EQ(text.find("<CMD_AUTOX"), text.rfind("<CMD_AUTOX")) << "recorded once: " << text;

    CloseAll();
    ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
    qmtest::Settle();
    ASSERT_EQ(id, Diagram().GetId());
    // The flag has to be off beforehand, or finding it set after playing would prove nothing.
    ASSERT_EQ(0, Diagram().DiagData.AutoMode & AutoFitX);
    Play(path);
    // The mask limits the comparison to these two bits; others in AutoMode may have any value.
    EXPECT_EQ(AutoFitX | 0x2, Diagram().DiagData.AutoMode & (AutoFitX | 0x2));
    qmtest::SaveScreenshot(ChildFrame(), "played");
}

TEST_F(DiagramApp, UndoAfterAResizeTakesBackTheResizeThenTheGraphsInTurn) {
    TQMGraphControl& diagram = Diagram();
    FocusOn(Editor());
    wxUIActionSimulator typist;
    typist.Text("[f] = SIN(X)");
    // Ctrl+G draws the line just typed. The second one, after Return, adds g to the same diagram,
    // so each graph becomes an undo step of its own.
    ui.Key('G', wxMOD_CONTROL);
    qmtest::Settle();
    ui.Key(WXK_RETURN);
    typist.Text("[g] = COS(X)");
    ui.Key('G', wxMOD_CONTROL);
    qmtest::Settle();
    // Gives the names in the order of the list, so the comparisons below also notice graphs that
    // come back in another order.
    const auto names = [&] {
        std::vector<std::wstring> list;
        for (const GraphDataObj& graph : diagram.DiagData.Graphs.Graphs()) list.emplace_back(graph.Name);
        return list;
    };
    ASSERT_EQ((std::vector<std::wstring>{L"f", L"g"}), names());

    // A click near the top edge selects the diagram before its handle is dragged.
    ui.Click(diagram, wxPoint(diagram.GetClientSize().x / 2, 8));
    qmtest::Settle();
    const wxSize before = diagram.GetSize();
    // The left handle: the page shows the diagram's left part only.
    const wxPoint handle = ResizeGeometry::HandleSquare(diagram.GetClientSize(), 2).GetPosition() + wxPoint(5, 5);
    // Pulling the left handle 80 pixels to the left makes the diagram wider.
    ui.Drag(diagram, handle, handle - wxPoint(80, 0));
    qmtest::Settle();
    const wxSize after = diagram.GetSize();
    qmtest::SaveScreenshot(ChildFrame(), "resized");
    // Without a change in size the steps below could not tell the resize from the other actions.
    ASSERT_GT(after.x, before.x);

    struct Step {
        int key;
        wxSize size;
        std::vector<std::wstring> graphs;
    };
    // The last action goes first: the first Ctrl+Z restores the size, the next two take back g and
    // then f. Ctrl+Y runs the other way, so the new size returns only with the third one.
    const Step steps[] = {
        {'Z', before, {L"f", L"g"}}, {'Z', before, {L"f"}}, {'Z', before, {}},
        {'Y', before, {L"f"}},       {'Y', before, {L"f", L"g"}}, {'Y', after, {L"f", L"g"}},
    };
    for (const Step& step : steps) {
        ui.Key(step.key, wxMOD_CONTROL);
        qmtest::Settle();
        EXPECT_EQ(step.size, diagram.GetSize()) << char(step.key);
        EXPECT_EQ(step.graphs, names()) << char(step.key);
    }
    qmtest::SaveScreenshot(ChildFrame(), "redone");
}

// "Delete diagram window" (Ctrl+Del) is offered while there is a diagram for it, deletes the
// focused diagram or else the active one after the question, and is greyed once none is left.
// The document's tab carries the modified mark whatever changed the document: a diagram resized
// by its handle with the mouse, moved with the keys; saving takes the mark away.
TEST_F(DiagramApp, TheTabMarksTheDocumentModifiedByAResizeOrAMoveOfADiagram) {
    TQMGraphControl& diagram = Diagram();
    // Taken while the document is unmodified, so the marked title is this text with "*" added.
    const wxString name = ChildFrame().GetTitle();
    ASSERT_FALSE(Document().IsModified());
    ASSERT_FALSE(name.EndsWith("*"));
    ui.Click(diagram, wxPoint(diagram.GetClientSize().x / 2, 8));
    ASSERT_FALSE(Document().IsModified()) << "a click only selects";

    const wxSize before = diagram.GetSize();
    const wxPoint handle = ResizeGeometry::HandleSquare(diagram.GetClientSize(), 2).GetPosition() + wxPoint(5, 5);
    ui.Drag(diagram, handle, handle - wxPoint(60, 0));
    qmtest::Settle();
    // Must hold first, or a missing mark could simply mean that the drag missed the handle.
    ASSERT_NE(before, diagram.GetSize()) << "the drag did not resize";
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(name + "*", ChildFrame().GetTitle()) << "after the resize";
    qmtest::SaveScreenshot(Main(), "resized");

    // As Save As names the document before it writes it.
    Document().SetTitle("resized.mcx");
    Document().SetFilename(folder_ / "resized.mcx", true);
    // With a file name and this flag set, wxDocument saves straight to the file; without them
    // Ctrl+S would open the Save As dialog and the test would wait for an answer.
    Document().SetDocumentSaved(true);
    ui.Key('S', wxMOD_CONTROL);
    ASSERT_TRUE(qmtest::PumpUntil([] { return !Document().IsModified(); })) << "not saved";
    EXPECT_EQ("resized.mcx", ChildFrame().GetTitle()) << "after saving";

    // The arrow key goes to the window with the focus, so saving must not have taken it from the
    // diagram.
    ASSERT_EQ(&diagram, wxWindow::FindFocus());
    const wxPoint place = diagram.GetPosition();
    ui.Key(WXK_RIGHT, wxMOD_CONTROL);
    ASSERT_NE(place, diagram.GetPosition()) << "the key did not move the diagram";
    // The saving above cleared the flag, so it can be set here only by the move.
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ("resized.mcx*", ChildFrame().GetTitle()) << "after the move";
}

TEST_F(DiagramApp, DeleteDiagramWindowIsOfferedOnlyWithADiagramToDelete) {
    const std::uint32_t options = App().Options;
    // The question before a deletion depends on this option. The application outlives the test, so
    // the old options are put back at the end.
    App().Options |= OptWarnDelete;
    ScriptedDialogs dialogs;
    wxMenuBar* bar = ChildFrame().GetMenuBar();
    ASSERT_NE(nullptr, bar);
    wxMenu* menu = nullptr;
    wxMenuItem* item = bar->FindItem(XRCID("ICM_DELDIAG"), &menu);
    ASSERT_NE(nullptr, item);
    // UpdateUI lets the menu's handlers decide again; without it IsEnabled would give the state of
    // the last update.
    const auto offered = [&] {
        menu->UpdateUI();
        return item->IsEnabled();
    };
    // Sets the focus anew at each use, because the command goes by the focused window first and a
    // dialog or deletion may have moved it.
    const auto deleteKey = [&](wxWindow& focus) {
        FocusOn(focus);
        ui.Key(WXK_DELETE, wxMOD_CONTROL);
        qmtest::Settle();
    };

    // The function editor has the focus, its caret before a character; the document's diagram
    // is the active one.
    Editor().InsertText(L"f(x) = 1", false, false, false);
    Editor().SetSelection(0, 0, false);
    // The editor keeps the focus in this part, so the command has to fall back on the active
    // diagram.
    wxWeakRef<wxWindow> first(&Diagram());
    EXPECT_TRUE(offered());
    dialogs.Answer(wxID_NO);
    deleteKey(Editor());
    EXPECT_TRUE(first) << "No keeps the diagram";
    dialogs.Answer(wxID_YES);
    deleteKey(Editor());
    EXPECT_FALSE(first) << "Yes deletes it";
    EXPECT_EQ(0, View()->DiagramWindowCount());
    EXPECT_FALSE(offered());
    // Kept for comparison: if the command is not offered, Ctrl+Del could otherwise reach the
    // editor and delete text after the caret.
    const wxString text = Editor().GetPlainText();
    deleteKey(Editor());  // no question, and the key leaves the text alone
    EXPECT_EQ(text, Editor().GetPlainText());
    qmtest::SaveScreenshot(ChildFrame(), "no-diagram-left");

    // A new diagram, deleted from itself.
    ViewCommand("CMD_NEWDIAGRAM");
    qmtest::Settle();
    ASSERT_EQ(1, View()->DiagramWindowCount());
    wxWeakRef<wxWindow> second(&Diagram());
    // Here the diagram itself has the focus, the other way of choosing what to delete.
    FocusOn(Diagram());
    EXPECT_TRUE(offered());
    dialogs.Answer(wxID_YES);
    deleteKey(Diagram());
    EXPECT_FALSE(second);
    EXPECT_FALSE(offered());
    // One question each for the No, the Yes and the deletion of the second diagram. Ctrl+Del
    // without a diagram asked nothing.
    EXPECT_EQ(3u, dialogs.Messages().size());
    EXPECT_TRUE(dialogs.AllUsed());
    App().Options = options;
}

// A diagram deleted while the mouse drags over it takes its coordinate and trace readouts out
// of the status bar.
TEST_F(DiagramApp, ADiagramDeletedInADragLeavesNoneOfItsReadouts) {
    const std::uint32_t options = App().Options;
    App().Options |= OptWarnDelete;
    ScriptedDialogs dialogs;
    TQMGraphControl& diagram = Diagram();
    FocusOn(Editor());
    wxUIActionSimulator().Text("[f] = X*X");
    ui.Key('G', wxMOD_CONTROL);
    ASSERT_NE(nullptr, diagram.FindGraphByName(L"f"));
    FocusOn(diagram);
    // The plot area inside the diagram window, so that both pointer positions below lie over the
    // curve's field and not over the axis numbers.
    const wxRect plot(wxPoint(diagram.Diagram1.Left, diagram.Diagram1.Top),
                      wxPoint(diagram.Diagram1.Right, diagram.Diagram1.Bottom));
    ui.MoveTo(diagram, plot.GetPosition() + plot.GetSize() / 3);
    // The button goes down at one third of the plot and stays down up to the middle, so the drag
    // is still running when the delete key comes.
    ui.Press();
    ui.MoveTo(diagram, plot.GetPosition() + plot.GetSize() / 2);
    qmtest::Settle();
    wxStatusBar& status = *App().StatusBar;
    const std::string mouse = status.GetStatusText(1).utf8_string();
    const std::string trace = status.GetStatusText(2).utf8_string();
    // Both readouts must be there before the deletion, or finding them gone afterwards would show
    // nothing.
    ASSERT_NE(std::string::npos, mouse.find("X:")) << mouse;
    ASSERT_FALSE(trace.empty());
    qmtest::SaveScreenshot(status, "status-bar-before");

    // The reference to the diagram is dead once the deletion is confirmed, so from here on just
    // this weak reference is asked.
    wxWeakRef<wxWindow> shown(&diagram);
    dialogs.Answer(wxID_YES);
    ui.Key(WXK_DELETE, wxMOD_CONTROL);
    qmtest::Settle();
    // The button is let go after the window has gone, so the release has to be handled without it,
    // and no pressed button is left for the next test.
    ui.Release();
    qmtest::Settle();
    ASSERT_FALSE(shown);
    qmtest::SaveScreenshot(status, "status-bar-after");
    EXPECT_EQ(std::string::npos, status.GetStatusText(1).utf8_string().find("X:")) << "the coordinates stay";
    EXPECT_EQ("", status.GetStatusText(2).utf8_string()) << "the trace readout stays";
    EXPECT_TRUE(dialogs.AllUsed());
    App().Options = options;
}

// The x axis of a locus diagram shows real parts, not x: the tool that fits it to the graphs
// changes what is shown, and the updates after it compute the same arc over the same x.
TEST_F(DiagramApp, ALocusDiagramDrawsTheSameCurveAtEveryUpdate) {
    TQMGraphControl& diagram = Diagram();
    FocusOn(Editor());
    wxUIActionSimulator().Text("[h] = 1\\(1+j*X)");
    ui.Key('G', wxMOD_CONTROL);
    qmtest::Settle();
    const GraphDataObj* h = diagram.FindGraphByName(L"h");
    ASSERT_NE(nullptr, h);
    ASSERT_GT(h->PointCount, 2u);
    // The graph is computed over x from 1 to 10. The locus must keep this range although its axis
    // will show other numbers.
    EXPECT_DOUBLE_EQ(1.0, h->X.front());
    EXPECT_NEAR(10.0, h->X[h->PointCount - 1], 1e-9);

    FocusOn(diagram);
    // Has to be set up before the menu command, because the modal dialog holds that command until
    // it is closed; this step then runs inside it.
    ModalDriver properties({[](wxDialog& dialog) {
        XRCCTRL(dialog, "ID_CONVERSION", wxChoice)->SetSelection(6);  // "Ortskurve"
        ClickOn(*dialog.FindWindow(wxID_OK));
    }});
    wxMenuBar* bar = ChildFrame().GetMenuBar();
    ASSERT_NE(nullptr, bar);
    bar->GetMenu(bar->FindMenu(_("Dia&gram")))->SendEvent(XRCID("ICM_DIAGRAMOPTIONS"));
    qmtest::Settle();
    ASSERT_TRUE(properties.Done());
    // The choice counts from 0, and for this entry the stored conversion is one higher: selection
    // 6 gives 7.
    ASSERT_EQ(7, diagram.DiagData.Plot[0].Conversion);
    App().DiagToolBar->OnLeftClick(XRCID("CMD_AUTOX"), true);
    qmtest::Settle();
    // A reference, so the checks after each update see the limits as they are then.
    const SkalRec& xScale = diagram.DiagData.Plot[0].XAxis.Skal[0];
    // The real part of 1/(1+jx) is 1/(1+x*x): x = 10 gives 1/101 = 0.0099 and x = 1 gives 0.5, the
    // two ends of the fitted axis.
    EXPECT_NEAR(0.0099, xScale.Min, 0.001) << "the x axis fits the real parts";
    EXPECT_NEAR(0.5, xScale.Max, 0.01);

    struct Points {
        std::vector<double> x;
        std::vector<std::complex<double>> y;
        // Compares exactly, without a tolerance: the same computation over the same x must give
        // the same numbers.
        bool operator==(const Points& other) const { return x == other.x && y == other.y; }
    };
    // Copies the first PointCount values, so a later update cannot change what was kept for
    // comparison.
    const auto points = [&] {
        const GraphDataObj* graph = diagram.FindGraphByName(L"h");
        EXPECT_NE(nullptr, graph);
        // ASSERT needs a function that returns void, so the lambda records the failure above and
        // returns an empty set.
        if (!graph) return Points{};
        return Points{{graph->X.begin(), graph->X.begin() + graph->PointCount},
                      {graph->Y.begin(), graph->Y.begin() + graph->PointCount}};
    };
    const Points shown = points();
    qmtest::SaveScreenshot(ChildFrame(), "locus-after-tool");
    FocusOn(Editor());
    // Two updates, because an error that takes the axis limits for the x range could grow from one
    // update to the next.
    for (int update = 1; update <= 2; ++update) {
        ui.Key('L', wxMOD_CONTROL);
        qmtest::Settle();
        EXPECT_TRUE(shown == points()) << "update " << update << " computed another curve";
        EXPECT_NEAR(0.0099, xScale.Min, 0.001) << "update " << update;
        EXPECT_NEAR(0.5, xScale.Max, 0.01) << "update " << update;
    }
    qmtest::SaveScreenshot(ChildFrame(), "locus-after-updates");

    // Saved and opened again, the diagram still computes over the x of its graphs.
    const wxString path = folder_ / "locus.mcx";
    ASSERT_TRUE(Document().OnSaveDocument(path));
    CloseAll();
    ASSERT_TRUE(Manager().CreateDocument(path, wxDOC_SILENT));
    qmtest::Settle();
    // CloseAll ended the first diagram, and with it the references diagram and xScale, so the
    // reopened one is looked up again.
    TQMGraphControl& reopened = Diagram();
    // The stored range is that of x, 1 to 10, and not the 0.0099 to 0.5 shown on the axis.
    EXPECT_EQ(1.0, reopened.DiagData.ComputedXMin) << "the file keeps the range computed over";
    EXPECT_EQ(10.0, reopened.DiagData.ComputedXMax);
    FocusOn(Editor());
    // The document has to be unmodified here, or the flag after the update would not show that
    // anything was computed.
    ASSERT_FALSE(Document().IsModified());
    ui.Key('L', wxMOD_CONTROL);
    qmtest::Settle();
    EXPECT_TRUE(Document().IsModified()) << "the update computed the graph again";
    const GraphDataObj* again = reopened.FindGraphByName(L"h");
    ASSERT_NE(nullptr, again);
    // Equal counts also keep the index in the loop below within the reopened graph.
    ASSERT_EQ(shown.x.size(), again->PointCount);
    for (size_t i = 0; i < shown.x.size(); ++i) {
        EXPECT_NEAR(shown.x[i], again->X[i], 1e-9) << i;
        EXPECT_NEAR(shown.y[i].real(), again->Y[i].real(), 1e-9) << i;
    }
}

// A label added at a point of a curve lands where the label dialog's preview showed it: beside
// its point and inside the plot area, also at the plot's left edge, after the x and y ranges
// were zoomed away from those of the axes' other scales.
TEST_F(DiagramApp, ANewLabelLandsBesideItsPointInsideThePlotArea) {
    TQMGraphControl& diagram = Diagram();
    FocusOn(Editor());
    wxUIActionSimulator().Text("[f] = 500-40*X");
    ui.Key('G', wxMOD_CONTROL);
    qmtest::Settle();
    const GraphDataObj* f = diagram.FindGraphByName(L"f");
    ASSERT_NE(nullptr, f);
    FocusOn(diagram);
    wxMenuBar* bar = ChildFrame().GetMenuBar();
    ASSERT_NE(nullptr, bar);
    wxMenu* menu = bar->GetMenu(bar->FindMenu(_("Dia&gram")));
    ASSERT_NE(nullptr, menu);
    // Changes the visible ranges first, so that the label is placed with scales other than those
    // the graph was drawn with.
    menu->SendEvent(XRCID("CMD_INCREASE"));
    qmtest::Settle();

    const QMDiagObj& d = diagram.Diagram1;
    // The scales are picked by the graph's own indices, because an axis holds several and the
    // others may have different ranges.
    const SkalRec& xScale = diagram.DiagData.Plot[0].XAxis.Skal[f->XAxisIndex[0]];
    const SkalRec& yScale = diagram.DiagData.Plot[0].YAxis.Skal[f->YAxisIndex[0]];
    // Goes from a point of the graph to its pixel: y is first converted to the value plotted, then
    // both are mapped with the scales of this graph.
    const auto pointAt = [&](unsigned i) {
        double x = f->X[i];
        const double y = ConvertToPlotValue(diagram.DiagData.Plot[0], f->Y[i], x);
        return wxPoint(d.XToPixel(f->X[i], xScale), d.YToPixel(y, yScale));
    };
    // Points left of the visible range are skipped up to the first one at least 3 pixels inside
    // the plot, or the last point if there is none.
    unsigned leftmost = 0;
    while (leftmost + 1 < f->PointCount && pointAt(leftmost).x < d.Left + 3) ++leftmost;
    const struct {
        const char* name;
        unsigned point;
    } cases[] = {{"middle", f->PointCount / 2}, {"left-edge", leftmost}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Click(diagram, pointAt(c.point));
        qmtest::Settle();
        // Neighbouring points can share a pixel, so the click may take one up to two places away.
        // The anchor below is therefore computed from the point really taken.
        ASSERT_LE(std::abs(int(d.TracePoint) - int(c.point)), 2) << "the click took another point";
        const wxPoint anchor = pointAt(d.TracePoint);
        ASSERT_TRUE(d.Contains(anchor.x, anchor.y));

        wxPoint preview;
        // This step runs while the command below is held by the open dialog, which is when the
        // preview position can be read.
        ModalDriver labelDialog({[&](wxDialog& dialog) {
            wxTextCtrl& text = *XRCCTRL(dialog, "ID_LABEL", wxTextCtrl);
            // The keyboard follows the pointer.
            qmtest::UiDriver().MoveTo(text, wxPoint(text.GetClientSize().x / 2, 4));
            wxUIActionSimulator().Text("fg = 338.6 Hz");
            qmtest::Settle();
            // The label being edited is the current one, so its position at this moment is where
            // the preview shows it.
            preview = diagram.GetLabelPosition(diagram.DiagData.Labels.Current(), true);
            ClickOn(*dialog.FindWindow(wxID_OK));
        }});
        menu->SendEvent(XRCID("ICM_ADDLABEL"));
        qmtest::Settle();
        ASSERT_TRUE(labelDialog.Done());
        const LabelObj& label = diagram.DiagData.Labels.Current();
        ASSERT_EQ(wxString("fg = 338.6 Hz"), wxString(label.Text.c_str()));
        qmtest::SaveScreenshot(ChildFrame(), std::string("new-label-") + c.name);

        // The same call as for the preview, now for the stored label; equal results mean that
        // storing the offsets has not moved it.
        const wxPoint box = diagram.GetLabelPosition(label, true);
        EXPECT_EQ(preview.x, box.x) << "stored x offset " << label.XOffs;
        EXPECT_EQ(preview.y, box.y) << "stored y offset " << label.YOffs;
        EXPECT_GE(box.x, d.Left) << "over the y axis numbers";
        // The far edges count too: the whole box has to fit into the plot area, not just its
        // corner.
        EXPECT_LE(box.x + label.Width, d.Right);
        EXPECT_GE(box.y, d.Top);
        EXPECT_LE(box.y + label.Height, d.Bottom);
        // Beside its point means here at most one label width and one label height away from it.
        EXPECT_LE(std::abs(box.x - anchor.x), label.Width) << "away from its point";
        EXPECT_LE(std::abs(box.y - anchor.y), label.Height) << "away from its point";
    }
}
