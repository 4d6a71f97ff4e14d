/*
 * Stores the shapes of a graph while they are drawn and replays them on a later repaint with an
 * equal key. Draw finds the slot of the key; on a mismatch it runs the caller's drawing code on a
 * RecordingTee, which hands the calls on to the real painter and appends an Op for each shape.
 * Replay issues those ops again with the pen and brush they were recorded with. Key equality
 * decides about reuse, so a value that affects the drawing has to be in the key, in operator== and
 * in MakeGraphDrawingKey.
 */
#include "diagram/GraphDrawingCache.h"

#include "diagram/QMDiagObj.h"
#include "expr/GraphDataObj.h"

namespace {

// Draws on the target and notes each drawing call with the pen and brush it was made with.
class RecordingTee : public Painter {
public:
    RecordingTee(Painter& target, std::vector<GraphDrawingCache::Op>& ops)
        : target_(target), ops_(ops) {
        // The tee keeps its own copy of the painter state, and Note reads pen and brush from that
        // copy, so it has to start with the target's values. Each Set call also reaches the target
        // through the Apply overrides, with the value it already has.
        SetPen(target.GetPen());
        SetBrush(target.GetBrush());
        SetUserScale(target.GetUserScaleX(), target.GetUserScaleY());
        const PaintPoint o = target.GetDeviceOrigin();
        SetDeviceOrigin(o.x, o.y);
    }

    void DrawLine(int x1, int y1, int x2, int y2) override {
        Note(GraphDrawingCache::Op::Line, {{x1, y1}, {x2, y2}});
        target_.DrawLine(x1, y1, x2, y2);
    }
    void DrawLines(const std::vector<PaintPoint>& points) override {
        Note(GraphDrawingCache::Op::Lines, points);
        target_.DrawLines(points);
    }
    void DrawSpline(const std::vector<PaintPoint>& points) override {
        Note(GraphDrawingCache::Op::Spline, points);
        target_.DrawSpline(points);
    }
    void DrawRectangle(int x, int y, int width, int height) override {
        // Width and height travel in the second point; Replay unpacks them the same way.
        Note(GraphDrawingCache::Op::Rectangle, {{x, y}, {width, height}});
        target_.DrawRectangle(x, y, width, height);
    }
    void DrawPolygon(const std::vector<PaintPoint>& points) override {
        Note(GraphDrawingCache::Op::Polygon, points);
        target_.DrawPolygon(points);
    }
    // Text reaches the target but leaves no op, so a replay consists of shapes alone.
    void DrawText(const wchar_t* text, int x, int y) override { target_.DrawText(text, x, y); }
    void DrawRotatedText(const wchar_t* text, int x, int y, double angle) override {
        target_.DrawRotatedText(text, x, y, angle);
    }
    PaintSize GetTextExtent(const wchar_t* text) override { return target_.GetTextExtent(text); }

protected:
    void ApplyPen(const PenRec& pen) override { target_.SetPen(pen); }
    void ApplyBrush(const BrushRec& brush) override { target_.SetBrush(brush); }
    void ApplyFont(const FontDesc& font) override { target_.SetFont(font); }
    void ApplyTextForeground(uint32_t colour) override { target_.SetTextForeground(colour); }
    void ApplyLogicalFunction(LogicalFunction f) override { target_.SetLogicalFunction(f); }
    void ApplyBackgroundMode(BackgroundMode m) override { target_.SetBackgroundMode(m); }
    void ApplyUserScale(double x, double y) override { target_.SetUserScale(x, y); }
    void ApplyDeviceOrigin(int x, int y) override { target_.SetDeviceOrigin(x, y); }

private:
    void Note(GraphDrawingCache::Op::Kind kind, std::vector<PaintPoint> points) {
        GraphDrawingCache::Op op;
        op.kind = kind;
        // Pen and brush are copied into the op, so it stays valid when the drawing code changes
        // them afterwards.
        op.pen = GetPen();
        op.brush = GetBrush();
        op.points = std::move(points);
        ops_.push_back(std::move(op));
    }

    Painter& target_;
    std::vector<GraphDrawingCache::Op>& ops_;
};

}  // namespace

bool GraphDrawingKey::operator==(const GraphDrawingKey& o) const {
    // Limits and scale are compared exactly: the smallest zoom step forces a rebuild, and a NaN
    // limit never matches, not even itself.
    return graph == o.graph && xData == o.xData && yData == o.yData &&
           pointCount == o.pointCount && generation == o.generation &&
           graphIndex == o.graphIndex && colour == o.colour && options == o.options &&
           symbol == o.symbol && style == o.style && diagram == o.diagram &&
           conversion == o.conversion && xMin == o.xMin && xMax == o.xMax && yMin == o.yMin &&
           yMax == o.yMax && xOptions == o.xOptions && yOptions == o.yOptions &&
           left == o.left && right == o.right && top == o.top && bottom == o.bottom &&
           scale == o.scale && postProc == o.postProc && postProcTerm == o.postProcTerm &&
           background == o.background;
}

void GraphDrawingCache::Replay(const std::vector<Op>& ops, Painter& dc) {
    for (const Op& op : ops) {
        // A pen or brush that is already current is not set again, so 50 marks in one pen set it
        // at most once.
        if (dc.GetPen() != op.pen) dc.SetPen(op.pen);
        if (dc.GetBrush() != op.brush) dc.SetBrush(op.brush);
        const auto& p = op.points;
        switch (op.kind) {
        case Op::Line: dc.DrawLine(p[0].x, p[0].y, p[1].x, p[1].y); break;
        case Op::Lines: dc.DrawLines(p); break;
        case Op::Spline: dc.DrawSpline(p); break;
        case Op::Rectangle: dc.DrawRectangle(p[0].x, p[0].y, p[1].x, p[1].y); break;
        case Op::Polygon: dc.DrawPolygon(p); break;
        }
    }
}

void GraphDrawingCache::Draw(const GraphDrawingKey& key, Painter& dc,
                             const std::function<void(Painter&)>& draw) {
    // Two slots per graph, one for diagram 0 and one for the others: graph 2 in diagram 1 gets
    // slot 5.
    const std::size_t slot = static_cast<std::size_t>(key.graphIndex) * 2 + (key.diagram ? 1 : 0);
    if (slot >= entries_.size()) entries_.resize(slot + 1);
    // This reference points into entries_, so draw must not call back into the cache: a resize
    // there would leave it dangling.
    Entry& e = entries_[slot];
    if (e.valid && e.key == key) {
        // A copy, because GetBrush returns a reference to the state that Replay changes.
        const BrushRec brush = dc.GetBrush();
        Replay(e.ops, dc);
        // The drawing ends with the null pen and the brush it found.
        dc.SetNullPen();
        if (dc.GetBrush() != brush) dc.SetBrush(brush);
        return;
    }
    ++rebuilds_;
    e.key = key;
    e.ops.clear();
    // The entry stays invalid until draw has returned; if draw throws, the half-filled ops are
    // never replayed.
    e.valid = false;
    {
        RecordingTee tee(dc, e.ops);
        draw(tee);
    }
    e.valid = true;
}

void GraphDrawingCache::Trim(std::size_t count) {
    // With 3 graphs left, slots 0 to 5 stay and the rest go.
    if (entries_.size() > count * 2) entries_.resize(count * 2);
}

GraphDrawingKey MakeGraphDrawingKey(const GraphDataObj& graph, int graphIndex, int diagram,
                                    const QMDiagObj& diag, const PlotRec& plot, int32_t postProc,
                                    const wchar_t* postProcTerm, uint32_t background,
                                    uint64_t generation) {
    GraphDrawingKey k;
    k.graph = &graph;
    // The buffer addresses reveal a reallocated array; values changed in place show up only
    // through generation.
    k.xData = graph.X.data();
    k.yData = graph.Y.data();
    k.pointCount = graph.PointCount;
    k.generation = generation;
    k.graphIndex = graphIndex;
    k.colour = graph.Color;
    k.options = graph.Options;
    k.symbol = graph.Symbol;
    k.style = graph.Style;
    k.diagram = diagram;
    k.conversion = plot.Conversion;
    const SkalRec& xs = diag.CurrentX();
    const SkalRec& ys = diag.CurrentY();
    k.xMin = xs.Min;
    k.xMax = xs.Max;
    k.yMin = ys.Min;
    k.yMax = ys.Max;
    k.xOptions = xs.Options;
    k.yOptions = ys.Options;
    k.left = diag.Left;
    k.right = diag.Right;
    k.top = diag.Top;
    k.bottom = diag.Bottom;
    k.scale = diag.Scale;
    // A graph exempt from the post processor gets 0 here and an empty term below, so changing the
    // post processor does not rebuild its drawing.
    k.postProc = (graph.Options & GraphDataObj::OptNoPostProcessor) ? 0 : postProc;
    k.postProcTerm = k.postProc ? std::wstring(postProcTerm ? postProcTerm : L"") : std::wstring();
    k.background = background;
    return k;
}
