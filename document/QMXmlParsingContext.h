#pragma once
// The state of one load of an XML file: the tree being built by expat's callbacks, the
// declaration's version and encoding, the open CDATA section and the first error.

#include "document/QMXmlDocument.h"
#include "document/QMXmlNode.h"
#include "document/XmlParserMemory.h"
#include "expr/FastString.h"

#include <expat.h>

#include <exception>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QMXmlParsingContext {
public:
    QMXmlParsingContext(const QMXmlDocument::CdataReader& cdataReader,
                        QMXmlDocument::HandOffFilter handOff = nullptr);
    ~QMXmlParsingContext();
    QMXmlParsingContext(const QMXmlParsingContext&) = delete;
    QMXmlParsingContext& operator=(const QMXmlParsingContext&) = delete;

    // False on any failure: malformed input, a read error, too deep nesting, no memory, or an
    // exception from the CDATA reader.
    bool Parse(std::istream& input);

    std::unique_ptr<QMXmlNode> TakeRoot() { return std::move(root_); }
    const ZTPStr& Version() const { return version_; }
    const ZTPStr& Encoding() const { return encoding_; }
    // The error's description (UTF-8) and line.
    const std::string& ErrorText() const { return errorText_; }
    unsigned long ErrorLine() const { return errorLine_; }
    // How many parsers in turn read the input.
    unsigned Parsers() const { return parsers_; }

    static constexpr std::size_t BlockSize = 65535;
    // expat keeps every distinct element name it meets until the parser is freed, and documents
    // number their elements ("Function1", "Function2", ...): one parser over a million lines
    // spends most of its time in that ever larger table. So after this many element ends a new
    // parser takes over where the last one stopped.
    static constexpr unsigned ElementsPerParser = 1024;
    static constexpr std::size_t MaxReplayedBytes = 16384;
    // Deeper trees are refused so that no recursive walk over a loaded tree runs out of stack.
    static constexpr int MaxDepth = 1000;

private:
    // Runs a callback body; an exception or an earlier failure stops the parser instead of
    // crossing expat's C frames.
    template <typename Body>
    static void Guarded(void* userData, Body body);

    static void OnStartElement(void* userData, const XML_Char* name, const XML_Char** attributes);
    static void OnEndElement(void* userData, const XML_Char* name);
    static void OnCharacterData(void* userData, const XML_Char* text, int length);
    static void OnStartCdata(void* userData);
    static void OnEndCdata(void* userData);
    static void OnComment(void* userData, const XML_Char* text);
    static void OnDefault(void* userData, const XML_Char* text, int length);
    static void OnStartDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int);
    static int OnUnknownEncoding(void* data, const XML_Char* name, XML_Encoding* info);

    void StartElement(const XML_Char* name, const XML_Char** attributes);
    // Whether a name read here is one the reader also accepts from the UTF-8 file a save writes:
    // a few letters count as name characters in ISO-8859-1 only.
    bool NameSurvivesSaving(const XML_Char* name);
    void EndElement();
    void CharacterData(const XML_Char* text, int length);
    void StartCdata();
    void EndCdata();
    void Comment(const XML_Char* text);
    void Declaration(const XML_Char* text, int length);

    // Ends the run of character data collected since the last markup. Blank runs are
    // indentation and dropped, except when they are the whole content of an element.
    void FlushText(bool elementEnds);
    // Gives the node to the reader below copies of parent and its ancestors.
    void HandOff(std::unique_ptr<QMXmlNode> node, const QMXmlNode* parent);
    // The copies of parent and its ancestors with nothing below them; its deepest copy.
    QMXmlNode* SectionChain(const QMXmlNode* parent);
    // The text as a NUL-terminated wide text in a buffer that the next call reuses.
    const wchar_t* Wide(const char* text, std::size_t length);
    static std::size_t Decode(const char* text, std::size_t length, wchar_t* out);
    QMXmlNode* MakeLongTextNode();
    QMXmlNode* MakeNode(QMXmlNodeType type, const wchar_t* name, const wchar_t* content);
    void Stop(const char* reason);
    bool ReadBlocks(std::istream& input);
    void RecordError();
    unsigned long CurrentLine() const;
    void CreateParser();
    // Marks the end of the element just ended as the place for a new parser, when a new one
    // can go on from there exactly as this one would.
    void MarkRestart();
    bool CanRestart() const;
    // Frees the parser, makes a new one and hands it the open elements' start tags.
    bool Restart();

    XmlParserMemory memory_;  // the parser's small blocks
    XML_Parser parser_ = nullptr;
    // Where the input the current parser got begins, and the line there; the start tags a new
    // parser is given first come before that.
    unsigned long long parserStart_ = 0;
    unsigned long parserLine_ = 1;
    std::size_t replayedBytes_ = 0;
    int replayedStarts_ = 0;  // start tags still to come from the replay, not from the input
    unsigned endsThisParser_ = 0;
    unsigned parsers_ = 0;
    unsigned long long blockStart_ = 0;  // of the block being parsed
    unsigned long long restartAt_ = 0;   // 0: go on with this parser
    unsigned long restartLine_ = 1;
    bool utf8Input_ = false;
    bool doctypeSeen_ = false;
    std::unique_ptr<QMXmlNode> root_;
    QMXmlNode* current_ = nullptr;
    // For each open element below the root, the sibling in front of it: handing an element
    // off unlinks it without walking its parent's children.
    std::vector<QMXmlNode*> previousSiblings_;
    int depth_ = 0;
    std::string pendingText_;
    bool childSeen_ = false;
    ZTPStr encoding_{L"UTF-8"};
    ZTPStr version_;
    std::unique_ptr<QMXmlCdataChunks> cdataChunks_;
    const QMXmlDocument::CdataReader& cdataReader_;
    std::unordered_map<std::string, bool> checkedNames_;
    QMXmlDocument::HandOffFilter handOff_;
    QMXmlDocument section_;               // what the reader is given
    QMXmlNode* sectionRoot_ = nullptr;  // of the chain in section_ as built
    QMXmlNode* sectionLeaf_ = nullptr;
    std::vector<wchar_t> wideBuffer_;
    std::size_t wideLength_ = 0;  // of the text last converted into it
    bool stopped_ = false;
    const char* stopReason_ = "";
    std::exception_ptr exception_;
    std::string errorText_;
    unsigned long errorLine_ = 0;
};
