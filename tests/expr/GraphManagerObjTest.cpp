/*
 * Checks a manager that keeps a list of graphs with one current graph, and beside it a working
 * graph that is a copy. Selecting loads the current graph into the working graph, either at once
 * or as a copy that stays owed until it is needed. An owed copy must be made before the list
 * changes, or the working graph would show later values. The tests therefore run many changes on
 * both kinds of selection and compare the results. The rest covers default colours, storing,
 * deleting, and moving contents between managers.
 */
#include "expr/GraphManagerObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The real part of y is offset + i, so Y[0] tells graphs apart even when their names are equal.
GraphDataObj Graph(const wchar_t* name, unsigned n = 2, uint32_t color = 0, double offset = 0) {
    GraphDataObj g;
    g.SetName(name);
    g.SetPointCount(n);
    for (unsigned i = 0; i < n; ++i) {
        g.X[i] = i;
        g.Y[i] = {offset + i, 0};
    }
    g.Color = color;
    return g;
}

GraphManagerObj WithGraphs(const std::vector<const wchar_t*>& names) {
    GraphManagerObj m;
    double offset = 0;
    // The offset counts up from 0, so the third graph has Y[0] = 2. An appended graph becomes the
    // current one, so the last name is current on return.
    for (const wchar_t* name : names) m.AppendGraph(Graph(name, 2, 0, offset++), true);
    return m;
}

// The const reference picks the const Graphs(), which leaves an owed working copy owed. Tests can
// ask for the name without disturbing what they check.
std::wstring CurrentName(const GraphManagerObj& m) { return m.Graphs().Current().Name.c_str(); }

}  // namespace

TEST(GraphManagerObj, EmptyManager) {
    GraphManagerObj m;
    // The working graph exists without a list, and selecting or loading from an empty list leaves
    // it as it is.
    m.WorkingGraph().SetName(L"kept");
    EXPECT_FALSE(m.HasGraphs());
    m.SelectFirst();
    EXPECT_STREQ(L"kept", m.WorkingGraph().Name);
    EXPECT_FALSE(m.SelectGraph(-1));
    EXPECT_FALSE(m.DeleteCurrent());
    EXPECT_TRUE(m.LoadCurrent());
    m.StoreCurrent(Graph(L"x"), true, true);  // nothing to store into
    EXPECT_FALSE(m.HasGraphs());
    EXPECT_EQ(nullptr, m.FindGraphByName(L"x"));
}

TEST(GraphManagerObj, SelectingGraphsLoadsTheWorkingGraph) {
    GraphManagerObj m = WithGraphs({L"a", L"b", L"c"});
    m.SelectFirst();
    EXPECT_STREQ(L"a", m.WorkingGraph().Name);
    // A positive number is a position counted from 1, and -1 means the graph after the current
    // one. Any other number, or -1 on the last graph, fails and changes neither the selection nor
    // the working graph.
    EXPECT_TRUE(m.SelectGraph(-1));
    EXPECT_STREQ(L"b", m.WorkingGraph().Name);
    EXPECT_EQ(1.0, m.WorkingGraph().Y[0].real());
    EXPECT_TRUE(m.SelectGraph(3));
    EXPECT_FALSE(m.SelectGraph(-1));  // on the last graph
    EXPECT_EQ(L"c", CurrentName(m));
    EXPECT_STREQ(L"c", m.WorkingGraph().Name);
    EXPECT_FALSE(m.SelectGraph(0));
    EXPECT_FALSE(m.SelectGraph(4));
    EXPECT_FALSE(m.SelectGraph(-2));
    EXPECT_EQ(L"c", CurrentName(m));

    // The working graph is a copy: changing it leaves the list alone.
    m.WorkingGraph().Y[0] = 99;
    EXPECT_EQ(2.0, m.Graphs().Current().Y[0].real());
}

// A lazy selection copies no points until the working graph is read or the list changes.
TEST(GraphManagerObj, ALazySelectionCopiesThePointsWhenTheWorkingGraphIsRead) {
    GraphManagerObj m = WithGraphs({L"a", L"b", L"c"});
    m.SelectFirst();
    EXPECT_FALSE(m.SelectGraphLazily(4));
    EXPECT_FALSE(m.WorkingCopyDue()) << "a failed selection leaves the working graph";
    ASSERT_TRUE(m.SelectGraphLazily(3));
    EXPECT_EQ(L"c", CurrentName(m));
    EXPECT_TRUE(m.WorkingCopyDue());
    EXPECT_STREQ(L"c", m.WorkingGraphAttributes().Name) << "the name without the points";
    EXPECT_TRUE(m.WorkingCopyDue());

    GraphManagerObj copy = m;  // an undo state: its own list's current graph is due
    GraphDataObj points;
    // Copying the current graph out also settles the owed copy, as the check below shows.
    m.CopyCurrentTo(points);
    EXPECT_STREQ(L"c", points.Name);
    EXPECT_EQ(2.0, points.Y[0].real());
    EXPECT_FALSE(m.WorkingCopyDue());
    m.WorkingGraph().Y[0] = 99;
    EXPECT_EQ(2.0, m.Graphs().Current().Y[0].real()) << "still a copy";

    // Changing the list makes the owed copy first: it is the one an immediate selection made.
    copy.Graphs()[2].Y[0] = 7;
    EXPECT_STREQ(L"c", copy.WorkingGraph().Name);
    EXPECT_EQ(2.0, copy.WorkingGraph().Y[0].real());

    // A plain selection copies at once, whatever was due.
    ASSERT_TRUE(copy.SelectGraphLazily(1));
    ASSERT_TRUE(copy.SelectGraph(2));
    EXPECT_FALSE(copy.WorkingCopyDue());
    EXPECT_STREQ(L"b", copy.WorkingGraph().Name);
}

TEST(GraphManagerObj, FindGraphByNameIsExactAndTakesTheLast) {
    GraphManagerObj m = WithGraphs({L"f", L"F", L"f", L"g"});
    m.SelectGraph(4);
    GraphDataObj* found = m.FindGraphByName(L"f");
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(2.0, found->Y[0].real());  // the third graph
    // The second graph has offset 1, so its Y[1] is 1 + 1 = 2 and the difference is 0.
    EXPECT_EQ(0.0, m.FindGraphByName(L"F")->Y[1].real() - 2.0);
    EXPECT_EQ(nullptr, m.FindGraphByName(L"G"));
    // The search finds a graph without moving the selection.
    EXPECT_EQ(L"g", CurrentName(m));
}

TEST(GraphManagerObj, DefaultColours) {
    const uint32_t red = 0x0000FF, green = 0x00BF00, blue = 0xFF0000;
    struct Case {
        const char* what;
        std::vector<uint32_t> existing;
        uint32_t expected;
    } cases[] = {
        {"empty list", {}, red},
        {"one red", {red}, green},
        {"gap is filled", {red, blue}, green},
        {"all six in use", {red, green, blue, 0x7F007F, 0x7F7F00, 0x007F7F}, red},
        {"least used", {red, red, green, blue, 0x7F007F, 0x7F7F00, 0x007F7F}, green},
        {"foreign colours do not count", {0x123456}, red},
        {"next after the highest", {red, green, blue}, 0x7F007F},
        {"only a high one in use", {0x7F7F00}, red},
    };
    // With red and blue in use the counts are 1, 0, 1 and the gap, green, wins. With red, green
    // and blue there is no gap, so the next colour follows. With all six in use and red twice, the
    // first of the least used is green.
    for (const Case& c : cases) {
        GraphManagerObj m;
        for (uint32_t colour : c.existing) m.AppendGraph(Graph(L"g", 2, colour), true);
        // The given colour must be ignored, because false asks for a default one. 0xABCDEF is not
        // among the defaults, so keeping it would fail every case.
        m.AppendGraph(Graph(L"new", 2, 0xABCDEF), false);
        EXPECT_EQ(c.expected, m.Graphs().Current().Color) << c.what;
        EXPECT_STREQ(L"new", m.Graphs().Current().Name) << c.what;
    }
}

// The colour rule as first written: a scan of every graph, counting each default colour in
// 16 bits up to the highest one in use.
uint32_t ScannedDefaultColour(const DatFeldObj& graphs) {
    const uint32_t* colours = GraphManagerObj::DefaultColors;
    const int count = GraphManagerObj::DefaultColorCount;
    std::vector<uint16_t> counts;
    for (const GraphDataObj& g : graphs) {
        const uint32_t* found = std::find(colours, colours + count, g.Color);
        if (found == colours + count) continue;
        size_t index = static_cast<size_t>(found - colours);
        // The vector grows only as far as the highest default colour met, so its length says where
        // the used colours end. Colours outside the table never get here.
        if (counts.size() <= index) counts.resize(index + 1, 0);
        ++counts[index];
    }
    // min_element returns the first minimum, so ties go to the earlier colour, and an unused
    // colour below the highest one counts 0 and wins.
    size_t a = counts.empty() ? 0 : std::min_element(counts.begin(), counts.end()) - counts.begin();
    size_t h = 0;
    for (size_t i = counts.size(); i-- > 0;) {
        if (counts[i] != 0) {
            h = i;
            break;
        }
    }
    // The next colour is taken only when there is no gap and the table has one left. Counts of 1,
    // 1, 1 give h = 2 and so index 3; an empty vector keeps index 0.
    if (h < static_cast<size_t>(count - 1) && a < counts.size() && counts[a] != 0) a = h + 1;
    return colours[a];
}

// Every way the list changes (appends with and without their own colour, deletes, stores with
// another colour, colours set through the list, taking over another manager's graphs, emptying)
// in a long random mix: each appended graph gets the colour the scan of the whole list gives.
TEST(GraphManagerObj, DefaultColourSequenceMatchesAScanOfTheList) {
    // The fixed seed repeats the same mix in every run, and the trace names the step that failed.
    std::mt19937 random(12345);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // About one colour in four is outside the default table, so the counting also has to pass over
    // colours it does not track.
    auto anyColour = [&]() {
        return pick(4) == 0 ? 0x123456u : GraphManagerObj::DefaultColors[pick(6)];
    };
    GraphManagerObj m;
    int appended = 0;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        // as_const picks the const Graphs(), so looking at the list is not itself an access
        // through which a colour could change. Case 2 uses the changeable one on purpose.
        const int count = std::as_const(m).Graphs().Count();
        switch (pick(10)) {
        case 0:
            if (count > 0) {
                m.SelectGraph(1 + pick(count));
                m.DeleteCurrent();
            }
            break;
        case 1:
            if (count > 0) {
                m.SelectGraph(1 + pick(count));
                // The second argument sends the attributes to all graphs, and the third says
                // whether the points are stored too.
                m.StoreCurrent(Graph(L"stored", 2, anyColour()), pick(2) == 0, false);
            }
            break;
        case 2:
            if (count > 0) m.Graphs()[pick(count)].Color = anyColour();
            break;
        case 3:
            m.AppendGraph(Graph(L"own", 2, anyColour()), true);
            break;
        case 4:
            // This case comes up in about 400 of the 4000 steps, so taking over and emptying
            // happen roughly ten times each. More often, and the list would stay too short to use
            // up the colours.
            if (pick(40) == 0) {
                GraphManagerObj other;
                for (int i = pick(8); i > 0; --i) other.AppendGraph(Graph(L"o", 2, anyColour()), true);
                m.TakeFrom(other);
            } else if (pick(40) == 0) {
                m.DeleteAll();
            } else if (count > 0 && pick(4) == 0) {
                m.SelectGraph(1 + pick(count));  // replaced by a graph of colour 0
                ASSERT_TRUE(m.ImportText(nullptr, L"1,2\n3,4\n", false, false, false, true));
            }
            break;
        default: {
            // The expected colour must be worked out before the append, since the new graph
            // changes the counts itself.
            const uint32_t expected = ScannedDefaultColour(std::as_const(m).Graphs());
            m.AppendGraph(Graph(L"new", 2, 0xABCDEF), false);
            ASSERT_EQ(expected, std::as_const(m).Graphs().Current().Color);
            ++appended;
        }
        }
    }
    // About half the steps should append, so this limit shows that the colour was really compared
    // many times.
    EXPECT_GT(appended, 1000);
    // A copied manager has to continue the colour sequence from the copied list, not start afresh.
    GraphManagerObj copy(m);
    const uint32_t expected = ScannedDefaultColour(std::as_const(copy).Graphs());
    copy.AppendGraph(Graph(L"in the copy", 2, 0), false);
    EXPECT_EQ(expected, std::as_const(copy).Graphs().Current().Color);
}

TEST(GraphManagerObj, StoreCurrentToAllKeepsEachGraphsOwnBits) {
    GraphManagerObj m = WithGraphs({L"a", L"b", L"c"});
    for (GraphDataObj& g : m.Graphs()) g.Color = 0x111111;
    m.Graphs()[0].Options = GraphDataObj::OptLinked | GraphDataObj::OptPlot1;
    m.Graphs()[1].Options = GraphDataObj::OptNoPostProcessor;
    m.SelectGraph(3);
    m.WorkingGraph().SetName(L"working");

    GraphDataObj given = Graph(L"given", 5, 0x222222);
    given.Symbol = 1;
    given.Style = 2;
    // OptLinked is set here to show that it does not spread: the first graph has it already, and
    // the second must not receive it.
    given.Options = GraphDataObj::OptBold | GraphDataObj::OptPlot2 | GraphDataObj::OptLinked;
    m.StoreCurrent(given, true, true);
    EXPECT_STREQ(L"working", m.WorkingGraph().Name);

    // The first graph keeps its own OptLinked, loses OptPlot1 and takes OptBold and OptPlot2 from
    // the given graph. Its colour stays, while symbol and style are taken over.
    EXPECT_EQ(GraphDataObj::OptLinked | GraphDataObj::OptBold | GraphDataObj::OptPlot2,
              m.Graphs()[0].Options);
    EXPECT_EQ(0x111111u, m.Graphs()[0].Color);
    EXPECT_EQ(1, m.Graphs()[0].Symbol);
    EXPECT_EQ(2, m.Graphs()[0].Style);
    EXPECT_EQ(GraphDataObj::OptNoPostProcessor | GraphDataObj::OptBold | GraphDataObj::OptPlot2,
              m.Graphs()[1].Options);
    m.SelectGraph(3);
    EXPECT_EQ(5u, m.Graphs().Current().PointCount);
    EXPECT_EQ(0x222222u, m.Graphs().Current().Color);
    EXPECT_EQ(given.Options, m.Graphs().Current().Options);  // the stored graph takes all
}

TEST(GraphManagerObj, StoreCurrentWithoutPointsKeepsValues) {
    GraphManagerObj m = WithGraphs({L"a"});
    // The given points start at 50, so a Y[0] of 0 afterwards shows that only the attributes were
    // stored.
    m.StoreCurrent(Graph(L"b", 2, 0, 50), false, false);
    EXPECT_STREQ(L"b", m.Graphs().Current().Name);
    EXPECT_EQ(0.0, m.Graphs().Current().Y[0].real());
}

TEST(GraphManagerObj, DeleteCurrentGoesToTheFirstGraph) {
    GraphManagerObj m = WithGraphs({L"a", L"b", L"c", L"d"});
    // The third of four graphs is deleted, so landing on its neighbour would show as b or d
    // instead of a.
    m.SelectGraph(3);
    EXPECT_TRUE(m.DeleteCurrent());
    EXPECT_EQ(L"a", CurrentName(m));
    EXPECT_EQ(3, m.Graphs().Count());
    m.DeleteAll();
    EXPECT_FALSE(m.HasGraphs());
}

TEST(GraphManagerObj, TakeFromMovesPointsAndKeepsNames) {
    GraphManagerObj source = WithGraphs({L"a", L"b"});
    source.Graphs()[1].SetPointCount(1000);
    source.Graphs()[1].Y[999] = 7;
    source.PostProcMode = 1;
    source.ListSeparator = L";";
    source.DecimalSeparator = L",";

    GraphManagerObj target = WithGraphs({L"x", L"y", L"z"});
    target.WorkingGraph().SetName(L"working");
    // The source has two graphs and the target three: the first two are replaced, z stays, and the
    // count remains 3. The source's current graph, b, becomes current in the target.
    target.TakeFrom(source);

    EXPECT_EQ(3, target.Graphs().Count());
    EXPECT_EQ(L"b", CurrentName(target));
    EXPECT_EQ(1000u, target.Graphs().Current().PointCount);
    EXPECT_EQ(7.0, target.Graphs().Current().Y[999].real());
    EXPECT_STREQ(L"a", target.Graphs()[0].Name);
    EXPECT_STREQ(L"z", target.Graphs()[2].Name);
    EXPECT_STREQ(L"working", target.WorkingGraph().Name);
    EXPECT_EQ(1u, target.PostProcMode);
    EXPECT_STREQ(L";", target.ListSeparator.c_str());
    EXPECT_STREQ(L",", target.DecimalSeparator.c_str());
    // The points were moved out, so the source's graphs remain in its list with their names but
    // without points.
    for (GraphDataObj& g : source.Graphs()) EXPECT_EQ(0u, g.PointCount);
    EXPECT_STREQ(L"b", source.Graphs()[1].Name);
}

TEST(GraphManagerObj, InitTakesNotationAndSelectsTheFirstGraph) {
    GraphManagerObj m = WithGraphs({L"a", L"b"});
    ZahlFormatObj notation(DefaultNumListFormat);
    notation.ListSeparator = L";";
    notation.DecimalSeparator = L",";
    // Appending left b current, so finding a in the working graph shows that Init selects anew.
    m.Init(notation, 1);
    EXPECT_EQ(1u, m.PostProcMode);
    EXPECT_STREQ(L";", m.ListSeparator.c_str());
    EXPECT_STREQ(L"a", m.WorkingGraph().Name);
}

TEST(GraphManagerObj, SwapExchangesEverythingWithoutCopyingPoints) {
    GraphManagerObj a = WithGraphs({L"a1", L"a2", L"a3"});
    a.SelectGraph(2);
    a.PostProcMode = 1;
    a.SetNumFormat(ZahlFormatObj::NumListFormat(L";", L",", 1));
    GraphManagerObj b;
    b.WorkingGraph() = Graph(L"alone", 1000);
    // The address of the x values is kept to prove that the swap hands over the same buffer: a
    // copy would live elsewhere.
    const double* points = b.WorkingGraph().X.data();

    a.Swap(b);
    EXPECT_FALSE(a.HasGraphs());
    EXPECT_STREQ(L"alone", a.WorkingGraph().Name);
    EXPECT_EQ(points, a.WorkingGraph().X.data());
    EXPECT_EQ(0u, a.PostProcMode);
    EXPECT_TRUE(a.NumFormat() == DefaultNumListFormat);
    ASSERT_EQ(3, b.Graphs().Count());
    EXPECT_EQ(L"a2", CurrentName(b));
    EXPECT_STREQ(L"a2", b.WorkingGraph().Name);
    EXPECT_EQ(1u, b.PostProcMode);
    EXPECT_EQ(L";", std::wstring(b.ListSeparator.c_str()));
}

namespace {

void ExpectSameGraph(const GraphDataObj& expected, const GraphDataObj& actual) {
    EXPECT_STREQ(expected.Name, actual.Name);
    EXPECT_EQ(expected.PointCount, actual.PointCount);
    EXPECT_EQ(expected.X, actual.X);
    EXPECT_EQ(expected.Y, actual.Y);
    EXPECT_EQ(expected.Color, actual.Color);
    EXPECT_EQ(expected.Options, actual.Options);
}

}  // namespace

// Init leaves the copy of the first graph owed until the working graph is needed; whatever
// happens to the list afterwards, the working graph is the one an immediate copy would give.
TEST(GraphManagerObj, AfterInitTheWorkingGraphIsTheFirstGraphAsItWasThen) {
    using Change = void (*)(GraphManagerObj&);
    // The lambdas capture nothing and so convert to plain function pointers, which lets one change
    // run on two managers.
    struct Case {
        const char* name;
        Change change;
    } cases[] = {
        {"nothing", [](GraphManagerObj&) {}},
        {"a point changed through the list", [](GraphManagerObj& m) { m.Graphs()[0].Y[0] = 99.0; }},
        {"selected and changed", [](GraphManagerObj& m) {
             // Selecting through the list bypasses the manager's own selection, so the rename must
             // not reach the working graph, which still shows the name a.
             m.Graphs().Select(0);
             m.Graphs().Current().SetName(L"renamed");
         }},
        {"stored over", [](GraphManagerObj& m) { m.StoreCurrent(Graph(L"new", 5, 3, 40), false, true); }},
        {"stored to all", [](GraphManagerObj& m) { m.StoreCurrent(Graph(L"new", 5, 3, 40), true, false); }},
        {"deleted", [](GraphManagerObj& m) { EXPECT_TRUE(m.DeleteCurrent()); }},
        {"all deleted", [](GraphManagerObj& m) { m.DeleteAll(); }},
        {"appended", [](GraphManagerObj& m) { m.AppendGraph(Graph(L"d", 3), false); }},
        {"found and changed", [](GraphManagerObj& m) { m.FindGraphByName(L"a")->X[1] = -1.0; }},
        {"points moved in", [](GraphManagerObj& m) {
             GraphDataObj source = Graph(L"src", 4, 0, 100);
             m.MovePointsIntoCurrent(source, 4);
         }},
        {"imported over", [](GraphManagerObj& m) {
             EXPECT_TRUE(m.ImportText(nullptr, L"0 5\r\n1 6\r\n2 7\r\n", false, false, false, false));
         }},
        {"taken from another", [](GraphManagerObj& m) {
             GraphManagerObj other = WithGraphs({L"p", L"q"});
             m.TakeFrom(other);
         }},
        {"given to another", [](GraphManagerObj& m) {
             GraphManagerObj other;
             other.TakeFrom(m);
         }},
        {"copied, the copy changed and assigned back", [](GraphManagerObj& m) {
             // The copy is made while the first graph is still owed, so it takes the debt along.
             // Changing its list has to settle that debt before Y[1] becomes 55.
             GraphManagerObj copy(m);
             copy.Graphs()[0].Y[1] = 55.0;
             m = copy;
         }},
        {"assigned away, changed and assigned back", [](GraphManagerObj& m) {
             GraphManagerObj other;
             other = m;
             // Only the list of m changes here. The other manager still owes its copy from its own
             // unchanged list, and that state is what comes back.
             m.Graphs()[0].Y[0] = 1.0;
             m = other;
         }},
        {"swapped twice", [](GraphManagerObj& m) {
             GraphManagerObj other = WithGraphs({L"s"});
             m.Swap(other);
             // After the first swap the debt belongs to the other manager, so this access must
             // settle it there before 77 is written. The second swap brings the settled working
             // graph back.
             other.Graphs()[0].Y[0] = 77.0;
             m.Swap(other);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphManagerObj owed = WithGraphs({L"a", L"b", L"c"});
        GraphManagerObj copied = WithGraphs({L"a", L"b", L"c"});
        owed.Graphs()[0].SetPointCount(1000);
        copied.Graphs()[0].SetPointCount(1000);
        owed.Init(ZahlFormatObj(DefaultNumListFormat), 0);
        copied.Init(ZahlFormatObj(DefaultNumListFormat), 0);
        // This manager is the reference: its working graph is filled before the change runs, so
        // nothing done later can alter what it took from the list.
        copied.SelectFirst();  // copies at once
        c.change(owed);
        c.change(copied);
        // The working graphs are compared before the changeable Graphs() is called below, because
        // that call would settle a copy still owed and hide a late one.
        ExpectSameGraph(copied.WorkingGraph(), owed.WorkingGraph());
        EXPECT_EQ(copied.Graphs().Count(), owed.Graphs().Count());
        // Deleting everything leaves no first graph to index, hence the check.
        if (owed.HasGraphs()) ExpectSameGraph(copied.Graphs()[0], owed.Graphs()[0]);
    }
}
