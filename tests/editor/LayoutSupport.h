#pragma once
// Lays out single lines against the fixed-pitch measurer and reads the result back.

#include "editor/DisplayString.h"
#include "editor/LineClassifier.h"
#include "editor/MonospaceMeasurer.h"

#include <string>
#include <vector>

namespace layout_test {

inline LineLayoutSettings Pane(bool markLabels = false, bool showAllBrackets = false) {
    LineLayoutSettings settings;
    settings.editMode = EditMode::EquationsPane;
    settings.markLabels = markLabels;
    settings.showAllBrackets = showAllBrackets;
    return settings;
}

inline BruchType LayOut(const std::wstring& text, const LineLayoutSettings& settings = Pane()) {
    MonospaceMeasurer measurer;
    LineClassifier classifier(measurer, settings);
    BruchType line;
    line.text = text.c_str();
    classifier.Classify(line);
    return line;
}

inline std::wstring Columns(const BruchType& line) {
    const FastString<wchar_t> columns = DisplayString::ColumnText(line.displayText);
    return std::wstring(columns.c_str(), columns.Length());
}

// The elements in the order their markers stand in the display string.
inline std::vector<int> MarkerOrder(const BruchType& line) {
    std::vector<int> order;
    const FastString<wchar_t>& display = line.displayText;
    for (unsigned i = 0; i < display.Length();) {
        const int e = DisplayString::ElementAt(display, i);
        if (e >= 0) {
            order.push_back(e);
            i += DisplayString::MarkerLength;
        } else {
            ++i;
        }
    }
    return order;
}

// Display-string indexes of the fraction-bar markers (an index character may be U+0002 too).
inline std::vector<unsigned> BarPositions(const BruchType& line) {
    std::vector<unsigned> bars;
    const FastString<wchar_t>& display = line.displayText;
    for (unsigned i = 0; i < display.Length();) {
        if (DisplayString::ElementAt(display, i) >= 0) {
            i += DisplayString::MarkerLength;
        } else {
            if (display[i] == DisplayString::BarMark) bars.push_back(i);
            ++i;
        }
    }
    return bars;
}

// The element whose marker stands directly in front of the first occurrence of text.
inline int ElementOf(const BruchType& line, const std::wstring& text) {
    const FastString<wchar_t>& display = line.displayText;
    const std::wstring all(display.c_str(), display.Length());
    const std::size_t at = all.find(text);
    if (at == std::wstring::npos || at < DisplayString::MarkerLength) return -1;
    return DisplayString::ElementAt(display, static_cast<unsigned>(at - DisplayString::MarkerLength));
}

constexpr int CharWidth = 8;  // of the fixed-pitch measurer at 12 points

}  // namespace layout_test
