/*
 * Checks ToCrLf and ToLf against a table of texts with LF, CR LF and lone CR ends, then checks
 * that a NUL inside a text survives and that a null pointer gives an empty text.
 */
#include "editor/LineEnds.h"

#include <gtest/gtest.h>

namespace {

struct LineEndCase {
    const wchar_t* in;
    const wchar_t* crlf;
    const wchar_t* lf;
};

const LineEndCase Cases[] = {
    {L"", L"", L""},
    {L"a", L"a", L"a"},
    {L"a\nb", L"a\r\nb", L"a\nb"},
    {L"a\r\nb", L"a\r\nb", L"a\nb"},
    {L"a\rb", L"a\r\nb", L"a\nb"},
    {L"\n\n", L"\r\n\r\n", L"\n\n"},
    {L"\r\r\n\n\r", L"\r\n\r\n\r\n\r\n", L"\n\n\n\n"},   // CR, CR LF, LF, CR
    {L"\n\r", L"\r\n\r\n", L"\n\n"},                     // LF CR is two ends, not one
    {L"x\r", L"x\r\n", L"x\n"},                          // a CR at the very end
};

TEST(LineEndsTest, EveryKindOfLineEndBecomesTheWantedOne)
{
    for (const LineEndCase& c : Cases) {
        EXPECT_EQ(c.crlf, LineEnds::ToCrLf(c.in)) << testing::PrintToString(std::wstring(c.in));
        EXPECT_EQ(c.lf, LineEnds::ToLf(c.in)) << testing::PrintToString(std::wstring(c.in));
        // Converting twice changes nothing more.
        EXPECT_EQ(c.crlf, LineEnds::ToCrLf(LineEnds::ToCrLf(c.in)));
        EXPECT_EQ(c.crlf, LineEnds::ToCrLf(LineEnds::ToLf(c.in)));
    }
}

TEST(LineEndsTest, EmbeddedNulsAndNullTextAreKept)
{
    // The length 4 keeps the text from ending at its NUL, as it would without a length; the result
    // is one longer, since only the LF grows into CR LF.
    const std::wstring withNul(L"a\0\nb", 4);
    EXPECT_EQ(std::wstring(L"a\0\r\nb", 5), LineEnds::ToCrLf(withNul));
    EXPECT_EQ(L"", LineEnds::ToCrLf(nullptr, 5));
    EXPECT_EQ(L"", LineEnds::ToLf(nullptr, 5));
}

} // namespace
