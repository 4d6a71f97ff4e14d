/*
 * Fills graphs and diagram settings with fixed values and compares two of them field by field, so
 * that a test can tell what an undo, copy or paste carried over. The seed shifts some of the
 * values, which keeps two fills apart. The comparisons nest: the one for a graph manager runs the
 * one for a single graph on the list and on the working graph, and the one for all settings
 * extends the one for pasted settings. Graphs are filled and compared apart from the settings. A
 * mismatch is reported and the comparison goes on, except that a different count ends the helper
 * that found it.
 */
#pragma once
// Diagram data for the undo and clipboard tests: graphs with points and windows whose every
// part differs from a new diagram.

#include "diagram/TQMGraphControlData.h"
#include "expr/FixedText.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <string>

namespace diagram_test {

// Point i gets X = seed + i / 2 and Y = (seed * i, -i): with seed 2, point 3 is X = 3.5, Y = (6,
// -3). With n = 0 the graph keeps its names and attributes but has no points.
inline GraphDataObj MakeGraph(unsigned n, const wchar_t* name, double seed = 1.0) {
    GraphDataObj g;
    g.SetName(name);
    g.SetFileName(L"/tmp/g.grd");
    g.SetVersionTag("QMG2");
    // Must come before the loop, which writes X and Y by index.
    g.SetPointCount(n);
    for (unsigned i = 0; i < n; ++i) {
        g.X[i] = seed + i * 0.5;
        g.Y[i] = {seed * i, -1.0 * i};
    }
    g.Symbol = 3;
    g.Options = 0x2004;
    g.Style = 2;
    g.Color = 0x7F007F;
    g.XAxisIndex[0] = 1;
    g.XAxisIndex[1] = 2;
    g.YAxisIndex[0] = 3;
    g.YAxisIndex[1] = 4;
    return g;
}

// Numbers are compared exactly, which suits copied data but not recomputed data; a NaN would
// differ even from itself.
inline void ExpectSameGraph(const GraphDataObj& a, const GraphDataObj& b) {
    EXPECT_STREQ(a.Name, b.Name);
    EXPECT_STREQ(a.FileName, b.FileName);
    EXPECT_STREQ(a.VersionTag, b.VersionTag);
    EXPECT_EQ(a.Symbol, b.Symbol);
    EXPECT_EQ(a.Options, b.Options);
    EXPECT_EQ(a.Style, b.Style);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(0, std::memcmp(a.XAxisIndex, b.XAxisIndex, 2));
    EXPECT_EQ(0, std::memcmp(a.YAxisIndex, b.YAxisIndex, 2));
    // Fatal, because the loop below indexes b with the point count of a.
    ASSERT_EQ(a.PointCount, b.PointCount);
    for (unsigned i = 0; i < a.PointCount; ++i) {
        EXPECT_EQ(a.X[i], b.X[i]) << i;
        EXPECT_EQ(a.Y[i], b.Y[i]) << i;
    }
}

inline void ExpectSameGraphs(const GraphManagerObj& a, const GraphManagerObj& b) {
    // Equal counts are needed before the two lists are walked in step, or ib could run past the
    // end of b. A fatal failure inside ExpectSameGraph leaves only that call, so the remaining
    // graphs are still compared.
    ASSERT_EQ(a.Graphs().Count(), b.Graphs().Count());
    EXPECT_EQ(a.Graphs().Index(), b.Graphs().Index());
    auto ib = b.Graphs().begin();
    for (const GraphDataObj& g : a.Graphs()) ExpectSameGraph(g, *ib++);
    ExpectSameGraph(a.WorkingGraph(), b.WorkingGraph());
    EXPECT_EQ(a.PostProcMode, b.PostProcMode);
    EXPECT_TRUE(a.NumFormat() == b.NumFormat());
}

// Settings that differ from a new diagram's in every field of every kind of record.
inline void FillSettings(DiagDataBaseObj& d, int seed) {
    // Only Points and the Max of the scales depend on the seed: seeds 1 and 2 give 301 and 302
    // points. The other fields come out the same for any seed.
    d.Points = 300 + seed;
    d.Hi.ListPos = 2;
    SetFixedText(d.Hi.ParList, L"1,2,3");
    d.Hi.Start = 0.5;
    d.Hi.End = 4.5;
    d.Hi.Step = 0.25;
    d.Hi.Mode = 5;
    SetFixedText(d.Hi.Label, L"k");
    SetFixedText(d.Hi.Unit, L"Hz");
    d.Debug = 0;
    d.AutoUpdate = 0;
    d.CXMin = -2.5;
    d.CXMax = 7.25;
    d.XMode = 1;
    d.XLog = 1;
    d.PostProc = 1;
    SetFixedText(d.PostProcTerm, L"Y*2");
    // Labels are appended to those already there, so a caller that fills a diagram again has to
    // delete them first. The second label keeps the contents AppendNew gives it.
    d.Labels.AppendNew();
    d.Labels.Current().Text = L"label";
    d.Labels.Current().Font = FontRec(L"Courier", 9, 2, 0x123456);
    d.Labels.AppendNew();
    d.Labels.Select(0);
    d.FontLegend = FontRec(L"Legend", 11, 1, 0x010203);
    d.LegendFrame = 0;
    d.FontAxis = FontRec(L"Axis", 13, 2, 0x040506);
    d.FontTitle = FontRec(L"Title", 17, 4, 0x070809);
    d.FontAxisLabels = FontRec(L"Labels", 19, 3, 0x0A0B0C);
    // Values vary with plot p and scale i, so a scale copied to the wrong place shows up: scale 3
    // of plot 1 has the unit u13, Min 5 and Max 130 + seed. The x and y axis of a plot get equal
    // values.
    for (int p = 0; p < 2; ++p) {
        PlotRec& plot = d.Plot[p];
        for (int i = 0; i < AxisRec::ScaleCount; ++i) {
            for (AxisRec* axis : {&plot.XAxis, &plot.YAxis}) {
                SkalRec& s = axis->Skal[i];
                s.Options = i % 2 ? SkalRec::Shown : SkalRec::Logarithmic;
                SetFixedText(s.Unit, (L"u" + std::to_wstring(p * 10 + i)).c_str());
                s.Min = 1.0 + i + p;
                s.Max = 100.0 + 10 * i + seed;
                s.LabelWidth = 10 + i;
                s.LabelHeight = 20 + i;
                s.Factor = 1.5 * i;
                s.LogOffset = -0.5 * i;
            }
        }
        plot.XAxis.Current = 0;
        plot.YAxis.Current = 0;
        plot.Conversion = static_cast<uint8_t>(p == 0 ? 4 : 7);
        plot.PlotNumber = static_cast<uint8_t>(p);
        plot.Mode = 0x21;
        SetFixedText(plot.Title, p == 0 ? L"upper" : L"lower");
        plot.NumDigits = 5;
    }
    d.AutoMode = 0x102;
    d.AkGraph = 2;
    d.WinXPos = 11;
    d.WinYPos = 22;
    d.WinWidth = 333;
    d.WinHeight = 444;
    d.LegX = -55;
    d.LegY = 66;
    d.Colour = 0xC0FFEE;
}

inline void ExpectSameFont(const FontRec& a, const FontRec& b) {
    EXPECT_STREQ(a.FaceName, b.FaceName);
    EXPECT_EQ(a.Size, b.Size);
    EXPECT_EQ(a.Style, b.Style);
    EXPECT_EQ(a.Color, b.Color);
}

inline void ExpectSamePlot(const PlotRec& a, const PlotRec& b) {
    for (int i = 0; i < AxisRec::ScaleCount; ++i) {
        // Pairs the axes so that one loop body checks both: k = 0 is x, k = 1 is y.
        const SkalRec* sa[2] = {&a.XAxis.Skal[i], &a.YAxis.Skal[i]};
        const SkalRec* sb[2] = {&b.XAxis.Skal[i], &b.YAxis.Skal[i]};
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(sa[k]->Options, sb[k]->Options);
            EXPECT_STREQ(sa[k]->Unit, sb[k]->Unit);
            EXPECT_EQ(sa[k]->Min, sb[k]->Min);
            EXPECT_EQ(sa[k]->Max, sb[k]->Max);
            EXPECT_EQ(sa[k]->LabelWidth, sb[k]->LabelWidth);
            EXPECT_EQ(sa[k]->LabelHeight, sb[k]->LabelHeight);
            EXPECT_EQ(sa[k]->Factor, sb[k]->Factor);
            EXPECT_EQ(sa[k]->LogOffset, sb[k]->LogOffset);
        }
    }
    EXPECT_EQ(a.XAxis.Current, b.XAxis.Current);
    EXPECT_EQ(a.YAxis.Current, b.YAxis.Current);
    EXPECT_EQ(a.Conversion, b.Conversion);
    EXPECT_EQ(a.PlotNumber, b.PlotNumber);
    EXPECT_EQ(a.Mode, b.Mode);
    EXPECT_STREQ(a.Title, b.Title);
    EXPECT_EQ(a.NumDigits, b.NumDigits);
}

// The settings a diagram paste takes over.
inline void ExpectSamePastedSettings(const DiagDataBaseObj& a, const DiagDataBaseObj& b) {
    // Labels, AkGraph and the graphs are left out on purpose; ExpectSameSettings adds the first
    // two. A field added here is therefore checked by the undo tests as well.
    EXPECT_EQ(a.Points, b.Points);
    EXPECT_EQ(a.Hi.ListPos, b.Hi.ListPos);
    EXPECT_STREQ(a.Hi.ParList, b.Hi.ParList);
    EXPECT_EQ(a.Hi.Start, b.Hi.Start);
    EXPECT_EQ(a.Hi.End, b.Hi.End);
    EXPECT_EQ(a.Hi.Step, b.Hi.Step);
    EXPECT_EQ(a.Hi.Mode, b.Hi.Mode);
    EXPECT_STREQ(a.Hi.Label, b.Hi.Label);
    EXPECT_STREQ(a.Hi.Unit, b.Hi.Unit);
    EXPECT_EQ(a.Debug, b.Debug);
    EXPECT_EQ(a.AutoUpdate, b.AutoUpdate);
    EXPECT_EQ(a.CXMin, b.CXMin);
    EXPECT_EQ(a.CXMax, b.CXMax);
    EXPECT_EQ(a.XMode, b.XMode);
    EXPECT_EQ(a.XLog, b.XLog);
    EXPECT_EQ(a.PostProc, b.PostProc);
    EXPECT_STREQ(a.PostProcTerm, b.PostProcTerm);
    ExpectSameFont(a.FontLegend, b.FontLegend);
    EXPECT_EQ(a.LegendFrame, b.LegendFrame);
    ExpectSameFont(a.FontAxis, b.FontAxis);
    ExpectSameFont(a.FontTitle, b.FontTitle);
    ExpectSameFont(a.FontAxisLabels, b.FontAxisLabels);
    ExpectSamePlot(a.Plot[0], b.Plot[0]);
    ExpectSamePlot(a.Plot[1], b.Plot[1]);
    EXPECT_EQ(a.AutoMode, b.AutoMode);
    EXPECT_EQ(a.WinXPos, b.WinXPos);
    EXPECT_EQ(a.WinYPos, b.WinYPos);
    EXPECT_EQ(a.WinWidth, b.WinWidth);
    EXPECT_EQ(a.WinHeight, b.WinHeight);
    EXPECT_EQ(a.LegX, b.LegX);
    EXPECT_EQ(a.LegY, b.LegY);
    EXPECT_EQ(a.Colour, b.Colour);
}

// Everything but the graphs.
inline void ExpectSameSettings(const DiagDataBaseObj& a, const DiagDataBaseObj& b) {
    ExpectSamePastedSettings(a, b);
    EXPECT_EQ(a.AkGraph, b.AkGraph);
    // Fatal, because lb advances once for each label of a and must not pass the end of b.
    ASSERT_EQ(a.Labels.Count(), b.Labels.Count());
    EXPECT_EQ(a.Labels.Index(), b.Labels.Index());
    auto lb = b.Labels.begin();
    for (const LabelObj& la : a.Labels) {
        EXPECT_STREQ(la.Text.c_str(), lb->Text.c_str());
        ExpectSameFont(la.Font, lb->Font);
        ++lb;
    }
}

}  // namespace diagram_test
