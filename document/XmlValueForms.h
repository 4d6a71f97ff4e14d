#pragma once
// The value forms shared by the elements of a document file: numbered element names, the
// escaping of texts that may hold control characters, simple elements holding one number or
// text, and the font element.

#include "document/FontRec.h"
#include "document/QMXmlNode.h"
#include "expr/FastString.h"

#include <cstdint>

// The value of the decimal digits at the end of a name (wrapping in 32 bits when there are too
// many); 0 when the name does not end in a digit.
int ParseTrailingNumber(const wchar_t* text);

// Control characters c (1 to 31) become c + 127 so that tabs and line ends survive the XML
// file; the writer stores that range as character references. Returns the new length.
unsigned EscapeXmlText(ZTPStr& text);
// Maps 128 to 159 back down by 127. Returns the new length.
unsigned UnescapeXmlText(ZTPStr& text);

// The text of an element as readers take it: the content of its first child node, empty when
// it has none.
const ZTPStr& XmlElementText(const QMXmlNode& element);
// The text read as a decimal integer: blanks skipped, an optional sign, the digits up to the
// first other character, accumulated in 32 bits with wrap-around; 0 without digits.
uint32_t ReadXmlNumber(const wchar_t* text);
inline int32_t XmlElementInt(const QMXmlNode& element) {
    return static_cast<int32_t>(ReadXmlNumber(XmlElementText(element)));
}
inline uint32_t XmlElementUnsigned(const QMXmlNode& element) {
    return ReadXmlNumber(XmlElementText(element));
}

// Simple elements appended to a parent. An empty text gives an element without children.
QMXmlNode* AppendXmlText(QMXmlNode& parent, const wchar_t* name, const wchar_t* text);
QMXmlNode* AppendXmlInt(QMXmlNode& parent, const wchar_t* name, int32_t value);
QMXmlNode* AppendXmlUnsigned(QMXmlNode& parent, const wchar_t* name, uint32_t value);
// A numbered element: the name followed by the number in decimal.
QMXmlNode* AppendXmlGroup(QMXmlNode& parent, const wchar_t* name);
ZTPStr NumberedName(const wchar_t* name, long long number);

// The font element: "Font" (face name), "Size", "Style", "Color", under the font's role name.
QMXmlNode* WriteFontXml(QMXmlNode& parent, const FontRec& font, const wchar_t* name = L"Font");
// Children that are missing leave their fields alone; a face name is cut to 99 characters.
void ReadFontXml(FontRec& font, const QMXmlNode& element);
// The font carried by the first child of a recorded command.
void ReadCommandFontXml(const QMXmlNode& command, FontRec& font);
