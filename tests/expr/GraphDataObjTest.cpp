/*
 * Checks a graph record: its point storage, its copies, and the byte block it is written to and
 * read from. An entry is a header of 1128 bytes followed by the x values and then the complex y
 * values, so n points take 1128 + 24 n bytes as written. Reading returns the bytes used, which
 * lets a caller walk several entries, and returns 0 for a refused entry. The helpers build a graph
 * with recognisable values and compare two graphs field by field, and most tests send such a graph
 * through a copy or a block.
 */
#include "expr/ByteOrder.h"
#include "expr/GraphDataObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <new>
#include <string>

namespace {

// The attributes set here differ from those of a new graph, so a field lost in a copy or a block
// shows up as a difference. Point i is x = 0.5 i and y = (1 + i, -2 i).
GraphDataObj MakeGraph(unsigned n, const wchar_t* name) {
    GraphDataObj g;
    // The count must be set before the values, since a new graph has room for two points only.
    g.SetPointCount(n);
    for (unsigned i = 0; i < n; ++i) {
        g.X[i] = 0.5 * i;
        g.Y[i] = {1.0 + i, -2.0 * i};
    }
    g.SetName(name);
    g.SetFileName(L"/tmp/values.grd");
    // The escape ends at Q, which is not a hex digit, so the tag has seven characters.
    g.SetVersionTag("\x06QMV1.3");
    g.Symbol = 1;
    g.Options = 0x2000 | 0x4;
    g.Style = 2;
    g.Color = 0x7F007F;
    g.XAxisIndex[0] = 1;
    g.XAxisIndex[1] = 2;
    g.YAxisIndex[0] = 3;
    g.YAxisIndex[1] = 4;
    return g;
}

void ExpectSameGraph(const GraphDataObj& a, const GraphDataObj& b) {
    EXPECT_EQ(a.PointCount, b.PointCount);
    EXPECT_STREQ(a.Name, b.Name);
    EXPECT_STREQ(a.FileName, b.FileName);
    EXPECT_STREQ(a.VersionTag, b.VersionTag);
    EXPECT_EQ(a.Symbol, b.Symbol);
    EXPECT_EQ(a.Options, b.Options);
    EXPECT_EQ(a.Style, b.Style);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(0, std::memcmp(a.XAxisIndex, b.XAxisIndex, 2));
    EXPECT_EQ(0, std::memcmp(a.YAxisIndex, b.YAxisIndex, 2));
    // The loop stops at the smaller count, so graphs of different sizes report a failed count
    // without reading past the shorter arrays.
    for (unsigned i = 0; i < a.PointCount && i < b.PointCount; ++i) {
        EXPECT_EQ(a.X[i], b.X[i]);
        EXPECT_EQ(a.Y[i], b.Y[i]);
    }
}

}  // namespace

TEST(GraphDataObj, NewGraphAndStorage) {
    GraphDataObj g;
    EXPECT_EQ(0u, g.PointCount);
    EXPECT_EQ(2u, g.X.size());
    EXPECT_EQ(2u, g.Y.size());
    EXPECT_EQ(13, g.Options);
    EXPECT_EQ(1, g.Style);
    EXPECT_EQ(0, g.Symbol);
    EXPECT_EQ(0u, g.Color);
    EXPECT_STREQ(L"", g.Name);
    g.SetPointCount(1);
    EXPECT_EQ(1u, g.PointCount);
    // The arrays never shrink below two elements here, so PointCount and not the array size says
    // how many values are points.
    EXPECT_EQ(2u, g.X.size());
    g.SetPointCount(5);
    EXPECT_EQ(5u, g.X.size());
    EXPECT_EQ(5u, g.Y.size());
}

TEST(GraphDataObj, CopyWithAndWithoutPoints) {
    GraphDataObj source = MakeGraph(10, L"f1");
    GraphDataObj empty;
    source.CopyTo(empty, false);
    EXPECT_EQ(10u, empty.PointCount);
    for (unsigned i = 0; i < 10; ++i) {
        // Without the points the copy still takes the count, and its arrays hold zeros of that
        // length.
        EXPECT_EQ(0.0, empty.X[i]);
        EXPECT_EQ(0.0, std::abs(empty.Y[i]));
    }
    empty.X = source.X;  // the values were the only difference
    empty.Y = source.Y;
    ExpectSameGraph(source, empty);

    GraphDataObj full;
    source.CopyTo(full, true);
    ExpectSameGraph(source, full);
}

TEST(GraphDataObj, LongNamesAreCutToTheField) {
    std::wstring longName(400, L'n');
    GraphDataObj g;
    g.SetName(longName.c_str());
    EXPECT_EQ(255u, std::wcslen(g.Name));
}

TEST(GraphDataObj, NamesKeepAtMost255CharactersThroughEveryCopy) {
    for (const size_t given : {size_t{0}, size_t{1}, size_t{254}, size_t{255}, size_t{256}, size_t{400}}) {
        const size_t kept = std::min<size_t>(given, 255);
        const std::wstring name(given, L'n'), file(given, L'f');
        GraphDataObj g;
        g.SetName(name.c_str());
        g.SetFileName(file.c_str());
        GraphDataObj copied(g), target, assigned;
        g.CopyTo(target, false);
        assigned = g;
        // Changing the source after all three copies exist would expose any copy that still looked
        // at the source's characters.
        g.SetName(L"changed");  // copies keep their own characters
        g.SetFileName(nullptr);
        for (const GraphDataObj* c : {&copied, &target, &assigned}) {
            EXPECT_EQ(std::wstring(kept, L'n'), c->Name.c_str()) << given;
            EXPECT_EQ(std::wstring(kept, L'f'), c->FileName.c_str()) << given;
        }
        EXPECT_STREQ(L"changed", g.Name);
        EXPECT_STREQ(L"", g.FileName);
    }
}

TEST(GraphDataObj, BlockOfThreeGraphsRoundTrips) {
    std::wstring name255(255, L'a');
    // These two characters need a non-ASCII low byte and a non-zero high byte, so a loss of either
    // half of a 16-bit unit is noticed.
    name255[0] = L'\x00B5';
    name255[1] = L'\x20AC';
    GraphDataObj graphs[3] = {MakeGraph(0, L"empty"), MakeGraph(1, L"one"),
                              MakeGraph(100, name255.c_str())};
    std::vector<unsigned char> block;
    for (const GraphDataObj& g : graphs) g.AppendToBlock(block);
    // 1128 + 24 * 1 = 1152 and 1128 + 24 * 100 = 3528.
    ASSERT_EQ(1128u + 1152u + 3528u, block.size());

    size_t offset = 0;
    const size_t expected[3] = {1128, 1152, 3528};
    for (int i = 0; i < 3; ++i) {
        GraphDataObj back;
        // The reader gets the whole rest of the block, not the size of one entry, and has to find
        // the entry's end from its header.
        size_t used = back.ReadFromBlock(block.data() + offset, block.size() - offset);
        EXPECT_EQ(expected[i], used);
        ExpectSameGraph(graphs[i], back);
        offset += used;
    }
    EXPECT_EQ(255u, std::wcslen(graphs[2].Name));

    std::vector<GraphDataObj> all;
    ASSERT_TRUE(GraphDataObj::ReadAllFromBlock(block.data(), block.size(), all));
    ASSERT_EQ(3u, all.size());
    ExpectSameGraph(graphs[2], all[2]);
}

TEST(GraphDataObj, BlockLayoutIsLittleEndianAndUtf16) {
    // Minus 0x10000 the character is 0xD49C. Its upper ten bits, 0x35, give 0xD835 and its lower
    // ten, 0x9C, give 0xDC9C.
    GraphDataObj g = MakeGraph(1, L"\U0001D49C");  // outside the 16-bit plane
    std::vector<unsigned char> block;
    g.AppendToBlock(block);
    EXPECT_EQ(1u, ByteOrder::GetU32(&block[4]));
    // The words at 16 and 20 are the start and end of the x array in bytes, so their difference is
    // 8 for one point.
    EXPECT_EQ(8u, ByteOrder::GetU32(&block[20]) - ByteOrder::GetU32(&block[16]));
    EXPECT_EQ(0xD835, ByteOrder::GetU16(&block[88]));
    EXPECT_EQ(0xDC9C, ByteOrder::GetU16(&block[90]));
    EXPECT_EQ(0, ByteOrder::GetU16(&block[92]));
    EXPECT_EQ(0x2004, ByteOrder::GetU16(&block[1114]));
    EXPECT_EQ(0x7F007Fu, ByteOrder::GetU32(&block[1120]));
    EXPECT_EQ(3, block[1126]);
    EXPECT_EQ(1.0, ByteOrder::GetF64(&block[1128 + 8]));  // y[0] real part
    GraphDataObj back;
    back.ReadFromBlock(block.data(), block.size());
    EXPECT_STREQ(L"\U0001D49C", back.Name);
}

TEST(GraphDataObj, EntriesHaveTheStatedLengthAndStorageSizedEntriesStillRead) {
    // A reader that only knows "1128 + 24 n" walks a block of our entries.
    std::vector<unsigned char> block;
    const unsigned counts[] = {0, 1, 2, 7};
    for (unsigned n : counts) MakeGraph(n, L"g").AppendToBlock(block);
    size_t offset = 0;
    for (unsigned n : counts) {
        ASSERT_LE(offset + 1128, block.size());
        EXPECT_EQ(n, ByteOrder::GetU32(&block[offset + 4]));
        // Eight bytes for each x and sixteen for each complex y add up to the 24 bytes per point
        // used to step on.
        EXPECT_EQ(8 * n, ByteOrder::GetU32(&block[offset + 20]) - ByteOrder::GetU32(&block[offset + 16]));
        EXPECT_EQ(16 * n, ByteOrder::GetU32(&block[offset + 52]) - ByteOrder::GetU32(&block[offset + 48]));
        if (n > 0) EXPECT_EQ(1.0, ByteOrder::GetF64(&block[offset + 1128 + 8 * n]));  // y[0]
        offset += 1128 + 24 * n;
    }
    EXPECT_EQ(block.size(), offset);

    // An entry whose arrays hold more than the points (m = 3 for n = 1) reads as before.
    GraphDataObj one = MakeGraph(1, L"one");
    std::vector<unsigned char> stored;
    one.AppendToBlock(stored);
    // The end of the x array becomes 24, so the arrays claim 24 / 8 = 3 elements while the point
    // count stays 1.
    for (int i = 0; i < 4; ++i) stored[20 + i] = i == 0 ? 24 : 0;
    // The one real x ends at 1128 + 8 = 1136. Two spare x values take 16 bytes there and two spare
    // y values 32 at the end, giving 1152 + 48 = 1200.
    stored.insert(stored.begin() + 1136, 16, 0xEE);
    stored.insert(stored.end(), 32, 0xEE);
    GraphDataObj back;
    EXPECT_EQ(1128u + 72u, back.ReadFromBlock(stored.data(), stored.size()));
    ExpectSameGraph(one, back);
}

// Every byte of a written block is defined: the reserved fields and whatever follows the end of
// a text are zeros, even when the graph's memory held something else before, so two blocks of
// the same graph are byte for byte the same.
TEST(GraphDataObj, BlocksHoldNoLeftoverBytes) {
    struct Range {
        size_t from, to;
    };
    // The reserved fields and the rests of the texts (tag "\x06QMV1.3", name "g", file name).
    const Range zeros[] = {{0, 4},       {8, 16},  {24, 48},     {56, 76},
                           {76 + 7, 88}, {88 + 2, 600}, {600 + 2 * 15, 1112}, {1118, 1120}};
    const auto filledWith = [](unsigned char pattern, const wchar_t* name, const char* tag) {
        alignas(GraphDataObj) unsigned char memory[sizeof(GraphDataObj)];
        std::memset(memory, pattern, sizeof memory);
        // Without parentheses, new leaves members that have no initialiser as they were, so the
        // pattern survives in any byte the class does not set.
        auto* g = new (memory) GraphDataObj;
        *g = MakeGraph(2, name);
        if (tag) g->SetVersionTag(tag);
        std::vector<unsigned char> block;
        g->AppendToBlock(block);
        // Placement new has no matching delete here: the destructor is called by hand and the
        // array's memory goes with the scope.
        g->~GraphDataObj();
        return block;
    };
    const std::vector<unsigned char> a = filledWith(0xA5, L"g", nullptr);
    const std::vector<unsigned char> b = filledWith(0x5A, L"g", nullptr);
    // A leftover byte would be 0xA5 in one block and 0x5A in the other.
    EXPECT_EQ(a, b);
    // The text ranges begin right after the last character: the tag ends at 76 + 7 = 83, and the
    // file name's 15 characters end at 600 + 30 = 630.
    for (const Range& r : zeros)
        for (size_t i = r.from; i < r.to; ++i) ASSERT_EQ(0, a[i]) << "byte " << i;

    // A new graph has an empty tag: the whole field is zeros.
    for (unsigned char pattern : {0xA5, 0x5A}) {
        alignas(GraphDataObj) unsigned char memory[sizeof(GraphDataObj)];
        std::memset(memory, pattern, sizeof memory);
        auto* g = new (memory) GraphDataObj;
        std::vector<unsigned char> block;
        g->AppendToBlock(block);
        g->~GraphDataObj();
        for (size_t i = 76; i < 88; ++i) EXPECT_EQ(0, block[i]) << "tag byte " << i;
    }

    // A tag read from another program's block with bytes after its end is written back clean.
    std::vector<unsigned char> foreign = a;
    const unsigned char junk[] = {0x10, 0x5C, 0x34, 0xA0};
    // The NUL sits at byte 83, so the four junk bytes fill 84 to 87, the rest of the tag field.
    std::copy(std::begin(junk), std::end(junk), foreign.begin() + 76 + 8);  // after the NUL
    GraphDataObj read;
    ASSERT_GT(read.ReadFromBlock(foreign.data(), foreign.size()), 0u);
    EXPECT_STREQ("\x06QMV1.3", read.VersionTag);
    std::vector<unsigned char> again;
    read.AppendToBlock(again);
    EXPECT_EQ(a, again);
}

TEST(GraphDataObj, BlockWithCountsThatDoNotFitIsRefused) {
    std::vector<unsigned char> good;
    MakeGraph(3, L"g").AppendToBlock(good);
    // The vector is taken by value, so every case damages its own copy of the good block. The
    // number is written lowest byte first.
    auto patch32 = [](std::vector<unsigned char> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
        return b;
    };
    // The good block has three points and an x array that ends at 24. A count of 4 exceeds its
    // three elements, a start of 100 lies behind the end, and the huge count would wrap in 32-bit
    // size arithmetic, since 8 * 0xFFFFFFFF no longer fits.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"header cut", std::vector<unsigned char>(good.begin(), good.begin() + 1127)},
        {"values cut", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"n above m", patch32(good, 4, 4)},
        {"end before start", patch32(good, 16, 100)},
        {"m beyond the block", patch32(good, 20, 8 * 1000)},
        {"m above the cap", patch32(good, 20, 8 * 2000001u)},
        {"huge n", patch32(good, 4, 0xFFFFFFFFu)},
    };
    for (const Case& c : cases) {
        // The target already holds a graph, so the test also sees whether a refused entry left it
        // untouched. The checks must come before the first write.
        GraphDataObj g = MakeGraph(2, L"kept");
        EXPECT_EQ(0u, g.ReadFromBlock(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_STREQ(L"kept", g.Name) << c.what;
        EXPECT_EQ(2u, g.PointCount) << c.what;
    }

    // One bad entry behind a good one refuses the whole payload.
    std::vector<unsigned char> two = good;
    std::vector<unsigned char> bad = patch32(good, 4, 4);
    two.insert(two.end(), bad.begin(), bad.end());
    // The list starts with one graph and must still have exactly one afterwards, although the
    // first entry of the payload was good.
    std::vector<GraphDataObj> out(1);
    EXPECT_FALSE(GraphDataObj::ReadAllFromBlock(two.data(), two.size(), out));
    EXPECT_EQ(1u, out.size());
    EXPECT_FALSE(GraphDataObj::ReadAllFromBlock(nullptr, 0, out));
}

TEST(ByteOrder, LoneSurrogatesBecomeReplacementCharacters) {
    std::vector<unsigned char> bytes;
    ByteOrder::PutU16(bytes, 0xDC00);
    ByteOrder::PutU16(bytes, L'a');
    ByteOrder::PutU16(bytes, 0xD800);
    wchar_t out[8];
    // The low half has no high half before it, and the high half is the last of the three units,
    // so it has no partner to wait for. Each becomes one U+FFFD.
    ByteOrder::GetUtf16Fixed(bytes.data(), 3, out, 8);
    // The literal is split because the letter a is a hex digit and would otherwise belong to the
    // escape.
    EXPECT_STREQ(L"\xFFFD" L"a\xFFFD", out);
}
