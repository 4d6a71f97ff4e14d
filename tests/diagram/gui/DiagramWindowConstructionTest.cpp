/*
 * These tests build a diagram window and check its state right after construction, then after
 * edits, selections and drawing. Most put their input into the fixture's stored data first and
 * then call Build, since that data goes to the window's constructor; later changes go through the
 * window's own DiagData. One test skips Build and creates the window by class name alone. Another
 * uses the shared macro recorder and resets it before and after.
 */
#include "controls/MyMacroRecorder.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/DiagramCursors.h"
#include "tests/controls/MacroTestSupport.h"
#include "tests/diagram/DiagramTestData.h"
#include "tests/diagram/gui/DiagramWindowFixture.h"

#include <climits>
#include <memory>
#include <string>
#include <utility>

namespace {

TEST_F(DiagramWindowTest, ClassInformationMakesABareWindow) {
    // The object has no parent window, so the unique_ptr owns and deletes it. An unknown class
    // name would give null, which the assertion stops before the first dereference.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("TQMGraphControl"));
    auto* bare = wxDynamicCast(made.get(), TQMGraphControl);
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ(nullptr, bare->CrossCursor());
    EXPECT_EQ(nullptr, bare->HandCursor());
    EXPECT_EQ(nullptr, bare->GetDropTarget());
    EXPECT_FALSE(bare->IsLayoutValid());
    EXPECT_EQ(20, bare->Diagram1.GraphPenWidth);
    EXPECT_EQ(70, bare->Diagram1.GraphMargin);
    EXPECT_EQ(wxString("TQMGraphControl"), wxString(bare->GetClassInfo()->GetClassName()));
}

TEST_F(DiagramWindowTest, BuiltWindowHasCursorsDropTargetAndWantsKeys) {
    TQMGraphControl& w = Build();
    // Made when first asked for, once: the same cursor every time.
    wxCursor* cross = w.CrossCursor();
    ASSERT_NE(nullptr, cross);
    EXPECT_TRUE(cross->IsOk());
    EXPECT_EQ(cross, w.CrossCursor());
    wxCursor* hand = w.HandCursor();
    ASSERT_NE(nullptr, hand);
    EXPECT_TRUE(hand->IsOk());
    EXPECT_EQ(hand, w.HandCursor());
    EXPECT_NE(cross, hand);
    EXPECT_NE(nullptr, w.GetDropTarget());
    EXPECT_TRUE(w.HasFlag(wxWANTS_CHARS));
    EXPECT_FALSE(LoadDiagramCursor("IDC_NONE").IsOk());
    EXPECT_DOUBLE_EQ(1.414, w.GetAspectRatio());
    // With a Conversion of 0 in the second plot the ratio turns over: 1 / 1.414 = 0.70721...
    w.DiagData.Plot[1].Conversion = 0;
    EXPECT_DOUBLE_EQ(0.7072135785007072, w.GetAspectRatio());
}

// The window takes the first graph as its working graph; the copy may be made late, but what
// it holds is the first graph as the window got it, after drawing and after changes to the list.
TEST_F(DiagramWindowTest, TheWorkingGraphIsTheFirstGraphAsBuilt) {
    const GraphDataObj first = MakeCurve(L"first", 500, 0, 0.01, [](double x) { return x * x; }, 0xFF0000);
    AddGraph(first);
    AddGraph(MakeCurve(L"second", 20, 0, 1, [](double x) { return -x; }, 0x00FF00));
    TQMGraphControl& w = Build();
    // Point 3 was built as x = 0.03, y = 0.0009. The working graph must still hold that value, not
    // 1e6.
    w.DiagData.Graphs.Graphs()[0].Y[3] = 1e6;  // an edit of the stored graph
    Shot();
    diagram_test::ExpectSameGraph(first, std::as_const(w.DiagData.Graphs).WorkingGraph());
    EXPECT_EQ(std::wstring(L"first"), w.GetCurrentGraphName());
    // Graph numbers start at 1 here, so 2 picks the second graph added.
    ASSERT_TRUE(w.DiagData.Graphs.SelectGraph(2));
    EXPECT_STREQ(L"second", w.DiagData.Graphs.WorkingGraph().Name);
}

TEST_F(DiagramWindowTest, SelectingTheOtherDiagramIsRecordedOnce) {
    stored.Plot[1].Conversion = 0;
    TQMGraphControl& w = Build(wxSize(354, 500));
    ResetMacroRecorders();
    CurrentMacroRecorder().StartRecording();
    w.SetSelectedDiagram(1, true);
    // Repeating the selection must add no command, and neither may the next call, which passes
    // false; three calls leave one entry.
    w.SetSelectedDiagram(1, true);
    w.SetSelectedDiagram(0, false);
    const std::vector<std::string> commands = RecordedCommands(CurrentMacroRecorder());
    // Reset before the assertions, because a failing ASSERT returns at once and would leave the
    // recorder running for later tests.
    ResetMacroRecorders();
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ("CMD_SELECTDIAGRAM window=1 index=1", commands[0]);
}

TEST_F(DiagramWindowTest, ExtremeFontSizesFromDataAreClamped) {
    // Sizes at both ends of the int range must survive construction, drawing and image export.
    stored.FontAxis.Size = INT_MAX;
    stored.FontTitle.Size = INT_MIN;
    stored.FontLegend.Size = -100000;
    AddGraph(MakeCurve(L"f", 10, 1, 1, [](double x) { return x / 10; }, 0xFF0000));
    TQMGraphControl& w = Build();
    Shot();
    EXPECT_TRUE(DCPainter::MakeFont(FontDesc{L"Arial", INT_MIN}).IsOk());
    EXPECT_TRUE(w.CopyAsImage(wxSize(100, 71)).IsOk());
}

}  // namespace
