#pragma once
// A drawn object that maps values onto its rectangle: the diagram and its markers. It points
// at the five x and five y scales of its plot (not owned), converts between values and pixels
// with the current scale of each axis, and derives its line widths and distances from the
// size factor.

#include "diagram/GraphObj.h"
#include "document/AxisRec.h"

class SkalObj : public GraphObj {
public:
    SkalObj() { SetScale(1.0); }
    virtual ~SkalObj() = default;

    // Scale, FontScale and the distances below.
    void SetScale(double scale);
    // Expresses the size factor and the distances, taken as pixels, in the units of a drawing
    // whose unit is the given number of pixels. Distances are rounded up, so that no line
    // comes out thinner than its pixels; fonts keep the point sizes they have in pixels
    // (FontScale stays and PixelsPerUnit converts them).
    void ToUnits(double pixelsPerUnit);
    // Attaches the scales (kept as pointers), then lays out the rectangle.
    void SetScales(int left, int right, int top, int bottom, AxisRec& xScales, AxisRec& yScales);
    // Stores the rectangle and recomputes Factor and LogOffset of all ten scales; both
    // current indexes end at 4.
    virtual void SetRect(int left, int right, int top, int bottom);

    int XToPixel(double value) const { return XToPixel(value, CurrentX()); }
    int YToPixel(double value) const { return YToPixel(value, CurrentY()); }
    // The same on a given scale of this object's axes, whichever is current.
    int XToPixel(double value, const SkalRec& scale) const;
    int YToPixel(double value, const SkalRec& scale) const;
    double PixelToX(int column) const;
    double PixelToY(int row) const;

    const SkalRec& CurrentX() const;
    const SkalRec& CurrentY() const;
    SkalRec& CurrentX();
    SkalRec& CurrentY();

    AxisRec* XScales = nullptr;
    AxisRec* YScales = nullptr;
    int LineWidth = 0;    // heavy lines: 30 x Scale, at least 2
    int FrameWidth = 0;   // = LineWidth
    int TextGap = 0;      // plot area to its texts: 100 x Scale, at least 2
    int DashLength = 0;   // marker dashes: 150 x Scale, at least 2
    int DashPeriod = 0;   // marker dash to dash: 250 x Scale, at least 6
    int MarkerWidth = 0;  // marker pen: 38 x Scale, at least 2
    int ThinWidth = 0;    // thin lines: 15 x Scale, at least 1
    double PixelsPerUnit = 1.0;  // 1 but for a drawing in other units than pixels (ToUnits)

protected:
    // factor x Scale truncated, raised to the minimum.
    int Distance(double factor, int minimum) const;
    // A distance of the given pixels in units of pixelsPerUnit pixels, rounded up.
    static int InUnits(int pixels, double pixelsPerUnit);

private:
    static void ComputeFactors(AxisRec& axis, double pixels);
};
