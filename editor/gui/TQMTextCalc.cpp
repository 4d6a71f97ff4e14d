/*
 * Measures text for the editor model and hands the chosen font to the devices in use.
 * BeginMeasuring opens a device and builds the plain, label and comment fonts; SelectFormatFont
 * and SelectCachedFont then pick one, and RunExtent answers from the extent cache, by the run
 * itself or by its number shape, before it asks the device. The cache outlives a measuring pass,
 * while the device and the fonts are dropped with it. A paint runs between BeginDrawingOn and
 * EndDrawingOn, measuring on the own device and drawing on the given one.
 */
#include "editor/gui/TQMTextCalc.h"

#include "controls/PaperAttributes.h"
#include "editor/gui/FocusCaret.h"
#include "editor/NumberShape.h"

#include <wx/caret.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>

namespace {

// Everything of a font that decides how its text measures: the toolkit's native description
// (face, size, style, weight, stretch) and the decorations kept apart from it.
std::wstring DescribeFont(const wxFont& font)
{
    wxString description = font.GetNativeFontInfoDesc();
    // The two marks keep decorated fonts apart in the cache: " --" for neither, " u-" for
    // underlined, " us" for both.
    description << (font.GetUnderlined() ? " u" : " -") << (font.GetStrikethrough() ? "s" : "-");
    return description.ToStdWstring();
}

} // namespace

// Creation by class name goes through the default constructor, which makes no window and does not
// run Init.
wxIMPLEMENT_DYNAMIC_CLASS(TQMTextCalc, wxWindow);

TQMTextCalc::TQMTextCalc() = default;

TQMTextCalc::TQMTextCalc(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name)
{
    Init();
}

void TQMTextCalc::Init()
{
    metrics_.pointSize = 12;
    auto* caret = new FocusCaret(this, 1, 1);
    SetCaret(caret);
    caret->Show();
    {
        wxClientDC dc(this);
        const wxSize ppi = dc.GetPPI();
        // A device that reports no resolution leaves the default of 96.
        if (ppi.x > 0) ppiX_ = ppi.x;
        if (ppi.y > 0) ppiY_ = ppi.y;
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        // The next GetDefaultAttributes asks the theme again; Skip lets other handlers see the
        // event too.
        defaultAttributes_.reset();
        event.Skip();
    });
}

wxVisualAttributes TQMTextCalc::GetDefaultAttributes() const
{
    if (!defaultAttributes_) defaultAttributes_ = PaperAttributes(wxWindow::GetDefaultAttributes());
    return *defaultAttributes_;
}

TQMTextCalc::~TQMTextCalc()
{
    // However deep the calls are nested, a depth of at most 1 lets the single EndMeasuring below
    // really close the device.
    measuringDepth_ = std::min(measuringDepth_, 1);
    if (measuringDC_) EndMeasuring();
    plainFont_.reset();
    labelFont_.reset();
    commentFont_.reset();
}

void TQMTextCalc::HideCaret()
{
    if (wxCaret* caret = GetCaret()) caret->Hide();
}

void TQMTextCalc::ShowCaret()
{
    if (wxCaret* caret = GetCaret()) caret->Show();
}

void TQMTextCalc::BeginMeasuring()
{
    // Only the outermost call opens a device; inner calls just count and share it.
    if (measuringDepth_++ > 0) return;
    if (wxWindow* screen = ScreenMeasurer()) {
        ownedMeasuringDC_ = std::make_unique<wxClientDC>(screen);
    } else {
        // A window that is not on the screen yet has no drawable: measure as a bitmap would.
        auto memory = std::make_unique<wxMemoryDC>();
        // A memory DC needs a bitmap to measure on; its size does not matter for text, so one
        // small bitmap is kept for all passes.
        if (!measureBitmap_.IsOk()) measureBitmap_.Create(8, 8);
        memory->SelectObject(measureBitmap_);
        ownedMeasuringDC_ = std::move(memory);
    }
    measuringDC_ = ownedMeasuringDC_.get();
    // This comes before the font is selected, because SelectFormatFont already measures a bracket
    // and must not find extents of another kind of device.
    NoteDevice();
    SelectFormatFont(L'0', 0, true);
    measuringDC_->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
}

wxWindow* TQMTextCalc::ScreenMeasurer()
{
    // The window itself is preferred; the MeasureAs window is a weak reference, so it turns null
    // when that window is destroyed.
    if (IsShownOnScreen()) return this;
    if (measureAs_ && measureAs_->IsShownOnScreen()) return measureAs_;
    return nullptr;
}

void TQMTextCalc::EndMeasuring()
{
    // A surplus call at depth 0 does nothing, so the count never goes negative.
    if (measuringDepth_ == 0 || --measuringDepth_ > 0) return;
    if (measuringDC_) measuringDC_->SetFont(wxNullFont);
    if (auto* memory = dynamic_cast<wxMemoryDC*>(ownedMeasuringDC_.get()))
        memory->SelectObject(wxNullBitmap);
    measuringDC_ = nullptr;
    // The font ids describe the device being closed, so they are cleared with it; the next device
    // starts without a known font.
    ForgetOwnFont();
    ownedMeasuringDC_.reset();
    plainFont_.reset();
    labelFont_.reset();
    commentFont_.reset();
}

bool TQMTextCalc::BeginDrawingOn(wxDC& dc)
{
    BeginMeasuring();
    // UseMeasuringDC may have put another device in place; the depth just taken is then given back
    // before refusing.
    if (!OwnsMeasuringDC()) {
        EndMeasuring();
        return false;
    }
    drawDC_ = &dc;
    // The paint's device holds none of the numbered fonts yet, so the first FontedDrawDc sets one.
    drawAppliedId_ = -1;
    return true;
}

void TQMTextCalc::EndDrawingOn()
{
    // After a refused BeginDrawingOn there is nothing to undo, and the depth must not be lowered a
    // second time.
    if (!drawDC_) return;
    drawDC_->SetFont(wxNullFont);
    drawDC_ = nullptr;
    // A measuring pass around the paint goes on in the plain font, as after any paint.
    if (plainFont_) WantOwnFont(PlainSlot);
    EndMeasuring();
}

// Valid only while drawDC_ is set. Comparing ids spares the device a font change when successive
// texts use the same font.
wxDC& TQMTextCalc::FontedDrawDc()
{
    if (drawAppliedId_ != ownWantedId_ && ownWantedId_ >= 0) {
        drawDC_->SetFont(ownWantedFont_);
        drawAppliedId_ = ownWantedId_;
    }
    return *drawDC_;
}

// Leaves the nesting depth alone; the caller must hand the returned pointer, which may be null, to
// ReleaseMeasuringDC.
wxDC* TQMTextCalc::UseMeasuringDC(wxDC& dc)
{
    wxDC* previous = measuringDC_;
    measuringDC_ = &dc;
    return previous;
}

void TQMTextCalc::ReleaseMeasuringDC(wxDC* previous)
{
    if (measuringDC_ && measuringDC_ != previous) measuringDC_->SetFont(wxNullFont);
    measuringDC_ = previous;
    // Fonts may have been selected or rebuilt while the other device was in use, so the previous
    // one is put back on the current plain font at once.
    if (previous && plainFont_) {
        if (OwnsMeasuringDC()) {
            WantOwnFont(PlainSlot);
            ApplyOwnFont();
        } else {
            previous->SetFont(*plainFont_);
        }
    }
}

void TQMTextCalc::NoteDevice()
{
    // Text measures alike on the same kind of device at the same resolution and scale.
    const wxSize ppi = measuringDC_->GetPPI();
    // The class name separates a client DC from a memory DC even where resolution and scale agree.
    wxString device = wxString::Format("%s %d %d %g", measuringDC_->GetClassInfo()->GetClassName(), ppi.x,
                                       ppi.y, measuringDC_->GetContentScaleFactor());
    if (device.ToStdWstring() == deviceDescription_) return;
    ClearExtentCache();
    deviceDescription_ = device.ToStdWstring();
}

void TQMTextCalc::ClearExtentCache()
{
    extentCache_.Clear();
    // Font numbers are handed out by the cache, so one obtained before the clearing must not be
    // used after it; WantOwnFont asks for a new one.
    ownFontNumber_ = TextExtentCache::NoFont;
}

bool TQMTextCalc::OwnsMeasuringDC() const
{
    return measuringDC_ && measuringDC_ == ownedMeasuringDC_.get();
}

void TQMTextCalc::ApplyOwnFont()
{
    // Does nothing for a foreign device, when no font is wanted, or when the device already holds
    // the wanted one.
    if (!OwnsMeasuringDC() || ownAppliedId_ == ownWantedId_ || ownWantedId_ < 0) return;
    measuringDC_->SetFont(ownWantedFont_);
    ownAppliedId_ = ownWantedId_;
}

void TQMTextCalc::ForgetOwnFont()
{
    ownWantedFont_ = wxNullFont;
    ownWantedId_ = ownAppliedId_ = -1;
    ownFontNumber_ = TextExtentCache::NoFont;
}

// The size counts only if the code has bit 0x40 and the size is not 0; otherwise the base size is
// used. Style bits add to the window font's own style and never remove it: L'3' (0x33) contains
// both 0x31 and 0x32, so it gives bold italic.
wxFont TQMTextCalc::MakeFont(wchar_t code, int size) const
{
    int points = ((code & 0x40) && size != 0) ? (size & 0xFF) : metrics_.pointSize;
    const double scaled = static_cast<double>(points) * fontScale_;
    // The zoomed size is cut to whole points and is at least 1: 11 points at 1.5 give 16.5 and so
    // 16.
    points = scaled <= 1.0 ? 1 : static_cast<int>(scaled);
    wxFontInfo info(points);
    info.Family(wxFONTFAMILY_DEFAULT)
        .Style((code & 0x32) == 0x32 || metrics_.style == wxFONTSTYLE_ITALIC ? wxFONTSTYLE_ITALIC
                                                                             : wxFONTSTYLE_NORMAL)
        .Weight((code & 0x31) == 0x31 || metrics_.weight == wxFONTWEIGHT_BOLD ? wxFONTWEIGHT_BOLD
                                                                              : wxFONTWEIGHT_NORMAL)
        .Underlined((code & 0x34) == 0x34 || metrics_.underlined)
        .Encoding(wxFONTENCODING_DEFAULT);
    if (!metrics_.faceName.empty()) info.FaceName(metrics_.faceName);
    return wxFont(info);
}

// Builds all three fonts anew unless base size, code and zoom are those of the last build. A
// non-zero size is not remembered, so such a call builds every time. The label and comment fonts
// ignore the size and use the base size.
void TQMTextCalc::SelectFormatFont(wchar_t code, int size, bool force)
{
    if (force || !plainFont_ || fontBaseSize_ != metrics_.pointSize || fontCode_ != code ||
        size != 0 || fontBuiltScale_ != fontScale_) {
        // All three are made before a member changes, so an exception while making them leaves the
        // old set whole.
        auto plain = std::make_unique<wxFont>(MakeFont(code, size));
        auto label = std::make_unique<wxFont>(MakeFont(labelStyle_, 0));
        auto comment = std::make_unique<wxFont>(MakeFont(commentStyle_, 0));
        plainFont_ = std::move(plain);
        labelFont_ = std::move(label);
        commentFont_ = std::move(comment);
        slotDescriptions_[PlainSlot] = DescribeFont(*plainFont_);
        slotDescriptions_[LabelSlot] = DescribeFont(*labelFont_);
        slotDescriptions_[CommentSlot] = DescribeFont(*commentFont_);
        // Raising the build number gives the new fonts new ids, so devices holding older ones are
        // seen to be out of date.
        ++fontsBuilt_;
        fontBaseSize_ = metrics_.pointSize;
        fontCode_ = code;
        fontBuiltScale_ = fontScale_;
    }
    SelectIntoDevices(PlainSlot);
    if (measuringDC_) {
        // The plain font was selected just above, so this is the plain bracket; without a
        // measuring device the last values stay.
        const TextExtent bracket = RunExtent(L"(", 1);
        bracketWidth_ = bracket.width;
        bracketHeight_ = bracket.height;
    }
}

const wxFont& TQMTextCalc::SlotFont(FontSlot slot) const
{
    switch (slot) {
    case LabelSlot: return *labelFont_;
    case CommentSlot: return *commentFont_;
    default: return *plainFont_;
    }
}

void TQMTextCalc::WantOwnFont(FontSlot slot)
{
    // Selecting a font into a device costs more than measuring from the cache: the editor's own
    // device takes the font only when it next measures or draws.
    const int id = fontsBuilt_ * SlotCount + slot;
    if (id != ownWantedId_) {
        ownWantedFont_ = SlotFont(slot);
        ownWantedId_ = id;
        ownFontNumber_ = TextExtentCache::NoFont;
    }
    // Also reached with an unchanged id, after ClearExtentCache has dropped the number.
    if (ownFontNumber_ == TextExtentCache::NoFont)
        ownFontNumber_ = extentCache_.FontNumber(slotDescriptions_[slot]);
}

void TQMTextCalc::SelectIntoDevices(FontSlot slot)
{
    const wxFont& font = SlotFont(slot);
    if (OwnsMeasuringDC()) {
        WantOwnFont(slot);
    } else if (measuringDC_) {
        measuringDC_->SetFont(font);
    }
    // The output device always gets its font at once, but not twice when it is also the measuring
    // device.
    if (outputDC_ && outputDC_ != measuringDC_) outputDC_->SetFont(font);
}

void TQMTextCalc::SelectCachedFont(CachedFont font)
{
    // The slots point to no fonts before the first build or after EndMeasuring.
    if (!plainFont_) SelectFormatFont(L'0', 0, true);
    switch (font) {
    case CachedFont::Plain: SelectIntoDevices(PlainSlot); break;
    case CachedFont::Label: SelectIntoDevices(LabelSlot); break;
    case CachedFont::Comment: SelectIntoDevices(CommentSlot); break;
    }
}

TextExtent TQMTextCalc::DeviceExtent(const wchar_t* text, unsigned count)
{
    // The wanted font may not have reached the device yet.
    ApplyOwnFont();
    wxCoord w = 0, h = 0;
    measuringDC_->GetTextExtent(wxString(text, count), &w, &h);
    ++deviceMeasurements_;
    return {w, h};
}

TextExtent TQMTextCalc::DeviceExtent(const std::wstring& text)
{
    return DeviceExtent(text.c_str(), static_cast<unsigned>(text.size()));
}

// Tells whether number runs in the wanted font may be measured by their shape, and sets
// keptDigits_ for making that shape. The verdict is found once per device and font by measuring,
// not through the cache.
bool TQMTextCalc::OwnDigitsAlike()
{
    if (ownWantedId_ < 0) return false;
    // Every editor measures on the same kinds of device: the verdicts are shared.
    struct Verdict {
        bool alike;
        NumberShape::Digits kept;
    };
    static std::map<std::wstring, Verdict> verdicts;
    const std::wstring font = deviceDescription_ + L"\n" + slotDescriptions_[ownWantedId_ % SlotCount];
    auto known = verdicts.find(font);
    if (known == verdicts.end()) {
        const auto same = [this](const std::wstring& a, const std::wstring& b) {
            const TextExtent x = DeviceExtent(a);
            const TextExtent y = DeviceExtent(b);
            return x.width == y.width && x.height == y.height;
        };
        Verdict verdict{true, 0};
        // A digit whose probe measures unlike that of 0 is marked by its own bit: for 4 it is 1 <<
        // 4 = 16.
        for (wchar_t d = L'1'; d <= L'9'; ++d)
            if (!same(NumberShape::Twin(d), NumberShape::Twin(L'0'))) verdict.kept |= 1u << (d - L'0');
        std::wstring shape;
        for (const std::wstring& probe : NumberShape::Probes()) {
            NumberShape::Of(probe.c_str(), static_cast<unsigned>(probe.size()), verdict.kept, shape);
            // A single probe that measures differently from its shape rules out shapes for this
            // font.
            if (!same(probe, shape)) {
                verdict.alike = false;
                break;
            }
        }
        known = verdicts.emplace(font, verdict).first;
    }
    keptDigits_ = known->second.kept;
    return known->second.alike;
}

// Expects the shape just left in shape_ by RunExtent. The extent is stored under the shape, so
// other runs with the same shape need no device.
TextExtent TQMTextCalc::ShapeExtent()
{
    const unsigned length = static_cast<unsigned>(shape_.size());
    if (const TextExtent* kept = extentCache_.Find(ownFontNumber_, shape_.c_str(), length)) return *kept;
    const TextExtent extent = DeviceExtent(shape_);
    extentCache_.Store(ownFontNumber_, shape_.c_str(), length, extent);
    return extent;
}

namespace {

unsigned PieceLength(const wchar_t* text, unsigned count)
{
    constexpr unsigned LongRun = TQMTextCalc::LongRun;
    if (count <= LongRun) return count;
    // Looks back from 4096 to 2049 characters for a separator, which stays at the end of its
    // piece. Without one, 10000 characters are cut into 4096, 4096 and 1808.
    for (unsigned n = LongRun; n > LongRun / 2; --n)
        if (std::wcschr(L" +-*/=,;)", text[n - 1])) return n;
    return LongRun;
}

} // namespace

TextExtent TQMTextCalc::RunExtent(const wchar_t* text, unsigned count)
{
    if (!measuringDC_ || count == 0) return {};
    if (count > LongRun) {
        TextExtent total;
        for (unsigned done = 0; done < count;) {
            const unsigned n = PieceLength(text + done, count - done);
            // Each piece is at most LongRun long, so this recursion goes one level deep and every
            // piece can be cached.
            const TextExtent piece = RunExtent(text + done, n);
            total.width += piece.width;
            total.height = std::max(total.height, piece.height);
            done += n;
        }
        return total;
    }
    // Extents from a foreign device are neither looked up nor stored, as the cache's font numbers
    // stand for the own device.
    const bool cached = OwnsMeasuringDC() && ownFontNumber_ != TextExtentCache::NoFont;
    if (cached) {
        if (const TextExtent* kept = extentCache_.Find(ownFontNumber_, text, count)) return *kept;
        if (NumberShape::IsNumberRun(text, count) && OwnDigitsAlike()) {
            NumberShape::Of(text, count, keptDigits_, shape_);
            return ShapeExtent();
        }
    }
    const TextExtent extent = DeviceExtent(text, count);
    if (cached) extentCache_.Store(ownFontNumber_, text, count, extent);
    return extent;
}

void TQMTextCalc::StepFontSize(bool larger)
{
    const int size = metrics_.pointSize;
    const int stepped = TextMeasurer::StepFontSize(size, larger);
    // Where the step leaves the size as it is, the window font is not set again.
    if (stepped == size) return;
    const wxFont current = GetFont();
    wxFontInfo info(stepped);
    info.Family(wxFONTFAMILY_DEFAULT)
        .Style(current.GetStyle())
        .Weight(current.GetWeight())
        .Underlined(current.GetUnderlined())
        .FaceName(current.GetFaceName());
    SetFont(wxFont(info));
}

void TQMTextCalc::GetFontMetrics(FontMetricStruct& metrics, const wxFont& font, wxDC* dc)
{
    std::unique_ptr<wxDC> own;
    // Declared after the DC and so destroyed before it, which is why the bitmap is deselected at
    // the end.
    wxBitmap sample;
    if (!dc) {
        if (wxWindow* screen = ScreenMeasurer()) {
            own = std::make_unique<wxClientDC>(screen);
        } else {
            auto memory = std::make_unique<wxMemoryDC>();
            sample.Create(8, 8);
            memory->SelectObject(sample);
            own = std::move(memory);
        }
        dc = own.get();
    }
    dc->SetFont(font);
    metrics.charHeight = dc->GetCharHeight();
    metrics.charWidth = dc->GetCharWidth();
    // The window font's own style is the base every format code adds its bits to.
    metrics.style = font.GetStyle() == wxFONTSTYLE_NORMAL ? wxFONTSTYLE_NORMAL : wxFONTSTYLE_ITALIC;
    // Only two weights are kept: semibold (600) counts as normal, heavy (900) as bold.
    metrics.weight = font.GetWeight() >= wxFONTWEIGHT_BOLD ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL;
    wxCoord w = 0, h = 0, descent = 0, leading = 0;
    dc->GetTextExtent("Ag", &w, &h, &descent, &leading);
    metrics.externalLeading = leading;
    metrics.descent = descent;
    metrics.underlined = font.GetUnderlined();
    metrics.faceName = font.GetFaceName();
    metrics.pointSize = font.GetPointSize();
    dc->SetFont(wxNullFont);
    if (auto* memory = dynamic_cast<wxMemoryDC*>(own.get())) memory->SelectObject(wxNullBitmap);
}

// Only records the values; label and comment fonts already built keep their style until
// SelectFormatFont builds again.
void TQMTextCalc::SetSegmentStyles(wchar_t labelStyle, wchar_t commentStyle,
                                   std::uint32_t labelColour, std::uint32_t commentColour)
{
    labelStyle_ = labelStyle;
    commentStyle_ = commentStyle;
    labelColour_ = labelColour;
    commentColour_ = commentColour;
}

wxColour TQMTextCalc::ColourFromValue(std::uint32_t bbggrr)
{
    // The lowest byte is red: 0xC00000 gives red 0, green 0, blue 192.
    return wxColour(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}
