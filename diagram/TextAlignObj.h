#pragma once
// A text placed by an anchor and an alignment, measured and drawn one character at a time so
// that its extent is the sum of what the painter reports per character. Vertical text is
// rotated by 90 degrees and reads upwards; its box is Height wide and Width tall.

#include "diagram/Painter.h"
#include "expr/FastString.h"
#include "expr/KettObj.h"

#include <cstdint>
#include <vector>

class TextAlignObj {
public:
    enum { AlignLeft = 1, AlignRight = 2, AlignCentre = 3 };            // HAlign
    enum { AlignMiddle = 3, AlignTop = 4, AlignBottom = 5 };            // VAlign

    TextAlignObj() = default;
    TextAlignObj(int hAlign, int vAlign, bool vertical = false)
        : HAlign(hAlign), VAlign(vAlign), Vertical(vertical) {}

    // With the painter's current font; an empty text gives width 0 and keeps Height.
    PaintSize Measure(Painter& dc);
    void Draw(Painter& dc, int x, int y) const;
    // Top-left corner of the text's box for the anchor (x, y).
    PaintPoint GetAlignedOrigin(int x, int y) const;

    int BoxWidth() const { return Vertical ? Height : Width; }
    int BoxHeight() const { return Vertical ? Width : Height; }

    int HAlign = AlignLeft;  // other values act as left
    int VAlign = AlignTop;   // other values act as top
    ZTPStr Text;
    std::vector<int16_t> CharWidths;
    int Width = 0;
    int Height = 0;
    bool Vertical = false;
};

// The axis texts of a diagram, one per scale index.
class TextAlignArr : public ListObj<TextAlignObj> {
public:
    // Element n (from 0), appending default elements until there is one.
    TextAlignObj& At(int n) {
        SelectGrowing(n < 0 ? 0 : n);
        return Current();
    }
};
