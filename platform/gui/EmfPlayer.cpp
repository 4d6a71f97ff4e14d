/*
 * Replays an enhanced metafile on a wxDC, scaled so that the picture's frame fills a given
 * rectangle. The metafile's bytes are walked record by record: one whose size does not hold what
 * its type needs is skipped, the others go to a dispatcher that either changes a drawing state or
 * draws from it. Shapes are mapped from logical units through the world, page and frame transforms
 * to the context's whole coordinates, and between the start and end of a path they are collected
 * as figures instead of drawn. Pens, brushes and fonts reach the context when something is drawn
 * with them, while a change of clip is applied at once. The caller's pen, brush, font, text
 * colours, background mode and clipping box are put back when the replay ends.
 */
#include "platform/gui/EmfPlayer.h"

#include "platform/gui/EnhMetaFile.h"
#include "platform/gui/PackedDib.h"
#include "platform/gui/ScaledPart.h"

#include <uemf.h>
#include <uemf_safe.h>

#include <wx/bitmap.h>
#include <wx/dcsvg.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <tuple>
#include <type_traits>
#include <optional>
#include <variant>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Coordinates beyond this are clamped before they become integers.
constexpr double CoordLimit = 1e7;
// A save copies a whole DcState and a file may hold any number of them. Saves past this depth are
// dropped, so a later relative restore counts back from the states that were kept.
constexpr size_t MaxSavedStates = 1024;
// Upper bound for the handle count claimed by the header. Store refuses an index at or above the
// bounded count, which also limits how far m_objects can grow.
constexpr size_t MaxObjects = 65536;
// Largest visible area of a stretched bitmap, 16,777,216 pixels or 4096 by 4096; StretchDib draws
// nothing above it. Its path that scales a whole piece allows four times as much, because the
// piece may reach somewhat past the visible part.
constexpr int64_t MaxBlitPixels = int64_t(1) << 24;
// Longest side in pixels of a bitmap handed to the context; StretchDib leaves out a picture that
// would need a longer one.
constexpr int MaxBitmapSide = 32767;

// x' = a x + c y + e, y' = b x + d y + f (the layout of a metafile's world transform).
struct Affine {
    // The defaults are the identity, so Affine() serves as the reset value in ModifyWorld and as
    // the world transform of a fresh state.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    wxPoint2DDouble operator()(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    // This transform applied after `first`.
    Affine After(const Affine& first) const
    {
        // With `first` moving x by 10 and this one doubling it, a is 1 * 2 = 2 and e is 10 * 2 + 0
        // = 20: x = 1 gives 22, the same as 1 to 11 to 22 in two steps. Swapping the two would
        // give 12.
        return {first.a * a + first.b * c, first.a * b + first.b * d, first.c * a + first.d * c,
                first.c * b + first.d * d, first.e * a + first.f * c + e, first.e * b + first.f * d + f};
    }
    // Negative when the transform mirrors, as the metric page modes do with their upward y axis;
    // ArcPoints needs this sign to keep an arc's direction.
    double Determinant() const { return a * d - b * c; }
    // One factor for lengths that have no direction, such as pen widths: the square root of the
    // area factor. Scales of 2 and 8 along the axes give 4.
    double LengthScale() const { return std::sqrt(std::fabs(Determinant())); }
    // An exact test. A quarter turn fails it too, since it has a and d at zero but not b and c, so
    // boxes under it are drawn as polygons.
    bool IsAxisAligned() const { return b == 0 && c == 0; }
};

// A NaN or an infinity in the world transform would spread to every point mapped through it, so
// ModifyWorld drops such a record and keeps the transform it had.
bool IsFinite(const U_XFORM& x)
{
    return std::isfinite(x.eM11) && std::isfinite(x.eM12) && std::isfinite(x.eM21) &&
           std::isfinite(x.eM22) && std::isfinite(x.eDx) && std::isfinite(x.eDy);
}

// The order matters: eM12 is the share of x in y' and becomes b, eM21 is the share of y in x' and
// becomes c.
Affine FromXform(const U_XFORM& x) { return {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy}; }

// Rounds to the nearest whole coordinate, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
// The clamp comes before the conversion, since a double outside the integer's range has no defined
// result, and it leaves room for later sums and differences of two coordinates to fit an int.
int ToCoord(double v)
{
    // NaN passes through std::clamp unchanged, so it has to be caught first.
    if (!std::isfinite(v))
        return 0;
    return int(std::lround(std::clamp(v, -CoordLimit, CoordLimit)));
}

wxPoint ToPoint(const wxPoint2DDouble& p) { return wxPoint(ToCoord(p.m_x), ToCoord(p.m_y)); }

// An empty region the toolkit accepts in region operations (a default one is invalid).
wxRegion NoArea() { return wxRegion(0, 0, 0, 0); }

// Straight pieces for an arc of the given length in target pixels: one per 4 pixels, within
// bounds (the length comes from the file and may be anything).
int ArcSteps(double length)
{
    // Neither NaN nor an infinity says anything about the size, so the arc gets the lowest number
    // of pieces.
    if (!std::isfinite(length))
        return 8;
    // A length of 400 gives 100 pieces, 10 gives the minimum of 8, and a million gives 720.
    return int(std::clamp(length / 4, 8.0, 720.0));
}

// The rectangle between two corners in any order.
wxRect Between(const wxPoint& a, const wxPoint& b)
{
    // The larger corner is exclusive, as the size is the plain difference: (10, 5) and (4, 9) give
    // a rectangle at (4, 5) that is 6 wide and 4 high. Equal corners give an empty one.
    return wxRect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)), wxSize(std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

wxColour FromColorRef(const U_COLORREF& c) { return wxColour(c.Red, c.Green, c.Blue); }

// A pen as its record describes it. ApplyPen turns it into a toolkit pen under the transform in
// force when something is drawn, so a scale set after the pen was selected still changes its
// width. The defaults double as the stock black pen in SelectObject.
struct PenSpec {
    uint32_t style = U_PS_SOLID;
    double width = 0; // logical units; 0 and cosmetic pens are one pixel
    bool cosmetic = true;
    wxColour colour = *wxBLACK;
};

// A brush as its record describes it; the defaults double as the stock white brush in
// SelectObject.
struct BrushSpec {
    uint32_t style = U_BS_SOLID;
    wxColour colour = *wxWHITE;
    uint32_t hatch = 0;
    // Stays invalid when the record's bitmap cannot be decoded or is too large. ApplyBrush then
    // falls back to `colour`, which CreatePatternBrush leaves at white.
    wxBitmap pattern;
};

struct FontSpec {
    // The sign chooses the meaning: negative is the size of the letters, positive the height of
    // the whole line, and 0 lets ApplyFont take 16 pixels.
    int32_t height = 0;
    // Tenths of a degree, counter-clockwise: 900 makes the text run upwards. Anything but 0 also
    // keeps Text from placing characters by the record's advances.
    int32_t escapement = 0;
    // Zero or less means no particular weight, and the font is then built without setting one.
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    wxString face;
};

// What a font made for the target context depends on: the face, style and size in target pixels
// (sixteenths, negative for a letter size).
using FontKey = std::tuple<wxString, int, int32_t, bool, bool, bool>;

// The point size of letters the given target pixels high (96 to the inch, as pictures count
// them). A record holds whole pixels of its own: the whole point size it was rounded from, when
// one lies within that rounding, is taken back, so that a text keeps the size and width it had
// where it was drawn.
double PointSize(double pixels, double pixelsPerRecordUnit)
{
    const double points = pixels * 72 / 96;
    // A height of 13 units at scale 1 is 9.75 points; 10 points lie a third of a pixel away,
    // within half a unit, so 10 is taken. A height of 14 is 10.5 points; 11 lie two thirds of a
    // pixel away, so 10.5 stays. The tiny addend below absorbs floating-point error at the limit.
    const double whole = std::round(points);
    return whole >= 1 && std::fabs(whole - points) * 96 / 72 <= 0.5 * pixelsPerRecordUnit + 1e-9 ? whole : points;
}

// Building a font by its pixel size measures several candidate sizes, which costs far more than
// drawing a short text; a picture of many text records selects the same few fonts over and
// over, so each is built once per playback. The bound keeps a hostile file from hoarding fonts.
constexpr size_t MaxCachedFonts = 64;

using GraphicsObject = std::variant<std::monostate, PenSpec, BrushSpec, FontSpec>;

// One piece of a path. Its points are mapped to target coordinates when they are added, so a
// transform changed while the path is being built affects the later points and not these.
struct Figure {
    std::vector<wxPoint> points;
    // The first point is not repeated at the end for a closed figure; StrokePath adds the closing
    // line when it draws the outline.
    bool closed = false;
};

// Everything that a save copies and a restore brings back. Pen, brush and font are held by value
// and not by handle, so deleting or replacing an object leaves the selected one as it was. The
// object table and the current path are outside and survive a restore.
struct DcState {
    uint32_t mapMode = U_MM_TEXT;
    // The extents count in the isotropic and anisotropic modes alone, while the origins shift the
    // page in every mode. Equal extents of 1 give a scale of 1 until records set others.
    wxPoint2DDouble windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
    Affine world;
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    wxColour textColour = *wxBLACK;
    wxColour backColour = *wxWHITE;
    uint32_t backMode = U_OPAQUE;
    uint32_t textAlign = 0;
    uint32_t fillMode = U_ALTERNATE;
    uint32_t arcDirection = U_AD_COUNTERCLOCKWISE;
    wxPoint2DDouble position{0, 0}; // logical
    // No value means that only the play area limits drawing. A value holding an empty region is
    // different: then nothing shows.
    std::optional<wxRegion> clip;   // device units of the target context
};

// One record whose size has been checked against the file.
struct Record {
    // Points into the metafile's own bytes and owns nothing, so a Record must not outlive them.
    const uint8_t* data;
    uint32_t size;

    // Usable once Run has compared the size with FixedSize for the type. Anything of variable
    // length behind the fixed fields still has to go through Fits.
    template <class T> const T& As() const { return *reinterpret_cast<const T*>(data); }
    // Written without adding offset and bytes, as that sum could wrap around. Testing the offset
    // first keeps the subtraction from going below zero. In a record of 100 bytes, 4 at offset 96
    // fit, 8 do not, and 0 at offset 100 do.
    bool Fits(uint64_t offset, uint64_t bytes) const { return offset <= size && bytes <= size - offset; }
};

// The bytes a record of the type needs at least before its fields can be read; 0 for types
// that are not played.
size_t FixedSize(uint32_t type)
{
    // Both Run and EmfPlayer::Handles rely on this table: a type added to Dispatch is skipped
    // until it has a size here. Types with the same layout share one struct.
    switch (type) {
    case U_EMR_POLYBEZIER: case U_EMR_POLYGON: case U_EMR_POLYLINE: case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO:
        // Measured up to the point array and not over the whole struct, so that a record without
        // points passes; PolyPoints checks the points against their count.
        return offsetof(U_EMRPOLYLINE, aptl);
    case U_EMR_POLYBEZIER16: case U_EMR_POLYGON16: case U_EMR_POLYLINE16: case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYLINETO16:
        return offsetof(U_EMRPOLYLINE16, apts);
    case U_EMR_POLYPOLYLINE: case U_EMR_POLYPOLYGON:
        return offsetof(U_EMRPOLYPOLYLINE, aPolyCounts);
    case U_EMR_POLYPOLYLINE16: case U_EMR_POLYPOLYGON16:
        return offsetof(U_EMRPOLYPOLYLINE16, aPolyCounts);
    case U_EMR_SETWINDOWEXTEX: case U_EMR_SETWINDOWORGEX: case U_EMR_SETVIEWPORTEXTEX:
    case U_EMR_SETVIEWPORTORGEX:
        return sizeof(U_EMRSETWINDOWEXTEX);
    case U_EMR_EOF: case U_EMR_SAVEDC: case U_EMR_BEGINPATH: case U_EMR_ENDPATH: case U_EMR_CLOSEFIGURE:
    case U_EMR_ABORTPATH: case U_EMR_FLATTENPATH: case U_EMR_WIDENPATH:
        return sizeof(U_EMR);
    case U_EMR_SETPIXELV: return sizeof(U_EMRSETPIXELV);
    case U_EMR_SETMAPMODE: case U_EMR_SETBKMODE: case U_EMR_SETPOLYFILLMODE: case U_EMR_SETTEXTALIGN:
    case U_EMR_SETARCDIRECTION: case U_EMR_SELECTCLIPPATH:
        return sizeof(U_EMRSETMAPMODE);
    case U_EMR_SETTEXTCOLOR: case U_EMR_SETBKCOLOR: return sizeof(U_EMRSETTEXTCOLOR);
    case U_EMR_OFFSETCLIPRGN: return sizeof(U_EMROFFSETCLIPRGN);
    case U_EMR_MOVETOEX: case U_EMR_LINETO: return sizeof(U_EMRMOVETOEX);
    case U_EMR_EXCLUDECLIPRECT: case U_EMR_INTERSECTCLIPRECT: return sizeof(U_EMRINTERSECTCLIPRECT);
    case U_EMR_SCALEVIEWPORTEXTEX: case U_EMR_SCALEWINDOWEXTEX: return sizeof(U_EMRSCALEVIEWPORTEXTEX);
    case U_EMR_RESTOREDC: return sizeof(U_EMRRESTOREDC);
    case U_EMR_SETWORLDTRANSFORM: return sizeof(U_EMRSETWORLDTRANSFORM);
    case U_EMR_MODIFYWORLDTRANSFORM: return sizeof(U_EMRMODIFYWORLDTRANSFORM);
    case U_EMR_SELECTOBJECT: case U_EMR_DELETEOBJECT: return sizeof(U_EMRSELECTOBJECT);
    case U_EMR_CREATEPEN: return sizeof(U_EMRCREATEPEN);
    case U_EMR_CREATEBRUSHINDIRECT: return sizeof(U_EMRCREATEBRUSHINDIRECT);
    case U_EMR_ANGLEARC: return sizeof(U_EMRANGLEARC);
    case U_EMR_ELLIPSE: case U_EMR_RECTANGLE: return sizeof(U_EMRELLIPSE);
    case U_EMR_ROUNDRECT: return sizeof(U_EMRROUNDRECT);
    case U_EMR_ARC: case U_EMR_CHORD: case U_EMR_PIE: case U_EMR_ARCTO: return sizeof(U_EMRARC);
    case U_EMR_FILLPATH: case U_EMR_STROKEANDFILLPATH: case U_EMR_STROKEPATH: return sizeof(U_EMRFILLPATH);
    case U_EMR_FILLRGN: return offsetof(U_EMRFILLRGN, RgnData);
    case U_EMR_PAINTRGN: return offsetof(U_EMRPAINTRGN, RgnData);
    case U_EMR_EXTSELECTCLIPRGN: return offsetof(U_EMREXTSELECTCLIPRGN, RgnData);
    case U_EMR_BITBLT: return sizeof(U_EMRBITBLT);
    case U_EMR_STRETCHBLT: return sizeof(U_EMRSTRETCHBLT);
    case U_EMR_SETDIBITSTODEVICE: return sizeof(U_EMRSETDIBITSTODEVICE);
    case U_EMR_STRETCHDIBITS: return sizeof(U_EMRSTRETCHDIBITS);
    case U_EMR_ALPHABLEND: return sizeof(U_EMRALPHABLEND);
    // CreateFont reads the basic font description only, so the record need not carry the longer
    // data that may follow it.
    case U_EMR_EXTCREATEFONTINDIRECTW: return offsetof(U_EMREXTCREATEFONTINDIRECTW, elfw) + sizeof(U_LOGFONT);
    // Both text forms have the same fixed part. The characters, the optional rectangle and the
    // advances lie behind it and are checked in Text and Advances.
    case U_EMR_EXTTEXTOUTA: case U_EMR_EXTTEXTOUTW: return sizeof(U_EMREXTTEXTOUTW);
    case U_EMR_CREATEDIBPATTERNBRUSHPT: return sizeof(U_EMRCREATEDIBPATTERNBRUSHPT);
    // Ends before the array of dash lengths, which ExtCreatePen does not read.
    case U_EMR_EXTCREATEPEN: return offsetof(U_EMREXTCREATEPEN, elp) + offsetof(U_EXTLOGPEN, elpStyleEntry);
    default: return 0;
    }
}

wxPenStyle WxPenStyle(uint32_t style)
{
    // The mask removes the bits for line ends, joins and pen type that share this number; ApplyPen
    // looks at the first two separately. Styles without a case, such as user-defined dashes, come
    // out solid.
    switch (style & U_PS_STYLE_MASK) {
    case U_PS_DASH: return wxPENSTYLE_LONG_DASH;
    case U_PS_DOT: case U_PS_ALTERNATE: return wxPENSTYLE_DOT;
    case U_PS_DASHDOT: case U_PS_DASHDOTDOT: return wxPENSTYLE_DOT_DASH;
    case U_PS_NULL: return wxPENSTYLE_TRANSPARENT;
    default: return wxPENSTYLE_SOLID;
    }
}

wxBrushStyle WxHatch(uint32_t hatch)
{
    switch (hatch) {
    case U_HS_HORIZONTAL: return wxBRUSHSTYLE_HORIZONTAL_HATCH;
    case U_HS_VERTICAL: return wxBRUSHSTYLE_VERTICAL_HATCH;
    case U_HS_FDIAGONAL: return wxBRUSHSTYLE_FDIAGONAL_HATCH;
    case U_HS_BDIAGONAL: return wxBRUSHSTYLE_BDIAGONAL_HATCH;
    case U_HS_CROSS: return wxBRUSHSTYLE_CROSS_HATCH;
    case U_HS_DIAGCROSS: return wxBRUSHSTYLE_CROSSDIAG_HATCH;
    // An unknown hatch still fills the shape, in the brush's plain colour.
    default: return wxBRUSHSTYLE_SOLID;
    }
}

// The face name of a font record: UTF-16 up to its terminator within the fixed field.
wxString FaceName(const U_LOGFONT& font)
{
    wxString name;
    // A name that fills the field has no terminator, so the loop is bounded by the array as well
    // as by the zero.
    for (uint16_t ch : font.lfFaceName) {
        if (ch == 0)
            break;
        // Units are taken one at a time, so a surrogate pair becomes two question marks.
        name += wxUniChar(ch < 0xD800 || ch > 0xDFFF ? ch : '?');
    }
    return name;
}

// A text record's UTF-16 characters. A surrogate without its partner stands for no character
// (the drawing library refuses it): it becomes U+FFFD and the text around it stays.
wxString WideText(const char* bytes, size_t count)
{
    std::wstring text;
    text.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Put together from single bytes, low byte first, so neither the alignment in the record
        // nor the machine's byte order matters. The caller must have checked that 2 * count bytes
        // are there.
        const uint32_t ch = uint8_t(bytes[2 * i]) | uint32_t(uint8_t(bytes[2 * i + 1])) << 8;
        const uint32_t next = i + 1 < count ? uint8_t(bytes[2 * i + 2]) | uint32_t(uint8_t(bytes[2 * i + 3])) << 8 : 0;
        if (ch >= 0xD800 && ch <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            // D83D followed by DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hexadecimal.
            // With a 32-bit wchar_t the pair becomes one element, which matches the single advance
            // that Advances makes of it.
            text.push_back(wchar_t(0x10000 + ((ch - 0xD800) << 10) + (next - 0xDC00)));
            ++i;
        } else {
            text.push_back(wchar_t(ch >= 0xD800 && ch <= 0xDFFF ? 0xFFFD : ch));
        }
    }
    return wxString(text);
}

// Points of a cubic Bezier segment after its start point.
void FlattenBezier(const wxPoint2DDouble& p0, const wxPoint2DDouble& p1, const wxPoint2DDouble& p2,
                   const wxPoint2DDouble& p3, std::vector<wxPoint2DDouble>& out)
{
    // The start point is left out so that segments in a row do not repeat the point they share;
    // PolyPoints puts the very first one in the list. At i = 16, t is 1 and u is 0, so the piece
    // ends exactly on p3.
    const int steps = 16;
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps, u = 1 - t;
        out.push_back({u * u * u * p0.m_x + 3 * u * u * t * p1.m_x + 3 * u * t * t * p2.m_x + t * t * t * p3.m_x,
                       u * u * u * p0.m_y + 3 * u * u * t * p1.m_y + 3 * u * t * t * p2.m_y + t * t * t * p3.m_y});
    }
}

// The state of one replay, created, run and dropped inside EmfPlayer::Play; the metafile and the
// context are held by reference. Four kinds of coordinates occur: the record's logical units,
// pixels of the reference device, target coordinates (the context's logical ones, in which shapes
// are drawn) and the context's device units, in which clip regions are kept. ToDevice leads from
// the third to the fourth, and they differ as soon as the context has a scale or origin of its
// own.
class Playback {
public:
    Playback(const EnhMetaFile& metafile, wxDC& dc, const wxRect& rect, EmfTextSink* sink);
    void Run();

private:
    // Transforms
    Affine PageToDevice() const;
    Affine DeviceToTarget() const { return m_deviceToTarget; }
    // World first, then page, then the fit into the target rectangle. It is worked out anew at
    // each call, so a record that changes the state has no cached transform to refresh.
    Affine Total() const { return m_deviceToTarget.After(PageToDevice().After(m_state.world)); }
    wxPoint Map(double x, double y) const { return ToPoint(Total()(x, y)); }
    wxPoint Map(const U_POINTL& p) const { return Map(p.x, p.y); }
    bool SetUpFrame();

    // Attributes
    void ApplyPen();
    void ApplyBrush();
    void UsePen(const wxPen& pen);
    void UseBrush(const wxBrush& brush);
    void ApplyFont();
    void ApplyClip();
    const BrushSpec* BrushAt(uint32_t index) const;

    // Geometry, drawn or collected into the current path
    void DrawFigure(std::vector<wxPoint> points, bool closed);
    void ChooseShapeRendering(const wxPoint* points, size_t count);
    void DrawFigures(std::vector<std::vector<wxPoint>> figures, bool closed);
    void LineTo(double x, double y);
    void MoveTo(double x, double y);
    void Rectangle(const U_RECTL& box);
    void Ellipse(const U_RECTL& box);
    void RoundRect(const U_RECTL& box, const U_SIZEL& corner);
    void ArcFigure(const U_RECTL& box, const U_POINTL& start, const U_POINTL& end, uint32_t type);
    std::vector<wxPoint2DDouble> ArcPoints(double cx, double cy, double rx, double ry, double t0,
                                           double t1, bool full) const;
    void StrokePath(bool fill, bool stroke);
    wxRegion PathRegion() const;

    // Records
    void Dispatch(const Record& r);
    template <class T> void PolyPoints(const Record& r, uint32_t type);
    template <class T> void PolyPolyPoints(const Record& r, bool closed);
    void CreatePen(const Record& r);
    void ExtCreatePen(const Record& r);
    void CreateBrush(const Record& r);
    void CreatePatternBrush(const Record& r);
    void CreateFont(const Record& r);
    void Store(uint32_t index, GraphicsObject object);
    void SelectObject(uint32_t index);
    void DeleteObject(uint32_t index);
    void Text(const Record& r, bool wide);
    bool Advances(const Record& r, uint64_t dxAt, bool wide, const wxString& text,
                  std::vector<wxPoint2DDouble>& advances) const;
    void DrawSpaced(const wxString& text, const std::vector<wxPoint2DDouble>& advances,
                    const wxPoint2DDouble& logical);
    wxPoint2DDouble TextOffset(const wxString& text, uint32_t align);
    void DrawTextAt(const wxString& text, const wxPoint2DDouble& logical, uint32_t align);
    void StretchDib(const Record& r, const U_POINTL& dest, const U_POINTL& destSize, const U_POINTL& src,
                    const U_POINTL& srcSize, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits,
                    uint32_t usage);
    bool CanCutBitmaps() const;
    void Blit(const Record& r, uint32_t type);
    void FillRect(const wxRect& target, const wxBrush& brush);
    std::optional<wxRegion> RegionOf(const Record& r, uint64_t offset, uint32_t bytes, const Affine& toTarget) const;
    void FillRegion(const Record& r, uint64_t offset, uint32_t bytes, const BrushSpec* brush);
    void SelectClipRegion(const Record& r);
    void CombineClip(const wxRegion& region, uint32_t mode);
    wxRect ToDevice(const wxRect& target) const;
    void RestoreDc(int32_t relative);
    void ModifyWorld(const U_XFORM& x, uint32_t mode);

    const EnhMetaFile& m_metafile;
    wxDC& m_dc;
    EmfTextSink* m_sink;
    wxRect m_rect;
    // 96 dots per inch, about 3.78 pixels per millimetre, until SetUpFrame finds a usable device
    // size in the header.
    double m_pixelsPerMmX = 96 / 25.4, m_pixelsPerMmY = 96 / 25.4;
    Affine m_deviceToTarget;
    DcState m_state;
    std::vector<DcState> m_saved;
    // By handle index below the header's handle count; a map, as a header may claim tens of
    // thousands of handles for a picture that makes a few objects.
    std::map<uint32_t, GraphicsObject> m_objects;
    size_t m_handles;
    bool m_inPath = false;
    // Filled between the begin and end of a path and kept after the end, since the fill, stroke or
    // clip record that uses it comes later. Those clear it, as do an abort and a new begin.
    std::vector<Figure> m_path;
    wxRegion m_playArea; // device units of the target context
    bool m_clipped = false; // whether the context has a clipping region now
    // The key holds the size in target pixels, so one font record used at two scales takes two
    // entries.
    std::map<FontKey, wxFont> m_fonts;
};

Playback::Playback(const EnhMetaFile& metafile, wxDC& dc, const wxRect& rect, EmfTextSink* sink)
    : m_metafile(metafile), m_dc(dc), m_sink(sink), m_rect(rect)
{
    // The count comes from the file, so it is bounded once here and Store compares each index with
    // the result.
    m_handles = std::clamp<size_t>(metafile.GetHeader().handles, 1, MaxObjects);
}

bool Playback::SetUpFrame()
{
    const EmfHeader& h = m_metafile.GetHeader();
    // A device 1920 pixels and 508 millimetres wide gives about 3.78 pixels per millimetre. With
    // any of the four values missing, both axes keep the default, so they cannot end up with
    // unrelated resolutions.
    if (h.devicePixelsX > 0 && h.devicePixelsY > 0 && h.deviceMillimetresX > 0 && h.deviceMillimetresY > 0) {
        m_pixelsPerMmX = double(h.devicePixelsX) / h.deviceMillimetresX;
        m_pixelsPerMmY = double(h.devicePixelsY) / h.deviceMillimetresY;
    }
    // The frame (0.01 mm) in pixels of the reference device; the bounds when it is empty.
    double left = h.frame.left / 100.0 * m_pixelsPerMmX, top = h.frame.top / 100.0 * m_pixelsPerMmY;
    // Converted before subtracting, as the difference of two 32-bit edges from a file may not fit
    // an int.
    double width = (double(h.frame.right) - h.frame.left) / 100.0 * m_pixelsPerMmX;
    double height = (double(h.frame.bottom) - h.frame.top) / 100.0 * m_pixelsPerMmY;
    if (width <= 0 || height <= 0) {
        left = h.bounds.left;
        top = h.bounds.top;
        // The bounds include their last pixel, unlike the frame: 0 to 99 is 100 wide.
        width = double(h.bounds.right) - h.bounds.left + 1;
        height = double(h.bounds.bottom) - h.bounds.top + 1;
    }
    // Must come before the divisions below. On false Run returns before it has touched the
    // context.
    if (width <= 0 || height <= 0 || m_rect.width <= 0 || m_rect.height <= 0)
        return false;
    const double sx = m_rect.width / width, sy = m_rect.height / height;
    // Puts the frame's corner on the rectangle's corner. With left 50, width 200 and a target at x
    // = 10 that is 400 wide, sx is 2 and the shift is 10 - 100 = -90: pixel 50 lands on 10 and
    // pixel 250 on 410.
    m_deviceToTarget = {sx, 0, 0, sy, m_rect.x - left * sx, m_rect.y - top * sy};
    return true;
}

Affine Playback::PageToDevice() const
{
    const DcState& s = m_state;
    double sx = 1, sy = 1;
    // In the modes with a fixed unit y grows upwards, hence the minus. At 96 dpi a tenth of a
    // millimetre is about 0.378 pixels, so y = 100 lies 37.8 pixels above the origin.
    auto metric = [&](double mm) {
        sx = mm * m_pixelsPerMmX;
        sy = -mm * m_pixelsPerMmY;
    };
    switch (s.mapMode) {
    case U_MM_LOMETRIC: metric(0.1); break;
    case U_MM_HIMETRIC: metric(0.01); break;
    case U_MM_LOENGLISH: metric(0.254); break;
    case U_MM_HIENGLISH: metric(0.0254); break;
    // A twip is a twentieth of a point, 1440 to the inch.
    case U_MM_TWIPS: metric(25.4 / 1440); break;
    case U_MM_ISOTROPIC:
    case U_MM_ANISOTROPIC:
        // A file may set an extent of 0; the scale of that axis is then 1 instead of a division by
        // zero.
        sx = s.windowExt.m_x != 0 ? s.viewportExt.m_x / s.windowExt.m_x : 1;
        sy = s.windowExt.m_y != 0 ? s.viewportExt.m_y / s.windowExt.m_y : 1;
        if (s.mapMode == U_MM_ISOTROPIC) {
            // Both axes take the smaller scale so that circles stay round, and each keeps its own
            // sign so that a mirrored axis stays mirrored: 2 and -3 become 2 and -2.
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default: break;
    }
    // Chosen so that the window origin lands on the viewport origin: with origins 100 and 10 and a
    // scale of 2 the shift is 10 - 200 = -190, and 100 * 2 - 190 is 10.
    return {sx, 0, 0, sy, s.viewportOrg.m_x - s.windowOrg.m_x * sx, s.viewportOrg.m_y - s.windowOrg.m_y * sy};
}

void Playback::Run()
{
    if (!SetUpFrame())
        return;
    // These four restore the caller's settings when Run returns. The background mode, the text
    // background and the clip are remembered and set again by hand at the end.
    wxDCPenChanger keepPen(m_dc, m_dc.GetPen());
    wxDCBrushChanger keepBrush(m_dc, m_dc.GetBrush());
    wxDCFontChanger keepFont(m_dc, m_dc.GetFont());
    wxDCTextColourChanger keepText(m_dc, m_dc.GetTextForeground());
    const int backMode = m_dc.GetBackgroundMode();
    const wxColour textBack = m_dc.GetTextBackground();
    wxCoord clipX, clipY, clipW, clipH;
    const bool hadClip = m_dc.GetClippingBox(&clipX, &clipY, &clipW, &clipH);

    // The play area and m_clipped must both be set before the first ApplyClip, which reads them:
    // the area bounds all drawing, and the flag says whether a clip of the caller has to be
    // removed first.
    m_playArea = wxRegion(ToDevice(m_rect));
    m_clipped = hadClip;
    ApplyClip();
    const std::vector<uint8_t>& bytes = m_metafile.GetBits();
    size_t offset = 0;
    // A record starts with 8 bytes of type and size; a shorter rest at the end is ignored.
    while (offset + sizeof(U_EMR) <= bytes.size()) {
        const uint8_t* p = bytes.data() + offset;
        // Read byte by byte as little-endian, whatever the machine. The top byte is widened to
        // unsigned first, as shifting a set high bit into an int would overflow it.
        const uint32_t type = uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
        const uint32_t size = uint32_t(p[4] | p[5] << 8 | p[6] << 16 | uint32_t(p[7]) << 24);
        // The size is the only way to find the next record, so a bad one ends the replay where a
        // bad body would merely be skipped. A size of 0 would otherwise keep the loop in place for
        // good.
        if (size < sizeof(U_EMR) || size % 4 != 0 || size > bytes.size() - offset)
            break;
        if (type == U_EMR_EOF)
            break;
        const size_t fixed = FixedSize(type);
        // FixedSize gives 0 for types that are not played. The library's own check of the record
        // runs after the size test, and a record that fails either is passed over while the
        // following ones still play.
        if (fixed != 0 && size >= fixed && U_emf_record_safe(reinterpret_cast<const char*>(p)))
            Dispatch(Record{p, size});
        offset += size;
    }

    // Setting a clipping region on a context narrows the one it has, so the picture's clip has to
    // go before the caller's box is set again.
    m_dc.DestroyClippingRegion();
    if (hadClip)
        m_dc.SetClippingRegion(clipX, clipY, clipW, clipH);
    m_dc.SetBackgroundMode(backMode);
    m_dc.SetTextBackground(textBack);
}

void Playback::ApplyPen()
{
    const PenSpec& p = m_state.pen;
    if ((p.style & U_PS_STYLE_MASK) == U_PS_NULL) {
        UsePen(*wxTRANSPARENT_PEN);
        return;
    }
    // A width of 3 units at scale 2 gives 6 pixels; a cosmetic pen is 1 at any scale. The result
    // is kept within 1 to 1000, and the upper limit is applied before rounding so that the
    // conversion to an integer stays in range.
    const double scaled = p.cosmetic ? 1 : p.width * Total().LengthScale();
    wxPen pen(p.colour, std::clamp(int(std::lround(std::isfinite(scaled) ? std::min(scaled, 1000.0) : 1)), 1, 1000),
              WxPenStyle(p.style));
    // Round ends and joins are the zero values of their bit groups, so a plain pen record, which
    // has no such bits, gets them by default.
    switch (p.style & U_PS_ENDCAP_MASK) {
    case U_PS_ENDCAP_SQUARE: pen.SetCap(wxCAP_PROJECTING); break;
    case U_PS_ENDCAP_FLAT: pen.SetCap(wxCAP_BUTT); break;
    default: pen.SetCap(wxCAP_ROUND); break;
    }
    switch (p.style & U_PS_JOIN_MASK) {
    case U_PS_JOIN_BEVEL: pen.SetJoin(wxJOIN_BEVEL); break;
    case U_PS_JOIN_MITER: pen.SetJoin(wxJOIN_MITER); break;
    default: pen.SetJoin(wxJOIN_ROUND); break;
    }
    // The SVG context writes a dotted pen as dashes shorter than a pixel with round ends, which
    // run together into a grey line: it draws the dots that the window and the bitmap show, two
    // pixels on and two off, with square ends.
    if (pen.GetStyle() == wxPENSTYLE_DOT && m_dc.IsKindOf(wxCLASSINFO(wxSVGFileDC))) {
        // The pen stores a pointer to the dash array and not a copy, and the context goes on using
        // the pen after this method returns; hence static.
        static wxDash dots[] = {2, 2};
        pen.SetStyle(wxPENSTYLE_USER_DASH);
        pen.SetDashes(2, dots);
        pen.SetCap(wxCAP_BUTT);
    }
    UsePen(pen);
}

void Playback::ApplyBrush()
{
    const BrushSpec& b = m_state.brush;
    switch (b.style) {
    case U_BS_NULL: UseBrush(*wxTRANSPARENT_BRUSH); break;
    case U_BS_HATCHED: UseBrush(wxBrush(b.colour, WxHatch(b.hatch))); break;
    case U_BS_PATTERN: case U_BS_DIBPATTERN: case U_BS_DIBPATTERNPT:
        // The toolkit's SVG context cannot fill with a bitmap (it asserts): there a pattern
        // fills with the brush's colour.
        if (b.pattern.IsOk() && !m_dc.IsKindOf(wxCLASSINFO(wxSVGFileDC)))
            UseBrush(wxBrush(b.pattern));
        else
            UseBrush(wxBrush(b.colour));
        break;
    default: UseBrush(wxBrush(b.colour)); break;
    }
}

// A context may take any pen or brush set as a change of style (an SVG drawing starts a new
// group of elements for each): one equal to the current one is left alone.
void Playback::UsePen(const wxPen& pen)
{
    if (!(m_dc.GetPen() == pen))
        m_dc.SetPen(pen);
}

void Playback::UseBrush(const wxBrush& brush)
{
    if (!(m_dc.GetBrush() == brush))
        m_dc.SetBrush(brush);
}

void Playback::ApplyFont()
{
    const FontSpec& f = m_state.font;
    const Affine t = Total();
    // The length that a vertical unit has after the transform, because a font's size is a height:
    // a height of -12 under a vertical scale of 2 asks for letters of 24 pixels, whatever the
    // horizontal scale.
    const double scale = std::hypot(t.c, t.d);
    // A negative height is the letters' size (the em, what a point size gives), a positive one
    // the cell height: the line's ascent and descent, which is what the toolkit's pixel size
    // means. Taking a character height for a pixel size would shrink the letters by a sixth.
    const bool em = f.height < 0;
    double pixels = f.height == 0 ? 16 : std::fabs(double(f.height)) * scale;
    if (!std::isfinite(pixels) || !std::isfinite(scale))
        pixels = 16;
    // Keeps a zero-sized or enormous height in the file from reaching the font system.
    pixels = std::clamp(pixels, 1.0, 2000.0);
    // Sizes a sixteenth of a pixel apart share a font.
    const int size = int(std::lround(pixels * 16)) * (em ? -1 : 1);
    // Weights of zero and below become 0, so they share one cache entry and skip the setting of a
    // weight below.
    const int32_t weight = f.weight > 0 ? std::clamp(int(f.weight), 1, 1000) : 0;
    const FontKey key(f.face, size, weight, f.italic, f.underline, f.strikeOut);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end()) {
        // The letter size goes in as points, which may be fractional; the cell height goes in as
        // whole pixels, with a width of 0 that leaves the proportions to the font.
        wxFontInfo info = em ? wxFontInfo(PointSize(pixels, scale)) : wxFontInfo(wxSize(0, int(std::lround(pixels))));
        if (!f.face.empty())
            info.FaceName(f.face);
        info.Italic(f.italic).Underlined(f.underline).Strikethrough(f.strikeOut);
        wxFont font(info);
        if (weight > 0)
            font.SetNumericWeight(weight);
        // A full cache is emptied as a whole, which needs no record of use. The context holds its
        // own counted reference to the font it was given, so the clearing does not take that away.
        if (m_fonts.size() >= MaxCachedFonts)
            m_fonts.clear();
        found = m_fonts.emplace(key, font).first;
    }
    // The text settings are sent along with the font, which is why colour and background records
    // need only change the state.
    m_dc.SetFont(found->second);
    m_dc.SetTextForeground(m_state.textColour);
    m_dc.SetTextBackground(m_state.backColour);
    m_dc.SetBackgroundMode(m_state.backMode == U_OPAQUE ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
}

wxRect Playback::ToDevice(const wxRect& target) const
{
    const wxPoint a(m_dc.LogicalToDeviceX(target.x), m_dc.LogicalToDeviceY(target.y));
    // GetRight and GetBottom name the last pixel inside, so 1 is added to get the edge: x = 10
    // with width 5 at scale 2 becomes 20 to 30. The smaller corner is searched for because the
    // context's own axes may be mirrored.
    const wxPoint b(m_dc.LogicalToDeviceX(target.GetRight() + 1), m_dc.LogicalToDeviceY(target.GetBottom() + 1));
    return wxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void Playback::ApplyClip()
{
    // Starts from the play area each time, so no clip record can let the picture draw outside its
    // rectangle, not even one that copies or unites a larger region.
    wxRegion region = m_playArea;
    if (m_state.clip)
        region.Intersect(*m_state.clip);
    // A new region narrows the one set; removing none costs an SVG drawing a group of elements.
    if (m_clipped)
        m_dc.DestroyClippingRegion();
    m_clipped = true;
    // An empty result must still be set as a clip, otherwise the next shapes would show everywhere
    // instead of nowhere.
    if (region.IsEmpty())
        region = NoArea();
    m_dc.SetDeviceClippingRegion(region);
}

void Playback::DrawFigure(std::vector<wxPoint> points, bool closed)
{
    if (points.empty())
        return;
    // Inside a path nothing is drawn and no pen is set; the figure is kept, even one of a single
    // point, since later records may add to it.
    if (m_inPath) {
        m_path.push_back({std::move(points), closed});
        return;
    }
    ApplyPen();
    // A closed figure of two points has no area and is drawn as a line below; a single point draws
    // nothing.
    if (closed && points.size() > 2) {
        ApplyBrush();
        m_dc.DrawPolygon(int(points.size()), points.data(), 0, 0,
                         m_state.fillMode == U_WINDING ? wxWINDING_RULE : wxODDEVEN_RULE);
    } else if (points.size() > 1) {
        ChooseShapeRendering(points.data(), points.size());
        m_dc.DrawLines(int(points.size()), points.data());
    }
}

// An SVG drawing's grid lines, ticks and frames stand on whole pixels, as they do on the
// screen, instead of being smeared over two rows in a lighter colour; slanted lines and
// curves stay smoothed.
void Playback::ChooseShapeRendering(const wxPoint* points, size_t count)
{
    // (dynamic_cast: the toolkit's cast macro converts before it checks.)
    auto* svg = dynamic_cast<wxSVGFileDC*>(&m_dc);
    if (!svg)
        return;
    // True while each step runs along one axis: (0,0), (10,0), (10,5) is drawn crisp, and (0,0),
    // (10,1) is smoothed. The mode stays in the context, so it is set in both cases.
    bool straight = true;
    for (size_t i = 1; i < count && straight; ++i)
        straight = points[i].x == points[i - 1].x || points[i].y == points[i - 1].y;
    svg->SetShapeRenderingMode(straight ? wxSVG_SHAPE_RENDERING_CRISP_EDGES : wxSVG_SHAPE_RENDERING_AUTO);
}

void Playback::DrawFigures(std::vector<std::vector<wxPoint>> figures, bool closed)
{
    // Open lines do not affect one another, and in a path the figures are stored singly, so both
    // go one at a time. Closed ones are gathered into a single call below because the fill rule
    // has to see them together: a ring inside another leaves a hole, while separate calls would
    // paint over it.
    if (m_inPath || !closed) {
        for (auto& f : figures)
            DrawFigure(std::move(f), closed);
        return;
    }
    std::vector<int> counts;
    std::vector<wxPoint> all;
    for (const auto& f : figures) {
        // Figures without area are left out of both lists, which must stay in step: the counts
        // tell the toolkit where each polygon begins in `all`.
        if (f.size() < 3)
            continue;
        counts.push_back(int(f.size()));
        all.insert(all.end(), f.begin(), f.end());
    }
    if (counts.empty())
        return;
    ApplyPen();
    ApplyBrush();
    // The toolkit refuses a poly-polygon of one polygon.
    if (counts.size() == 1) {
        m_dc.DrawPolygon(counts[0], all.data(), 0, 0, m_state.fillMode == U_WINDING ? wxWINDING_RULE : wxODDEVEN_RULE);
        return;
    }
    m_dc.DrawPolyPolygon(int(counts.size()), counts.data(), all.data(), 0, 0,
                         m_state.fillMode == U_WINDING ? wxWINDING_RULE : wxODDEVEN_RULE);
}

void Playback::MoveTo(double x, double y)
{
    m_state.position = {x, y};
    // Starts a new figure that the following lines extend.
    if (m_inPath)
        m_path.push_back({{Map(x, y)}, false});
}

void Playback::LineTo(double x, double y)
{
    // The start has to be mapped before the position is overwritten on the next line. It uses the
    // present transform, even if another was in force when the position was set.
    const wxPoint from = Map(m_state.position.m_x, m_state.position.m_y), to = Map(x, y);
    m_state.position = {x, y};
    if (m_inPath) {
        // The line continues the open figure. Right after the begin of a path or a closed figure
        // there is none, so a new one starts at the current position.
        if (m_path.empty() || m_path.back().closed)
            m_path.push_back({{from}, false});
        m_path.back().points.push_back(to);
        return;
    }
    ApplyPen();
    const wxPoint line[] = {from, to};
    ChooseShapeRendering(line, 2);
    m_dc.DrawLine(from, to);
}

void Playback::Rectangle(const U_RECTL& box)
{
    const Affine t = Total();
    // The toolkit's rectangle is always upright, and it would draw at once inside a path. In both
    // cases the four mapped corners go through DrawFigure as a polygon.
    if (t.IsAxisAligned() && !m_inPath) {
        ApplyPen();
        ApplyBrush();
        m_dc.DrawRectangle(Between(Map(box.left, box.top), Map(box.right, box.bottom)));
        return;
    }
    DrawFigure({Map(box.left, box.top), Map(box.right, box.top), Map(box.right, box.bottom), Map(box.left, box.bottom)},
               true);
}

std::vector<wxPoint2DDouble> Playback::ArcPoints(double cx, double cy, double rx, double ry, double t0, double t1,
                                                 bool full) const
{
    // Counter-clockwise as the target shows it: against the angle in a y-down target.
    const bool flipped = Total().Determinant() < 0;
    const bool counter = m_state.arcDirection != U_AD_CLOCKWISE;
    const double sign = counter != flipped ? -1 : 1;
    // Measured along the drawing direction and brought into the range above 0 up to a full turn.
    // From 0 to Pi / 2 with sign -1 it is -Pi / 2 at first, then 3 Pi / 2: going counter-clockwise
    // from the right, the bottom is reached after three quarters.
    double sweep = sign * (t1 - t0);
    sweep = std::fmod(sweep, 2 * Pi);
    if (sweep <= 0 || full)
        sweep += 2 * Pi;
    // Equal end points give no sweep to measure, so the caller says that it means the whole
    // ellipse.
    if (full)
        sweep = 2 * Pi;
    // An upper estimate of the length. For a circle of radius 100 at scale 1 it gives 200 * 2 Pi,
    // about 1257, twice the true length, and so 314 pieces of about 2 pixels.
    const double perimeter = (std::fabs(rx) + std::fabs(ry)) * Total().LengthScale() * sweep;
    const int steps = ArcSteps(perimeter);
    std::vector<wxPoint2DDouble> points;
    // Runs to `steps` inclusive, so both end points are in the list and it is never empty;
    // ArcFigure relies on that when it takes the last one.
    for (int i = 0; i <= steps; ++i) {
        const double t = t0 + sign * sweep * i / steps;
        points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return points;
}

void Playback::Ellipse(const U_RECTL& box)
{
    const Affine t = Total();
    if (t.IsAxisAligned() && !m_inPath) {
        ApplyPen();
        ApplyBrush();
        m_dc.DrawEllipse(Between(Map(box.left, box.top), Map(box.right, box.bottom)));
        return;
    }
    // Converted before adding, since two large edges may not fit an int together.
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    std::vector<wxPoint> points;
    for (const auto& p : ArcPoints(cx, cy, (double(box.right) - box.left) / 2, (double(box.bottom) - box.top) / 2, 0, 0, true))
        points.push_back(Map(p.m_x, p.m_y));
    DrawFigure(std::move(points), true);
}

void Playback::RoundRect(const U_RECTL& box, const U_SIZEL& corner)
{
    // Under a rotation or in a path the box is handed on and gets square corners.
    const Affine t = Total();
    if (!t.IsAxisAligned() || m_inPath) {
        Rectangle(box);
        return;
    }
    ApplyPen();
    ApplyBrush();
    // The record gives the full width and height of the corner ellipse and the toolkit takes one
    // radius, so the smaller is halved: 20 by 10 at scale 2 gives min(40, 20) / 2 = 10. The
    // absolute values matter, because the toolkit reads a negative radius as a proportion of the
    // rectangle.
    const double radius = std::min(std::fabs(corner.cx * t.a), std::fabs(corner.cy * t.d)) / 2;
    m_dc.DrawRoundedRectangle(Between(Map(box.left, box.top), Map(box.right, box.bottom)),
                              std::isfinite(radius) ? std::min(radius, CoordLimit) : 0);
}

void Playback::ArcFigure(const U_RECTL& box, const U_POINTL& start, const U_POINTL& end, uint32_t type)
{
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    // A flat box has no ellipse, and the divisions below need both radii.
    if (rx == 0 || ry == 0)
        return;
    // The record's points need not lie on the curve; they name rays from the centre. Dividing by
    // the radii turns a ray into the ellipse's parameter: with radii 20 and 10, a point 20 right
    // and 10 down gives 45 degrees and the curve point (14.1, 7.1), which is on the same ray. A
    // box with swapped edges works as well, since the negative radius returns in ArcPoints.
    const double t0 = std::atan2((start.y - cy) / ry, (start.x - cx) / rx);
    const double t1 = std::atan2((end.y - cy) / ry, (end.x - cx) / rx);
    const auto arc = ArcPoints(cx, cy, rx, ry, t0, t1, start.x == end.x && start.y == end.y);
    std::vector<wxPoint> points;
    // This form is joined to the current position by a line, so that position comes first in the
    // list.
    if (type == U_EMR_ARCTO)
        points.push_back(Map(m_state.position.m_x, m_state.position.m_y));
    for (const auto& p : arc)
        points.push_back(Map(p.m_x, p.m_y));
    if (type == U_EMR_PIE)
        points.push_back(Map(cx, cy));
    // The position is kept in logical units, so it is taken from the arc and not from the mapped
    // points.
    if (type == U_EMR_ARCTO)
        m_state.position = arc.back();
    DrawFigure(std::move(points), type == U_EMR_CHORD || type == U_EMR_PIE);
}

void Playback::StrokePath(bool fill, bool stroke)
{
    if (fill) {
        std::vector<std::vector<wxPoint>> figures;
        // The points are copied, as the stroke below still needs the path.
        for (const auto& f : m_path)
            figures.push_back(f.points);
        // With the flag set DrawFigures would add the figures to the path again instead of drawing
        // them.
        const bool keep = m_inPath;
        m_inPath = false;
        const PenSpec pen = m_state.pen;
        // The fill is drawn without an outline, which belongs to the stroke step alone.
        // DrawFigures takes its pen from the state, so the pen is made invisible there and put
        // back afterwards.
        m_state.pen.style = U_PS_NULL;
        DrawFigures(std::move(figures), true);
        m_state.pen = pen;
        m_inPath = keep;
    }
    if (stroke) {
        ApplyPen();
        for (const auto& f : m_path) {
            std::vector<wxPoint> points = f.points;
            // The repeated first point draws the closing edge, which DrawLines does not add by
            // itself.
            if (f.closed && !points.empty())
                points.push_back(points.front());
            if (points.size() > 1)
                m_dc.DrawLines(int(points.size()), points.data());
        }
    }
    // Drawing uses the path up: a second fill or stroke record finds nothing.
    m_path.clear();
}

wxRegion Playback::PathRegion() const
{
    wxRegion region = NoArea();
    for (const auto& f : m_path) {
        if (f.points.size() < 3)
            continue;
        std::vector<wxPoint> device;
        for (const auto& p : f.points)
            device.push_back(wxPoint(m_dc.LogicalToDeviceX(p.x), m_dc.LogicalToDeviceY(p.y)));
        // Combined by exclusive or, so a figure inside another cuts a hole. The points go to
        // device units first, as the clip regions that this one is combined with are in those.
        region.Xor(wxRegion(device.size(), device.data(),
                            m_state.fillMode == U_WINDING ? wxWINDING_RULE : wxODDEVEN_RULE));
    }
    return region;
}

template <class T> void Playback::PolyPoints(const Record& r, uint32_t type)
{
    // The 32- and 16-bit forms differ only in the point type behind the count.
    constexpr bool small = std::is_same<T, U_POINT16>::value;
    const size_t head = small ? offsetof(U_EMRPOLYLINE16, apts) : offsetof(U_EMRPOLYLINE, aptl);
    const uint32_t count = small ? r.As<U_EMRPOLYLINE16>().cpts : r.As<U_EMRPOLYLINE>().cptl;
    // The count comes from the file, so the product is made in 64 bits, where it cannot wrap; a
    // record claiming more points than it has draws nothing.
    if (!r.Fits(head, uint64_t(count) * sizeof(T)))
        return;
    std::vector<wxPoint2DDouble> logical;
    logical.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        T p;
        std::memcpy(&p, r.data + head + i * sizeof(T), sizeof(T));
        logical.push_back({double(p.x), double(p.y)});
    }
    const bool to = type == U_EMR_POLYLINETO || type == U_EMR_POLYLINETO16 || type == U_EMR_POLYBEZIERTO ||
                    type == U_EMR_POLYBEZIERTO16;
    const bool bezier = type == U_EMR_POLYBEZIER || type == U_EMR_POLYBEZIER16 || type == U_EMR_POLYBEZIERTO ||
                        type == U_EMR_POLYBEZIERTO16;
    // With the current position in front, the continuing forms look like the others from here on,
    // and a curve has its start point.
    if (to)
        logical.insert(logical.begin(), m_state.position);
    if (logical.empty())
        return;
    if (bezier) {
        std::vector<wxPoint2DDouble> flat{logical.front()};
        // A start point and three more per segment. Seven points give segments at 0 and 3, and 1 +
        // 2 * 16 = 33 points in all; one or two left over at the end are ignored.
        for (size_t i = 0; i + 3 < logical.size(); i += 3)
            FlattenBezier(logical[i], logical[i + 1], logical[i + 2], logical[i + 3], flat);
        logical.swap(flat);
    }
    // Set before the mapping, from the logical points, and in the path case too.
    if (to)
        m_state.position = logical.back();
    std::vector<wxPoint> points;
    for (const auto& p : logical)
        points.push_back(Map(p.m_x, p.m_y));
    // In a path the continuing forms extend the open figure. points[0] is the current position
    // inserted above and is left out; after a move or a line the figure already ends on it.
    if (to && m_inPath && !m_path.empty() && !m_path.back().closed) {
        auto& figure = m_path.back().points;
        figure.insert(figure.end(), points.begin() + 1, points.end());
        return;
    }
    DrawFigure(std::move(points), type == U_EMR_POLYGON || type == U_EMR_POLYGON16);
}

template <class T> void Playback::PolyPolyPoints(const Record& r, bool closed)
{
    constexpr bool small = std::is_same<T, U_POINT16>::value;
    const size_t head = small ? offsetof(U_EMRPOLYPOLYLINE16, aPolyCounts) : offsetof(U_EMRPOLYPOLYLINE, aPolyCounts);
    const uint32_t polys = small ? r.As<U_EMRPOLYPOLYLINE16>().nPolys : r.As<U_EMRPOLYPOLYLINE>().nPolys;
    const uint32_t total = small ? r.As<U_EMRPOLYPOLYLINE16>().cpts : r.As<U_EMRPOLYPOLYLINE>().cptl;
    // The points follow the array of counts, so their place depends on the number of polygons; it
    // is kept in 64 bits and checked before use.
    const uint64_t pointsAt = head + uint64_t(polys) * 4;
    if (!r.Fits(head, uint64_t(polys) * 4) || !r.Fits(pointsAt, uint64_t(total) * sizeof(T)))
        return;
    std::vector<std::vector<wxPoint>> figures;
    uint64_t next = 0;
    for (uint32_t i = 0; i < polys; ++i) {
        uint32_t count;
        std::memcpy(&count, r.data + head + 4 * i, 4);
        // Holds the sum of the counts to the total that was checked above, and keeps total - next
        // from going below zero. With a total of 10 and counts of 6 and 5 the second exceeds the 4
        // left, and the whole record is dropped with nothing drawn.
        if (count > total - next)
            return;
        std::vector<wxPoint> points;
        for (uint32_t k = 0; k < count; ++k, ++next) {
            T p;
            std::memcpy(&p, r.data + pointsAt + next * sizeof(T), sizeof(T));
            points.push_back(Map(p.x, p.y));
        }
        figures.push_back(std::move(points));
    }
    DrawFigures(std::move(figures), closed);
}

void Playback::Store(uint32_t index, GraphicsObject object)
{
    // An index outside the header's count is ignored. A known index is replaced, which does not
    // touch a pen, brush or font already selected, as the state has its own copy.
    if (index < m_handles)
        m_objects[index] = std::move(object);
}

void Playback::CreatePen(const Record& r)
{
    const auto& rec = r.As<U_EMRCREATEPEN>();
    PenSpec pen;
    pen.style = rec.lopn.lopnStyle;
    pen.width = rec.lopn.lopnWidth.x;
    // A width of 0 or 1 unit stays one pixel at any scale; from 2 upwards the width follows the
    // transform.
    pen.cosmetic = rec.lopn.lopnWidth.x <= 1;
    pen.colour = FromColorRef(rec.lopn.lopnColor);
    Store(rec.ihPen, pen);
}

void Playback::ExtCreatePen(const Record& r)
{
    const auto& rec = r.As<U_EMREXTCREATEPEN>();
    PenSpec pen;
    pen.style = rec.elp.elpPenStyle;
    pen.width = rec.elp.elpWidth;
    // Here the pen's type decides and not its width, so a geometric pen of width 1 is scaled as
    // well.
    pen.cosmetic = (rec.elp.elpPenStyle & U_PS_TYPE_MASK) != U_PS_GEOMETRIC;
    pen.colour = FromColorRef(rec.elp.elpColor);
    // A pen whose lines are filled with nothing is invisible, which ApplyPen recognises by the
    // null style.
    if (rec.elp.elpBrushStyle == U_BS_NULL)
        pen.style = U_PS_NULL;
    Store(rec.ihPen, pen);
}

void Playback::CreateBrush(const Record& r)
{
    const auto& rec = r.As<U_EMRCREATEBRUSHINDIRECT>();
    BrushSpec brush;
    brush.style = rec.lb.lbStyle;
    brush.colour = FromColorRef(rec.lb.lbColor);
    brush.hatch = rec.lb.lbHatch;
    Store(rec.ihBrush, brush);
}

void Playback::CreatePatternBrush(const Record& r)
{
    const auto& rec = r.As<U_EMRCREATEDIBPATTERNBRUSHPT>();
    BrushSpec brush;
    brush.style = U_BS_DIBPATTERNPT;
    // Colour tables that index a palette are not taken, as no palette is kept here. The brush is
    // stored even when no bitmap results, so that selecting it still replaces the previous one.
    if (rec.iUsage == U_DIB_RGB_COLORS && r.Fits(rec.offBmi, rec.cbBmi) && r.Fits(rec.offBits, rec.cbBits)) {
        const wxImage image = DecodeDib(r.data + rec.offBmi, rec.cbBmi, r.data + rec.offBits, rec.cbBits);
        if (image.IsOk() && image.GetWidth() <= 256 && image.GetHeight() <= 256)
            brush.pattern = wxBitmap(image);
    }
    Store(rec.ihBrush, brush);
}

void Playback::CreateFont(const Record& r)
{
    const auto& rec = r.As<U_EMREXTCREATEFONTINDIRECTW>();
    const U_LOGFONT& lf = rec.elfw.elfLogFont;
    FontSpec font;
    font.height = lf.lfHeight;
    font.escapement = lf.lfEscapement;
    font.weight = lf.lfWeight;
    font.italic = lf.lfItalic != 0;
    font.underline = lf.lfUnderline != 0;
    font.strikeOut = lf.lfStrikeOut != 0;
    font.face = FaceName(lf);
    Store(rec.ihFont, font);
}

void Playback::SelectObject(uint32_t index)
{
    // The high bit marks the built-in objects, which no record creates and m_objects does not
    // hold. An unknown one changes nothing.
    if (index & U_STOCK_OBJECT) {
        BrushSpec brush;
        PenSpec pen;
        switch (index) {
        case U_WHITE_BRUSH: m_state.brush = brush; break;
        case U_LTGRAY_BRUSH: brush.colour = wxColour(192, 192, 192); m_state.brush = brush; break;
        case U_GRAY_BRUSH: brush.colour = wxColour(128, 128, 128); m_state.brush = brush; break;
        case U_DKGRAY_BRUSH: brush.colour = wxColour(64, 64, 64); m_state.brush = brush; break;
        case U_BLACK_BRUSH: brush.colour = *wxBLACK; m_state.brush = brush; break;
        case U_NULL_BRUSH: brush.style = U_BS_NULL; m_state.brush = brush; break;
        case U_WHITE_PEN: pen.colour = *wxWHITE; m_state.pen = pen; break;
        case U_BLACK_PEN: m_state.pen = pen; break;
        case U_NULL_PEN: pen.style = U_PS_NULL; m_state.pen = pen; break;
        case U_OEM_FIXED_FONT: case U_ANSI_FIXED_FONT: case U_ANSI_VAR_FONT: case U_SYSTEM_FONT:
        case U_DEVICE_DEFAULT_FONT: case U_SYSTEM_FIXED_FONT: case U_DEFAULT_GUI_FONT:
            // All the stock fonts come out alike: no face name, and the height of 0 that ApplyFont
            // turns into 16 pixels.
            m_state.font = FontSpec();
            break;
        default: break;
        }
        return;
    }
    const auto found = m_objects.find(index);
    if (found == m_objects.end())
        return;
    // The kind found under the handle decides which part of the state changes, and the value is
    // copied into it.
    const GraphicsObject& object = found->second;
    if (const auto* pen = std::get_if<PenSpec>(&object))
        m_state.pen = *pen;
    else if (const auto* brush = std::get_if<BrushSpec>(&object))
        m_state.brush = *brush;
    else if (const auto* font = std::get_if<FontSpec>(&object))
        m_state.font = *font;
}

void Playback::DeleteObject(uint32_t index)
{
    // A deleted object that is still selected, or held in a saved state, lives on there as a copy.
    m_objects.erase(index);
}

// Null for an unknown handle and for one that holds a pen or a font; FillRegion accepts null. The
// pointer leads into m_objects and is good until that entry is replaced or deleted.
const BrushSpec* Playback::BrushAt(uint32_t index) const
{
    const auto found = m_objects.find(index);
    return found == m_objects.end() ? nullptr : std::get_if<BrushSpec>(&found->second);
}

// Where the text's top left corner lies from its reference point under the alignment, in
// target pixels before rotation.
wxPoint2DDouble Playback::TextOffset(const wxString& text, uint32_t align)
{
    // Centre and baseline serve as masks because they contain all bits of their group: right is 2
    // and centre 6, bottom is 8 and baseline 24. Left and top are zero.
    const uint32_t across = align & U_TA_CENTER;
    const uint32_t down = align & U_TA_BASELINE;
    double ox = 0, oy = 0;
    // Only an alignment other than left and top needs the text's extent (measuring a text
    // costs about as much as drawing it).
    if (across == U_TA_CENTER || across == U_TA_RIGHT || down == U_TA_BASELINE || down == U_TA_BOTTOM) {
        wxCoord width = 0, height = 0, descent = 0;
        // Measures with the font now in the context, so ApplyFont has to run before. A text 100
        // wide and 20 high with a descent of 5, centred on its baseline, gives (-50, -15).
        m_dc.GetTextExtent(text, &width, &height, &descent);
        switch (across) {
        case U_TA_CENTER: ox = -width / 2.0; break;
        case U_TA_RIGHT: ox = -width; break;
        default: break;
        }
        switch (down) {
        case U_TA_BASELINE: oy = -(height - descent); break;
        case U_TA_BOTTOM: oy = -height; break;
        default: break;
        }
    }
    return {ox, oy};
}

void Playback::DrawTextAt(const wxString& text, const wxPoint2DDouble& logical, uint32_t align)
{
    if (text.empty())
        return;
    ApplyFont();
    const wxPoint2DDouble offset = TextOffset(text, align);
    const double ox = offset.m_x, oy = offset.m_y;
    const wxPoint2DDouble at = Total()(logical.m_x, logical.m_y);
    const double degrees = m_state.font.escapement / 10.0;
    if (degrees == 0) {
        m_dc.DrawText(text, ToCoord(at.m_x + ox), ToCoord(at.m_y + oy));
        return;
    }
    const double rad = degrees * Pi / 180;
    // The offset is turned with the text, in axes where y points down. At 90 degrees an offset of
    // (0, -15) becomes (-15, 0): the text runs upwards and its top lies to the left of the
    // baseline.
    const double rx = ox * std::cos(rad) + oy * std::sin(rad), ry = -ox * std::sin(rad) + oy * std::cos(rad);
    m_dc.DrawRotatedText(text, ToCoord(at.m_x + rx), ToCoord(at.m_y + ry), degrees);
}

// The advance of each character of the text from the record's array (logical units), when the
// record has one that fits its bytes and places the characters at all (an array of zeros is
// what writers leave that do not place them).
bool Playback::Advances(const Record& r, uint64_t dxAt, bool wide, const wxString& text,
                        std::vector<wxPoint2DDouble>& advances) const
{
    const U_EMRTEXT& t = r.As<U_EMREXTTEXTOUTW>().emrtext;
    if (!r.Fits(dxAt, sizeof(uint32_t)))
        return false;
    uint32_t offDx = 0;
    std::memcpy(&offDx, r.data + dxAt, sizeof offDx);
    // With this flag the array holds an x and a y advance in turn for each unit, so the values of
    // unit 3 stand at 6 and 7.
    const bool pairs = t.fOptions & U_ETO_PDY;
    const uint64_t count = uint64_t(t.nChars) * (pairs ? 2 : 1);
    if (offDx == 0 || !r.Fits(offDx, count * sizeof(int32_t)))
        return false;
    // Not checked here: Text has already made sure that the characters lie within the record.
    const uint8_t* units = r.data + t.offString;
    const auto value = [&](uint64_t i) {
        int32_t v = 0;
        std::memcpy(&v, r.data + offDx + i * sizeof(int32_t), sizeof v);
        return double(v);
    };
    const auto unit = [&](uint32_t i) { return uint16_t(units[2 * i] | units[2 * i + 1] << 8); };
    advances.clear();
    bool places = false;
    for (uint32_t i = 0; i < t.nChars;) {
        // A surrogate pair is one character with the advances of both its units.
        const uint32_t span = wide && i + 1 < t.nChars && unit(i) >= 0xD800 && unit(i) < 0xDC00 &&
                                      unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000
                                  ? 2
                                  : 1;
        wxPoint2DDouble advance;
        for (uint32_t k = i; k < i + span; ++k) {
            advance.m_x += value(pairs ? 2 * uint64_t(k) : k);
            if (pairs)
                advance.m_y += value(2 * uint64_t(k) + 1);
        }
        // One advance other than zero is enough for the array to count as placing the text.
        places = places || advance.m_x != 0 || advance.m_y != 0;
        advances.push_back(advance);
        i += span;
    }
    // DrawSpaced takes the advances by character position, so the two lengths must agree.
    return places && advances.size() == text.length();
}

// Each character at the place its advances give, as the record's maker laid them out, whatever
// our font's own widths: a text played with another face keeps its width, and characters
// written as one record draw exactly as if each had its own record.
void Playback::DrawSpaced(const wxString& text, const std::vector<wxPoint2DDouble>& advances,
                          const wxPoint2DDouble& logical)
{
    ApplyFont();
    wxPoint2DDouble total;
    for (const wxPoint2DDouble& a : advances)
        total += a;
    wxPoint2DDouble at = logical;
    // The width that counts for the alignment is the sum of the advances and not the font's: three
    // advances of 10, centred, start 15 units to the left of the reference point.
    switch (m_state.textAlign & U_TA_CENTER) {
    case U_TA_CENTER: at -= wxPoint2DDouble(total.m_x / 2, total.m_y / 2); break;
    case U_TA_RIGHT: at -= total; break;
    default: break;
    }
    const uint32_t down = m_state.textAlign & U_TA_BASELINE;
    std::vector<wxPoint> places;
    places.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i) {
        const wxString one(text[i]);
        // Only the vertical alignment is passed on, as the horizontal one is already in `at`. It
        // is measured for each character because the context is given each one separately.
        const wxPoint2DDouble offset = TextOffset(one, down);
        // Each place is rounded from the running logical sum, so the errors do not add up.
        // Advances of 3 at scale 0.5 give 0, 2, 3, 5; adding up rounded advances would give 0, 2,
        // 4, 6.
        const wxPoint2DDouble target = Total()(at.m_x, at.m_y);
        places.emplace_back(ToCoord(target.m_x + offset.m_x), ToCoord(target.m_y + offset.m_y));
        at += advances[i];
    }
    // The sink may take the whole run with its places and whether its background is filled; when
    // it returns true nothing is drawn here.
    if (m_sink && m_sink->DrawCharacters(m_dc, text, places, m_dc.GetBackgroundMode() == wxBRUSHSTYLE_SOLID))
        return;
    for (size_t i = 0; i < text.length(); ++i)
        m_dc.DrawText(wxString(text[i]), places[i]);
}

void Playback::Text(const Record& r, bool wide)
{
    const auto& rec = r.As<U_EMREXTTEXTOUTW>();
    const U_EMRTEXT& t = rec.emrtext;
    // For the 8-bit form a character is one byte. The sum is made in 64 bits and checked before
    // the characters are read, and Advances relies on the check too.
    const uint64_t bytes = uint64_t(t.nChars) * (wide ? 2 : 1);
    if (!r.Fits(t.offString, bytes))
        return;
    const char* chars = reinterpret_cast<const char*>(r.data + t.offString);
    const wxString text = wide ? WideText(chars, size_t(t.nChars))
                               : wxString(chars, wxCSConv(wxFONTENCODING_CP1252), size_t(bytes));
    // An optional rectangle follows the fixed text fields, and the offset of the advances comes
    // after it, or in its place when the record has none.
    const uint64_t rectAt = offsetof(U_EMREXTTEXTOUTW, emrtext) + sizeof(U_EMRTEXT);
    const bool hasRect = !(t.fOptions & U_ETO_NO_RECT);
    // The box has to be filled before the text, which would otherwise be covered. It takes the
    // background colour whatever the background mode.
    if ((t.fOptions & U_ETO_OPAQUE) && hasRect && r.Fits(rectAt, sizeof(U_RECTL))) {
        U_RECTL box;
        std::memcpy(&box, r.data + rectAt, sizeof box);
        FillRect(Between(Map(box.left, box.top), Map(box.right, box.bottom)), wxBrush(m_state.backColour));
    }
    // With this flag the text starts at the current position and the record's own reference point
    // is ignored.
    const bool updates = m_state.textAlign & U_TA_UPDATECP;
    const wxPoint2DDouble at = updates ? m_state.position : wxPoint2DDouble(t.ptlReference.x, t.ptlReference.y);
    std::vector<wxPoint2DDouble> advances;
    // Rotated text keeps to the font's own advances. A single left-aligned character lands
    // alike either way; it goes the spaced way only where a sink may write it.
    const bool leftAligned = (m_state.textAlign & U_TA_CENTER) == U_TA_LEFT;
    // For 8-bit text the conversion must have kept one character per byte, or the advances would
    // belong to other characters. If any of the conditions fails, the text is drawn in one piece
    // with the font's own widths.
    if ((text.length() > 1 || (m_sink && leftAligned && !text.empty())) && m_state.font.escapement == 0 &&
        (wide || text.length() == t.nChars) &&
        Advances(r, rectAt + (hasRect ? sizeof(U_RECTL) : 0), wide, text, advances))
        DrawSpaced(text, advances, at);
    else
        DrawTextAt(text, at, m_state.textAlign);
}

void Playback::FillRect(const wxRect& target, const wxBrush& brush)
{
    wxDCPenChanger pen(m_dc, *wxTRANSPARENT_PEN);
    wxDCBrushChanger fill(m_dc, brush);
    m_dc.DrawRectangle(target);
}

void Playback::StretchDib(const Record& r, const U_POINTL& dest, const U_POINTL& destSize, const U_POINTL& src,
                          const U_POINTL& srcSize, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                          uint32_t cbBits, uint32_t usage)
{
    // Both blocks, the bitmap's header and its pixels, are named by offsets from the file and must
    // lie inside this record.
    if (usage != U_DIB_RGB_COLORS || !r.Fits(offBmi, cbBmi) || !r.Fits(offBits, cbBits))
        return;
    wxImage image = DecodeDib(r.data + offBmi, cbBmi, r.data + offBits, cbBits);
    if (!image.IsOk())
        return;
    // The part of the image named by the source rectangle (rows counted from the bottom for a
    // bottom-up bitmap, which is how the decoded image's last row is stored).
    int32_t biHeight;
    std::memcpy(&biHeight, r.data + offBmi + 8, 4);
    const int64_t sx = src.x, sw = srcSize.x, sh = srcSize.y;
    // For a bottom-up bitmap 100 rows high, a source of 20 rows starting at 10 begins at row 100 -
    // 10 - 20 = 70 from the top. The values come from the file, so the sums are made in 64 bits.
    const int64_t sy = biHeight > 0 ? int64_t(image.GetHeight()) - src.y - sh : src.y;
    wxRect part(0, 0, image.GetWidth(), image.GetHeight());
    // A source rectangle that is empty or reaches outside the image is ignored, and the whole
    // image is used.
    if (sw > 0 && sh > 0 && sx >= 0 && sy >= 0 && sx + sw <= image.GetWidth() && sy + sh <= image.GetHeight())
        part = wxRect(int(sx), int(sy), int(sw), int(sh));
    if (part != wxRect(0, 0, image.GetWidth(), image.GetHeight()))
        image = image.GetSubImage(part);

    // The far corner is mapped too, so a negative size or a mirroring transform shows as swapped
    // corners, and the image is turned over to match.
    const wxPoint a = Map(dest), b = Map(double(dest.x) + destSize.x, double(dest.y) + destSize.y);
    if (b.x < a.x)
        image = image.Mirror(true);
    if (b.y < a.y)
        image = image.Mirror(false);
    // This constructor takes the last pixel inside as its second corner, hence the -1. Corners
    // that coincide give a width of 0, and the record is dropped below.
    const wxRect target(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)), wxPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
    // Only the part inside the picture's rectangle is scaled, so a forged huge target costs nothing.
    const wxRect visible = target.Intersect(m_rect);
    if (target.IsEmpty() || visible.IsEmpty() || int64_t(visible.width) * visible.height > MaxBlitPixels)
        return;
    // Image pixels per target pixel. An image 10 wide on a target 1000 wide gives 0.01; with 250
    // to 349 visible, columns 2 to 3 are cut out (x0 = 2, x1 = ceil(3.5) = 4) and drawn at 200
    // with a width of 200. Cutting at whole image pixels covers the visible part and keeps the
    // scale of the rest.
    const double fx = double(image.GetWidth()) / target.width, fy = double(image.GetHeight()) / target.height;
    const int x0 = std::clamp(int((visible.x - target.x) * fx), 0, image.GetWidth() - 1);
    const int y0 = std::clamp(int((visible.y - target.y) * fy), 0, image.GetHeight() - 1);
    // The lower limit x0 + 1 keeps at least one column when the visible part is smaller than an
    // image pixel; it cannot exceed the width, as x0 is at most the width - 1.
    const int x1 = std::clamp(int(std::ceil((visible.GetRight() + 1 - target.x) * fx)), x0 + 1, image.GetWidth());
    const int y1 = std::clamp(int(std::ceil((visible.GetBottom() + 1 - target.y) * fy)), y0 + 1, image.GetHeight());
    wxImage piece = image.GetSubImage(wxRect(x0, y0, x1 - x0, y1 - y0));
    const int outX = target.x + int(std::floor(x0 / fx)), outY = target.y + int(std::floor(y0 / fy));
    const int outW = std::max(1, int(std::lround((x1 - x0) / fx))), outH = std::max(1, int(std::lround((y1 - y0) / fy)));
    if (CanCutBitmaps()) {
        // Only what the picture's rectangle shows is scaled: a few pixels stretched over a
        // large area cost no more than the area shown. The margin gives a context that
        // filters the bitmap as it draws it the neighbours of the pixels at the edge.
        const wxRect drawn(outX, outY, outW, outH);
        const wxRect shown = drawn.Intersect(wxRect(m_rect).Inflate(2, 2));
        if (shown.IsEmpty() || shown.width > MaxBitmapSide || shown.height > MaxBitmapSide)
            return;
        // The wanted part is given relative to the corner of the fully scaled piece, whose size
        // sets the scale.
        const wxImage part = ScaledPart(piece, drawn.GetSize(), wxRect(shown.GetPosition() - drawn.GetPosition(), shown.GetSize()));
        m_dc.DrawBitmap(wxBitmap(part), shown.x, shown.y, false);
        return;
    }
    // A context asked to draw a bitmap wider or taller than the drawing library makes draws
    // nothing more at all.
    if (int64_t(outW) * outH > 4 * MaxBlitPixels || outW > MaxBitmapSide || outH > MaxBitmapSide)
        return;
    piece.Rescale(outW, outH, wxIMAGE_QUALITY_NORMAL);
    m_dc.DrawBitmap(wxBitmap(piece), outX, outY, false);
}

// True when a logical unit covers at least a device pixel along both axes, unmirrored: there a
// bitmap cut to what is shown draws the same pixels as the whole one.
bool Playback::CanCutBitmaps() const
{
    // Measured over 1000 units because the results are whole numbers: a scale of 1.5 gives 1500,
    // one of 0.5 gives 500 and fails, and a mirrored axis gives a negative value and fails as
    // well.
    return m_dc.LogicalToDeviceXRel(1000) >= 1000 && m_dc.LogicalToDeviceYRel(1000) >= 1000;
}

void Playback::Blit(const Record& r, uint32_t type)
{
    if (type == U_EMR_STRETCHDIBITS) {
        const auto& rec = r.As<U_EMRSTRETCHDIBITS>();
        StretchDib(r, rec.Dest, rec.cDest, rec.Src, rec.cSrc, rec.offBmiSrc, rec.cbBmiSrc, rec.offBitsSrc,
                   rec.cbBitsSrc, rec.iUsageSrc);
    } else if (type == U_EMR_SETDIBITSTODEVICE) {
        const auto& rec = r.As<U_EMRSETDIBITSTODEVICE>();
        // This record has no size for the target, so the source size is used for both, in logical
        // units.
        StretchDib(r, rec.Dest, rec.cSrc, rec.Src, rec.cSrc, rec.offBmiSrc, rec.cbBmiSrc, rec.offBitsSrc,
                   rec.cbBitsSrc, rec.iUsageSrc);
    } else if (type == U_EMR_BITBLT) {
        const auto& rec = r.As<U_EMRBITBLT>();
        if (rec.cbBmiSrc != 0) {
            // This blit does not stretch: the target size is also the size of the source.
            StretchDib(r, rec.Dest, rec.cDest, rec.Src, rec.cDest, rec.offBmiSrc, rec.cbBmiSrc, rec.offBitsSrc,
                       rec.cbBitsSrc, rec.iUsageSrc);
            return;
        }
        // Without a bitmap the blit fills with the brush (or black or white).
        const wxRect target = Between(Map(rec.Dest), Map(double(rec.Dest.x) + rec.cDest.x, double(rec.Dest.y) + rec.cDest.y));
        if (rec.dwRop == U_BLACKNESS)
            FillRect(target, *wxBLACK_BRUSH);
        else if (rec.dwRop == U_WHITENESS)
            FillRect(target, *wxWHITE_BRUSH);
        else if (rec.dwRop == U_PATCOPY && m_state.brush.style != U_BS_NULL) {
            // Lets ApplyBrush work out hatches and patterns, then takes the finished brush back
            // from the context.
            ApplyBrush();
            FillRect(target, m_dc.GetBrush());
        }
    } else if (type == U_EMR_STRETCHBLT) {
        const auto& rec = r.As<U_EMRSTRETCHBLT>();
        StretchDib(r, rec.Dest, rec.cDest, rec.Src, rec.cSrc, rec.offBmiSrc, rec.cbBmiSrc, rec.offBitsSrc,
                   rec.cbBitsSrc, rec.iUsageSrc);
    } else if (type == U_EMR_ALPHABLEND) {
        const auto& rec = r.As<U_EMRALPHABLEND>();
        StretchDib(r, rec.Dest, rec.cDest, rec.Src, rec.cSrc, rec.offBmiSrc, rec.cbBmiSrc, rec.offBitsSrc,
                   rec.cbBitsSrc, rec.iUsageSrc);
    }
}

std::optional<wxRegion> Playback::RegionOf(const Record& r, uint64_t offset, uint32_t bytes, const Affine& toTarget) const
{
    // A malformed region gives no value, which callers ignore, unlike a sound region without
    // rectangles, which clips everything away. The test also keeps the subtraction below from
    // wrapping.
    if (bytes < sizeof(U_RGNDATAHEADER) || !r.Fits(offset, bytes))
        return std::nullopt;
    U_RGNDATAHEADER header;
    std::memcpy(&header, r.data + offset, sizeof header);
    if (uint64_t(header.nCount) * sizeof(U_RECTL) > bytes - sizeof header)
        return std::nullopt;
    wxRegion region = NoArea();
    for (uint32_t i = 0; i < header.nCount; ++i) {
        U_RECTL box;
        std::memcpy(&box, r.data + offset + sizeof header + i * sizeof box, sizeof box);
        // The caller chooses the transform: logical units for filled regions, reference device
        // pixels for clip regions.
        const wxRect target = Between(ToPoint(toTarget(box.left, box.top)), ToPoint(toTarget(box.right, box.bottom)));
        region.Union(ToDevice(target));
    }
    return region;
}

void Playback::FillRegion(const Record& r, uint64_t offset, uint32_t bytes, const BrushSpec* brush)
{
    const auto region = RegionOf(r, offset, bytes, Total());
    if (!region || !brush)
        return;
    // ApplyBrush reads the state, so the wanted brush is placed there for a moment. For a paint
    // record `brush` points at the state's own brush, and the exchange changes nothing.
    const BrushSpec keep = m_state.brush;
    m_state.brush = *brush;
    ApplyBrush();
    const wxBrush fill = m_dc.GetBrush();
    m_state.brush = keep;
    for (wxRegionIterator it(*region); it; ++it) {
        const wxRect device = it.GetRect();
        // The region is in device units while DrawRectangle expects the context's logical ones, so
        // each rectangle is converted back.
        FillRect(wxRect(m_dc.DeviceToLogicalX(device.x), m_dc.DeviceToLogicalY(device.y),
                        m_dc.DeviceToLogicalXRel(device.width), m_dc.DeviceToLogicalYRel(device.height)),
                 fill);
    }
}

void Playback::CombineClip(const wxRegion& region, uint32_t mode)
{
    // Without a clip so far the picture's whole area is the starting point, so that excluding a
    // rectangle leaves everything but that rectangle.
    wxRegion current = m_state.clip ? *m_state.clip : m_playArea;
    switch (mode) {
    case U_RGN_AND: current.Intersect(region); break;
    case U_RGN_OR: current.Union(region); break;
    case U_RGN_XOR: current.Xor(region); break;
    case U_RGN_DIFF: current.Subtract(region); break;
    case U_RGN_COPY: current = region; break;
    default: return;
    }
    m_state.clip = current;
    ApplyClip();
}

void Playback::SelectClipRegion(const Record& r)
{
    const auto& rec = r.As<U_EMREXTSELECTCLIPRGN>();
    // A copy without region data is how a record removes the clip; the play area still applies.
    if (rec.iMode == U_RGN_COPY && rec.cbRgnData == 0) {
        m_state.clip.reset();
        ApplyClip();
        return;
    }
    // Clip regions are in device units of the reference device.
    if (const auto region = RegionOf(r, offsetof(U_EMREXTSELECTCLIPRGN, RgnData), rec.cbRgnData, DeviceToTarget()))
        CombineClip(*region, rec.iMode);
}

void Playback::RestoreDc(int32_t relative)
{
    const int64_t depth = int64_t(m_saved.size());
    // Negative values count back from the latest save, positive ones name a save from 1 upwards.
    // With three saved, -1 gives index 2 and 1 gives index 0; 0, -4 and 4 are out of range and
    // ignored.
    const int64_t keep = relative < 0 ? depth + relative : int64_t(relative) - 1;
    if (keep < 0 || keep >= depth)
        return;
    // The state is copied before the stack is cut, as the cut removes that entry and the ones
    // above it. The clip is applied again because it stands in the context; pen, brush and font
    // follow with the next drawing.
    m_state = m_saved[size_t(keep)];
    m_saved.resize(size_t(keep));
    ApplyClip();
}

void Playback::ModifyWorld(const U_XFORM& x, uint32_t mode)
{
    if (!IsFinite(x))
        return;
    switch (mode) {
    case U_MWT_IDENTITY: m_state.world = Affine(); break;
    // From the left the new transform acts before the present one, from the right after it. With a
    // world that doubles and a new shift of 10, x = 1 becomes 22 the first way and 12 the second.
    case U_MWT_LEFTMULTIPLY: m_state.world = m_state.world.After(FromXform(x)); break;
    case U_MWT_RIGHTMULTIPLY: m_state.world = FromXform(x).After(m_state.world); break;
    case 4: m_state.world = FromXform(x); break; // set
    default: break;
    }
}

void Playback::Dispatch(const Record& r)
{
    const uint32_t type = r.As<U_EMR>().iType;
    switch (type) {
    case U_EMR_POLYBEZIER: case U_EMR_POLYGON: case U_EMR_POLYLINE: case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO:
        PolyPoints<U_POINTL>(r, type);
        break;
    case U_EMR_POLYBEZIER16: case U_EMR_POLYGON16: case U_EMR_POLYLINE16: case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYLINETO16:
        PolyPoints<U_POINT16>(r, type);
        break;
    case U_EMR_POLYPOLYLINE: PolyPolyPoints<U_POINTL>(r, false); break;
    case U_EMR_POLYPOLYGON: PolyPolyPoints<U_POINTL>(r, true); break;
    case U_EMR_POLYPOLYLINE16: PolyPolyPoints<U_POINT16>(r, false); break;
    case U_EMR_POLYPOLYGON16: PolyPolyPoints<U_POINT16>(r, true); break;
    case U_EMR_SETWINDOWEXTEX: {
        const auto& e = r.As<U_EMRSETWINDOWEXTEX>().szlExtent;
        m_state.windowExt = {double(e.cx), double(e.cy)};
        break;
    }
    case U_EMR_SETVIEWPORTEXTEX: {
        const auto& e = r.As<U_EMRSETVIEWPORTEXTEX>().szlExtent;
        m_state.viewportExt = {double(e.cx), double(e.cy)};
        break;
    }
    case U_EMR_SETWINDOWORGEX: {
        const auto& o = r.As<U_EMRSETWINDOWORGEX>().ptlOrigin;
        m_state.windowOrg = {double(o.x), double(o.y)};
        break;
    }
    case U_EMR_SETVIEWPORTORGEX: {
        const auto& o = r.As<U_EMRSETVIEWPORTORGEX>().ptlOrigin;
        m_state.viewportOrg = {double(o.x), double(o.y)};
        break;
    }
    case U_EMR_SCALEVIEWPORTEXTEX: case U_EMR_SCALEWINDOWEXTEX: {
        const auto& s = r.As<U_EMRSCALEVIEWPORTEXTEX>();
        if (s.xDenom == 0 || s.yDenom == 0)
            break;
        // Both records have the same layout, and only the type tells which extent is scaled. The
        // new value stays a fraction, so repeated scaling loses nothing to rounding.
        wxPoint2DDouble& ext = type == U_EMR_SCALEWINDOWEXTEX ? m_state.windowExt : m_state.viewportExt;
        ext = {ext.m_x * s.xNum / s.xDenom, ext.m_y * s.yNum / s.yDenom};
        break;
    }
    case U_EMR_SETMAPMODE: {
        // An unknown mode is ignored and the present one stays.
        const uint32_t mode = r.As<U_EMRSETMAPMODE>().iMode;
        if (mode >= U_MM_MIN && mode <= U_MM_MAX)
            m_state.mapMode = mode;
        break;
    }
    case U_EMR_SETBKMODE: m_state.backMode = r.As<U_EMRSETBKMODE>().iMode; break;
    case U_EMR_SETPOLYFILLMODE: m_state.fillMode = r.As<U_EMRSETPOLYFILLMODE>().iMode; break;
    case U_EMR_SETTEXTALIGN: m_state.textAlign = r.As<U_EMRSETTEXTALIGN>().iMode; break;
    case U_EMR_SETARCDIRECTION: m_state.arcDirection = r.As<U_EMRSETARCDIRECTION>().iArcDirection; break;
    case U_EMR_SETTEXTCOLOR: m_state.textColour = FromColorRef(r.As<U_EMRSETTEXTCOLOR>().crColor); break;
    case U_EMR_SETBKCOLOR: m_state.backColour = FromColorRef(r.As<U_EMRSETBKCOLOR>().crColor); break;
    case U_EMR_SETPIXELV: {
        const auto& rec = r.As<U_EMRSETPIXELV>();
        // Set past the state's pen. UsePen compares with the pen that is really in the context, so
        // the next shape gets its own pen again.
        m_dc.SetPen(wxPen(FromColorRef(rec.crColor)));
        m_dc.DrawPoint(Map(rec.ptlPixel));
        break;
    }
    case U_EMR_MOVETOEX: MoveTo(r.As<U_EMRMOVETOEX>().ptl.x, r.As<U_EMRMOVETOEX>().ptl.y); break;
    case U_EMR_LINETO: LineTo(r.As<U_EMRLINETO>().ptl.x, r.As<U_EMRLINETO>().ptl.y); break;
    case U_EMR_SAVEDC:
        if (m_saved.size() < MaxSavedStates)
            m_saved.push_back(m_state);
        break;
    case U_EMR_RESTOREDC: RestoreDc(r.As<U_EMRRESTOREDC>().iRelative); break;
    case U_EMR_SETWORLDTRANSFORM: ModifyWorld(r.As<U_EMRSETWORLDTRANSFORM>().xform, 4); break;
    case U_EMR_MODIFYWORLDTRANSFORM:
        ModifyWorld(r.As<U_EMRMODIFYWORLDTRANSFORM>().xform, r.As<U_EMRMODIFYWORLDTRANSFORM>().iMode);
        break;
    case U_EMR_SELECTOBJECT: SelectObject(r.As<U_EMRSELECTOBJECT>().ihObject); break;
    case U_EMR_DELETEOBJECT: DeleteObject(r.As<U_EMRDELETEOBJECT>().ihObject); break;
    case U_EMR_CREATEPEN: CreatePen(r); break;
    case U_EMR_EXTCREATEPEN: ExtCreatePen(r); break;
    case U_EMR_CREATEBRUSHINDIRECT: CreateBrush(r); break;
    case U_EMR_CREATEDIBPATTERNBRUSHPT: CreatePatternBrush(r); break;
    case U_EMR_EXTCREATEFONTINDIRECTW: CreateFont(r); break;
    case U_EMR_RECTANGLE: Rectangle(r.As<U_EMRRECTANGLE>().rclBox); break;
    case U_EMR_ELLIPSE: Ellipse(r.As<U_EMRELLIPSE>().rclBox); break;
    case U_EMR_ROUNDRECT: RoundRect(r.As<U_EMRROUNDRECT>().rclBox, r.As<U_EMRROUNDRECT>().szlCorner); break;
    case U_EMR_ARC: case U_EMR_CHORD: case U_EMR_PIE: case U_EMR_ARCTO: {
        const auto& rec = r.As<U_EMRARC>();
        ArcFigure(rec.rclBox, rec.ptlStart, rec.ptlEnd, type);
        break;
    }
    case U_EMR_ANGLEARC: {
        const auto& rec = r.As<U_EMRANGLEARC>();
        if (!std::isfinite(rec.eStartAngle) || !std::isfinite(rec.eSweepAngle))
            break;
        // Angles are counter-clockwise in degrees; the arc is joined to the current position.
        const double cx = rec.ptlCenter.x, cy = rec.ptlCenter.y, radius = rec.nRadius;
        // Starting at 0 with a sweep of 90 around (100, 100) and radius 50, the arc runs from
        // (150, 100) to (100, 50): the minus before the sine makes positive angles go towards
        // smaller y. The sweep is held to one turn either way, as more would only draw over
        // itself.
        const double start = rec.eStartAngle * Pi / 180, sweep = std::clamp<double>(rec.eSweepAngle, -360, 360) * Pi / 180;
        std::vector<wxPoint> points{Map(m_state.position.m_x, m_state.position.m_y)};
        const int steps = ArcSteps(std::fabs(sweep) * radius * Total().LengthScale());
        wxPoint2DDouble last;
        for (int i = 0; i <= steps; ++i) {
            const double t = start + sweep * i / steps;
            last = {cx + radius * std::cos(t), cy - radius * std::sin(t)};
            points.push_back(Map(last.m_x, last.m_y));
        }
        m_state.position = last;
        DrawFigure(std::move(points), false);
        break;
    }
    case U_EMR_BEGINPATH:
        m_inPath = true;
        m_path.clear();
        break;
    // The figures stay in m_path for the record that will fill, stroke or clip with them.
    case U_EMR_ENDPATH: m_inPath = false; break;
    case U_EMR_ABORTPATH:
        m_inPath = false;
        m_path.clear();
        break;
    // Only marks the last figure; a line that follows starts a new one.
    case U_EMR_CLOSEFIGURE:
        if (!m_path.empty())
            m_path.back().closed = true;
        break;
    case U_EMR_FILLPATH: StrokePath(true, false); break;
    case U_EMR_STROKEPATH: StrokePath(false, true); break;
    case U_EMR_STROKEANDFILLPATH: StrokePath(true, true); break;
    case U_EMR_SELECTCLIPPATH:
        CombineClip(PathRegion(), r.As<U_EMRSELECTCLIPPATH>().iMode);
        m_path.clear();
        break;
    case U_EMR_INTERSECTCLIPRECT: case U_EMR_EXCLUDECLIPRECT: {
        const auto& box = r.As<U_EMRINTERSECTCLIPRECT>().rclClip;
        // Mapped now, with the present transform, so later changes of the transform do not move
        // the clip.
        const wxRegion region(ToDevice(Between(Map(box.left, box.top), Map(box.right, box.bottom))));
        CombineClip(region, type == U_EMR_INTERSECTCLIPRECT ? U_RGN_AND : U_RGN_DIFF);
        break;
    }
    case U_EMR_OFFSETCLIPRGN:
        // Without a clip of the picture's own there is nothing to move; the play area stays fixed.
        if (m_state.clip) {
            const auto& o = r.As<U_EMROFFSETCLIPRGN>().ptlOffset;
            const Affine t = Total();
            // An offset is a distance and not a place, so only the scaling part of the transform
            // applies: under a scale of 2 with any shift, 5 units become 10.
            m_state.clip->Offset(m_dc.LogicalToDeviceXRel(ToCoord(t.a * o.x + t.c * o.y)),
                                 m_dc.LogicalToDeviceYRel(ToCoord(t.b * o.x + t.d * o.y)));
            ApplyClip();
        }
        break;
    case U_EMR_EXTSELECTCLIPRGN: SelectClipRegion(r); break;
    case U_EMR_FILLRGN: {
        const auto& rec = r.As<U_EMRFILLRGN>();
        FillRegion(r, offsetof(U_EMRFILLRGN, RgnData), rec.cbRgnData, BrushAt(rec.ihBrush));
        break;
    }
    case U_EMR_PAINTRGN:
        FillRegion(r, offsetof(U_EMRPAINTRGN, RgnData), r.As<U_EMRPAINTRGN>().cbRgnData, &m_state.brush);
        break;
    case U_EMR_EXTTEXTOUTW: Text(r, true); break;
    case U_EMR_EXTTEXTOUTA: Text(r, false); break;
    case U_EMR_BITBLT: case U_EMR_STRETCHBLT: case U_EMR_SETDIBITSTODEVICE: case U_EMR_STRETCHDIBITS:
    case U_EMR_ALPHABLEND:
        Blit(r, type);
        break;
    default: break;
    }
}

} // namespace

void EmfPlayer::Play(wxDC& dc, const wxRect& rect, EmfTextSink* sink) const
{
    // An invalid metafile or context draws nothing and reports nothing. The player itself keeps no
    // trace of a replay, so the same one can be played again.
    if (m_metafile.IsOk() && dc.IsOk())
        Playback(m_metafile, dc, rect, sink).Run();
}

// Answers from the same table that Run uses to choose records, so the two agree.
bool EmfPlayer::Handles(uint32_t recordType) { return FixedSize(recordType) != 0; }
