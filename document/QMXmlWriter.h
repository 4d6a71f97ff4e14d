#pragma once
// Writes an XML tree as UTF-8: two blanks of indentation per level, a text child on the line of
// its element, childless elements as empty-element tags. Texts and attribute values are escaped
// so that the file always parses back to what was written.

#include "document/QMXmlNode.h"
#include "expr/FastString.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class QMXmlWriter {
public:
    explicit QMXmlWriter(std::ostream& output, bool releaseCdata = true)
        : output_(output), releaseCdata_(releaseCdata) {}

    void Declaration(const ZTPStr& version, const ZTPStr& encoding);
    // Releases the chunk lists of the CDATA sections written, unless told not to.
    void Node(QMXmlNode& node, int depth);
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
    void Element(QMXmlNode& element, int depth);
    void Cdata(QMXmlNode& section);
    void Name(const ZTPStr& name);
    void Indent(int depth);
    void FlushIfFull();

    std::ostream& output_;
    bool releaseCdata_;
    std::string buffer_;
};
