#pragma once
// The document file: an XML tree under "Quarvelmatix_Document" holding the function lines, the
// four entry-field histories, the solve templates, the editor state, the approximation data and
// one element per diagram, picture and equations window.

#include "document/DiagDataArrObj.h"
#include "document/QMDaten.h"
#include "document/QMXmlDocument.h"
#include "document/XmlReadContext.h"

#include <iosfwd>

// Writes the document's tree a part at a time, each part dropped once written, so that memory
// stays small whatever the document's size; the diagrams come from the list passed in. Releases
// the bytes of the pictures written. False when the stream fails or memory runs out.
bool WriteDocumentXml(QMDaten& data, std::ostream& output, const DiagDataPtArrObj& diagrams);

// Parses the stream and reads it into the data; binary data is decoded as each CDATA section
// ends. The data changes only when the whole file was read: false (the data as it was) for a
// file that does not parse, whose root is not "Quarvelmatix_Document" (foreignRoot tells this
// case apart: well-formed XML of another kind) or that needs more memory than there is.
bool LoadDocumentXml(QMDaten& data, std::istream& input);
bool LoadDocumentXml(QMDaten& data, std::istream& input, bool& foreignRoot);

// Walks a parsed tree into the data, adding to what it holds. Reads nothing unless the root is
// "Quarvelmatix_Document"; skips unknown elements; checks no version.
void ReadDocumentXml(QMDaten& data, QMXmlDocument& document, XmlReadContext& context);
void ReadDocumentXml(QMDaten& data, QMXmlDocument& document);
