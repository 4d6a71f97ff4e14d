#pragma once
// Loading and saving XML from strings in tests.

#include "document/QMXmlDocument.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <sstream>
#include <string>

inline bool LoadText(QMXmlDocument& document, const std::string& text) {
    std::istringstream in(text);
    return document.Load(in);
}

inline std::string SaveText(QMXmlDocument& document) {
    std::ostringstream out;
    EXPECT_TRUE(document.Save(out));
    return out.str();
}

inline std::string Utf8(const wchar_t* text) { return wxString(text).utf8_string(); }

// The n-th child (from 0) of a node, or null.
inline QMXmlNode* Child(const QMXmlNode* node, int n) {
    QMXmlNode* child = node ? node->GetChildren() : nullptr;
    while (child && n-- > 0) child = child->GetNext();
    return child;
}

inline int CountChildren(const QMXmlNode* node) {
    int n = 0;
    for (QMXmlNode* child = node->GetChildren(); child; child = child->GetNext()) ++n;
    return n;
}
