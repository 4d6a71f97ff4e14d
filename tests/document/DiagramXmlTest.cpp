/*
 * Checks the XML form of a diagram by writing records to text and reading fragments back into
 * records. Two diagrams count as equal when their stored texts are equal, so a value that is not
 * stored has to be checked on the record itself. Writing against a reference record leaves out
 * what is the same in both, and reading changes only what a fragment names; together these let a
 * short fragment carry a change to an existing diagram.
 */
#include "DocumentXmlSupport.h"
#include "document/DiagramXml.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string SettingsXml(const DiagDataBaseObj& settings, const DiagDataBaseObj* reference) {
    return FragmentXml(L"D", [&](QMXmlNode& e) { WriteDiagramSettingsXml(settings, e, reference); });
}

// Everything a diagram element stores, to compare two records.
std::string Stored(const DiagDataObj& diagram) {
    return FragmentXml(L"D", [&](QMXmlNode& e) { WriteDiagramXml(diagram, e); });
}

// Works on the diagram in place, so values the fragment does not name stay as the caller set them.
// The name of the root does not matter; the tests use both D and CMD.
void Read(DiagDataObj& diagram, const std::string& xml) {
    auto document = ParseFragment(xml);
    ReadDiagramXml(diagram, *document->GetRoot());
}

}  // namespace

TEST(DiagramXml, ADefaultDiagramWritesItsDefaults) {
    DiagDataObj diagram;
    std::string xml = Stored(diagram);
    // Floating-point values are stored with six significant digits and a blank on either side. The
    // colour is 0xFFFFFF in decimal.
    for (const char* expected :
         {"<Points>200</Points>", "<Debug>1</Debug>", "<AutoUpdate>1</AutoUpdate>", "<AutoMode>512</AutoMode>",
          "<CXMin> 1.00000 </CXMin>", "<CXMax> 10.0000 </CXMax>", "<WinXPos>250</WinXPos>",
          "<WinYPos>20</WinYPos>", "<WinWidth>378</WinWidth>", "<WinHeight>267</WinHeight>",
          "<Colour>16777215</Colour>", "<PostProcTerm/>",
          "<YAxis4>\n      <Unit/>\n      <Min> 1.00000 </Min>\n      <Max> 10.0000 </Max>\n      "
          "<Options>0</Options>\n    </YAxis4>\n  </Plot0>\n  <Plot1>"})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected;
    EXPECT_EQ(ChildCount(xml, "XAxis"), 2);
    // ChildCount matches the beginning of a tag, so YAxis also finds YAxis4. The 10 matches are
    // five y scales in each of two plots.
    EXPECT_EQ(ChildCount(xml, "YAxis"), 10);
    // Order of the children: settings, plots, helper variable, fonts, window, then the legend.
    for (const char* a : {"<AutoMode>", "<Plot0>", "<Plot1>", "<Hi>", "<CXMin>", "<FontAxis>",
                          "<FontTitle>", "<WinXPos>", "<Colour>", "<FontLegend>", "<LegY>"}) {
        static std::size_t last = 0;
        std::size_t at = xml.find(a);
        EXPECT_GT(at, last) << a;
        last = at;
    }

    DiagDataObj read;
    // These two values differ from the defaults, so the comparison fails unless reading really
    // overwrites them.
    read.Points = 1;
    read.Plot[1].YAxis.Skal[3].Max = 99;
    Read(read, xml);
    EXPECT_EQ(Stored(read), xml);
}

TEST(DiagramXml, AReferenceLeavesOnlyTheChangedValues) {
    DiagDataObj settings;
    DiagDataObj reference = settings;
    // The plots and the helper variable keep their empty elements even when nothing differs, while
    // an unchanged font is left out altogether.
    EXPECT_EQ(SettingsXml(settings, &reference), "<D>\n  <Plot0/>\n  <Plot1/>\n  <Hi/>\n</D>\n");

    // The text carries the 10 of the settings, not the 7 of the reference they are compared with.
    reference.Plot[1].YAxis.Skal[2].Max = 7;
    EXPECT_EQ(SettingsXml(settings, &reference),
              "<D>\n  <Plot0/>\n  <Plot1>\n    <YAxis2>\n      <Max> 10.0000 </Max>\n    </YAxis2>\n"
              "  </Plot1>\n  <Hi/>\n</D>\n");

    reference = settings;
    // NaN is unequal to itself, yet NaN on both sides must count as unchanged and write no CXMin.
    settings.CXMin = reference.CXMin = std::nan("");
    // A font is written as a unit: only the size differs, but name, style and colour appear as
    // well.
    reference.FontTitle.Size = 30;
    EXPECT_EQ(SettingsXml(settings, &reference),
              "<D>\n  <Plot0/>\n  <Plot1/>\n  <Hi/>\n  <FontTitle>\n    <Font>Arial</Font>\n"
              "    <Size>24</Size>\n    <Style>1</Style>\n    <Color>0</Color>\n  </FontTitle>\n</D>\n");
}

TEST(DiagramXml, AFragmentChangesExactlyTheNamedFields) {
    DiagDataObj diagram;
    diagram.Plot[0].YAxis.Current = 1;
    DiagDataObj expected = diagram;
    // Trailing text is tolerated, so 12abc gives 12, and a prefix scales the value, so 500.000m
    // gives 0.5. YAxis7 names no existing scale, so its Max goes to the scale selected before, and
    // abc becomes 0. Plot2 and Unknown are skipped.
    Read(diagram,
         "<CMD><Points>12abc</Points><Plot1><YAxis3><Min> 500.000m</Min></YAxis3></Plot1>"
         "<Hi><Mode>1</Mode><Label>abc</Label></Hi><Plot0><YAxis7><Max>abc</Max></YAxis7></Plot0>"
         "<Plot2><Mode>5</Mode></Plot2><Unknown>1</Unknown><LegX>4</LegX></CMD>");
    expected.Points = 12;
    expected.Plot[1].YAxis.Skal[3].Min = 0.5;
    expected.Hi.Mode = 1;
    SetFixedText(expected.Hi.Label, L"abc");
    expected.Plot[0].YAxis.Skal[1].Max = 0;  // the scale current before
    expected.LegX = 4;
    EXPECT_EQ(Stored(diagram), Stored(expected));
    // Reading YAxis3 also selects scale 3. The stored texts match although expected never selects
    // it, so the selection has to be checked here.
    EXPECT_EQ(diagram.Plot[1].YAxis.Current, 3);
    EXPECT_EQ(diagram.Plot[0].YAxis.Current, 1);
}

TEST(DiagramXml, OlderPlotNamesAddressScaleZero) {
    DiagDataObj diagram;
    diagram.Plot[0].YAxis.Current = 2;
    Read(diagram, "<D><Plot><DisplayMode>3</DisplayMode><XMode>1</XMode><YUnit>V</YUnit></Plot>"
                  "<Plot1><DisplayMode>258</DisplayMode><XMax> 2.00000 </XMax></Plot1></D>");
    // The number in DisplayMode yields both the conversion and the kind of y scale: 3 gives
    // conversion 3 on a logarithmic scale, 258 gives conversion 2 on a linear one.
    EXPECT_EQ(diagram.Plot[0].Conversion, 3);
    EXPECT_TRUE(diagram.Plot[0].YAxis.Skal[0].IsLogarithmic());
    EXPECT_TRUE(diagram.Plot[0].XAxis.Skal[0].IsLogarithmic());
    EXPECT_STREQ(diagram.Plot[0].YAxis.Skal[0].Unit, L"V");
    EXPECT_EQ(diagram.Plot[0].YAxis.Current, 0);
    // XMode inside a plot describes the x scale of that plot and must not reach the diagram's
    // field of the same name.
    EXPECT_EQ(diagram.XMode, 0);
    EXPECT_EQ(diagram.Plot[1].Conversion, 2);
    EXPECT_FALSE(diagram.Plot[1].YAxis.Skal[0].IsLogarithmic());
    EXPECT_DOUBLE_EQ(diagram.Plot[1].XAxis.Skal[0].Max, 2.0);
}

TEST(DiagramXml, GraphsAndLabelsComeBackInOrder) {
    DiagDataObj diagram;
    for (int i = 0; i < 2; ++i) {
        GraphDataObj graph;
        graph.SetPointCount(2);
        graph.X = {1.0 + i, 2.0};
        graph.Color = static_cast<uint32_t>(i);
        diagram.Graphs.Graphs().AppendNew();
        diagram.Graphs.Graphs().Current() = graph;
    }
    diagram.Labels.AppendNew();
    diagram.Labels.Current().Text = L"L";
    std::string xml = Stored(diagram);
    EXPECT_LT(xml.find("<LegY>"), xml.find("<Graph1>"));
    EXPECT_LT(xml.find("<Graph2>"), xml.find("<Label1>"));

    DiagDataObj read;
    Read(read, xml);
    EXPECT_EQ(Stored(read), xml);

    // Graph numbers start at 1, so Graph2 is index 1. A second read into a filled diagram changes
    // the colour and keeps the points.
    Read(read, "<D><Graph2><Color>9</Color></Graph2></D>");
    EXPECT_EQ(read.Graphs.Graphs()[1].Color, 9u);
    EXPECT_EQ(read.Graphs.Graphs()[0].Color, 0u);
    EXPECT_DOUBLE_EQ(read.Graphs.Graphs()[1].X[0], 2.0);
}
