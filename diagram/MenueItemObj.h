#pragma once
// One item of the function selector: a sample of a graph's line and symbol followed by the
// graph's name. An underscore in the name is not drawn; the characters after it, up to the
// next blank, are drawn lowered as an index. Its rectangle is relative to the selector's
// top-left corner.

#include "diagram/GraphObj.h"
#include "diagram/Painter.h"
#include "expr/FastString.h"

#include <cstdint>
#include <vector>

class QMDiagObj;

class MenueItemObj : public GraphObj {
public:
    virtual ~MenueItemObj() = default;

    // Sets and measures the item at (x, y); x and y return its right and bottom edge.
    void Layout(const wchar_t* name, int& x, int& y, uint32_t colour, int options, int symbol,
                int number, QMDiagObj* diagram, Painter& dc);
    // Offset by the selector's corner (x0, y0); inactive items are grey. clearColour clears
    // the inside of the symbol.
    void Draw(bool active, int x0, int y0, uint32_t textColour, uint32_t clearColour,
              Painter& dc) const;
    void DrawSymbol(int x0, int y0, uint32_t clearColour, Painter& dc) const;

    QMDiagObj* Diagram = nullptr;
    uint32_t Colour = 0;
    int16_t Options = 0;
    int16_t Symbol = 0;
    ZTPStr Text;
    std::vector<int16_t> CharOffsets;
    int SymbolX = 0;
    int SymbolY = 0;
    int Number = 0;

private:
    int Margin() const;
};
