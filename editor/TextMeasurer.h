#pragma once
// Measuring text for the editor's layout, apart from any device: the editor window measures
// through its device context, tests and benchmarks through a fixed-pitch stand-in. An
// implementation keeps three fonts: the plain font of the current format code, the font of
// label segments ([...]) and the font of comment segments ("...").

#include <array>
#include <string>

struct TextExtent {
    int width = 0;
    int height = 0;
};

class TextMeasurer {
public:
    enum class CachedFont { Plain, Label, Comment };

    virtual ~TextMeasurer() = default;

    // Makes the fonts current for a format code; size counts only for a code that carries one.
    virtual void SelectFormatFont(wchar_t code, int size, bool force) = 0;
    // Selects one of the three fonts for the next measurements.
    virtual void SelectCachedFont(CachedFont font) = 0;
    // Extent of count characters as one run in the selected font.
    virtual TextExtent RunExtent(const wchar_t* text, unsigned count) = 0;
    // True while an output device is set: its widths are the sums of single characters, so
    // that measuring agrees with what the device draws.
    virtual bool SumsCharacters() const = 0;
    // '0' plus the style bits (1 bold, 2 italic, 4 underline) of label segments.
    virtual wchar_t LabelStyle() const = 0;

    // Extent of the first count characters in the selected font; 0 x 0 for no characters.
    TextExtent MeasureText(const wchar_t* text, unsigned count) {
        if (count == 0) return {};
        return SumsCharacters() ? SumCharacters(text, count) : RunExtent(text, count);
    }
    // The same with label and comment segments in their fonts when segments is set: a segment
    // measures its brackets or quotes as blanks, and one left open reaches to the last character.
    TextExtent MeasureSegmentedText(const wchar_t* text, unsigned count, bool segments);

    // The one segment that starts at text ('[' or '"') and is length characters long, closed or
    // left open at its end, in its font.
    TextExtent MeasureSegment(const wchar_t* text, unsigned length, bool closed);

    // The widths a label [...] of length characters with an index at column index needs: up
    // to the index and up to and including it, both as open segments, and the whole label.
    struct LabelWidths {
        int beforeIndex = 0;
        int throughIndex = 0;
        int whole = 0;
    };
    LabelWidths MeasureLabel(const wchar_t* label, unsigned index, unsigned length);

    // One step of the base font size: up to at most 36 from 35 or less, down to at least 6
    // from 7 or more; other sizes stay.
    static int StepFontSize(int size, bool larger);

private:
    // Copies a segment with its opening bracket or quote as a blank, onto local when it fits.
    using LocalSegment = std::array<wchar_t, 64>;
    wchar_t* CopySegment(const wchar_t* text, unsigned length, LocalSegment& local);
    // The extent of count characters as the sum of single characters.
    TextExtent SumCharacters(const wchar_t* text, unsigned count);

    std::wstring segment_;  // a segment with its brackets or quotes blanked
};
