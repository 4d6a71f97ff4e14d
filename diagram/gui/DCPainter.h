#pragma once
// The painter of the diagram code over a toolkit DC: screen, printer page, metafile, SVG or
// bitmap. Colours are 0x00BBGGRR; a negative font size is a pixel size; sizes from data are
// clamped before the toolkit sees them.
//
// Equivalence drawing (the markers) cannot be done on GTK's screen. With an equivalence sink
// set, each line drawn with the Equiv function becomes an InvertLayer shape handed to the sink
// and no pixels are drawn; without one (printer and picture output) the line is drawn in its
// colour with the copy function.

#include "diagram/Painter.h"
#include "platform/gui/InvertLayer.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <functional>
#include <map>
#include <tuple>

class DCPainter : public Painter {
public:
    using EquivSink = std::function<void(const InvertLayer::Shape&)>;

    // Takes over the DC's user scale and device origin.
    explicit DCPainter(wxDC& dc, EquivSink sink = {});

    wxDC& DC() { return dc_; }

    // The largest font size, in points or pixels, that reaches the toolkit.
    static constexpr int MaxFontSize = 2000;
    static wxColour ToColour(uint32_t colour);
    static wxFont MakeFont(const FontDesc& font);

    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawLines(const std::vector<PaintPoint>& points) override;
    void DrawSpline(const std::vector<PaintPoint>& points) override;
    void DrawRectangle(int x, int y, int width, int height) override;
    void DrawPolygon(const std::vector<PaintPoint>& points) override;
    void DrawText(const wchar_t* text, int x, int y) override;
    void DrawRotatedText(const wchar_t* text, int x, int y, double angle) override;
    PaintSize GetTextExtent(const wchar_t* text) override;

protected:
    void ApplyPen(const PenRec& pen) override;
    void ApplyBrush(const BrushRec& brush) override;
    void ApplyFont(const FontDesc& font) override;
    void ApplyTextForeground(uint32_t colour) override;
    void ApplyBackgroundMode(BackgroundMode mode) override;
    void ApplyUserScale(double x, double y) override;
    void ApplyDeviceOrigin(int x, int y) override;

private:
    bool ToSink() const { return sink_ && GetLogicalFunction() == LogicalFunction::Equiv; }
    const std::vector<wxPoint>& ToPoints(const std::vector<PaintPoint>& points);

    wxDC& dc_;
    EquivSink sink_;
    std::vector<wxPoint> points_;
    using FontKey = std::tuple<std::wstring, int, bool, bool, bool>;
    std::map<FontKey, wxFont> fonts_;
};
