/*
 * Builds binary graph records in memory and checks what GraphManagerObj reads from them. Record
 * appends fields in the order the reader expects: tag, points, texts, attributes and, for 1.3
 * only, a colour. The tests feed these bytes through a string stream and look at the resulting
 * graphs as well as at the stream position, since reading must stop exactly behind the last
 * complete record. They cover mixed versions, an inexact tag, cut-off records, points taken from a
 * value file, and streams without a record.
 */
#include "expr/GraphManagerObj.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Builds old binary graph records byte by byte.
class Record {
public:
    // Takes seven characters of the tag without its terminator, then four zero bytes, so the point
    // count starts at byte 11.
    explicit Record(const char* tag) { bytes_.append(tag, 7).append(4, '\0'); }
    Record& U16(uint16_t v) {
        bytes_ += static_cast<char>(v & 0xFF);
        bytes_ += static_cast<char>(v >> 8);
        return *this;
    }
    // Low half first, as in U16: 0x123456 is stored as 56 34 12 00.
    Record& U32(uint32_t v) { return U16(v & 0xFFFF).U16(static_cast<uint16_t>(v >> 16)); }
    Record& F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) bytes_ += static_cast<char>(bits >> (8 * i));
        return *this;
    }
    // Fills 256 bytes whatever the length: a length byte, the text, zero padding. The text must
    // not exceed 255 characters, or the padding count wraps around.
    Record& Text(const std::string& text) {
        bytes_ += static_cast<char>(text.size());
        bytes_ += text;
        bytes_.append(255 - text.size(), '\0');
        return *this;
    }
    // All x values come first, then the complex y values as real and imaginary pairs; x = 7 gives
    // y = (70, -7).
    Record& Points(const std::vector<double>& xs) {
        U16(static_cast<uint16_t>(xs.size()));
        for (double x : xs) F64(x);
        for (double x : xs) F64(10 * x).F64(-x);
        return *this;
    }
    Record& Attributes(uint16_t symbol, uint16_t options, uint16_t style) {
        return U16(symbol).U16(options).U16(style);
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

const char V12[] = "\x06QMV1.2";
const char V13[] = "\x06QMV1.3";

// Two points make a record of 11 + 2 + 48 + 256 + 6 = 323 bytes.
std::string Graph12(const char* name, uint16_t options = 13) {
    return Record(V12).Points({1, 2}).Text(name).Attributes(0, options, 1).Bytes();
}

}  // namespace

TEST(BinaryGraphRecord, SequenceOfRecordsThenText) {
    std::string bytes = Graph12("a") + Graph12("b", 0x0001) + Graph12("c") +
                        Record(V13).Points({5, 6, 7}).Text("Me\xDF").Attributes(1, 4, 2).U32(0x123456).Bytes() +
                        "Text that follows";
    std::istringstream in(bytes);
    GraphManagerObj m;
    m.AppendGraph(GraphDataObj(), true);  // replaced
    ASSERT_TRUE(m.ReadBinaryGraphs(in));
    ASSERT_EQ(4, m.Graphs().Count());
    EXPECT_EQ(0, m.Graphs().Index());

    // The 1.2 records hold no colour and get one by their position; the 1.3 record brings its own.
    const uint32_t expectedColours[] = {0x0000FF, 0x00BF00, 0xFF0000, 0x123456};
    const wchar_t* names[] = {L"a", L"b", L"c", L"Meß"};
    for (int i = 0; i < 4; ++i) {
        const GraphDataObj& g = m.Graphs()[i];
        EXPECT_EQ(expectedColours[i], g.Color) << i;
        EXPECT_STREQ(names[i], g.Name);
        EXPECT_STREQ(L"", g.FileName);
    }
    EXPECT_EQ(0x000D, m.Graphs()[1].Options);  // no plot bit: shown in both
    const GraphDataObj& last = m.Graphs()[3];
    EXPECT_EQ(3u, last.PointCount);
    EXPECT_EQ(7.0, last.X[2]);
    EXPECT_EQ(std::complex<double>(70, -7), last.Y[2]);
    EXPECT_EQ(1, last.Symbol);
    EXPECT_EQ(4, last.Options);
    EXPECT_EQ(2, last.Style);
    EXPECT_STREQ(V13, last.VersionTag);

    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ("Text that follows", rest);
}

TEST(BinaryGraphRecord, TagMustBeExactForVersion13) {
    // Begins with the 1.3 tag but is not exactly it: read as 1.2, so no colour follows.
    std::string record = Record(V12).Points({1, 2}).Text("n").Attributes(0, 13, 1).Bytes();
    // Eight bytes replace eight, so the x lands on the first zero after the tag and the later
    // fields stay in place.
    record.replace(0, 8, std::string(V13) + "x");
    std::istringstream in(record);
    GraphManagerObj m;
    ASSERT_TRUE(m.ReadBinaryGraphs(in));
    ASSERT_EQ(1, m.Graphs().Count());
    EXPECT_EQ(0x0000FFu, m.Graphs()[0].Color);
}

TEST(BinaryGraphRecord, TruncatedRecordsAreRefused) {
    const std::string whole =
        Record(V13).Points({1, 2, 3}).Text("t").Attributes(0, 13, 1).U32(0xFF).Bytes();
    // The whole record has 351 bytes: the cuts fall in the tag, in the point count, twice in the y
    // values (40 and 51) and one byte before the colour's end.
    for (size_t cut : {size_t(5), size_t(12), size_t(40), whole.size() - 300, whole.size() - 1}) {
        std::string bytes = Graph12("ok") + whole.substr(0, cut);
        std::istringstream in(bytes);
        GraphManagerObj m;
        ASSERT_TRUE(m.ReadBinaryGraphs(in)) << cut;
        EXPECT_EQ(1, m.Graphs().Count()) << cut;
        EXPECT_STREQ(L"ok", m.Graphs()[0].Name);
        // The stream is set back to the start of the incomplete record, byte 323.
        EXPECT_EQ(static_cast<std::streamoff>(Graph12("ok").size()),
                  static_cast<std::streamoff>(in.tellg())) << cut;
    }
}

TEST(BinaryGraphRecord, ValueFiles) {
    char pattern[] = "/tmp/qm-values-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string path = std::string(pattern) + "/v.grd";
    std::ofstream(path, std::ios::binary) << "1 2\r\n2 4\r\n3 8\r\n";

    // A point count of zero means that a file name precedes the graph's name.
    std::string bytes = Record(V12).U16(0).Text(path).Text("stored").Attributes(0, 0x2001, 1).Bytes() +
                        Record(V12).U16(0).Text("C:\\gone.grd").Text("lost").Attributes(1, 13, 2).Bytes();
    std::istringstream in(bytes);
    GraphManagerObj m;
    ASSERT_TRUE(m.ReadBinaryGraphs(in));
    ASSERT_EQ(2, m.Graphs().Count());

    const GraphDataObj& linked = m.Graphs()[0];
    EXPECT_EQ(3u, linked.PointCount);
    EXPECT_EQ(8.0, linked.Y[2].real());
    EXPECT_STREQ(L"stored", linked.Name);
    // 0x2001 has neither bit of 0x000C, so both are added and 0x2000 is kept.
    EXPECT_EQ(0x200D, linked.Options);
    EXPECT_EQ(std::wstring(path.begin(), path.end()), linked.FileName);

    const GraphDataObj& missing = m.Graphs()[1];
    // Without its file the graph still gets two points and a replaced name, but keeps its file
    // name and style.
    EXPECT_EQ(2u, missing.PointCount);
    EXPECT_EQ(0.0, missing.X[1]);
    EXPECT_STREQ(L"WERTE-DATEI NICHT GEFUNDEN", missing.Name);
    EXPECT_STREQ(L"C:\\gone.grd", missing.FileName);
    EXPECT_EQ(0x00BF00u, missing.Color);
    EXPECT_EQ(2, missing.Style);

    std::remove(path.c_str());
    rmdir(pattern);
}

TEST(BinaryGraphRecord, FailedStreamAndSingleRecord) {
    std::istringstream failed("");
    failed.setstate(std::ios::failbit);
    GraphManagerObj m;
    EXPECT_FALSE(m.ReadBinaryGraphs(failed));

    std::istringstream none("plain text, no record");
    EXPECT_FALSE(m.ReadBinaryGraph(none));  // no current graph
    m.AppendGraph(GraphDataObj(), true);
    EXPECT_FALSE(m.ReadBinaryGraph(none));
    // A failed stream would give -1 here, so 0 shows that it is both rewound and still readable.
    EXPECT_EQ(0, none.tellg());
}
