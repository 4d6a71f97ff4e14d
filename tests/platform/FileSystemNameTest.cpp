/*
 * Converts file names from bytes to wide strings and back. A byte that is not part of valid UTF-8
 * becomes one unit, 0xDC00 plus the byte, so FF reads as DCFF and turns back into FF. Wide texts
 * that stand for no name must be refused and leave the output empty.
 */
#include "platform/FileSystemName.h"

#include <gtest/gtest.h>

#include <string>

// Whatever bytes the system gives as a name come back unchanged; valid UTF-8 reads as text.
TEST(FileSystemName, EveryNameFromTheSystemRoundTrips) {
    const struct {
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"plain.mcx", L"plain.mcx"},
        {"with blank 'single' \"double\".mcx", L"with blank 'single' \"double\".mcx"},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", L"\u00E4\u20AC\U0001F600"},
        {"a\xFF\xFE", L"a\xDCFF\xDCFE"},
        {"\xC0\xAF", L"\xDCC0\xDCAF"},                  // overlong
        {"\xE2\x82", L"\xDCE2\xDC82"},                  // cut short
        {"\xED\xA0\x80", L"\xDCED\xDCA0\xDC80"},        // an encoded surrogate
        {"\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80"},  // beyond U+10FFFF
        {"\x80x", L"\xDC80x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.wide, FileSystemName::ToWide(c.bytes)) << c.bytes;
        std::string back;
        ASSERT_TRUE(FileSystemName::ToBytes(c.wide.c_str(), back)) << c.bytes;
        EXPECT_EQ(c.bytes, back);
    }
}

TEST(FileSystemName, TextsNoNameCanHoldAreRefused) {
    // Only DC80 to DCFF stand for bytes, so DC7F and DD00 lie just outside; 0x110000 is one past
    // the last code point.
    const std::wstring refused[] = {L"", L"a\xD800", L"\xDC7F", L"\xDD00", std::wstring(1, wchar_t(0x110000))};
    for (const std::wstring& wide : refused) {
        std::string bytes = "old";
        EXPECT_FALSE(FileSystemName::ToBytes(wide.c_str(), bytes));
        EXPECT_TRUE(bytes.empty());
    }
    std::string bytes;
    EXPECT_FALSE(FileSystemName::ToBytes(nullptr, bytes));
}
