/*
 * Packs graphs into a flat run of blocks and reads them back: a 1128-byte header, then the x
 * values, then the complex y values. Address pairs in the header tell how much room the arrays
 * take, the point count how much of it is used, and both must fit the payload. The helpers build
 * blocks and drain a reader until Next returns false; the tests then ask that reader whether it
 * met the end or refused a block.
 */
#include "diagram/GraphClipboardPayload.h"
#include "expr/ByteOrder.h"
#include "expr/GraphManagerObj.h"
#include "expr/ParserBaseObj.h"

#include "DiagramTestData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace diagram_test;
using Refusal = GraphClipboardPayload::Refusal;

namespace {

using Bytes = std::vector<unsigned char>;

// Stores v lowest byte first, whatever the byte order of the host. The four bytes must already
// exist, since b is not resized.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A block as a writer that keeps exactly the points and gives real storage addresses writes
// it: X = 8n, Y = 16n, with room for `spareX` and `spareY` unused bytes behind the arrays.
Bytes AddressedBlock(const GraphDataObj& g, uint32_t spareX = 0, uint32_t spareY = 0) {
    Bytes block;
    g.AppendToBlock(block);  // the header fields other than the addresses are the same
    block.resize(GraphDataObj::BlockHeaderSize);
    const uint32_t n = g.PointCount;
    Put32(block, 16, 0x10000);
    Put32(block, 20, 0x10000 + 8 * n + spareX);
    Put32(block, 48, 0x90000);
    Put32(block, 52, 0x90000 + 16 * n + spareY);
    for (unsigned i = 0; i < n; ++i) ByteOrder::PutF64(block, g.X[i]);
    // The end address covers all of spareX, but only whole values are stored: a spareX of 12 would
    // add 8 bytes. The filler is not zero, so a reader that stepped on by the point count instead
    // of the storage length would find 0xEE where the next header should be.
    block.resize(block.size() + (spareX & ~7u), 0xEE);
    for (unsigned i = 0; i < n; ++i) {
        ByteOrder::PutF64(block, g.Y[i].real());
        ByteOrder::PutF64(block, g.Y[i].imag());
    }
    block.resize(block.size() + (spareY & ~15u), 0xEE);
    return block;
}

// Next returns false both at the end and on a refusal. To tell them apart, a caller passes its own
// reader, built over the same bytes; the local one then goes unused.
std::vector<GraphDataObj> ReadAll(const Bytes& payload, GraphClipboardPayload* reader = nullptr) {
    GraphClipboardPayload own(payload.data(), payload.size());
    GraphClipboardPayload& r = reader ? *reader : own;
    std::vector<GraphDataObj> graphs;
    for (GraphDataObj g; r.Next(g);) graphs.push_back(g);
    return graphs;
}

Bytes Join(std::initializer_list<Bytes> blocks) {
    Bytes all;
    for (const Bytes& b : blocks) all.insert(all.end(), b.begin(), b.end());
    return all;
}

}  // namespace

// No header field here comes from the writer, so an offset moved in both Build and the reader
// fails this test, although a round trip would still pass.
TEST(GraphClipboardPayload, HandBuiltBlockFixesTheOffsets) {
    Bytes block(GraphDataObj::BlockHeaderSize + 24, 0);
    Put32(block, 4, 1);
    // Only the differences of these addresses matter: 108 - 100 = 8 bytes hold one x value, 516 -
    // 500 = 16 bytes one complex y value.
    Put32(block, 16, 100);
    Put32(block, 20, 108);
    Put32(block, 48, 500);
    Put32(block, 52, 516);
    std::memcpy(&block[76], "TAG", 3);
    block[88] = 'G';
    block[90] = 0x35;  // U+D835 U+DC9C, one character outside the 16-bit plane
    block[91] = 0xD8;
    block[92] = 0x9C;
    block[93] = 0xDC;
    block[600] = 'F';
    block[1112] = 0xFE;  // Symbol -2
    block[1113] = 0xFF;
    Put32(block, 1114, 0x0000000C);  // Options 12, Style 0
    Put32(block, 1120, 0x00ABCDEF);
    block[1124] = 1;
    block[1127] = 4;
    Bytes x, y;
    ByteOrder::PutF64(x, 2.5);
    ByteOrder::PutF64(y, -1.0);
    ByteOrder::PutF64(y, 3.0);
    std::copy(x.begin(), x.end(), block.begin() + 1128);
    std::copy(y.begin(), y.end(), block.begin() + 1136);

    std::vector<GraphDataObj> graphs = ReadAll(block);
    ASSERT_EQ(1u, graphs.size());
    const GraphDataObj& g = graphs[0];
    EXPECT_STREQ("TAG", g.VersionTag);
    EXPECT_STREQ(L"G\U0001D49C", g.Name);
    EXPECT_STREQ(L"F", g.FileName);
    EXPECT_EQ(-2, g.Symbol);
    EXPECT_EQ(12, g.Options);
    EXPECT_EQ(0, g.Style);
    EXPECT_EQ(0xABCDEFu, g.Color);
    EXPECT_EQ(1, g.XAxisIndex[0]);
    EXPECT_EQ(4, g.YAxisIndex[1]);
    ASSERT_EQ(1u, g.PointCount);
    EXPECT_EQ(2.5, g.X[0]);
    EXPECT_EQ(std::complex<double>(-1.0, 3.0), g.Y[0]);
}

TEST(GraphClipboardPayload, RoundTripsInBothLengthForms) {
    // 255 units and the terminating zero fill the 256-unit name field exactly.
    std::wstring longName(255, L'n');
    longName[254] = L'\x20AC';
    const GraphDataObj graphs[] = {MakeGraph(0, L"empty"), MakeGraph(1, L"one", 2.0),
                                   MakeGraph(1000, L"\U0001D49C many", -3.0),
                                   MakeGraph(3, longName.c_str())};
    Bytes ownForm, addressed;
    for (const GraphDataObj& g : graphs) {
        Bytes b = GraphClipboardPayload::Build(g);
        ownForm.insert(ownForm.end(), b.begin(), b.end());
        // Odd counts get one spare x value and each graph one spare y value, so the reader must
        // skip storage beyond PointCount to find the next block.
        b = AddressedBlock(g, 8 * (g.PointCount % 2), 16);
        addressed.insert(addressed.end(), b.begin(), b.end());
    }
    for (const Bytes* payload : {&ownForm, &addressed}) {
        GraphClipboardPayload reader(payload->data(), payload->size());
        std::vector<GraphDataObj> back = ReadAll(*payload, &reader);
        ASSERT_EQ(4u, back.size());
        for (int i = 0; i < 4; ++i) ExpectSameGraph(graphs[i], back[i]);
        EXPECT_FALSE(reader.Refused());
        EXPECT_EQ(4, reader.GraphsRead());
    }
}

// With this PostProcMode the payload carries the values after the function Y+10, not the stored
// ones: point 2 of graph b goes from 2 to 12.
TEST(GraphClipboardPayload, AllGraphsOfADiagramWithThePostProcessor) {
    GraphManagerObj manager;
    manager.PostProcMode = 1;
    manager.AppendGraph(MakeGraph(2, L"a"), true);
    manager.AppendGraph(MakeGraph(3, L"b"), true);
    FunctionArrObj list;
    list.AppendNew();
    list.Current().Term = L"Y+10";
    ParserDoubleObj parser;
    parser.SetFunctionList(&list);

    Bytes payload = GraphClipboardPayload::Build(manager, parser);
    std::vector<GraphDataObj> back = ReadAll(payload);
    ASSERT_EQ(2u, back.size());
    EXPECT_STREQ(L"b", back[1].Name);
    EXPECT_EQ(3u, back[1].PointCount);
    EXPECT_EQ(12.0, back[1].Y[2].real());  // 1 x 2 + 10
    GraphManagerObj none;
    EXPECT_TRUE(GraphClipboardPayload::Build(none, parser).empty());
}

TEST(GraphClipboardPayload, ATailTooShortForAHeaderIsNotABlock) {
    Bytes one = GraphClipboardPayload::Build(MakeGraph(2, L"g"));
    // 1128 is the length of a whole header, and even that many zero bytes after a graph end the
    // reading without a refusal. A payload too short for its first block is refused instead, as
    // the ShortPayload cases below show.
    for (size_t tail : {size_t{0}, size_t{1}, size_t{1128}}) {
        Bytes payload = one;
        payload.resize(one.size() + tail, 0);
        GraphClipboardPayload reader(payload.data(), payload.size());
        EXPECT_EQ(1u, ReadAll(payload, &reader).size()) << tail;
        EXPECT_FALSE(reader.Refused()) << tail;
    }
}

TEST(GraphClipboardPayload, MalformedBlocksAreRefused) {
    const Bytes good = GraphClipboardPayload::Build(MakeGraph(3, L"g"));
    const Bytes addressed = AddressedBlock(MakeGraph(3, L"g"));
    auto patched = [](Bytes b, size_t at, uint32_t v) {
        Put32(b, at, v);
        return b;
    };
    // Apart from the empty one, the cases start from valid blocks of 3 points. Cutting at 1140
    // leaves 12 of the 24 x bytes. An n of 0xFFFFFFFF times 8 would wrap in 32 bits, so the size
    // check must not depend on such a product.
    struct Case {
        const char* what;
        Bytes payload;
        Refusal reason;
    } cases[] = {
        {"empty", {}, Refusal::ShortPayload},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 1127), Refusal::ShortPayload},
        {"cut inside the y values", Bytes(good.begin(), good.end() - 1),
         Refusal::BlockBeyondPayload},
        {"cut inside the x values", Bytes(good.begin(), good.begin() + 1140),
         Refusal::BlockBeyondPayload},
        {"n above the x values", patched(good, 4, 4), Refusal::TooManyPoints},
        {"n above the y values", patched(addressed, 52, 0x90000 + 16 * 2), Refusal::TooManyPoints},
        {"huge n", patched(good, 4, 0xFFFFFFFF), Refusal::TooManyPoints},
        {"x end before start", patched(good, 16, 100), Refusal::BadStorageRange},
        {"y end before start", patched(addressed, 48, 0xFFFFFFF0), Refusal::BadStorageRange},
        {"x array beyond the payload", patched(good, 20, 0xFFFFFFF8), Refusal::BlockBeyondPayload},
        {"y array beyond the payload", patched(addressed, 52, 0xFFFFFFFF),
         Refusal::BlockBeyondPayload},
    };
    for (const Case& c : cases) {
        GraphClipboardPayload reader(c.payload.data(), c.payload.size());
        // A refusal must leave the caller's graph alone, here seen by its name, and it is final:
        // the second Next fails too.
        GraphDataObj g = MakeGraph(1, L"kept");
        EXPECT_FALSE(reader.Next(g)) << c.what;
        EXPECT_TRUE(reader.Refused()) << c.what;
        EXPECT_EQ(c.reason, reader.Reason()) << c.what;
        EXPECT_EQ(0u, reader.RefusedAt()) << c.what;
        EXPECT_STREQ(L"kept", g.Name) << c.what;
        EXPECT_FALSE(reader.Next(g)) << c.what;
    }
}

TEST(GraphClipboardPayload, GraphsBeforeABadBlockStayUsable) {
    const Bytes a = GraphClipboardPayload::Build(MakeGraph(2, L"a"));
    const Bytes b = AddressedBlock(MakeGraph(5, L"b"));
    Bytes bad = a;
    // Claims 3 points where the storage holds 2. The intact block behind it is not reached,
    // because a refusal ends the reading; RefusedAt is the byte offset at which the bad block
    // starts.
    Put32(bad, 4, 3);
    Bytes payload = Join({a, b, bad, a});
    GraphClipboardPayload reader(payload.data(), payload.size());
    std::vector<GraphDataObj> graphs = ReadAll(payload, &reader);
    ASSERT_EQ(2u, graphs.size());
    EXPECT_STREQ(L"b", graphs[1].Name);
    EXPECT_EQ(2, reader.GraphsRead());
    EXPECT_TRUE(reader.Refused());
    EXPECT_EQ(Refusal::TooManyPoints, reader.Reason());
    EXPECT_EQ(a.size() + b.size(), reader.RefusedAt());
}

TEST(GraphClipboardPayload, NamesEndAtTheirLastUnit) {
    Bytes block = GraphClipboardPayload::Build(MakeGraph(1, L""));
    // Fills all 256 units, so neither field has a terminating zero. Only low bytes are set, which
    // relies on Build having left the high bytes at zero.
    for (size_t unit = 0; unit < 256; ++unit) {
        block[88 + 2 * unit] = 'a';
        block[600 + 2 * unit] = 'b';
    }
    // A pair across the last two units cannot be completed.
    block[88 + 2 * 254] = 0x35;
    block[88 + 2 * 254 + 1] = 0xD8;
    block[88 + 2 * 255] = 0x9C;
    block[88 + 2 * 255 + 1] = 0xDC;
    std::vector<GraphDataObj> graphs = ReadAll(block);
    ASSERT_EQ(1u, graphs.size());
    // The last unit gives way to the terminator. It held the second half of the pair, so the first
    // half in unit 254 becomes the replacement character U+FFFD.
    EXPECT_EQ(255u, std::wcslen(graphs[0].Name));
    EXPECT_EQ(L'\xFFFD', graphs[0].Name[254]);
    EXPECT_EQ(std::wstring(255, L'b'), graphs[0].FileName);
}

TEST(GraphClipboardPayload, PointCountIsCapped) {
    const uint32_t n = GraphDataObj::MaxBlockPoints + 1;
    Bytes block = GraphClipboardPayload::Build(MakeGraph(0, L"big"));
    // Room for all n points, 8 bytes of x and 16 of y each, so the cap and not the storage refuses
    // them.
    block.resize(GraphDataObj::BlockHeaderSize + 24 * size_t{n}, 0);
    Put32(block, 4, n);
    Put32(block, 20, 8 * n);
    GraphClipboardPayload reader(block.data(), block.size());
    GraphDataObj g;
    EXPECT_FALSE(reader.Next(g));
    EXPECT_EQ(Refusal::TooManyPoints, reader.Reason());

    Put32(block, 4, n - 1);  // spare storage beyond the cap is fine as long as n is not
    GraphClipboardPayload capped(block.data(), block.size());
    ASSERT_TRUE(capped.Next(g));
    EXPECT_EQ(n - 1, g.PointCount);
}
