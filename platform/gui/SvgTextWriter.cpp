#include "platform/gui/SvgTextWriter.h"

#include <wx/stream.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A drawing names only a few fonts; the bound keeps a hostile metafile from hoarding them.
constexpr size_t MaxFonts = 64;
constexpr size_t MaxFactsPerFont = 4096;

void AppendNumber(std::string& out, int v) { out += std::to_string(v); }

void AppendEscaped(std::string& out, wchar_t ch)
{
    switch (ch) {
    case L'&': out += "&amp;"; return;
    case L'<': out += "&lt;"; return;
    case L'>': out += "&gt;"; return;
    default: break;
    }
    const wxString one(ch);
    out += one.utf8_str().data();
}

// Characters the toolkit would write as they are and an SVG reader takes one by one.
bool Writable(wxUniChar ch)
{
    const uint32_t v = ch.GetValue();
    return v >= 0x20 && v != 0x7F && v < 0xFFFE && (v < 0xD800 || v > 0xDFFF);
}

wxString Opacity(const wxColour& c) { return wxString::FromCDouble(c.Alpha() / 255.0, 2); }

} // namespace

SvgTextWriter::SvgTextWriter() = default;

SvgTextWriter* SvgTextWriter::InstallOn(wxSVGFileDC& dc)
{
    auto* writer = new SvgTextWriter;
    dc.SetBitmapHandler(writer);
    return writer;
}

SvgTextWriter::FontFacts& SvgTextWriter::FactsOf(const wxFont& font)
{
    auto found = m_fonts.find(font.GetRefData());
    if (found == m_fonts.end()) {
        if (m_fonts.size() >= MaxFonts)
            m_fonts.clear();
        found = m_fonts.emplace(font.GetRefData(), FontFacts()).first;
        found->second.font = font;
    }
    FontFacts& facts = found->second;
    if (facts.ascents.size() + facts.styles.size() >= MaxFactsPerFont) {
        facts.ascents.clear();
        facts.styles.clear();
    }
    return facts;
}

// How far below its top the toolkit puts a character's baseline: it measures each text it
// writes, and a character from a fallback font may stand higher than the font's own.
int SvgTextWriter::Ascent(wxDC& dc, FontFacts& facts, wchar_t ch)
{
    auto found = facts.ascents.find(ch);
    if (found == facts.ascents.end()) {
        wxCoord width = 0, height = 0, descent = 0;
        dc.GetTextExtent(wxString(ch), &width, &height, &descent);
        found = facts.ascents.emplace(ch, height - descent).first;
    }
    return found->second;
}

// The text style the toolkit writes for the font and colour.
wxString SvgTextWriter::Style(const wxFont& font, const wxColour& colour)
{
    wxString family = font.GetFaceName();
    if (family.empty()) {
        switch (font.GetFamily()) {
        case wxFONTFAMILY_ROMAN: family = "serif"; break;
        case wxFONTFAMILY_MODERN: case wxFONTFAMILY_TELETYPE: family = "monospace"; break;
        case wxFONTFAMILY_SCRIPT: family = "cursive"; break;
        case wxFONTFAMILY_DECORATIVE: family = "fantasy"; break;
        default: family = "sans-serif"; break;
        }
    }
    const wxString slant = font.GetStyle() == wxFONTSTYLE_ITALIC ? "italic"
                           : font.GetStyle() == wxFONTSTYLE_SLANT ? "oblique"
                                                                  : "normal";
    wxString decoration;
    if (font.GetUnderlined())
        decoration += " underline";
    if (font.GetStrikethrough())
        decoration += " line-through";
    if (decoration.empty())
        decoration = " none";
    const wxString hex = colour.GetAsString(wxC2S_HTML_SYNTAX).Upper();
    return wxString::Format("font-family:%s; font-weight:%d; font-style:%s; font-size:%spt; text-decoration:%s; "
                            "fill:%s; fill-opacity:%s; stroke:%s; stroke-opacity:%s; stroke-width:0; white-space: pre;",
                            family, font.GetNumericWeight(), slant, wxString::FromCDouble(font.GetFractionalPointSize(), 2),
                            decoration, hex, Opacity(colour), hex, Opacity(colour));
}

// The characters where a span begins. A reader lays out a span with the font's own advances,
// as the window lays out a text it draws at once; the places of a metafile's record come from
// measures at another size, rounded to whole pixels, and a reader that put each character at
// its place would spread a word's letters. So a character stays in its span while it stands
// where the advance of the one before puts it, give or take that rounding and the font's
// hinting; one placed apart (a gap the drawing made, another baseline) begins a span of its own.
std::vector<size_t> SvgTextWriter::SpanStarts(const wxFont& font, const wxString& text,
                                              const std::vector<wxPoint>& places, const std::vector<int>& baselines)
{
    std::vector<size_t> starts{0};
    // The SVG context measures no advances: a bitmap's context measures them as the screen does.
    m_measure.SetFont(font);
    wxArrayInt extents;
    const bool measured = m_measure.GetPartialTextExtents(text, extents) && extents.size() == text.length();
    const int tolerance = 1 + m_measure.GetCharHeight() / 16;
    for (size_t i = 1; i < text.length(); ++i) {
        const int advance = measured ? extents[i - 1] - (i > 1 ? extents[i - 2] : 0) : 0;
        const bool inFlow = measured && baselines[i] == baselines[i - 1] &&
                            std::abs(places[i].x - places[i - 1].x - advance) <= tolerance;
        if (!inFlow)
            starts.push_back(i);
    }
    return starts;
}

bool SvgTextWriter::DrawCharacters(wxDC& dc, const wxString& text, const std::vector<wxPoint>& places, bool opaque)
{
    // Backgrounds behind the characters stay with the toolkit.
    if (opaque || text.empty() || places.size() != text.length())
        return false;
    for (wxUniChar ch : text)
        if (!Writable(ch))
            return false;
    const wxFont& font = dc.GetFont();
    const wxColour colour = dc.GetTextForeground();
    if (!font.IsOk() || !colour.IsOk())
        return false;
    FontFacts& facts = FactsOf(font);
    auto style = facts.styles.find(colour.GetRGBA());
    if (style == facts.styles.end())
        style = facts.styles.emplace(colour.GetRGBA(), Style(font, colour)).first;

    std::vector<int> ys(text.length());
    bool oneBaseline = true;
    for (size_t i = 0; i < text.length(); ++i) {
        ys[i] = places[i].y + Ascent(dc, facts, wchar_t(text[i].GetValue()));
        oneBaseline = oneBaseline && ys[i] == ys[0];
    }
    const std::vector<size_t> starts = SpanStarts(font, text, places, ys);
    std::string body;
    if (starts.size() == 1) {
        for (wxUniChar ch : text)
            AppendEscaped(body, wchar_t(ch.GetValue()));
    } else {
        for (size_t k = 0; k < starts.size(); ++k) {
            const size_t from = starts[k], to = k + 1 < starts.size() ? starts[k + 1] : text.length();
            body += "<tspan x=\"";
            AppendNumber(body, places[from].x);
            if (!oneBaseline) {
                body += "\" y=\"";
                AppendNumber(body, ys[from]);
            }
            body += "\">";
            for (size_t i = from; i < to; ++i)
                AppendEscaped(body, wchar_t(text[i].GetValue()));
            body += "</tspan>";
        }
    }
    m_pending = "  <text x=\"" + std::to_string(places[0].x) + "\" y=\"" + std::to_string(ys[0]) + "\" style=\"" +
                std::string(style->second.utf8_str().data()) + "\" xml:space=\"preserve\">" + body + "</text>\n";
    // Drawing the marker lets the toolkit close or open its style groups as before a text of
    // its own, and hands the stream to ProcessBitmap.
    dc.DrawBitmap(m_marker, 0, 0);
    const bool written = m_pending.empty();
    m_pending.clear();
    return written;
}

bool SvgTextWriter::ProcessBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y, wxOutputStream& stream) const
{
    if (!bitmap.IsSameAs(m_marker)) {
        // The PNG library refuses an image wider or taller than this, and the toolkit's embedder
        // then encodes no data and asserts: such a bitmap (only a damaged picture has one) is
        // left out of the drawing.
        constexpr int PngSideLimit = 1000000;
        if (bitmap.GetWidth() > PngSideLimit || bitmap.GetHeight() > PngSideLimit)
            return true;
        return wxSVGBitmapEmbedHandler::ProcessBitmap(bitmap, x, y, stream);
    }
    stream.Write(m_pending.data(), m_pending.size());
    const bool written = stream.IsOk();
    m_pending.clear();
    return written;
}
