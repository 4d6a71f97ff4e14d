#pragma once

// Puts a picture on the clipboard in the flavours other Linux programs paste: PNG always, and
// for a metafile also its bytes ("image/x-emf") and SVG played from it ("image/svg+xml").
// (The toolkit's own enhanced-metafile format asserts on GTK.) A metafile's flavours are made
// only when a program asks for them, and the metafile itself may be drawn only then.

#include "platform/gui/EnhMetaFile.h"

#include <wx/bitmap.h>
#include <wx/dataobj.h>

#include <functional>
#include <string>

class PictureClipboard {
public:
    // The longest side of a bitmap the drawing library makes.
    static constexpr int LargestBitmapSide = 32000;

    static const wxDataFormat& EmfFormat();
    static const wxDataFormat& SvgFormat();

    // True when the picture reached the clipboard; false when the clipboard could not be
    // opened or there was nothing to put on it.
    static bool PutBitmap(const wxBitmap& bitmap);
    static bool PutMetafile(const EnhMetaFile& metafile, const wxSize& pixelSize);
    // Adds the metafile's flavours (PNG, its bytes, SVG) to a composite that carries other
    // formats too, none of them preferred; each is made when a program first asks for it. False
    // when there was no picture to add.
    static bool AddMetafileFlavours(wxDataObjectComposite& data, EnhMetaFile metafile,
                                    const wxSize& pixelSize);
    // Draws a picture: its metafile, and its size in pixels. A metafile that is not OK: no
    // picture.
    using MetafileMaker = std::function<EnhMetaFile(wxSize& pixelSize)>;
    // The same flavours of a picture that is drawn only when a program first asks for one of
    // them, once for all three; without a picture then, each flavour is empty.
    static void AddMetafileFlavours(wxDataObjectComposite& data, MetafileMaker maker);
    // Whether a picture of this size fits a bitmap whole.
    static bool FitsBitmap(const wxSize& pixelSize);
    // Empties the clipboard and puts the data (owned from here on) on it; the clipboard state
    // learns what it now offers. False when the clipboard could not be opened.
    static bool Put(wxDataObject* data);

    // The metafile played onto an SVG drawing of the given size; empty when that fails.
    static wxString MetafileAsSvg(const EnhMetaFile& metafile, const wxSize& pixelSize);
    // The same drawing as the UTF-8 bytes of its file.
    static std::string SvgBytes(const EnhMetaFile& metafile, const wxSize& pixelSize);
    // The metafile played onto a white bitmap of the given size.
    static wxBitmap MetafileAsBitmap(const EnhMetaFile& metafile, const wxSize& pixelSize);
    // The bytes of the PNG file of a bitmap, as the clipboard carries it; empty when that fails.
    static std::string PngBytes(const wxBitmap& bitmap);
};
