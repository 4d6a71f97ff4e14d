#pragma once
// Large generated documents of each kind a save meets in bulk: many function lines, many
// diagrams with varied settings, graphs and labels, and a mix with every kind of window. Their
// saved bytes are compared with those of earlier code by a hash (the files would be megabytes).

#include "RichDocument.h"
#include "document/DocumentXml.h"
#include "document/QMDaten.h"
#include "expr/GraphDataObj.h"
#include "expr/GraphManagerObj.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace large_document {

// Texts the writer must escape: markup, quotes, control characters (a tab becomes a character
// reference), characters beyond the first plane and a "]]>".
inline std::wstring FunctionTerm(int n) {
    switch (n % 5) {
    case 0: return L"SIN([a]*X)+X^2/3 & \"comment\"\t< " + std::to_wstring(n);
    case 1: return L"";
    case 2: return L"\u00B5 * \U0001D49C > ]]> '" + std::to_wstring(n * 7) + L"'";
    case 3: return std::wstring(n % 97 + 1, L'x') + L"\r\n";
    default: return L"Y = " + std::to_wstring(n) + L".25E-3";
    }
}

inline void AddFunctions(QMDaten& data, int count) {
    for (int n = 0; n < count; ++n) {
        data.Functions->AppendNew();
        CpxObj& line = data.Functions->Current();
        if (n % 3 != 1) line.Label = L"[f]";
        if (n % 4 == 0) line.Parameters = L"(a, b)";
        line.Term = FunctionTerm(n).c_str();
    }
}

inline GraphDataObj Graph(int n) {
    GraphDataObj graph;
    graph.SetName((L"graph " + std::to_wstring(n)).c_str());
    const unsigned points = 3 + static_cast<unsigned>(n % 40);
    graph.SetPointCount(points);
    for (unsigned i = 0; i < points; ++i) {
        graph.X[i] = 0.1 * i - n;
        graph.Y[i] = {1.0 / (i + 1.0), n % 2 ? 0.5 * i : 0.0};
    }
    graph.Color = 0x102030u * static_cast<unsigned>(n % 7);
    graph.Style = static_cast<uint16_t>(n % 3);
    return graph;
}

inline void AddDiagrams(QMDaten& data, int count) {
    for (int n = 0; n < count; ++n) {
        data.Diagrams->AppendNew();
        DiagDataObj& d = data.Diagrams->Current();
        if (n % 5 == 0) rich_document::FillTexts(d);
        d.Points = 100 + n;
        d.WinXPos = 10 * n;
        d.Plot[n % 2].XAxis.Skal[0].Min = -0.5 * n;
        d.Plot[1].YAxis.Skal[n % AxisRec::ScaleCount].Max = 1e300 / (n + 1);
        d.CXMax = n % 3 ? 2.0 / 3.0 : 0.0;
        for (int g = 0; g < n % 3; ++g) d.Graphs.AppendGraph(Graph(n + g), g % 2 == 0);
        if (n % 4 == 1) {
            d.Labels.AppendNew();
            d.Labels.Current().Text = (L"label <" + std::to_wstring(n) + L">").c_str();
        }
    }
}

inline void AddWindowsAndState(QMDaten& data, int count) {
    for (QMComboData* history : {&data.ResultHistory, &data.KeepHistory, &data.KeeptogetherHistory,
                                 &data.SinglevalueHistory}) {
        history->Count = QMComboData::MaxItems;
        for (ZTPStr& item : history->Items) item = L"[a], [b], [c] & 1.5";
    }
    for (int n = 0; n < count; ++n) {
        data.EquationsWindows->AppendNew();
        data.EquationsWindows->Current().Equations = (L"x + y = " + std::to_wstring(n) + L"\r\nx - y = 1").c_str();
        data.EquationsWindows->Current().WinYPos = 25 * n;
        data.Pictures->AppendNew();
        PictureObj& picture = data.Pictures->Current();
        picture.Type = L"XPM";
        std::vector<unsigned char> bytes(static_cast<std::size_t>(500 + 37 * n));
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 31 + n);
        picture.SetData(std::move(bytes));
    }
}

inline std::string Save(QMDaten& data) { return rich_document::SavedXml(data); }

// The saved bytes with the save's date taken out.
inline std::string WithoutDate(std::string xml) {
    const std::size_t start = xml.find(" date=\"");
    if (start != std::string::npos) xml.erase(start, xml.find('"', start + 7) + 1 - start);
    return xml;
}

// FNV-1a, 64 bits.
inline std::uint64_t Hash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace large_document
