#pragma once
// The zoom percentage that the zoom box's text or chosen entry stands for.

#include <wx/string.h>

struct ZoomValue {
    static constexpr int Min = 10;
    static constexpr int Max = 1000;
    static constexpr int Fallback = 100;

    int percent = Fallback;
    bool fellBack = false;  // the value was outside Min..Max (or held no digits)

    // The chosen entry's text, when there is one, wins over the typed text. Each is read like
    // strtol: leading blanks and a sign allowed, reading stops at the first other character.
    static ZoomValue Parse(const wxString& typed, const wxString* chosen);
    static int ReadInteger(const wxString& text);
};
