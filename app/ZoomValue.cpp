/*
 * Reads a zoom percentage from text and puts Fallback in place of a value outside Min..Max.
 */
#include "app/ZoomValue.h"

#include <cwchar>
#include <limits>

int ZoomValue::ReadInteger(const wxString& text) {
    const long value = std::wcstol(text.wc_str(), nullptr, 10);
    // Where long is wider than int, a plain cast could wrap 4294967396 to a valid-looking 100;
    // limited to the int range it stays above Max and Parse falls back.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

ZoomValue ZoomValue::Parse(const wxString& typed, const wxString* chosen) {
    ZoomValue zoom;
    zoom.percent = ReadInteger(chosen ? *chosen : typed);
    if (zoom.percent < Min || zoom.percent > Max) {
        zoom.percent = Fallback;
        zoom.fellBack = true;
    }
    return zoom;
}
