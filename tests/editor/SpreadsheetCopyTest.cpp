#include "editor/SpreadsheetCopy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const ZahlFormatObj::NumListFormat Point(L",", L".", 2);
const ZahlFormatObj::NumListFormat Comma(L";", L",", 1);

// The head line and the given lines, which count from 1.
BruchArrObj Editor(const std::vector<std::wstring>& texts) {
    BruchArrObj lines;
    lines.DeleteAll();
    lines.AppendNew();
    for (const std::wstring& text : texts) {
        lines.AppendNew();
        lines.Current().text = text.c_str();
    }
    return lines;
}

}  // namespace

TEST(SpreadsheetCopy, TakesTheSelectedLinesWholeWithoutFormatCodes) {
    BruchArrObj lines = Editor({L"a = 1", L"\x0C" L"1 bold comment", L"b = 2\x0C" L"2*[a]",
                                L"c = [b]", L"d = 4"});
    struct Case {
        int startCol, startLine, endCol, endLine;
        const wchar_t* text;
    } cases[] = {
        {3, 2, 1, 4, L"[b]\t[c]\t[a]\r\n=2*C2\t=A2\t=1\r\n"},  // columns do not cut lines
        {1, 4, 3, 2, L"[b]\t[c]\t[a]\r\n=2*C2\t=A2\t=1\r\n"},  // either order
        {0, 3, 1, 3, L"[b]\t[a]\r\n=2*B2\t=1\r\n"},   // [a] is not selected: a column of 1
        {0, 1, 5, 5, L"[a]\t[b]\t[c]\t[d]\r\n=1\t=2*A2\t=B2\t=4\r\n"},
        {2, 3, 2, 3, L""},                             // an empty selection
        {0, 2, 5, 2, L""},                             // a comment line only
        {0, 0, 0, 99, L"[a]\t[b]\t[c]\t[d]\r\n=1\t=2*A2\t=B2\t=4\r\n"},  // clamped to the text
    };
    for (const Case& c : cases) {
        const ZTPStr text = SpreadsheetCopyText(lines, c.startCol, c.startLine, c.endCol, c.endLine, Point);
        EXPECT_STREQ(c.text, text.c_str()) << c.startLine << " to " << c.endLine;
    }
    // The lines themselves stay as they are.
    lines.Select(2);
    EXPECT_STREQ(L"\x0C" L"1 bold comment", lines.Current().text.c_str());
    EXPECT_EQ(6, lines.Count());
}

TEST(SpreadsheetCopy, UsesTheEditorsNotation) {
    BruchArrObj lines = Editor({L"f(x) = 2,5*x + [a]", L"[a] = max(1; 0,25)"});
    EXPECT_STREQ(L"[f(x)]\t[a]\tX\r\n=2,5*C2+B2\t=max(1;250E-3)\t=1\r\n",
                 SpreadsheetCopyText(lines, 0, 1, 0, 2, Comma).c_str());
}
