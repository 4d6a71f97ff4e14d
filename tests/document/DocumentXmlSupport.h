#pragma once
// Building, writing and parsing document fragments in tests.

#include "XmlTestSupport.h"
#include "document/QMXmlDocument.h"
#include "document/QMXmlNode.h"

#include <functional>
#include <memory>
#include <regex>
#include <string>

// The XML of an element that fill builds, without the declaration.
inline std::string FragmentXml(const wchar_t* name, const std::function<void(QMXmlNode&)>& fill) {
    QMXmlDocument document;
    auto* root = new QMXmlNode(QMXmlElementNode, name);
    document.SetRoot(root);
    fill(*root);
    std::string text = SaveText(document);
    return text.substr(text.find('\n') + 1);
}

// Parsed without a CDATA reader, so binary data stays in the tree as the readers expect it from
// a recorded command.
inline std::unique_ptr<QMXmlDocument> ParseFragment(const std::string& xml) {
    auto document = std::make_unique<QMXmlDocument>();
    EXPECT_TRUE(LoadText(*document, xml)) << xml;
    return document;
}

inline std::string MaskDate(const std::string& xml) {
    return std::regex_replace(xml, std::regex("date=\"[^\"]*\""), "date=\"D\"");
}

inline int ChildCount(const std::string& xml, const std::string& name) {
    int n = 0;
    for (std::size_t at = 0; (at = xml.find("<" + name, at)) != std::string::npos; ++at) ++n;
    return n;
}
