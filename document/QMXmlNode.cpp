#include "document/QMXmlNode.h"

QMXmlNode::QMXmlNode(QMXmlNode* parent, QMXmlNodeType type, const wchar_t* name,
                     const wchar_t* content, QMXmlProperty* properties, QMXmlNode* next)
    : type_(type), name_(name), content_(content), properties_(properties) {
    if (parent)
        parent->AddChild(this);
    else
        next_ = next;
}

QMXmlNode::QMXmlNode(QMXmlNodeType type, const wchar_t* name, const wchar_t* content)
    : type_(type), name_(name), content_(content) {}

QMXmlNode::~QMXmlNode() {
    for (QMXmlNode* child = children_; child;) {
        QMXmlNode* next = child->next_;
        delete child;
        child = next;
    }
    for (QMXmlProperty* property = properties_; property;) {
        QMXmlProperty* next = property->next_;
        delete property;
        property = next;
    }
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

void QMXmlNode::AddProperty(const wchar_t* name, const wchar_t* value) {
    AddProperty(new QMXmlProperty(name, value));
}

void QMXmlNode::AddProperty(QMXmlProperty* property) {
    QMXmlProperty** end = &properties_;
    while (*end) end = &(*end)->next_;
    *end = property;
}
