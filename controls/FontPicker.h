#pragma once
// Fonts as the documents store them (FontRec) and the font dialog that edits them.

#include "document/FontRec.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class wxWindow;

// A negative size is a character height in pixels; 0 gives the toolkit's default size.
wxFont FontFromRec(const FontRec& font);

// Takes size, face (at most 99 characters), style bits and colour from the dialog's choice.
// Bold means exactly bold weight and italic exactly italic (a slanted face counts as upright).
// keepUnderline keeps the record's underline bit, for dialogs that cannot offer underlining.
void StoreChosenFont(FontRec& font, const wxFont& chosen, const wxColour& colour, bool keepUnderline);

// Shows the font dialog with the record as its initial choice. After OK the record takes the
// chosen font; after Cancel it is left unchanged.
void ChooseFont(wxWindow* parent, FontRec& font, const wxString& title = wxString());
