#pragma once
// A painter that records every drawing call with the state it was made in, and measures text
// with fixed metrics (every character the same width), so that layouts and drawings can be
// checked without a display.

#include "diagram/Painter.h"

#include <string>
#include <vector>

struct PaintCall {
    enum Kind { Line, Lines, Spline, Rectangle, Polygon, Text, RotatedText };
    Kind kind = Line;
    std::vector<PaintPoint> points;  // Line: both ends; Rectangle: corner and (width, height)
    std::wstring text;
    double angle = 0.0;
    PenRec pen;
    BrushRec brush;
    FontDesc font;
    uint32_t textColour = 0;
    LogicalFunction function = LogicalFunction::Copy;
    BackgroundMode backgroundMode = BackgroundMode::Solid;
};

class RecordingPainter : public Painter {
public:
    explicit RecordingPainter(int charWidth = 8, int charHeight = 16)
        : charWidth_(charWidth), charHeight_(charHeight) {}

    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawLines(const std::vector<PaintPoint>& points) override;
    void DrawSpline(const std::vector<PaintPoint>& points) override;
    void DrawRectangle(int x, int y, int width, int height) override;
    void DrawPolygon(const std::vector<PaintPoint>& points) override;
    void DrawText(const wchar_t* text, int x, int y) override;
    void DrawRotatedText(const wchar_t* text, int x, int y, double angle) override;
    // Width: characters x charWidth; height: charHeight, also for an empty text.
    PaintSize GetTextExtent(const wchar_t* text) override;

    const std::vector<PaintCall>& Calls() const { return calls_; }
    std::vector<PaintCall> CallsOf(PaintCall::Kind kind) const;
    void Clear() { calls_.clear(); }
    int CharWidth() const { return charWidth_; }
    int CharHeight() const { return charHeight_; }

private:
    PaintCall& Record(PaintCall::Kind kind);

    int charWidth_;
    int charHeight_;
    std::vector<PaintCall> calls_;
};
