#include "document/QMXmlNode.h"

QMXmlNode::QMXmlNode(QMXmlNode* parent, QMXmlNodeType type, const wchar_t* name,
                     const wchar_t* content, QMXmlProperty* properties, QMXmlNode* next)
    : type_(type), name_(name), content_(content) {
    if (properties) AddProperty(properties);
    if (parent)
        parent->AddChild(this);
    else
        next_ = next;
}

QMXmlNode::QMXmlNode(QMXmlNodeType type, const wchar_t* name, const wchar_t* content)
    : type_(type), name_(name), content_(content) {}

QMXmlNode::~QMXmlNode() {
    DeleteChildren();
    for (QMXmlProperty* property = properties_; property;) {
        QMXmlProperty* next = property->next_;
        delete property;
        property = next;
    }
}

void QMXmlNode::DeleteChildren() {
    for (QMXmlNode* child = children_; child;) {
        QMXmlNode* next = child->next_;
        delete child;
        child = next;
    }
    children_ = nullptr;
    lastChild_ = nullptr;
}

void QMXmlNode::AddChild(QMXmlNode* child) {
    if (lastChild_)
        lastChild_->next_ = child;
    else
        children_ = child;
    lastChild_ = child;
    child->parent_ = this;
    child->next_ = nullptr;
}

QMXmlNode* QMXmlNode::DetachLastChild() {
    QMXmlNode* before = nullptr;
    for (QMXmlNode* child = children_; child && child != lastChild_; child = child->next_) before = child;
    return DetachLastChild(before);
}

QMXmlNode* QMXmlNode::DetachLastChild(QMXmlNode* before) {
    QMXmlNode* last = lastChild_;
    if (!last) return nullptr;
    if (before ? before->next_ != last : children_ != last) return DetachLastChild();
    if (before)
        before->next_ = nullptr;
    else
        children_ = nullptr;
    lastChild_ = before;
    last->parent_ = nullptr;
    last->next_ = nullptr;
    return last;
}

void QMXmlNode::AddProperty(const wchar_t* name, const wchar_t* value) {
    AddProperty(new QMXmlProperty(name, value));
}

void QMXmlNode::AddProperty(QMXmlProperty* property) {
    if (!property) return;
    if (lastProperty_)
        lastProperty_->next_ = property;
    else
        properties_ = property;
    lastProperty_ = property;
    while (lastProperty_->next_) lastProperty_ = lastProperty_->next_;
}
