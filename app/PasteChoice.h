#pragma once
// What a paste offers the user and which way it goes, from what the clipboard holds: the
// program's own text copy carries a marker and pastes as text without a question; another
// program's text beside a picture lets the user choose.

#include <wx/string.h>

#include <vector>

struct ClipboardOffer {
    bool text = false;        // plain text
    bool picture = false;     // a metafile or a bitmap
    bool textMarker = false;  // the program's own text copy
    bool diagram = false;     // a diagram in the program's format
};

class PasteChoice {
public:
    // The entry that pastes text; never translated, so the choice can be recognised.
    static const wxString TextEntry;

    // The choice list: the graphics entry (translated) when a picture is offered, then the
    // text entry when text is offered.
    static std::vector<wxString> Entries(const ClipboardOffer& offer);
    // The user is asked only between two entries, and not about the program's own text copy.
    static bool Ask(const ClipboardOffer& offer);
    // Graphics are pasted when the editor cannot take text or the user chose anything but
    // text (chosen is empty when nobody was asked or the question was cancelled).
    static bool TakesGraphics(bool editorTakesText, const wxString& chosen);
};
