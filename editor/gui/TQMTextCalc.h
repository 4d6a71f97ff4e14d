#pragma once
// The window under every editor: the caret, the window font's metrics, the zoom, the half-line
// unit, the device context through which all text is measured (and drawn on the screen), an
// optional output device for printing and pictures, and the three fonts of the current format
// code (plain, label segments, comment segments). It is the editor model's measurer.

#include "editor/TextExtentCache.h"
#include "editor/TextMeasurer.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <optional>

class TQMTextCalc : public wxWindow, public TextMeasurer {
public:
    struct FontMetricStruct {
        int charHeight = 0;
        int charWidth = 0;
        int style = wxFONTSTYLE_NORMAL;
        int weight = wxFONTWEIGHT_NORMAL;
        int externalLeading = 0;
        int descent = 0;
        bool underlined = false;
        wxString faceName;
        int pointSize = 12;  // the editor's base font size
    };

    TQMTextCalc();
    TQMTextCalc(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = "TQMTextCalc");
    ~TQMTextCalc() override;
    // The editor paints its whole area itself, in the window colour unless another is set
    // (PaperAttributes). Every device made for the window (each paint, each measuring) asks
    // for them, and asking the theme is dear: they are kept until the system colours change.
    wxVisualAttributes GetDefaultAttributes() const override;

    void HideCaret();
    void ShowCaret();
    // Opens the measuring device: the window's client DC once it is on the screen, a memory DC
    // before. Calls nest; the innermost EndMeasuring closes it.
    void BeginMeasuring();
    void EndMeasuring();
    bool IsMeasuring() const { return measuringDC_ != nullptr; }
    // A window never shown measures as the given window on the screen does, while that one is
    // shown (as a memory DC otherwise): a hidden editor drawing a picture for another measures
    // as the screen that other one showed on.
    void MeasureAs(wxWindow* window) { measureAs_ = window; }

    wxFont MakeFont(wchar_t code, int size) const;
    void StepFontSize(bool larger);
    // Fills the record from the font as the given DC (a client DC of the window when none)
    // draws it; the DC is left with the null font.
    void GetFontMetrics(FontMetricStruct& metrics, const wxFont& font, wxDC* dc = nullptr);

    // The toolkit shapes a run as a whole, at some 70 bytes per character: a run longer than
    // this is measured in pieces (cut after a blank or an operator where one is near), whose
    // widths add up to the run's within a pixel a piece.
    static constexpr unsigned LongRun = 4096;

    // The measuring interface of the editor model.
    void SelectFormatFont(wchar_t code, int size, bool force) override;
    void SelectCachedFont(CachedFont font) override;
    TextExtent RunExtent(const wchar_t* text, unsigned count) override;
    bool SumsCharacters() const override { return outputDC_ != nullptr; }
    wchar_t LabelStyle() const override { return labelStyle_; }

    // Segment styles ('0' plus style bits) and colours (0x00BBGGRR), copied from the settings.
    void SetSegmentStyles(wchar_t labelStyle, wchar_t commentStyle, std::uint32_t labelColour,
                          std::uint32_t commentColour);
    static wxColour ColourFromValue(std::uint32_t bbggrr);

    int HalfUnit() const { return unit_; }
    float FontScale() const { return fontScale_; }
    float AchievedScale() const { return achievedScale_; }
    const FontMetricStruct& Metrics() const { return metrics_; }
    bool IsPrintLayout() const { return printLayout_; }
    wxSize PixelsPerInch() const { return wxSize(ppiX_, ppiY_); }

    // Forgets the kept extents of measured runs (they stay exact without this; it frees them).
    void ClearExtentCache();
    // Runs measured by the device itself, for tests and benchmarks.
    long long DeviceMeasurements() const { return deviceMeasurements_; }
    const TextExtentCache& ExtentCache() const { return extentCache_; }

protected:
    // A paint draws on dc but measures on the own measuring device, whose kept extents hold
    // most runs since the layout measured them. False (and nothing changed) when the measuring
    // device open meanwhile is another.
    bool BeginDrawingOn(wxDC& dc);
    void EndDrawingOn();
    // The paint's device with the selected font, which it takes only when text is drawn.
    wxDC& FontedDrawDc();
    // Makes dc the measuring DC without owning it (the paint DC, a printer DC); the previous one
    // is returned for Release.
    wxDC* UseMeasuringDC(wxDC& dc);
    void ReleaseMeasuringDC(wxDC* previous);
    // The editor's own measuring device takes the selected font late (see SelectIntoDevices);
    // whoever uses the measuring device directly calls this first.
    void ApplyOwnFont();

    int caretX_ = 0;
    int caretY_ = 0;
    FontMetricStruct metrics_;
    float lineSpacing_ = 1.15f;
    float achievedScale_ = 1.0f;
    float fontScale_ = 1.0f;
    wxDC* measuringDC_ = nullptr;
    wxDC* outputDC_ = nullptr;
    wxDC* drawDC_ = nullptr;  // the paint's device between BeginDrawingOn and EndDrawingOn
    int unit_ = 5;
    std::unique_ptr<wxFont> plainFont_;
    std::unique_ptr<wxFont> labelFont_;
    std::unique_ptr<wxFont> commentFont_;
    int scaledCharWidth_ = 5;
    int ppiX_ = 96;
    int ppiY_ = 96;
    int bracketWidth_ = 5;
    int bracketHeight_ = 5;
    wchar_t labelStyle_ = L'2';
    wchar_t commentStyle_ = L'0';
    std::uint32_t labelColour_ = 0xC00000;
    std::uint32_t commentColour_ = 0x7F00;
    bool printLayout_ = false;

private:
    enum FontSlot { PlainSlot, LabelSlot, CommentSlot, SlotCount };

    void Init();
    void SelectIntoDevices(FontSlot slot);
    const wxFont& SlotFont(FontSlot slot) const;
    // Extents are kept only for the editor's own measuring device, whose font is known.
    bool OwnsMeasuringDC() const;
    void WantOwnFont(FontSlot slot);
    void ForgetOwnFont();
    void NoteDevice();

    // Runs of numbers are measured once per shape (NumberShape) in a font whose digits pass
    // the probes, which are measured once per device and font.
    bool OwnDigitsAlike();
    TextExtent ShapeExtent();
    // Measured by the device in the own font, without the cache.
    TextExtent DeviceExtent(const wchar_t* text, unsigned count);
    TextExtent DeviceExtent(const std::wstring& text);
    std::wstring shape_;
    unsigned keptDigits_ = 0;

    TextExtentCache extentCache_;
    std::wstring slotDescriptions_[SlotCount];
    // The font selected for the own measuring device, the one it holds (as fontsBuilt_ times
    // SlotCount plus the slot; -1 none) and the cache's number of the selected one.
    wxFont ownWantedFont_;
    int ownWantedId_ = -1;
    int ownAppliedId_ = -1;
    int ownFontNumber_ = TextExtentCache::NoFont;
    int drawAppliedId_ = -1;  // the font the paint's device holds, numbered as ownWantedId_
    int fontsBuilt_ = 0;
    std::wstring deviceDescription_;
    long long deviceMeasurements_ = 0;

    // The window whose client DC measures; null: a memory DC.
    wxWindow* ScreenMeasurer();
    mutable std::optional<wxVisualAttributes> defaultAttributes_;
    std::unique_ptr<wxDC> ownedMeasuringDC_;
    wxWeakRef<wxWindow> measureAs_;
    wxBitmap measureBitmap_;
    int measuringDepth_ = 0;
    wchar_t fontCode_ = 0;
    int fontBaseSize_ = 0;
    float fontBuiltScale_ = 0.0f;

    wxDECLARE_DYNAMIC_CLASS(TQMTextCalc);
};
