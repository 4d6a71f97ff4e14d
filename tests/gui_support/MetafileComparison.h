#pragma once

// Compares two recordings of one drawing: a metafile whose text records each hold a run of
// characters against one recorded a character per record. Both must play to the same bitmap,
// and their SVG drawings must hold the same characters in the same order, styles and baselines
// (the toolkit writing one text element per character for the second, our writer one per run
// for the first) with the rest of the drawing unchanged. Our runs leave the places of their
// characters to the reader, as the window leaves them to the font: a character that begins a
// run or a span stands where the toolkit puts it, and one that follows in the run must stand,
// in the toolkit's drawing, where the advance of the one before puts it, so that no gap the
// drawing made is lost. Header only: the tests that use it link the metafile classes anyway.

#include "platform/gui/EnhMetaFile.h"
#include "platform/gui/PictureClipboard.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace qmtest {

struct SvgCharacter {
    wxString ch;
    long x = 0, y = 0;
    std::string style;
    bool flowed = false; // placed by the reader after the character before it, x unused
    long length = -1;    // the width the toolkit measured for it (its textLength), -1 for none
    bool SameAs(const SvgCharacter& o) const
    {
        return ch == o.ch && y == o.y && style == o.style && (flowed || o.flowed || x == o.x);
    }
};

struct SvgText {
    std::vector<SvgCharacter> characters; // in drawing order
    std::string rest;                     // the drawing with its text elements taken out
    int elements = 0;
};

inline std::string SvgAttribute(const std::string& tag, const char* name)
{
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return std::string();
    const size_t start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

// The value of a property in a style attribute ("font-size:10.00pt; ..." gives "10.00pt").
inline std::string SvgStyleValue(const std::string& style, const char* name)
{
    const std::string key = std::string(name) + ":";
    const size_t at = style.find(key);
    if (at == std::string::npos) return std::string();
    const size_t start = style.find_first_not_of(' ', at + key.size());
    return style.substr(start, style.find(';', start) - start);
}

inline std::vector<long> SvgNumbers(const std::string& list)
{
    std::istringstream in(list);
    in.imbue(std::locale::classic());
    std::vector<long> numbers;
    double v = 0;
    while (in >> v) numbers.push_back(std::lround(v));
    return numbers;
}

inline wxString SvgUnescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const size_t end = text.find(';', i);
        const std::string entity = text.substr(i + 1, end - i - 1);
        out += entity == "amp" ? "&" : entity == "lt" ? "<" : entity == "gt" ? ">" : entity == "quot" ? "\"" : "'";
        i = end;
    }
    return wxString::FromUTF8(out);
}

inline SvgText SplitSvg(const std::string& svg)
{
    SvgText result;
    size_t from = 0;
    for (;;) {
        const size_t at = svg.find("<text ", from);
        result.rest += svg.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) break;
        // The element's indentation goes with it.
        while (!result.rest.empty() && result.rest.back() == ' ') result.rest.pop_back();
        const size_t tagEnd = svg.find('>', at);
        const size_t close = svg.find("</text>", tagEnd);
        EXPECT_NE(std::string::npos, close);
        if (tagEnd == std::string::npos || close == std::string::npos) break;
        const std::string tag = svg.substr(at, tagEnd - at);
        const wxString chars = SvgUnescape(svg.substr(tagEnd + 1, close - tagEnd - 1));
        const std::vector<long> xs = SvgNumbers(SvgAttribute(tag, "x"));
        const std::vector<long> ys = SvgNumbers(SvgAttribute(tag, "y"));
        const std::string style = SvgAttribute(tag, "style");
        const long y0 = ys.empty() ? 0 : ys[0];
        const std::string body = svg.substr(tagEnd + 1, close - tagEnd - 1);
        // Each character of a run (an element or one of its spans) after the first is placed
        // by the reader.
        const auto addRun = [&](const wxString& run, long x, long y) {
            for (size_t i = 0; i < run.length(); ++i)
                result.characters.push_back({wxString(run[i]), x, y, style, i > 0, -1});
        };
        if (body.compare(0, 7, "<tspan ") == 0) {
            for (size_t span = 0; span < body.size();) {
                const size_t spanEnd = body.find('>', span);
                const size_t spanClose = body.find("</tspan>", spanEnd);
                if (spanEnd == std::string::npos || spanClose == std::string::npos) break;
                const std::string spanTag = body.substr(span, spanEnd - span);
                const std::vector<long> sx = SvgNumbers(SvgAttribute(spanTag, "x"));
                const std::vector<long> sy = SvgNumbers(SvgAttribute(spanTag, "y"));
                addRun(SvgUnescape(body.substr(spanEnd + 1, spanClose - spanEnd - 1)), sx.empty() ? 0 : sx[0],
                       sy.empty() ? y0 : sy[0]);
                span = spanClose + 8;
            }
        } else if (xs.size() != chars.length() || chars.length() == 1) {
            addRun(chars, xs.empty() ? 0 : xs[0], y0);
            const std::vector<long> length = SvgNumbers(SvgAttribute(tag, "textLength"));
            if (chars.length() == 1 && !length.empty()) result.characters.back().length = length[0];
        } else {
            for (size_t i = 0; i < chars.length(); ++i)
                result.characters.push_back(
                    {wxString(chars[i]), xs[i], ys.size() == xs.size() ? ys[i] : y0, style, false, -1});
        }
        ++result.elements;
        from = close + 7;
        if (from < svg.size() && svg[from] == '\n') ++from;
    }
    return result;
}

// The metafile played by the toolkit's SVG context alone: an element per character.
inline std::string ToolkitSvg(const EnhMetaFile& metafile, const wxSize& size)
{
    const wxString path = wxFileName::CreateTempFileName("qm-test-svg");
    {
        wxSVGFileDC dc(path, size.x, size.y, 96);
        metafile.Play(dc, wxRect(size));
    }
    std::string bytes;
    wxFFile file(path, "rb");
    if (file.IsOpened()) {
        bytes.resize(size_t(file.Length()));
        file.Read(&bytes[0], bytes.size());
        file.Close();
    }
    wxRemoveFile(path);
    return bytes;
}

inline wxImage PlayedImage(const EnhMetaFile& metafile, const wxSize& size)
{
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        metafile.Play(dc, wxRect(size));
    }
    return bitmap.ConvertToImage();
}

// Number of text elements in the two SVG drawings (merged, separate), for callers that check
// that runs were merged at all.
inline std::pair<int, int> ExpectSamePictures(const EnhMetaFile& merged, const EnhMetaFile& separate,
                                              const wxSize& size, const wxString& name)
{
    const wxImage a = PlayedImage(merged, size), b = PlayedImage(separate, size);
    EXPECT_EQ(a.GetSize(), b.GetSize());
    int different = 0;
    wxRect where;
    for (int y = 0; y < std::min(a.GetHeight(), b.GetHeight()); ++y)
        for (int x = 0; x < std::min(a.GetWidth(), b.GetWidth()); ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                where = different++ ? where.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
    EXPECT_EQ(0, different) << "within " << where.x << "," << where.y << " " << where.width << "x" << where.height;
    if (const char* dir = std::getenv("QM_TEST_SCREENSHOTS")) {
        a.SaveFile(wxString(dir) + "/" + name + "-merged.png", wxBITMAP_TYPE_PNG);
        b.SaveFile(wxString(dir) + "/" + name + "-separate.png", wxBITMAP_TYPE_PNG);
    }

    const std::string oursSvg = PictureClipboard::SvgBytes(merged, size), toolkitSvg = ToolkitSvg(separate, size);
    if (const char* dir = std::getenv("QM_TEST_SCREENSHOTS")) {
        wxFFile(wxString(dir) + "/" + name + "-merged.svg", "wb").Write(oursSvg.data(), oursSvg.size());
        wxFFile(wxString(dir) + "/" + name + "-separate.svg", "wb").Write(toolkitSvg.data(), toolkitSvg.size());
    }
    const SvgText ours = SplitSvg(oursSvg);
    const SvgText toolkit = SplitSvg(toolkitSvg);
    EXPECT_EQ(toolkit.rest, ours.rest);
    EXPECT_EQ(toolkit.characters.size(), ours.characters.size());
    for (size_t i = 0; i < std::min(toolkit.characters.size(), ours.characters.size()); ++i) {
        const SvgCharacter& t = toolkit.characters[i];
        const SvgCharacter& o = ours.characters[i];
        bool same = t.SameAs(o);
        if (same && o.flowed && !t.flowed && i > 0) {
            // The toolkit's place of a character our run sets after the one before: where that
            // one's advance ends, give or take rounding and hinting.
            const SvgCharacter& before = toolkit.characters[i - 1];
            const double points = std::atof(SvgStyleValue(t.style, "font-size").c_str());
            same = before.length >= 0 && std::abs(t.x - before.x - before.length) <= 2 + points / 10;
        }
        if (!same) {
            ADD_FAILURE() << "character " << i << ": toolkit '" << t.ch << "' at " << t.x << "," << t.y
                          << " " << t.style << "; ours '" << o.ch << "' at "
                          << (o.flowed ? std::string("its run's flow") : std::to_string(o.x)) << "," << o.y
                          << " " << o.style;
            break;
        }
    }
    return {ours.elements, toolkit.elements};
}

} // namespace qmtest
