#pragma once
// Writes an XML tree as UTF-8: two blanks of indentation per level, a text child on the line of
// its element, childless elements as empty-element tags. Texts and attribute values are escaped
// so that the file always parses back to what was written.

#include "document/QMXmlNode.h"
#include "expr/FastString.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class QMXmlWriter {
public:
    explicit QMXmlWriter(std::ostream& output, bool releaseCdata = true)
        : output_(output), releaseCdata_(releaseCdata) {}

    void Declaration(const ZTPStr& version, const ZTPStr& encoding);
    // Releases the chunk lists of the CDATA sections written, unless told not to.
    void Node(QMXmlNode& node, int depth);
    // An element whose children arrive in parts, so that a large tree need never exist whole:
    // Open writes its start (as the next child of the element open before it, if any),
    // Children writes the children the holder has now as its next children, Close writes its
    // end. The bytes are those Node writes for the element with all its children.
    void Open(const QMXmlNode& element);
    void Children(QMXmlNode& holder);
    void Close();
    void LineBreak() { buffer_ += '\n'; }
    // Hands the rest to the stream; false when the stream failed at any point.
    bool Finish();

    // Appends text escaped for XML 1.0: "&", "<", ">" always (and '"', tab and line feed in
    // attribute values) as references, CR and U+0080 to U+009F as character references,
    // characters that XML 1.0 does not allow left out, everything else as UTF-8.
    static void AppendEscaped(std::string& out, const wchar_t* text, bool attribute);
    // Whether XML 1.0 can hold the character at all, as text or as a reference.
    static bool IsXmlChar(std::uint32_t c);

private:
    // An element whose start tag is written and whose end is not.
    struct OpenElement {
        int depth;
        bool written = false;  // a child was written, so the start tag is closed
        bool lastIsText = false;
    };

    void Element(QMXmlNode& element, int depth);
    void StartTag(const QMXmlNode& element);
    bool BeginChild(OpenElement& parent, QMXmlNodeType type);
    void EndTag(const OpenElement& element, const ZTPStr& name);
    void Cdata(QMXmlNode& section);
    void Name(const ZTPStr& name);
    void Indent(int depth);
    void FlushIfFull();

    std::ostream& output_;
    bool releaseCdata_;
    std::string buffer_;
    std::vector<std::pair<OpenElement, ZTPStr>> open_;  // with the element's name
};
