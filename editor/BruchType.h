#pragma once
// One line of an editor: its text with format codes, whether it is a text or a formula line,
// its changed mark, its width, and what the two-dimensional layout made of it. Only the text
// is content; everything else is derived from it and kept until the line changes.

#include "editor/FormatStrObj.h"
#include "expr/FastString.h"
#include "expr/ZahlArrObj.h"

#include <cstdint>

// The layout arrays of a line: entries read 0 where nothing was written. Most lines need a few
// dozen entries, and a document holds tens of thousands of lines, so they grow in small steps.
using LayoutShortArrObj = ZahlArrObj<std::int16_t, 16>;
using LayoutLongArrObj = ZahlArrObj<std::int32_t, 16>;

struct BruchType {
    BruchType() {
        extentAbove.Set(1, 0);
        extentBelow.Set(1, 0);
    }

    // Per element: top offset from the main row in half-line units (negative above it).
    LayoutShortArrObj levels;
    // Per element: left edge in pixels from the text origin of the line.
    LayoutLongArrObj xPositions;
    // Per group: half-line units reaching above / below the group's row; entry 1 is the line's.
    LayoutShortArrObj extentAbove;
    LayoutShortArrObj extentBelow;
    // Per element: the group whose extents size the parentheses drawn in it.
    LayoutShortArrObj bracketGroup;
    // Element and fraction-bar markers with the visible text of a two-dimensional line.
    FastString<wchar_t> displayText;
    FormatStrObj text;
    std::int32_t errorColumn = 0;  // 0: no error
    std::uint8_t noLayout = 1;
    std::uint8_t textLine = 0;
    std::uint8_t changed = 0;
    std::int32_t width = 0;

    // Which text version and which editor settings the layout above was made for; a copy takes
    // the stamp over only when the original's layout was current, since text versions count
    // per string and could meet again.
    struct LayoutStamp {
        std::uint64_t textVersion = 0;
        std::uint64_t settings = 0;
        bool valid = false;
    } layoutStamp;

    BruchType(const BruchType& other) { *this = other; }
    BruchType& operator=(const BruchType& other) {
        if (this == &other) return *this;
        levels = other.levels;
        xPositions = other.xPositions;
        extentAbove = other.extentAbove;
        extentBelow = other.extentBelow;
        bracketGroup = other.bracketGroup;
        displayText = other.displayText;
        text = other.text;
        errorColumn = other.errorColumn;
        noLayout = other.noLayout;
        textLine = other.textLine;
        changed = other.changed;
        width = other.width;
        layoutStamp = other.layoutStamp;
        layoutStamp.valid = other.IsLayoutCurrent(other.layoutStamp.settings);
        layoutStamp.textVersion = text.Version();
        return *this;
    }

    bool IsLayoutCurrent(std::uint64_t settings) const {
        return layoutStamp.valid && layoutStamp.settings == settings &&
               layoutStamp.textVersion == text.Version();
    }
    void StampLayout(std::uint64_t settings) {
        layoutStamp.textVersion = text.Version();
        layoutStamp.settings = settings;
        layoutStamp.valid = true;
    }
};
