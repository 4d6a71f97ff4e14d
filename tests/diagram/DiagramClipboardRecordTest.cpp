/*
 * Pins the byte layout of the 8472-byte clipboard record and the reader's treatment of foreign or
 * damaged content. Writer and reader are first tested apart against fixed offsets, because a round
 * trip alone would not notice both moving a field together. Later tests write a record, patch
 * single fields and read it into a fresh object. A wrong size or an unknown mode rejects the
 * record and leaves the target unchanged, while other bad values are replaced or limited and the
 * read succeeds.
 */
#include "diagram/DiagramClipboardRecord.h"
#include "document/PlotScales.h"
#include "expr/ByteOrder.h"

#include "DiagramTestData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

using namespace diagram_test;
using Record = DiagramClipboardRecord;

namespace {

using Bytes = std::vector<unsigned char>;
using ByteOrder::GetF64;
using ByteOrder::GetU16;
using ByteOrder::GetU32;

// Offsets of the records inside the diagram record.
constexpr size_t Hi = 16, Plot0 = 1824, Plot1 = 4536, YScales = 1248, ScaleSize = 248;

// Overwrites four bytes in place, lowest first. The conversion to unsigned makes the shifts well
// defined for negative values; the caller must keep at + 4 within the buffer.
void PutI32(Bytes& b, size_t at, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(u >> (8 * i));
}

// The value is encoded into a separate buffer first and then copied over the old bytes, so the
// record keeps its length.
void PutF64(Bytes& b, size_t at, double v) {
    Bytes field;
    ByteOrder::PutF64(field, v);
    std::copy(field.begin(), field.end(), b.begin() + at);
}

DiagDataObj Filled() {
    DiagDataObj d;
    FillSettings(d, 1);
    d.Graphs.SetNumFormat(ZahlFormatObj::NumListFormat(L";", L",", 1));
    return d;
}

// The scales a plot gets back when its ranges are not usable, current scale 0.
void ExpectDefaultScales(const PlotRec& defaults, const PlotRec& actual) {
    // The whole plot is compared, so this fits only records written from a default diagram, where
    // everything but the patched range still has its default value.
    PlotRec expected = defaults;
    expected.XAxis.Current = 0;
    expected.YAxis.Current = 0;
    ExpectSamePlot(expected, actual);
}

// The range is half open, from inclusive and to exclusive, and to may be at most the size of b.
bool AllZero(const Bytes& b, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (b[i] != 0) return false;
    return true;
}

}  // namespace

TEST(DiagramClipboardRecord, WriterPutsEveryFieldAtItsOffset) {
    const DiagDataObj d = Filled();
    const Bytes b = Record::Write(d);
    ASSERT_EQ(8472u, b.size());
    EXPECT_EQ(301u, GetU32(&b[8]));
    EXPECT_EQ(2u, GetU32(&b[Hi + 0]));
    // Texts are stored as 16-bit units, so characters are read with GetU16 whatever the width of
    // wchar_t.
    EXPECT_EQ(L'1', GetU16(&b[Hi + 4]));
    EXPECT_EQ(0.5, GetF64(&b[Hi + 208]));
    EXPECT_EQ(0.25, GetF64(&b[Hi + 224]));
    EXPECT_EQ(5u, GetU32(&b[Hi + 232]));
    EXPECT_EQ(L'k', GetU16(&b[Hi + 236]));
    EXPECT_EQ(L'H', GetU16(&b[Hi + 436]));
    EXPECT_EQ(0u, GetU32(&b[656]));
    EXPECT_EQ(-2.5, GetF64(&b[664]));
    EXPECT_EQ(7.25, GetF64(&b[672]));
    EXPECT_EQ(1u, GetU32(&b[688]));
    EXPECT_EQ(L'Y', GetU16(&b[692]));
    EXPECT_EQ(L'L', GetU16(&b[968]));
    EXPECT_EQ(11u, GetU32(&b[968 + 200]));
    EXPECT_EQ(1u, GetU32(&b[968 + 204]));
    EXPECT_EQ(0x010203u, GetU32(&b[968 + 208]));
    EXPECT_EQ(13u, GetU32(&b[1184 + 200]));
    EXPECT_EQ(17u, GetU32(&b[1396 + 200]));
    EXPECT_EQ(0x0A0B0Cu, GetU32(&b[1608 + 208]));
    // This is 4536 + 1248 + 2 * 248 = 6280. A scale that is not the first, in the second plot,
    // also reveals a wrong scale size or plot size.
    const size_t y2 = Plot1 + YScales + 2 * ScaleSize;
    EXPECT_EQ(static_cast<uint32_t>(SkalRec::Logarithmic), GetU32(&b[y2]));
    EXPECT_EQ(L'u', GetU16(&b[y2 + 4]));
    EXPECT_EQ(L'1', GetU16(&b[y2 + 6]));
    EXPECT_EQ(L'2', GetU16(&b[y2 + 8]));
    EXPECT_EQ(4.0, GetF64(&b[y2 + 208]));
    EXPECT_EQ(121.0, GetF64(&b[y2 + 216]));
    EXPECT_EQ(12u, GetU32(&b[y2 + 224]));
    EXPECT_EQ(22u, GetU32(&b[y2 + 228]));
    EXPECT_EQ(3.0, GetF64(&b[y2 + 232]));
    EXPECT_EQ(-1.0, GetF64(&b[y2 + 240]));
    EXPECT_EQ(2.0, GetF64(&b[Plot0 + 1 * ScaleSize + 208]));  // x scale 1
    EXPECT_EQ(4, b[Plot0 + 2496]);
    EXPECT_EQ(7, b[Plot1 + 2496]);
    EXPECT_EQ(1, b[Plot1 + 2497]);
    EXPECT_EQ(0x21u, GetU32(&b[Plot0 + 2500]));
    EXPECT_EQ(L'l', GetU16(&b[Plot1 + 2504]));
    EXPECT_EQ(5u, GetU32(&b[Plot0 + 2704]));
    EXPECT_EQ(0x102u, GetU32(&b[7248]));
    EXPECT_EQ(0u, GetU32(&b[7252]));  // the current graph is never carried
    EXPECT_EQ(11u, GetU32(&b[7256]));
    EXPECT_EQ(22u, GetU32(&b[7260]));
    EXPECT_EQ(333u, GetU32(&b[7264]));  // width before height
    EXPECT_EQ(444u, GetU32(&b[7268]));
    // A negative position is stored in two's complement, hence the cast before the unsigned
    // comparison.
    EXPECT_EQ(static_cast<uint32_t>(-55), GetU32(&b[7272]));
    EXPECT_EQ(66u, GetU32(&b[7276]));
    EXPECT_EQ(0xC0FFEEu, GetU32(&b[7280]));
    EXPECT_EQ(1u, GetU16(&b[7320]));

    // Gaps between fields must be written as zeros. For example, a 200-byte text at Hi + 4 ends at
    // Hi + 204, and the next double starts at Hi + 208, which leaves four bytes to clear.
    const std::pair<size_t, size_t> reserved[] = {
        {0, 8}, {12, 16}, {Hi + 204, Hi + 208}, {652, 656}, {892, 968}, {1820, 1824},
        {Plot0 + 1244, Plot0 + 1248}, {Plot0 + 2492, Plot0 + 2496}, {Plot1 + 2498, Plot1 + 2500},
        {Plot1 + 2708, Plot1 + 2712}, {y2 + 204, y2 + 208}, {7284, 7320}, {7322, 8472}};
    for (const auto& r : reserved) EXPECT_TRUE(AllZero(b, r.first, r.second)) << r.first;
}

// The record made as a copy makes it, in memory that held something else before: every byte is
// defined, so two copies of the same diagram are the same bytes.
TEST(DiagramClipboardRecord, TwoCopiesOfADiagramAreTheSameBytes) {
    DiagDataObj source = Filled();
    const auto copied = [&source](unsigned char pattern) {
        std::vector<unsigned char> memory(sizeof(DiagDataObj), pattern);
        // There are no parentheses after the type on purpose: value initialisation could zero the
        // memory first and hide a member that nobody sets.
        auto* record = new (memory.data()) DiagDataObj;
        record->SetDefaults();
        record->CopySettings(source, true, false);
        const Bytes bytes = Record::Write(*record);
        // An object built by placement new is not destroyed by the vector, so its destructor has
        // to run before the memory goes away. The returned bytes are a separate buffer.
        record->~DiagDataObj();
        return bytes;
    };
    const Bytes a = copied(0xA5);
    // 0x5A is the complement of 0xA5, so a byte left over from the old memory differs between the
    // two records.
    EXPECT_EQ(a, copied(0x5A));
}

TEST(DiagramClipboardRecord, ReaderTakesFieldsFromTheirOffsets) {
    Bytes b = Record::Write(DiagDataObj());
    PutI32(b, 8, 77);
    PutI32(b, Hi + 232, 2);
    PutI32(b, 1396 + 204, 6);
    // Writing the low byte is enough, since the rest of the empty default title is already zero
    // and ends the text.
    b[Plot1 + 2504] = 'Q';
    const size_t y3 = Plot0 + YScales + 3 * ScaleSize;
    PutF64(b, y3 + 208, 2.0);
    PutF64(b, y3 + 216, 50.0);
    // Width and height get clearly different values so that swapping them is noticed; both lie
    // above the lower limit of 20 and pass unchanged.
    PutI32(b, 7264, 500);
    PutI32(b, 7268, 40);

    DiagDataObj d;
    ASSERT_TRUE(Record::Read(b.data(), b.size(), d));
    EXPECT_EQ(77, d.Points);
    EXPECT_EQ(2, d.Hi.Mode);
    EXPECT_EQ(6, d.FontTitle.Style);
    EXPECT_STREQ(L"Q", d.Plot[1].Title);
    EXPECT_EQ(2.0, d.Plot[0].YAxis.Skal[3].Min);
    EXPECT_EQ(50.0, d.Plot[0].YAxis.Skal[3].Max);
    EXPECT_EQ(500, d.WinWidth);
    EXPECT_EQ(40, d.WinHeight);
}

TEST(DiagramClipboardRecord, RoundTripTakesOverTheSettingsAndNothingElse) {
    DiagDataObj source = Filled();
    // Characters beyond U+FFFF take two 16-bit units in the record and must come back as one
    // character.
    SetFixedText(source.Plot[0].Title, L"\U0001D49C axis \x00B5");
    SetFixedText(source.Hi.Unit, L"\U0001F600");
    const Bytes b = Record::Write(source);

    DiagDataObj target;
    // The target gets its own current graph, label and graph data, because pasting settings must
    // leave these alone.
    target.AkGraph = 3;
    target.Labels.AppendNew();
    target.Labels.Current().Text = L"mine";
    target.Graphs.AppendGraph(MakeGraph(4, L"kept"), true);
    // Setting the format by hand keeps it from causing a difference in the byte comparison at the
    // end.
    target.Graphs.SetNumFormat(source.Graphs.NumFormat());  // not part of what is read
    ASSERT_TRUE(Record::Read(b.data(), b.size(), target));
    ExpectSamePastedSettings(source, target);
    EXPECT_EQ(3, target.AkGraph);
    ASSERT_EQ(1, target.Labels.Count());
    EXPECT_STREQ(L"mine", target.Labels.Current().Text.c_str());
    ASSERT_EQ(1, target.Graphs.Graphs().Count());
    EXPECT_EQ(4u, target.Graphs.Graphs()[0].PointCount);

    // Read twice, the record gives the same bytes again.
    EXPECT_EQ(b, Record::Write(target));
}

TEST(DiagramClipboardRecord, TextsAreCutToTheirFieldWholeCharactersAtATime) {
    DiagDataObj source;
    std::wstring text(98, L'a');
    text += L"\U0001D49C";  // needs the 99th and 100th units
    SetFixedText(source.Plot[0].Title, text.c_str());
    const Bytes b = Record::Write(source);
    // A field holds 100 units including the terminator. Unit 98 is the place where the first half
    // of the pair would still fit, so a zero there shows that no half character was written.
    EXPECT_EQ(0, GetU16(&b[Plot0 + 2504 + 2 * 98]));
    DiagDataObj target;
    ASSERT_TRUE(Record::Read(b.data(), b.size(), target));
    EXPECT_EQ(std::wstring(98, L'a'), target.Plot[0].Title.c_str());
}

TEST(DiagramClipboardRecord, AShortRecordChangesNothing) {
    const Bytes b = Record::Write(Filled());
    for (size_t size : {size_t{0}, size_t{100}, size_t{8471}}) {
        DiagDataObj target;
        // For size 0 this passes a null pointer, which has to be refused without being read; for
        // the other sizes it is the same call as the next one.
        EXPECT_FALSE(Record::Read(size ? b.data() : nullptr, size, target)) << size;
        EXPECT_FALSE(Record::Read(b.data(), size, target)) << size;
        // Comparing with a new object shows that the checks come before the first assignment to
        // the target.
        ExpectSameSettings(DiagDataObj(), target);
    }
    // A longer payload is no record either, nor one whose helper variable has no known mode.
    Bytes longer = b;
    longer.resize(9000, 0xFF);
    Bytes junkMode = b;
    // The mode is refused rather than limited to the nearest known one, unlike the digits or the
    // conversion.
    PutI32(junkMode, Hi + 232, 6);
    for (const Bytes& bad : {longer, junkMode}) {
        DiagDataObj target;
        EXPECT_FALSE(Record::Read(bad.data(), bad.size(), target));
        ExpectSameSettings(DiagDataObj(), target);
    }
}

TEST(DiagramClipboardRecord, ValuesOutsideTheirRangesAreBroughtIn) {
    const DiagDataObj defaults;
    // Each case damages one field through patch and looks at the object read through check. Bad
    // axis indexes go to 0 instead of the nearest index, while digits are limited to 1..10, window
    // sizes to 20..32767 and positions to -32767..32767.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> patch;
        std::function<void(const DiagDataObj&)> check;
    } cases[] = {
        {"x index", [](Bytes& b) { PutI32(b, Plot0 + 1240, 7); },
         [](const DiagDataObj& d) { EXPECT_EQ(0, d.Plot[0].XAxis.Current); }},
        {"y index", [](Bytes& b) { PutI32(b, Plot1 + 2488, -1); },
         [](const DiagDataObj& d) { EXPECT_EQ(0, d.Plot[1].YAxis.Current); }},
        {"no digits", [](Bytes& b) { PutI32(b, Plot0 + 2704, 0); },
         [](const DiagDataObj& d) { EXPECT_EQ(1, d.Plot[0].NumDigits); }},
        {"negative digits", [](Bytes& b) { PutI32(b, Plot0 + 2704, INT_MIN); },
         [](const DiagDataObj& d) { EXPECT_EQ(1, d.Plot[0].NumDigits); }},
        {"many digits", [](Bytes& b) { PutI32(b, Plot1 + 2704, 11); },
         [](const DiagDataObj& d) { EXPECT_EQ(10, d.Plot[1].NumDigits); }},
        {"conversion", [](Bytes& b) { b[Plot0 + 2496] = 9; },
         [](const DiagDataObj& d) { EXPECT_EQ(8, d.Plot[0].Conversion); }},
        {"conversion 255", [](Bytes& b) { b[Plot1 + 2496] = 255; },
         [](const DiagDataObj& d) { EXPECT_EQ(8, d.Plot[1].Conversion); }},
        {"tiny window",
         [](Bytes& b) {
             PutI32(b, 7264, 0);
             PutI32(b, 7268, -100);
         },
         [](const DiagDataObj& d) {
             EXPECT_EQ(20, d.WinWidth);
             EXPECT_EQ(20, d.WinHeight);
         }},
        {"huge window",
         [](Bytes& b) {
             PutI32(b, 7256, INT_MIN);
             PutI32(b, 7260, INT_MAX);
             PutI32(b, 7264, INT_MAX);
         },
         [](const DiagDataObj& d) {
             EXPECT_EQ(-32767, d.WinXPos);
             EXPECT_EQ(32767, d.WinYPos);
             EXPECT_EQ(32767, d.WinWidth);
         }},
        {"far legend",
         [](Bytes& b) {
             PutI32(b, 7272, INT_MIN);
             PutI32(b, 7276, INT_MAX);
         },
         [](const DiagDataObj& d) {
             EXPECT_EQ(-32767, d.LegX);
             EXPECT_EQ(32767, d.LegY);
         }},
        {"unterminated title",
         [](Bytes& b) {
             // All 100 units are filled, which leaves no terminator; the reader keeps 99 and ends
             // the text itself.
             for (int i = 0; i < 100; ++i) b[Plot0 + 2504 + 2 * i] = 't';
         },
         [](const DiagDataObj& d) { EXPECT_EQ(std::wstring(99, L't'), d.Plot[0].Title); }},
        {"unterminated face name",
         [](Bytes& b) {
             for (int i = 0; i < 100; ++i) b[968 + 2 * i] = 'f';
         },
         [](const DiagDataObj& d) { EXPECT_EQ(99u, std::wcslen(d.FontLegend.FaceName)); }},
        {"reversed y range",
         [](Bytes& b) {
             PutF64(b, Plot0 + YScales + 208, 5.0);
             PutF64(b, Plot0 + YScales + 216, 1.0);
         },
         [&defaults](const DiagDataObj& d) { ExpectDefaultScales(defaults.Plot[0], d.Plot[0]); }},
        {"x range NaN",
         [](Bytes& b) { PutF64(b, Plot1 + 216, std::numeric_limits<double>::quiet_NaN()); },
         [&defaults](const DiagDataObj& d) {
             EXPECT_EQ(defaults.Plot[1].XAxis.Skal[0].Max, d.Plot[1].XAxis.Skal[0].Max);
         }},
        {"log x range from 0",
         [](Bytes& b) {
             // The logarithmic flag is needed for this case: 0 is a valid lower end on a linear
             // scale but has no logarithm.
             PutI32(b, Plot0, SkalRec::Logarithmic);
             PutF64(b, Plot0 + 208, 0.0);
         },
         [](const DiagDataObj& d) {
             EXPECT_EQ(1.0, d.Plot[0].XAxis.Skal[0].Min);
             EXPECT_EQ(10.0, d.Plot[0].XAxis.Skal[0].Max);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a newly written default record, so patches do not add up.
        Bytes b = Record::Write(DiagDataObj());
        c.patch(b);
        DiagDataObj d;
        // The read has to report success in all these cases, since repaired values are no reason
        // to refuse the paste.
        ASSERT_TRUE(Record::Read(b.data(), b.size(), d));
        c.check(d);
    }
}

TEST(DiagramClipboardRecord, BadRangesOnFurtherYScalesFallBackToOneToTen) {
    DiagDataObj source = Filled();
    const Bytes good = Record::Write(source);
    // Reversed, empty and NaN ranges are joined by one that is ordered and finite but reaches to
    // 1e60, which is too far to be accepted.
    const std::pair<double, double> bad[] = {
        {5.0, 1.0}, {2.0, 2.0}, {std::numeric_limits<double>::quiet_NaN(), 3.0}, {1.0, 1e60}};
    // Starts at 1 because scale 0 falls back to the plot's defaults and is covered by the cases
    // above.
    for (int scale = 1; scale < AxisRec::ScaleCount; ++scale) {
        for (const auto& range : bad) {
            SCOPED_TRACE(scale);
            Bytes b = good;
            const size_t at = Plot1 + YScales + scale * ScaleSize;
            PutF64(b, at + 208, range.first);
            PutF64(b, at + 216, range.second);
            DiagDataObj d;
            ASSERT_TRUE(Record::Read(b.data(), b.size(), d));
            EXPECT_EQ(1.0, d.Plot[1].YAxis.Skal[scale].Min);
            EXPECT_EQ(10.0, d.Plot[1].YAxis.Skal[scale].Max);
            // A bad range is repaired on its own scale only: scale 0 of the same axis must keep
            // the maximum it was written with.
            EXPECT_EQ(source.Plot[1].YAxis.Skal[0].Max, d.Plot[1].YAxis.Skal[0].Max);
        }
    }
}
