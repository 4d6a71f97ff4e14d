#pragma once
// The diagram element of a document: settings, both plots with their scales, the helper
// variable, fonts, window rectangle and colour, then the legend, the graphs and the labels.
// With a reference record the settings writer writes only the values that differ from it; the
// reader changes only what the element's children name, so it can run on parts of an element
// (while a document is parsed) and on recorded commands.

#include "document/DiagDataBaseObj.h"
#include "document/DiagDataObj.h"
#include "document/QMXmlNode.h"
#include "document/XmlReadContext.h"

void WriteDiagramXml(const DiagDataObj& diagram, QMXmlNode& element,
                     const DiagDataObj* reference = nullptr);
// "Points" to "Colour"; the groups "Plot0", "Plot1" and "Hi" are written even when empty.
void WriteDiagramSettingsXml(const DiagDataBaseObj& settings, QMXmlNode& parent,
                             const DiagDataBaseObj* reference = nullptr);
void ReadDiagramXml(DiagDataObj& diagram, QMXmlNode& element, XmlReadContext& context);
void ReadDiagramXml(DiagDataObj& diagram, QMXmlNode& element);
