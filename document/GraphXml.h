#pragma once
// The graph element inside a diagram element: the points (or the path of the value file the
// graph is linked to) and the drawing attributes. With a reference graph the writer writes only
// what differs from it, and the reader changes only what the element names, so that recorded
// graph commands carry exactly their change.

#include "document/QMXmlNode.h"
#include "document/XmlReadContext.h"
#include "expr/GraphDataObj.h"
#include "expr/GraphManagerObj.h"

// One element "Graph" + (position + 1) per graph, in list order.
bool WriteGraphsXml(const GraphManagerObj& graphs, QMXmlNode& parent);
bool WriteGraphXml(const GraphDataObj& graph, QMXmlNode& element,
                   const GraphDataObj* reference = nullptr);

// Reads the element into graph n - 1 (appending default graphs up to it) and loads its value
// file when it names one; a file that cannot be read leaves two points at (0, 0) and the name
// "FILE NOT FOUND".
bool ReadGraphElementXml(GraphManagerObj& graphs, QMXmlNode& element, long long n,
                         XmlReadContext& context);
bool ReadGraphElementXml(GraphManagerObj& graphs, QMXmlNode& element, long long n);
// Children that are missing leave their fields alone. The point count never exceeds the
// values held (nor the graph list's cap of points).
bool ReadGraphXml(GraphDataObj& graph, QMXmlNode& element, bool consume = true);
