#pragma once
// The legend settings and the label elements of a diagram element. With a reference (the state
// before a change) the writers write only what differs, and the readers change only the fields
// the element names: recorded legend and label commands carry exactly their change.

#include "document/DiagDataBaseObj.h"
#include "document/LabelObj.h"
#include "document/QMXmlNode.h"
#include "document/XmlReadContext.h"

// "FontLegend", "LegendFrame", "LegX", "LegY".
void WriteLegendXml(const DiagDataBaseObj& settings, QMXmlNode& parent,
                    const DiagDataBaseObj* reference = nullptr);
void ReadLegendXml(DiagDataBaseObj& settings, const QMXmlNode& element);

// One element "Label" + (position + 1) per label that has something to write. The reference is
// used only when it holds as many labels as the list; an unchanged label leaves no element.
void WriteLabelsXml(const LabelArrObj& labels, QMXmlNode& parent,
                    const LabelArrObj* reference = nullptr);
// Reads a label element into label n - 1 of the list, appending default labels up to it.
bool ReadLabelXml(LabelArrObj& labels, const QMXmlNode& element, long long n,
                  XmlReadContext& context);

// The reference rule's comparison of fonts: face name, size, style and colour.
bool FontsDiffer(const FontRec& a, const FontRec& b);
