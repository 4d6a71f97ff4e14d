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
    // The two extents a line starts with are kept in arrays of just that size: a long text has
    // a record per line, and a layout replaces them anyway.
    BruchType() {
        const std::int16_t none[2] = {0, 0};
        extentAbove.Assign(none, 2);
        extentBelow.Assign(none, 2);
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
    // The text version and layout settings the layout was made for. Settings are numbered from
    // 1, so 0 says there is no valid layout; without a flag of its own the record of a line
    // stays a size smaller, which a text of many lines feels.
    struct LayoutStamp {
        std::uint64_t textVersion = 0;
        std::uint64_t settings = 0;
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
        layoutStamp.settings = other.IsLayoutCurrent(other.layoutStamp.settings) ? other.layoutStamp.settings : 0;
        layoutStamp.textVersion = text.Version();
        return *this;
    }

    bool IsLayoutCurrent(std::uint64_t settings) const {
        return settings != 0 && layoutStamp.settings == settings &&
               layoutStamp.textVersion == text.Version();
    }
    void StampLayout(std::uint64_t settings) {
        layoutStamp.textVersion = text.Version();
        layoutStamp.settings = settings;
    }
};
