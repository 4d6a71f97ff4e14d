/*
 * Lays out, draws and hit-tests a box of names, each with a line and symbol to its left.
 * BeginLayout empties the box, then each AddItem places one item and grows the box around it. Item
 * coordinates are relative to the box's Left and Top, which drawing adds and HitTest subtracts.
 * Draw stores the background that ShowCurrentItem later uses, so it has to run first. Drawing puts
 * the brush back but leaves a null pen.
 */
#include "diagram/FunkMenueObj.h"

#include "diagram/DrawSymbol.h"
#include "diagram/QMDiagObj.h"
#include "diagram/SaturatingInt.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint32_t Grey = 0x808080;
constexpr uint32_t Black = 0x000000;

// The height of one line of names: a capital and a letter with a descender.
int LineHeight(Painter& dc) { return dc.GetTextExtent(L"Mg").height; }

int Scaled(double factor, int value) { return SaturateToInt(factor * value); }

// Offsets are kept in 16 bits. In a name wider than 32767 the last letters share that offset
// instead of wrapping to negative ones.
int16_t ToShort(long long v) {
    return static_cast<int16_t>(std::clamp<long long>(v, std::numeric_limits<int16_t>::min(),
                                                      std::numeric_limits<int16_t>::max()));
}

}  // namespace

int MenueItemObj::Margin() const { return Diagram ? Diagram->GraphMargin : 0; }

// x and y come in as the item's top left corner and go out as its bottom right. Letters are
// measured singly because Draw places them singly. An underscore gets an offset but no width:
// "a_1" with letters 6 wide has offsets 0, 6, 6 and, with a margin of 2, Right = Left + 12 + 16.
void MenueItemObj::Layout(const wchar_t* name, int& x, int& y, uint32_t colour, int options,
                          int symbol, int number, QMDiagObj* diagram, Painter& dc) {
    Text = name ? name : L"";
    Left = x;
    Top = y;
    Diagram = diagram;
    Colour = colour;
    Options = static_cast<int16_t>(options);
    Symbol = static_cast<int16_t>(symbol);
    const int g = Margin();
    const unsigned n = Text.Length();
    CharOffsets.assign(n, 0);
    long long width = 0;
    bool index = false;
    wchar_t one[2] = {0, 0};
    for (unsigned i = 0; i < n; ++i) {
        CharOffsets[i] = ToShort(width);
        if (Text[i] == L'_') {
            index = true;
            continue;
        }
        one[0] = Text[i];
        width += dc.GetTextExtent(one).width;
    }
    const int h = LineHeight(dc);
    Right = SaturateToInt(static_cast<double>(Left) + width + 8.0 * g);
    Bottom = Top + Scaled(index ? 1.5 : 1.1, h);
    x = Right;
    y = Bottom;
    // The middle of the strip 8 margins wide that lies before the name.
    SymbolX = SaturateToInt(Left + 4.0 * g);
    SymbolY = Top + (Bottom - Top) / 2;
    Number = number;
}

void MenueItemObj::Draw(bool active, int x0, int y0, uint32_t textColour, uint32_t clearColour,
                        Painter& dc) const {
    const uint32_t colour = dc.GetTextForeground();
    const BackgroundMode mode = dc.GetBackgroundMode();
    dc.SetTextForeground(active ? textColour : Grey);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    const int g = Margin();
    const int lowering = Scaled(0.3, Bottom - Top);
    bool lowered = false;
    wchar_t one[2] = {0, 0};
    for (unsigned i = 0; i < Text.Length(); ++i) {
        if (Text[i] == L'_') {
            lowered = true;
            continue;
        }
        // A blank ends the lowered run: in "a_1 b" only the 1 is lowered.
        if (Text[i] == L' ') lowered = false;
        one[0] = Text[i];
        const int offset = i < CharOffsets.size() ? CharOffsets[i] : 0;
        dc.DrawText(one, SaturateToInt(x0 + Left + 8.0 * g + offset),
                    y0 + Top + (lowered ? lowering : 0));
    }
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(mode);
    DrawSymbol(x0, y0, clearColour, dc);
}

void MenueItemObj::DrawSymbol(int x0, int y0, uint32_t clearColour, Painter& dc) const {
    const int g = Margin();
    const bool bold = (Options & 0x1) != 0;
    const int width = Diagram ? (bold ? Diagram->LineWidth : Diagram->GraphPenWidth) : 1;
    // ::DrawSymbol reads this pen back for its last pass, so it must be set before the call.
    dc.SetPen({Colour, width, PenStyle::Solid});
    const int x = SaturateToInt(static_cast<double>(x0) + SymbolX);
    const int y = SaturateToInt(static_cast<double>(y0) + SymbolY);
    dc.DrawLine(x - 5 * g / 2, y, x + 5 * g / 2, y);
    // Bit 0 of Symbol leaves just the line. The leading :: is needed because the member function
    // hides the free one.
    if (!(Symbol & 0x1)) ::DrawSymbol(x, y, Number, dc, g, clearColour);
    dc.SetNullPen();
}

int FunkMenueObj::BoxMargin() const {
    return Diagram ? Diagram->GraphMargin + Diagram->ThinWidth : 0;
}

void FunkMenueObj::BeginLayout(int rightLimit, bool frame, QMDiagObj* diagram, Painter& dc) {
    Diagram = diagram;
    Items.clear();
    Left = Right = Top = Bottom = 0;
    CursorX = CursorY = 0;
    RightLimit = rightLimit;
    Frame = frame;
    BlankWidth = dc.GetTextExtent(L" ").width;
}

void FunkMenueObj::AddItem(int number, const wchar_t* name, uint32_t colour, int options,
                           int symbol, bool sideBySide, Painter& dc) {
    const int g = Diagram ? Diagram->GraphMargin : 0;
    const PaintSize blank = dc.GetTextExtent(L" ");
    const long long w = static_cast<long long>(dc.GetTextExtent(name ? name : L"").width) + 8LL * g;
    // Side by side, a row breaks when the item and a blank would pass the limit: with Left 0,
    // cursor 150, width 60 and blank 5, 215 exceeds a limit of 200. Otherwise each item but the
    // first starts a row.
    const bool newRow = sideBySide ? w + blank.width + CursorX + 2LL * Left > RightLimit
                                   : !Items.empty();
    if (newRow) {
        CursorX = Left;
        CursorY += Scaled(1.1, LineHeight(dc));
    }
    MenueItemObj item;
    int x = CursorX - Left;
    int y = CursorY - Top;
    item.Layout(name, x, y, colour, options, symbol, number, Diagram, dc);
    x += blank.width;
    if (!sideBySide) {
        const int rowEnd = y - Scaled(1.1, blank.height);
        if (CursorY < rowEnd) CursorY = rowEnd;
    }
    // The box reaches beyond its names by a margin that grows with the diagram, so that its
    // frame stays clear of them also where a small font leaves a blank of a pixel or two and
    // the descenders reach the item's bottom row.
    const int margin = BoxMargin();
    Right = std::max(Right, x + Left + margin);
    Bottom = std::max(Bottom, y + Top + margin);
    CursorX = x + Left;
    Items.push_back(std::move(item));
}

void FunkMenueObj::Draw(uint32_t textColour, uint32_t background, bool forOutput, Painter& dc) {
    if (Items.empty()) return;
    background_ = background;
    const BrushRec brush = dc.GetBrush();
    dc.SetBrush({background, BrushStyle::Solid});
    dc.SetPen({background, 1, PenStyle::Solid});
    dc.DrawRectangle(Left, Top, Right - Left, Bottom - Top);
    dc.SetBrush(brush);
    dc.SetNullPen();
    for (const MenueItemObj& item : Items) item.Draw(true, Left, Top, textColour, background, dc);
    if (Frame) DrawFrame(dc);
    if (forOutput) return;
    dc.SetBrush({Black, BrushStyle::Solid});
    dc.SetPen({Black, 1, PenStyle::Solid});
    // Outside output, a black square one blank wide marks the top right corner.
    dc.DrawRectangle(Right - BlankWidth, Top, BlankWidth, BlankWidth);
    dc.SetBrush(brush);
    dc.SetNullPen();
}

// number is a position in Items counted from 1, so 0 greys every item. HitTest, in contrast,
// returns the item's own Number.
void FunkMenueObj::ShowCurrentItem(int number, uint32_t textColour, Painter& dc) {
    for (std::size_t i = 0; i < Items.size(); ++i)
        Items[i].Draw(static_cast<int>(i) + 1 == number, Left, Top, textColour, background_, dc);
    if (Frame) DrawFrame(dc);
}

void FunkMenueObj::DrawFrame(Painter& dc) const {
    const BrushRec brush = dc.GetBrush();
    dc.SetPen({Black, Diagram ? Diagram->ThinWidth : 1, PenStyle::Solid});
    // A transparent brush keeps the names inside the frame visible.
    dc.SetBrush({0, BrushStyle::Transparent});
    dc.DrawRectangle(Left, Top, Right - Left, Bottom - Top);
    dc.SetNullPen();
    dc.SetBrush(brush);
}

// Item edges are inclusive, so where two rows touch the earlier item wins. The differences are
// taken in 64 bits so that they cannot overflow.
int FunkMenueObj::HitTest(int x, int y) const {
    const long long rx = static_cast<long long>(x) - Left;
    const long long ry = static_cast<long long>(y) - Top;
    for (const MenueItemObj& item : Items)
        if (item.Left <= rx && rx <= item.Right && item.Top <= ry && ry <= item.Bottom)
            return item.Number;
    // An empty selector is not drawn, so nothing of it can be hit (its rectangle is a point).
    return !Items.empty() && Contains(x, y) ? HitSelector : HitNothing;
}
