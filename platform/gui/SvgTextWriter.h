#pragma once

// Writes the characters of a metafile's text record into an SVG drawing as one text element,
// where the toolkit's SVG context would write (and measure) an element per character: the
// characters that follow each other as the font sets them stay one run, which a reader lays out
// as the window does, and only a character placed apart begins a span at its own place. The
// toolkit offers no way to add an element of our own to its output but its bitmap handler,
// which it hands the output stream at the point of drawing: so the writer is that handler too,
// and a marker bitmap drawn after a text makes it write the text there. Other bitmaps are
// embedded in the drawing (the toolkit's default would write them to files beside it).

#include "platform/gui/EmfPlayer.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/font.h>

#include <map>
#include <unordered_map>

class SvgTextWriter : public wxSVGBitmapEmbedHandler, public EmfTextSink {
public:
    SvgTextWriter();

    // Gives the drawing a writer, which the drawing owns; the writer to pass to the player.
    static SvgTextWriter* InstallOn(wxSVGFileDC& dc);

    bool DrawCharacters(wxDC& dc, const wxString& text, const std::vector<wxPoint>& places,
                        bool opaque) override;
    bool ProcessBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y, wxOutputStream& stream) const override;

private:
    struct FontFacts {
        wxFont font; // holds the font's data, whose address is the key
        std::unordered_map<wchar_t, int> ascents;
        std::map<unsigned long, wxString> styles; // by colour
    };
    FontFacts& FactsOf(const wxFont& font);
    int Ascent(wxDC& dc, FontFacts& facts, wchar_t ch);
    std::vector<size_t> SpanStarts(const wxFont& font, const wxString& text, const std::vector<wxPoint>& places,
                                   const std::vector<int>& baselines);
    static wxString Style(const wxFont& font, const wxColour& colour);

    wxBitmap m_marker{1, 1};
    wxBitmap m_measureBitmap{1, 1};
    wxMemoryDC m_measure{m_measureBitmap};
    std::map<const wxRefCounter*, FontFacts> m_fonts;
    mutable std::string m_pending;
};
