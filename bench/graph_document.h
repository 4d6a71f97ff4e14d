#pragma once
// Writes a document with one diagram holding one graph "f" of the given number of points (a sine
// over 0..10), for benchmarks that open a large graph in the program.

#include "document/DocumentXml.h"

#include <cmath>
#include <fstream>
#include <string>

inline void WriteGraphDocument(const std::string& path, unsigned points) {
    QMDaten data(DefaultNumListFormat);
    data.Diagrams->AppendNew();
    DiagDataObj& d = data.Diagrams->Current();
    GraphDataObj g;
    g.SetName(L"f");
    g.SetPointCount(points);
    for (unsigned i = 0; i < points; ++i) {
        g.X[i] = 10.0 * i / points;
        g.Y[i] = {std::sin(g.X[i]) * 3.0, 0.0};
    }
    g.Options = GraphDataObj::OptPlot1;
    d.Graphs.AppendGraph(g, true);
    DiagDataPtArrObj diagrams;
    diagrams.AppendNew();
    diagrams.Current() = &d;
    std::ofstream out(path, std::ios::binary);
    WriteDocumentXml(data, out, diagrams);
}
