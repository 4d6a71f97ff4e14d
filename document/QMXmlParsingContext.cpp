#include "document/QMXmlParsingContext.h"

#include "platform/Utf8.h"

#include <wx/strconv.h>
#include <wx/string.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <istream>
#include <new>
#include <stdexcept>
#include <string_view>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Asked at every element end while a hand-over waits, so it builds no string.
bool NamesUtf8(const ZTPStr& encoding) {
    static constexpr wchar_t utf8[] = L"UTF-8";
    if (encoding.Length() != 5) return false;
    for (unsigned i = 0; i < 5; ++i) {
        const wchar_t c = encoding[i];
        if ((c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c) != utf8[i]) return false;
    }
    return true;
}

// The value of a pseudo-attribute of the XML declaration, or false when it is not there.
bool DeclarationValue(std::string_view declaration, std::string_view key, std::string_view& value) {
    std::size_t i = 0;
    while (i < declaration.size()) {
        std::size_t nameStart = i;
        while (i < declaration.size() && !IsBlank(declaration[i]) && declaration[i] != '=') ++i;
        std::string_view name = declaration.substr(nameStart, i - nameStart);
        while (i < declaration.size() && IsBlank(declaration[i])) ++i;
        if (i >= declaration.size() || declaration[i] != '=') {
            ++i;
            continue;
        }
        ++i;
        while (i < declaration.size() && IsBlank(declaration[i])) ++i;
        if (i >= declaration.size()) return false;
        char quote = declaration[i];
        if (quote != '"' && quote != '\'') return false;
        std::size_t end = declaration.find(quote, i + 1);
        if (end == std::string_view::npos) return false;
        if (name == key) {
            value = declaration.substr(i + 1, end - i - 1);
            return true;
        }
        i = end + 1;
        while (i < declaration.size() && IsBlank(declaration[i])) ++i;
    }
    return false;
}

// Copies into a node's text must be whole: the string class gives up silently on huge texts.
void RequireLength(const ZTPStr& text, std::size_t length) {
    if (text.Length() != length) throw std::length_error("text too long");
}

}  // namespace

QMXmlParsingContext::QMXmlParsingContext(const QMXmlDocument::CdataReader& cdataReader,
                                         QMXmlDocument::HandOffFilter handOff)
    : cdataReader_(cdataReader), handOff_(std::move(handOff)) {}

QMXmlParsingContext::~QMXmlParsingContext() {
    if (parser_) XML_ParserFree(parser_);
}

void QMXmlParsingContext::CreateParser() {
    parser_ = XML_ParserCreate_MM(nullptr, XmlParserMemory::Suite(), nullptr);
    if (!parser_) throw std::bad_alloc();
    ++parsers_;
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser_, OnCharacterData);
    XML_SetCdataSectionHandler(parser_, OnStartCdata, OnEndCdata);
    XML_SetCommentHandler(parser_, OnComment);
    // The expanding variant keeps internal entities working (and expat's limit on their
    // amplification in force).
    XML_SetDefaultHandlerExpand(parser_, OnDefault);
    XML_SetStartDoctypeDeclHandler(parser_, OnStartDoctype);
    XML_SetUnknownEncodingHandler(parser_, OnUnknownEncoding, nullptr);
}

bool QMXmlParsingContext::Parse(std::istream& input) {
    const XmlParserMemory::Use memory(memory_);
    bool parsed = false;
    try {
        CreateParser();
        parsed = ReadBlocks(input);
    } catch (const std::bad_alloc&) {
        errorText_ = "out of memory";
        errorLine_ = CurrentLine();
    } catch (const std::exception&) {  // a stream that throws on failure
        errorText_ = "the input cannot be read";
        errorLine_ = CurrentLine();
    }
    if (!parsed) root_.reset();
    return parsed;
}

unsigned long QMXmlParsingContext::CurrentLine() const {
    return parser_ ? parserLine_ + XML_GetCurrentLineNumber(parser_) - 1 : 0;
}

bool QMXmlParsingContext::ReadBlocks(std::istream& input) {
    if (input.fail()) {
        errorText_ = "the input cannot be read";
        errorLine_ = CurrentLine();
        return false;
    }
    std::vector<char> block(BlockSize);
    for (;;) {
        input.read(block.data(), BlockSize);
        if (input.bad()) {
            errorText_ = "the input cannot be read";
            errorLine_ = CurrentLine();
            return false;
        }
        const auto count = static_cast<std::size_t>(input.gcount());
        const bool last = count < BlockSize;
        if (blockStart_ == 0 && count > 1) {
            // A UTF-8 byte-order mark, or "<" not followed by a zero byte (which would be
            // UTF-16); a declaration of another encoding is checked when it matters.
            const auto first = static_cast<unsigned char>(block[0]);
            utf8Input_ = first == 0xEF || (first == '<' && block[1] != 0);
        }
        std::size_t at = 0;
        while (XML_Parse(parser_, block.data() + at, static_cast<int>(count - at), last) != XML_STATUS_OK) {
            if (restartAt_ == 0) {
                RecordError();
                return false;
            }
            at = static_cast<std::size_t>(restartAt_ - blockStart_);
            if (!Restart()) {
                RecordError();
                return false;
            }
        }
        blockStart_ += count;
        if (last) return true;
    }
}

bool QMXmlParsingContext::CanRestart() const {
    return utf8Input_ && !doctypeSeen_ && !stopped_ && current_ && !cdataChunks_ &&
           pendingText_.empty() && NamesUtf8(encoding_);
}

void QMXmlParsingContext::MarkRestart() {
    if (++endsThisParser_ < ElementsPerParser || !CanRestart()) return;
    // The open elements' start tags are given to the new parser again: with very long names
    // that would cost more than the elements read since, so such documents keep their parser.
    std::size_t replayed = 0;
    for (const QMXmlNode* node = current_; node; node = node->GetParent())
        replayed += 4 * static_cast<std::size_t>(node->GetName().Length()) + 2;
    if (replayed > MaxReplayedBytes) {
        endsThisParser_ = 0;
        return;
    }
    int offset = 0;
    int size = 0;
    const char* context = XML_GetInputContext(parser_, &offset, &size);
    const int length = XML_GetCurrentByteCount(parser_);
    const XML_Index index = XML_GetCurrentByteIndex(parser_);
    // An end tag is the current event; after an empty-element tag the event is empty and already
    // stands behind the tag, where the line is known.
    if (!context || length < 0 || index < static_cast<XML_Index>(replayedBytes_) || offset + length > size)
        return;
    // The line behind an end tag is known only when the tag holds no line break.
    const std::string_view tag(context + offset, static_cast<std::size_t>(length));
    if (tag.find_first_of("\r\n") != std::string_view::npos) return;
    const unsigned long long end = parserStart_ + static_cast<unsigned long long>(index) + length - replayedBytes_;
    if (end <= blockStart_) return;  // before the block at hand: those bytes are gone
    restartAt_ = end;
    restartLine_ = CurrentLine();
    XML_StopParser(parser_, XML_FALSE);
}

bool QMXmlParsingContext::Restart() {
    XML_ParserFree(parser_);
    parser_ = nullptr;
    memory_.Reset();
    std::vector<const QMXmlNode*> open;
    for (const QMXmlNode* node = current_; node; node = node->GetParent()) open.push_back(node);
    std::string tags;
    for (auto node = open.rbegin(); node != open.rend(); ++node) {
        tags += '<';
        for (const wchar_t* c = (*node)->GetName().c_str(); *c; ++c) AppendUtf8(tags, static_cast<unsigned long>(*c));
        tags += '>';
    }
    CreateParser();
    XML_SetEncoding(parser_, "UTF-8");
    parserStart_ = restartAt_;
    parserLine_ = restartLine_;
    replayedBytes_ = tags.size();
    replayedStarts_ = static_cast<int>(open.size());
    endsThisParser_ = 0;
    restartAt_ = 0;
    return XML_Parse(parser_, tags.data(), static_cast<int>(tags.size()), XML_FALSE) == XML_STATUS_OK &&
           replayedStarts_ == 0;
}

void QMXmlParsingContext::RecordError() {
    errorLine_ = CurrentLine();
    if (exception_) {
        try {
            std::rethrow_exception(exception_);
        } catch (const std::bad_alloc&) {
            errorText_ = "out of memory";
        } catch (const std::exception& error) {
            errorText_ = error.what();
        } catch (...) {
            errorText_ = "unexpected error";
        }
        return;
    }
    if (stopped_) {
        errorText_ = stopReason_;
        return;
    }
    const XML_LChar* description = XML_ErrorString(XML_GetErrorCode(parser_));
    errorText_ = description ? description : "unknown error";
}

void QMXmlParsingContext::Stop(const char* reason) {
    if (stopped_) return;
    stopped_ = true;
    stopReason_ = reason;
    XML_StopParser(parser_, XML_FALSE);
}

template <typename Body>
void QMXmlParsingContext::Guarded(void* userData, Body body) {
    auto& context = *static_cast<QMXmlParsingContext*>(userData);
    if (context.stopped_) return;
    try {
        body(context);
    } catch (...) {
        context.exception_ = std::current_exception();
        context.Stop("exception");
    }
}

void QMXmlParsingContext::OnStartElement(void* userData, const XML_Char* name,
                                         const XML_Char** attributes) {
    auto& context = *static_cast<QMXmlParsingContext*>(userData);
    if (context.replayedStarts_ > 0) {  // the element is open already
        --context.replayedStarts_;
        return;
    }
    Guarded(userData, [&](QMXmlParsingContext& c) { c.StartElement(name, attributes); });
}

void QMXmlParsingContext::OnEndElement(void* userData, const XML_Char*) {
    Guarded(userData, [&](QMXmlParsingContext& c) { c.EndElement(); });
}

void QMXmlParsingContext::OnCharacterData(void* userData, const XML_Char* text, int length) {
    Guarded(userData, [&](QMXmlParsingContext& c) { c.CharacterData(text, length); });
}

void QMXmlParsingContext::OnStartCdata(void* userData) {
    Guarded(userData, [&](QMXmlParsingContext& c) { c.StartCdata(); });
}

void QMXmlParsingContext::OnEndCdata(void* userData) {
    Guarded(userData, [&](QMXmlParsingContext& c) { c.EndCdata(); });
}

void QMXmlParsingContext::OnComment(void* userData, const XML_Char* text) {
    Guarded(userData, [&](QMXmlParsingContext& c) { c.Comment(text); });
}

void QMXmlParsingContext::OnDefault(void* userData, const XML_Char* text, int length) {
    Guarded(userData, [&](QMXmlParsingContext& c) { c.Declaration(text, length); });
}

// A document type may declare entities and default attributes that a new parser would not
// know: such documents are read by one parser.
void QMXmlParsingContext::OnStartDoctype(void* userData, const XML_Char*, const XML_Char*,
                                         const XML_Char*, int) {
    static_cast<QMXmlParsingContext*>(userData)->doctypeSeen_ = true;
}

// Single-byte encodings that expat does not know itself, through the toolkit's converter.
// Bytes the converter cannot map alone stay invalid in the table.
int QMXmlParsingContext::OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    try {
        wxCSConv converter(wxString::FromUTF8(name));
        if (!converter.IsOk()) return XML_STATUS_ERROR;
        info->map[0] = 0;
        for (int byte = 1; byte < 256; ++byte) {
            const char in = static_cast<char>(byte);
            wchar_t out[2] = {0, 0};
            std::size_t count = converter.ToWChar(out, 2, &in, 1);
            bool mapped = count == 1 && out[0] > 0 && out[0] <= 0xFFFF;
            info->map[byte] = mapped ? static_cast<int>(out[0]) : -1;
        }
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    } catch (...) {
        return XML_STATUS_ERROR;
    }
}

void QMXmlParsingContext::StartElement(const XML_Char* name, const XML_Char** attributes) {
    FlushText(false);
    if (depth_ >= MaxDepth) {
        Stop("elements nested too deeply");
        return;
    }
    bool namesSurvive = NameSurvivesSaving(name);
    for (int i = 0; namesSurvive && attributes[i]; i += 2) namesSurvive = NameSurvivesSaving(attributes[i]);
    if (!namesSurvive) {
        Stop("a name that cannot be saved in UTF-8");
        return;
    }
    std::unique_ptr<QMXmlNode> element(MakeNode(QMXmlElementNode, Wide(name, std::strlen(name)), L""));
    for (int i = 0; attributes[i]; i += 2) {
        ZTPStr attributeName(Wide(attributes[i], std::strlen(attributes[i])));
        RequireLength(attributeName, wideLength_);
        const wchar_t* value = Wide(attributes[i + 1], std::strlen(attributes[i + 1]));
        auto property = std::make_unique<QMXmlProperty>(attributeName, value);
        RequireLength(property->GetValue(), wideLength_);
        element->AddProperty(property.release());
    }
    QMXmlNode* made = element.get();
    if (root_) {
        previousSiblings_.push_back(current_->GetLastChild());
        current_->AddChild(element.release());
    } else {
        root_ = std::move(element);
    }
    current_ = made;
    ++depth_;
    childSeen_ = false;
}

// ASCII names mean the same in every encoding; any other name is tried once as an element of a
// UTF-8 document.
bool QMXmlParsingContext::NameSurvivesSaving(const XML_Char* name) {
    const std::string_view text(name);
    bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) return true;
    if (text.size() > INT_MAX / 2) return false;
    auto checked = checkedNames_.find(std::string(text));
    if (checked != checkedNames_.end()) return checked->second;
    const std::string probe = "<" + std::string(text) + "/>";
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) throw std::bad_alloc();
    const bool accepted =
        XML_Parse(parser, probe.data(), static_cast<int>(probe.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    checkedNames_.emplace(text, accepted);
    return accepted;
}

void QMXmlParsingContext::EndElement() {
    FlushText(true);
    if (!current_) return;
    QMXmlNode* ended = current_;
    current_ = current_->GetParent();
    --depth_;
    childSeen_ = true;
    if (!current_) return;
    QMXmlNode* before = previousSiblings_.back();
    previousSiblings_.pop_back();
    if (current_->GetLastChild() == ended && handOff_ && handOff_(*ended)) {
        std::unique_ptr<QMXmlNode> element(current_->DetachLastChild(before));
        HandOff(std::move(element), current_);
    }
    MarkRestart();
}

void QMXmlParsingContext::CharacterData(const XML_Char* text, int length) {
    if (cdataChunks_) {
        cdataChunks_->AppendNew();
        cdataChunks_->Current().assign(text, static_cast<std::size_t>(length));
    } else {
        pendingText_.append(text, static_cast<std::size_t>(length));
    }
}

void QMXmlParsingContext::FlushText(bool elementEnds) {
    if (pendingText_.empty()) return;
    bool blank = pendingText_.find_first_not_of(" \t\r\n") == std::string::npos;
    if (current_ && (!blank || (elementEnds && !childSeen_))) {
        if (pendingText_.size() > BlockSize) {
            current_->AddChild(MakeLongTextNode());
        } else {
            const wchar_t* text = Wide(pendingText_.data(), pendingText_.size());
            current_->AddChild(MakeNode(QMXmlTextNode, L"text", text));
        }
    }
    pendingText_.clear();
    // A long text leaves large buffers behind; they are not kept beside the tree.
    if (pendingText_.capacity() > BlockSize) std::string().swap(pendingText_);
    if (wideBuffer_.size() > BlockSize) std::vector<wchar_t>().swap(wideBuffer_);
}

void QMXmlParsingContext::StartCdata() {
    FlushText(false);
    childSeen_ = true;
    cdataChunks_ = std::make_unique<QMXmlCdataChunks>();
}

void QMXmlParsingContext::EndCdata() {
    auto section = std::make_unique<QMXmlNode>(QMXmlCdataNode, L"CDATA");
    section->SetChunks(std::move(cdataChunks_));
    if (!current_) return;
    if (cdataReader_)
        HandOff(std::move(section), current_);
    else
        current_->AddChild(section.release());
}

namespace {

bool SameNode(const QMXmlNode& a, const QMXmlNode& b) {
    return a.GetType() == b.GetType() && a.GetName() == b.GetName().c_str() &&
           a.GetContent() == b.GetContent().c_str();
}

}  // namespace

// Nodes handed off one after another mostly share their ancestors, so the copies of the
// ancestors are kept and reused while they match (type, name and content are all a copy holds).
// Readers only read the chain and take contents from the node handed off; a chain whose root
// a reader replaced is built anew.
QMXmlNode* QMXmlParsingContext::SectionChain(const QMXmlNode* parent) {
    if (sectionLeaf_ && section_.GetRoot() == sectionRoot_) {
        const QMXmlNode* copy = sectionLeaf_;
        const QMXmlNode* above = parent;
        while (copy && above && SameNode(*copy, *above)) {
            copy = copy->GetParent();
            above = above->GetParent();
        }
        if (!copy && !above) {
            while (QMXmlNode* left = sectionLeaf_->DetachLastChild()) delete left;
            return sectionLeaf_;
        }
    }
    std::unique_ptr<QMXmlNode> chain;
    QMXmlNode* deepest = nullptr;
    for (const QMXmlNode* above = parent; above; above = above->GetParent()) {
        auto made = std::make_unique<QMXmlNode>(above->GetType(), above->GetName(), above->GetContent());
        if (!deepest) deepest = made.get();
        if (chain) made->AddChild(chain.release());
        chain = std::move(made);
    }
    sectionRoot_ = chain.get();
    sectionLeaf_ = deepest;
    section_.SetRoot(chain.release());
    return deepest;
}

void QMXmlParsingContext::HandOff(std::unique_ptr<QMXmlNode> node, const QMXmlNode* parent) {
    QMXmlNode* leaf = SectionChain(parent);
    if (!leaf) return;
    leaf->AddChild(node.release());
    cdataReader_(section_);
    // What the reader left of the node goes now, not with the next one.
    if (section_.GetRoot() == sectionRoot_)
        while (QMXmlNode* left = leaf->DetachLastChild()) delete left;
}

void QMXmlParsingContext::Comment(const XML_Char* text) {
    FlushText(false);
    if (!current_) return;
    current_->AddChild(MakeNode(QMXmlCommentNode, L"comment", Wide(text, std::strlen(text))));
    childSeen_ = true;
}

void QMXmlParsingContext::Declaration(const XML_Char* text, int length) {
    std::string_view data(text, static_cast<std::size_t>(length));
    if (data.size() < 7 || data.substr(0, 6) != "<?xml ") return;
    std::string_view value;
    if (DeclarationValue(data.substr(6), "encoding", value)) encoding_ = Wide(value.data(), value.size());
    if (DeclarationValue(data.substr(6), "version", value)) version_ = Wide(value.data(), value.size());
}

const wchar_t* QMXmlParsingContext::Wide(const char* text, std::size_t length) {
    if (wideBuffer_.size() < length + 1) wideBuffer_.resize(length + 1);
    wideLength_ = Decode(text, length, wideBuffer_.data());
    return wideBuffer_.data();
}

// out has room for length + 1 characters; the result is the number written before the NUL.
std::size_t QMXmlParsingContext::Decode(const char* text, std::size_t length, wchar_t* out) {
    // Latin text, nearly all of a document, is decoded here; longer sequences go to the
    // toolkit's converter.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t in = 0;
    std::size_t count = 0;
    while (in < length) {
        const unsigned char lead = bytes[in];
        if (lead < 0x80) {
            out[count++] = lead;
            ++in;
        } else if (lead >= 0xC2 && lead <= 0xDF && in + 1 < length && (bytes[in + 1] & 0xC0) == 0x80) {
            out[count++] = static_cast<wchar_t>(((lead & 0x1F) << 6) | (bytes[in + 1] & 0x3F));
            in += 2;
        } else {
            break;
        }
    }
    if (in == length) {
        out[count] = 0;
        return count;
    }
    count = 0;
    if (length > 0) {
        count = wxConvUTF8.ToWChar(out, length + 1, text, length);
        if (count == wxCONV_FAILED) throw std::runtime_error("invalid UTF-8 from the parser");
    }
    out[count] = 0;
    return count;
}

// A long text is decoded straight into the string the node keeps, and its bytes are let go
// before the node is made, so the text never stands three times in memory. The bytes grew by
// doubling and may hold nearly as much again unused; that room goes before the wide text is
// claimed, so the bytes and the wide text stand together at their own sizes only.
QMXmlNode* QMXmlParsingContext::MakeLongTextNode() {
    pendingText_.shrink_to_fit();
    ZTPStr text;
    if (!text.Append(L"", static_cast<unsigned>(std::min<std::size_t>(pendingText_.size(), UINT_MAX))) ||
        text.Capacity() < pendingText_.size())
        throw std::length_error("text too long");
    const std::size_t count = Decode(pendingText_.data(), pendingText_.size(), text.Buffer());
    std::string().swap(pendingText_);
    text.Append(L"", 0);  // takes the length from what was written into the buffer
    RequireLength(text, count);
    auto node = std::make_unique<QMXmlNode>(QMXmlTextNode, L"text");
    node->SetContent(std::move(text));
    return node.release();
}

QMXmlNode* QMXmlParsingContext::MakeNode(QMXmlNodeType type, const wchar_t* name,
                                         const wchar_t* content) {
    std::size_t nameLength = std::wcslen(name);
    std::size_t contentLength = std::wcslen(content);
    auto node = std::make_unique<QMXmlNode>(type, name, content);
    RequireLength(node->GetName(), nameLength);
    RequireLength(node->GetContent(), contentLength);
    return node.release();
}
