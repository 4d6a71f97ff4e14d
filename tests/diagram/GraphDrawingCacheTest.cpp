/*
 * Draws through a cache that records a drawing once per key and replays it from then on. A
 * counting callback does the real drawing and recording painters keep what arrives, so a replay
 * shows as equal calls with an unchanged count. A changed part of the key must lead to a fresh
 * drawing, while keys with different graph indexes are kept side by side.
 */
#include "diagram/GraphDrawingCache.h"
#include "diagram/RecordingPainter.h"

#include <gtest/gtest.h>

namespace {

// Ends with a null pen, so a replay also has to carry the state set after the last shape.
void Draw(Painter& p) {
    p.SetPen({0xFF, 2, PenStyle::Solid});
    p.DrawLines({{0, 0}, {5, 5}, {9, 2}});
    p.SetBrush({0xFFFFFF, BrushStyle::Solid});
    p.DrawRectangle(1, 2, 3, 4);
    p.DrawPolygon({{0, 0}, {4, 0}, {2, 3}});
    p.SetBrush({});
    p.SetNullPen();
}

bool SameCalls(const RecordingPainter& a, const RecordingPainter& b) {
    if (a.Calls().size() != b.Calls().size()) return false;
    for (size_t i = 0; i < a.Calls().size(); ++i) {
        const PaintCall& x = a.Calls()[i];
        const PaintCall& y = b.Calls()[i];
        if (x.kind != y.kind || x.points != y.points || x.pen != y.pen || x.brush != y.brush)
            return false;
    }
    return true;
}

TEST(GraphDrawingCacheTest, ReplayDrawsWhatTheFirstDrawingDrewUntilTheKeyChanges) {
    GraphDrawingCache cache;
    GraphDrawingKey key;
    key.pointCount = 3;
    int drawn = 0;
    auto draw = [&](Painter& p) {
        ++drawn;
        Draw(p);
    };
    RecordingPainter first, second, third;
    cache.Draw(key, first, draw);
    cache.Draw(key, second, draw);
    EXPECT_EQ(1, drawn);
    EXPECT_EQ(1u, cache.Rebuilds());
    EXPECT_TRUE(SameCalls(first, second));
    EXPECT_EQ(PenStyle::None, second.GetPen().Style);
    const struct {
        const char* what;
        void (*change)(GraphDrawingKey&);
    } changes[] = {
        {"points", [](GraphDrawingKey& k) { k.generation++; }},
        {"range", [](GraphDrawingKey& k) { k.yMax += 1; }},
        {"rectangle", [](GraphDrawingKey& k) { k.right += 1; }},
        {"conversion", [](GraphDrawingKey& k) { k.conversion = 2; }},
        {"post processor", [](GraphDrawingKey& k) { k.postProcTerm = L"Y*2"; }},
    };
    // The changes pile up in key, so each call differs from the previous one in a single part.
    for (const auto& c : changes) {
        c.change(key);
        const int before = drawn;
        cache.Draw(key, third, draw);
        EXPECT_EQ(before + 1, drawn) << c.what;
    }
    // Graphs are kept apart by their index and diagram.
    GraphDrawingKey other = key;
    other.graphIndex = 1;
    cache.Draw(other, third, draw);
    cache.Draw(key, third, draw);
    cache.Draw(other, third, draw);
    // One first drawing, five changed keys and one for other make 7; a cache with a single slot
    // would reach 9.
    EXPECT_EQ(7, drawn);
}

}  // namespace
