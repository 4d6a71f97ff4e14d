/*
 * Pins the text forms of values in XML documents: numbers in names and elements, escaped control
 * characters, font elements and the text of an element. Reading is checked against tables of odd
 * input, writing against exact XML or against the C library's own formatting. Several forms wrap,
 * clamp or cut instead of failing, and the tables fix where that happens.
 */
#include "DocumentXmlSupport.h"
#include "document/XmlNumberForm.h"
#include "document/XmlValueForms.h"
#include "expr/ZahlFormatObj.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

TEST(XmlValueForms, TrailingNumbers) {
    // Only digits at the very end count, so A1B2 gives 2 and a name without them gives 0. The
    // value wraps at 32 bits: 4294967297 is 2^32 + 1 and gives 1, and 4294967295 gives -1.
    struct Case {
        const wchar_t* name;
        int number;
    } cases[] = {
        {L"Function12", 12}, {L"Diagram", 0},      {L"DiagramX", 0},        {L"Item0", 0},
        {L"YAxis3", 3},      {L"A1B2", 2},         {L"", 0},                {L"Graph4294967297", 1},
        {L"Graph4294967295", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTrailingNumber(c.name), c.number) << Utf8(c.name);
}

TEST(XmlValueForms, NumbersReadAsWrapping32BitDecimals) {
    // Leading white space is skipped, one sign is taken and reading stops at the first character
    // that is no digit. In "- 3" that is the blank after the sign, hence 0.
    struct Case {
        const wchar_t* text;
        uint32_t value;
    } cases[] = {
        {L"42", 42},         {L"  -7", static_cast<uint32_t>(-7)}, {L"+5", 5},   {L"12abc", 12},
        {L"abc", 0},         {L"", 0},   {L"4294967295", 4294967295u}, {L"4294967296", 0},
        {L"\n\t 3", 3},      {L"- 3", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadXmlNumber(c.text), c.value) << Utf8(c.text);
    EXPECT_EQ(static_cast<int32_t>(ReadXmlNumber(L"4294967295")), -1);
}

TEST(XmlValueForms, EscapingMapsControlCharactersAboveTheAsciiRangeAndBack) {
    ZTPStr text(L"a\tb\r\nc&d\x89");
    // Tab, carriage return and line feed each move up by 0x7F, for example 0x09 to 0x88, so the
    // length stays at 9 characters.
    EXPECT_EQ(EscapeXmlText(text), 9u);
    // The literal is split because b and c would otherwise be read as further hex digits of the
    // escapes before them.
    EXPECT_STREQ(text, L"a\x88" L"b\x8c\x89" L"c&d\x89");
    UnescapeXmlText(text);
    // U+0089 in the original comes back as a line feed: the range is shared.
    EXPECT_STREQ(text, L"a\tb\r\nc&d\n");
}

TEST(XmlValueForms, SimpleElementsAndTheFontElementAreWrittenExactly) {
    std::string xml = FragmentXml(L"R", [](QMXmlNode& root) {
        AppendXmlInt(root, L"I", -1);
        AppendXmlUnsigned(root, L"U", static_cast<uint32_t>(-1));
        AppendXmlText(root, L"T", L"a<b&c");
        AppendXmlText(root, L"Empty", L"");
        WriteFontXml(root, FontRec(L"Arial", 12, 0, 0));
        // The tab becomes U+0088, written as the reference 136. The "&#" already in the text must
        // not turn into a reference, so its ampersand is escaped by itself.
        ZTPStr line(L"x\ty&#z");
        EscapeXmlText(line);
        AppendXmlText(root, L"Escaped", line);
    });
    EXPECT_EQ(xml,
              "<R>\n  <I>-1</I>\n  <U>4294967295</U>\n  <T>a&lt;b&amp;c</T>\n  <Empty/>\n"
              "  <Font>\n    <Font>Arial</Font>\n    <Size>12</Size>\n    <Style>0</Style>\n"
              "    <Color>0</Color>\n  </Font>\n  <Escaped>x&#136;y&amp;#z</Escaped>\n</R>\n");
}

TEST(XmlValueForms, FontReadingChangesOnlyTheNamedFields) {
    auto document = ParseFragment(
        "<Font><Size>20</Size><Other>1</Other><Font>" + std::string(120, 'F') + "</Font></Font>");
    FontRec font(L"Arial", 12, 3, 0xFF);
    ReadFontXml(font, *document->GetRoot());
    EXPECT_EQ(font.Size, 20);
    EXPECT_EQ(font.Style, 3);
    EXPECT_EQ(font.Color, 0xFFu);
    // The 120 characters of the stored face name are cut to 99.
    EXPECT_EQ(std::wcslen(font.FaceName), 99u);

    auto command = ParseFragment("<CMD><Font><Font>Courier</Font><Color>255</Color></Font></CMD>");
    FontRec editor(L"Times New Roman", 12);
    ReadCommandFontXml(*command->GetRoot(), editor);
    EXPECT_STREQ(editor.FaceName, L"Courier");
    EXPECT_EQ(editor.Color, 255u);
    EXPECT_EQ(editor.Size, 12);
}

// Documents and macros may hold any size; fonts are made only with sizes the toolkit takes.
TEST(XmlValueForms, FontSizesOfDocumentsAndMacrosAreKeptWithinWhatFontsAreMadeWith) {
    // Sizes beyond the limit are clamped on their own side of zero. 99999999999 does not fit 32
    // bits, but even wrapped it is 1215752191 and still ends at the upper limit. -2147483648 has
    // no positive 32-bit counterpart, so taking its absolute value would overflow.
    const struct {
        const char* stored;
        int32_t read;
    } cases[] = {
        {"-2147483648", -MaxFontSize}, {"2147483647", MaxFontSize}, {"-2147483647", -MaxFontSize},
        {"99999999999", MaxFontSize},  {"-1001", -MaxFontSize},     {"1001", MaxFontSize},
        {"1000", 1000},                {"-1000", -1000},            {"-16", -16},
        {"12", 12},                    {"0", 0},                    {"1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto document = ParseFragment(std::string("<Font><Size>") + c.stored + "</Size></Font>");
        FontRec font(L"Arial", 12);
        ReadFontXml(font, *document->GetRoot());
        EXPECT_EQ(c.read, font.Size);
        auto command = ParseFragment(std::string("<CMD_EDITFONT><Font><Size>") + c.stored + "</Size></Font></CMD_EDITFONT>");
        FontRec played(L"Arial", 12);
        ReadCommandFontXml(*command->GetRoot(), played);
        EXPECT_EQ(c.read, played.Size);
    }
}

TEST(XmlValueForms, ElementTextIsTheContentOfTheFirstChild) {
    auto document = ParseFragment("<R><A>  lead</A><B/><C><![CDATA[x]]></C><D><!--c-->t</D></R>");
    QMXmlNode* root = document->GetRoot();
    EXPECT_STREQ(XmlElementText(*Child(root, 0)), L"  lead");
    EXPECT_STREQ(XmlElementText(*Child(root, 1)), L"");
    // A CDATA child gives no text here; its content is read as chunks instead.
    EXPECT_STREQ(XmlElementText(*Child(root, 2)), L"");
    // The first child is the comment, so its content is returned and not the "t" behind it.
    EXPECT_STREQ(XmlElementText(*Child(root, 3)), L"c");
}

// Numbers are made by hand: they give the C library's digits at both ends of each range.
TEST(XmlValueForms, NumbersInNamesAndElementsAreTheLibrarysDigits) {
    // LLONG_MIN is the hard one: negating it to make the digits would overflow.
    const long long names[] = {0, 7, -5, 1234567890123LL, LLONG_MAX, LLONG_MIN};
    for (long long n : names) {
        wchar_t expected[40];
        std::swprintf(expected, 40, L"Item%lld", n);
        EXPECT_STREQ(expected, NumberedName(L"Item", n)) << n;
    }
    const int32_t ints[] = {0, 1, -1, 10, -10, INT32_MAX, INT32_MIN};
    const uint32_t unsigneds[] = {0u, 9u, 4294967295u};
    std::string xml = FragmentXml(L"R", [&](QMXmlNode& root) {
        for (int32_t i : ints) AppendXmlInt(root, L"I", i);
        for (uint32_t u : unsigneds) AppendXmlUnsigned(root, L"U", u);
    });
    std::string expected = "<R>\n";
    for (int32_t i : ints) expected += "  <I>" + std::to_string(i) + "</I>\n";
    for (uint32_t u : unsigneds) expected += "  <U>" + std::to_string(u) + "</U>\n";
    EXPECT_EQ(expected + "</R>\n", xml);
}

// The texts of recent values are kept: each must be the text formatted afresh, whichever
// values shared its place before and whatever decimal point the C library has.
TEST(XmlValueForms, KeptNumberTextsAreTheTextsFormattedAfresh) {
    // 0.0 and -0.0 compare equal and NaN differs even from itself, so these values try out a
    // lookup of kept texts that relies on ==.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0 / 3.0, 1e300, -1e300, 1e-13, 5e-324,
                                  1e15, 999999.5, 123456.789, std::nan(""), INFINITY, -INFINITY};
    for (int i = 0; i < 300; ++i) values.push_back(0.37 * i - 20);  // more values than places
    const ZTPStr point = CrtDecimalPoint;
    for (const wchar_t* crt : {L".", L","}) {
        CrtDecimalPoint = crt;
        // The second round asks for every value again after all others have passed through the
        // places. Changing the decimal point outside this loop shows that a text kept with "." is
        // not returned when "," is in force.
        for (int round = 0; round < 2; ++round)
            for (double value : values) {
                QMXmlNode parent(QMXmlElementNode, L"P");
                ZTPStr fresh;
                FormatXmlNumber(fresh, value);
                EXPECT_STREQ(fresh, XmlElementText(*AppendXmlNumber(parent, L"N", value))) << value;
            }
    }
    CrtDecimalPoint = point;
}
