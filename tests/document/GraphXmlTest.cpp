/*
 * Checks that a graph's points and settings survive being written as XML and read back, and that a
 * reader counts no more points than it has values. The write functions turn an object into text,
 * ParseFragment turns text into nodes, and the read functions put those into a GraphDataObj or, by
 * element number, into a GraphManagerObj. Tests of linked files write the file first, because
 * reading the element also loads its values.
 */
#include "DocumentXmlSupport.h"
#include "document/GraphXml.h"
#include "platform/FileSystemName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// The values expose a lossy write: -0.0 differs from 0.0 only in its sign bit, and a NaN equals
// nothing. X and Y get three entries each to match SetPointCount(3).
GraphDataObj ThreePoints() {
    GraphDataObj graph;
    graph.SetPointCount(3);
    graph.X = {1.0, -0.0, std::numeric_limits<double>::infinity()};
    graph.Y = {{1.5, -2.0}, {std::nan(""), 0.0}, {1e-300, 1e300}};
    graph.SetName(L"f1");
    graph.Color = 255;
    graph.Options = 13;
    return graph;
}

std::string GraphXml(const GraphDataObj& graph, const GraphDataObj* reference = nullptr) {
    return FragmentXml(L"Graph1", [&](QMXmlNode& e) { WriteGraphXml(graph, e, reference); });
}

// Compares the stored bytes, because == would call -0.0 equal to 0.0 and a NaN unequal to itself.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

}  // namespace

TEST(GraphXml, StoredPointsRoundTripBitForBit) {
    const GraphDataObj graph = ThreePoints();
    std::string xml = GraphXml(graph);
    EXPECT_EQ(xml.rfind("<Graph1>\n  <Points>3</Points>\n  <Name>f1</Name>\n  <YAxisIndex0>0</YAxisIndex0>\n"
                        "  <YAxisIndex1>0</YAxisIndex1>\n  <XValuesBase64>", 0),
              0u);
    // 29 is the length of the searched text: 15 for the tag, 5 for line break and indent, 9 for
    // the CDATA opening. Three doubles are 24 bytes, or 32 Base64 characters; three complex y
    // values are 48 bytes, or 64.
    const std::size_t x = xml.find("<XValuesBase64>\n    <![CDATA[") + 29;
    EXPECT_EQ(xml.find("]]>", x) - x, 32u);
    const std::size_t y = xml.find("<YValuesBase64>\n    <![CDATA[") + 29;
    EXPECT_EQ(xml.find("]]>", y) - y, 64u);
    EXPECT_NE(xml.find("</YValuesBase64>\n  <Symbol>0</Symbol>\n  <Options>13</Options>\n  <Style>1</Style>\n"
                       "  <Color>255</Color>\n</Graph1>"),
              std::string::npos);

    auto document = ParseFragment(xml);
    GraphDataObj read;
    ReadGraphXml(read, *document->GetRoot());
    ASSERT_EQ(read.PointCount, 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameBits(read.X[i], graph.X[i])) << i;
        EXPECT_TRUE(SameBits(read.Y[i].real(), graph.Y[i].real())) << i;
        EXPECT_TRUE(SameBits(read.Y[i].imag(), graph.Y[i].imag())) << i;
    }
    EXPECT_STREQ(read.Name, L"f1");
    EXPECT_EQ(read.Options, 13);
    EXPECT_EQ(read.Color, 255u);
}

TEST(GraphXml, AReferenceLeavesOnlyWhatDiffers) {
    const GraphDataObj graph = ThreePoints();
    // Y[1] holds a NaN, so even a comparison with itself relies on NaN pairs not counting as a
    // difference.
    EXPECT_EQ(GraphXml(graph, &graph), "<Graph1/>\n");

    GraphDataObj colour = graph;
    colour.Color = 1;
    EXPECT_EQ(GraphXml(graph, &colour), "<Graph1>\n  <Color>255</Color>\n</Graph1>\n");

    GraphDataObj nan = graph;  // differences against NaN do not count
    nan.X[0] = std::nan("");
    nan.Y[2] = {std::nan(""), std::nan("")};
    EXPECT_EQ(GraphXml(graph, &nan), "<Graph1/>\n");

    GraphDataObj moved = graph;
    moved.X[1] = 0.25;
    std::string values = GraphXml(graph, &moved);
    EXPECT_EQ(ChildCount(values, "XValuesBase64>"), 1);
    EXPECT_EQ(ChildCount(values, "Points>"), 0);
}

TEST(GraphXml, ReadingChangesOnlyTheNamedChildren) {
    GraphDataObj graph = ThreePoints();
    auto document = ParseFragment(
        "<G><XAxisIndex1>2</XAxisIndex1><YAxisIndex7>3</YAxisIndex7><Style>65537</Style>"
        "<FileName>/no/such/file</FileName><Name>ignored</Name><Points>2</Points></G>");
    ReadGraphXml(graph, *document->GetRoot());
    EXPECT_EQ(graph.XAxisIndex[1], 2);
    EXPECT_EQ(graph.YAxisIndex[0], 0);
    EXPECT_EQ(graph.YAxisIndex[1], 0);
    // 65537 is 65536 + 1, so its low 16 bits are 1, the value Style already had.
    EXPECT_EQ(graph.Style, 1);
    EXPECT_STREQ(graph.Name, L"f1");  // a linked graph that has a name keeps it
    EXPECT_STREQ(graph.FileName, L"/no/such/file");
    EXPECT_EQ(graph.PointCount, 2u);
    EXPECT_EQ(graph.Color, 255u);
    EXPECT_DOUBLE_EQ(graph.X[0], 1.0);
}

TEST(GraphXml, CountsNeverExceedTheValuesPresent) {
    GraphDataObj graph;
    // The element names four billion points but brings no values, so the number must not decide
    // the size of the vectors.
    auto huge = ParseFragment("<G><Points>4000000000</Points></G>");
    ReadGraphXml(graph, *huge->GetRoot());
    EXPECT_LE(graph.PointCount, graph.X.size());
    EXPECT_LE(graph.X.size(), 2u);

    // Older hex values: 16 digits per x value, 32 per y value; odd bytes beyond are dropped.
    auto hex = ParseFragment(
        "<G><Points>99</Points><XValues><![CDATA[000000000000F03F0000000000000040FF]]></XValues>"
        "<YValues><![CDATA[000000000000F03F000000000000004000000000000008400000000000001040]]></YValues></G>");
    // Points claims 99, but both blocks hold two values. The digits are the bytes in little-endian
    // order, so 000000000000F03F is 1.0 and 0000000000001040 is 4.0.
    ReadGraphXml(graph, *hex->GetRoot());
    ASSERT_EQ(graph.PointCount, 2u);
    EXPECT_DOUBLE_EQ(graph.Y[1].imag(), 4.0);
    EXPECT_DOUBLE_EQ(graph.X[0], 1.0);
}

TEST(GraphXml, ElementsGrowTheListAndLinkedFilesAreLoaded) {
    const std::string path = TempPath("qm_graph_xml_values.grd");
    {
        // The inner block closes the stream, so the rows are in the file before the element is
        // read.
        std::ofstream file(path, std::ios::binary);
        file << "1,2\n3,4\n5,6\n";
    }
    GraphManagerObj graphs;
    graphs.Graphs().AppendNew();
    auto document = ParseFragment("<D><Graph3><Name>linked</Name><FileName>" + path +
                                  "</FileName><Color>7</Color></Graph3></D>");
    XmlReadContext context;
    // Element numbers count from 1. One graph exists, so number 3 adds two, and the second stays
    // without points. Number 0 names no graph and is refused below.
    ASSERT_TRUE(ReadGraphElementXml(graphs, *Child(document->GetRoot(), 0), 3, context));
    ASSERT_EQ(graphs.Graphs().Count(), 3);
    GraphDataObj& linked = graphs.Graphs()[2];
    EXPECT_EQ(linked.PointCount, 3u);
    EXPECT_DOUBLE_EQ(linked.X[2], 5.0);
    EXPECT_DOUBLE_EQ(linked.Y[1].real(), 4.0);
    EXPECT_EQ(linked.Color, 7u);
    EXPECT_EQ(graphs.Graphs()[1].PointCount, 0u);
    EXPECT_FALSE(ReadGraphElementXml(graphs, *Child(document->GetRoot(), 0), 0, context));
    std::remove(path.c_str());
}

TEST(GraphXml, AMissingValueFileGivesTwoZeroPointsAndIsWrittenAgain) {
    GraphManagerObj graphs;
    auto document = ParseFragment(
        "<D><Graph1><Points>50</Points><Name>old</Name><FileName>/no/such/values.grd</FileName></Graph1></D>");
    ReadGraphElementXml(graphs, *Child(document->GetRoot(), 0), 1);
    ASSERT_EQ(graphs.Graphs().Count(), 1);
    GraphDataObj& graph = graphs.Graphs()[0];
    // The failed link outweighs Points: instead of 50 points the graph gets two at zero, and its
    // name becomes the message.
    EXPECT_EQ(graph.PointCount, 2u);
    EXPECT_EQ(graph.X[0], 0.0);
    EXPECT_EQ(graph.X[1], 0.0);
    EXPECT_EQ(graph.Y[1], std::complex<double>(0.0, 0.0));
    EXPECT_STREQ(graph.Name, L"FILE NOT FOUND");
    // Saving again must keep the link and not store the two substitute points, or the document
    // would lose its reference to the file.
    std::string xml = FragmentXml(L"D", [&](QMXmlNode& e) { WriteGraphsXml(graphs, e); });
    EXPECT_NE(xml.find("<FileName>/no/such/values.grd</FileName>"), std::string::npos);
    EXPECT_EQ(ChildCount(xml, "XValuesBase64>"), 0);
}

TEST(GraphXml, LinkedFileNamesKeepBytesThatAreNotUtf8) {
    const std::string folder = TempPath("");
    // The first name holds the bytes 0xFF and 0xE9, which are not valid UTF-8, so its element
    // needs an escaped form. The second has an ordinary backslash, which must not be taken for an
    // escape.
    struct Case {
        std::string bytes;   // the file's name in the folder
        bool marked;         // whether the element has to carry the escape marker
    } cases[] = {
        {std::string("qm_graph_\xFF\xE9.grd"), true},
        {std::string("qm_graph_a\\b.grd"), false},
    };
    for (const Case& c : cases) {
        const std::string path = folder + c.bytes;
        {
            std::ofstream file(path, std::ios::binary);
            file << "1,2\n3,4\n5,6\n";
        }
        GraphManagerObj written;
        written.Graphs().AppendNew();
        written.Graphs()[0].SetFileName(FileSystemName::ToWide(path).c_str());
        const std::string xml = FragmentXml(L"D", [&](QMXmlNode& e) { WriteGraphsXml(written, e); });
        EXPECT_EQ(c.marked, xml.find("escaped=\"1\"") != std::string::npos) << xml;

        GraphManagerObj read;
        auto document = ParseFragment(xml);
        ASSERT_TRUE(ReadGraphElementXml(read, *Child(document->GetRoot(), 0), 1));
        const GraphDataObj& graph = read.Graphs()[0];
        std::string back;
        // The wide name has to turn back into the very same bytes, since the file is found by
        // them.
        ASSERT_TRUE(FileSystemName::ToBytes(graph.FileName, back)) << xml;
        EXPECT_EQ(path, back);
        EXPECT_EQ(graph.PointCount, 3u) << xml;  // the file was found again
        std::remove(path.c_str());
    }
}
