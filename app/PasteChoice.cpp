/*
 * Turns a clipboard offer into paste entries, decides whether the user must choose, and interprets
 * the answer by comparing it with TextEntry.
 */
#include "app/PasteChoice.h"

#include <wx/intl.h>

const wxString PasteChoice::TextEntry = "Text";

std::vector<wxString> PasteChoice::Entries(const ClipboardOffer& offer) {
    std::vector<wxString> entries;
    if (offer.picture) entries.push_back(_("Graphics"));
    if (offer.text) entries.push_back(TextEntry);
    return entries;
}

bool PasteChoice::Ask(const ClipboardOffer& offer) {
    // Two entries occur only when picture and text are both offered.
    return Entries(offer).size() == 2 && !offer.textMarker;
}

bool PasteChoice::TakesGraphics(bool editorTakesText, const wxString& chosen) {
    return !editorTakesText || (!chosen.empty() && chosen != TextEntry);
}
