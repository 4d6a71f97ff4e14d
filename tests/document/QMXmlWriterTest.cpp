/*
 * Builds node trees by hand, writes them as XML and compares the exact bytes. Whole documents go
 * through QMXmlDocument::Save, while escaping is checked through the static AppendEscaped. The
 * last part drives a QMXmlWriter step by step, with the declaration first, then the nodes, a
 * closing line break and Finish, and requires that a tree delivered in pieces gives the same
 * output as one written in a single call.
 */
#include "XmlTestSupport.h"
#include "document/QMXmlWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// The new node is attached to its parent, so the pointer returned is just for adding more to it.
QMXmlNode* Element(QMXmlNode* parent, const wchar_t* name) {
    return new QMXmlNode(parent, QMXmlElementNode, name);
}

// The text node is made even for an empty text, and that makes a difference: such an element is
// written with a start and an end tag.
QMXmlNode* TextElement(QMXmlNode* parent, const wchar_t* name, const wchar_t* text) {
    QMXmlNode* element = Element(parent, name);
    new QMXmlNode(element, QMXmlTextNode, L"text", text);
    return element;
}

QMXmlNode* CdataElement(QMXmlNode* parent, const wchar_t* name, const char* bytes) {
    QMXmlNode* element = Element(parent, name);
    auto chunks = std::make_unique<QMXmlCdataChunks>();
    chunks->AppendNew();
    // Current() is the entry that AppendNew() has just added.
    chunks->Current() = bytes;
    (new QMXmlNode(element, QMXmlCdataNode, L"CDATA"))->SetChunks(std::move(chunks));
    return element;
}

std::string Escaped(const wchar_t* text, bool attribute) {
    std::string out;
    QMXmlWriter::AppendEscaped(out, text, attribute);
    return out;
}

}  // namespace

TEST(QMXmlWriter, WritesTheFixedLayout) {
    QMXmlDocument document;
    auto* root = new QMXmlNode(nullptr, QMXmlElementNode, L"Root");
    document.SetRoot(root);
    root->AddProperty(L"version", L"5.31");
    root->AddProperty(L"count", L"2");
    Element(root, L"Empty");
    TextElement(root, L"Text", L"a < b");
    QMXmlNode* group = Element(root, L"Group");
    TextElement(group, L"Size", L"12");
    CdataElement(group, L"Data", "QUJD");
    new QMXmlNode(group, QMXmlCommentNode, L"comment", L"not written");

    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Root version=\"5.31\" count=\"2\">\n"
              "  <Empty/>\n"
              "  <Text>a &lt; b</Text>\n"
              "  <Group>\n"
              "    <Size>12</Size>\n"
              "    <Data>\n"
              "      <![CDATA[QUJD]]>\n"
              "    </Data>\n"
              "  </Group>\n"
              "</Root>\n",
              SaveText(document));
}

TEST(QMXmlWriter, WritesAnEmptyRootAndNothingWithoutRoot) {
    QMXmlDocument document;
    std::ostringstream out;
    // Without a root not even the declaration may reach the stream.
    EXPECT_FALSE(document.Save(out));
    EXPECT_EQ("", out.str());

    document.SetRoot(new QMXmlNode(QMXmlElementNode, L"R\u00e9"));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<R\xC3\xA9/>\n", SaveText(document));
}

// Elements holding only comments or empty texts write as empty elements; a text followed by a
// comment keeps its end tag on its line.
TEST(QMXmlWriter, SkipsCommentsAndEmptyTexts) {
    QMXmlDocument document;
    auto* root = new QMXmlNode(QMXmlElementNode, L"r");
    document.SetRoot(root);
    new QMXmlNode(Element(root, L"a"), QMXmlCommentNode, L"comment", L"c");
    TextElement(root, L"b", L"");
    QMXmlNode* c = TextElement(root, L"c", L"x");
    new QMXmlNode(c, QMXmlCommentNode, L"comment", L"c");
    // The element with just a comment shrinks to one tag, whereas the empty text in b still gives
    // a pair of tags.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r>\n  <a/>\n  <b></b>\n  <c>x</c>\n</r>\n",
              SaveText(document));
}

TEST(QMXmlWriter, EscapesTextsAndAttributeValues) {
    // An ampersand is escaped even where the text looks like a reference, or R&#38;D would come
    // back as R&D. Tabs and line feeds become references in attributes alone, where a parser would
    // turn them into blanks; a carriage return needs it in both places.
    const struct {
        const wchar_t* text;
        const char* inText;
        const char* inAttribute;
    } cases[] = {
        {L"a&#b", "a&amp;#b", "a&amp;#b"},
        {L"R&#38;D", "R&amp;#38;D", "R&amp;#38;D"},
        {L"&amp;", "&amp;amp;", "&amp;amp;"},
        {L"<a>\"q\"", "&lt;a&gt;\"q\"", "&lt;a&gt;&quot;q&quot;"},
        {L"t\tl\nc\r", "t\tl\nc&#13;", "t&#9;l&#10;c&#13;"},
        // The control characters of stored lines arrive shifted by 127 and stay references.
        {L"\u0088\u0089\u008c\u0080\u009f", "&#136;&#137;&#140;&#128;&#159;",
         "&#136;&#137;&#140;&#128;&#159;"},
        // Characters that XML 1.0 does not allow are left out.
        {L"a\x01\x1f\xfffe\xffff\xd800" L"b", "ab", "ab"},
        {L"\u00e9\u20ac\U0001F600", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.inText, Escaped(c.text, false)) << Utf8(c.text);
        EXPECT_EQ(c.inAttribute, Escaped(c.text, true)) << Utf8(c.text);
    }
    // The value lies above 0x10FFFF, the last Unicode code point, so there is no character to
    // write.
    EXPECT_EQ("", Escaped(L"\x110000", false));
}

TEST(QMXmlWriter, WritesEveryChunkOnceAndSplitsTheSectionEnd) {
    QMXmlDocument document;
    auto* root = new QMXmlNode(QMXmlElementNode, L"r");
    document.SetRoot(root);
    auto chunks = std::make_unique<QMXmlCdataChunks>();
    // The first two pieces join to "ab]]>c", so the end mark of a section arises across the border
    // of two chunks and a search within single chunks would miss it.
    for (const char* piece : {"ab]", "]>c", "d"}) {
        chunks->AppendNew();
        chunks->Current() = piece;
    }
    (new QMXmlNode(root, QMXmlCdataNode, L"CDATA"))->SetChunks(std::move(chunks));
    // Told to keep them, the writer leaves the chunks in the tree.
    std::ostringstream kept;
    EXPECT_TRUE(document.Save(kept, false));
    ASSERT_NE(nullptr, Child(root, 0)->GetChunks());
    // Saving this way releases the chunks as they are written, so the section is there for this
    // save and comes out empty in the next.
    std::string first = SaveText(document);
    EXPECT_EQ(kept.str(), first);
    EXPECT_NE(std::string::npos, first.find("<![CDATA[ab]]]]><![CDATA[>cd]]>")) << first;
    EXPECT_EQ(nullptr, Child(root, 0)->GetChunks());
    EXPECT_NE(std::string::npos, SaveText(document).find("<![CDATA[]]>"));

    QMXmlDocument loaded;
    ASSERT_TRUE(LoadText(loaded, first));
    std::string joined;
    // The split section is read back as two CDATA nodes, "ab]]" and ">cd", which together give the
    // original bytes.
    for (QMXmlNode* n = loaded.GetRoot()->GetChildren(); n; n = n->GetNext())
        for (const std::string& chunk : *n->GetChunks()) joined += chunk;
    EXPECT_EQ("ab]]>cd", joined);
}

// A version read from a file without declaration would make an unreadable declaration, and
// the bytes are UTF-8 whatever encoding the tree came from.
TEST(QMXmlWriter, DeclarationIsAlwaysReadable) {
    QMXmlDocument document;
    document.SetRoot(new QMXmlNode(QMXmlElementNode, L"r"));
    document.SetVersion(L"");
    document.SetEncoding(L"ISO-8859-1");
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r/>\n", SaveText(document));
    // An encoding that already names UTF-8 keeps its spelling; ISO-8859-1 above was replaced.
    document.SetVersion(L"1.0");
    document.SetEncoding(L"UTF-8");
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n", SaveText(document));
}

TEST(QMXmlWriter, ReportsAFailingStream) {
    QMXmlDocument document;
    auto* root = new QMXmlNode(QMXmlElementNode, L"r");
    document.SetRoot(root);
    // On Linux this device can be opened but refuses every write for lack of space. The stream
    // buffers such a short text, so the failure appears at the flush, and Save must not report
    // success before that.
    std::ofstream full("/dev/full");
    ASSERT_TRUE(full.is_open());
    EXPECT_FALSE(document.Save(full));

    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(document.Save(broken));
}

namespace {

// Trees whose layout depends on what an element holds: nothing, only a text, texts between
// elements, only comments, sections.
std::unique_ptr<QMXmlNode> SampleTree(int variant) {
    // Variant 0 is a root with nothing but an attribute, variant 1 adds a single text, and variant
    // 2 holds the mixture built below.
    auto root = std::make_unique<QMXmlNode>(QMXmlElementNode, L"Root");
    root->AddProperty(L"a", L"1 & \"2\"");
    if (variant == 1) new QMXmlNode(root.get(), QMXmlTextNode, L"text", L"only a text");
    if (variant != 2) return root;
    Element(root.get(), L"Empty");
    TextElement(root.get(), L"Text", L"a < b");
    QMXmlNode* mixed = Element(root.get(), L"Mixed");
    new QMXmlNode(mixed, QMXmlTextNode, L"text", L"before");
    TextElement(mixed, L"Inner", L"x");
    new QMXmlNode(mixed, QMXmlTextNode, L"text", L"after");
    QMXmlNode* endsInElement = Element(root.get(), L"EndsInElement");
    new QMXmlNode(endsInElement, QMXmlTextNode, L"text", L"t");
    Element(endsInElement, L"Last");
    new QMXmlNode(Element(root.get(), L"OnlyComments"), QMXmlCommentNode, L"comment", L"c");
    QMXmlNode* group = Element(root.get(), L"Group");
    for (int i = 0; i < 5; ++i) TextElement(Element(group, L"Deep"), L"Item", L"\u00E9");
    // The content includes the end mark of a section, so splitting it is covered here too.
    CdataElement(group, L"Data", "a]]>b");
    new QMXmlNode(root.get(), QMXmlCommentNode, L"comment", L"c");
    Element(root.get(), L"Tail");
    return root;
}

std::string WholeTree(QMXmlNode& root) {
    std::ostringstream out;
    QMXmlWriter writer(out);
    writer.Declaration(L"1.0", L"utf-8");
    writer.Node(root, 0);
    // Ends the line of the root's last tag; the writing in parts below has to make the same call.
    writer.LineBreak();
    EXPECT_TRUE(writer.Finish());
    return out.str();
}

// As a writer that gets the tree in parts: every element with children is opened and closed
// around them, the other children arrive in groups of the given size and are dropped.
void WriteInParts(QMXmlWriter& writer, QMXmlNode& element, std::size_t group) {
    writer.Open(element);
    // Children come off at the end of the list, so each is put in front to restore their order.
    std::vector<std::unique_ptr<QMXmlNode>> children;
    while (QMXmlNode* child = element.DetachLastChild()) children.emplace(children.begin(), child);
    // Carries a group of nodes to the writer. Its own name must not appear in the output, since
    // just its children are written.
    QMXmlNode holder(QMXmlElementNode, L"holder");
    std::size_t held = 0;
    // Can run with nothing held, for instance between two neighbouring elements that both have
    // children, so writing an empty group must leave the output unchanged.
    auto flush = [&] {
        writer.Children(holder);
        holder.DeleteChildren();
        held = 0;
    };
    for (std::unique_ptr<QMXmlNode>& child : children) {
        if (child->GetType() == QMXmlElementNode && child->GetChildren()) {
            // The nodes held so far stand before this element and have to be written first.
            flush();
            WriteInParts(writer, *child, group);
        } else {
            // From here on the holder owns the node, and the next flush deletes it.
            holder.AddChild(child.release());
            if (++held == group) flush();
        }
    }
    flush();
    writer.Close();
}

}  // namespace

// Written in parts, a tree gives the bytes of the whole tree written at once.
TEST(QMXmlWriter, ATreeWrittenInPartsGivesTheSameBytes) {
    for (int variant = 0; variant < 3; ++variant) {
        // Groups of one and two put borders between neighbours, while 100 is more than any element
        // here holds.
        for (std::size_t group : {1u, 2u, 100u}) {
            const std::string expected = WholeTree(*SampleTree(variant));
            // A second copy of the tree is needed because writing in parts takes the nodes out of
            // it.
            std::unique_ptr<QMXmlNode> root = SampleTree(variant);
            std::ostringstream out;
            QMXmlWriter writer(out);
            writer.Declaration(L"1.0", L"utf-8");
            WriteInParts(writer, *root, group);
            writer.LineBreak();
            ASSERT_TRUE(writer.Finish());
            EXPECT_EQ(expected, out.str()) << "variant " << variant << ", groups of " << group;
        }
    }
}
