#include "editor/QMSpreadsheetExport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const ZahlFormatObj::NumListFormat Point(L",", L".", 2);
const ZahlFormatObj::NumListFormat Comma(L";", L",", 1);

ZTStrListObj MakeLines(const std::vector<std::wstring>& texts) {
    ZTStrListObj lines;
    for (const std::wstring& text : texts) {
        lines.AppendNew();
        lines.Current() = text.c_str();
    }
    return lines;
}

std::wstring Convert(const std::vector<std::wstring>& texts,
                     const ZahlFormatObj::NumListFormat& format = Point) {
    ZTStrListObj lines = MakeLines(texts);
    QMSpreadsheetExport export_(format, &lines);
    FormatStrObj out(L"left over");
    EXPECT_EQ(0, export_.Convert(out));
    return out.c_str();
}

std::vector<std::wstring> Texts(const ZTStrListObj& lines) {
    std::vector<std::wstring> texts;
    for (const ZTPStr& line : lines) texts.push_back(line.c_str());
    return texts;
}

}  // namespace

TEST(QMSpreadsheetExport, TwoLinesWithALabelAndAVariable) {
    const std::wstring expected = L"[f(x)]\t[a]\tX\r\n=2*C2+B2\t=3\t=1\r\n";
    EXPECT_EQ(expected, Convert({L"f(x) = 2*x + [a]", L"[a] = 3"}));
    EXPECT_EQ(expected, Convert({L"f(x) = 2*x + [a]", L"[a] = 3"}, Comma));
}

// Each row: the lines, then the expected rows in the "." notation and in the "," notation.
TEST(QMSpreadsheetExport, ConvertsTermsInBothNotations) {
    struct Case {
        std::vector<std::wstring> lines;
        const wchar_t* point;
        const wchar_t* comma;
    } cases[] = {
        // names
        {{L"q"}, L"[q]\r\n=q\r\n", nullptr},
        {{L"y"}, L"[y]\r\n=?Y?\r\n", nullptr},
        {{L"x+1"}, L"[x+1]\tX\r\n=B2+1\t=1\r\n", nullptr},
        {{L"[b] = 2"}, L"[b]\r\n=2\r\n", nullptr},
        {{L"g(x) = a = b"}, L"[g(x) = a]\r\n=b\r\n", nullptr},  // the last '=' splits
        {{L"y = (a=b)"}, L"[y]\r\n=(a=b)\r\n", nullptr},
        {{L"y = \"a=b\" 1"}, L"[y]\r\n=1\r\n", nullptr},
        {{L"y=   4  "}, L"[y]\r\n=4\r\n", nullptr},
        // operators, built-ins and their spreadsheet names
        {{L"y = a\\b"}, L"[y]\r\n=a/b\r\n", nullptr},
        {{L"y = DB(x)"}, L"[y]\tX\r\n=?DB?(B2)\t=1\r\n", nullptr},
        {{L"y = sin(x)*PI + e"}, L"[y]\tX\r\n=sin(B2)*pi()+exp(1)\t=1\r\n", nullptr},
        {{L"y = max(1, 2)"}, L"[y]\r\n=max(1,2)\r\n", nullptr},
        {{L"y = max(1; 2)"}, nullptr, L"[y]\r\n=max(1;2)\r\n"},
        {{L"y = Sqrt(hi)"}, L"[y]\tHI\r\n=sqrt(B2)\t=1\r\n", nullptr},
        {{L"y = x*X + t"}, L"[y]\tX\tT\r\n=B2*B2+C2\t=1\t=1\r\n", nullptr},
        // labels
        {{L"y = [a] + [A]"}, L"[y]\t[a]\r\n=B2+B2\t=1\r\n", nullptr},
        {{L"[a] = 1", L"[a] = 2", L"y = [a]"}, L"[a]\t[a]\t[y]\r\n=1\t=2\t=B2\r\n", nullptr},
        {{L"y = 1", L"z = [Y]*2"}, L"[y]\t[z]\r\n=1\t=A2*2\r\n", nullptr},
        {{L"y = [abc"}, L"[y]\t[abc\r\n=B2\t=1\r\n", nullptr},
        {{L"y = [a]", L"[a] = [b]"}, L"[y]\t[a]\t[b]\r\n=B2\t=C2\t=1\r\n", nullptr},
        // strings and blanks are dropped
        {{L"y = 1 \"open"}, L"[y]\r\n=1\r\n", nullptr},
        {{L"y = \"\" \"c\" x \"d\""}, L"[y]\tX\r\n=B2\t=1\r\n", nullptr},
        // numbers keep every digit and take the notation's separator
        {{L"y = 3.14159265"}, L"[y]\r\n=3.14159265\r\n", nullptr},
        {{L"y = 3,14159265"}, nullptr, L"[y]\r\n=3,14159265\r\n"},
        {{L"y = 123456.789"}, L"[y]\r\n=123.456789E3\r\n", nullptr},
        {{L"y = 123456,789"}, nullptr, L"[y]\r\n=123,456789E3\r\n"},
        {{L"y = .5"}, L"[y]\r\n=500E-3\r\n", nullptr},
        {{L"y = ,5"}, nullptr, L"[y]\r\n=500E-3\r\n"},
        {{L"y = 2k*x"}, L"[y]\tX\r\n=2E3*B2\t=1\r\n", nullptr},
        {{L"y = 1 1/2"}, L"[y]\r\n=1.5\r\n", L"[y]\r\n=1,5\r\n"},
        {{L"y = 1 1\\2"}, L"[y]\r\n=1.5\r\n", L"[y]\r\n=1,5\r\n"},
        {{L"y = 7/2"}, L"[y]\r\n=7/2\r\n", nullptr},
        {{L"y = 1E20"}, L"[y]\r\n=1E+20\r\n", nullptr},
        {{L"y = 0"}, L"[y]\r\n= 0.0\r\n", L"[y]\r\n= 0,0\r\n"},
        // numbers the program cannot read are copied as written
        {{L"y = 12345678901234+1"}, L"[y]\r\n=12345678901234+1\r\n", nullptr},
        {{L"y = 1.12345678901"}, L"[y]\r\n=1.12345678901\r\n", nullptr},
        {{L"y = 1E999*2"}, L"[y]\r\n=1E999*2\r\n", nullptr},
        {{L"y = 2E+x"}, L"[y]\tX\r\n=2E+B2\t=1\r\n", nullptr},
        // the failed mixed fraction is copied up to where its reading failed, the rest is read again
        {{L"y = 1 1/0"}, L"[y]\r\n=1 1/ 0.0\r\n", nullptr},
        {{L"y = ."}, L"[y]\r\n= 0.0\r\n", nullptr},  // a lone point reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        const wchar_t* point = c.point ? c.point : c.comma;
        const wchar_t* comma = c.comma ? c.comma : c.point;
        if (c.point || !c.comma) EXPECT_EQ(point, Convert(c.lines, Point)) << "point";
        if (c.comma || !c.point) EXPECT_EQ(comma, Convert(c.lines, Comma)) << "comma";
    }
}

TEST(QMSpreadsheetExport, SkipsCommentTextAndPageBreakLinesAndRemovesThem) {
    ZTStrListObj lines = MakeLines({L" comment", L"", L"a = 1", L"\x0CP", L" x", L"\tb", L"b = [a]",
                                    L"\x0C" L"1bold", L"", L"\x1F"});
    QMSpreadsheetExport export_(Point, &lines);
    FormatStrObj out;
    export_.Convert(out);
    EXPECT_STREQ(L"[a]\t[b]\r\n=1\t=A2\r\n", out.c_str());
    EXPECT_EQ((std::vector<std::wstring>{L"a = 1", L"b = [a]"}), Texts(lines));

    EXPECT_EQ(L"", Convert({}));
    EXPECT_EQ(L"", Convert({L" only", L"", L"  comments"}));
    QMSpreadsheetExport noLines(Point, nullptr);
    FormatStrObj out2(L"x");
    noLines.Convert(out2);
    EXPECT_STREQ(L"", out2.c_str());
}

TEST(QMSpreadsheetExport, FormatCodesInsideATermAreCarriedOverWhole) {
    // A size character can look like a digit, a label bracket or a quote; none of them is read.
    const wchar_t codes[] = {0x0C, L'q', L'[', L'3', 0x0C, L'1', L'k', 0x0C, L't', L'"', L'x', 0};
    const std::wstring line = std::wstring(L"y = ") + codes;
    const std::wstring out = Convert({line});
    // 3 stays 3, "k" after the style code is no unit letter of a number but a name, and the
    // last code's size character '"' opens no string.
    const std::wstring want = std::wstring(L"[y]\tX\r\n=") + wchar_t(0x0C) + L"q[3" + wchar_t(0x0C) +
                              L"1k" + wchar_t(0x0C) + L"t\"B2\t=1\r\n";
    EXPECT_EQ(want, out);
    // A code cut off at the end of the term is copied as far as it goes.
    EXPECT_EQ(std::wstring(L"[y]\r\n=1") + wchar_t(0x0C) + L"q\r\n",
              Convert({std::wstring(L"y = 1") + wchar_t(0x0C) + L"q"}));
}

TEST(QMSpreadsheetExport, ColumnLettersAcrossTheirBorders) {
    struct Case {
        unsigned k;
        const wchar_t* letters;
    } cases[] = {
        {0, L"A"},     {25, L"Z"},     {26, L"AA"},     {27, L"AB"},     {51, L"AZ"},
        {52, L"BA"},   {701, L"ZZ"},   {702, L"AAA"},   {703, L"AAB"},   {18277, L"ZZZ"},
        {18278, L"AAAA"}, {4294967295u, L"MWLQKWV"},
    };
    for (const Case& c : cases) {
        ZTPStr letters(L"=");
        QMSpreadsheetExport::AppendColumnLetters(letters, c.k);
        EXPECT_EQ(std::wstring(L"=") + c.letters, letters.c_str()) << c.k;
    }
}

TEST(QMSpreadsheetExport, ReferencesBeyondTheFirstLettersUseMoreLetters) {
    // One term that references 703 undefined labels: columns 1 to 703.
    std::wstring term = L"y = ";
    for (int n = 1; n <= 703; ++n) term += L"[l" + std::to_wstring(n) + L"]+";
    const std::wstring out = Convert({term});
    const std::wstring formulas = out.substr(out.find(L"\r\n") + 2);
    EXPECT_EQ(0u, formulas.find(L"=B2+"));
    EXPECT_NE(std::wstring::npos, formulas.find(L"+Z2+AA2+AB2+"));
    EXPECT_NE(std::wstring::npos, formulas.find(L"+ZZ2+AAA2+AAB2+\t"));
}

TEST(QMSpreadsheetExport, TabsInsideALineGoOverAsBlanks) {
    // A tab in a name or a term would open a new cell; a size character 9 is no tab.
    const wchar_t sized[] = {0x0C, L'q', 0x09, L'2', 0};
    const std::wstring withTabs = Convert({std::wstring(L"[a\tb] = 1\t+ 2") + sized});
    EXPECT_EQ(Convert({std::wstring(L"[a b] = 1 + 2") + sized}), withTabs);
    EXPECT_EQ(std::wstring(L"[a b]\r\n=1+2") + sized + L"\r\n", withTabs);
}
