/*
 * Checks whole documents as text: what is written, what comes back, and what a damaged or unusual
 * file may change. Most round trips save a document, load the text into a fresh one and compare
 * either fields or a second saved text, with the date masked because it varies. Saving is not
 * neutral, since it hands over the picture data, so the order of saving and checking matters.
 * Other tests load hand-written bodies whose element numbers have gaps or lie out of range,
 * because those numbers decide where an entry lands.
 */
#include "DocumentXmlSupport.h"
#include "LogCapture.h"
#include "document/DiagramXml.h"
#include "document/DocumentXml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The exact text, with D standing where MaskDate replaces the date. It has no function although
// the list of a new document already holds entry 0, which is not written; the solve templates, in
// contrast, do write their entry 0.
const char EmptyDocument[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Quarvelmatix_Document version=\"5.31\" date=\"D\">\n"
    "  <Functions count=\"0\"/>\n  <ResultHistory/>\n  <KeepHistory/>\n  <KeeptogetherHistory/>\n"
    "  <SinglevalueHistory/>\n  <Solve>\n    <Item0>\n      <ErgStr/>\n      <KeepStr/>\n"
    "      <KeeptogetherStr/>\n      <Mode>0</Mode>\n      <Range>0</Range>\n      <Append>25</Append>\n"
    "    </Item0>\n  </Solve>\n  <Editor>\n    <FractionDisplay>1</FractionDisplay>\n"
    "    <Brackets>0</Brackets>\n    <HideDiags>0</HideDiags>\n    <MarkLabels>1</MarkLabels>\n"
    "    <Zoom>100</Zoom>\n    <PageLandscape>0</PageLandscape>\n    <Font>\n"
    "      <Font>Times New Roman</Font>\n      <Size>12</Size>\n      <Style>0</Style>\n"
    "      <Color>0</Color>\n    </Font>\n    <ScrollLine>0</ScrollLine>\n    <ScrollPosX>0</ScrollPosX>\n"
    "    <ScrollPosY>0</ScrollPosY>\n    <SelStart>1</SelStart>\n    <SelEnd>0</SelEnd>\n  </Editor>\n"
    "  <ApproximationData>\n    <XStr0/>\n    <YStr0/>\n    <XStr1/>\n    <YStr1/>\n    <XStr2/>\n"
    "    <YStr2/>\n    <ErgStr/>\n    <ParamStr/>\n    <CurGraph>0</CurGraph>\n    <NumPts>10</NumPts>\n"
    "    <Mode>0</Mode>\n  </ApproximationData>\n</Quarvelmatix_Document>\n";

// The result points at the diagrams in the list itself and copies none, so it is usable only as
// long as they exist.
DiagDataPtArrObj Pointers(DiagDataArrObj& diagrams) {
    DiagDataPtArrObj pointers;
    for (DiagDataObj& diagram : diagrams) {
        pointers.AppendNew();
        pointers.Current() = &diagram;
    }
    return pointers;
}

// The whole file, date masked; pictures are written once, so the caller decides about them.
std::string Saved(QMDaten& data) {
    DiagDataPtArrObj diagrams = Pointers(*data.Diagrams);
    std::ostringstream out;
    EXPECT_TRUE(WriteDocumentXml(data, out, diagrams));
    return MaskDate(out.str());
}

bool Load(QMDaten& data, const std::string& text) {
    std::istringstream in(text);
    return LoadDocumentXml(data, in);
}

// The version differs from the 5.31 that is written, so these documents also show that loading
// does not insist on the same number.
std::string Doc(const std::string& body) {
    return "<Quarvelmatix_Document version=\"9\">" + body + "</Quarvelmatix_Document>";
}

void AddFunction(QMDaten& data, const wchar_t* label, const wchar_t* params, const wchar_t* term) {
    data.Functions->AppendNew();
    data.Functions->Current().Label = label;
    data.Functions->Current().Parameters = params;
    data.Functions->Current().Term = term;
}

// Because entry 0 is always present in these documents, n is the same number as in the Function
// element.
const wchar_t* Term(QMDaten& data, int n) { return (*data.Functions)[n].Term; }

}  // namespace

TEST(DocumentXml, AnEmptyDocumentIsWrittenExactly) {
    QMDaten data(DefaultNumListFormat);
    EXPECT_EQ(Saved(data), EmptyDocument);
}

TEST(DocumentXml, FunctionLinesKeepTabsAmpersandsAndLeadingBlanks) {
    QMDaten data(DefaultNumListFormat);
    AddFunction(data, L"f", L"(a)", L"a*x");
    AddFunction(data, L"", L"", L"  comment\t&x");
    AddFunction(data, L"g", L"", L"");
    // Text that already looks like a character reference must come back as typed and not be turned
    // into the character it names.
    AddFunction(data, L"", L"", L"a&#b R&#38;D <\x01>");
    std::string xml = Saved(data);
    // Control characters are written as references shifted up by 127: the tab, 9, becomes 136 and
    // the character 1 becomes 128. An ampersand from the text is escaped, so it cannot be mistaken
    // for the start of such a reference.
    EXPECT_NE(xml.find("<Functions count=\"4\">\n    <Function1>f(a) = a*x</Function1>\n"
                       "    <Function2>  comment&#136;&amp;x</Function2>\n    <Function3>g</Function3>\n"
                       "    <Function4>a&amp;#b R&amp;#38;D &lt;&#128;&gt;</Function4>\n  </Functions>"),
              std::string::npos)
        << xml;

    QMDaten read(DefaultNumListFormat);
    ASSERT_TRUE(Load(read, xml));
    // Four lines plus entry 0. Reading puts the whole line into Term and leaves the label empty,
    // so f(a) = a*x is not split up again here.
    ASSERT_EQ(read.Functions->Count(), 5);
    EXPECT_STREQ(Term(read, 1), L"f(a) = a*x");
    EXPECT_STREQ(Term(read, 2), L"  comment\t&x");
    EXPECT_STREQ(Term(read, 3), L"g");
    EXPECT_STREQ(Term(read, 4), L"a&#b R&#38;D <\x01>");
    EXPECT_STREQ((*read.Functions)[1].Label, L"");
}

TEST(DocumentXml, EverythingOutsideTheWindowsComesBack) {
    QMDaten data(DefaultNumListFormat);
    data.ResultHistory.Count = 2;
    data.ResultHistory.Items[0] = L"x";
    data.ResultHistory.Items[1] = L" ";
    // A new document already has template 0, so this one becomes Item1.
    data.SolveTemplates.AppendNew();
    AuflVorlageStruct& named = data.SolveTemplates.Current();
    named.Name = L"T";
    named.ParamList.AppendNew();
    named.ParamList.Current() = L"p=1";
    named.ErgStr = L"y";
    named.Mode = 65535;
    // Replaces the default flags as well, so FractionDisplay and MarkLabels are off and must still
    // be off after loading.
    data.EditorFlags = QMDaten::Brackets | QMDaten::HideDiags;
    data.Zoom = 150;
    data.ScrollLine = 4;
    data.ScrollPosX = 7;
    data.ScrollPosY = 30;
    data.SelStart = 5;
    data.SelEnd = -1;
    data.Approximation.XStr[2] = L"2.5";
    data.Approximation.CurGraph = true;
    data.Approximation.NumPts = 3;
    data.EditorFont = FontRec(L"Courier", 10, 2, 0xFF00);
    std::string xml = Saved(data);
    // The -1 is written as an unsigned 32-bit number, 2 to the power of 32 minus 1.
    EXPECT_NE(xml.find("<SelEnd>4294967295</SelEnd>"), std::string::npos);
    EXPECT_NE(xml.find("<Item1>\n      <Name>T</Name>\n      <ParamList count=\"1\">\n"
                       "        <Param1>p=1</Param1>\n      </ParamList>\n      <ErgStr>y</ErgStr>"),
              std::string::npos);

    QMDaten read(DefaultNumListFormat);
    ASSERT_TRUE(Load(read, xml));
    EXPECT_EQ(read.ScrollPosY, 0);  // stored files name it so that it is never read back
    // The loaded document has 0 here and data still has 30, so without this line the two texts
    // would differ.
    data.ScrollPosY = 0;
    EXPECT_EQ(Saved(read), Saved(data));
    EXPECT_STREQ(read.ResultHistory.Items[1], L" ");
}

TEST(DocumentXml, ReadingFollowsTheNumbersOfTheElements) {
    QMDaten data(DefaultNumListFormat);
    data.KeepHistory.Count = 1;
    data.KeepHistory.Items[0] = L"kept";
    // Each section shows one rule of numbering: a gap is filled with empty entries, a number
    // outside a fixed-size list is skipped, and a name without a valid number creates nothing. The
    // section for KeepHistory is missing on purpose, to see that its entry survives the loading.
    ASSERT_TRUE(Load(data, Doc("<Functions><Function3>c</Function3></Functions>"
                               "<KeeptogetherHistory><Item0>a</Item0><Item2>c</Item2><Item9>x</Item9>"
                               "<Item4294967295>y</Item4294967295></KeeptogetherHistory>"
                               "<ResultHistory><!--note--></ResultHistory>"
                               "<Solve><Item0><Name>ignored?</Name><Append>3</Append></Item0>"
                               "<Item2><ParamList count=\"9\"><Param2>q</Param2><Param0>z</Param0></ParamList></Item2></Solve>"
                               "<Editor><ScrollPoxY>5</ScrollPoxY><Brackets>1</Brackets><Zoom><![CDATA[7]]></Zoom></Editor>"
                               "<ApproximationData><Options>2</Options><XStr7>n</XStr7><YStr1>y1</YStr1></ApproximationData>"
                               "<Diagram><Points>5</Points></Diagram><DiagramX/><Picture0/><Equations2><WinXPos>3</WinXPos></Equations2>"
                               "<Picture1><Size>1</Size></Picture1><Picture3><Size>2</Size><DataBase64><![CDATA[QUI=]]></DataBase64></Picture3>")));
    // Function3 alone gives entries 0 to 3, with 1 and 2 left empty.
    ASSERT_EQ(data.Functions->Count(), 4);
    EXPECT_STREQ(Term(data, 2), L"");
    EXPECT_STREQ(Term(data, 3), L"c");
    // Item2 sets the count to 3. Items 9 and 4294967295 lie beyond the list and must neither be
    // stored nor raise the count.
    EXPECT_EQ(data.KeeptogetherHistory.Count, 3);
    EXPECT_STREQ(data.KeeptogetherHistory.Items[1], L"");
    EXPECT_STREQ(data.KeeptogetherHistory.Items[2], L"c");
    EXPECT_EQ(data.KeepHistory.Count, 1);
    // The comment node is enough to give this history a count of 1.
    EXPECT_EQ(data.ResultHistory.Count, 1);
    ASSERT_EQ(data.SolveTemplates.Count(), 3);
    EXPECT_EQ(data.SolveTemplates[0].Append, 3);
    // The count attribute of 9 is not used; the highest valid number decides. Parameters are
    // numbered from 1, so Param2 lands at index 1 and Param0 is dropped.
    ASSERT_EQ(data.SolveTemplates[2].ParamList.Count(), 2);
    EXPECT_STREQ(data.SolveTemplates[2].ParamList[1], L"q");
    // The reader takes this value from ScrollPoxY, whereas the writer uses the name ScrollPosY.
    EXPECT_EQ(data.ScrollPosY, 5);
    // Only Brackets is named, so it joins the flags that are set by default instead of replacing
    // them.
    EXPECT_EQ(data.EditorFlags, 0x16u);
    // A number inside a CDATA section is not taken as text, so Zoom becomes 0 and neither 7 nor
    // the default 100.
    EXPECT_EQ(data.Zoom, 0);
    // Here the graph flag comes from the Options value of 2, as the section has no CurGraph
    // element.
    EXPECT_TRUE(data.Approximation.CurGraph);
    EXPECT_STREQ(data.Approximation.YStr[1], L"y1");
    EXPECT_EQ(data.Diagrams->Count(), 0);
    ASSERT_EQ(data.EquationsWindows->Count(), 2);
    EXPECT_EQ((*data.EquationsWindows)[1].WinXPos, 3);
    ASSERT_EQ(data.Pictures->Count(), 3);
    // A stored size counts only together with data. Picture1 claims 1 byte but has none and ends
    // at 0, while the four Base64 characters of Picture3, one of them padding, give the 2 bytes it
    // claims.
    EXPECT_EQ((*data.Pictures)[0].Size, 0u);  // no bytes behind it
    EXPECT_EQ((*data.Pictures)[2].Size, 2u);
    EXPECT_EQ((*data.Pictures)[1].Data.size(), 0u);
}

TEST(DocumentXml, OtherRootsAndBadFilesReadNothing) {
    QMDaten data(DefaultNumListFormat);
    std::istringstream macro("<Quarvelmatix_Macro><Functions><Function1>x</Function1></Functions></Quarvelmatix_Macro>");
    bool foreign = false;
    // The third argument tells a well-formed file with another root from a damaged one; the
    // function inside must not be taken over in either case.
    EXPECT_FALSE(LoadDocumentXml(data, macro, foreign));
    EXPECT_TRUE(foreign);
    EXPECT_EQ(data.Functions->Count(), 1);

    AddFunction(data, L"", L"", L"kept");
    LogCapture log;
    // The fault comes last, after a complete function and a graph with binary data. Nothing of
    // them may reach the document, so the whole text has to parse before data is changed.
    EXPECT_FALSE(Load(data, Doc("<Functions><Function1>new</Function1></Functions>"
                                "<Diagram1><Graph1><XValuesBase64><![CDATA[AAAAAAAA8D8=]]></XValuesBase64></Graph1></Diagram1><Broken>")));
    EXPECT_EQ(log.messages.size(), 1u);
    EXPECT_STREQ(Term(data, 1), L"kept");
    EXPECT_EQ(data.Diagrams->Count(), 0);
}

TEST(DocumentXml, NumbersFarBeyondTheEntriesPresentAreRefused) {
    QMDaten data(DefaultNumListFormat);
    // Gaps are filled with entries, so a huge number would ask for billions of them; such elements
    // are dropped, while Diagram2 with its small gap is accepted. Loading still succeeds.
    ASSERT_TRUE(Load(data, Doc("<Functions><Function2000000000>x</Function2000000000><Function4294967295/></Functions>"
                               "<Diagram99999999/><Picture2147483647/><Diagram2><Graph300000000/><Label900000000/></Diagram2>"
                               "<Solve><Item1999999999/></Solve>")));
    EXPECT_EQ(data.Functions->Count(), 1);
    ASSERT_EQ(data.Diagrams->Count(), 2);
    // The same limit holds for graphs and labels inside a diagram, and the diagram itself is kept.
    EXPECT_EQ((*data.Diagrams)[1].Graphs.Graphs().Count(), 0);
    EXPECT_EQ((*data.Diagrams)[1].Labels.Count(), 0);
    EXPECT_EQ(data.Pictures->Count(), 0);
    EXPECT_EQ(data.SolveTemplates.Count(), 1);
}

TEST(DocumentXml, AFullDocumentComesBackEqual) {
    const std::string valuePath = (std::filesystem::temp_directory_path() / "qm_document_values.grd").string();
    {
        // The inner block closes the file before the document is loaded, so that both lines are on
        // disk when the linked graph is read.
        std::ofstream file(valuePath, std::ios::binary);
        file << "0,1\n1,2\n";
    }
    QMDaten data(DefaultNumListFormat);
    AddFunction(data, L"f", L"(x)", L"x^2");
    for (int d = 0; d < 2; ++d) {
        data.Diagrams->AppendNew();
        DiagDataObj& diagram = data.Diagrams->Current();
        diagram.Points = 100 + d;
        diagram.Plot[1].YAxis.Skal[2].Min = -0.125;
        diagram.LegX = 40;
        for (int g = 0; g < 3; ++g) {
            GraphDataObj graph;
            graph.SetPointCount(4 + g);
            // Most multiples of 0.1 have no exact binary form, which makes these values a good
            // test of the stored precision.
            for (unsigned i = 0; i < graph.PointCount; ++i) graph.X[i] = i * 0.1 + d;
            graph.SetName(L"stored");
            diagram.Graphs.Graphs().AppendNew();
            diagram.Graphs.Graphs().Current() = graph;
        }
        GraphDataObj linked;
        linked.SetName(L"linked");
        // The first diagram links to the file written above, the second to a path that does not
        // exist, so both outcomes of loading a link are covered.
        linked.SetFileName(d == 0 ? std::filesystem::path(valuePath).wstring().c_str() : L"/no/such/file.grd");
        linked.SetPointCount(2);
        linked.Options |= GraphDataObj::OptLinked;
        diagram.Graphs.Graphs().AppendNew();
        diagram.Graphs.Graphs().Current() = linked;
        diagram.Labels.AppendNew();
        diagram.Labels.Current().Text = L"a&b\nc";
        diagram.Labels.Current().YPos = 2e-3;
    }
    // The first picture stays without data and is not written. The second keeps its number, so the
    // file starts with Picture2 and loading has to fill the gap.
    data.Pictures->AppendNew();
    data.Pictures->AppendNew();
    data.Pictures->Current().Type = L"EnhMetaFile";
    data.Pictures->Current().SetData(std::vector<unsigned char>(30000, 0xAB));
    data.EquationsWindows->AppendNew();
    data.EquationsWindows->Current().Equations = L"a=b\r\nc=d";

    const std::string xml = Saved(data);
    // Writing empties the picture's bytes, so a second Saved of data would not give the same text.
    EXPECT_TRUE((*data.Pictures)[1].Data.empty());
    EXPECT_EQ(ChildCount(xml, "Picture"), 1);
    EXPECT_NE(xml.find("<Picture2>"), std::string::npos);

    QMDaten read(DefaultNumListFormat);
    ASSERT_TRUE(Load(read, xml));
    ASSERT_EQ(read.Pictures->Count(), 2);
    // Checked before Saved(read) below, which takes these bytes away.
    EXPECT_EQ((*read.Pictures)[1].Data, std::vector<unsigned char>(30000, 0xAB));
    EXPECT_STREQ((*read.Diagrams)[1].Graphs.Graphs()[3].Name, L"FILE NOT FOUND");
    EXPECT_STREQ((*read.Diagrams)[1].Graphs.Graphs()[3].FileName, L"/no/such/file.grd");
    // The second point comes from the second line of the file, 1,2, which shows that a linked
    // graph takes its values from there.
    EXPECT_DOUBLE_EQ((*read.Diagrams)[0].Graphs.Graphs()[3].Y[1].real(), 2.0);
    // The missing file's graph is named anew; everything else is as written.
    (*read.Diagrams)[1].Graphs.Graphs()[3].SetName(L"linked");
    EXPECT_EQ(Saved(read), xml);
    std::remove(valuePath.c_str());
}

TEST(DocumentXml, WritingReportsAFailingStream) {
    QMDaten data(DefaultNumListFormat);
    // The document has no diagrams, so an empty pointer list matches it and the stream is the only
    // reason for failure.
    DiagDataPtArrObj none;
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(WriteDocumentXml(data, out, none));
}

TEST(DocumentXml, OtherEncodingsAreRead) {
    for (const char* encoding : {"ISO-8859-1", "windows-1252"}) {
        QMDaten data(DefaultNumListFormat);
        // The bytes E4 80 before the closing tag are not valid UTF-8, so loading works only if the
        // declared encoding is honoured. E4 is the same letter in both encodings; 80 is not, so
        // only the first character is compared.
        std::string text = std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>" +
                           Doc("<Functions><Function1>\xE4\x80</Function1></Functions>");
        ASSERT_TRUE(Load(data, text)) << encoding;
        EXPECT_EQ(Term(data, 1)[0], L'\xE4') << encoding;
    }
}
