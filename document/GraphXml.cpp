/*
 * Turns graphs into XML elements and back, either whole or as the difference from a reference
 * graph. A graph linked to a value file stores the path in place of its numbers; other graphs
 * store them as two Base64 blocks, X and Y. Reading applies the children in document order, each
 * straight to the graph, so the order the writer chose matters for the count and the name. Only
 * after that does the reader of a numbered element import the linked file, or put a placeholder in
 * the graph when the import fails.
 */
#include "document/GraphXml.h"

#include "document/Base64.h"
#include "document/XmlBinaryData.h"
#include "document/XmlEscapedText.h"
#include "document/XmlValueForms.h"
#include "expr/ByteOrder.h"

#include <wx/intl.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Only a pair that compares less or greater differs: a NaN on either side counts as equal.
bool Differ(double a, double b) { return a < b || a > b; }

// Compares the whole lists, not just the first PointCount entries. The length test must come
// first, since the loops index b by the lengths of a.
bool ValuesDiffer(const GraphDataObj& a, const GraphDataObj& b) {
    if (a.X.size() != b.X.size() || a.Y.size() != b.Y.size()) return true;
    for (std::size_t i = 0; i < a.X.size(); ++i)
        if (Differ(a.X[i], b.X[i])) return true;
    for (std::size_t i = 0; i < a.Y.size(); ++i)
        if (Differ(a.Y[i].real(), b.Y[i].real()) || Differ(a.Y[i].imag(), b.Y[i].imag())) return true;
    return false;
}

// The count and both lists can disagree, so the smallest wins and AppendValues never indexes past
// either list: a count of 100 with 80 X and 100 Y values gives 80.
std::size_t StoredPoints(const GraphDataObj& graph) {
    return std::min<std::size_t>({graph.PointCount, graph.X.size(), graph.Y.size()});
}

// The text is encoded into a chunk list, which then moves into a CDATA node below a new element of
// the given name.
void AppendBinary(QMXmlNode& parent, const wchar_t* name, const std::vector<unsigned char>& bytes) {
    auto chunks = std::make_unique<QMXmlCdataChunks>();
    chunks->AppendNew();
    Base64Encode(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                 chunks->Current());
    auto* section = new QMXmlNode(AppendXmlGroup(parent, name), QMXmlCdataNode, L"CDATA");
    section->SetChunks(std::move(chunks));
}

// Writes 8 bytes per X and 16 per Y, the real part before the imaginary one, as TakeYValues
// expects: 3 points make blocks of 24 and 48 bytes. Clearing the buffer keeps its capacity, so the
// one reservation, sized for Y, serves both.
void AppendValues(const GraphDataObj& graph, QMXmlNode& element) {
    const std::size_t n = StoredPoints(graph);
    std::vector<unsigned char> bytes;
    bytes.reserve(n * 16);
    for (std::size_t i = 0; i < n; ++i) ByteOrder::PutF64(bytes, graph.X[i]);
    AppendBinary(element, L"XValuesBase64", bytes);
    bytes.clear();
    for (std::size_t i = 0; i < n; ++i) {
        ByteOrder::PutF64(bytes, graph.Y[i].real());
        ByteOrder::PutF64(bytes, graph.Y[i].imag());
    }
    AppendBinary(element, L"YValuesBase64", bytes);
}

// Keeps negative values out of the file: -1 is written as 65535, and the cast to int16_t in
// ReadGraphXml makes it -1 again.
int32_t Unsigned16(int16_t value) { return static_cast<uint16_t>(value); }

// The decoded bytes become the first values; the count follows them, within the list's cap.
void TakeXValues(GraphDataObj& graph, const std::string& bytes) {
    // The division drops an incomplete last value: 20 bytes give 2 values. The count is set before
    // the loop, because the loop writes by index.
    const unsigned n = static_cast<unsigned>(std::min<std::size_t>(bytes.size() / 8, GraphDataObj::MaxBlockPoints));
    graph.SetPointCount(n);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (unsigned i = 0; i < n; ++i) graph.X[i] = ByteOrder::GetF64(p + 8 * i);
}

// Sets the count just as TakeXValues does, so the block read last decides it: 5 X values followed
// by 3 Y values leave a count of 3.
void TakeYValues(GraphDataObj& graph, const std::string& bytes) {
    const unsigned n = static_cast<unsigned>(std::min<std::size_t>(bytes.size() / 16, GraphDataObj::MaxBlockPoints));
    graph.SetPointCount(n);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (unsigned i = 0; i < n; ++i)
        graph.Y[i] = {ByteOrder::GetF64(p + 16 * i), ByteOrder::GetF64(p + 16 * i + 8)};
}

// A block that cannot be decoded leaves the graph's values and count untouched.
void ReadValues(GraphDataObj& graph, QMXmlNode& child, XmlBinaryForm form, bool y, bool consume) {
    std::string bytes;
    if (!ReadXmlBinary(child, form, bytes, consume)) return;
    if (y)
        TakeYValues(graph, bytes);
    else
        TakeXValues(graph, bytes);
}

void ReadAxisIndex(GraphDataObj& graph, const QMXmlNode& child, bool y) {
    const int plot = ParseTrailingNumber(child.GetName());
    // The number ending the element's name indexes a two-entry array, so a name such as
    // "YAxisIndex7" is ignored.
    if (plot < 0 || plot > 1) return;
    auto index = static_cast<unsigned char>(XmlElementUnsigned(child));
    (y ? graph.YAxisIndex : graph.XAxisIndex)[plot] = index;
}

// Two points must exist before they are assigned, hence the count first.
void MarkMissingFile(GraphDataObj& graph) {
    graph.SetPointCount(2);
    graph.X[0] = graph.X[1] = 0.0;
    graph.Y[0] = graph.Y[1] = 0.0;
    graph.SetName(wxGetTranslation(L"FILE NOT FOUND").wc_str());
}

}  // namespace

// Without a reference every test passes at its null check, so r is not dereferenced. The result is
// true in all cases.
bool WriteGraphXml(const GraphDataObj& graph, QMXmlNode& element, const GraphDataObj* reference) {
    const GraphDataObj* r = reference;
    if (!r || r->PointCount != graph.PointCount)
        AppendXmlUnsigned(element, L"Points", static_cast<uint32_t>(graph.PointCount));
    // Name goes out before FileName: the reader takes a name only while the graph lacks a path or
    // a name, so a new graph gets its name before the path arrives.
    if (!r || std::wcscmp(r->Name, graph.Name) != 0) AppendXmlText(element, L"Name", graph.Name);
    if (!r || r->YAxisIndex[0] != graph.YAxisIndex[0])
        AppendXmlInt(element, L"YAxisIndex0", graph.YAxisIndex[0]);
    if (!r || r->YAxisIndex[1] != graph.YAxisIndex[1])
        AppendXmlInt(element, L"YAxisIndex1", graph.YAxisIndex[1]);
    // A linked graph never writes its values, even when they differ from the reference, since the
    // path stands for them.
    if (graph.FileName[0] != 0) {
        if (!r || std::wcscmp(r->FileName, graph.FileName) != 0)
            XmlEscapedText::Append(element, L"FileName", graph.FileName.c_str());
    } else if (!r || r->PointCount != graph.PointCount || ValuesDiffer(graph, *r)) {
        // Both blocks are written even if a single value changed.
        AppendValues(graph, element);
    }
    if (!r || r->Symbol != graph.Symbol) AppendXmlInt(element, L"Symbol", Unsigned16(graph.Symbol));
    if (!r || r->Options != graph.Options) AppendXmlInt(element, L"Options", Unsigned16(graph.Options));
    if (!r || r->Style != graph.Style) AppendXmlInt(element, L"Style", graph.Style);
    if (!r || r->Color != graph.Color) AppendXmlUnsigned(element, L"Color", graph.Color);
    return true;
}

bool WriteGraphsXml(const GraphManagerObj& graphs, QMXmlNode& parent) {
    long long position = 0;
    for (const GraphDataObj& graph : graphs.Graphs()) {
        // Counting starts at 1, which ReadGraphElementXml undoes with n - 1.
        ++position;
        auto element = std::make_unique<QMXmlNode>(QMXmlElementNode, NumberedName(L"Graph", position));
        WriteGraphXml(graph, *element);
        // The parent takes over the element here; one left without children would be freed with
        // its unique_ptr.
        if (element->GetChildren()) parent.AddChild(element.release());
    }
    return true;
}

bool ReadGraphXml(GraphDataObj& graph, QMXmlNode& element, bool consume) {
    for (QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"FileName") {
            // A name whose bytes are not all UTF-8 holds characters that only escaped survive.
            std::wstring fileName;
            XmlEscapedText::Read(*child, fileName);
            graph.SetFileName(fileName.c_str());
        } else if (name == L"Points") {
            // Without values behind it a count would only allocate zeros: it never exceeds
            // the values held.
            const std::size_t held = std::min(graph.X.size(), graph.Y.size());
            // In a new graph this gives 0 whatever the file says, and the value blocks that follow
            // set the real count. In a graph holding 100 points, a count of 50 shortens it to 50.
            graph.SetPointCount(static_cast<unsigned>(std::min<std::size_t>(XmlElementUnsigned(*child), held)));
        } else if (std::wcsncmp(name, L"YAxisIndex", 10) == 0) {
            ReadAxisIndex(graph, *child, true);
        } else if (std::wcsncmp(name, L"XAxisIndex", 10) == 0) {
            ReadAxisIndex(graph, *child, false);
        } else if (name == L"Name") {
            // A graph that already has both a path and a name keeps its name.
            if (graph.FileName[0] == 0 || graph.Name[0] == 0) graph.SetName(XmlElementText(*child));
        } else if (name == L"XValuesBase64") {
            ReadValues(graph, *child, XmlBinaryForm::Base64, false, consume);
        } else if (name == L"YValuesBase64") {
            ReadValues(graph, *child, XmlBinaryForm::Base64, true, consume);
        } else if (name == L"XValues") {
            ReadValues(graph, *child, XmlBinaryForm::Hex, false, consume);
        } else if (name == L"YValues") {
            ReadValues(graph, *child, XmlBinaryForm::Hex, true, consume);
        } else if (name == L"Symbol") {
            graph.Symbol = static_cast<int16_t>(XmlElementUnsigned(*child));
        } else if (name == L"Options") {
            graph.Options = static_cast<int16_t>(XmlElementUnsigned(*child));
        } else if (name == L"Style") {
            graph.Style = static_cast<uint16_t>(XmlElementUnsigned(*child));
        } else if (name == L"Color") {
            graph.Color = XmlElementUnsigned(*child);
        }
    }
    return true;
}

bool ReadGraphElementXml(GraphManagerObj& graphs, QMXmlNode& element, long long n,
                         XmlReadContext& context) {
    DatFeldObj& list = graphs.Graphs();
    // The list is indexed from 0, so "Graph1" selects entry 0. If the entry cannot be selected,
    // nothing of the element is read.
    if (!context.SelectNumbered(list, n - 1)) return false;
    GraphDataObj& graph = list.Current();
    ReadGraphXml(graph, element, context.ConsumeBinary());
    if (graph.FileName[0] == 0) return true;
    // The path is copied so that it stays valid whatever the import does to the graph it came
    // from; for the same reason the current graph is fetched again afterwards.
    const std::wstring path(graph.FileName);
    // A failed import still counts as a graph read, so the result stays true.
    if (!graphs.ImportText(path.c_str(), nullptr, false, false, true, false)) MarkMissingFile(list.Current());
    return true;
}

// Uses a fresh context for this one element, so nothing the context records carries over to the
// next call.
bool ReadGraphElementXml(GraphManagerObj& graphs, QMXmlNode& element, long long n) {
    XmlReadContext context;
    return ReadGraphElementXml(graphs, element, n, context);
}
