#pragma once
// Doubles in diagram and label elements: six significant digits with an SI prefix letter in
// the file notation (" 1.00000 ", " 500.000m"), read back with prefix letters and units.

#include "document/QMXmlNode.h"

QMXmlNode* AppendXmlNumber(QMXmlNode& parent, const wchar_t* name, double value);
// The text AppendXmlNumber writes, formatted afresh (it keeps the texts of recent values).
void FormatXmlNumber(ZTPStr& text, double value);
// 0 when the text holds no number or the number overflows.
double XmlElementNumber(const QMXmlNode& element);
