/*
 * Measures text that mixes plain stretches with label and comment segments by cutting it into
 * runs, each measured in its own font through the device-specific virtual methods. Segments are
 * measured in a copy whose delimiters are blanked, and the caller's text stays as it is. Methods
 * that switch to a segment font select the plain font again before they return, and plain runs
 * rely on that.
 */
#include "editor/TextMeasurer.h"

#include <algorithm>
#include <string>

TextExtent TextMeasurer::SumCharacters(const wchar_t* text, unsigned count) {
    TextExtent total;
    for (unsigned i = 0; i < count; ++i) {
        const TextExtent one = RunExtent(text + i, 1);
        total.width += one.width;
        // Widths add up, but the height is that of the last character measured.
        total.height = one.height;
    }
    return total;
}

TextExtent TextMeasurer::MeasureSegmentedText(const wchar_t* text, unsigned count, bool segments) {
    if (!segments) return MeasureText(text, count);
    TextExtent total;
    auto add = [&total](TextExtent part) {
        total.width += part.width;
        total.height = part.height;
    };
    unsigned i = 0;
    while (i < count) {
        unsigned plainEnd = i;
        while (plainEnd < count && text[plainEnd] != L'[' && text[plainEnd] != L'"') ++plainEnd;
        if (plainEnd > i) add(MeasureText(text + i, plainEnd - i));
        if (plainEnd >= count) break;
        const wchar_t close = text[plainEnd] == L'[' ? L']' : L'"';
        unsigned end = plainEnd + 1;
        while (end < count && text[end] != close) ++end;
        // For a[b]"c the parts are a, the closed label [b] of length 3 and the open comment "c of
        // length 2, whose last character is text and must not be blanked.
        const bool closed = end < count;
        const unsigned length = closed ? end + 1 - plainEnd : count - plainEnd;
        add(MeasureSegment(text + plainEnd, length, closed));
        i = plainEnd + length;
    }
    return total;
}

// Needs a length of at least 1, as the first character is overwritten. Up to 64 characters go into
// local; longer segments use segment_, which the next long copy overwrites.
wchar_t* TextMeasurer::CopySegment(const wchar_t* text, unsigned length, LocalSegment& local) {
    wchar_t* segment = local.data();
    if (length > local.size()) {
        segment_.resize(length);
        segment = segment_.data();
    }
    std::copy(text, text + length, segment);
    segment[0] = L' ';
    return segment;
}

TextExtent TextMeasurer::MeasureSegment(const wchar_t* text, unsigned length, bool closed) {
    // Segments are measured with their brackets or quotes as blanks, in a copy; the usual short
    // ones are copied onto the stack.
    LocalSegment local;
    wchar_t* const segment = CopySegment(text, length, local);
    if (closed) segment[length - 1] = L' ';
    SelectCachedFont(text[0] == L'[' ? CachedFont::Label : CachedFont::Comment);
    const TextExtent extent = MeasureText(segment, length);
    SelectCachedFont(CachedFont::Plain);
    return extent;
}

TextMeasurer::LabelWidths TextMeasurer::MeasureLabel(const wchar_t* label, unsigned index, unsigned length) {
    // What MeasureSegment gives for the three parts, from one copy and in one switch of fonts.
    LocalSegment local;
    wchar_t* const segment = CopySegment(label, length, local);
    SelectCachedFont(CachedFont::Label);
    LabelWidths widths;
    widths.beforeIndex = MeasureText(segment, index).width;
    widths.throughIndex = MeasureText(segment, index + 1).width;
    // The closing bracket is blanked only after both partial widths are taken, since those treat
    // the label as still open.
    segment[length - 1] = L' ';
    widths.whole = MeasureText(segment, length).width;
    SelectCachedFont(CachedFont::Plain);
    return widths;
}

// The step grows with the size: 12 goes up to 15, and 15 down to 12. The limits cut it short, so
// 35 gives 36 and 7 gives 6.
int TextMeasurer::StepFontSize(int size, bool larger) {
    if (larger) return size <= 35 ? std::min(36, size + size / 12 + 2) : size;
    return size >= 7 ? std::max(6, size - size / 12 - 2) : size;
}
