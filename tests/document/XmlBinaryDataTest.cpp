/*
 * Checks how binary data stored in XML comes back as bytes: from Base64 cut into chunks at
 * arbitrary places, from hex text, and through an element whose chunks lie on its first child or
 * on itself. Parsed fragments supply the CDATA children and a hand-built node covers the other
 * case. The checks also pin when reading uses the chunks up.
 */
#include "DocumentXmlSupport.h"
#include "document/XmlBinaryData.h"

#include <gtest/gtest.h>

namespace {

QMXmlCdataChunks Chunks(std::initializer_list<const char*> pieces) {
    QMXmlCdataChunks chunks;
    for (const char* piece : pieces) {
        chunks.AppendNew();
        chunks.Current() = piece;
    }
    return chunks;
}

}  // namespace

TEST(XmlBinaryData, DecodesPiecesThatSplitGroups) {
    // The pieces hold 8 + 4 + 4 + 2 + 2 = 20 characters, so the size is 20 / 4 * 3 = 15, which
    // counts the padding; the decoded text has 13 bytes.
    QMXmlCdataChunks chunks = Chunks({"SGVsbG8s", "IHdv", "cmxk", "IQ", "=="});
    EXPECT_EQ(Base64DecodedSize(chunks), 15u);
    std::string text;
    // Joining leaves the chunks alone while decoding empties them, so it has to come first.
    JoinCdataChunks(chunks, text);
    EXPECT_EQ(text, "SGVsbG8sIHdvcmxkIQ==");
    std::string bytes;
    Base64DecodeChunks(chunks, bytes);
    EXPECT_EQ(bytes, "Hello, world!");
    EXPECT_EQ(chunks.Count(), 0);
}

TEST(XmlBinaryData, DecodesTheOlderHexForm) {
    EXPECT_EQ(HexDecode("48656C6C6F", 10), "Hello");
    EXPECT_EQ(HexDecode("4865F", 5), "He");  // an odd digit is dropped
    EXPECT_EQ(HexDecode("6c", 2), "l");
    EXPECT_EQ(HexDecode("", 0), "");
}

TEST(XmlBinaryData, TakesTheChunksOfTheFirstChildOrOfTheElement) {
    auto document = ParseFragment("<R><A><![CDATA[QUJD]]></A><B>QUJD</B><C/></R>");
    QMXmlNode* root = document->GetRoot();
    std::string bytes;
    EXPECT_TRUE(ReadXmlBinary(*Child(root, 0), XmlBinaryForm::Base64, bytes, false));
    EXPECT_EQ(bytes, "ABC");
    bytes.clear();
    EXPECT_TRUE(ReadXmlBinary(*Child(root, 0), XmlBinaryForm::Base64, bytes));  // kept above
    EXPECT_EQ(bytes, "ABC");
    EXPECT_FALSE(ReadXmlBinary(*Child(root, 0), XmlBinaryForm::Base64, bytes));  // taken
    EXPECT_FALSE(ReadXmlBinary(*Child(root, 1), XmlBinaryForm::Base64, bytes));  // a text
    EXPECT_FALSE(ReadXmlBinary(*Child(root, 2), XmlBinaryForm::Base64, bytes));

    QMXmlNode bare(QMXmlElementNode, L"D");
    bare.SetChunks(std::make_unique<QMXmlCdataChunks>(Chunks({"4142"})));
    bytes.clear();
    EXPECT_TRUE(ReadXmlBinary(bare, XmlBinaryForm::Hex, bytes));
    EXPECT_EQ(bytes, "AB");
}
