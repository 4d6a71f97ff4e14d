/*
 * Checks that pictures and equation texts survive being written to XML and read back. The round
 * trips compare the exact text written, then parse that same text into a fresh object, so writer
 * and reader are held to one format. Hand-written fragments cover input the picture writer does
 * not produce: hex data, a size that does not match the data, and data outside a CDATA section.
 */
#include "DocumentXmlSupport.h"
#include "document/EquationsXml.h"
#include "document/PictureXml.h"

#include <gtest/gtest.h>

TEST(PictureXml, WritesTheBytesAsBase64AndReleasesThem) {
    PictureObj picture;
    picture.Type = L"XPM";
    picture.SetData({1, 2, 3, 4, 5});
    picture.WinXPos = 1;
    picture.WinYPos = 2;
    picture.WinHeight = 3;
    picture.WinWidth = 4;
    std::string xml = FragmentXml(L"Picture1", [&](QMXmlNode& e) { WritePictureXml(picture, e); });
    EXPECT_EQ(xml,
              "<Picture1>\n  <WinXPos>1</WinXPos>\n  <WinYPos>2</WinYPos>\n  <WinWidth>4</WinWidth>\n"
              "  <WinHeight>3</WinHeight>\n  <Type>XPM</Type>\n  <Size>5</Size>\n"
              "  <DataBase64>\n    <![CDATA[AQIDBAU=]]>\n  </DataBase64>\n</Picture1>\n");
    // Writing empties the picture, so the bytes exist only in the XML afterwards and the expected
    // values below are spelled out again.
    EXPECT_TRUE(picture.Data.empty());
    EXPECT_EQ(picture.Size, 0u);

    auto document = ParseFragment(xml);
    PictureObj read;
    ReadPictureXml(read, *document->GetRoot());
    EXPECT_EQ(read.Size, 5u);
    EXPECT_EQ(read.Data, (std::vector<unsigned char>{1, 2, 3, 4, 5}));
    EXPECT_EQ(read.WinWidth, 4);
    EXPECT_EQ(read.WinHeight, 3);
    EXPECT_STREQ(read.Type, L"XPM");
}

TEST(PictureXml, ReadsOlderHexDataAndNeverClaimsMoreBytesThanDecoded) {
    auto older = ParseFragment("<P><Size>5</Size><Data><![CDATA[48656C6C6F]]></Data></P>");
    PictureObj picture;
    ReadPictureXml(picture, *older->GetRoot());
    EXPECT_EQ(std::string(picture.Data.begin(), picture.Data.end()), "Hello");
    EXPECT_EQ(picture.Size, 5u);

    // QUJD decodes to three bytes, so Size must become 3 whatever the element declares; code that
    // trusted 4000000000 would run past the end of Data.
    auto oversized = ParseFragment("<P><Size>4000000000</Size><DataBase64><![CDATA[QUJD]]></DataBase64></P>");
    PictureObj big;
    ReadPictureXml(big, *oversized->GetRoot());
    EXPECT_EQ(big.Data.size(), 3u);
    EXPECT_EQ(big.Size, 3u);

    // A data element without a section keeps the bytes read before.
    auto textOnly = ParseFragment("<P><DataBase64>QUJD</DataBase64><Size>3</Size></P>");
    ReadPictureXml(big, *textOnly->GetRoot());
    EXPECT_EQ(big.Data.size(), 3u);
}

TEST(EquationsXml, EscapesLineEndsAndAmpersandsAndRestoresThem) {
    EquationsObj equations;
    equations.Equations = L"a=b&c\r\nc=d";
    equations.WinXPos = 10;
    equations.WinYPos = 20;
    equations.WinHeight = 30;
    equations.WinWidth = 40;
    // The selection end is written as an unsigned 32-bit number, so -1 appears as 4294967295 and
    // the reader has to turn it back into -1.
    equations.SelEnd = -1;
    std::string xml = FragmentXml(L"Equations1", [&](QMXmlNode& e) { WriteEquationsXml(equations, e); });
    EXPECT_EQ(xml,
              "<Equations1>\n  <WinXPos>10</WinXPos>\n  <WinYPos>20</WinYPos>\n  <WinWidth>40</WinWidth>\n"
              "  <WinHeight>30</WinHeight>\n  <Font>\n    <Font>Arial</Font>\n    <Size>12</Size>\n"
              "    <Style>0</Style>\n    <Color>0</Color>\n  </Font>\n  <Options>18</Options>\n"
              "  <ScrollPosX>0</ScrollPosX>\n  <ScrollPosY>0</ScrollPosY>\n  <SelStart>0</SelStart>\n"
              "  <SelEnd>4294967295</SelEnd>\n  <Lines>2</Lines>\n"
              "  <Equations>a=b&amp;c&#140;&#137;c=d</Equations>\n</Equations1>\n");
    // Escaping works on a copy: unlike a picture, the equations object is unchanged by writing.
    EXPECT_STREQ(equations.Equations, L"a=b&c\r\nc=d");

    auto document = ParseFragment(xml);
    EquationsObj read;
    ReadEquationsXml(read, *document->GetRoot());
    EXPECT_STREQ(read.Equations, L"a=b&c\r\nc=d");
    EXPECT_EQ(read.SelEnd, -1);
    EXPECT_EQ(read.WinWidth, 40);
    EXPECT_EQ(read.WinHeight, 30);
}
