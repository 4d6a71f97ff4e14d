/*
 * Follows one drag from press to release as a small state machine. Begin or BeginKeyboardMove
 * stores the mode and the start point, Move measures each motion against that start, and End,
 * Abort or Cancel stops the drag. Move does not look at tracking_, so the caller decides which
 * motions belong to a drag.
 */
#include "diagram/DiagramDrag.h"

#include <cstdlib>

int DiagramDrag::ChooseMode(bool selected, const Probes& probes) {
    if (!selected) return Body;
    const int handle = probes.handle();
    if (handle != Body) return handle;
    const int item = probes.legend();
    if (item >= 0) return DragGraph;
    if (item == -2) return DragLegend;
    if (probes.label()) return DragLabel;
    if (!probes.plotArea()) return Body;
    return probes.zoomTool() ? DragZoom : DragTrace;
}

bool DiagramDrag::Beyond(PaintPoint from, PaintPoint to) {
    // Widened first: points from outside may lie anywhere in int.
    const long long dx = static_cast<long long>(from.x) - to.x;
    const long long dy = static_cast<long long>(from.y) - to.y;
    return std::llabs(dx) > Threshold || std::llabs(dy) > Threshold;
}

void DiagramDrag::Begin(int mode, PaintPoint at) {
    tracking_ = true;
    mode_ = mode;
    moved_ = false;
    start_ = last_ = at;
}

bool DiagramDrag::BeginKeyboardMove(int mode, PaintPoint at) {
    start_ = last_ = at;
    moved_ = false;
    if (tracking_) {
        tracking_ = false;
        mode_ = Body;
        return false;
    }
    tracking_ = true;
    mode_ = mode;
    return true;
}

DiagramDrag::Step DiagramDrag::Move(PaintPoint to) {
    Step step;
    step.previous = last_;
    // Taken before moved_ can change: the first step beyond the threshold draws but erases
    // nothing, since no shape is up yet.
    step.erase = moved_;
    if (mode_ != DragTrace && Beyond(start_, to)) moved_ = true;
    step.draw = moved_;
    last_ = to;
    return step;
}

DiagramDrag::Result DiagramDrag::End() {
    Result r{tracking_, mode_, moved_};
    // Abort leaves moved_ set, and a release after it must not commit.
    if (!tracking_) r.moved = false;
    tracking_ = false;
    mode_ = Body;
    return r;
}

void DiagramDrag::Abort() { tracking_ = false; }

void DiagramDrag::Cancel() {
    tracking_ = false;
    mode_ = Body;
}
