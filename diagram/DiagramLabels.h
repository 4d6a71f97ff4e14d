#pragma once
// The labels of a diagram window: measured, drawn and hit-tested on a painter. The window
// holds one and delegates to it; it tells it which diagram is selected, whether the second
// diagram is on, the readout number mode and the colours.
//
// A label's text is drawn line by line. A text that ends with a line break has no further
// empty line: measuring and drawing both stop at the last line that holds a character or
// is followed by another line, so the box fits what is drawn.

#include "diagram/Painter.h"
#include "document/LabelObj.h"

#include <cstdint>

class QMDiagObj;

class DiagramLabels {
public:
    // Flags of a label.
    static constexpr int32_t LabelTransparent = 0x1;
    static constexpr int32_t LabelArrow = 0x2;
    static constexpr int32_t LabelFrame = 0x4;
    static constexpr int32_t LabelDiagram2 = 0x8;
    static constexpr int32_t LabelShowText = 0x10;
    static constexpr int32_t LabelShowX = 0x20;
    static constexpr int32_t LabelShowY = 0x40;

    DiagramLabels(LabelArrObj& labels, QMDiagObj& diagram1, QMDiagObj& diagram2)
        : labels_(labels), diagram1_(diagram1), diagram2_(diagram2) {}

    // Measures the label's lines and, with draw, draws them with the box's top-left corner at
    // (x, y); sets the label's Width and Height.
    void DrawLabelText(Painter& dc, LabelObj& label, int x, int y, bool draw);
    void MeasureLabels(Painter& dc);
    void DrawLabels(Painter& dc);
    // Number (from 1) of the first shown label whose box holds the point; 0 when none.
    int HitTestLabel(int x, int y);
    // The box's top-left corner, or without offset the anchor point. fault, when given, tells
    // whether the values could not be converted (the window reports it).
    PaintPoint GetLabelPosition(const LabelObj& label, bool withOffset, bool* fault = nullptr) const;

    bool IsShown(const LabelObj& label) const {
        return SecondDiagramOn || !(label.Flags & LabelDiagram2);
    }

    bool SecondDiagramOn = false;
    int SelectedDiagram = 0;
    // The x and y scale (0 to 4) on which the labels of each diagram are placed: the one the
    // drawing of the graphs leaves current. -1 takes the axis's current scale.
    int XScale[2] = {-1, -1};
    int YScale[2] = {-1, -1};
    int NumberMode = 0;               // the application's number format: 0 engineering
    uint32_t Background = 0xFFFFFF;  // the window's background
    const LabelObj* SelectedLabel = nullptr;
    bool DraggingLabel = false;

private:
    QMDiagObj& Selected() const { return SelectedDiagram == 0 ? diagram1_ : diagram2_; }
    void DrawArrow(Painter& dc, const LabelObj& label, PaintPoint box);

    LabelArrObj& labels_;
    QMDiagObj& diagram1_;
    QMDiagObj& diagram2_;
};
