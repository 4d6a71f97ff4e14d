#pragma once
// What a window's painters keep from one paint to the next on the screen: the toolkit fonts,
// and, shared by all windows, the extents of short texts and dotted lines and short texts as
// ready-made images.
//
// A dotted line costs the toolkit one small shape per dot, and every text call lays out and
// shapes its text anew; the axes draw dozens of both. Such a drawing is made by the toolkit
// once, on black and on white, and kept as an image with coverage; laid over the picture it
// puts the pixels the drawing would have put. An image that does not give back both trial
// drawings exactly is not used, and the drawing is left to the toolkit.

#include "diagram/Painter.h"

#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

class wxMemoryDC;

class ScreenPaintCache {
public:
    ScreenPaintCache();
    ~ScreenPaintCache();
    ScreenPaintCache(const ScreenPaintCache&) = delete;
    ScreenPaintCache& operator=(const ScreenPaintCache&) = delete;

    // The toolkit font of a description, made once.
    const wxFont& Font(const FontDesc& font);

    // Extents of texts measured in a font at a user scale; nullptr when not kept. Every window
    // measures on the same screen, so the extents are shared: diagrams with the same axes
    // measure their labels once.
    const PaintSize* FindExtent(const FontDesc& font, double scaleX, double scaleY,
                                const wchar_t* text) const;
    void KeepExtent(const FontDesc& font, double scaleX, double scaleY, const wchar_t* text,
                    PaintSize extent);

    // A drawing kept as an image, laid with its anchor (the line's start, the text's
    // position) on the anchor of the drawing it replaces.
    struct Image {
        wxGraphicsBitmap bitmap;
        int width = 0;
        int height = 0;
        int anchorX = 0;
        int anchorY = 0;
        bool usable = false;
        void LayOver(wxGraphicsContext& gc, int x, int y) const;
    };
    // The line from the anchor to (dx, dy) with the pen, on a context like gc.
    const Image* DottedLine(wxGraphicsContext& gc, const wxPen& pen, int dx, int dy);
    // A text without background in a font and colour, at 0 or 90 degrees; extent is its
    // measured extent.
    const Image* Text(wxGraphicsContext& gc, const FontDesc& font, const wxColour& colour,
                      const wchar_t* text, bool vertical, PaintSize extent);
    static constexpr std::size_t MaxTextLength = 64;

    // How many images this cache made (each costs four trial drawings); an image another
    // window's cache made is used, not made again.
    unsigned long ImagesMade() const { return imagesMade_; }
    unsigned long ImagesUsable() const { return imagesUsable_; }
    // Drops the shared images (they are made again when next drawn).
    static void ForgetImages();

private:
    using FontKey = std::tuple<std::wstring, int, bool, bool, bool>;
    static FontKey KeyOf(const FontDesc& font);
    using ExtentKey = std::tuple<FontKey, double, double, std::wstring>;
    using LineKey = std::tuple<uint32_t, int, int, int, int, int>;
    using TextKey = std::tuple<FontKey, uint32_t, int, bool, std::wstring>;
    using Draw = std::function<void(wxMemoryDC&, wxGraphicsContext&)>;

    std::unique_ptr<Image> Make(wxGraphicsContext& gc, int width, int height, int anchorX,
                                int anchorY, const Draw& draw);

    std::map<FontKey, wxFont> fonts_;
    static std::map<ExtentKey, PaintSize>& Extents();
    // Every window draws on the same screen through the same toolkit renderer, so an image
    // that gave back its trial drawings serves them all: diagrams with the same axes make
    // their labels and grid lines once.
    static std::map<LineKey, std::unique_ptr<Image>>& Lines();
    static std::map<TextKey, std::unique_ptr<Image>>& Texts();
    unsigned long imagesMade_ = 0;
    unsigned long imagesUsable_ = 0;
};
