#include "document/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Encode(const std::string& bytes) {
    std::string out;
    Base64Encode(bytes.data(), static_cast<unsigned>(bytes.size()), out);
    return out;
}

std::string Decode(const std::string& text) {
    std::string out;
    Base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                 static_cast<unsigned>(text.size()), out);
    return out;
}

struct Vector {
    const char* bytes;
    const char* text;
};

}  // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const Vector vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const Vector& v : vectors) {
        EXPECT_EQ(v.text, Encode(v.bytes)) << v.bytes;
        EXPECT_EQ(v.bytes, Decode(v.text)) << v.text;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (std::size_t length = 0; length <= 3; ++length) {
        std::string data = bytes.substr(length);
        std::string text = Encode(data);
        EXPECT_EQ(4 * ((data.size() + 2) / 3), text.size());
        EXPECT_EQ(std::string::npos, text.find_first_of("\r\n "));
        EXPECT_EQ(data, Decode(text));
    }
    EXPECT_EQ("//79", Encode("\xFF\xFE\xFD"));
}

TEST(Base64, BothDirectionsAppendToTheOutput) {
    std::string out = "head:";
    Base64Encode("foo", 3, out);
    EXPECT_EQ("head:Zm9v", out);
    out = std::string("\0x", 2);
    Base64Decode(reinterpret_cast<const unsigned char*>("Zm9v"), 4, out);
    EXPECT_EQ(std::string("\0xfoo", 5), out);
}

// Invalid characters are decoded as all bits set; a '=' third or fourth in a group stops.
TEST(Base64, DecodingKeepsItsQuirks) {
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"Zg==Zm9v", "f"},                         // a second encoding after padding is ignored
        {"Zm8", "fo"},                             // unpadded final groups
        {"Zg", "f"},
        {"Zm9vY", "foo"},                          // a lone final character adds nothing
        {"Z", ""},
        {"****", "\xFF\xFF\xFF"},                  // four invalid characters
        {"Zm9v\nZm9v", "foo\xFD\x99\xBD"},         // a line break spoils its group
        {"=Zg=", "\xFD\x98"},                      // '=' first counts as invalid
        {"A===", "\x03"},                          // '=' second counts as invalid, third stops
        {std::string("Zm\0v", 4), "fo\xEF"},                // NUL is an invalid character too
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, Decode(c.text)) << c.text;
}
