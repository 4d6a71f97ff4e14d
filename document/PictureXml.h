#pragma once
// The picture element of a document: window rectangle, type, size and the picture's bytes.

#include "document/PictureObj.h"
#include "document/QMXmlNode.h"

// Appends the children and releases the picture's bytes (Size becomes 0).
void WritePictureXml(PictureObj& picture, QMXmlNode& element);
// Reads the children that are present. A data child without a CDATA section leaves the bytes
// alone, so the element can be read once for its data and once for the rest. Size never
// exceeds the bytes held. consume: false keeps the data in the tree.
void ReadPictureXml(PictureObj& picture, QMXmlNode& element, bool consume = true);
