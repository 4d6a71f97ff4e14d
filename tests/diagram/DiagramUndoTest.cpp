/*
 * Pushes states of a diagram window onto an undo list, steps back and forth and compares the
 * window and the stored states with what they should hold. A push stores the parts named by its
 * bits, and an undo or redo exchanges a stored state with the window, so one list serves both
 * directions. FillWindow makes two distinguishable windows from two seeds, and ExpectParts
 * compares them part by part. CopyData, which can copy or swap parts, is also tested directly. The
 * depth is read from the shared Settings(), so the fixture saves and restores it around each test.
 */
#include "diagram/DiagramUndo.h"
#include "expr/QMSettings.h"

#include "DiagramTestData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace diagram_test;

namespace {

// Settings() outlives a single test, so a depth changed in one would reach the next if TearDown
// did not put the old value back.
class DiagramUndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDepth_ = Settings().UndoCount;
        Settings().UndoCount = 20;
    }
    void TearDown() override { Settings().UndoCount = savedDepth_; }

    std::vector<int> StoredPoints() {
        std::vector<int> points;
        for (const DiagUndoItem& state : undo.UndoList)
            points.push_back(state.Data.DiagData.Points);
        return points;
    }

    // Declared before undo, which is constructed from it and works on it; members are destroyed in
    // reverse order, so the window also outlives undo.
    TQMGraphControlData window;
    DiagramUndo undo{window};

private:
    int savedDepth_ = 0;
};

// The window's Points stand for its whole state: each push is followed by a change to the next
// number.
struct Sequence {
    // Trace of "p p u": the pushes store 0 and 1 while the window goes to 1 and then 2; the undo
    // swaps the window's 2 with the stored 1. That leaves {0, 2}, index 1 and window 1.
    const char* ops;  // p push and change, u undo, r redo, x drop the latest push, dN depth N
    // Points of the stored states, oldest first.
    std::vector<int> stored;
    // Number of states that can be undone; those from this index on are redo states.
    int undoIndex;
    int windowPoints;
};

}  // namespace

// A changed depth takes effect at the next push. In "d5 p p p p p d2 p" the list holds 0 to 4
// until the last push adds 5 and cuts it to {4, 5}.
TEST_F(DiagramUndoTest, SequencesAtSeveralDepths) {
    const Sequence sequences[] = {
        {"p p u", {0, 2}, 1, 1},
        {"p p u u r", {0, 2}, 1, 1},
        {"p p u p r", {0, 1}, 2, 3},  // the undone state is gone, nothing to redo
        {"u r", {}, 0, 0},
        {"d1 p p p", {2}, 1, 3},
        {"d1 p p p u", {3}, 0, 2},
        {"d0 p p u", {}, 0, 2},
        {"p p d0 p u u", {1, 3}, 0, 0},  // depth 0 keeps what was stored
        {"d5 p p p p p d2 p", {4, 5}, 2, 6},
        {"d5 p p p p p d2 p u u u", {5, 6}, 0, 4},
        {"p p x", {0}, 1, 2},      // the command changed nothing after all: its state goes
        {"p p u x", {0, 2}, 1, 1},  // only a state just pushed is dropped, never a redo state
        {"x", {}, 0, 0},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.ops);
        TQMGraphControlData data;
        DiagramUndo steps(data);
        // An earlier sequence may have left another depth, such as 0 or 2.
        Settings().UndoCount = 20;
        data.DiagData.Points = 0;
        // Counts pushes and is not turned back by an undo, so a change made after an undo gets a
        // new number: in "p p u p r" the window ends at 3, not 2.
        int version = 0;
        std::istringstream ops(s.ops);
        for (std::string op; ops >> op;) {
            if (op == "p") {
                steps.PushDiagramUndo(UndoPartSettings);
                data.DiagData.Points = ++version;
            } else if (op == "x") {
                steps.DropLatest();
            } else if (op == "u" || op == "r") {
                steps.UndoRedo(op == "r");
            } else {
                Settings().UndoCount = std::stoi(op.substr(1));
            }
        }
        std::vector<int> stored;
        for (const DiagUndoItem& state : steps.UndoList)
            stored.push_back(state.Data.DiagData.Points);
        EXPECT_EQ(s.stored, stored);
        EXPECT_EQ(s.undoIndex, steps.UndoIndex);
        EXPECT_EQ(s.windowPoints, data.DiagData.Points);
        EXPECT_EQ(s.undoIndex > 0, steps.CanUndo());
        EXPECT_EQ(s.undoIndex < static_cast<int>(s.stored.size()), steps.CanRedo());
    }
}

TEST_F(DiagramUndoTest, DefaultDepthKeepsTheLatestTwenty) {
    // Checks the default of a new settings object; the pushes below use the depth set by the
    // fixture, which is also 20.
    EXPECT_EQ(20, QMSettings().UndoCount);
    for (int i = 0; i < 25; ++i) {
        // Set before the push here, so the states hold 0 to 24 and the oldest five, 0 to 4, fall
        // out. Points is a setting, yet a push of UndoPartData stores it too.
        window.DiagData.Points = i;
        undo.PushDiagramUndo(UndoPartData);
    }
    std::vector<int> expected;
    for (int i = 5; i < 25; ++i) expected.push_back(i);
    EXPECT_EQ(expected, StoredPoints());
    EXPECT_EQ(20, undo.UndoIndex);
}

namespace {

// Seed 1 appends three functions and two graphs, seed 2 four functions and three graphs. For seed
// 2 the terms run from term20 to term23 and the graphs have 10, 12 and 14 points.
void FillWindow(TQMGraphControlData& w, int seed) {
    w.Functions.DeleteAll();
    for (int i = 0; i <= seed % 3 + 1; ++i) {
        w.Functions.AppendNew();
        w.Functions.Current().Term = (L"term" + std::to_wstring(seed * 10 + i)).c_str();
    }
    w.Functions.Select(1);
    // FillSettings appends its labels, so old ones have to go first.
    w.DiagData.Labels.DeleteAll();
    FillSettings(w.DiagData, seed);
    GraphManagerObj& graphs = w.DiagData.Graphs;
    graphs.DeleteAll();
    for (int i = 0; i < seed % 3 + 1; ++i)
        graphs.AppendGraph(MakeGraph(10 + i * seed, L"g", seed + i), true);
    graphs.Init(ZahlFormatObj(ZahlFormatObj::NumListFormat(seed % 2 ? L";" : L",", L".", 1)),
                static_cast<uint32_t>(seed % 2));
    graphs.SelectGraph(graphs.Graphs().Count());
}

void ExpectSameFunctions(const FunctionArrObj& a, const FunctionArrObj& b) {
    ASSERT_EQ(a.Count(), b.Count());
    EXPECT_EQ(a.Index(), b.Index());
    auto ib = b.begin();
    for (const CpxObj& f : a) EXPECT_STREQ(f.Term.c_str(), (ib++)->Term.c_str());
}

// The bit UndoPartData stands for the graphs alone here.
void ExpectParts(const TQMGraphControlData& actual, const TQMGraphControlData& expected,
                 int parts) {
    // Each bit is checked on its own, and a mask of 0 compares nothing. UndoPartData does not
    // imply the settings, so callers add that bit where they expect both.
    if (parts & UndoPartFunctions) ExpectSameFunctions(actual.Functions, expected.Functions);
    if (parts & UndoPartSettings) ExpectSameSettings(actual.DiagData, expected.DiagData);
    if (parts & UndoPartData) ExpectSameGraphs(actual.DiagData.Graphs, expected.DiagData.Graphs);
}

constexpr int AllParts = UndoPartFunctions | UndoPartData | UndoPartSettings;

}  // namespace

TEST_F(DiagramUndoTest, EachKindRestoresExactlyItsParts) {
    const int kinds[] = {UndoPartFunctions, UndoPartData, UndoPartSettings,
                         UndoPartFunctions | UndoPartSettings};
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        TQMGraphControlData data;
        DiagramUndo steps(data);
        FillWindow(data, 1);
        const TQMGraphControlData before = data;
        steps.PushDiagramUndo(kind);
        FillWindow(data, 2);
        const TQMGraphControlData changed = data;

        steps.UndoRedo(false);
        // Undoing a data state brings the settings back with the graphs, so for that kind only the
        // functions must keep their changed values.
        const int restored = kind & UndoPartData ? kind | UndoPartSettings : kind;
        ExpectParts(data, before, restored);
        ExpectParts(data, changed, AllParts & ~restored);

        steps.UndoRedo(true);
        ExpectParts(data, changed, AllParts);
        // A second undo shows that the redo put the earlier state back into the list.
        steps.UndoRedo(false);
        ExpectParts(data, before, restored);
    }
}

TEST_F(DiagramUndoTest, StatesHoldDefaultsOutsideTheirParts) {
    FillWindow(window, 1);
    undo.PushDiagramUndo(UndoPartSettings);
    undo.PushDiagramUndo(UndoPartFunctions);
    const TQMGraphControlData fresh;

    const TQMGraphControlData& settingsOnly = undo.UndoList[0].Data;
    EXPECT_EQ(UndoPartSettings, undo.UndoList[0].Kind);
    ExpectSameSettings(settingsOnly.DiagData, window.DiagData);
    ExpectSameFunctions(settingsOnly.Functions, fresh.Functions);
    EXPECT_FALSE(settingsOnly.DiagData.Graphs.HasGraphs());

    const TQMGraphControlData& functionsOnly = undo.UndoList[1].Data;
    ExpectSameFunctions(functionsOnly.Functions, window.Functions);
    ExpectSameSettings(functionsOnly.DiagData, fresh.DiagData);
    // Pins the defaults themselves: the filled window has 301 points, so the comparisons with
    // fresh can tell a default from a copied value.
    EXPECT_EQ(1, fresh.Functions.Count());
    EXPECT_EQ(200, fresh.DiagData.Points);
}

TEST_F(DiagramUndoTest, CopyingCutsTextsAndGivesDefaultsElsewhere) {
    TQMGraphControlData source;
    FillWindow(source, 1);
    // The lengths 150, 100 and 120 all have to end up as 99; 100 is the shortest text that is cut.
    source.DiagData.PostProcTerm = std::wstring(150, L'a').c_str();
    source.DiagData.Plot[1].YAxis.Skal[3].Unit = std::wstring(100, L'u').c_str();
    source.DiagData.FontTitle.FaceName = std::wstring(120, L'f').c_str();

    TQMGraphControlData destination;
    FillWindow(destination, 2);
    CopyData(destination, UndoPartSettings, source, false);
    EXPECT_EQ(99u, std::wcslen(destination.DiagData.PostProcTerm));
    EXPECT_EQ(99u, std::wcslen(destination.DiagData.Plot[1].YAxis.Skal[3].Unit));
    EXPECT_EQ(99u, std::wcslen(destination.DiagData.FontTitle.FaceName));
    EXPECT_EQ(source.DiagData.Points, destination.DiagData.Points);
    // The destination had graphs and functions from seed 2. A plain copy resets the parts not
    // selected instead of leaving them alone.
    EXPECT_FALSE(destination.DiagData.Graphs.HasGraphs());
    EXPECT_EQ(1, destination.Functions.Count());
}

TEST_F(DiagramUndoTest, SwapExchangesTheSelectedParts) {
    TQMGraphControlData a, b;
    FillWindow(a, 1);
    FillWindow(b, 2);
    const TQMGraphControlData oldA = a, oldB = b;
    // The swap is not symmetrical outside the selected parts: b keeps its functions, while those
    // of a become defaults.
    CopyData(a, UndoPartData, b, true);
    ExpectParts(a, oldB, UndoPartData | UndoPartSettings);
    ExpectParts(b, oldA, UndoPartData | UndoPartSettings);
    ExpectParts(b, oldB, UndoPartFunctions);
    ExpectSameFunctions(a.Functions, TQMGraphControlData().Functions);
}

TEST_F(DiagramUndoTest, TheWindowsLastStepRunsAfterEveryUndoAndRedo) {
    int calls = 0;
    undo.AfterUndoRedo = [&] { ++calls; };
    // With nothing stored neither direction runs the callback. Of the three later calls the second
    // undo finds nothing left, which makes two.
    undo.UndoRedo(false);
    undo.UndoRedo(true);
    EXPECT_EQ(0, calls);
    undo.PushDiagramUndo(UndoPartSettings);
    undo.UndoRedo(false);
    undo.UndoRedo(false);
    undo.UndoRedo(true);
    EXPECT_EQ(2, calls);
}

// Deleting all graphs moves them into the undo state; window and state end as pushing a copy and
// deleting the graphs leaves them, and undo and redo give the same data either way.
TEST_F(DiagramUndoTest, TakingTheGraphsEqualsCopyingThemAndDeleting) {
    TQMGraphControlData copied, taken;
    for (TQMGraphControlData* data : {&copied, &taken}) {
        FillWindow(*data, 2);
        // Selects the middle one of three graphs, not the last as FillWindow does, so the
        // selection has to survive the move too.
        data->DiagData.Graphs.SelectGraph(2);
    }
    DiagramUndo plain(copied), moving(taken);
    plain.PushDiagramUndo(UndoPartSettings);
    moving.PushDiagramUndo(UndoPartSettings);

    plain.PushDiagramUndo(UndoPartData);
    copied.DiagData.Graphs.DeleteAll();
    // The working graph is compared as well, and PushTakingGraphs must leave it without points.
    copied.DiagData.Graphs.WorkingGraph().SetPointCount(0);
    ASSERT_TRUE(moving.PushTakingGraphs());
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        ExpectParts(taken, copied, AllParts);
        ASSERT_EQ(plain.UndoList.Count(), moving.UndoList.Count());
        EXPECT_EQ(plain.UndoIndex, moving.UndoIndex);
        for (int i = 0; i < plain.UndoList.Count(); ++i) {
            EXPECT_EQ(plain.UndoList[i].Kind, moving.UndoList[i].Kind);
            ExpectParts(moving.UndoList[i].Data, plain.UndoList[i].Data, AllParts);
        }
        // ExpectParts does not look at this value, so it is compared separately.
        EXPECT_EQ(copied.DiagData.Graphs.NextDefaultColor(), taken.DiagData.Graphs.NextDefaultColor());
    };
    EXPECT_FALSE(taken.DiagData.Graphs.HasGraphs());
    same("deleted");
    // Ends on an undo, so the three graphs are back in the window for the check at depth 0.
    for (bool redo : {false, true, false}) {
        plain.UndoRedo(redo);
        moving.UndoRedo(redo);
        same(redo ? "redone" : "undone");
    }
    EXPECT_EQ(3, taken.DiagData.Graphs.Graphs().Count());

    Settings().UndoCount = 0;
    EXPECT_FALSE(moving.PushTakingGraphs());
    EXPECT_EQ(3, taken.DiagData.Graphs.Graphs().Count()) << "without a state nothing moves";
}
