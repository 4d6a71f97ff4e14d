/*
 * Records drawing calls as an enhanced metafile in memory. A drawing method maps its logical
 * coordinates to device pixels, has the uemf library build a record, and hands that to Append,
 * which copies it to the end of m_bytes and frees it. Pens and brushes are recorded when they are
 * set, fonts and text colours only when text begins a new run. Text is held back in m_run so that
 * neighbouring characters share one record, and it is written out before whatever is recorded
 * next. Finish closes the picture and fills in the header's totals; what is drawn after that is
 * dropped.
 */
#include "platform/gui/EmfDC.h"

#include "platform/gui/PackedDib.h"

#include <uemf.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The reference device: 96 pixels per inch exactly (960 pixels on 254 mm).
constexpr int ReferencePixels = 960;
// 254 mm are 10 inches, so the 960 pixels above make 96 per inch. GetPPI and the frame computed in
// the constructor rest on the same 96.
constexpr int ReferenceMillimetres = 254;
constexpr uint32_t GraphicsModeCompatible = 1;
constexpr uint8_t DefaultCharset = 1;

U_COLORREF ColorRef(const wxColour& c) { return colorref3_set(c.Red(), c.Green(), c.Blue()); }

// Characters beyond the 16-bit range become a surrogate pair. U+1F600, for example, leaves 0xF600
// after the subtraction: its top bits give 0xD83D and its low ten bits 0xDE00. AddToRun splits
// characters in the same way, but has to keep an advance beside each unit.
std::vector<uint16_t> Utf16(const wxString& text)
{
    std::vector<uint16_t> units;
    for (wxUniChar ch : text) {
        const uint32_t v = ch.GetValue();
        if (v >= 0x10000) {
            units.push_back(uint16_t(0xD800 + ((v - 0x10000) >> 10)));
            units.push_back(uint16_t(0xDC00 + ((v - 0x10000) & 0x3FF)));
        } else {
            units.push_back(uint16_t(v));
        }
    }
    return units;
}

// Measurements of short texts in one font. Callers drawing text one character at a time measure
// the same few characters over and over, and each measurement costs about as much as drawing;
// the device answers alike for the same text in the same font, so the answers are kept.
struct FontMeasures {
    struct Extent {
        wxCoord x = 0, y = 0, descent = 0, leading = 0;
    };
    // Holding a reference keeps the address from being given to another font while the entry
    // lives. It also makes a change to the caller's font work on a copy with a new address, so a
    // key goes on meaning the same font.
    wxFont font; // holds the font's data, whose address is the key
    std::unordered_map<std::wstring, Extent> extents;
    std::unordered_map<std::wstring, wxArrayInt> partials;
};
// Lengths are in characters. Longer texts are measured each time, since they seldom repeat and
// would fill the cache.
constexpr size_t MaxMeasuredLength = 8;
constexpr size_t MaxMeasuredFonts = 32;
constexpr size_t MaxMeasuresPerFont = 4096;
// Longest text record a run of characters grows into before a new one starts.
constexpr size_t MaxRunUnits = 4096;

// Characters drawn one call after another on one baseline in one font and colour: they become
// one text record whose advances place each where it was drawn. Callers that draw a character
// at a time would otherwise leave a record (and the colour records before it) per character,
// which every reader of the picture then has to handle one by one.
struct TextRun {
    // Set only once the font and colour records for the run are written. While it is true, Append
    // writes the run out before it adds anything else.
    bool active = false;
    wxFont font;
    double scaleX = 1, scaleY = 1;
    wxColour fore, back;
    int backMode = wxBRUSHSTYLE_TRANSPARENT;
    int32_t x = 0, y = 0;          // device position of the first character
    int32_t lastStart = 0;         // device x of the last character
    // Kept apart from the character's position because a surrogate pair takes two units: the
    // advance belongs to the first of them, the second has 0.
    size_t lastUnit = 0;           // its first UTF-16 unit
    std::vector<uint16_t> units;
    // Has the same length as units at all times, as the text record reads one advance for each
    // unit.
    std::vector<uint32_t> dx;      // device advance per unit; the last character's is its width
};

// The device behind EmfDC. It has no surface to draw on, so text is measured on a small memory
// device, and the state that affects records (clip, pen, brush, font) is written into the picture
// as records of its own.
class EmfDCImpl : public wxDCImpl {
public:
    EmfDCImpl(wxDC* owner, const wxSize& size);
    ~EmfDCImpl() override;

    EnhMetaFile Finish();

    bool CanDrawBitmap() const override { return true; }
    bool CanGetTextExtent() const override { return true; }
    void DoGetSize(int* width, int* height) const override;
    void DoGetSizeMM(int* width, int* height) const override;
    int GetDepth() const override { return 24; }
    wxSize GetPPI() const override { return wxSize(96, 96); }

    // Only stores the font. SelectFont records it when text is drawn, so setting a font that draws
    // nothing adds no record, and Continues has to compare fonts itself.
    void SetFont(const wxFont& font) override { m_font = font; }
    void SetPen(const wxPen& pen) override;
    void SetBrush(const wxBrush& brush) override;
    void SetBackground(const wxBrush& brush) override { m_backgroundBrush = brush; }
    void SetBackgroundMode(int mode) override { m_backgroundMode = mode; }
    void SetPalette(const wxPalette&) override {}
    void SetLogicalFunction(wxRasterOperationMode function) override { m_logicalFunction = function; }

    wxCoord GetCharHeight() const override;
    wxCoord GetCharWidth() const override;
    void DoGetTextExtent(const wxString& string, wxCoord* x, wxCoord* y, wxCoord* descent = nullptr,
                         wxCoord* externalLeading = nullptr, const wxFont* theFont = nullptr) const override;
    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override;

    void Clear() override;
    void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override;
    void DoSetDeviceClippingRegion(const wxRegion& region) override;
    void DestroyClippingRegion() override;

    bool DoFloodFill(wxCoord, wxCoord, const wxColour&, wxFloodFillStyle) override { return false; }
    bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }
    void DoDrawPoint(wxCoord x, wxCoord y) override;
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override;
    void DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) override;
    void DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double sa, double ea) override;
    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override;
    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height, double radius) override;
    void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override;
    void DoCrossHair(wxCoord x, wxCoord y) override;
    void DoDrawIcon(const wxIcon& icon, wxCoord x, wxCoord y) override;
    void DoDrawBitmap(const wxBitmap& bmp, wxCoord x, wxCoord y, bool useMask = false) override;
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override;
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override;
    bool DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height, wxDC* source, wxCoord xsrc,
                wxCoord ysrc, wxRasterOperationMode rop = wxCOPY, bool useMask = false,
                wxCoord xsrcMask = wxDefaultCoord, wxCoord ysrcMask = wxDefaultCoord) override;
    void DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) override;
    void DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                       wxPolygonFillMode fillStyle = wxODDEVEN_RULE) override;
    void DoDrawPolyPolygon(int n, const int count[], const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                           wxPolygonFillMode fillStyle) override;

    // The characters gathered so far are written first, so the new setting applies only to text
    // drawn after the call.
    void SetMergeTextRuns(bool merge) { FlushRun(); m_mergeRuns = merge; }

private:
    void Append(char* record);
    bool Continues(const wxString& text, const U_POINTL& at, double angle) const;
    void AddToRun(const wxString& text, wxCoord x, const U_POINTL& at);
    void FlushRun();
    U_POINTL Device(wxCoord x, wxCoord y) const { return point32_set(LogicalToDeviceX(x), LogicalToDeviceY(y)); }
    U_RECTL DeviceRect(wxCoord x, wxCoord y, wxCoord w, wxCoord h) const;
    // The bounds include their last pixel, hence the minus one: a picture of 100 by 50 gives (0,0)
    // to (99,49). Records that ask for bounds get the whole picture rather than the extent of
    // their own shape.
    U_RECTL Bounds() const { return rectl_set(point32_set(0, 0), point32_set(m_size.x - 1, m_size.y - 1)); }
    void SelectPen();
    void SelectBrush();
    void SelectFont(double angle);
    void TextColours();
    void Replace(uint32_t& current, char* create, uint32_t created);
    void SelectStock(uint32_t& current, uint32_t stock);
    void ArcRecord(const U_RECTL& box, double startX, double startY, double endX, double endY);
    void SelectFullClip();
    std::vector<U_POINTL> DevicePoints(int n, const wxPoint points[], wxCoord dx, wxCoord dy) const;
    const wxDC& Measure(const wxFont* font) const;
    FontMeasures* MeasuresOf(const wxFont* font) const;

    wxSize m_size;
    std::vector<uint8_t> m_bytes;
    uint32_t m_records = 0;
    EMFHANDLES* m_handles = nullptr;
    // Handles of the created objects now selected in the picture; 0 means that a stock object or
    // the player's default is selected, so there is nothing to delete on the next change.
    uint32_t m_penHandle = 0, m_brushHandle = 0, m_fontHandle = 0;
    wxFont m_recordedFont;
    double m_recordedAngle = 0;
    bool m_finished = false;
    bool m_mergeRuns = true;
    TextRun m_run;
    // Mutable because the measuring methods are const. The bitmap must be declared before the
    // device, which is built with it and must be destroyed before it.
    mutable wxBitmap m_measureBitmap{1, 1};
    mutable wxMemoryDC m_measure{m_measureBitmap};
    mutable wxFont m_measureFont;
    mutable std::map<const wxRefCounter*, FontMeasures> m_measures;
};

EmfDCImpl::EmfDCImpl(wxDC* owner, const wxSize& size) : wxDCImpl(owner), m_size(size)
{
    // An empty size or a failed handle table leaves the device not OK, and Finish then returns an
    // empty picture.
    m_ok = emf_htable_create(128, 128, &m_handles) == 0 && size.x > 0 && size.y > 0;
    m_font = *wxNORMAL_FONT;
    // The frame in 0.01 mm, rounded up so that the natural size at 96 dpi is the size given.
    const auto hundredths = [](int pixels) { return int32_t((int64_t(pixels) * 2540 + 95) / 96); };
    // 96 pixels are one inch, or 2540 hundredths of a millimetre. For 100 pixels the exact value
    // is 2645.83, and adding 95 before the division by 96 makes it 2646.
    const U_RECTL frame = rectl_set(point32_set(0, 0), point32_set(hundredths(size.x), hundredths(size.y)));
    Append(U_EMRHEADER_set(Bounds(), frame, nullptr, 0, nullptr, sizel_set(ReferencePixels, ReferencePixels),
                           sizel_set(ReferenceMillimetres, ReferenceMillimetres), 0));
}

EmfDCImpl::~EmfDCImpl() { emf_htable_free(&m_handles); }

// Takes ownership of the record, which the library allocated with malloc: it is freed here even
// when it is not kept, so a caller must not touch it afterwards. A null record, which is how the
// library reports a failure, is skipped. The length to copy comes from the record's own header.
void EmfDCImpl::Append(char* record)
{
    if (!record)
        return;
    // Whatever is recorded next comes after the characters drawn so far.
    if (m_run.active)
        FlushRun();
    if (!m_finished) {
        const auto* emr = reinterpret_cast<const U_EMR*>(record);
        m_bytes.insert(m_bytes.end(), record, record + emr->nSize);
        ++m_records;
    }
    std::free(record);
}

// Works once. A second call, or a device that was never OK, gives an empty picture.
EnhMetaFile EmfDCImpl::Finish()
{
    if (m_finished || !m_ok)
        return EnhMetaFile();
    EMFTRACK track{};
    // Must come before m_finished is set, or Append would drop the end record. Appending it also
    // writes out a text run that is still open.
    Append(U_EMREOF_set(0, nullptr, &track));
    m_finished = true;
    const auto put32 = [this](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = uint8_t(v >> (8 * i));
    };
    // The header was written first, before the totals were known, so they are patched into its
    // fixed fields, low byte first: the size in bytes at offset 48, the number of records at 52
    // and the 16-bit number of handles at 56.
    put32(48, uint32_t(m_bytes.size()));
    put32(52, m_records);
    // Handle index 0 is reserved for the picture itself and counts too, hence one more than the
    // highest index used.
    const uint32_t handles = m_handles->peak + 1;
    m_bytes[56] = uint8_t(handles);
    m_bytes[57] = uint8_t(handles >> 8);
    return EnhMetaFile(std::move(m_bytes));
}

void EmfDCImpl::DoGetSize(int* width, int* height) const
{
    if (width)
        *width = m_size.x;
    if (height)
        *height = m_size.y;
}

// The same 96 pixels per inch as GetPPI, cut to whole millimetres: 100 pixels are 26.46 mm and
// give 26.
void EmfDCImpl::DoGetSizeMM(int* width, int* height) const
{
    if (width)
        *width = int(m_size.x * 25.4 / 96);
    if (height)
        *height = int(m_size.y * 25.4 / 96);
}

// The corners are sorted after the mapping, because a negative width or height, or an axis that
// runs the other way, swaps them. A width of -10 at x 50 gives 40 to 50 at scale 1.
U_RECTL EmfDCImpl::DeviceRect(wxCoord x, wxCoord y, wxCoord w, wxCoord h) const
{
    const U_POINTL a = Device(x, y), b = Device(x + w, y + h);
    return rectl_set(point32_set(std::min(a.x, b.x), std::min(a.y, b.y)), point32_set(std::max(a.x, b.x), std::max(a.y, b.y)));
}

// Makes a new object the selected one and drops the old. The order matters: an object may not be
// deleted while it is selected, so the new one is created and selected first. Deleting also frees
// the old slot in the handle table, which keeps the table small however often pens change.
void EmfDCImpl::Replace(uint32_t& current, char* create, uint32_t created)
{
    Append(create);
    Append(selectobject_set(created, m_handles));
    if (current != 0)
        Append(deleteobject_set(&current, m_handles));
    current = created;
}

// Stock objects belong to the player and take no slot in the table, so only a created object that
// was selected before is deleted, again after the new selection.
void EmfDCImpl::SelectStock(uint32_t& current, uint32_t stock)
{
    Append(U_EMRSELECTOBJECT_set(stock));
    if (current != 0)
        Append(deleteobject_set(&current, m_handles));
    current = 0;
}

void EmfDCImpl::SetPen(const wxPen& pen)
{
    m_pen = pen;
    SelectPen();
}

void EmfDCImpl::SelectPen()
{
    if (!m_pen.IsOk() || m_pen.GetStyle() == wxPENSTYLE_TRANSPARENT) {
        SelectStock(m_penHandle, U_NULL_PEN);
        return;
    }
    // Styles without a counterpart in the switch below are recorded as solid lines.
    uint32_t style = U_PS_SOLID;
    switch (m_pen.GetStyle()) {
    case wxPENSTYLE_DOT: style = U_PS_DOT; break;
    case wxPENSTYLE_LONG_DASH: case wxPENSTYLE_SHORT_DASH: style = U_PS_DASH; break;
    case wxPENSTYLE_DOT_DASH: style = U_PS_DASHDOT; break;
    default: break;
    }
    // The width is scaled with the x scale in force at this moment and is at least one pixel:
    // width 3 at scale 2 gives 6, width 1 at scale 0.3 gives 1.
    const int32_t width = std::max(1, int(std::lround(m_pen.GetWidth() * m_scaleX)));
    uint32_t handle = 0;
    // The call fills in the handle, so it stands in a statement of its own: nested in the
    // arguments of Replace, the handle could be read before it is set.
    char* record = createpen_set(&handle, m_handles, logpen_set(style, point32_set(width, width), ColorRef(m_pen.GetColour())));
    Replace(m_penHandle, record, handle);
}

void EmfDCImpl::SetBrush(const wxBrush& brush)
{
    m_brush = brush;
    SelectBrush();
}

void EmfDCImpl::SelectBrush()
{
    if (!m_brush.IsOk() || m_brush.IsTransparent()) {
        SelectStock(m_brushHandle, U_NULL_BRUSH);
        return;
    }
    // The hatch matters only for the hatched style; styles not listed below become a solid brush
    // in the brush's colour.
    uint32_t style = U_BS_SOLID, hatch = 0;
    switch (m_brush.GetStyle()) {
    case wxBRUSHSTYLE_HORIZONTAL_HATCH: style = U_BS_HATCHED; hatch = U_HS_HORIZONTAL; break;
    case wxBRUSHSTYLE_VERTICAL_HATCH: style = U_BS_HATCHED; hatch = U_HS_VERTICAL; break;
    case wxBRUSHSTYLE_FDIAGONAL_HATCH: style = U_BS_HATCHED; hatch = U_HS_FDIAGONAL; break;
    case wxBRUSHSTYLE_BDIAGONAL_HATCH: style = U_BS_HATCHED; hatch = U_HS_BDIAGONAL; break;
    case wxBRUSHSTYLE_CROSS_HATCH: style = U_BS_HATCHED; hatch = U_HS_CROSS; break;
    case wxBRUSHSTYLE_CROSSDIAG_HATCH: style = U_BS_HATCHED; hatch = U_HS_DIAGCROSS; break;
    default: break;
    }
    uint32_t handle = 0;
    char* record = createbrushindirect_set(&handle, m_handles, logbrush_set(style, ColorRef(m_brush.GetColour()), int32_t(hatch)));
    Replace(m_brushHandle, record, handle);
}

// Called when a text run starts. Nothing is recorded when the font and angle match the last ones
// recorded, so runs that differ only in colour share one font object.
void EmfDCImpl::SelectFont(double angle)
{
    if (m_fontHandle != 0 && m_recordedFont == m_font && m_recordedAngle == angle)
        return;
    const wxFont font = m_font.IsOk() ? m_font : *wxNORMAL_FONT;
    // A negative height is the letters' size in pixels (the em, what the point size gives), as
    // readers of the picture take it. The toolkit's pixel size is the line's height, which at
    // small sizes is rounded up by a pixel or two and would play back as a smaller font.
    const int pixels = int(std::lround(font.GetFractionalPointSize() * GetPPI().y / 72 * m_scaleY));
    std::vector<uint16_t> face = Utf16(font.GetFaceName());
    // The record holds a face name of fixed length. A shorter name is padded with zeros and a
    // longer one is cut, with the last unit set to zero so that the name stays terminated.
    face.resize(U_LF_FACESIZE, 0);
    face.back() = 0;
    // Angles are in tenths of a degree, so 45 becomes 450, given both for the line of text and for
    // its letters. A 12 point font at scale 1 has 12 * 96 / 72 = 16 pixels and is written with
    // height -16.
    const U_LOGFONT lf = logfont_set(-std::max(1, pixels), 0, int32_t(std::lround(angle * 10)), int32_t(std::lround(angle * 10)),
                                     font.GetNumericWeight(), font.GetStyle() != wxFONTSTYLE_NORMAL,
                                     font.GetUnderlined(), font.GetStrikethrough(), DefaultCharset, 0, 0, 0, 0,
                                     face.data());
    uint32_t handle = 0;
    char* record = extcreatefontindirectw_set(&handle, m_handles, reinterpret_cast<const char*>(&lf), nullptr);
    Replace(m_fontHandle, record, handle);
    // m_font itself is remembered, not the fallback used for an invalid font, since the check at
    // the top compares with m_font.
    m_recordedFont = m_font;
    m_recordedAngle = angle;
}

// Writes the colours once for a whole run; Continues ends the run when they change. The background
// colour has an effect only in opaque mode and is left out otherwise.
void EmfDCImpl::TextColours()
{
    Append(U_EMRSETTEXTCOLOR_set(ColorRef(m_textForegroundColour.IsOk() ? m_textForegroundColour : *wxBLACK)));
    const bool opaque = m_backgroundMode == wxBRUSHSTYLE_SOLID;
    Append(U_EMRSETBKMODE_set(opaque ? U_OPAQUE : U_TRANSPARENT));
    if (opaque)
        Append(U_EMRSETBKCOLOR_set(ColorRef(m_textBackgroundColour.IsOk() ? m_textBackgroundColour : *wxWHITE)));
}

// The font asked for, else the device's font, else the normal font. The device returned has no
// scale set, so its results are in logical units and callers that need pixels must map them.
const wxDC& EmfDCImpl::Measure(const wxFont* font) const
{
    const wxFont& wanted = font && font->IsOk() ? *font : m_font.IsOk() ? m_font : *wxNORMAL_FONT;
    // Selecting a font into the measuring device costs as much as a measurement.
    if (wanted.GetRefData() != m_measureFont.GetRefData() || !m_measureFont.IsOk()) {
        m_measure.SetFont(wanted);
        m_measureFont = wanted;
    }
    return m_measure;
}

// Finds or makes the cache entry for the font, chosen in the same way as in Measure. Full caches
// are simply emptied, as the entries can be measured again. The pointer holds only until the next
// call, which may clear the map it points into.
FontMeasures* EmfDCImpl::MeasuresOf(const wxFont* font) const
{
    const wxFont& wanted = font && font->IsOk() ? *font : m_font.IsOk() ? m_font : *wxNORMAL_FONT;
    const wxRefCounter* key = wanted.GetRefData();
    if (!key)
        return nullptr;
    auto found = m_measures.find(key);
    if (found == m_measures.end()) {
        if (m_measures.size() >= MaxMeasuredFonts)
            m_measures.clear();
        found = m_measures.emplace(key, FontMeasures()).first;
        found->second.font = wanted;
    }
    FontMeasures& measures = found->second;
    // Both tables count towards one limit, checked before the caller adds its entry.
    if (measures.extents.size() + measures.partials.size() >= MaxMeasuresPerFont) {
        measures.extents.clear();
        measures.partials.clear();
    }
    return &measures;
}

wxCoord EmfDCImpl::GetCharHeight() const { return Measure(nullptr).GetCharHeight(); }

wxCoord EmfDCImpl::GetCharWidth() const { return Measure(nullptr).GetCharWidth(); }

void EmfDCImpl::DoGetTextExtent(const wxString& string, wxCoord* x, wxCoord* y, wxCoord* descent,
                                wxCoord* externalLeading, const wxFont* theFont) const
{
    FontMeasures* measures = string.length() <= MaxMeasuredLength ? MeasuresOf(theFont) : nullptr;
    if (!measures) {
        Measure(theFont).GetTextExtent(string, x, y, descent, externalLeading);
        return;
    }
    const std::wstring key = string.ToStdWstring();
    auto found = measures->extents.find(key);
    if (found == measures->extents.end()) {
        // All four values are measured, whichever the caller wants, because a later call may ask
        // this entry for the others.
        FontMeasures::Extent e;
        Measure(theFont).GetTextExtent(string, &e.x, &e.y, &e.descent, &e.leading);
        found = measures->extents.emplace(key, e).first;
    }
    const FontMeasures::Extent& e = found->second;
    if (x)
        *x = e.x;
    if (y)
        *y = e.y;
    if (descent)
        *descent = e.descent;
    if (externalLeading)
        *externalLeading = e.leading;
}

// Gives running totals: entry i is the width of the text up to and including character i. AddToRun
// relies on this to place single characters.
bool EmfDCImpl::DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const
{
    FontMeasures* measures = text.length() <= MaxMeasuredLength ? MeasuresOf(nullptr) : nullptr;
    if (!measures)
        return Measure(nullptr).GetPartialTextExtents(text, widths);
    const std::wstring key = text.ToStdWstring();
    auto found = measures->partials.find(key);
    if (found == measures->partials.end()) {
        wxArrayInt measured;
        // A failed measurement is not kept, so the next call tries again.
        if (!Measure(nullptr).GetPartialTextExtents(text, measured))
            return false;
        found = measures->partials.emplace(key, measured).first;
    }
    widths = found->second;
    return true;
}

// Paints the whole picture with the background brush and no outline. The rectangle is given in
// device pixels, so the scale and origin in force do not move it.
void EmfDCImpl::Clear()
{
    // Copies, because SetPen and SetBrush overwrite the members. Setting them again at the end
    // records them anew, so that the picture's selection matches the members once more.
    const wxPen pen = m_pen;
    const wxBrush brush = m_brush;
    SetPen(*wxTRANSPARENT_PEN);
    SetBrush(m_backgroundBrush.IsOk() ? m_backgroundBrush : *wxWHITE_BRUSH);
    Append(U_EMRRECTANGLE_set(rectl_set(point32_set(0, 0), point32_set(m_size.x, m_size.y))));
    SetPen(pen);
    SetBrush(brush);
}

// The base class keeps the clip box for queries, the record clips in the picture. The record
// intersects with the clip in force, so nested calls can only make the area smaller.
void EmfDCImpl::DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h)
{
    wxDCImpl::DoSetClippingRegion(x, y, w, h);
    Append(U_EMRINTERSECTCLIPRECT_set(DeviceRect(x, y, w, h)));
}

void EmfDCImpl::DoSetDeviceClippingRegion(const wxRegion& region)
{
    std::vector<U_RECTL> rects;
    for (wxRegionIterator it(region); it; ++it) {
        const wxRect r = it.GetRect();
        rects.push_back(rectl_set(point32_set(r.x, r.y), point32_set(r.x + r.width, r.y + r.height)));
    }
    const wxRect box = region.GetBox();
    const U_RECTL bound = rectl_set(point32_set(box.x, box.y), point32_set(box.x + box.width, box.y + box.height));
    // An empty region must hide everything. One rectangle without area says so, and intersecting
    // with it leaves nothing to draw on.
    if (rects.empty())
        rects.push_back(rectl_set(point32_set(0, 0), point32_set(0, 0)));
    PU_RGNDATA data = rgndata_set(rgndataheader_set(U_NUM_RECTL(rects.size()), bound), rects.data());
    Append(U_EMREXTSELECTCLIPRGN_set(U_RGN_AND, data));
    // The record holds its own copy of the region, and Append has freed only the record.
    std::free(data);
}

void EmfDCImpl::SelectFullClip()
{
    U_RECTL whole = rectl_set(point32_set(0, 0), point32_set(m_size.x, m_size.y));
    PU_RGNDATA data = rgndata_set(rgndataheader_set(1, whole), &whole);
    // Copy mode replaces the clip. Intersecting, as the setting methods do, could not make it
    // larger again.
    Append(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, data));
    std::free(data);
}

void EmfDCImpl::DestroyClippingRegion()
{
    wxDCImpl::DestroyClippingRegion();
    SelectFullClip();
}

void EmfDCImpl::DoDrawPoint(wxCoord x, wxCoord y)
{
    Append(U_EMRSETPIXELV_set(Device(x, y), ColorRef(m_pen.IsOk() ? m_pen.GetColour() : *wxBLACK)));
}

void EmfDCImpl::DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2)
{
    const U_POINTL points[2] = {Device(x1, y1), Device(x2, y2)};
    Append(U_EMRPOLYLINE_set(Bounds(), 2, points));
}

// The start and end points only give directions from the centre of the box, so rounding them to
// whole pixels moves the ends of the arc by very little.
void EmfDCImpl::ArcRecord(const U_RECTL& box, double startX, double startY, double endX, double endY)
{
    const U_POINTL start = point32_set(int32_t(std::lround(startX)), int32_t(std::lround(startY)));
    const U_POINTL end = point32_set(int32_t(std::lround(endX)), int32_t(std::lround(endY)));
    // The toolkit fills the pie of an arc when the brush is not transparent.
    if (m_brush.IsOk() && !m_brush.IsTransparent())
        Append(U_EMRPIE_set(box, start, end));
    else
        Append(U_EMRARC_set(box, start, end));
}

// The first point sets the radius, the second only where the arc ends. With centre (50,50) and
// first point (80,90) the distances 30 and 40 give radius 50, so the box is (0,0) to (100,100).
void EmfDCImpl::DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc)
{
    const U_POINTL a = Device(x1, y1), b = Device(x2, y2), c = Device(xc, yc);
    const double r = std::hypot(double(a.x) - c.x, double(a.y) - c.y);
    const int32_t ri = int32_t(std::lround(r));
    ArcRecord(rectl_set(point32_set(c.x - ri, c.y - ri), point32_set(c.x + ri, c.y + ri)), a.x, a.y, b.x, b.y);
}

// Angles are in degrees, counter-clockwise from three o'clock. The sine is subtracted because y
// grows downwards: in a box of 100 by 50 at the origin, 90 degrees gives (50,0), the middle of the
// top edge.
void EmfDCImpl::DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double sa, double ea)
{
    const U_RECTL box = DeviceRect(x, y, w, h);
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    const double s = sa * M_PI / 180, e = ea * M_PI / 180;
    ArcRecord(box, cx + rx * std::cos(s), cy - ry * std::sin(s), cx + rx * std::cos(e), cy - ry * std::sin(e));
}

void EmfDCImpl::DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height)
{
    Append(U_EMRRECTANGLE_set(DeviceRect(x, y, width, height)));
}

void EmfDCImpl::DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height, double radius)
{
    // A negative radius is a share of the shorter side: -0.25 on 80 by 40 gives 10. The record
    // wants the full width and height of the corner's ellipse, hence the factor 2, which makes 20
    // at scale 1.
    if (radius < 0)
        radius = -radius * std::min(width, height);
    const int32_t corner = int32_t(std::lround(2 * radius * m_scaleX));
    Append(U_EMRROUNDRECT_set(DeviceRect(x, y, width, height), sizel_set(corner, corner)));
}

void EmfDCImpl::DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height)
{
    Append(U_EMRELLIPSE_set(DeviceRect(x, y, width, height)));
}

void EmfDCImpl::DoCrossHair(wxCoord x, wxCoord y)
{
    // Only the crossing point is mapped; the lines run from edge to edge of the picture in device
    // pixels, whatever the scale.
    const U_POINTL p = Device(x, y);
    const U_POINTL across[2] = {point32_set(0, p.y), point32_set(m_size.x, p.y)};
    const U_POINTL down[2] = {point32_set(p.x, 0), point32_set(p.x, m_size.y)};
    Append(U_EMRPOLYLINE_set(Bounds(), 2, across));
    Append(U_EMRPOLYLINE_set(Bounds(), 2, down));
}

void EmfDCImpl::DoDrawIcon(const wxIcon& icon, wxCoord x, wxCoord y)
{
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    DoDrawBitmap(bitmap, x, y, true);
}

// The image keeps its own pixels, and the scale goes into the target size only: 10 by 10 at scale
// 2 is stored as 10 by 10 and played back as 20 by 20.
void EmfDCImpl::DoDrawBitmap(const wxBitmap& bmp, wxCoord x, wxCoord y, bool)
{
    if (!bmp.IsOk())
        return;
    const wxImage image = bmp.ConvertToImage();
    // 32 bits per pixel only when there is an alpha channel to carry, 24 otherwise. An empty
    // result means the image could not be packed, and nothing is recorded.
    std::vector<uint8_t> dib = PackImageAsDib(image, image.HasAlpha() ? 32 : 24);
    if (dib.empty())
        return;
    const U_POINTL dest = Device(x, y);
    const U_POINTL size = point32_set(LogicalToDeviceXRel(image.GetWidth()), LogicalToDeviceYRel(image.GetHeight()));
    const U_POINTL src = point32_set(0, 0), srcSize = point32_set(image.GetWidth(), image.GetHeight());
    // The packed image is the header followed directly by the pixels. The record takes the two
    // parts separately, so the pixels start at this offset and their size is the rest.
    constexpr size_t header = 40; // no colour table at 24 and 32 bits
    Append(U_EMRSTRETCHDIBITS_set(Bounds(), dest, size, src, srcSize, U_DIB_RGB_COLORS, U_SRCCOPY,
                                  reinterpret_cast<PU_BITMAPINFO>(dib.data()), uint32_t(dib.size() - header),
                                  reinterpret_cast<char*>(dib.data() + header)));
}

void EmfDCImpl::DoDrawText(const wxString& text, wxCoord x, wxCoord y) { DoDrawRotatedText(text, x, y, 0); }

// Either extends the open run or starts a new one. For a new run the old one is flushed, then font
// and colours are recorded, and only then is the run marked active; marked earlier, those records
// would make Append flush it.
void EmfDCImpl::DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle)
{
    if (text.empty())
        return;
    const U_POINTL at = Device(x, y);
    if (!Continues(text, at, angle)) {
        FlushRun();
        SelectFont(angle);
        TextColours();
        m_run.active = true;
        m_run.font = m_font;
        m_run.scaleX = m_scaleX;
        m_run.scaleY = m_scaleY;
        m_run.fore = m_textForegroundColour;
        m_run.back = m_textBackgroundColour;
        m_run.backMode = m_backgroundMode;
        m_run.x = at.x;
        m_run.y = at.y;
        m_run.units.clear();
        m_run.dx.clear();
    } else {
        // The last character reaches to where this text starts, as its caller placed it.
        m_run.dx[m_run.lastUnit] = uint32_t(at.x - m_run.lastStart);
    }
    // If the last character began at 10 and was 7 wide, and this text starts at 18, its advance
    // has just become 8, so the gap the caller left is kept.
    AddToRun(text, x, at);
    // Rotated text does not advance along the device's x axis, so it gets a record of its own at
    // once, as does all text when merging is off.
    if (!m_mergeRuns || angle != 0)
        FlushRun();
}

// Lists what one record cannot vary: baseline, font, scale, colours and mode. Other records need
// no check here, since Append has already closed the run when one was written. Text that starts
// left of the last character is refused because advances are unsigned, and the length counts
// double as each character may need two units.
bool EmfDCImpl::Continues(const wxString& text, const U_POINTL& at, double angle) const
{
    const TextRun& r = m_run;
    return r.active && m_mergeRuns && angle == 0 && at.y == r.y && at.x >= r.lastStart &&
           r.units.size() + 2 * text.length() <= MaxRunUnits && r.font == m_font && r.scaleX == m_scaleX &&
           r.scaleY == m_scaleY && r.fore == m_textForegroundColour && r.backMode == m_backgroundMode &&
           (m_backgroundMode != wxBRUSHSTYLE_SOLID || r.back == m_textBackgroundColour);
}

void EmfDCImpl::AddToRun(const wxString& text, wxCoord x, const U_POINTL& at)
{
    // Advances per character, so that readers place the glyphs as measured here.
    wxArrayInt extents;
    const bool measured = DoGetPartialTextExtents(text, extents) && extents.size() == text.length();
    int previous = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        // Each position is mapped from the start of the text instead of adding up rounded widths,
        // so errors do not pile up. At scale 1.3 from x 0, totals 6, 12 and 18 map to 8, 16 and
        // 23, giving advances 8, 8 and 7; rounding each width alone would end at 24.
        const int32_t start = i == 0 ? at.x : LogicalToDeviceX(x + previous);
        const int32_t end = measured ? LogicalToDeviceX(x + extents[i]) : start;
        if (i > 0)
            m_run.dx[m_run.lastUnit] = uint32_t(std::max(0, start - m_run.lastStart));
        m_run.lastStart = start;
        m_run.lastUnit = m_run.units.size();
        // The clamp keeps a character that ends before its start from wrapping round to a huge
        // unsigned advance.
        m_run.dx.push_back(uint32_t(std::max(0, end - start)));
        const uint32_t v = text[i].GetValue();
        if (v >= 0x10000) {
            m_run.units.push_back(uint16_t(0xD800 + ((v - 0x10000) >> 10)));
            m_run.units.push_back(uint16_t(0xDC00 + ((v - 0x10000) & 0x3FF)));
            // The second half of the pair takes no room of its own, but needs an entry to keep dx
            // as long as units.
            m_run.dx.push_back(0);
        } else {
            m_run.units.push_back(uint16_t(v));
        }
        if (measured)
            previous = extents[i];
    }
}

void EmfDCImpl::FlushRun()
{
    if (!m_run.active)
        return;
    // Cleared before the record is appended, because Append flushes an active run and would come
    // back here without end.
    m_run.active = false;
    const U_RECTL none = rectl_set(point32_set(0, 0), point32_set(-1, -1));
    // The 2 is the size of a unit in bytes, for UTF-16. The rectangle is empty because no option
    // that would use one is set.
    char* emrtext = emrtext_set(point32_set(m_run.x, m_run.y), U_NUM_STR(m_run.units.size()), 2, m_run.units.data(),
                                U_ETO_NONE, none, m_run.dx.data());
    if (!emrtext)
        return;
    Append(U_EMREXTTEXTOUTW_set(Bounds(), GraphicsModeCompatible, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(emrtext)));
    // The text block was copied into the record, so it is freed separately here.
    std::free(emrtext);
}

// Goes by way of a bitmap of the source's area. It returns false, with nothing recorded, when
// there is no source or it cannot give its content as a bitmap.
bool EmfDCImpl::DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height, wxDC* source, wxCoord xsrc,
                       wxCoord ysrc, wxRasterOperationMode, bool useMask, wxCoord, wxCoord)
{
    if (!source)
        return false;
    const wxRect part(xsrc, ysrc, width, height);
    const wxBitmap bitmap = source->GetAsBitmap(&part);
    if (!bitmap.IsOk())
        return false;
    DoDrawBitmap(bitmap, xdest, ydest, useMask);
    return true;
}

// The offset is added before the mapping, so it is scaled as well: point 5 with offset 3 at scale
// 2 lands on 16. A count of zero or less gives no points.
std::vector<U_POINTL> EmfDCImpl::DevicePoints(int n, const wxPoint points[], wxCoord dx, wxCoord dy) const
{
    std::vector<U_POINTL> out;
    out.reserve(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        out.push_back(Device(points[i].x + dx, points[i].y + dy));
    return out;
}

void EmfDCImpl::DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset)
{
    const std::vector<U_POINTL> device = DevicePoints(n, points, xoffset, yoffset);
    // A line needs two points; fewer record nothing.
    if (device.size() > 1)
        Append(U_EMRPOLYLINE_set(Bounds(), uint32_t(device.size()), device.data()));
}

void EmfDCImpl::DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                              wxPolygonFillMode fillStyle)
{
    const std::vector<U_POINTL> device = DevicePoints(n, points, xoffset, yoffset);
    if (device.empty())
        return;
    // The fill mode stays in force in the player, so it is written before each polygon instead of
    // relying on what an earlier shape left.
    Append(U_EMRSETPOLYFILLMODE_set(fillStyle == wxWINDING_RULE ? U_WINDING : U_ALTERNATE));
    Append(U_EMRPOLYGON_set(Bounds(), uint32_t(device.size()), device.data()));
}

void EmfDCImpl::DoDrawPolyPolygon(int n, const int count[], const wxPoint points[], wxCoord xoffset,
                                  wxCoord yoffset, wxPolygonFillMode fillStyle)
{
    // The points of all the polygons lie one after another in a single array, so counts of 4 and 3
    // read 7 points. Negative counts are taken as 0 in both the list and the total, which keeps
    // the two in agreement.
    std::vector<uint32_t> counts;
    int total = 0;
    for (int i = 0; i < n; ++i) {
        counts.push_back(uint32_t(std::max(count[i], 0)));
        total += std::max(count[i], 0);
    }
    const std::vector<U_POINTL> device = DevicePoints(total, points, xoffset, yoffset);
    if (device.empty())
        return;
    Append(U_EMRSETPOLYFILLMODE_set(fillStyle == wxWINDING_RULE ? U_WINDING : U_ALTERNATE));
    Append(U_EMRPOLYPOLYGON_set(Bounds(), uint32_t(counts.size()), counts.data(), uint32_t(device.size()), device.data()));
}

} // namespace

// The base class owns the implementation and deletes it. As it is made here, the casts in the
// methods below can rely on its type.
EmfDC::EmfDC(const wxSize& size) : wxDC(new EmfDCImpl(this, size))
{
    // Start from the toolkit's defaults, recorded, so that players do not guess them.
    SetPen(*wxBLACK_PEN);
    SetBrush(*wxWHITE_BRUSH);
}

EnhMetaFile EmfDC::Finish() { return static_cast<EmfDCImpl*>(GetImpl())->Finish(); }

void EmfDC::SetMergeTextRuns(bool merge) { static_cast<EmfDCImpl*>(GetImpl())->SetMergeTextRuns(merge); }
