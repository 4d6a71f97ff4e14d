/*
 * Pins down how a diagram record gets its defaults, takes over settings from another record,
 * repairs its axis ranges and turns file text into numbers. Two small helpers fill a diagram with
 * named graphs and labels, and each test builds its own records, so the tests share no state. The
 * copying tests give source and target different values for the same field, so that a field left
 * alone can be told from one taken over. The range tests rely on 1 to 10 being the default range
 * of a scale.
 */
#include "document/DiagDataArrObj.h"
#include "document/PlotScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Point i gets the x value i, so a graph of 5 points ends at x = 4. The copying test uses this to
// see that the points came along and not just the name.
void AddGraph(DiagDataObj& diagram, const wchar_t* name, unsigned points) {
    GraphDataObj graph;
    graph.SetName(name);
    graph.SetPointCount(points);
    for (unsigned i = 0; i < points; ++i) graph.X[i] = i;
    diagram.Graphs.AppendGraph(graph, false);
}

void AddLabel(DiagDataObj& diagram, const wchar_t* text) {
    diagram.Labels.AppendNew();
    diagram.Labels.Current().Text = text;
}

}  // namespace

TEST(DiagDataObj, NewDiagramOfADocumentHasTheDefaultsAndTheDocumentsNotation) {
    // The list hands its notation on to the diagram it appends: a semicolon between values, a
    // comma as decimal separator and a leading zero.
    DiagDataArrObj diagrams(ZahlFormatObj::NumListFormat(L";", L",", 1));
    diagrams.AppendNew();
    const DiagDataObj& d = diagrams.Current();
    EXPECT_EQ(250, d.WinXPos);
    EXPECT_EQ(20, d.WinYPos);
    EXPECT_EQ(267, d.WinHeight);
    EXPECT_EQ(378, d.WinWidth);
    EXPECT_EQ(200, d.Points);
    EXPECT_EQ(1.0, d.CXMin);
    EXPECT_EQ(10.0, d.CXMax);
    EXPECT_EQ(1, d.Debug);
    EXPECT_EQ(1, d.AutoUpdate);
    EXPECT_EQ(AutoFitY, d.AutoMode);
    EXPECT_EQ(0xFFFFFFu, d.Colour);
    EXPECT_EQ(1, d.LegendFrame);
    EXPECT_EQ(HiParamRec::Disabled, d.Hi.Mode);
    EXPECT_STREQ(L"Arial", d.FontLegend.FaceName);
    EXPECT_EQ(15, d.FontAxis.Size);
    EXPECT_EQ(15, d.FontAxisLabels.Size);
    EXPECT_EQ(24, d.FontTitle.Size);
    EXPECT_EQ(1, d.FontTitle.Style);
    EXPECT_EQ(0, d.FontLegend.Style);
    EXPECT_EQ(0, d.Plot[0].Conversion);
    EXPECT_EQ(8, d.Plot[1].Conversion);
    EXPECT_EQ(1, d.Plot[1].PlotNumber);
    EXPECT_EQ(3, d.Plot[0].NumDigits);
    EXPECT_EQ(10.0, d.Plot[1].YAxis.Skal[3].Max);
    EXPECT_STREQ(L";", d.Graphs.ListSeparator);
    EXPECT_STREQ(L",", d.Graphs.DecimalSeparator);
    EXPECT_EQ(1, d.Graphs.LeadingZero);

    // A plain list has no notation to hand on, so the decimal separator falls back to a point
    // while the window keeps its usual width.
    ListObj<DiagDataObj> plain;
    plain.AppendNew();
    EXPECT_STREQ(L".", plain.Current().Graphs.DecimalSeparator);
    EXPECT_EQ(378, plain.Current().WinWidth);

    // A new entry of the pointer list starts as null and has no diagram behind it until the caller
    // sets one.
    DiagDataPtArrObj pointers;
    pointers.AppendNew();
    EXPECT_EQ(nullptr, pointers.Current());
}

TEST(DiagDataObj, CopySettingsWithoutFlagsKeepsLabelsGraphsRectangleAndCurrentGraph) {
    DiagDataObj source;
    source.PostProc = 1;
    SetFixedText(source.PostProcTerm, L"Y*2");
    source.FontAxis = FontRec(L"Courier", 9, 2, 0x123456);
    source.Plot[1].YAxis.Skal[2].Max = 77;
    SetFixedText(source.Plot[0].Title, L"Title");
    source.AutoMode = AutoFitX;
    source.WinWidth = 999;
    source.LegX = 5;
    source.Points = 17;
    source.Hi.Mode = HiParamRec::Parameter;
    source.Hi.End = 8;
    source.Colour = 0x10;
    source.AkGraph = 3;
    AddLabel(source, L"source label");
    AddGraph(source, L"g", 4);

    DiagDataObj target;
    AddLabel(target, L"own label");
    AddGraph(target, L"own", 2);
    target.AkGraph = 1;
    target.CopySettings(source, false, false);

    EXPECT_EQ(1, target.PostProc);
    EXPECT_STREQ(L"Y*2", target.PostProcTerm);
    EXPECT_STREQ(L"Courier", target.FontAxis.FaceName);
    EXPECT_EQ(0x123456u, target.FontAxis.Color);
    EXPECT_EQ(77, target.Plot[1].YAxis.Skal[2].Max);
    EXPECT_STREQ(L"Title", target.Plot[0].Title);
    EXPECT_EQ(AutoFitX, target.AutoMode);
    EXPECT_EQ(5, target.LegX);
    EXPECT_EQ(17, target.Points);
    EXPECT_EQ(8, target.Hi.End);
    EXPECT_EQ(0x10u, target.Colour);
    // Left alone:
    EXPECT_EQ(378, target.WinWidth);
    EXPECT_EQ(1, target.AkGraph);
    ASSERT_EQ(1, target.Labels.Count());
    EXPECT_STREQ(L"own label", target.Labels.Current().Text);
    ASSERT_EQ(1, target.Graphs.Graphs().Count());
    EXPECT_STREQ(L"own", target.Graphs.Graphs()[0].Name);
    // Points are moved only when the graphs are taken over, so here the source must still have its
    // 4.
    EXPECT_EQ(4u, source.Graphs.Graphs()[0].PointCount);
}

TEST(DiagDataObj, CopySettingsWithBothFlagsTakesLabelsGraphsAndRectangle) {
    DiagDataObj source;
    AddLabel(source, L"first");
    AddLabel(source, L"second");
    // The selection travels with the labels: the target must end on index 1 with the second text.
    source.Labels.Select(1);
    AddGraph(source, L"a", 3);
    AddGraph(source, L"b", 5);
    source.WinWidth = 640;
    source.AkGraph = 2;

    DiagDataObj target;
    AddLabel(target, L"own");
    target.CopySettings(source, true, true);
    EXPECT_EQ(640, target.WinWidth);
    // The current graph is not taken over even with both flags: the source has 2, the fresh target
    // stays at 0.
    EXPECT_EQ(0, target.AkGraph);
    ASSERT_EQ(2, target.Labels.Count());
    EXPECT_EQ(1, target.Labels.Index());
    EXPECT_STREQ(L"second", target.Labels.Current().Text);
    ASSERT_EQ(2, target.Graphs.Graphs().Count());
    EXPECT_EQ(5u, target.Graphs.Graphs()[1].PointCount);
    EXPECT_EQ(4.0, target.Graphs.Graphs()[1].X[4]);
    // The points moved; the source keeps names only.
    EXPECT_EQ(0u, source.Graphs.Graphs()[1].PointCount);
    EXPECT_STREQ(L"b", source.Graphs.Graphs()[1].Name);
}

TEST(DiagDataObj, ValidateAxisScalesResetsOnlyThePlotWithAnInvalidRange) {
    DiagDataObj d;
    // Every scale starts with the valid range -4 to 4, which differs from the default, so a reset
    // shows on whichever scale is checked.
    for (PlotRec& plot : d.Plot)
        for (AxisRec* axis : {&plot.XAxis, &plot.YAxis})
            for (SkalRec& s : axis->Skal) {
                s.Min = -4;
                s.Max = 4;
            }
    // One empty range, 3 to 3 on x scale 0, is enough to reset the scales of both axes of this
    // plot.
    d.Plot[0].XAxis.Skal[0].Min = 3;
    d.Plot[0].XAxis.Skal[0].Max = 3;
    d.Plot[1].XAxis.Current = 2;
    d.Plot[1].YAxis.Current = 3;
    d.ValidateAxisScales();
    for (const AxisRec* axis : {&d.Plot[0].XAxis, &d.Plot[0].YAxis})
        for (const SkalRec& s : axis->Skal) {
            EXPECT_EQ(1, s.Min);
            EXPECT_EQ(10, s.Max);
        }
    for (const AxisRec* axis : {&d.Plot[1].XAxis, &d.Plot[1].YAxis}) {
        // The valid plot keeps its ranges, but both axes go back to scale 0 from the 2 and 3
        // selected above.
        EXPECT_EQ(0, axis->Current);
        for (const SkalRec& s : axis->Skal) EXPECT_EQ(-4, s.Min);
    }

    // An invalid y scale 0 resets as well.
    d.Plot[1].YAxis.Skal[0].Max = -10;
    // The range now runs backwards, from -4 to -10. X scale 2 was valid itself, so its change from
    // -4 to 1 shows that the whole plot was reset.
    d.ValidateAxisScales();
    EXPECT_EQ(1, d.Plot[1].XAxis.Skal[2].Min);
}

TEST(DiagDataObj, ValidateAxisScalesGivesABadFurtherYScaleTheDefaultRange) {
    const double inf = std::numeric_limits<double>::infinity();
    // A valid range is finite with Min below Max, and on a logarithmic scale Min must also be
    // positive. So -1 to 10 fails only because of the logarithm, while -4 to 4 passes on a linear
    // scale.
    struct Case { double min, max; bool log; bool valid; } cases[] = {
        {-4, 4, false, true},  {1, 1000, true, true},  {5, 2, false, false},
        {3, 3, false, false},  {-1, 10, true, false},  {0, inf, false, false},
        {std::nan(""), 1, false, false},
    };
    for (const Case& c : cases) {
        DiagDataObj d;
        SkalRec& s = d.Plot[1].YAxis.Skal[3];
        s.Min = c.min;
        s.Max = c.max;
        s.Options = (c.log ? SkalRec::Logarithmic : 0) | SkalRec::Shown;
        d.Plot[1].XAxis.Skal[2].Min = -7;  // the plot is not reset for it
        d.ValidateAxisScales();
        EXPECT_EQ(c.valid ? c.min : 1.0, s.Min) << c.min << " " << c.max;
        EXPECT_EQ(c.valid ? c.max : 10.0, s.Max) << c.min << " " << c.max;
        // Only the two limits are replaced. The logarithmic flag can stay because 1 to 10 is valid
        // on such a scale too.
        EXPECT_EQ((c.log ? SkalRec::Logarithmic : 0) | SkalRec::Shown, s.Options);
        EXPECT_EQ(-7, d.Plot[1].XAxis.Skal[2].Min);
        EXPECT_EQ(0, d.Plot[1].YAxis.Current);
    }
}

TEST(DiagDataObj, FileTextToValue) {
    // A unit after the number is dropped, but with blank set its prefix counts even behind a
    // blank: 5 mA gives 5 without it and 0.005 with it. A value too large for a double gives 0, as
    // does text without a number. A comma ends the number, so 3,5 gives 3, and 1 3/4 is read as 1
    // + 0.75.
    struct Case {
        const wchar_t* text;
        bool blank;
        double value;
    } cases[] = {
        {L"2.5", false, 2.5},   {L"-1.5E3 V", false, -1500}, {L"5 mA", false, 5},
        {L"5 mA", true, 0.005}, {L"1E400", false, 0},        {L"abc", false, 0},
        {L"", false, 0},        {L"3,5", false, 3},          {L"1 3/4", false, 1.75},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.value, DiagDataObj::FileTextToValue(c.text, c.blank)) << c.text;
    EXPECT_EQ(0, DiagDataObj::FileTextToValue(nullptr, false));
}
