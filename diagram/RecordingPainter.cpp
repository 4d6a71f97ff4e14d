/*
 * Turns drawing requests into a list of entries instead of pixels. Each draw method calls Record,
 * which copies the painter's current pen, brush, font and modes into a new entry, and then fills
 * in its own geometry or text. Measuring rests on the two fixed metrics alone, so it ignores the
 * font.
 */
#include "diagram/RecordingPainter.h"

#include <cwchar>

// The reference points into calls_ and holds only until the next Record or Clear, as push_back may
// move the entries.
PaintCall& RecordingPainter::Record(PaintCall::Kind kind) {
    PaintCall call;
    call.kind = kind;
    call.pen = GetPen();
    call.brush = GetBrush();
    call.font = GetFont();
    call.textColour = GetTextForeground();
    call.function = GetLogicalFunction();
    call.backgroundMode = GetBackgroundMode();
    calls_.push_back(std::move(call));
    return calls_.back();
}

void RecordingPainter::DrawLine(int x1, int y1, int x2, int y2) {
    Record(PaintCall::Line).points = {{x1, y1}, {x2, y2}};
}

void RecordingPainter::DrawLines(const std::vector<PaintPoint>& points) {
    Record(PaintCall::Lines).points = points;
}

void RecordingPainter::DrawSpline(const std::vector<PaintPoint>& points) {
    Record(PaintCall::Spline).points = points;
}

void RecordingPainter::DrawRectangle(int x, int y, int width, int height) {
    Record(PaintCall::Rectangle).points = {{x, y}, {width, height}};
}

void RecordingPainter::DrawPolygon(const std::vector<PaintPoint>& points) {
    Record(PaintCall::Polygon).points = points;
}

void RecordingPainter::DrawText(const wchar_t* text, int x, int y) {
    PaintCall& call = Record(PaintCall::Text);
    call.text = text ? text : L"";
    call.points = {{x, y}};
}

void RecordingPainter::DrawRotatedText(const wchar_t* text, int x, int y, double angle) {
    PaintCall& call = Record(PaintCall::RotatedText);
    call.text = text ? text : L"";
    call.points = {{x, y}};
    call.angle = angle;
}

// With metrics 8 and 16, "abc" gives {24, 16}; null counts as empty and gives {0, 16}.
PaintSize RecordingPainter::GetTextExtent(const wchar_t* text) {
    const std::size_t n = text ? std::wcslen(text) : 0;
    return {static_cast<int>(n) * charWidth_, charHeight_};
}

std::vector<PaintCall> RecordingPainter::CallsOf(PaintCall::Kind kind) const {
    std::vector<PaintCall> result;
    for (const PaintCall& c : calls_)
        if (c.kind == kind) result.push_back(c);
    return result;
}
