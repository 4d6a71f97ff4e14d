#pragma once
// What the diagram draws on: the screen, a printer page, a metafile or, in tests, a recording.
// The diagram code never sees a toolkit DC; a window adapts its DC to this interface.
// Pens, brushes and fonts are plain values with 0x00BBGGRR colours, and the painter keeps the
// current ones itself, so that code can read them back and restore them exactly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PaintPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PaintPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const PaintPoint& o) const { return !(*this == o); }
};

struct PaintSize {
    int width = 0;
    int height = 0;
    bool operator==(const PaintSize& o) const { return width == o.width && height == o.height; }
};

enum class PenStyle { None, Solid, Dot };

struct PenRec {
    uint32_t Colour = 0;
    int Width = 0;
    PenStyle Style = PenStyle::None;  // None: the null pen, lines are not drawn
    bool operator==(const PenRec& o) const {
        return Colour == o.Colour && Width == o.Width && Style == o.Style;
    }
    bool operator!=(const PenRec& o) const { return !(*this == o); }
};

enum class BrushStyle { Transparent, Solid };

struct BrushRec {
    uint32_t Colour = 0;
    BrushStyle Style = BrushStyle::Transparent;
    bool operator==(const BrushRec& o) const { return Colour == o.Colour && Style == o.Style; }
    bool operator!=(const BrushRec& o) const { return !(*this == o); }
};

// A font as the toolkit is asked to make it. PointSize 0 is the null font (the DC's default).
struct FontDesc {
    std::wstring FaceName;
    int PointSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underlined = false;
    bool operator==(const FontDesc& o) const {
        return FaceName == o.FaceName && PointSize == o.PointSize && Bold == o.Bold &&
               Italic == o.Italic && Underlined == o.Underlined;
    }
    bool operator!=(const FontDesc& o) const { return !(*this == o); }
};

// Copy paints; Equiv (NOT source XOR destination) is self-inverse, so drawing a shape twice
// restores the picture. A screen adapter turns Equiv drawing into an inverted layer shape.
enum class LogicalFunction { Copy, Equiv };

// Whether text is drawn on a filled box of the background colour.
enum class BackgroundMode { Solid, Transparent };

class Painter {
public:
    Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    virtual ~Painter() = default;

    void SetPen(const PenRec& pen) { pen_ = pen; ApplyPen(pen); }
    void SetNullPen() { SetPen(PenRec{}); }
    const PenRec& GetPen() const { return pen_; }
    void SetBrush(const BrushRec& brush) { brush_ = brush; ApplyBrush(brush); }
    const BrushRec& GetBrush() const { return brush_; }
    void SetFont(const FontDesc& font) { font_ = font; ApplyFont(font); }
    void SetNullFont() { SetFont(FontDesc{}); }
    const FontDesc& GetFont() const { return font_; }
    void SetTextForeground(uint32_t colour) { textColour_ = colour; ApplyTextForeground(colour); }
    uint32_t GetTextForeground() const { return textColour_; }
    void SetLogicalFunction(LogicalFunction f) { function_ = f; ApplyLogicalFunction(f); }
    LogicalFunction GetLogicalFunction() const { return function_; }
    void SetBackgroundMode(BackgroundMode m) { backgroundMode_ = m; ApplyBackgroundMode(m); }
    BackgroundMode GetBackgroundMode() const { return backgroundMode_; }
    void SetUserScale(double x, double y) { scaleX_ = x; scaleY_ = y; ApplyUserScale(x, y); }
    double GetUserScaleX() const { return scaleX_; }
    double GetUserScaleY() const { return scaleY_; }
    void SetDeviceOrigin(int x, int y) { origin_ = {x, y}; ApplyDeviceOrigin(x, y); }
    PaintPoint GetDeviceOrigin() const { return origin_; }

    // Drawing is cut to the rectangle (logical units) until ResetClip.
    void SetClipRect(int x, int y, int width, int height) { ApplyClipRect(x, y, width, height); }
    void ResetClip() { ApplyResetClip(); }

    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // One connected line through all points (at least two).
    virtual void DrawLines(const std::vector<PaintPoint>& points) = 0;
    virtual void DrawSpline(const std::vector<PaintPoint>& points) = 0;
    // Outlined with the pen, filled with the brush.
    virtual void DrawRectangle(int x, int y, int width, int height) = 0;
    // Closed, filled with the brush by the odd-even rule.
    virtual void DrawPolygon(const std::vector<PaintPoint>& points) = 0;
    virtual void DrawText(const wchar_t* text, int x, int y) = 0;
    // Angle in degrees counter-clockwise; 90 reads upwards.
    virtual void DrawRotatedText(const wchar_t* text, int x, int y, double angle) = 0;
    // Extent of the text in the current font, in logical units.
    virtual PaintSize GetTextExtent(const wchar_t* text) = 0;

protected:
    virtual void ApplyPen(const PenRec&) {}
    virtual void ApplyBrush(const BrushRec&) {}
    virtual void ApplyFont(const FontDesc&) {}
    virtual void ApplyTextForeground(uint32_t) {}
    virtual void ApplyLogicalFunction(LogicalFunction) {}
    virtual void ApplyBackgroundMode(BackgroundMode) {}
    virtual void ApplyUserScale(double, double) {}
    virtual void ApplyDeviceOrigin(int, int) {}
    virtual void ApplyClipRect(int, int, int, int) {}
    virtual void ApplyResetClip() {}

private:
    PenRec pen_;
    BrushRec brush_;
    FontDesc font_;
    uint32_t textColour_ = 0;
    LogicalFunction function_ = LogicalFunction::Copy;
    BackgroundMode backgroundMode_ = BackgroundMode::Solid;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    PaintPoint origin_;
};
