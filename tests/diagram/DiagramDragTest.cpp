/*
 * Checks mouse and keyboard drags on a diagram, and the arithmetic that turns pixel distances into
 * new positions and ranges, from tables of inputs and expected results. ChooseMode picks a mode
 * from probes; Begin, a run of Move calls and End then carry one drag through, while Abort and
 * Cancel leave it early. A DiagramDrag keeps its mode and positions between calls, so the order of
 * calls in a test matters. The later tests cover legend, label and zoom units.
 */
#include "diagram/DiagramDrag.h"
#include "diagram/DiagramMoves.h"
#include "diagram/SkalObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using D = DiagramDrag;

// The defaults describe a press on nothing. A legend of -1 means no hit, -2 leads to dragging the
// legend, 0 and 2 to dragging a graph.
struct Under {
    int handle = D::Body;
    int legend = -1;
    bool label = false;
    bool plot = false;
    bool zoom = false;
};

// The probes answer from `u` and note the order in which they were asked.
D::Probes ProbesFor(const Under& u, std::string& asked) {
    // Each probe copies `u` but refers to `asked`, so the string must outlive the returned probes.
    return {[&asked, u] { asked += 'h'; return u.handle; },
            [&asked, u] { asked += 'g'; return u.legend; },
            [&asked, u] { asked += 'l'; return u.label; },
            [&asked, u] { asked += 'p'; return u.plot; },
            [&asked, u] { asked += 'z'; return u.zoom; }};
}

}  // namespace

// The order of the questions is a priority, and the first hit ends the search. Zoom is asked only
// once the plot has answered yes, so the last case logs no z.
TEST(DiagramDrag, APressChoosesItsModeAskingOnlyAsFarAsNeeded) {
    struct Case {
        bool selected;
        Under under;
        int mode;
        const char* asked;
    } cases[] = {
        {false, {3, 0, true, true, true}, D::Body, ""},  // the first click only selects
        {true, {5, 0, true, true, true}, 5, "h"},
        {true, {D::Body, 2, true, true, true}, D::DragGraph, "hg"},
        {true, {D::Body, 0, false, false, false}, D::DragGraph, "hg"},
        {true, {D::Body, -2, true, true, true}, D::DragLegend, "hg"},
        {true, {D::Body, -1, true, true, true}, D::DragLabel, "hgl"},
        {true, {D::Body, -1, false, true, false}, D::DragTrace, "hglpz"},
        {true, {D::Body, -1, false, true, true}, D::DragZoom, "hglpz"},
        {true, {D::Body, -1, false, false, true}, D::Body, "hglp"},
    };
    for (const Case& c : cases) {
        std::string asked;
        EXPECT_EQ(c.mode, D::ChooseMode(c.selected, ProbesFor(c.under, asked))) << c.asked;
        EXPECT_EQ(c.asked, asked);
    }
}

// A path counts as moved once a point lies more than 10 px from the start in x or y, and returning
// to the start doesn't undo that.
TEST(DiagramDrag, PathsShortOfAndPastTheThresholdDecideTheCommit) {
    struct Case {
        int mode;
        std::vector<PaintPoint> path;
        bool moved;
    } cases[] = {
        {D::DragLegend, {{110, 210}, {90, 190}}, false},      // 10 px each way: short
        {D::DragLegend, {{111, 200}}, true},                  // 11 px: past
        {D::DragLabel, {{100, 189}}, true},
        {D::DragZoom, {{130, 230}, {100, 200}}, true},        // sticky once past
        {D::Body, {{100, 211}, {100, 200}}, true},
        {D::DragTrace, {{300, 400}}, false},                  // the trace never commits
        {D::DragGraph, {{105, 205}}, false},
    };
    for (const Case& c : cases) {
        D drag;
        drag.Begin(c.mode, {100, 200});
        // Nothing is drawn before the first Move, so that step must not ask for an erase.
        bool drawn = false;
        for (PaintPoint p : c.path) {
            const D::Step step = drag.Move(p);
            // Erase exactly what the step before drew.
            EXPECT_EQ(drawn, step.erase) << c.mode;
            drawn = step.draw;
            EXPECT_EQ(p, drag.Last());
        }
        // End reports the outcome and resets in one call. Mode and moved have to be read from the
        // result, because the drag itself is back at Body.
        const D::Result r = drag.End();
        EXPECT_TRUE(r.wasTracking);
        EXPECT_EQ(c.mode, r.mode);
        EXPECT_EQ(c.moved, r.moved) << c.mode << " " << c.path.size();
        EXPECT_FALSE(drag.Tracking());
        EXPECT_EQ(D::Body, drag.Mode());
    }
}

// Abort stops the tracking but leaves the mode readable, whereas Cancel also puts it back to Body.
// The 50 px moved before the Abort are discarded.
TEST(DiagramDrag, AbortKeepsTheModeCancelAndKeyboardToggleReturnToTheBody) {
    D drag;
    EXPECT_FALSE(drag.End().wasTracking);
    drag.Begin(D::DragZoom, {0, 0});
    drag.Move({50, 50});
    drag.Abort();  // right up, double click
    EXPECT_FALSE(drag.Tracking());
    EXPECT_EQ(D::DragZoom, drag.Mode());
    const D::Result after = drag.End();
    EXPECT_FALSE(after.wasTracking);
    EXPECT_FALSE(after.moved) << "a left up after an abort commits nothing";

    drag.Begin(D::DragLegend, {0, 0});
    drag.Move({40, 0});
    drag.Cancel();  // capture loss
    EXPECT_FALSE(drag.Tracking());
    EXPECT_EQ(D::Body, drag.Mode());

    EXPECT_TRUE(drag.BeginKeyboardMove(D::DragLabel, {7, 8}));
    EXPECT_TRUE(drag.Tracking());
    EXPECT_FALSE(drag.Moved());
    // Offset counts from the starting point, not from the previous step: 17 - 7 = 10. Moved stays
    // false at exactly 10 px, so it can't tell whether a keyboard move has something to commit.
    drag.Move({12, 8});
    drag.Move({17, 8});  // two arrow steps: 10 px, no band
    EXPECT_FALSE(drag.Moved());
    EXPECT_EQ((PaintPoint{10, 0}), drag.Offset()) << "Return still commits the 10 px";
    EXPECT_FALSE(drag.BeginKeyboardMove(D::DragLabel, {1, 1})) << "the command again ends it";
    EXPECT_FALSE(drag.Tracking());
    EXPECT_EQ(D::Body, drag.Mode());
    // The points lie 2^32 - 1 apart, more than an int holds. A plain int difference could wrap to
    // 1 or -1 and look close.
    EXPECT_TRUE(D::Beyond({std::numeric_limits<int>::min(), 0}, {std::numeric_limits<int>::max(), 0}));
}

// Legend x counts 10000 units across the client width: 50 of 500 px add 1000, so -3000 becomes
// -2000. The second flag doubles the vertical change from 699 to 1398.
TEST(DiagramMoves, LegendAndLabelUnits) {
    struct LegendCase {
        int32_t x, y;
        PaintPoint d;
        PaintSize client;
        bool second;
        int32_t ex, ey;
    } legend[] = {
        {-3000, 0, {50, 35}, {500, 354}, false, -2000, 699},
        {-3000, 0, {50, 35}, {500, 354}, true, -2000, 1398},
        {-100, 0, {400, 0}, {500, 354}, false, 0, 0},     // never right of the right edge
        {0, 10, {-3, -1}, {500, 354}, false, -60, -9},    // truncation toward zero
        {-5, 7, {10, 10}, {0, 0}, false, -5, 7},          // an empty window changes nothing
    };
    for (const LegendCase& c : legend) {
        int32_t x = c.x, y = c.y;
        MoveLegendPosition(x, y, c.d, c.client, c.second);
        EXPECT_EQ(c.ex, x) << c.d.x;
        EXPECT_EQ(c.ey, y) << c.d.y;
    }

    // Label offsets are thousandths of the plot extent. One pixel of 600 is cut to 1 by
    // MovedLabelOffset but becomes 2 in ShiftedLabelOffset. Near the int32 limit both stop at the
    // maximum instead of overflowing.
    struct OffsetCase {
        int32_t offs;
        int pixels, extent;
        int32_t moved, shifted;
    } offsets[] = {
        {0, 1, 600, 1, 2},        // 1.67 thousandths: the shift rounds away from zero
        {0, -1, 600, -1, -2},
        {10, 60, 600, 110, 110},  // exact
        {0, 11, 0, 0, 0},         // no plot area
        {std::numeric_limits<int32_t>::max(), 600, 600, std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
    };
    for (const OffsetCase& c : offsets) {
        EXPECT_EQ(c.moved, MovedLabelOffset(c.offs, c.pixels, c.extent)) << c.pixels;
        EXPECT_EQ(c.shifted, ShiftedLabelOffset(c.offs, c.pixels, c.extent)) << c.pixels;
    }

    // The area runs from 0 to 100 both ways. A box at 95 with width 20 ends at 115 and goes back
    // by 15. One from -5 to 195 needs -95, which leaves its left edge outside.
    struct InsideCase {
        int x, y, w, h;
        PaintPoint shift;
    } inside[] = {
        {10, 10, 20, 20, {0, 0}},
        {-1, 10, 20, 20, {1, 0}},      // one pixel over the left edge
        {95, 95, 20, 20, {-15, -15}},
        {-5, -5, 200, 20, {-95, 5}},  // wider than the area: flush right
    };
    for (const InsideCase& c : inside)
        EXPECT_EQ(c.shift, ShiftInside(c.x, c.y, c.w, c.h, 0, 100, 0, 100)) << c.x;
}

TEST(DiagramMoves, ZoomGivesTheSameRangesBothWaysAndNeedsEveryActiveAxisValid) {
    auto make = [] {
        PlotRec plot;
        plot.NumDigits = 6;
        plot.XAxis.Skal[0].Min = 0;
        plot.XAxis.Skal[0].Max = 100;
        plot.YAxis.Skal[0].Min = 0;
        plot.YAxis.Skal[0].Max = 10;
        plot.YAxis.Skal[2].Options = SkalRec::Shown | SkalRec::Logarithmic;
        plot.YAxis.Skal[2].Min = 1;
        plot.YAxis.Skal[2].Max = 1000;
        for (int i = 1; i < 5; ++i) {
            plot.XAxis.Skal[i].Min = 0;
            plot.XAxis.Skal[i].Max = 1;
            if (i != 2) {
                plot.YAxis.Skal[i].Min = 0;
                plot.YAxis.Skal[i].Max = 1;
            }
        }
        return plot;
    };
    PlotRec a = make(), b = make();
    SkalObj da, db;
    da.SetScales(0, 100, 0, 300, a.XAxis, a.YAxis);
    db.SetScales(0, 100, 0, 300, b.XAxis, b.YAxis);
    bool fault = true;
    // Rows count downwards over 300, so row 200 is one third of the way up and row 50 five sixths.
    // On 0 to 10 that gives 3.33 and 8.33; on the logarithmic 1 to 1000 it gives the exponents 1
    // and 2.5.
    ASSERT_TRUE(ZoomPlotToRect(a, da, {20, 200}, {60, 50}, fault));
    EXPECT_FALSE(fault);
    ASSERT_TRUE(ZoomPlotToRect(b, db, {60, 50}, {20, 200}, fault));
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(a.XAxis.Skal[i].Min, b.XAxis.Skal[i].Min);
        EXPECT_DOUBLE_EQ(a.YAxis.Skal[i].Max, b.YAxis.Skal[i].Max);
    }
    EXPECT_DOUBLE_EQ(20, a.XAxis.Skal[0].Min);
    EXPECT_DOUBLE_EQ(60, a.XAxis.Skal[0].Max);
    EXPECT_DOUBLE_EQ(1, a.XAxis.Skal[1].Max) << "only x scale 0 is zoomed";
    EXPECT_NEAR(100.0 / 30, a.YAxis.Skal[0].Min, 1e-12);
    EXPECT_NEAR(25.0 / 3, a.YAxis.Skal[0].Max, 1e-12);
    EXPECT_NEAR(10, a.YAxis.Skal[2].Min, 1e-9) << "through its own scale";
    EXPECT_NEAR(std::pow(10.0, 2.5), a.YAxis.Skal[2].Max, 1e-9);
    EXPECT_DOUBLE_EQ(1, a.YAxis.Skal[1].Max) << "an inactive y scale stays";
    EXPECT_EQ(0, a.XAxis.Current);
    EXPECT_EQ(4, a.YAxis.Current);

    // Zero height: every y range is empty, nothing changes (x neither).
    PlotRec c = make();
    SkalObj dc;
    dc.SetScales(0, 100, 0, 300, c.XAxis, c.YAxis);
    // The y ranges must be judged before anything is written, otherwise x would already have
    // become 20 to 60.
    EXPECT_FALSE(ZoomPlotToRect(c, dc, {20, 100}, {60, 100}, fault));
    EXPECT_DOUBLE_EQ(100, c.XAxis.Skal[0].Max);
    EXPECT_DOUBLE_EQ(10, c.YAxis.Skal[0].Max);
}
