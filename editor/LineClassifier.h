#pragma once
// Classifies one editor line and lays it out: a text line (leading blank, format codes or
// empty) is shown plain; a formula line shows its name part as written and its term in two
// dimensions, or plain when the term cannot be laid out. What it finds stays in the line
// record until the line's text or the settings change.

#include "editor/BruchCalcObj.h"
#include "editor/BruchType.h"
#include "editor/TextMeasurer.h"
#include "expr/ZahlFormatObj.h"

#include <cstdint>
#include <string>
#include <vector>

// Which editor a line belongs to; only the main function editor has name parts.
enum class EditMode { DialogEditor = 1, EquationsPane = 2, FunctionEditor = 4 };

struct LineLayoutSettings {
    EditMode editMode = EditMode::FunctionEditor;
    bool fractionView = true;
    bool markLabels = false;
    bool showAllBrackets = false;
    int baseFontSize = 12;  // points
    ZahlFormatObj::NumListFormat format;
    // Changes whenever the font, the zoom, the options or the output device change, so that
    // every line's layout counts as out of date.
    std::uint64_t generation = 1;

    bool operator==(const LineLayoutSettings& other) const;
    bool operator!=(const LineLayoutSettings& other) const { return !(*this == other); }
};

class LineClassifier {
public:
    LineClassifier(TextMeasurer& measurer, const LineLayoutSettings& settings);

    // Classifies and lays out the line.
    void Classify(BruchType& line);
    // The same, unless the line's layout is still current; true when it laid the line out.
    bool ClassifyIfChanged(BruchType& line);
    // Laying out a long run of lines (a document being loaded, a zoom change) would wait for
    // each line's memory in turn. Called for the lines one and two places on before a line is
    // laid out, this asks for the next line's text and layout buffers and for the record of
    // the line after it to be fetched meanwhile; either may be null.
    static void FetchAhead(const BruchType* next, const BruchType* afterNext);
    long long LayoutCount() const { return layouts_; }
    const LineLayoutSettings& Settings() const { return settings_; }

    // Length of the name part of a formula line's text: up to and including the last '=' at
    // depth 0 and the blanks behind it. unbalanced tells whether its parentheses do not balance.
    static unsigned NamePartLength(const FormatStrObj& text, EditMode mode, bool& unbalanced);

private:
    // Width of count characters, with label and comment segments in their fonts when segments
    // is set.
    int Measure(const wchar_t* text, unsigned count, bool segments);
    // Width of a text line with format codes as drawn, each run in its code's font;
    // extraLevels gets the half-line units its sized codes need above its row.
    int MeasureFormatted(const wchar_t* text, unsigned length, int& extraLevels);

    TextMeasurer& measurer_;
    LineLayoutSettings settings_;
    ZahlFormatObj format_;
    BruchCalcObj::Scratch scratch_;  // kept from line to line
    long long layouts_ = 0;
};
