#pragma once
// An XML file as a tree of QMXmlNode under one root: loaded with expat, written by our own
// writer (two blanks of indentation per level, a text child on the line of its element).

#include "document/QMXmlNode.h"
#include "expr/FastString.h"

#include <functional>
#include <iosfwd>
#include <memory>

class QMXmlDocument {
public:
    // While a file is loaded, each CDATA section goes to the reader as soon as it ends instead
    // of into the tree: the reader receives a document whose root is a chain of copies of the
    // section's ancestors (type, name and content only) from the root down to the element that
    // holds the section, with the section as that element's only child. Whatever the reader
    // leaves in the chain is destroyed afterwards. The reader may throw: the load then fails.
    using CdataReader = std::function<void(QMXmlDocument& section)>;
    // Asked as each element ends (its ancestors reachable through GetParent): true hands the
    // element with everything inside it to the reader in the same way, as the only child of
    // the chain's last copy, and takes it out of the tree. A reader of a large file sees it in
    // bits this way and the whole tree never exists at once.
    using HandOffFilter = std::function<bool(const QMXmlNode& element)>;

    explicit QMXmlDocument(CdataReader cdataReader = nullptr, HandOffFilter handOff = nullptr);
    ~QMXmlDocument();
    QMXmlDocument(const QMXmlDocument&) = delete;
    QMXmlDocument& operator=(const QMXmlDocument&) = delete;

    // Parses the stream in blocks of 65535 bytes. On success the document takes the new tree
    // and the declaration's version (empty without a declaration) and encoding ("UTF-8"
    // without one). On failure the error is logged with its line, the result is false and the
    // document keeps its previous tree, version and encoding.
    bool Load(std::istream& input);

    // Writes the declaration, the root and a final line break, always as UTF-8. CDATA chunk
    // lists are released once written (unless releaseCdata is false), so a section is written
    // once. False when there is no root (nothing is written) or when the stream fails.
    bool Save(std::ostream& output, bool releaseCdata = true);

    QMXmlNode* GetRoot() const { return root_.get(); }
    // Takes ownership of the new root and destroys the old tree.
    void SetRoot(QMXmlNode* root) { root_.reset(root); }
    QMXmlNode* DetachRoot() { return root_.release(); }

    const ZTPStr& GetVersion() const { return version_; }
    void SetVersion(const wchar_t* version) { version_ = version; }
    const ZTPStr& GetEncoding() const { return encoding_; }
    void SetEncoding(const wchar_t* encoding) { encoding_ = encoding; }

private:
    ZTPStr version_{L"1.0"};
    ZTPStr encoding_{L"utf-8"};
    std::unique_ptr<QMXmlNode> root_;
    CdataReader cdataReader_;
    HandOffFilter handOff_;
};
