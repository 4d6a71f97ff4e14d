#pragma once
// The equations-window element of a document.

#include "document/EquationsObj.h"
#include "document/QMXmlNode.h"

void WriteEquationsXml(const EquationsObj& equations, QMXmlNode& element);
void ReadEquationsXml(EquationsObj& equations, const QMXmlNode& element);
