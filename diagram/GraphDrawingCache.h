#pragma once
// The drawing of each graph as the painter received it (pixel polylines, marked points,
// symbols), kept per graph and replayed as long as nothing it depends on changed: the graph's
// points and attributes, the plot's current scales and conversion, the plot rectangle and
// size factor, the post processor and the background. A repaint then costs about one
// polyline call per run of the graph instead of transforming every point again.

#include "diagram/Painter.h"
#include "document/PlotRec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GraphDataObj;
class QMDiagObj;

// Everything a graph's drawing depends on besides the painter.
struct GraphDrawingKey {
    const GraphDataObj* graph = nullptr;
    const void* xData = nullptr;
    const void* yData = nullptr;
    unsigned pointCount = 0;
    uint64_t generation = 0;  // bumped by the owner whenever points may have changed
    int graphIndex = 0;
    uint32_t colour = 0;
    int16_t options = 0;
    int16_t symbol = 0;
    int16_t style = 0;
    int diagram = 0;
    uint8_t conversion = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int32_t xOptions = 0, yOptions = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    double scale = 0;
    int32_t postProc = 0;
    std::wstring postProcTerm;
    uint32_t background = 0;
    bool operator==(const GraphDrawingKey& o) const;
};

class GraphDrawingCache {
public:
    // Replays the stored drawing for the key, or runs draw on a painter that records what it
    // draws on dc and keeps it for the next time.
    void Draw(const GraphDrawingKey& key, Painter& dc, const std::function<void(Painter&)>& draw);
    void Clear() { entries_.clear(); }
    // Drops entries of graphs beyond count (graphs deleted).
    void Trim(std::size_t count);
    unsigned long Rebuilds() const { return rebuilds_; }

    struct Op {
        enum Kind { Line, Lines, Spline, Rectangle, Polygon } kind = Line;
        PenRec pen;
        BrushRec brush;
        std::vector<PaintPoint> points;
    };

private:
    struct Entry {
        GraphDrawingKey key;
        std::vector<Op> ops;
        bool valid = false;
    };
    static void Replay(const std::vector<Op>& ops, Painter& dc);

    std::vector<Entry> entries_;
    unsigned long rebuilds_ = 0;
};

// The key of the working graph drawn into a diagram.
GraphDrawingKey MakeGraphDrawingKey(const GraphDataObj& graph, int graphIndex, int diagram,
                                    const QMDiagObj& diag, const PlotRec& plot, int32_t postProc,
                                    const wchar_t* postProcTerm, uint32_t background,
                                    uint64_t generation);
