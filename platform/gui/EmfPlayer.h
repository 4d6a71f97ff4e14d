#pragma once

// Draws the records of an enhanced metafile onto any device context (window, printer, memory
// bitmap, SVG), the picture's frame stretched into a given rectangle. Records are parsed with
// libUEMF after their sizes have been checked against the bytes; bitmap records are decoded by
// our own bounds-checked DIB reader. A record that does not fit its bytes is skipped; the
// walk ends at the first record whose size leaves the file.
//
// Drawn: lines and poly-lines (32- and 16-bit points, move/line-to forms, poly-poly forms),
// polygons, Bezier curves, rectangles, rounded rectangles, ellipses, arcs, chords, pies,
// angle arcs, paths (stroke, fill, clip), pixels, regions filled with a brush, text (wide and
// 8-bit; unrotated characters at the places the record's advances give), pens, brushes (solid,
// hatched, DIB patterns; a pattern fills with its colour in an SVG drawing), fonts, stock
// objects, bitmaps (StretchDIBits, SetDIBitsToDevice, BitBlt, StretchBlt, AlphaBlend; pattern
// blits), mapping modes with window and viewport origins and extents, world transforms, saved
// states and clipping (rectangles, regions, paths). Not drawn: EMF+ comments, palettes, gradient
// fills, masked, rotated and transparent blits, raster operations other than copying.

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <cstdint>

#include <vector>

class EnhMetaFile;

// Takes over drawing the characters of a text record that places each character itself, so
// that a target which can write such a text at once (SVG) need not be called per character.
class EmfTextSink {
public:
    virtual ~EmfTextSink() = default;
    // The characters in the context's current font and text colours, each with its top left
    // corner in the context's coordinates; false leaves them to be drawn one by one.
    virtual bool DrawCharacters(wxDC& dc, const wxString& text, const std::vector<wxPoint>& places,
                                bool opaque) = 0;
};

class EmfPlayer {
public:
    explicit EmfPlayer(const EnhMetaFile& metafile) : m_metafile(metafile) {}

    void Play(wxDC& dc, const wxRect& rect, EmfTextSink* sink = nullptr) const;

    // True for the record types that playing draws or takes state from.
    static bool Handles(uint32_t recordType);

private:
    const EnhMetaFile& m_metafile;
};
