/*
 * Feeds XML text to QMXmlDocument and checks the tree, the logged messages and the text it saves.
 * A test typically builds its input as a string, loads it and walks the nodes; some save the tree
 * and load it again to show that nothing changed. Others give the document a reader that receives
 * CDATA sections or chosen elements during the load, or use the parsing context directly to count
 * the parsers a long input takes. A failing load has to return false, log one message and leave
 * the previous tree in place.
 */
#include "LogCapture.h"
#include "XmlTestSupport.h"
#include "document/QMXmlParsingContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <vector>

namespace {

// Ends with the line break that the writer puts after the declaration, so the same string serves
// as input and as the start of the expected output.
const char* const Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// A missing node gives a marker text, so a wrong tree shows as a failed comparison instead of a
// null access.
std::string Content(const QMXmlNode* node) { return node ? Utf8(node->GetContent()) : "<none>"; }

// Where one chunk ends and the next begins depends on how the parser delivers the bytes, so tests
// compare the joined text. A missing section, one without a chunk list and an empty one all give
// an empty string.
std::string JoinedChunks(const QMXmlNode* section) {
    std::string joined;
    if (section && section->GetChunks())
        for (const std::string& chunk : *section->GetChunks()) joined += chunk;
    return joined;
}

// A stream buffer that fails after handing out some bytes.
class FailingBuffer : public std::streambuf {
public:
    // The get area points into head_ itself, so the string has to be in the member before setg
    // runs, and a copy of the object would still read from the old one.
    explicit FailingBuffer(std::string head) : head_(std::move(head)) {
        setg(head_.data(), head_.data(), head_.data() + head_.size());
    }

protected:
    // Called once the head is used up. The reading functions of std::istream catch the exception
    // and set badbit, so the loader sees a bad stream rather than an ordinary end of file.
    int_type underflow() override { throw std::runtime_error("device gone"); }

private:
    std::string head_;
};

}  // namespace

TEST(QMXmlDocument, LoadsElementsAttributesTextsAndComments) {
    QMXmlDocument document;
    ASSERT_TRUE(LoadText(document, std::string(Declaration) +
                                       "<!-- outside -->\n"
                                       "<Root a=\"1\" b='x &amp; y'>\n"
                                       "  <Empty/>\n"
                                       "  <!-- inside -->\n"
                                       "  <Text>a &lt; b</Text>\n"
                                       "</Root>\n"));
    QMXmlNode* root = document.GetRoot();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(std::wstring(L"Root"), root->GetName().c_str());
    QMXmlProperty* a = root->GetProperties();
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(std::wstring(L"a"), a->GetName().c_str());
    ASSERT_NE(nullptr, a->GetNext());
    // The value was written in single quotes with a reference; the tree holds the plain character,
    // and saving puts it back as a reference in double quotes.
    EXPECT_EQ(std::wstring(L"x & y"), a->GetNext()->GetValue().c_str());

    // Empty, the comment and Text. The line breaks and blanks between them would make further text
    // nodes if they were kept.
    ASSERT_EQ(3, CountChildren(root));
    EXPECT_EQ(QMXmlElementNode, Child(root, 0)->GetType());
    EXPECT_EQ(nullptr, Child(root, 0)->GetChildren());
    EXPECT_EQ(QMXmlCommentNode, Child(root, 1)->GetType());
    EXPECT_EQ(" inside ", Content(Child(root, 1)));
    QMXmlNode* text = Child(Child(root, 2), 0);
    EXPECT_EQ(QMXmlTextNode, text->GetType());
    EXPECT_EQ(std::wstring(L"text"), text->GetName().c_str());
    EXPECT_EQ("a < b", Content(text));
    EXPECT_EQ(Child(root, 2), text->GetParent());

    EXPECT_EQ(std::wstring(L"1.0"), document.GetVersion().c_str());
    EXPECT_EQ(std::wstring(L"utf-8"), document.GetEncoding().c_str());
    // The comment stays in the tree but is not written back.
    EXPECT_EQ(std::string(Declaration) +
                  "<Root a=\"1\" b=\"x &amp; y\">\n  <Empty/>\n  <Text>a &lt; b</Text>\n</Root>\n",
              SaveText(document));
}

// Blanks that belong to a text stay, also when the parser hands them over before a
// reference; only the indentation between elements goes.
TEST(QMXmlDocument, KeepsTheBlanksOfTextsAndDropsIndentation) {
    QMXmlDocument document;
    // Five cases: blanks before a reference, a text of blanks alone, blanks before a character
    // reference, an element whose blanks merely indent a child, and texts on both sides of a
    // child.
    ASSERT_TRUE(LoadText(document, "<r>\n  <a>  &amp;x</a>\n  <b>   </b>\n  <c>  &#137;y </c>\n"
                                   "  <d>\n    <e/>\n  </d>\n  <f>x<g/> y </f>\n</r>"));
    QMXmlNode* root = document.GetRoot();
    ASSERT_EQ(5, CountChildren(root));
    EXPECT_EQ("  &x", Content(Child(Child(root, 0), 0)));
    EXPECT_EQ("   ", Content(Child(Child(root, 1), 0)));
    // The reference 137 is U+0089, which UTF-8 writes as the two bytes C2 89.
    EXPECT_EQ("  \xC2\x89y ", Content(Child(Child(root, 2), 0)));
    EXPECT_EQ(1, CountChildren(Child(root, 3)));
    QMXmlNode* mixed = Child(root, 4);
    ASSERT_EQ(3, CountChildren(mixed));
    EXPECT_EQ("x", Content(Child(mixed, 0)));
    EXPECT_EQ(" y ", Content(Child(mixed, 2)));
}

TEST(QMXmlDocument, TextsSurviveAWriteAndARead) {
    // These are texts that a careless writer would change: ampersands that look like references,
    // blanks at the ends, quotes, and carriage returns, which a parser turns into line feeds
    // unless they are written as references. In an attribute the same goes for tabs and line
    // feeds, which would come back as blanks.
    const wchar_t* texts[] = {
        L"  &x",  L"   ",       L"a&#b",         L"R&#38;D",       L"&amp;",
        L"<>\"'", L"\tx\r\ny\r", L"\u0089\u0088", L"\u00e9\U0001F600", L" lead and trail ",
        L"ab\u00ff",  L"\u07ff\u0800\u00e9x",
    };
    for (const wchar_t* text : texts) {
        QMXmlDocument written;
        auto* root = new QMXmlNode(QMXmlElementNode, L"r");
        written.SetRoot(root);
        root->AddProperty(L"v", text);
        // The constructor that takes a parent hooks the new node into it, so the pointers need not
        // be kept here.
        new QMXmlNode(new QMXmlNode(root, QMXmlElementNode, L"t"), QMXmlTextNode, L"text", text);

        QMXmlDocument read;
        ASSERT_TRUE(LoadText(read, SaveText(written))) << Utf8(text);
        EXPECT_EQ(Utf8(text), Utf8(read.GetRoot()->GetProperties()->GetValue()));
        EXPECT_EQ(Utf8(text), Content(Child(Child(read.GetRoot(), 0), 0)));
    }
}

// Without a declaration the version stays empty while the encoding falls back to UTF-8. A declared
// encoding keeps its own spelling, as us-ascii does.
TEST(QMXmlDocument, ReadsTheDeclaration) {
    const struct {
        const char* declaration;
        const wchar_t* version;
        const wchar_t* encoding;
    } cases[] = {
        {"", L"", L"UTF-8"},
        {"<?xml version=\"1.0\"?>", L"1.0", L"UTF-8"},
        {"<?xml version = '1.0' encoding = 'us-ascii' standalone='yes' ?>", L"1.0", L"us-ascii"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", L"1.0", L"ISO-8859-1"},
    };
    for (const auto& c : cases) {
        QMXmlDocument document;
        // An XML declaration has to be the very first thing in a file, so the line break goes
        // behind it.
        ASSERT_TRUE(LoadText(document, std::string(c.declaration) + "\n<r/>")) << c.declaration;
        EXPECT_EQ(std::wstring(c.version), document.GetVersion().c_str()) << c.declaration;
        EXPECT_EQ(std::wstring(c.encoding), document.GetEncoding().c_str()) << c.declaration;
    }
}

TEST(QMXmlDocument, ReadsOtherEncodingsIntoWideText) {
    // The bytes are picked so that a mix-up of encodings shows: 0x80 is U+0080 in ISO-8859-1 but
    // the euro sign in windows-1252, and ISO-8859-15 has the euro sign at 0xA4. The UTF-16 case
    // holds zero bytes, so its length must be given: 2 for the byte-order mark and 8 characters of
    // 2 bytes make 18.
    const struct {
        std::string file;
        const wchar_t* text;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\xC3\xA9\xE2\x82\xAC</r>", L"\u00e9\u20ac"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9\x80</r>", L"\u00e9\u0080"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\xE9\x80\x93</r>",
         L"\u00e9\u20ac\u201c"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><r>\xA4</r>", L"\u20ac"},
        {std::string("\xFF\xFE<\0r\0>\0\xE9\0<\0/\0r\0>\0", 18), L"\u00e9"},
    };
    for (const auto& c : cases) {
        QMXmlDocument document;
        ASSERT_TRUE(LoadText(document, c.file)) << c.file;
        EXPECT_EQ(Utf8(c.text), Content(Child(document.GetRoot(), 0))) << c.file;
    }
}

// ISO-8859-1 counts a few letters (ª, µ, º) as name characters that UTF-8 files may not use
// in names. Every byte as each kind of name character: the document either survives a save
// and a second load unchanged, or the first load refuses it.
TEST(QMXmlDocument, NamesSurviveASaveOrAreRefused) {
    const char* const latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    int survived = 0;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string c(1, static_cast<char>(byte));
        // The byte stands in turn as the first and as a later character of an element name, then
        // as the first and as a later character of an attribute name.
        for (const std::string& body : {"<" + c + "/>", "<r" + c + "/>", "<r " + c + "=\"\"/>",
                                        "<r a" + c + "=\"v\"/>"}) {
            SCOPED_TRACE(testing::Message() << std::hex << byte << " in " << body);
            QMXmlDocument first;
            // A fresh capture for each load keeps the count of messages down to that load's own.
            LogCapture log;
            if (!LoadText(first, latin1 + body)) {
                ASSERT_EQ(1u, log.messages.size());
                continue;
            }
            ++survived;
            QMXmlDocument second;
            // The first document was read as ISO-8859-1 but is saved as UTF-8, where stricter
            // rules for names apply; a name that slipped through the first load would fail here.
            ASSERT_TRUE(LoadText(second, SaveText(first)));
            EXPECT_EQ(Utf8(first.GetRoot()->GetName().c_str()), Utf8(second.GetRoot()->GetName().c_str()));
            const QMXmlProperty* a = first.GetRoot()->GetProperties();
            const QMXmlProperty* b = second.GetRoot()->GetProperties();
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a) EXPECT_EQ(Utf8(a->GetName().c_str()), Utf8(b->GetName().c_str()));
        }
    }
    // 128 bytes in 4 places make 512 documents. The lower bound of 240 keeps the test from passing
    // when the loader simply refuses them all.
    EXPECT_GT(survived, 4 * 60);  // the accented letters stay usable

    // Refusal has to cover element names, attribute names and elements below the root, and the
    // message must give the reason instead of a general syntax error.
    for (const char* body : {"<\xAA/>", "<r \xB5=\"\"/>", "<a><r\xBA/></a>"}) {
        QMXmlDocument document;
        LogCapture log;
        EXPECT_FALSE(LoadText(document, latin1 + std::string(body))) << body;
        ASSERT_EQ(1u, log.messages.size());
        EXPECT_NE(std::string::npos, log.messages[0].find("cannot be saved")) << log.messages[0];
    }
}

// A failed load logs one message with the line and leaves the document as it was.
TEST(QMXmlDocument, RefusesBadInputAndKeepsTheOldTree) {
    // The loop includes MaxDepth itself, so MaxDepth + 1 elements are open, which is one too many.
    std::string deep;
    for (int i = 0; i <= QMXmlParsingContext::MaxDepth; ++i) deep += "<a>";
    const struct {
        std::string file;
        const char* reason;
        int line;
    } cases[] = {
        {"", "no element found", 1},
        {"<r>\n<a>\n", "no element found", 3},
        {"<r>\n\n<a></b></r>", "mismatched tag", 3},
        {"<r>&bogus;</r>", "undefined entity", 1},
        {"<r>a&b</r>", "not well-formed (invalid token)", 1},
        {"<r/><r/>", "junk after document element", 1},
        {"<r>\x01</r>", "not well-formed (invalid token)", 1},
        {"<r>\xC3</r>", "not well-formed (invalid token)", 1},
        {"<?xml version=\"1.0\" encoding=\"x-no-such-encoding\"?><r/>", "unknown encoding", 1},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x81</r>",
         "not well-formed (invalid token)", 1},
        {deep, "elements nested too deeply", 1},
        {"<!DOCTYPE r [\n"
         "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
         "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
         "]>\n<r>&f;</r>",
         "limit on input amplification factor (from DTD and entities) breached", 9},
    };
    for (const auto& c : cases) {
        QMXmlDocument document;
        // The old document has a version and an encoding unlike the defaults, so a load that
        // resets them before failing is noticed.
        ASSERT_TRUE(LoadText(document, "<?xml version=\"1.1\" encoding=\"US-ASCII\"?><old/>"));
        QMXmlNode* old = document.GetRoot();
        LogCapture log;
        EXPECT_FALSE(LoadText(document, c.file)) << c.file;
        // Comparing the pointers shows that the same tree is still there, not a rebuilt one.
        EXPECT_EQ(old, document.GetRoot());
        EXPECT_EQ(std::wstring(L"1.1"), document.GetVersion().c_str());
        EXPECT_EQ(std::wstring(L"US-ASCII"), document.GetEncoding().c_str());
        ASSERT_EQ(1u, log.messages.size()) << c.file;
        EXPECT_EQ("XML parsing error: '" + std::string(c.reason) + "' at line " +
                      std::to_string(c.line),
                  log.messages[0]);
    }
}

TEST(QMXmlDocument, InternalEntitiesExpand) {
    QMXmlDocument document;
    // The inner reference is resolved when the entity is used, and the pieces have to end up in a
    // single text node.
    ASSERT_TRUE(LoadText(document, "<!DOCTYPE r [<!ENTITY e \"x&amp;y\">]><r>&e;</r>"));
    EXPECT_EQ("x&y", Content(Child(document.GetRoot(), 0)));
}

TEST(QMXmlDocument, RefusesAStreamThatFails) {
    QMXmlDocument document;
    LogCapture log;
    FailingBuffer buffer("<r>\n<a>");
    std::istream in(&buffer);
    EXPECT_FALSE(document.Load(in));
    EXPECT_EQ(nullptr, document.GetRoot());
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("XML parsing error: 'the input cannot be read' at line 1", log.messages[0]);

    // A file that cannot be opened must be told apart from an empty one, which gives "no element
    // found" instead.
    std::ifstream missing("/nonexistent/file.mcx");
    EXPECT_FALSE(document.Load(missing));
    ASSERT_EQ(2u, log.messages.size());
    EXPECT_EQ("XML parsing error: 'the input cannot be read' at line 1", log.messages[1]);
}

// Files are fed in blocks; a file that fills its blocks exactly ends with an empty one.
// Texts longer than a block are decoded straight into their node; every kind of character
// and every place where a block ends must survive that.
TEST(QMXmlDocument, LongTextsKeepEveryCharacter) {
    // One repetition takes 1 + 2 + 3 + 4 + 1 + 5 = 16 bytes and holds UTF-8 characters of every
    // length from one to four bytes as well as a reference, so a block can end in the middle of
    // any of them.
    std::string text;
    while (text.size() < 3 * QMXmlParsingContext::BlockSize) text += "x\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80 &amp;";
    for (std::size_t size : {QMXmlParsingContext::BlockSize + 1, text.size()}) {
        // Cutting at whole repetitions keeps a character or reference from being torn apart, which
        // would make the input itself invalid.
        const std::string part = text.substr(0, size - size % 16);  // whole repetitions of 16 bytes
        QMXmlDocument document;
        ASSERT_TRUE(LoadText(document, "<r><t>" + part + "</t></r>"));
        std::string expected = part;
        // The search starts over after each replacement. That ends, because the ampersand put in
        // is followed by the next x or by the end and so does not form a new reference.
        for (std::size_t at; (at = expected.find("&amp;")) != std::string::npos;) expected.replace(at, 5, "&");
        EXPECT_EQ(expected, Content(Child(Child(document.GetRoot(), 0), 0)));
    }
}

TEST(QMXmlDocument, LoadsFilesOfManyBlocks) {
    const std::size_t block = QMXmlParsingContext::BlockSize;
    for (std::size_t size : {block - 1, block, block + 1, 2 * block, 5 * block + 7}) {
        std::string file = "<r><t>";
        // At this point file holds the 6 bytes of the opening tags; the 10 are the two end tags of
        // 4 bytes and the two line breaks added below.
        std::string text(size - file.size() - 10, 'x');
        file += text + "</t></r>\n\n";
        ASSERT_EQ(size, file.size());
        QMXmlDocument document;
        ASSERT_TRUE(LoadText(document, file)) << size;
        EXPECT_EQ(text, Content(Child(Child(document.GetRoot(), 0), 0)));
    }
}

TEST(QMXmlDocument, KeepsCdataSectionsAsChunksWithoutReader) {
    QMXmlDocument document;
    ASSERT_TRUE(LoadText(document, "<r>\n  <d>\n    <![CDATA[ab\ncd]]>\n  </d>\n  <e><![CDATA[]]></e>\n</r>"));
    QMXmlNode* section = Child(Child(document.GetRoot(), 0), 0);
    ASSERT_NE(nullptr, section);
    EXPECT_EQ(QMXmlCdataNode, section->GetType());
    EXPECT_EQ(std::wstring(L"CDATA"), section->GetName().c_str());
    EXPECT_EQ(1, CountChildren(section->GetParent()));
    EXPECT_EQ("ab\ncd", JoinedChunks(section));
    // expat reports the line break inside the section in a call of its own, so the content arrives
    // in more than one piece.
    EXPECT_GE(section->GetChunks()->Count(), 2);
    QMXmlNode* empty = Child(Child(document.GetRoot(), 1), 0);
    ASSERT_NE(nullptr, empty);
    // An empty section has a chunk list without entries, not a null pointer.
    EXPECT_EQ(0, empty->GetChunks()->Count());
}

namespace {

// What a reader saw of one handed-off section.
struct Seen {
    // Names from the root down to the section, both included.
    std::vector<std::string> path;
    // Turns false when a node on the way has attributes, a following sibling or more than one
    // child.
    bool bare = true;
    std::string bytes;
};

// Follows the first child from the root down. Names and bytes are copied, since a section handed
// to the reader does not stay in the document's tree.
Seen Describe(QMXmlDocument& section) {
    Seen seen;
    for (QMXmlNode* node = section.GetRoot(); node; node = node->GetChildren()) {
        if (node->GetProperties() || node->GetNext() || CountChildren(node) > 1) seen.bare = false;
        seen.path.push_back(Utf8(node->GetName()));
        if (node->GetType() == QMXmlCdataNode) seen.bytes = JoinedChunks(node);
    }
    return seen;
}

}  // namespace

TEST(QMXmlDocument, HandsCdataSectionsToTheReaderWhileLoading) {
    std::vector<Seen> seen;
    QMXmlDocument document([&](QMXmlDocument& section) { seen.push_back(Describe(section)); });
    ASSERT_TRUE(LoadText(document,
                         "<Doc a=\"1\">\n  <Before>x</Before>\n  <Graph1 b=\"2\">\n    <Points>2</Points>\n"
                         "    <XValuesBase64>\n      <![CDATA[QUJD]]>\n    </XValuesBase64>\n"
                         "    <Y><![CDATA[RE]]><![CDATA[VG]]></Y>\n  </Graph1>\n</Doc>"));
    // Two sections that touch each other are handed over separately, so Y accounts for two calls.
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ((std::vector<std::string>{"Doc", "Graph1", "XValuesBase64", "CDATA"}), seen[0].path);
    // Doc and Graph1 have attributes and further children in the file, but the reader gets just
    // the chain of elements that leads to the section.
    EXPECT_TRUE(seen[0].bare);
    EXPECT_EQ("QUJD", seen[0].bytes);
    EXPECT_EQ("RE", seen[1].bytes);
    EXPECT_EQ("VG", seen[2].bytes);

    // The sections are not in the tree, and neither is the indentation around them.
    QMXmlNode* graph = Child(document.GetRoot(), 1);
    // Points, XValuesBase64 and Y: the elements around the sections stay in the tree and are
    // merely empty.
    ASSERT_EQ(3, CountChildren(graph));
    EXPECT_EQ(nullptr, Child(graph, 1)->GetChildren());
    EXPECT_EQ(nullptr, Child(graph, 2)->GetChildren());
    EXPECT_EQ("2", Content(Child(Child(graph, 0), 0)));
}

// Elements the filter picks reach the reader as they end, whole, and leave the tree; the rest
// of the tree, CDATA sections included, is handled as without a filter.
TEST(QMXmlDocument, HandsChosenElementsToTheReaderAsTheyEnd) {
    std::vector<std::string> order;
    QMXmlDocument document(
        [&](QMXmlDocument& section) {
            std::string path;
            const QMXmlNode* node = section.GetRoot();
            // The loop adds the names of nodes that have children, so the last node is left out of
            // the path. An F holding a text gives "Doc/G/F/", while an empty F directly under G
            // gives just "Doc/G/".
            for (; node->GetChildren(); node = node->GetChildren()) path += Utf8(node->GetName()) + "/";
            if (node->GetType() == QMXmlCdataNode) path += "CDATA " + JoinedChunks(node);
            order.push_back(path);
        },
        [](const QMXmlNode& element) { return element.GetName() == L"F"; });
    ASSERT_TRUE(LoadText(document, "<Doc>\n  <G><F>1</F><!--c--><F><X><![CDATA[ab]]></X></F><K>k</K><F/></G>\n"
                                   "  <F/>\n</Doc>"));
    // The section inside the second F comes along with its element and causes no call of its own.
    // Otherwise there would be six entries instead of five.
    EXPECT_EQ((std::vector<std::string>{"Doc/G/F/", "Doc/G/F/X/CDATA ab", "Doc/G/F/", "Doc/G/", "Doc/"}), order);
    QMXmlNode* group = Child(document.GetRoot(), 0);
    ASSERT_EQ(1, CountChildren(document.GetRoot()));
    ASSERT_EQ(2, CountChildren(group));
    EXPECT_EQ(QMXmlCommentNode, Child(group, 0)->GetType());
    EXPECT_EQ(std::wstring(L"K"), Child(group, 1)->GetName().c_str());
    // The last child of G was an F that has been taken out, so the pointer to the last child must
    // have moved back to K.
    EXPECT_EQ(Child(group, 1), group->GetLastChild());
}

// Whatever the reader throws ends the load as an ordinary failure. The text of the length_error
// goes into the message, while bad_alloc and a thrown int have fixed texts.
TEST(QMXmlDocument, AReaderThatThrowsFailsTheLoad) {
    const struct {
        std::function<void()> fault;
        const char* reason;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, "out of memory"},
        {[] { throw std::length_error("too many points"); }, "too many points"},
        {[] { throw 42; }, "unexpected error"},
    };
    for (const auto& c : cases) {
        QMXmlDocument document([&](QMXmlDocument&) { c.fault(); });
        // This input has no CDATA section, so the throwing reader is not called and the first load
        // can succeed.
        ASSERT_TRUE(LoadText(document, "<old/>"));
        QMXmlNode* old = document.GetRoot();
        LogCapture log;
        EXPECT_FALSE(LoadText(document, "<r>\n<d><![CDATA[x]]></d></r>"));
        EXPECT_EQ(old, document.GetRoot());
        ASSERT_EQ(1u, log.messages.size());
        // The line is that of the section being handed over, which follows the one line break.
        EXPECT_EQ("XML parsing error: '" + std::string(c.reason) + "' at line 2", log.messages[0]);
    }
}

namespace {

// A document of numbered elements, one to a line, enough for several parsers in turn, then
// the given end. Line n + 2 holds element n.
std::string NumberedElements(int count, const std::string& head, const std::string& end) {
    std::string text = head + "<Doc>\n<G k=\"v\">\n";
    for (int n = 1; n <= count; ++n) {
        const std::string name = "E" + std::to_string(n);
        // Every thousandth element also gets a comment and a child element behind its text, so it
        // has three children where the others have one.
        text += "<" + name + " a=\"" + std::to_string(n) + "\">t" + std::to_string(n) +
                (n % 1000 == 0 ? "<!--c--><In>x</In>" : "") + "</" + name + ">\n";
    }
    return text + end;
}

}  // namespace

// What the parsing context made of a text, and how many parsers it took.
struct Parsed {
    // Stays null when the parse fails.
    std::unique_ptr<QMXmlNode> root;
    unsigned parsers = 0;
};

// Goes to the parsing context directly, because the number of parsers is read from there. The
// reader is an empty function, so nothing is handed off during the parse.
Parsed Parse(const std::string& text) {
    const QMXmlDocument::CdataReader none;
    QMXmlParsingContext context(none);
    std::istringstream in(text);
    Parsed parsed;
    if (context.Parse(in)) parsed.root = context.TakeRoot();
    parsed.parsers = context.Parsers();
    return parsed;
}

TEST(QMXmlDocument, ManyElementNamesReadAsOne) {
    // Three full shares and a rest of 5 elements, so a parse that can change parsers needs four of
    // them.
    const int count = 3 * static_cast<int>(QMXmlParsingContext::ElementsPerParser) + 5;
    // A quarter of MaxReplayedBytes in one open tag is already enough to keep the first parser to
    // the end, as the last case expects.
    const std::string longName(QMXmlParsingContext::MaxReplayedBytes / 4, 'n');
    const struct {
        std::string head;
        std::string end;
        const char* special;  // the content expected of the last element
        bool oneParser;       // the parser cannot be handed over
    } cases[] = {
        {"", "</G>\n</Doc>\n", nullptr, false},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "<L>\xC3\xA9</L></G></Doc>", "\xC3\xA9", false},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "<L>\xE9</L></G></Doc>", "\xC3\xA9", true},
        {"<!DOCTYPE Doc [<!ENTITY e \"x&amp;y\">]>\n", "<L>&e;</L></G></Doc>", "x&y", true},
        // Start tags this long are not given again to a new parser.
        {"<" + longName + ">", "</G></Doc></" + longName + ">", nullptr, true},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(NumberedElements(count, c.head, c.end));
        ASSERT_NE(nullptr, parsed.root) << c.head;
        // Another encoding, a document type with entities, or very long open tags tie the text to
        // the parser that started it. In the other cases each handover must leave no trace in the
        // tree, which the loop below checks element by element.
        EXPECT_EQ(c.oneParser ? 1u : 4u, parsed.parsers) << c.head;
        const QMXmlNode* top = parsed.root.get();
        // In the case with the long name that element wraps the whole text, so Doc lies one level
        // further down.
        if (top->GetName().Length() == longName.size()) top = Child(top, 0);
        QMXmlNode* group = Child(top, 0);
        ASSERT_NE(nullptr, group);
        ASSERT_EQ(std::wstring(L"v"), group->GetProperties()->GetValue().c_str());
        ASSERT_EQ(count + (c.special ? 1 : 0), CountChildren(group)) << c.head;
        // Declared outside the loop, because element then points at the node after the last
        // numbered one, which is L where a case has it.
        int n = 1;
        QMXmlNode* element = group->GetChildren();
        for (; n <= count; ++n, element = element->GetNext()) {
            const std::string number = std::to_string(n);
            ASSERT_EQ("E" + number, Utf8(element->GetName()));
            ASSERT_EQ(number, Utf8(element->GetProperties()->GetValue()));
            ASSERT_EQ("t" + number, Content(Child(element, 0)));
            ASSERT_EQ(n % 1000 == 0 ? 3 : 1, CountChildren(element));
        }
        if (c.special) EXPECT_EQ(c.special, Content(Child(element, 0)));
    }

    // UTF-16 without a byte-order mark or declaration: expat tells it from the zero bytes.
    const std::string narrow = NumberedElements(count, "", "</G></Doc>");
    std::string wide;
    // A zero byte after each character makes little-endian UTF-16; that works because the text is
    // plain ASCII.
    for (char c : narrow) wide += std::string(1, c) + '\0';
    const Parsed parsed = Parse(wide);
    ASSERT_NE(nullptr, parsed.root);
    EXPECT_EQ(1u, parsed.parsers);
    EXPECT_EQ(count, CountChildren(Child(parsed.root.get(), 0)));
}

// Elements written as empty-element tags, some with a line break inside the tag.
TEST(QMXmlDocument, ManyEmptyElementTagsReadAsOne) {
    // An empty-element tag opens and closes in one step, so a change of parsers next to such a tag
    // must neither lose nor repeat the element.
    const int count = 3 * static_cast<int>(QMXmlParsingContext::ElementsPerParser) + 5;
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Doc>\n";
    // The declaration and the Doc tag take two lines. Each element adds one, or two when its tag
    // is broken across lines.
    int lines = 2;
    for (int n = 1; n <= count; ++n) {
        const bool broken = n % 700 == 0;
        text += "<E" + std::to_string(n) + (broken ? "\n" : " ") + "a=\"" + std::to_string(n) + "\"/>\n";
        lines += broken ? 2 : 1;
    }
    const Parsed parsed = Parse(text + "</Doc>\n");
    ASSERT_NE(nullptr, parsed.root);
    EXPECT_EQ(4u, parsed.parsers);
    ASSERT_EQ(count, CountChildren(parsed.root.get()));
    int n = 1;
    for (QMXmlNode* element = parsed.root->GetChildren(); element; element = element->GetNext(), ++n) {
        ASSERT_EQ("E" + std::to_string(n), Utf8(element->GetName()));
        ASSERT_EQ(std::to_string(n), Utf8(element->GetProperties()->GetValue()));
        ASSERT_EQ(0, CountChildren(element));
    }

    QMXmlDocument document;
    LogCapture log;
    EXPECT_FALSE(LoadText(document, text + "\n<x></y></Doc>"));
    ASSERT_EQ(1u, log.messages.size());
    // The text ends with a line break, so the added empty line is lines + 1 and the wrong end tag
    // stands on lines + 2. A new parser that counted from its own start would give a smaller
    // number.
    EXPECT_EQ("XML parsing error: 'mismatched tag' at line " + std::to_string(lines + 2), log.messages[0]);
}

TEST(QMXmlDocument, ManyElementNamesStillRefuseBadEnds) {
    const int count = 2 * static_cast<int>(QMXmlParsingContext::ElementsPerParser) + 7;
    const int after = count + 3;  // the line after the last element
    // Each bad end comes after the parsers have changed, so the new parser has to know which
    // elements are still open and how many lines went before. With "</G>\n</Doc>\n<More/>" the two
    // end tags are on after and after + 1, and the extra element on after + 2.
    const struct {
        std::string end;
        const char* reason;
        int line;
    } cases[] = {
        {"</Doc>\n", "mismatched tag", after},
        {"</G>\n</Doc>\n<More/>", "junk after document element", after + 2},
        {"</G>\n", "no element found", after + 1},
        {"<x>a&b</x></G></Doc>", "not well-formed (invalid token)", after},
        {"\n\n<E1></E2></G></Doc>", "mismatched tag", after + 2},
    };
    for (const auto& c : cases) {
        QMXmlDocument document;
        LogCapture log;
        EXPECT_FALSE(LoadText(document, NumberedElements(count, "", c.end))) << c.end;
        ASSERT_EQ(1u, log.messages.size()) << c.end;
        EXPECT_EQ("XML parsing error: '" + std::string(c.reason) + "' at line " + std::to_string(c.line),
                  log.messages[0]);
    }
}
