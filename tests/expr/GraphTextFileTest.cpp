/*
 * Drives the import and export of graphs as text, through files and through strings in memory, and
 * the line source that reads a file. The fixture gives each test a temporary folder of its own.
 * Tests either write known bytes or export known points, then import them and compare the rows.
 * Others make a read or write fail and check that the stored graphs or the previous file are still
 * as they were.
 */
#include "expr/GraphManagerObj.h"
#include "expr/LineSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class GraphTextFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array;
        // afterwards it holds the real folder name.
        char pattern[] = "/tmp/qm-graphs-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir_ = pattern;
    }
    void TearDown() override {
        // The files have to go first, because rmdir removes only an empty folder.
        for (const std::string& f : files_) std::remove(f.c_str());
        rmdir(dir_.c_str());
    }
    std::string Path(const char* name) {
        // A name may be listed twice, or never be created; the extra remove in TearDown then just
        // fails. A file created without this call would keep the folder from being removed.
        files_.push_back(dir_ + "/" + name);
        return files_.back();
    }
    // Turns each byte into one wide character without decoding, which is enough for the plain
    // ASCII paths used here. Read narrows a path in the same way.
    static std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
    std::wstring Write(const char* name, const std::string& bytes) {
        std::string path = Path(name);
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the path is returned. Binary mode keeps CR and LF exactly as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return Wide(path);
    }
    static std::string Read(const std::wstring& path) {
        std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir_;
    std::vector<std::string> files_;
};

// X runs from -1 in steps of 0.25: -1, -0.75, -0.5 and so on. These steps are exact in binary, so
// comparisons of X are not blurred by the input.
GraphDataObj Points(const std::vector<std::complex<double>>& ys, const wchar_t* name = L"f") {
    GraphDataObj g;
    g.SetName(name);
    g.SetPointCount(static_cast<unsigned>(ys.size()));
    for (size_t i = 0; i < ys.size(); ++i) {
        g.X[i] = 0.25 * static_cast<double>(i) - 1;
        g.Y[i] = ys[i];
    }
    return g;
}

// A row is {x, real} or {x, real, imaginary}; with two entries the imaginary part must be 0. The
// size check ends this helper on a mismatch, before an index can run past the points, but the
// calling test goes on.
void ExpectPoints(const GraphDataObj& g, const std::vector<std::vector<double>>& rows) {
    ASSERT_EQ(rows.size(), g.PointCount);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_DOUBLE_EQ(rows[i][0], g.X[i]) << "row " << i;
        EXPECT_DOUBLE_EQ(rows[i][1], g.Y[i].real()) << "row " << i;
        EXPECT_DOUBLE_EQ(rows[i].size() > 2 ? rows[i][2] : 0, g.Y[i].imag()) << "row " << i;
    }
}

ZahlFormatObj Notation(const wchar_t* list, const wchar_t* decimal, short leadingZero) {
    ZahlFormatObj n(DefaultNumListFormat);
    n.ListSeparator = list;
    n.DecimalSeparator = decimal;
    n.LeadingZero = leadingZero;
    return n;
}

// Returns only lines that end in CR LF; a rest without one is dropped, so "a\r\nb" gives just "a".
// Counts of the result are therefore counts of finished lines.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0, end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace

TEST_F(GraphTextFile, HeaderFileRoundTripsUnderAnotherNotation) {
    for (bool engineering : {true, false}) {
        GraphManagerObj writer;
        writer.Init(Notation(L";", L",", 0), 0);
        writer.WorkingGraph() = Points({{1.5, 0}, {-2, 0.5}, {1234.5, 0}, {0.001, -3}}, L"Meßreihe");
        const std::wstring path = Wide(Path("header.grd"));
        ASSERT_TRUE(writer.ExportText(path.c_str(), nullptr, true, false, true, engineering));

        std::vector<std::string> lines = Lines(Read(path));
        // Four header lines (title, date, separators, name) and one line for each of the four
        // points.
        ASSERT_EQ(8u, lines.size());
        EXPECT_EQ("Quarvelmatix V 5.31 - Graph-Datei", lines[0]);
        EXPECT_EQ(0u, lines[1].find("Erstellt am "));
        // The length is given because the text ends in a NUL, which would otherwise cut it off: 13
        // characters up to the blank, then the list separator, the decimal separator and the
        // leading-zero value 0 from Init.
        EXPECT_EQ(std::string("Trennzeichen ;,\0", 16), lines[2]);
        EXPECT_EQ("Me\xDFreihe", lines[3]);
        EXPECT_EQ(1, std::count(lines[4].begin(), lines[4].end(), ';')) << "imaginary part 0";
        EXPECT_EQ(2, std::count(lines[5].begin(), lines[5].end(), ';'));

        // The reader does not get the writer's notation, so it can learn about the semicolon and
        // the decimal comma only from the file's header.
        GraphManagerObj reader;
        ASSERT_TRUE(reader.ImportText(path.c_str(), nullptr, false, true, false, true));
        const GraphDataObj& g = reader.Graphs().Current();
        EXPECT_STREQ(L"Meßreihe", g.Name);
        ASSERT_EQ(4u, g.PointCount);
        for (unsigned i = 0; i < 4; ++i) {
            EXPECT_NEAR(writer.WorkingGraph().X[i], g.X[i], 1e-3);
            // The tolerance is sized for the largest value: 1e-3 * 1234.5, about 1.23, and is the
            // same for every point.
            EXPECT_NEAR(writer.WorkingGraph().Y[i].real(), g.Y[i].real(), 1e-3 * 1234.5);
            EXPECT_NEAR(writer.WorkingGraph().Y[i].imag(), g.Y[i].imag(), 1e-3);
        }
        EXPECT_STREQ(L",", reader.ListSeparator.c_str());  // the header governed the rows only
        EXPECT_STREQ(L".", reader.DecimalSeparator.c_str());
        EXPECT_STREQ(L"Meßreihe", reader.WorkingGraph().Name);  // the new graph is loaded
    }
}

TEST_F(GraphTextFile, RowSeparatorsAndDroppedRows) {
    GraphManagerObj m;
    m.Init(Notation(L";", L".", 2), 0);
    // Blank, semicolon and tab all separate numbers, even within one file. Of the seven rows, the
    // heading, the single 5, the row of separators and the row ending in a slash are dropped,
    // which leaves three.
    const std::wstring path =
        Write("rows.grd", "x y\n1 2\n2;3;0.5\n3\t4\n5\n;;\n6 7 /\n");
    ASSERT_TRUE(m.ImportText(path.c_str(), nullptr, false, true, false, true));
    ExpectPoints(m.Graphs().Current(), {{1, 2, 0}, {2, 3, 0.5}, {3, 4, 0}});
}

TEST_F(GraphTextFile, LineEndsAndWindowsCharacters) {
    const std::string rows[] = {
        "1\t2\xB5\r\n2\t3\xB5\r\n",  // Windows: CR LF and the micro sign of Windows-1252
        "1\t2u\n2\t3\xB5",           // Linux line ends, no final line end
        "1\t2\xB5\r2\t3u\r",         // lone CR
    };
    int i = 0;
    for (const std::string& bytes : rows) {
        GraphManagerObj m;
        // Each case gets its own file, ends0 to ends2. The counter is raised here, so the message
        // below shows the case's number plus one.
        std::wstring path = Write(("ends" + std::to_string(i++)).c_str(), bytes);
        ASSERT_TRUE(m.ImportText(path.c_str(), nullptr, false, true, false, true)) << i;
        // The letter u and the byte B5 both scale by 1e-6, so 2 with either sign reads as 2e-6.
        ExpectPoints(m.Graphs().Current(), {{1, 2e-6}, {2, 3e-6}});
    }
}

TEST_F(GraphTextFile, WindowsHeaderWithLeadingZeroModeByte) {
    // The name literal is split before its final e because a hex escape takes in every hex digit
    // that follows; \xDFe would be read as one escape too large for a char.
    const std::wstring path = Write("win.grd",
                                    "Quarvelmatix V 5.31 - Graph-Datei\r\n"
                                    "Erstellt am 01.02.2003  04:05:06\r\n"
                                    "Trennzeichen ;,\x01\r\n"
                                    "Gr\xF6\xDF" "e\r\n"
                                    "1;2,5\r\n"
                                    "2,5;-1\r\n");
    GraphManagerObj m;
    ASSERT_TRUE(m.ImportText(path.c_str(), nullptr, false, true, false, true));
    EXPECT_STREQ(L"Größe", m.Graphs().Current().Name);
    ExpectPoints(m.Graphs().Current(), {{1, 2.5}, {2.5, -1}});
    // The header carries the byte 1, yet the manager is expected to show 2, so the byte is not
    // simply copied into the manager's own setting.
    EXPECT_EQ(2, m.LeadingZero);
}

TEST_F(GraphTextFile, FailedReadsChangeNothing) {
    GraphManagerObj m;
    m.AppendGraph(Points({{1, 0}, {2, 0}, {3, 0}}, L"old"), true);
    // None of these texts yields two usable rows. The first shows that a single valid row is not
    // enough for a graph.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"one valid row", "1 2\nbad\n"},
        {"ends inside the header", "Quarvelmatix V 5.31 - Graph-Datei\r\nErstellt am\r\n"},
        {"header only", "Quarvelmatix V\r\nx\r\nTrennzeichen ,.\x02\r\nname\r\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        std::wstring path = Write("bad.grd", c.bytes);
        // With the fourth argument false, a successful read would replace the selected graph
        // rather than add one. The count alone would not reveal that, so name and point count are
        // checked too.
        EXPECT_FALSE(m.ImportText(path.c_str(), nullptr, false, false, true, false)) << c.what;
        EXPECT_EQ(1, m.Graphs().Count());
        EXPECT_STREQ(L"old", m.Graphs().Current().Name) << c.what;
        EXPECT_EQ(3u, m.Graphs().Current().PointCount) << c.what;
        EXPECT_STREQ(L",", m.ListSeparator.c_str());
    }
    const std::wstring missing = Wide(dir_ + "/missing.grd");
    EXPECT_FALSE(m.ImportText(missing.c_str(), nullptr, false, true, false, true));
    // On Linux a folder can be opened for reading and fails only when it is read, so a successful
    // open must not count as a readable file.
    EXPECT_FALSE(m.ImportText(Wide(dir_).c_str(), nullptr, false, true, false, true));
}

TEST_F(GraphTextFile, FifoIsNotOpened) {
    const std::string fifo = Path("pipe.grd");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    GraphManagerObj m;
    // Nobody opens the other end of the pipe, so an ordinary blocking open for reading would hang
    // here. The import has to return false without waiting.
    EXPECT_FALSE(m.ImportText(Wide(fifo).c_str(), nullptr, false, true, true, true));
}

TEST_F(GraphTextFile, ReplacingKeepsAttributesAndLinks) {
    GraphManagerObj m;
    GraphDataObj old = Points({{1, 0}, {2, 0}}, L"old");
    old.Color = 0x123456;
    old.Options = GraphDataObj::OptPlot1;
    m.AppendGraph(old, true);
    std::wstring path = Write("value.grd", "1 2\n2 3\n3 4\n");
    // The fifth argument asks for a link: the graph gains OptLinked and the path as its FileName,
    // while name, colour and the other option survive the new points.
    ASSERT_TRUE(m.ImportText(path.c_str(), nullptr, false, false, true, false));
    const GraphDataObj& g = m.Graphs().Current();
    EXPECT_EQ(3u, g.PointCount);
    EXPECT_STREQ(L"old", g.Name);
    EXPECT_EQ(0x123456u, g.Color);
    EXPECT_EQ(GraphDataObj::OptPlot1 | GraphDataObj::OptLinked, g.Options);
    EXPECT_EQ(path, g.FileName);

    // A file read as a new graph without a header and without default attributes: empty
    // name, next default colour, no link.
    ASSERT_TRUE(m.ImportText(path.c_str(), nullptr, false, true, false, false));
    EXPECT_STREQ(L"", m.Graphs().Current().Name);
    EXPECT_EQ(0x0000FFu, m.Graphs().Current().Color);
    EXPECT_STREQ(L"", m.Graphs().Current().FileName);
}

TEST_F(GraphTextFile, SortIsStable) {
    GraphManagerObj m;
    // The third argument asks for sorting by X. The rows 1 10 and 1 11 share x = 1 and must keep
    // the order they have in the text.
    ASSERT_TRUE(m.ImportText(nullptr, L"3 30\r\n1 10\r\n2 20\r\n1 11", true, true, false, true));
    ExpectPoints(m.Graphs().Current(), {{1, 10}, {1, 11}, {2, 20}, {3, 30}});
}

TEST_F(GraphTextFile, TableTextRoundTrips) {
    GraphManagerObj m;
    m.WorkingGraph() = Points({{1, 0}, {2.5, -1}, {1e-3, 0}});
    for (bool tab : {false, true}) {
        ZTPStr text;
        ASSERT_TRUE(m.ExportText(nullptr, &text, true, tab, false, false));
        const std::wstring s = text.c_str();
        const std::wstring sep = tab ? L"\t" : L" ";
        // Each heading is padded to 11 characters, for example 7 letters and 4 blanks for the
        // first. A find result of 0 means that the text starts with it.
        EXPECT_EQ(0u, s.find(L"X-Werte    " + sep + L"Y-Real     " + sep + L"Y-Imag     \r\n"));
        EXPECT_EQ(std::wstring::npos, s.find(L"Quarvelmatix"));
        GraphManagerObj back;
        ASSERT_TRUE(back.ImportText(nullptr, text, false, true, false, true));
        const GraphDataObj& g = back.Graphs().Current();
        // The text holds the heading and three rows. The heading contains no numbers, so the
        // import has to drop it to arrive at three points.
        ASSERT_EQ(3u, g.PointCount);
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(m.WorkingGraph().X[i], g.X[i]);
            EXPECT_DOUBLE_EQ(m.WorkingGraph().Y[i].real(), g.Y[i].real());
            EXPECT_DOUBLE_EQ(m.WorkingGraph().Y[i].imag(), g.Y[i].imag());
        }
    }
}

TEST_F(GraphTextFile, TableTextWithOwnSeparatorAndLfLines) {
    GraphManagerObj m;
    m.Init(Notation(L";", L",", 2), 0);
    m.WorkingGraph() = Points({{1.5, 0}, {2, 0}});
    ZTPStr text;
    // The fourth argument, which gave tabs in the round trip above, and the fifth are both true
    // here. The manager's own list separator is expected to win, so the text has semicolons and no
    // tab.
    ASSERT_TRUE(m.ExportText(nullptr, &text, false, true, true, false));
    EXPECT_NE(nullptr, std::wcsstr(text.c_str(), L"1,5"));
    EXPECT_NE(nullptr, std::wcsstr(text.c_str(), L";"));
    EXPECT_EQ(nullptr, std::wcsstr(text.c_str(), L"\t"));
    ASSERT_TRUE(m.ImportText(nullptr, L"1;2,5\n2;3\n", false, true, false, true));
    ExpectPoints(m.Graphs().Current(), {{1, 2.5}, {2, 3}});
}

TEST_F(GraphTextFile, WideCharactersDoNotReadAsDigits) {
    // U+0131 has the low byte of "1": cut to one byte it would complete the second row.
    GraphManagerObj m;
    ASSERT_TRUE(m.ImportText(nullptr, L"1 2\r\n2 \x0131\r\n3 4", false, true, false, true));
    ExpectPoints(m.Graphs().Current(), {{1, 2}, {3, 4}});
}

TEST_F(GraphTextFile, WriteFailuresAreReported) {
    GraphManagerObj m;
    m.WorkingGraph() = Points({{1, 0}, {2, 0}});
    // On Linux /dev/full can be opened, but each write to it fails for lack of space. With
    // buffered output that may show only at the flush or close, so their result has to reach the
    // return value as well.
    EXPECT_FALSE(m.ExportText(L"/dev/full", nullptr, true, false, false, false));
    EXPECT_FALSE(m.ExportText(Wide(dir_ + "/no/such/dir.grd").c_str(), nullptr, true, false,
                              false, false));
    // With neither a path nor a target text there is nowhere to write, which counts as a failure.
    EXPECT_FALSE(m.ExportText(nullptr, nullptr, false, false, false, false));
}

TEST_F(GraphTextFile, UnreadableRowsCountTowardTheCap) {
    std::string bytes;
    bytes.reserve(2000000 * 2 + 16);
    // The two good rows at the end would make a graph on their own. Behind two million rows
    // without a number they must not be reached, so the import fails.
    for (int i = 0; i < 2000000; ++i) bytes += "-\n";
    bytes += "1 2\n2 3\n";
    GraphManagerObj m;
    std::wstring path = Write("junk.grd", bytes);
    EXPECT_FALSE(m.ImportText(path.c_str(), nullptr, false, true, false, true));
}

namespace {

// A file whose reads fail with an I/O error once n bytes were handed out.
struct FailingFile {
    std::string bytes;
    // Bytes handed out so far, and so the position of the next read.
    std::size_t at = 0;
    // Must not exceed bytes.size(), since ReadFailing limits its copy by n and not by the length
    // of the data.
    std::size_t n = 0;
};

ssize_t ReadFailing(void* cookie, char* out, size_t size) {
    auto& file = *static_cast<FailingFile*>(cookie);
    // The end is tested before the failure, so with n equal to the full length the stream ends
    // normally. One byte less, and the next read reports EIO instead.
    if (file.at == file.bytes.size()) return 0;
    if (file.at >= file.n) {
        errno = EIO;
        return -1;
    }
    const std::size_t count = std::min(size, file.n - file.at);
    std::memcpy(out, file.bytes.data() + file.at, count);
    file.at += count;
    return static_cast<ssize_t>(count);
}

}  // namespace

// A graph file whose reading breaks off is no file that simply ends there.
TEST(GraphFileLines, TellAReadErrorFromTheEnd) {
    const std::string text = "x y\r\n1 2\r\n3 4\r\n5 6\r\n";
    // The text has 20 bytes. Failures come before the first byte, between CR and LF of the first
    // line (4) and of the second (9), and just before the last LF (19); at 20 the whole text is
    // read and no failure may be reported.
    for (std::size_t n : {std::size_t{0}, std::size_t{4}, std::size_t{9}, text.size() - 1, text.size()}) {
        FailingFile failing{text, 0, n};
        FILE* file = fopencookie(&failing, "r", cookie_io_functions_t{ReadFailing, nullptr, nullptr, nullptr});
        ASSERT_NE(nullptr, file);
        FileLineSource source(file);
        std::string line;
        int lines = 0;
        while (source.Next(line)) ++lines;
        // Failed is asked after Next has returned false, because Next gives the same answer for
        // the end and for an error.
        EXPECT_EQ(n < text.size(), source.Failed()) << "failing after " << n;
        EXPECT_LE(lines, 4);
    }
}

TEST_F(GraphTextFile, AFailedExportLeavesThePreviousFile) {
    GraphManagerObj m;
    m.WorkingGraph() = Points({{1, 0}, {2, 0}});
    const std::wstring path = Write("kept.grd", "previous content\r\n");
    std::vector<std::complex<double>> many(200, {1.5, -2.25});
    m.WorkingGraph() = Points(many);

    // A file-size limit makes the write fail part-way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &limit));
    rlimit small = limit;
    // Only the soft limit is lowered. A process without special rights may raise it again up to
    // the hard limit, which the restore below relies on. SIGXFSZ is ignored because its default
    // action would end the process instead of letting the write return an error.
    small.rlim_cur = 100;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    // The result is kept and checked only after the limit is back, since test output going to a
    // file would run into the same limit.
    const bool exported = m.ExportText(path.c_str(), nullptr, true, false, false, false);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
    EXPECT_FALSE(exported);
    EXPECT_EQ("previous content\r\n", Read(path));
    // Nothing else is left in the folder.
    std::vector<std::string> names;
    if (DIR* dir = opendir(dir_.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    EXPECT_EQ(std::vector<std::string>{"kept.grd"}, names);

    // The same export succeeds without the limit, so the failure above came from the limit and not
    // from the path or the points.
    ASSERT_TRUE(m.ExportText(path.c_str(), nullptr, true, false, false, false));
    EXPECT_EQ(200u + 4u, Lines(Read(path)).size());
}
