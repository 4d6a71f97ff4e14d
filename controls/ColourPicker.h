#pragma once
// Colour values as the documents store them (0x00BBGGRR) and the colour dialog that edits them.

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>

class wxWindow;

// The top byte of the value is ignored.
wxColour ColourFromValue(uint32_t value);
uint32_t ValueFromColour(const wxColour& colour);

// Shows the colour dialog with the colour as its initial choice. After OK the colour becomes
// the chosen one (top byte 0); after Cancel it is left exactly as it was.
void ChooseColour(wxWindow* parent, uint32_t& colour, const wxString& title = wxString());
