#pragma once
// The function selector: the legend of a diagram window, one item per graph, drawn inside the
// window. A click on an item picks that graph; the current graph's item is drawn in the text
// colour, the others grey. Its rectangle is the selector's area.

#include "diagram/GraphObj.h"
#include "diagram/MenueItemObj.h"
#include "diagram/Painter.h"

#include <cstdint>
#include <vector>

class QMDiagObj;

class FunkMenueObj : public GraphObj {
public:
    // Results of HitTest besides an item's number.
    static constexpr int HitSelector = -2;
    static constexpr int HitNothing = -1;

    virtual ~FunkMenueObj() = default;

    void BeginLayout(int rightLimit, bool frame, QMDiagObj* diagram, Painter& dc);
    // Items stand side by side up to RightLimit, or one per row.
    void AddItem(int number, const wchar_t* name, uint32_t colour, int options, int symbol,
                 bool sideBySide, Painter& dc);
    // With every item active; nothing at all without items. The background also clears the
    // insides of the symbols.
    void Draw(uint32_t textColour, uint32_t background, bool forOutput, Painter& dc);
    // Only item `number` active; the background is not filled again.
    void ShowCurrentItem(int number, uint32_t textColour, Painter& dc);
    void DrawFrame(Painter& dc) const;
    int HitTest(int x, int y) const;

    QMDiagObj* Diagram = nullptr;
    int CursorX = 0;
    int CursorY = 0;
    int RightLimit = 0;
    bool Frame = false;
    std::vector<MenueItemObj> Items;
    int BlankWidth = 0;

private:
    // Room between the names and the box's right and bottom edges.
    int BoxMargin() const;

    uint32_t background_ = 0xFFFFFF;
};
