// Graph text files, clipboard table texts, value files and the old binary graph records.
#include "expr/GraphManagerObj.h"

#include "expr/ByteOrder.h"
#include "expr/LineSource.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileSystemName.h"
#include "expr/Windows1252.h"
#include "expr/WideText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <istream>
#include <string>

namespace {

// An export begins with this name and the import compares just this prefix, so the version text
// behind it may differ without the header being missed.
const char ProgramName[] = "Quarvelmatix";
const char SeparatorKey[] = "Trennzeichen";
const wchar_t MissingValueFile[] = L"WERTE-DATEI NICHT GEFUNDEN";
constexpr unsigned TableColumnWidth = 11;
// A table text tells its progress this often: rarely enough to cost nothing beside the rows.
constexpr unsigned RowsPerReport = 1024;

// 8-bit text up to its first NUL, as Windows-1252.
void ToWide(const std::string& bytes, ZTPStr& out) {
    out.Clear();
    for (char c : bytes) {
        if (c == 0) break;
        out.AppendChar(Windows1252::ToWide(static_cast<unsigned char>(c)));
    }
}

ZTPStr PlainWide(const std::string& bytes) {
    ZTPStr out;
    ToWide(bytes, out);
    return out;
}

std::string PlainBytes(const wchar_t* text) {
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p) out += Windows1252::FromWide(*p);
    return out;
}

// A line shorter than the prefix compares unequal, so an empty line is simply no match.
bool BeginsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// Text already at or beyond the width is left uncut: a long number shifts the later columns of its
// row instead of losing digits.
void PadTo(ZTPStr& text, unsigned width) {
    while (text.Length() < width) text.AppendChar(L' ');
}

// Sorts by rising x, points with equal x in their former order. A NaN x compares with nothing,
// so, as with neighbour swaps, no point passes it: each run between NaNs is sorted on its own.
void SortByX(GraphDataObj& g) {
    const unsigned n = g.PointCount;
    // Indices are sorted instead of points, so that X and Y can be rearranged by the same order: X
    // = 3, 1, 2 gives order 1, 2, 0 and then the values 1, 2, 3.
    std::vector<unsigned> order(n);
    for (unsigned i = 0; i < n; ++i) order[i] = i;
    unsigned begin = 0;
    while (begin < n) {
        unsigned end = begin;
        while (end < n && !std::isnan(g.X[end])) ++end;
        std::stable_sort(order.begin() + begin, order.begin() + end,
                         [&g](unsigned a, unsigned b) { return g.X[a] < g.X[b]; });
        // Steps over the NaN, which keeps its index: 3, 1, NaN, 2, 0 becomes 1, 3, NaN, 0, 2.
        // Without the step the loop would stand at the NaN for ever.
        begin = end + 1;
    }
    std::vector<double> x(g.X.size());
    std::vector<std::complex<double>> y(g.Y.size());
    for (unsigned i = 0; i < n; ++i) {
        x[i] = g.X[order[i]];
        y[i] = g.Y[order[i]];
    }
    g.X.swap(x);
    g.Y.swap(y);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing

void GraphManagerObj::BuildRow(ZTPStr& row, unsigned i, const ZTPStr& separator, int mode,
                               bool padded) const {
    const GraphDataObj& working = Working();
    const double values[3] = {working.X[i], working.Y[i].real(), working.Y[i].imag()};
    // A zero imaginary part is left out, and ReadRow fills a missing third column with 0 again.
    // The choice is made per point, so rows of one export can differ in their number of columns.
    const int columns = values[2] != 0 ? 3 : 2;
    row.Clear();
    ZTPStr number;
    for (int c = 0; c < columns; ++c) {
        if (c > 0) row += separator;
        FormatValue(number, values[c], mode, 0);
        if (padded) PadTo(number, TableColumnWidth);
        row += number;
    }
}

bool GraphManagerObj::ExportText(const wchar_t* path, ZTPStr* target, bool header, bool tab,
                                 bool ownSeparator, bool engineering,
                                 const std::function<bool(unsigned rows)>& rowsDone) {
    MakeWorking();
    // The list separator wins over the tab, and a blank stands in when neither yields any text;
    // otherwise the numbers of a row would run together.
    ZTPStr separator(tab ? L"\t" : L"");
    if (ownSeparator) separator = ListSeparator;
    if (separator.IsEmpty()) separator = L" ";
    const int mode = engineering ? 0 : 1;
    if (path) return ExportToFile(path, header, separator, mode);
    if (!target) return false;

    const wchar_t* titles[3] = {L"X-Werte", L"Y-Real", L"Y-Imag"};
    for (int c = 0; c < 3; ++c) {
        if (c > 0) *target += separator;
        ZTPStr title(titles[c]);
        PadTo(title, TableColumnWidth);
        *target += title;
    }
    *target += L"\r\n";
    ZTPStr row;
    for (unsigned i = 0; i < Working().PointCount; ++i) {
        // The first report comes before any row is written: 2500 points report 0, 1024 and 2048. A
        // stop leaves the titles and the rows written so far in target.
        if (rowsDone && i % RowsPerReport == 0 && !rowsDone(i)) return false;
        BuildRow(row, i, separator, mode, true);
        *target += row;
        *target += L"\r\n";
    }
    return true;
}

// The file is replaced only once the whole export is on disk: a failed export leaves the
// previous file as it was.
bool GraphManagerObj::ExportToFile(const wchar_t* path, bool header, const ZTPStr& separator,
                                   int mode) {
    std::string name;
    if (!FileSystemName::ToBytes(path, name)) return false;
    AtomicFileWriter file(name);
    if (!file.Open()) return false;
    std::string bytes;
    if (header) {
        bytes += std::string(ProgramName) + " V 5.31 - Graph-Datei\r\n";
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char date[64];
        std::snprintf(date, sizeof date, "Erstellt am %02hi.%02hi.%4i  %02hi:%02hi:%02hi\r\n",
                      static_cast<short>(local.tm_mday), static_cast<short>(local.tm_mon + 1),
                      local.tm_year + 1900, static_cast<short>(local.tm_hour),
                      static_cast<short>(local.tm_min), static_cast<short>(local.tm_sec));
        bytes += date;
        // ReadHeader finds these characters by their place behind the key's blank, so their order
        // is fixed: list separator ";", decimal separator "," and leading-zero mode 1 give
        // "Trennzeichen ;," followed by a byte of value 1.
        std::string separators = std::string(SeparatorKey) + " " + WideToMultiByte(ListSeparator) +
                                 WideToMultiByte(DecimalSeparator);
        separators += static_cast<char>(LeadingZero);
        bytes += separators + "\r\n";
        bytes += WideToMultiByte(Working().Name) + "\r\n";
    }
    ZTPStr row;
    for (unsigned i = 0; i < Working().PointCount; ++i) {
        BuildRow(row, i, separator, mode, false);
        bytes += PlainBytes(row) + "\r\n";
    }
    return file.Commit(bytes);
}

// ---------------------------------------------------------------------------------------------
// Reading

bool GraphManagerObj::ImportText(const wchar_t* path, const wchar_t* text, bool sort, bool asNew,
                                 bool link, bool defaultAttributes) {
    // The list is about to change, so an owed working copy is made while the current graph still
    // has the content that was selected.
    MakeWorking();
    std::unique_ptr<LineSource> source;
    if (path) {
        std::string name;
        FILE* file = FileSystemName::ToBytes(path, name) ? FileLineSource::OpenRegularFile(name.c_str()) : nullptr;
        if (!file) return false;
        source.reset(new FileLineSource(file));
    } else if (text) {
        source.reset(new TextLineSource(text));
    } else {
        return false;
    }
    if (!asNew && !HasGraphs()) return false;  // no graph to replace

    // Everything is read into a local graph, so a failed import leaves the list untouched. Unless
    // default attributes are wanted, it starts with those of the current graph, even when it
    // becomes a new one.
    GraphDataObj g;
    if (HasGraphs() && !defaultAttributes) graphs_->Current().CopyTo(g, false);
    // A header overwrites the notation members while its rows are read. They are put back before
    // the result is looked at, so that a failed import restores them too.
    const NumListFormat saved = NumFormat();
    // Failed is asked after the last row: a read error part way through rejects the import even if
    // enough points had arrived by then.
    const bool read = ReadLines(*source, g, path && asNew) && !source->Failed();
    SetNumFormat(saved);
    source.reset();
    if (!read) return false;

    if (sort) SortByX(g);
    if (defaultAttributes) {
        g.Symbol = 0;
        g.Options = GraphDataObj::DefaultOptions;
        g.Style = 1;
    }
    if (link && path) {
        g.Options = static_cast<int16_t>(g.Options | GraphDataObj::OptLinked);
        g.SetFileName(path);
    } else {
        g.FileName = L"";
    }
    if (asNew) {
        AppendGraph(g, false);
        LoadCurrent();
    } else {
        // The old colour must be taken out of the counts before the copy overwrites it. Both steps
        // are needed even if the colour stays the same, as they then cancel out.
        CountColour(graphs_->Current().Color, -1);
        g.CopyTo(graphs_->Current(), true);
        CountColour(g.Color, +1);
    }
    return true;
}

// Reads the optional header and the rows into g; true for at least two points. A header
// changes this object's notation, which the caller restores.
bool GraphManagerObj::ReadLines(LineSource& source, GraphDataObj& g, bool nameFromHeaderOnly) {
    // The vectors grow geometrically: a few reallocations even for the largest files.
    std::vector<double> xs;
    std::vector<std::complex<double>> ys;
    ZTPStr separator = ListSeparator;
    unsigned rows = 0;
    std::string line;
    ZTPStr wide;
    double x;
    std::complex<double> y;
    while (rows < MaxTextPoints && source.Next(line)) {
        // Only the line before the first row can start a header. ReadHeader leaves the first row
        // in line, so the code below handles both kinds of source alike.
        if (rows == 0) {
            if (BeginsWith(line, ProgramName)) {
                if (!ReadHeader(source, line, g, separator)) break;
            } else if (nameFromHeaderOnly) {
                g.Name = L"";
            }
        }
        ++rows;  // unreadable rows count toward the limit too
        ToWide(line, wide);
        // A row that cannot be read, such as a blank line, is passed over and does not end the
        // import.
        if (ReadRow(wide, separator, x, y)) {
            xs.push_back(x);
            ys.push_back(y);
        }
    }
    if (xs.size() < 2) return false;
    const unsigned n = static_cast<unsigned>(xs.size());
    g.X = std::move(xs);
    g.Y = std::move(ys);
    g.SetPointCount(n);
    return true;
}

// Reads the three header lines behind the program line: the date (skipped), the notation of
// the rows and the graph's name, then the first row into `line`. False when the source ends
// inside the header.
bool GraphManagerObj::ReadHeader(LineSource& source, std::string& line, GraphDataObj& g,
                                 ZTPStr& separator) {
    // The second read overwrites the date line with the notation line. If that line lacks the key,
    // it is skipped and the current notation stays in force for the rows.
    if (!source.Next(line) || !source.Next(line)) return false;
    const size_t blank = line.find(' ');
    if (BeginsWith(line, SeparatorKey) && blank != std::string::npos) {
        auto byteAt = [&line](size_t i) -> unsigned char {
            return i < line.size() ? static_cast<unsigned char>(line[i]) : 0;
        };
        // The leading-zero mode is written as a raw byte, 0 included.
        ListSeparator.Clear();
        // A zero or missing byte leaves the list separator empty, and the rows are then split at
        // blanks and tabs alone. The decimal separator, in contrast, keeps its former value in
        // that case.
        if (byteAt(blank + 1)) ListSeparator.AppendChar(Windows1252::ToWide(byteAt(blank + 1)));
        if (byteAt(blank + 2)) {
            DecimalSeparator.Clear();
            DecimalSeparator.AppendChar(Windows1252::ToWide(byteAt(blank + 2)));
        }
        LeadingZero = byteAt(blank + 3);
        separator = ListSeparator;
    }
    if (!source.Next(line)) return false;
    g.SetName(PlainWide(line));
    return source.Next(line);
}

// One row: x, real part and an optional imaginary part. False when a value cannot be read.
bool GraphManagerObj::ReadRow(const ZTPStr& row, const ZTPStr& separator, double& x,
                              std::complex<double>& y) {
    const wchar_t* text = row.c_str();
    const unsigned length = row.Length();
    const unsigned sepLength = separator.Length();
    unsigned pos = 0;
    auto skip = [&]() {
        // Blanks and tabs are passed whatever the separator is, so tab or blank separated rows can
        // be read under a header that names another one. A run of separators counts as one: "1;;2"
        // gives 1 and 2. The test for sepLength is needed because a comparison of zero characters
        // is always equal and would loop without moving pos.
        while (pos <= length) {
            if (text[pos] == L' ' || text[pos] == L'\t') {
                ++pos;
            } else if (sepLength > 0 && std::wcsncmp(text + pos, separator.c_str(), sepLength) == 0) {
                pos += sepLength;
            } else {
                break;
            }
        }
    };
    double values[3] = {0, 0, 0};
    for (int column = 0; column < 3; ++column) {
        skip();
        // x and the real part are required, while a missing imaginary part keeps its 0: "1;2"
        // gives x = 1 and y = (2, 0). Text behind the third number is ignored.
        if (pos >= length) {
            if (column < 2) return false;
            break;
        }
        int error = 0;
        values[column] = ReadNumber(text, pos, error);
        if (error != 0) return false;
    }
    x = values[0];
    y = {values[1], values[2]};
    return true;
}

// ---------------------------------------------------------------------------------------------
// Old binary graph records

namespace {

// The leading byte 6 is the length of the text behind it, which is why TagSize is 7.
const char Tag12[] = "\x06QMV1.2";
const char Tag13[] = "\x06QMV1.3";
constexpr size_t TagFieldSize = 11;
constexpr size_t TagSize = 7;
constexpr size_t TextFieldSize = 256;

// Reads fixed-size fields; the first short read marks the record as truncated.
class RecordReader {
public:
    explicit RecordReader(std::istream& in) : in_(in) {}
    // After a short read no further byte is taken from the stream, so a caller may read several
    // fields in a row and ask Ok once. Until then the values are provisional.
    bool Bytes(void* target, size_t n) {
        if (ok_) {
            in_.read(static_cast<char*>(target), static_cast<std::streamsize>(n));
            ok_ = static_cast<size_t>(in_.gcount()) == n;
        }
        return ok_;
    }
    // Reads n bytes in pieces, so that a record cut short costs no more than its bytes.
    bool Chunked(std::vector<unsigned char>& out, size_t n) {
        constexpr size_t piece = 65536;
        out.clear();
        while (ok_ && out.size() < n) {
            const size_t at = out.size();
            // Memory grows by one piece at a time, and only after the previous piece has arrived.
            // The largest record, 65535 points or 1572840 bytes, takes 24 pieces.
            out.resize(at + std::min(piece, n - at));
            Bytes(out.data() + at, out.size() - at);
        }
        return ok_;
    }
    uint16_t U16() {
        unsigned char b[2] = {0, 0};
        Bytes(b, 2);
        return ByteOrder::GetU16(b);
    }
    uint32_t U32() {
        unsigned char b[4] = {0, 0, 0, 0};
        Bytes(b, 4);
        return ByteOrder::GetU32(b);
    }
    // A length byte and 255 bytes of which the first `length` are the text.
    std::string LengthPrefixedText() {
        // The length byte is at most 255, so the text cannot reach beyond the field. Zero filling
        // makes the text empty when nothing could be read.
        unsigned char field[TextFieldSize] = {};
        Bytes(field, TextFieldSize);
        return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
    }
    bool Ok() const { return ok_; }

private:
    std::istream& in_;
    bool ok_ = true;
};

}  // namespace

bool GraphManagerObj::ReadBinaryGraph(std::istream& in) {
    MakeWorking();
    if (!HasGraphs()) return false;
    return ReadBinaryRecord(in, graphs_->Current(), graphs_->Index());
}

// Reads one record into graph, which must be the current graph of the list: a record that names a
// value file is filled through ImportText, and that replaces the current graph. A refused record
// leaves graph as it was and, if the stream can seek, the read position at the record's start.
bool GraphManagerObj::ReadBinaryRecord(std::istream& in, GraphDataObj& graph, int index) {
    coloursCounted_ = false;  // the record may bring its own colour
    const std::streampos start = in.tellg();
    const GraphDataObj before = graph;
    auto refuse = [&]() {
        graph = before;
        if (start != std::streampos(-1)) {
            // The clear has to come first, since seekg does not move a stream whose fail bit was
            // set by a short read.
            in.clear();
            in.seekg(start);
        }
        return false;
    };

    RecordReader record(in);
    char tag[GraphDataObj::VersionTagLength] = {};
    record.Bytes(tag, TagFieldSize);
    if (std::memcmp(tag, Tag13, TagSize) != 0 && std::memcmp(tag, Tag12, TagSize) != 0)
        return refuse();
    if (!record.Ok()) return refuse();
    const bool version13 = std::strcmp(tag, Tag13) == 0;
    graph.SetVersionTag(tag);

    const uint16_t n = record.U16();
    if (n > 0) {
        std::vector<unsigned char> values;
        // Each point takes 24 bytes, with all x values before the pairs of y. For n = 2 the x
        // values lie at 0 and 8, and the y pairs at 16 and 32.
        if (!record.Chunked(values, 24 * static_cast<size_t>(n))) return refuse();
        graph.SetPointCount(n);
        graph.FileName = L"";
        const unsigned char* ys = values.data() + 8 * static_cast<size_t>(n);
        for (unsigned i = 0; i < n; ++i) {
            graph.X[i] = ByteOrder::GetF64(values.data() + 8 * i);
            graph.Y[i] = {ByteOrder::GetF64(ys + 16 * i), ByteOrder::GetF64(ys + 16 * i + 8)};
        }
        graph.SetName(PlainWide(record.LengthPrefixedText()));
    } else {
        graph.SetPointCount(0);
        graph.SetFileName(PlainWide(record.LengthPrefixedText()));
        // Without points the record holds the path of a value file. A path cut short must not be
        // opened, so this check cannot wait for the one at the end.
        if (!record.Ok()) return refuse();
        // A copy, because the import replaces the graph that owns this FileName.
        const ZTPStr path(graph.FileName);
        if (ImportText(path, nullptr, false, false, true, false)) {
            graph.SetName(PlainWide(record.LengthPrefixedText()));
        } else {
            // The name field is read and dropped, so that the next read starts at the symbol. A
            // value file that cannot be imported does not refuse the record: the graph gets two
            // points at zero and a name that tells of it.
            record.LengthPrefixedText();
            graph.SetPointCount(2);
            std::fill(graph.X.begin(), graph.X.begin() + 2, 0.0);
            std::fill(graph.Y.begin(), graph.Y.begin() + 2, 0.0);
            graph.SetName(MissingValueFile);
        }
    }
    graph.Symbol = static_cast<int16_t>(record.U16());
    graph.Options = static_cast<int16_t>(record.U16());
    graph.Style = record.U16();
    const int16_t plots = GraphDataObj::OptPlot1 | GraphDataObj::OptPlot2;
    // A graph assigned to neither plot is put into both; any other assignment stays.
    if ((graph.Options & plots) == 0) graph.Options = static_cast<int16_t>(graph.Options | plots);
    // When no colour is read, the place in the list chooses one: index 7 gives 7 % 6 = 1, the
    // second default colour.
    graph.Color = version13 ? record.U32() : DefaultColors[index % DefaultColorCount];
    if (!record.Ok()) return refuse();
    return true;
}

bool GraphManagerObj::ReadBinaryGraphs(std::istream& in) {
    MakeWorking();
    DeleteAll();
    if (in.fail()) return false;
    while (in.peek() != std::char_traits<char>::eof()) {
        // The new graph becomes the current one, as ReadBinaryRecord requires, and its index grows
        // with each record.
        graphs_->AppendNew();
        if (!ReadBinaryRecord(in, graphs_->Current(), graphs_->Index())) {
            // The refused record's graph is removed, while those read before it stay and the
            // result is still true.
            graphs_->DeleteCurrent();
            break;
        }
    }
    graphs_->Select(0);
    return true;
}
