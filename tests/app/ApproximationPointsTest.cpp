#include "app/ApproximationPoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const ZahlFormatObj::NumListFormat Comma(L",", L".", 2);
const ZahlFormatObj::NumListFormat Semicolon(L";", L",", 2);

TEST(ApproximationPoints, ATypedTextIsOnePointOrNone) {
    const struct {
        const ZahlFormatObj::NumListFormat& notation;
        const wchar_t* text;
        const wchar_t* entry;  // null: not one point
    } cases[] = {
        {Comma, L"0 1", L"0,1"},         {Comma, L" 4 ,  20 ", L"4,20"}, {Comma, L"-1.5,2k", L"-1.5,2k"},
        {Comma, L"1 1/2 3", L"1 1/2,3"},  // a mixed fraction keeps its blank
        {Semicolon, L"0,5 1", L"0,5;1"},  {Comma, L"5", nullptr},      {Comma, L"1 2 3", nullptr},
        {Comma, L"abc", nullptr},         {Comma, L"x 1", nullptr},    {Comma, L"1 y", nullptr},
        {Comma, L"", nullptr},            {Comma, L"   ", nullptr},
    };
    for (const auto& c : cases) {
        std::wstring entry;
        const bool read = ApproximationPoints(c.notation).ReadEntry(c.text, entry);
        EXPECT_EQ(c.entry != nullptr, read) << c.text;
        if (c.entry && read) EXPECT_EQ(c.entry, entry) << c.text;
    }
}

// A record written before points were kept as entries reads as the same points; what is no
// point stays in view as it stands.
TEST(ApproximationPoints, ARecordReadsBackAsItsPoints) {
    const ApproximationPoints points(Comma);
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> entries;
        bool allPoints;
    } cases[] = {
        {L"0 1 1 3 2 5 4 20", {L"0,1", L"1,3", L"2,5", L"4,20"}, true},
        {L"  0,1    1,3 ", {L"0,1", L"1,3"}, true},
        {L"1 1/2,3 2,5", {L"1 1/2,3", L"2,5"}, true},
        {L"0,1 V 2,5", {L"0,1 V", L"2,5"}, true},  // a word behind a number is its unit
        {L"abc 0,1 2,5", {L"abc", L"0,1", L"2,5"}, false},
        {L"0 1 2", {L"0,1", L"2"}, false},
        {L"", {}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.entries, points.Entries(c.text)) << c.text;
        EXPECT_EQ(c.allPoints, points.AllPoints(c.text)) << c.text;
    }
}

}  // namespace
