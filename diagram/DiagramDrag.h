#pragma once
// The drag state of a diagram window: which mode a left press starts, how far the mouse has
// gone, and what ends the drag. It holds no window, so every transition is tested on its own;
// the window mirrors it into the drag fields of its resizeable base, which the base's feedback
// and track-rectangle geometry read.
//
// Modes (the tracked handle): 0-7 a resize handle, 8 the body, then the modes below.

#include "diagram/Painter.h"

#include <functional>

class DiagramDrag {
public:
    static constexpr int Body = 8;
    static constexpr int DragTrace = 9;    // the trace cursor follows the mouse column
    static constexpr int DragGraph = 10;   // a graph leaves the window by drag and drop
    static constexpr int DragLegend = 11;  // the legend's rubber band follows the mouse
    static constexpr int DragZoom = 12;    // a zoom rectangle from the press to the mouse
    static constexpr int DragLabel = 13;   // the selected label's rubber band
    // The mouse must go strictly more than this many pixels away in x or y.
    static constexpr int Threshold = 10;

    // What the window finds under a press on a selected window, asked in this order and only
    // as far as needed: each probe may act (select the graph, the label, the diagram).
    struct Probes {
        std::function<int()> handle;      // 0-7 a handle, 8 none
        std::function<int()> legend;      // an item's graph number (>= 0), -2 the legend, -1 none
        std::function<bool()> label;      // a label lies under the press and is now selected
        std::function<bool()> plotArea;   // the press lies in the selected diagram's plot area
        std::function<bool()> zoomTool;   // the zoom tool is pressed
    };
    // The mode a left press starts; an unselected window is only selected (the body).
    static int ChooseMode(bool selected, const Probes& probes);

    static bool Beyond(PaintPoint from, PaintPoint to);

    // What a motion asks of the feedback: erase the shape drawn for `previous` when `erase`,
    // then draw the one for the new point when `draw`.
    struct Step {
        bool erase = false;
        bool draw = false;
        PaintPoint previous;
    };

    void Begin(int mode, PaintPoint at);
    // A keyboard move of the legend or label: starts it, or ends a running drag without change
    // (false).
    bool BeginKeyboardMove(int mode, PaintPoint at);
    // Motion to `to` (also a keyboard step). Moved stays set once set; the trace drag never sets
    // it. Last becomes `to`.
    Step Move(PaintPoint to);
    // Left up: the mode that ends and whether it moved far enough to commit; then idle on the
    // body.
    struct Result {
        bool wasTracking = false;
        int mode = Body;
        bool moved = false;
    };
    Result End();
    // Right up, double click: the drag stops without commit; the mode is kept until the next
    // left button event.
    void Abort();
    // Capture loss, or a keyboard move switched off: stopped without commit, back on the body.
    void Cancel();

    bool Tracking() const { return tracking_; }
    int Mode() const { return mode_; }
    bool Moved() const { return moved_; }
    PaintPoint Start() const { return start_; }
    PaintPoint Last() const { return last_; }
    // Last - Start.
    PaintPoint Offset() const { return {last_.x - start_.x, last_.y - start_.y}; }
    void SetLast(PaintPoint p) { last_ = p; }

private:
    bool tracking_ = false;
    int mode_ = Body;
    bool moved_ = false;
    PaintPoint start_;
    PaintPoint last_;
};
