#pragma once
// A node of the program's XML tree: an element with attributes and children, a text, a CDATA
// section or a comment. A node owns its children, its attributes and its CDATA chunks; readers
// walk the tree through the first-child and next-sibling links.

#include "document/QMXmlProperty.h"
#include "expr/FastString.h"
#include "expr/KettObj.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum QMXmlNodeType : std::int32_t {
    QMXmlElementNode = 1,
    QMXmlTextNode = 3,
    QMXmlCdataNode = 4,
    QMXmlCommentNode = 5,
};

// The raw bytes of a CDATA section, in the pieces in which the parser delivered them.
using QMXmlCdataChunks = ListObj<std::string>;

class QMXmlNode {
public:
    // With a parent the node becomes the parent's last child and next is ignored; without one
    // the node stays detached and next is only remembered (not owned). The node takes
    // ownership of the attribute chain.
    QMXmlNode(QMXmlNode* parent, QMXmlNodeType type, const wchar_t* name,
              const wchar_t* content = L"", QMXmlProperty* properties = nullptr,
              QMXmlNode* next = nullptr);
    QMXmlNode(QMXmlNodeType type, const wchar_t* name, const wchar_t* content = L"");
    ~QMXmlNode();
    QMXmlNode(const QMXmlNode&) = delete;
    QMXmlNode& operator=(const QMXmlNode&) = delete;

    // Nodes come and go by the hundred while a document is written a part at a time: a freed
    // node is kept for the next one (up to a few thousand per thread) instead of going back to
    // the allocator, whose general bins are slow for blocks of this size.
    static void* operator new(std::size_t size);
    static void operator delete(void* node, std::size_t size) noexcept;

    // Takes ownership; the child must be detached.
    void AddChild(QMXmlNode* child);
    // Unlinks the last child and gives it to the caller; null without children. before: the
    // child in front of it when the caller knows it (null: the last child is the only one),
    // which saves walking the children.
    QMXmlNode* DetachLastChild();
    QMXmlNode* DetachLastChild(QMXmlNode* before);
    // Unlinks the first child and gives it to the caller; null without children.
    QMXmlNode* DetachFirstChild();
    void DeleteChildren();
    void AddProperty(const wchar_t* name, const wchar_t* value);
    // Takes ownership of the attribute and of any attributes chained behind it.
    void AddProperty(QMXmlProperty* property);

    QMXmlNodeType GetType() const { return type_; }
    const ZTPStr& GetName() const { return name_; }
    const ZTPStr& GetContent() const { return content_; }
    void SetContent(const wchar_t* content) { content_ = content; }
    void SetContent(ZTPStr&& content) { content_ = std::move(content); }
    // The content without a copy; the node's content is empty afterwards.
    ZTPStr TakeContent() { return std::move(content_); }
    QMXmlProperty* GetProperties() const { return properties_; }
    QMXmlNode* GetParent() const { return parent_; }
    QMXmlNode* GetChildren() const { return children_; }
    QMXmlNode* GetLastChild() const { return lastChild_; }
    QMXmlNode* GetNext() const { return next_; }

    // The chunk list of a CDATA section, or null.
    QMXmlCdataChunks* GetChunks() const { return chunks_.get(); }
    std::unique_ptr<QMXmlCdataChunks> TakeChunks() { return std::move(chunks_); }
    void SetChunks(std::unique_ptr<QMXmlCdataChunks> chunks) { chunks_ = std::move(chunks); }

private:
    QMXmlNodeType type_;
    ZTPStr name_;
    ZTPStr content_;
    std::unique_ptr<QMXmlCdataChunks> chunks_;
    QMXmlProperty* properties_ = nullptr;
    QMXmlNode* parent_ = nullptr;
    QMXmlNode* children_ = nullptr;
    QMXmlNode* next_ = nullptr;
    QMXmlNode* lastChild_ = nullptr;
    QMXmlProperty* lastProperty_ = nullptr;  // kept for appending, like the last child
};
