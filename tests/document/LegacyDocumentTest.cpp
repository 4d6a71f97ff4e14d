/*
 * Checks the reader for the old line-based document format and for plain function files.
 * LegacyRead joins lines into a stream and runs ReadLegacyDocument on it; the tests then look at
 * the QMDaten it filled. Section lines such as [Diagramm #] choose the object that the following
 * keys change, so the order of lines in a test matters. Some keys switch from key lines to raw
 * data: function lines, equations, picture bytes and graph records. ReadFunctionFile is tested
 * directly and through the key that names a file.
 */
#include "document/LegacyDocumentReader.h"
#include "document/LegacyFunctionLines.h"
#include "document/LegacyLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const ZahlFormatObj::NumListFormat UserNotation(L";", L",", 1);

// Reads a legacy document given as text; lines joined with the given line end.
class LegacyRead {
public:
    explicit LegacyRead(const std::vector<std::string>& lines, const std::string& end = "\r\n")
        : data(UserNotation) {
        std::string text;
        for (const std::string& line : lines) text += line + end;
        std::istringstream in(text);
        ok = ReadLegacyDocument(data, in);
    }
    explicit LegacyRead(const std::string& bytes) : data(UserNotation) {
        std::istringstream in(bytes);
        ok = ReadLegacyDocument(data, in);
    }

    DiagDataObj& Diagram(int n) { return (*data.Diagrams)[n]; }
    // Entry 0 of Functions is a placeholder, so the document's function number 0 is Function(1).
    CpxObj& Function(int n) { return (*data.Functions)[n]; }

    QMDaten data;
    bool ok = false;
};

const char V4[] = "Quarvelmatix V 4.2 - Dokument";
const char V5[] = "Quarvelmatix V 5.0 - Dokument";

// One old binary graph record (version 1.2) with two points.
std::string GraphRecord(const std::string& name) {
    // The signature is a length byte, 6, and six characters. The explicit size 7 leaves out the
    // literal's closing zero.
    std::string bytes("\x06QMV1.2", 7);
    bytes.append(4, '\0');
    // Numbers are stored low byte first. Building them by shifts gives the same record on a host
    // of either byte order.
    auto u16 = [&](uint16_t v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    };
    auto f64 = [&](double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) bytes += static_cast<char>(bits >> (8 * i));
    };
    u16(2);
    f64(1);
    f64(2);
    for (double y : {10.0, 20.0}) {
        f64(y);
        f64(0);
    }
    // The name is a length byte followed by a field of 255 bytes. The zero padding keeps what
    // follows at a fixed offset. The name may have at most 255 bytes, or the subtraction below
    // wraps around.
    bytes += static_cast<char>(name.size());
    bytes += name;
    bytes.append(255 - name.size(), '\0');
    u16(0);
    u16(4);
    u16(0);
    return bytes;
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Owns a new directory under /tmp and deletes it with its contents when the test ends, even after
// a failed ASSERT, because ASSERT returns from the test function and the destructor still runs.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/qm_legacy_XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::string path = path_ + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is used.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

TEST(LegacyLine, SplitsKeyNumberAndValue) {
    // The first colon ends the key and later ones belong to the value, so "#12: a:b" gives " a:b"
    // with its blank. Digits just before the colon become the number, and a # stays in the key. A
    // blank also ends the key, as in "[Diagramm #]:2". A line without a colon is its own key and
    // value with number 0, not NoNumber. Digits too large for an int stop at 2147483647.
    struct Case {
        const char* line;
        const char* key;
        int number;
        const char* value;
    } cases[] = {
        {"Funktion_#3:x^2", "Funktion_#", 3, "x^2"},
        {"Funktion_3:x^2", "Funktion_", 3, "x^2"},
        {"XMin_#:1 m", "XMin_#", LegacyLine::NoNumber, "1 m"},
        {"Zoom:150", "Zoom", LegacyLine::NoNumber, "150"},
        {"Einzelwert_History#12: a:b", "Einzelwert_History#", 12, " a:b"},
        {"Bildschirm_Mode", "Bildschirm_Mode", 0, "Bildschirm_Mode"},
        {"[Diagramm #]:2", "[Diagramm", LegacyLine::NoNumber, "2"},
        {" 7:x", "", 7, "x"},
        {"Funktion_#99999999999999:x", "Funktion_#", 2147483647, "x"},
    };
    for (const Case& c : cases) {
        const LegacyLine line = LegacyLine::Split(c.line);
        EXPECT_EQ(c.key, line.Key) << c.line;
        EXPECT_EQ(c.number, line.Number) << c.line;
        EXPECT_EQ(c.value, line.Value) << c.line;
    }
}

TEST(LegacyDocument, RefusesWhatIsNoLegacyDocument) {
    EXPECT_FALSE(LegacyRead(std::string()).ok);
    // A braced list of one or two literals could also build a std::string, which would make the
    // constructor call ambiguous, so the vector type is named.
    EXPECT_FALSE(LegacyRead(std::vector<std::string>{"", V5}).ok);                           // empty first line
    EXPECT_FALSE(LegacyRead(std::vector<std::string>{"\xEF\xBB\xBF<?xml version=\"1.0\"?>"}).ok);  // no version
    EXPECT_FALSE(LegacyRead(std::vector<std::string>{"Quarvelmatix V x"}).ok);
    std::istringstream broken("Quarvelmatix V 5\n");
    broken.setstate(std::ios::badbit);
    QMDaten data(UserNotation);
    EXPECT_FALSE(ReadLegacyDocument(data, broken));
}

TEST(LegacyDocument, VersionFourHasOneDiagramAndScaledFontSizes) {
    auto lines = [](const char* version) {
        return std::vector<std::string>{version,           "Anzahl_Punkte:300", "Legend_Fontsize:20",
                                                  "Editor_Fontsize:20", "Label_Title#1:L",  "Label_Fontsize#:20",
                                                  "Diagramm#2:3"};
    };
    LegacyRead v4(lines(V4));
    ASSERT_TRUE(v4.ok);
    ASSERT_EQ(1, v4.data.Diagrams->Count());
    DiagDataObj& d = v4.Diagram(0);
    EXPECT_EQ(300, d.Points);
    // In version 4 the legend and editor sizes come out at three quarters, 15 from 20, while the
    // label font keeps its 20. Version 5 leaves the legend and editor sizes at 20 as well.
    EXPECT_EQ(15, d.FontLegend.Size);
    EXPECT_EQ(15, v4.data.EditorFont.Size);
    ASSERT_EQ(1, d.Labels.Count());
    EXPECT_EQ(20, d.Labels.Current().Font.Size);
    EXPECT_EQ(3, d.Plot[1].Conversion);
    EXPECT_TRUE(d.Plot[1].YAxis.Skal[0].IsLogarithmic());

    LegacyRead v5(lines(V5));
    ASSERT_TRUE(v5.ok);
    EXPECT_EQ(0, v5.data.Diagrams->Count());  // the diagram keys had nowhere to go
    EXPECT_EQ(20, v5.data.EditorFont.Size);

    LegacyRead v5Section({V5, "[Diagramm #]:0", "Legend_Fontsize:20", "Diagramm#2:2"});
    ASSERT_EQ(1, v5Section.data.Diagrams->Count());
    EXPECT_EQ(20, v5Section.Diagram(0).FontLegend.Size);
    EXPECT_FALSE(v5Section.Diagram(0).Plot[1].YAxis.Skal[0].IsLogarithmic());
}

TEST(LegacyDocument, DocumentKeys) {
    LegacyRead r({V5,
                  "Funktion_#2:x^2",
                  "Fu.-Name_2:[g]",
                  "Ak._Funktion_NR:0",
                  "Einzelwert_History#8:s8",
                  "Einzelwert_History#9:ignored",
                  "Ergebnis_History#0:r0",
                  "Parameter_History#1:k1",
                  "Zusammenhalten_History#2:t2",
                  "Bruchdarstellung:0",
                  "Klammern_anzeigen:1",
                  "Diagramme_verstecken:1",
                  "Labels_markieren:0",
                  "Editor_Font:Courier New",
                  "Editor_Fontstyle:3",
                  "Editor_Fontcolor:4294967295",
                  "Editor_Scrollpos:4",
                  "Editor_ScrollposX:5",
                  "Editor_ScrollposY:6",
                  "Editor_SelAnf:7",
                  "Editor_SelEnde:8",
                  "Zoom:150",
                  "SeiteQuer:1",
                  "Naeherung_X#1:2.5",
                  "Naeherung_Y#3:ignored",
                  "Naeherung_Bezeichnung:h",
                  "Naeherung_Werte:(a,b)",
                  "Naeherung_Optionen:1",
                  "Naeherung_Modus:2",
                  "SuchString:x",
                  "Anhngen:30",
                  "[SolverVorlage #]:1",
                  "SolverVorlage_Name:second",
                  "Solver_Ergebnis:y",
                  "Solver_Parameter:p",
                  "Solver_Zusammenhalten:q",
                  "Solver_Mode:3",
                  "Solver_Bereich:4",
                  "SolverParams_Anz:2",
                  "a=1",
                  "b=2\r",
                  "Bildschirm_Mode:1",
                  "Unknown_Key:1"});
    ASSERT_TRUE(r.ok);
    QMDaten& d = r.data;
    // Funktion_#2 lands at index 3 behind the placeholder, so the list has four entries and the
    // unnamed ones stay empty. Ak._Funktion_NR is shifted the same way, from 0 to 1.
    ASSERT_EQ(4, d.Functions->Count());
    EXPECT_EQ(1, d.Functions->Index());
    EXPECT_STREQ(L"x^2", r.Function(3).Term.c_str());
    EXPECT_STREQ(L"[g]", r.Function(3).Label.c_str());
    EXPECT_STREQ(L"", r.Function(2).Term.c_str());

    // A history's count is the highest number taken plus one: #8 gives 9, and #9 is not taken.
    EXPECT_EQ(9, d.SinglevalueHistory.Count);
    EXPECT_STREQ(L"s8", d.SinglevalueHistory.Items[8].c_str());
    EXPECT_EQ(1, d.ResultHistory.Count);
    EXPECT_EQ(2, d.KeepHistory.Count);
    EXPECT_EQ(3, d.KeeptogetherHistory.Count);
    EXPECT_STREQ(L"t2", d.KeeptogetherHistory.Items[2].c_str());

    EXPECT_EQ(QMDaten::Brackets | QMDaten::HideDiags, d.EditorFlags);
    EXPECT_STREQ(L"Courier New", d.EditorFont.FaceName);
    EXPECT_EQ(3, d.EditorFont.Style);
    EXPECT_EQ(0xFFFFFFFFu, d.EditorFont.Color);
    EXPECT_EQ(4, d.ScrollLine);
    EXPECT_EQ(5, d.ScrollPosX);
    EXPECT_EQ(6, d.ScrollPosY);
    EXPECT_EQ(7, d.SelStart);
    EXPECT_EQ(8, d.SelEnd);
    EXPECT_EQ(150, d.Zoom);
    EXPECT_EQ(1, d.PageLandscape);

    EXPECT_STREQ(L"2.5", d.Approximation.XStr[1].c_str());
    EXPECT_STREQ(L"h", d.Approximation.ErgStr.c_str());
    EXPECT_STREQ(L"(a,b)", d.Approximation.ParamStr.c_str());
    EXPECT_TRUE(d.Approximation.CurGraph);
    EXPECT_EQ(2, d.Approximation.Mode);

    // SuchString and Anhngen come before the section line, so they go to the first template; the
    // Solver_ keys behind [SolverVorlage #]:1 go to the second.
    ASSERT_EQ(2, d.SolveTemplates.Count());
    AuflVorlageStruct& first = d.SolveTemplates[0];
    EXPECT_STREQ(L"x", first.ErgStr.c_str());
    EXPECT_EQ(30, first.Append);
    AuflVorlageStruct& second = d.SolveTemplates[1];
    EXPECT_STREQ(L"second", second.Name.c_str());
    EXPECT_STREQ(L"y", second.ErgStr.c_str());
    EXPECT_STREQ(L"p", second.KeepStr.c_str());
    EXPECT_STREQ(L"q", second.KeeptogetherStr.c_str());
    EXPECT_EQ(3, second.Mode);
    EXPECT_EQ(4, second.Range);
    // SolverParams_Anz announces two lines that are taken as list entries, not as keys. The spare
    // carriage return behind b=2 is dropped.
    ASSERT_EQ(2, second.ParamList.Count());
    EXPECT_STREQ(L"a=1", second.ParamList[0].c_str());
    EXPECT_STREQ(L"b=2", second.ParamList[1].c_str());
}

TEST(LegacyDocument, FunctionLinesAndPostProcessorTerm) {
    LegacyRead r({V4, "Berech_XMax:2 m", "Funktions_Anz:4", "f(a,b) = a+b", " a comment", "x^2",
                  "PostProc = y*2", "Berech_XMin:2 m", "[Diagramm #]:1", "PostProc_Term:own"});
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(5, r.data.Functions->Count());
    EXPECT_EQ(4, r.data.Functions->Index());
    // Funktions_Anz turns the next four lines into functions. A definition splits at the equals
    // sign: name and parameters are put in brackets, and the right side becomes the term. A line
    // that starts with a blank is a comment kept as a label, and a line without an equals sign is
    // only a term.
    EXPECT_STREQ(L"[f]", r.Function(1).Label.c_str());
    EXPECT_STREQ(L"([a],[b])", r.Function(1).Parameters.c_str());
    EXPECT_STREQ(L"a+b", r.Function(1).Term.c_str());
    EXPECT_STREQ(L" a comment", r.Function(2).Label.c_str());
    EXPECT_STREQ(L"", r.Function(2).Term.c_str());
    EXPECT_STREQ(L"x^2", r.Function(3).Term.c_str());
    EXPECT_STREQ(L"", r.Function(3).Label.c_str());
    // The PostProc line stays in the function list and also supplies the post-processor term of
    // diagrams that have none.
    EXPECT_STREQ(L"[PostProc]", r.Function(4).Label.c_str());

    EXPECT_DOUBLE_EQ(0.002, r.Diagram(0).CXMax);  // blank before the unit while before the lines
    EXPECT_DOUBLE_EQ(2.0, r.Diagram(0).CXMin);
    EXPECT_STREQ(L"y*2", r.Diagram(0).PostProcTerm);  // the document term fills empty ones
    EXPECT_STREQ(L"own", r.Diagram(1).PostProcTerm);
}

TEST(LegacyDocument, DiagramSectionKeys) {
    LegacyRead r({V5, "[Diagramm #]:0", "XMin_#:-1", "XMax_#0:5", "YMin_#1:-2", "YMax_#1:2", "XMin_#2:99",
                  "X-Modus:1", "X-Mode_#2:0", "XEin_#1:s", "YEin_#:V", "Dia-Mode#1:6", "Dia-Titel#2:Second",
                  "Num_Digits_#1:5", "Num_Digits_#:9", "hi-Anfang:1k", "hi-Ende:2", "hi-Delta:0.5", "hi-Mode:1",
                  "hi-Bezeichner:t", "hi-Einheit:s", "hi-Parameterliste:1,2,3", "Ak_Graph:1", "Post_Proc:1",
                  "Berech_XMode:1", "Berech_XLog:1", "Auto_Mode:256", "Legend_frame:0", "Axis_Font:Mono",
                  "Title_Fontstyle:2", "AxisLabel_Fontcolor:255", "Debug:0", "WinXPos:1", "WinYPos:2",
                  "WinWidth:3", "WinHeight:4", "LegendeX:5", "LegendeY:6", "AutoUpdate:0",
                  "Label_Flags#:8",  // no label yet: nothing
                  "Label_Title#1:first", "Label_Title#3:third", "Label_Flags#1:8", "Label_XPos#:1.5",
                  "Label_YOffs#:-3", "Label_Title#0:renamed"});
    ASSERT_TRUE(r.ok);
    DiagDataObj& d = r.Diagram(0);
    // Keys number the plots differently. Range and unit keys count from 0, so YMin_#1 means
    // Plot[1]; Dia-Mode and Dia-Titel count from 1, so Dia-Titel#2 means Plot[1] too. A range key
    // without a number means Plot[0].
    EXPECT_EQ(-1, d.Plot[0].XAxis.Skal[0].Min);
    EXPECT_EQ(5, d.Plot[0].XAxis.Skal[0].Max);
    EXPECT_EQ(-2, d.Plot[1].YAxis.Skal[0].Min);
    EXPECT_EQ(2, d.Plot[1].YAxis.Skal[0].Max);
    EXPECT_EQ(1, d.Plot[1].XAxis.Skal[0].Min);  // number 2 names no plot
    EXPECT_TRUE(d.Plot[0].XAxis.Skal[0].IsLogarithmic());
    EXPECT_FALSE(d.Plot[1].XAxis.Skal[0].IsLogarithmic());
    EXPECT_STREQ(L"s", d.Plot[1].XAxis.Skal[0].Unit);
    EXPECT_STREQ(L"V", d.Plot[0].YAxis.Skal[0].Unit);
    EXPECT_EQ(6, d.Plot[0].Mode);
    EXPECT_STREQ(L"Second", d.Plot[1].Title);
    EXPECT_EQ(5, d.Plot[1].NumDigits);
    // Num_Digits_#1 set Plot[1]; the form without a number leaves Plot[0] at 3 and does not act
    // like XMin_# above.
    EXPECT_EQ(3, d.Plot[0].NumDigits);
    EXPECT_EQ(1000, d.Hi.Start);
    EXPECT_EQ(0.5, d.Hi.Step);
    EXPECT_EQ(1, d.Hi.Mode);
    EXPECT_STREQ(L"t", d.Hi.Label);
    EXPECT_STREQ(L"1,2,3", d.Hi.ParList);
    EXPECT_EQ(1, d.AkGraph);
    EXPECT_EQ(256, d.AutoMode);
    EXPECT_EQ(0, d.LegendFrame);
    EXPECT_STREQ(L"Mono", d.FontAxis.FaceName);
    EXPECT_EQ(2, d.FontTitle.Style);
    EXPECT_EQ(255u, d.FontAxisLabels.Color);
    EXPECT_EQ(3, d.WinWidth);
    EXPECT_EQ(4, d.WinHeight);
    EXPECT_EQ(6, d.LegY);
    EXPECT_EQ(0, d.AutoUpdate);

    ASSERT_EQ(3, d.Labels.Count());
    EXPECT_STREQ(L"first", d.Labels[0].Text.c_str());
    EXPECT_STREQ(L"", d.Labels[1].Text.c_str());
    // The third label is the current one after its title, and the keys that follow go to it.
    // Label_Flags#1 does so despite its 1, and Label_Title#0 renames the current label instead of
    // adding one.
    LabelObj& third = d.Labels[2];
    EXPECT_STREQ(L"renamed", third.Text.c_str());
    EXPECT_EQ(8, third.Flags);
    EXPECT_EQ(1.5, third.XPos);
    EXPECT_EQ(-3, third.YOffs);
    EXPECT_EQ(0, d.Labels[0].Flags);
}

TEST(LegacyDocument, EmbeddedPictureBytesAndGraphRecords) {
    // The data contains line ends and a zero byte, so it has to be read by Picture_Size and not
    // line by line.
    const std::string pictureBytes("\n\r\0\xFF", 4);
    std::string file = std::string(V5) + "\r\n[Picture #]:0\r\nPicture_Type:Dib\r\nPicture_Size:4\r\nPicture_Data:\r\n" +
                       pictureBytes + "\r\nPicture_XPos:10\r\nPicture_Width:30\r\nPicture_Height:40\r\n" +
                       "[Diagramm #]:0\r\nGraph-Daten:\r\n" + GraphRecord("first") + GraphRecord("second") +
                       "Ak_Graph:1\r\n";
    LegacyRead r(file);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(1, r.data.Pictures->Count());
    PictureObj& p = r.data.Pictures->Current();
    EXPECT_STREQ(L"Dib", p.Type.c_str());
    EXPECT_EQ(4u, p.Size);
    EXPECT_EQ(std::vector<unsigned char>(pictureBytes.begin(), pictureBytes.end()), p.Data);
    EXPECT_EQ(10, p.WinXPos);
    EXPECT_EQ(30, p.WinWidth);
    EXPECT_EQ(40, p.WinHeight);

    DiagDataObj& d = r.Diagram(0);
    // Graph-Daten gives no count: the records follow each other directly, and the reader has to
    // return to key lines where no further record begins, here at Ak_Graph.
    ASSERT_EQ(2, d.Graphs.Graphs().Count());
    EXPECT_STREQ(L"second", d.Graphs.Graphs()[1].Name);
    EXPECT_EQ(20.0, d.Graphs.Graphs()[1].Y[1].real());
    EXPECT_EQ(1, d.AkGraph);  // reading went on behind the records
}

TEST(LegacyDocument, EquationsSection) {
    LegacyRead r({V5, "[Equations #]:0", "Equations_Width:9", "[Equations #]:1", "Equations_Lines:3", "a=b+c",
                  "x", " note", "Equations_Width:300", "Equations_Height:200", "Equations_Font:Arial Narrow",
                  "Equations_Fontsize:20", "Equations_Viewoptions:4", "Equations_SelEnd:3"},
                 "\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(1, r.data.EquationsWindows->Count());
    EquationsObj& e = r.data.EquationsWindows->Current();
    // The definition is respelled with blanks around the equals sign, the other two lines stay as
    // they are, and the lines are joined by CR LF although the file uses LF alone.
    EXPECT_STREQ(L"a = b+c\r\nx\r\n note", e.Equations.c_str());
    EXPECT_EQ(300, e.WinWidth);
    EXPECT_EQ(200, e.WinHeight);
    EXPECT_STREQ(L"Arial Narrow", e.Font.FaceName);
    EXPECT_EQ(20, e.Font.Size);
    EXPECT_EQ(4, e.Options);
    EXPECT_EQ(3, e.SelEnd);
}

TEST(LegacyDocument, LoneCarriageReturnsEndLines) {
    LegacyRead r({V5, "Zoom:120", "Funktion_#0:x"}, "\r");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(120, r.data.Zoom);
    EXPECT_STREQ(L"x", r.Function(1).Term.c_str());
}

TEST(LegacyDocument, CountsAndNumbersAreBoundedByTheFile) {
    LegacyRead r({V5, "[Diagramm #]:2000000000", "[Picture #]:99999999", "Picture_Size:-1", "Picture_Data:",
                  "short"});
    ASSERT_TRUE(r.ok);
    // A number far beyond what the file could hold makes no objects, so the list is not grown to
    // reach it.
    EXPECT_EQ(0, r.data.Diagrams->Count());
    EXPECT_EQ(0, r.data.Pictures->Count());

    LegacyRead picture({V5, "[Picture #]:0", "Picture_Size:4294967295", "Picture_Data:", "tail"});
    ASSERT_EQ(1, picture.data.Pictures->Count());
    EXPECT_EQ(6u, picture.data.Pictures->Current().Size);  // what was left: "tail\r\n"

    // Adding 1 for the placeholder to 2147483647 would overflow an int, so such numbers need a
    // check before they are shifted. Funktions_Anz then takes the six remaining lines as
    // functions, even those that look like section keys.
    LegacyRead counts({V5, "Funktion_#2147483646:x", "Ak._Funktion_NR:2147483647", "Funktions_Anz:2147483647",
                       "only line", "[Diagramm #]:0", "Label_Title#2147483647:x", "[Equations #]:-5",
                       "[SolverVorlage #]:-1", "SolverParams_Anz:-3"});
    ASSERT_TRUE(counts.ok);
    EXPECT_EQ(7, counts.data.Functions->Count());  // placeholder and the six lines that were left
    EXPECT_EQ(0, counts.data.Diagrams->Count());  // the count took every line
    EXPECT_EQ(0, counts.data.EquationsWindows->Count());
}

TEST(FunctionFile, ReadsDefinitionsCommentsAndHeader) {
    TempDir dir;
    const std::string plain = dir.File("plain.txt", "g = 2*x\r\nsin(x)\r\n\r\n\xE4=1\r\n\tcomment\r\nh(a)=a");
    QMDaten data(UserNotation);
    ASSERT_TRUE(ReadFunctionFile(data, Wide(plain).c_str()));
    FunctionArrObj& f = *data.Functions;
    // The placeholder and six lines: the blank line counts as a function, and the last line needs
    // no line end.
    ASSERT_EQ(7, f.Count());
    EXPECT_STREQ(L"g", f[1].Label.c_str());
    EXPECT_STREQ(L"2*x", f[1].Term.c_str());
    EXPECT_STREQ(L"sin(x)", f[2].Term.c_str());
    EXPECT_STREQ(L"", f[2].Label.c_str());
    EXPECT_STREQ(L"", f[3].Term.c_str());
    EXPECT_STREQ(L"\u00E4", f[4].Label.c_str());  // a byte above 0x7F starts a definition
    EXPECT_STREQ(L"\tcomment", f[5].Label.c_str());
    EXPECT_STREQ(L"h(a)", f[6].Label.c_str());  // no brackets, no parameter split

    // A first line that begins with the program name marks a header of two lines, which are
    // skipped. Reading replaces the seven earlier entries.
    const std::string headed = dir.File("headed.txt", "Quarvelmatix 5\r\nsecond header\r\ny=1\r\n");
    ASSERT_TRUE(ReadFunctionFile(data, Wide(headed).c_str()));
    ASSERT_EQ(2, data.Functions->Count());
    EXPECT_STREQ(L"y", (*data.Functions)[1].Label.c_str());

    // Opening a pipe for reading normally waits for a writer, so the reader has to refuse it
    // without waiting, or the test would hang.
    const std::string fifo = dir.Path() + "/fifo";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    EXPECT_FALSE(ReadFunctionFile(data, Wide(fifo).c_str()));
    EXPECT_FALSE(ReadFunctionFile(data, Wide(dir.Path()).c_str()));
    // A refused file still clears the list: the y from the headed file is gone and the placeholder
    // is left.
    EXPECT_EQ(1, data.Functions->Count());
}

TEST(FunctionFile, NamedInADocument) {
    TempDir dir;
    const std::string path = dir.File("fu.txt", "a = 1\r\nb = a*2\r\n");
    LegacyRead r({V5, "Fkt_Datei_Name:" + path, "Zoom:90"});
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(3, r.data.Functions->Count());
    EXPECT_STREQ(L"a*2", r.Function(2).Term.c_str());
    EXPECT_EQ(90, r.data.Zoom);

    // The missing file does not fail the document, but the function set before it is dropped.
    LegacyRead missing({V5, "Funktion_#0:x", "Fkt_Datei_Name:" + dir.Path() + "/none.txt"});
    ASSERT_TRUE(missing.ok);
    EXPECT_EQ(1, missing.data.Functions->Count());
}

TEST(FunctionFile, LongLinesArriveInPieces) {
    TempDir dir;
    // The reader takes at most 1999 characters at a time. The 1999 x fit in one piece, and their
    // line end makes no empty line; the 2000 y are split into 1999 and 1, which gives four entries
    // with the placeholder.
    const std::string path = dir.File("long.txt", std::string(1999, 'x') + "\r\n" + std::string(2000, 'y') + "\n");
    QMDaten data(UserNotation);
    ASSERT_TRUE(ReadFunctionFile(data, Wide(path).c_str()));
    ASSERT_EQ(4, data.Functions->Count());
    EXPECT_EQ(1999u, (*data.Functions)[1].Term.Length());
    EXPECT_EQ(1999u, (*data.Functions)[2].Term.Length());
    EXPECT_STREQ(L"y", (*data.Functions)[3].Term.c_str());
}
