#pragma once
// One attribute of an XML element. An element owns its attributes, which form a chain in the
// order they were added.

#include "expr/FastString.h"

class QMXmlProperty {
public:
    QMXmlProperty(const wchar_t* name, const wchar_t* value) : name_(name), value_(value) {}
    QMXmlProperty(const QMXmlProperty&) = delete;
    QMXmlProperty& operator=(const QMXmlProperty&) = delete;

    const ZTPStr& GetName() const { return name_; }
    const ZTPStr& GetValue() const { return value_; }
    void SetValue(const wchar_t* value) { value_ = value; }
    QMXmlProperty* GetNext() const { return next_; }

private:
    friend class QMXmlNode;

    ZTPStr name_;
    ZTPStr value_;
    QMXmlProperty* next_ = nullptr;
};
