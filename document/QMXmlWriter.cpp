/*
 * Turns a tree, or an element arriving in parts, into text that collects in buffer_ and goes to
 * the stream in large pieces. Node recurses through Element, while Open, Children and Close keep
 * the same per-element state on the open_ stack; both paths share StartTag, BeginChild and EndTag,
 * which keeps their bytes alike. BeginChild must run before a child is written, since it closes
 * the parent's start tag. Finish has to come last, or the text still in buffer_ never reaches the
 * stream.
 */
#include "document/QMXmlWriter.h"

#include "expr/WideText.h"

#include <cstdint>
#include <ostream>

namespace {

// A threshold, not a limit: it is tested after whole nodes, so one long text or CDATA section can
// make the buffer much larger.
constexpr std::size_t FlushSize = 1 << 16;

void AppendReference(std::string& out, std::uint32_t c) {
    out += "&#";
    out += std::to_string(c);
    out += ';';
}

// Ignoring case keeps a source's own spelling such as "UTF-8", while "ISO-8859-1" is replaced in
// the declaration.
bool IsUtf8Name(const ZTPStr& encoding) { return CompareNoCase(encoding, L"utf-8") == 0; }

}  // namespace

bool QMXmlWriter::IsXmlChar(std::uint32_t c) {
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    if (c < 0xD800) return true;
    if (c < 0xE000) return false;
    if (c < 0x10000) return c != 0xFFFE && c != 0xFFFF;
    return c <= 0x10FFFF;
}

void QMXmlWriter::AppendEscaped(std::string& out, const wchar_t* text, bool attribute) {
    for (const wchar_t* p = text; *p; ++p) {
        auto c = static_cast<std::uint32_t>(*p);
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        // A parser turns a literal CR into a line feed, and in attribute values a literal tab or
        // line feed into a blank; only references bring them back.
        case '\r': AppendReference(out, c); continue;
        case '"':
        case '\t':
        case '\n':
            if (attribute) {
                if (c == '"')
                    out += "&quot;";
                else
                    AppendReference(out, c);
                continue;
            }
            break;
        default: break;
        }
        // Tab and line feed in element text get as far as the last branch; 0x01 matches no branch
        // and is dropped.
        if (c >= 0x20 && c < 0x80)  // the common case, one byte as it is
            out += static_cast<char>(c);
        else if (c >= 0x80 && c <= 0x9F)
            AppendReference(out, c);
        else if (IsXmlChar(c))
            AppendUtf8(out, c);
    }
}

void QMXmlWriter::Declaration(const ZTPStr& version, const ZTPStr& encoding) {
    buffer_ += "<?xml version=\"";
    // A declaration without a version does not parse.
    Name(version.IsEmpty() ? ZTPStr(L"1.0") : version);
    buffer_ += "\" encoding=\"";
    // The bytes are UTF-8 whatever encoding the tree was read from.
    Name(IsUtf8Name(encoding) ? encoding : ZTPStr(L"utf-8"));
    buffer_ += "\"?>\n";
}

void QMXmlWriter::Node(QMXmlNode& node, int depth) {
    switch (node.GetType()) {
    case QMXmlElementNode: Element(node, depth); break;
    case QMXmlTextNode: AppendEscaped(buffer_, node.GetContent(), false); break;
    case QMXmlCdataNode: Cdata(node); break;
    default: break;
    }
    FlushIfFull();
}

void QMXmlWriter::Element(QMXmlNode& element, int depth) {
    StartTag(element);
    OpenElement open{depth};
    for (QMXmlNode* child = element.GetChildren(); child; child = child->GetNext())
        if (BeginChild(open, child->GetType())) Node(*child, depth + 1);
    EndTag(open, element.GetName());
}

// The tag is left without its end, because only a first written child or EndTag settles whether
// ">" or "/>" follows.
void QMXmlWriter::StartTag(const QMXmlNode& element) {
    buffer_ += '<';
    Name(element.GetName());
    for (const QMXmlProperty* property = element.GetProperties(); property;
         property = property->GetNext()) {
        buffer_ += ' ';
        Name(property->GetName());
        buffer_ += "=\"";
        AppendEscaped(buffer_, property->GetValue(), true);
        buffer_ += '"';
    }
}

// Comments are kept in the tree but not written, and take no line of their own.
bool QMXmlWriter::BeginChild(OpenElement& parent, QMXmlNodeType type) {
    if (type != QMXmlElementNode && type != QMXmlTextNode && type != QMXmlCdataNode) return false;
    if (!parent.written) buffer_ += '>';
    parent.written = true;
    // A line break put before a text would be read back as part of it, so a text follows directly
    // on what precedes it.
    parent.lastIsText = type == QMXmlTextNode;
    if (!parent.lastIsText) Indent(parent.depth + 1);
    return true;
}

void QMXmlWriter::EndTag(const OpenElement& element, const ZTPStr& name) {
    if (!element.written) {
        buffer_ += "/>";
        return;
    }
    if (!element.lastIsText) Indent(element.depth);
    buffer_ += "</";
    Name(name);
    buffer_ += '>';
}

void QMXmlWriter::Open(const QMXmlNode& element) {
    int depth = 0;
    if (!open_.empty()) {
        OpenElement& parent = open_.back().first;
        BeginChild(parent, QMXmlElementNode);
        depth = parent.depth + 1;
    }
    StartTag(element);
    // The depth was copied out of parent beforehand: growing the stack may move its entries and
    // leave that reference dangling.
    open_.emplace_back(OpenElement{depth}, element.GetName());
}

// Needs an element opened by Open. Its written flag lasts between calls, so a later part does not
// close the start tag again.
void QMXmlWriter::Children(QMXmlNode& holder) {
    OpenElement& open = open_.back().first;
    for (QMXmlNode* child = holder.GetChildren(); child; child = child->GetNext())
        if (BeginChild(open, child->GetType())) Node(*child, open.depth + 1);
}

void QMXmlWriter::Close() {
    EndTag(open_.back().first, open_.back().second);
    open_.pop_back();
    FlushIfFull();
}

// A "]]>" inside the bytes would end the section early: it is split over two sections.
void QMXmlWriter::Cdata(QMXmlNode& section) {
    // The chunks are joined first because a "]]>" may lie across two of them.
    std::string joined;
    if (const QMXmlCdataChunks* chunks = section.GetChunks())
        for (const std::string& chunk : *chunks) joined += chunk;
    buffer_ += "<![CDATA[";
    std::size_t start = 0;
    // For "a]]>b" the match is at 1: "a]]" goes out, the section is closed and reopened, and start
    // becomes 3, so ">b" follows.
    for (std::size_t end; (end = joined.find("]]>", start)) != std::string::npos; start = end + 2) {
        buffer_.append(joined, start, end + 2 - start);
        buffer_ += "]]><![CDATA[";
    }
    buffer_.append(joined, start, std::string::npos);
    buffer_ += "]]>";
    if (releaseCdata_) section.TakeChunks();
}

// XML names cannot hold references, so nothing is escaped here; characters XML does not allow are
// left out.
void QMXmlWriter::Name(const ZTPStr& name) {
    for (const wchar_t* p = name; *p; ++p) {
        auto c = static_cast<std::uint32_t>(*p);
        if (c >= 0x20 && c < 0x80)
            buffer_ += static_cast<char>(c);
        else if (IsXmlChar(c))
            AppendUtf8(buffer_, c);
    }
}

void QMXmlWriter::Indent(int depth) {
    buffer_ += '\n';
    buffer_.append(static_cast<std::size_t>(2 * depth), ' ');
}

void QMXmlWriter::FlushIfFull() {
    if (buffer_.size() < FlushSize) return;
    output_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

bool QMXmlWriter::Finish() {
    output_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    // Flushing before the test lets an error in emptying the stream's own buffer count too.
    output_.flush();
    return !output_.fail();
}
