#pragma once
// The painter of the diagram code over a toolkit DC: screen, printer page, metafile, SVG or
// bitmap. Colours are 0x00BBGGRR; a negative font size is a pixel size; sizes from data are
// clamped before the toolkit sees them.
//
// Equivalence drawing (the markers) cannot be done on GTK's screen. With an equivalence sink
// set, each line drawn with the Equiv function becomes an InvertLayer shape handed to the sink
// and no pixels are drawn; without one (printer and picture output) the line is drawn in its
// colour with the copy function.
//
// A painter of the window's own rendering gets the window's ScreenPaintCache: it then keeps
// fonts and text extents from paint to paint, lays dotted lines over as images, and draws
// text straight on the graphics context, skipping the DC's measuring of every drawn text
// for its bounding box; solid polylines lose the points where they go straight on. The
// pixels are those of the plain DC calls.

#include "diagram/Painter.h"
#include "platform/gui/InvertLayer.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <functional>
#include <map>
#include <memory>
#include <tuple>

class ScreenPaintCache;
class wxGraphicsContext;

class DCPainter : public Painter {
public:
    using EquivSink = std::function<void(const InvertLayer::Shape&)>;

    // Takes over the DC's user scale and device origin.
    explicit DCPainter(wxDC& dc, EquivSink sink = {}, ScreenPaintCache* cache = nullptr);

    wxDC& DC() { return dc_; }

    // For a picture drawn in units of the given number of pixels: texts are measured as the
    // screen measures them at their size in pixels, and the extents converted to units, so
    // that the picture is laid out as the window is. 0, the default: the DC measures.
    void MeasureAsOnScreen(double pixelsPerUnit) { screenUnit_ = pixelsPerUnit; }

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
    void ApplyClipRect(int x, int y, int width, int height) override;
    void ApplyResetClip() override;

private:
    bool ToSink() const { return sink_ && GetLogicalFunction() == LogicalFunction::Equiv; }
    const std::vector<wxPoint>& ToPoints(const std::vector<PaintPoint>& points);
    const std::vector<wxPoint>& StraightenedPoints(const std::vector<PaintPoint>& points);
    bool UnitScale() const { return GetUserScaleX() == 1.0 && GetUserScaleY() == 1.0; }
    // Whether lines are drawn in whole pixels of the device: on a bitmap at a scale other than
    // 1 (the page view, a picture copy), where thin and dotted lines would blur into grey.
    bool DrawsInPixels() const;
    // Runs draw with the DC at its device's pixels (scale 1, origins 0) and the pen as wide as
    // it is there, at least a pixel; the DC's scale, origins and pen come back afterwards.
    void InPixels(const std::function<void()>& draw);
    PaintSize ScreenTextExtent(const wxString& text);
    bool LayDottedLine(int x1, int y1, int x2, int y2);
    bool LayText(const wchar_t* text, int x, int y, bool vertical);
    // The graphics context text can go to directly, or nullptr.
    wxGraphicsContext* TextContext(const wchar_t* text) const;

    wxDC& dc_;
    EquivSink sink_;
    ScreenPaintCache* cache_;
    // Restores the DC's own clipping when the rectangle is given up.
    std::unique_ptr<wxDCClipper> clipper_;
    wxGraphicsContext* gc_ = nullptr;
    double screenUnit_ = 0.0;
    wxBitmap screenPixel_;
    std::unique_ptr<wxMemoryDC> screen_;
    std::vector<wxPoint> points_;
    using FontKey = std::tuple<std::wstring, int, bool, bool, bool>;
    std::map<FontKey, wxFont> fonts_;
};
